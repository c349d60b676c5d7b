// What a number spin box does with what is typed into it, key by key: every digit stays while it
// is typed, a number beyond the range becomes the nearest value the box holds and is said, and a
// number within the range is taken as it is. The boxes are plain Qt boxes made by no dialog of
// the program: the watcher reaches them through the application, as it reaches every box.
#include "gui/common/spin_box_typing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <string>

#include "core/model/program_context.h"
#include "gui/common/typed_field_notes.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

class SpinBoxTypingTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        TestCtx().messages->shown.clear();
        form.setWindowTitle("PIR");
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(tabs);
        auto* front = new QWidget;
        auto* rows = new QFormLayout(front);
        whole->setRange(8, 128);
        whole->setValue(45);
        whole->setToolTip("Insensitivity of the PIR");
        decimals->setRange(0, 10);
        decimals->setDecimals(2);
        decimals->setValue(1.5);
        hex->setRange(0, 0xFF);
        hex->setDisplayIntegerBase(16);
        hex->setPrefix("0x");
        seconds->setRange(1, 60);
        seconds->setSuffix(" s");
        seconds->setValue(5);
        rows->addRow("Insensitivity", whole);
        rows->addRow("Factor", decimals);
        rows->addRow("Address", hex);
        rows->addRow("Identification time", seconds);
        rows->addRow("Start", time);
        tabs->addTab(front, "front");
        tabs->addTab(new QWidget, "back");
        form.show();
        form.activateWindow();
        QApplication::setActiveWindow(&form);
    }
    // Types the keys over the box's whole number, as a user who selected it does.
    static void Type(QAbstractSpinBox* box, const QString& keys) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, keys);
    }
    static QString Edited(const QAbstractSpinBox* box) { return box->findChild<QLineEdit*>()->text(); }
    // What OK hears of a kept value, empty when none.
    std::string Unsaid() {
        std::string text;
        TSpinBoxTyping::UnsaidKeptValue(form, {}, text);
        return text;
    }

    QWidget form;
    QTabWidget* tabs = new QTabWidget(&form);
    QSpinBox* whole = new QSpinBox;
    QDoubleSpinBox* decimals = new QDoubleSpinBox;
    QSpinBox* hex = new QSpinBox;
    QSpinBox* seconds = new QSpinBox;
    QTimeEdit* time = new QTimeEdit;
};

TEST_F(SpinBoxTypingTest, EveryDigitStaysAndANumberBeyondTheRangeKeepsTheNearest) {
    struct Case {
        const char* name;
        QAbstractSpinBox* box;
        QString keys;
        QString shown;   // the box's text once typed, before it is taken
        double value;    // the box's value once taken at OK
        std::string said;
    };
    const Case cases[] = {
        {"just above the range", whole, "150", "150", 128,
         "\"150\" is outside what this field holds (8 to 128): it keeps 128."},
        {"far above, key by key", whole, "99999999", "99999999", 128,
         "\"99999999\" is outside what this field holds (8 to 128): it keeps 128."},
        {"a sign the box never shows", whole, "-5", "-5", 8,
         "\"-5\" is outside what this field holds (8 to 128): it keeps 8."},
        {"below the range", whole, "3", "3", 8,
         "\"3\" is outside what this field holds (8 to 128): it keeps 8."},
        {"within the range", whole, "60", "60", 60, ""},
        {"decimals above", decimals, "12.575", "12.575", 10,
         "\"12.575\" is outside what this field holds (0.00 to 10.00): it keeps 10.00."},
        {"decimals below", decimals, "-0.5", "-0.5", 0,
         "\"-0.5\" is outside what this field holds (0.00 to 10.00): it keeps 0.00."},
        {"decimals within", decimals, "2.25", "2.25", 2.25, ""},
        {"a hexadecimal box", hex, "1ff", "0x1ff", 0xFF,
         "\"0x1ff\" is outside what this field holds (0x0 to 0xff): it keeps 0xff."},
        {"a box with a unit", seconds, "90", "90 s", 60,
         "\"90 s\" is outside what this field holds (1 s to 60 s): it keeps 60 s."},
    };
    for (const Case& c : cases) {
        QAbstractSpinBox* box = c.box;
        Type(box, c.keys);
        EXPECT_EQ(Edited(box), c.shown) << c.name << ": no key is dropped";
        EXPECT_EQ(Unsaid(), c.said) << c.name;
        EXPECT_DOUBLE_EQ(box->property("value").toDouble(), c.value) << c.name;
        EXPECT_EQ(Unsaid(), "") << c.name << ": said once";
    }
    EXPECT_EQ(TestCtx().messages->shown.size(), 0u) << "the box itself shows no message";
}

TEST_F(SpinBoxTypingTest, ReturnLeavingTheBoxOrItsPageTakesTheTypedNumber) {
    Type(whole, "150");
    QTest::keyClick(whole, Qt::Key_Return);
    EXPECT_EQ(whole->value(), 128);
    EXPECT_EQ(whole->toolTip(), "\"150\" is outside what this field holds (8 to 128): it keeps 128.");

    Type(whole, "70");
    EXPECT_EQ(whole->toolTip(), "Insensitivity of the PIR") << "typing anew forgets the kept value";
    EXPECT_EQ(Unsaid(), "");

    Type(seconds, "0");
    decimals->setFocus();  // the focus leaves the box
    EXPECT_EQ(seconds->value(), 1);
    EXPECT_EQ(Unsaid(), "\"0 s\" is outside what this field holds (1 s to 60 s): it keeps 1 s.");

    Type(whole, "200");
    tabs->setCurrentIndex(1);  // its page hidden
    EXPECT_EQ(whole->value(), 128);
    whole->setValue(50);
    EXPECT_EQ(Unsaid(), "") << "a value shown anew holds nothing to say";
}

TEST_F(SpinBoxTypingTest, OkSaysTheKeptValueOnceNamingTheBoxAndStaysOnIt) {
    Type(whole, "99999999");
    TTypedFieldNotes notes(form);
    EXPECT_TRUE(notes.Refuse()) << "the first OK stays";
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text,
              "Insensitivity: \"99999999\" is outside what this field holds (8 to 128): it keeps 128.");
    EXPECT_EQ(TestCtx().messages->shown[0].caption, "PIR");
    EXPECT_EQ(form.focusWidget(), whole);
    EXPECT_EQ(whole->value(), 128);
    EXPECT_FALSE(notes.Refuse()) << "the second OK takes it";
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u);
}

TEST_F(SpinBoxTypingTest, ADisabledBoxOrATimeBoxIsLeftAsQtMakesIt) {
    Type(whole, "150");
    whole->setEnabled(false);
    EXPECT_EQ(Unsaid(), "") << "a disabled box is not written";
    whole->setEnabled(true);
    Type(time, "1234");
    EXPECT_EQ(Unsaid(), "\"150\" is outside what this field holds (8 to 128): it keeps 128.");
    EXPECT_EQ(time->findChild<TSpinBoxTyping*>(), nullptr) << "a time box takes only what its fields hold";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
