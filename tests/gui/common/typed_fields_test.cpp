#include "gui/common/typed_fields.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <string>

#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/setup/typed_value.h"
#include "tests/support/source_paths.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A dialog of two typed counts of 8..128, as the presence sensor's insensitivity, each stored in
// its own "device byte" by the take function the dialog declares.
class TypedFieldsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Ctx().programFolder = SourceDir();
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        form.setWindowTitle("Sensor");
        auto* layout = new QFormLayout(&form);
        layout->addRow("Insensitivity", first);
        layout->addRow("Correction", second);
        fields.Bind(*first, Take(stored[0]), [this] { fields.Show(*first, QString::number(stored[0])); });
        fields.Bind(*second, Take(stored[1]), [this] { fields.Show(*second, QString::number(stored[1])); });
        first->setText("40");
        second->setText("40");
        form.show();
        QApplication::setActiveWindow(&form);
        first->setFocus();
    }
    static TTypedFields::TTake Take(int& byte) {
        return [&byte](const std::string& text) -> TTypedOutcome {
            bool ok = false;
            const long long typed = QString::fromStdString(text).toLongLong(&ok);
            if (!ok) return TypedNotRead(text, false);
            const TFittedCount fitted = FitTypedCount(typed, 8, 128);
            byte = static_cast<int>(fitted.Count);
            if (!fitted.Kept) return {};
            return TypedKept(text, "8", "128", std::to_string(byte));
        };
    }
    size_t Said() const { return TestCtx().messages->shown.size(); }
    std::string LastSaid() const { return Said() ? TestCtx().messages->shown.back().text : std::string(); }
    // The typing pause runs out: the timer is fired, not waited for.
    void PauseRunsOut() {
        QTimer* pause = fields.PauseTimer();
        ASSERT_TRUE(pause->isActive());
        pause->start(0);
        ASSERT_TRUE(QTest::qWaitFor([pause] { return !pause->isActive(); }, 10000));
    }

    QWidget form;
    QLineEdit* first = new QLineEdit;
    QLineEdit* second = new QLineEdit;
    TTypedFields fields{form, 1000};
    int stored[2] = {40, 40};
};

TEST_F(TypedFieldsTest, APauseTakesTheValueButTheFieldKeepsWhatIsBeingTyped) {
    first->selectAll();
    QTest::keyClicks(first, "999");
    PauseRunsOut();
    EXPECT_EQ(stored[0], 128) << "the pause took the value, kept at the nearest";
    EXPECT_EQ(first->text(), "999") << "the text being typed is not replaced";
    QTest::keyClicks(first, "99");
    PauseRunsOut();
    EXPECT_EQ(first->text(), "99999");
    EXPECT_EQ(Said(), 0u) << "nothing is said while typing";
    // Leaving the field shows what it holds; OK says it once, quoting what was typed.
    second->setFocus();
    EXPECT_EQ(first->text(), "128");
    EXPECT_TRUE(fields.Refuse());
    EXPECT_NE(LastSaid().find("\"99999\""), std::string::npos) << LastSaid();
    EXPECT_NE(LastSaid().find("Insensitivity"), std::string::npos) << "the message names the field: " << LastSaid();
    EXPECT_FALSE(fields.Refuse()) << "said once";
    EXPECT_EQ(Said(), 1u);
}

// A value taken as typed may be shown otherwise ("050" as 50, a time rounded): not under the
// cursor, where the next key would be appended to a text nobody typed.
TEST_F(TypedFieldsTest, AValueTakenAsTypedIsShownInItsOwnFormOnlyOnceTheFieldIsLeft) {
    first->selectAll();
    QTest::keyClicks(first, "050");
    PauseRunsOut();
    EXPECT_EQ(stored[0], 50);
    EXPECT_EQ(first->text(), "050");
    fields.Show(*first, "51");  // the dialog shows something meanwhile
    EXPECT_EQ(first->text(), "050");
    second->setFocus();
    EXPECT_EQ(first->text(), "51") << "left, the field shows the last value the dialog showed";
    EXPECT_FALSE(fields.Refuse());
    EXPECT_EQ(Said(), 0u);
    // Put in anew (a step), the value shows at once, also in the focused field.
    first->setFocus();
    QTest::keyClicks(first, "2");
    fields.Reset(*first, "60");
    EXPECT_EQ(first->text(), "60");
    fields.Show(*first, "61");
    EXPECT_EQ(first->text(), "61") << "no typed text waits in the field any more";
}

// Values kept in two fields are said in one message at OK, not one OK each; a text that does not
// read is said on its own first, since the user must mend it.
TEST_F(TypedFieldsTest, ValuesKeptInSeveralFieldsAreSaidTogetherOnce) {
    first->selectAll();
    QTest::keyClicks(first, "999");
    second->setFocus();
    second->selectAll();
    QTest::keyClicks(second, "-5");
    EXPECT_TRUE(fields.Refuse());
    ASSERT_EQ(Said(), 1u);
    EXPECT_NE(LastSaid().find("Insensitivity: \"999\""), std::string::npos) << LastSaid();
    EXPECT_NE(LastSaid().find("Correction: \"-5\""), std::string::npos) << LastSaid();
    EXPECT_EQ(form.focusWidget(), first) << "the dialog stays on the first field said";
    EXPECT_FALSE(fields.Refuse()) << "each said once";
    EXPECT_EQ(Said(), 1u);

    first->setFocus();
    first->selectAll();
    QTest::keyClicks(first, "abc");
    second->setFocus();
    second->selectAll();
    QTest::keyClicks(second, "999");
    EXPECT_TRUE(fields.Refuse());
    EXPECT_NE(LastSaid().find("Insensitivity"), std::string::npos) << LastSaid();
    EXPECT_EQ(LastSaid().find("Correction"), std::string::npos) << "the unreadable text alone: " << LastSaid();
}

TEST_F(TypedFieldsTest, KeysGoWhereTheUserPutsThemAfterAnUnreadableText) {
    first->selectAll();
    QTest::keyClicks(first, "abc");
    QTest::mouseClick(second, Qt::LeftButton);
    second->setFocus(Qt::MouseFocusReason);
    second->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), "7");
    EXPECT_EQ(first->text(), "abc") << "the unreadable text stays for the user to mend";
    EXPECT_EQ(second->text(), "7") << "the key landed in the field clicked into";
    EXPECT_EQ(Said(), 0u) << "no word until OK";
    EXPECT_EQ(stored[0], 40) << "an unreadable text stores nothing";
    EXPECT_TRUE(fields.Refuse());
    EXPECT_EQ(stored[1], 8) << "OK took the other field, kept at the nearest";
    EXPECT_NE(LastSaid().find("Insensitivity"), std::string::npos) << "the unreadable field is said first: " << LastSaid();
    EXPECT_EQ(form.focusWidget(), first) << "the dialog stays on the field said";
    EXPECT_TRUE(fields.Refuse()) << "an unreadable text is refused until typed anew";
}

TEST_F(TypedFieldsTest, OkShowsTheKeptValueTheMessageSaysAndTheModelStores) {
    second->setFocus();
    second->selectAll();
    QTest::keyClicks(second, "-5");
    // The dialog shows a value meanwhile (a state read): the field being typed keeps its text.
    fields.Show(*second, "33");
    EXPECT_EQ(second->text(), "-5");
    EXPECT_TRUE(fields.Refuse());
    EXPECT_EQ(stored[1], 8);
    EXPECT_EQ(second->text(), "8") << "the field shows what the message says";
    EXPECT_NE(LastSaid().find("it keeps 8"), std::string::npos) << LastSaid();
    EXPECT_FALSE(fields.Refuse());
    // Shown anew, the value goes into the field that is no longer typed into.
    fields.Show(*second, "33");
    EXPECT_EQ(second->text(), "33");
}

// A field whose device holds a light in steps of 64 lx up to 12288 (the first step not below the
// number typed), declared with its steps: each text typed and the field left, then OK twice.
TEST_F(TypedFieldsTest, AFieldOfStepsKeepsTheStepShownAndSaysItOnce) {
    struct Case {
        const char* typed;
        int stored;
        const char* shown;
        const char* said;  // "" for no word
        bool refusedAgain;
    };
    const Case cases[] = {
        {"1728", 1728, "1728", "", false},
        {"1728.0", 1728, "1728", "", false},
        {"1700", 1728, "1728", "Insensitivity: \"1700\" is not a value this field holds: it keeps 1728.", false},
        {"20000", 12288, "12288", "Insensitivity: \"20000\" is outside what this field holds (0 to 12288): it keeps 12288.",
         false},
        {"abc", 640, "abc", "Insensitivity: \"abc\" is not a number.", true},
    };
    int light = 640;
    const auto take = [&light](const std::string& text) -> TTypedOutcome {
        bool ok = false;
        const double typed = QString::fromStdString(text).toDouble(&ok);
        if (!ok) return TypedNotRead(text, false);
        const double fitted = std::clamp(typed, 0.0, 12288.0);
        light = static_cast<int>(std::ceil(fitted / 64) * 64);
        if (fitted == typed) return {};
        return TypedKept(text, "0", "12288", std::to_string(light));
    };
    fields.Bind(*first, take, [&] { fields.Show(*first, QString::number(light)); }, TypedStepNumber);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TestCtx().messages->shown.clear();
        light = 640;
        fields.Reset(*first, "640");
        first->setFocus();
        first->selectAll();
        QTest::keyClicks(first, c.typed);
        second->setFocus();  // leaving the field takes it
        EXPECT_EQ(light, c.stored);
        EXPECT_EQ(first->text(), c.shown) << "the field shows what the device keeps";
        EXPECT_EQ(fields.Refuse(), *c.said != 0);
        if (*c.said) {
            EXPECT_EQ(LastSaid().rfind(c.said, 0), 0u) << LastSaid();
        }
        EXPECT_EQ(fields.Refuse(), c.refusedAgain) << "a kept value is said once";
        EXPECT_EQ(Said(), *c.said ? (c.refusedAgain ? 2u : 1u) : 0u);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
