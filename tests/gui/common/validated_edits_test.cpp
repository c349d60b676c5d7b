/*
 * Checks the functions that read a line edit as seconds, as a level or as a number within a range.
 * Each case sets the text, calls the reader and then looks at its result, the output variable and,
 * where it matters, the edit's selection, colour and focus. The readers differ on failure: the
 * first two leave the output alone, while the ranged one still stores a usable value.
 */
#include "gui/common/validated_edits.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "core/model/program_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A small form with the edit under test and another edit that holds the focus
// first, so that a failed read visibly moves it.
class EditForm : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(other);
        layout->addWidget(edit);
        form.show();
        other->setFocus();
        QApplication::processEvents();
    }
    void Type(const char* text) { edit->setText(QString::fromUtf8(text)); }
    // Asks the form for its focus widget, which works even when the window is not the active one.
    // With an empty text the selection part holds by itself, so this tells something only for an
    // edit with text.
    bool MarkedAndFocused() const { return form.focusWidget() == edit && edit->selectedText() == edit->text(); }
    bool Red() const { return edit->palette().color(QPalette::Base) == QColor(Qt::red); }

    // Declared before the edits because it is their parent and must exist first; it also deletes
    // them.
    QWidget form;
    QLineEdit* other = new QLineEdit(&form);
    QLineEdit* edit = new QLineEdit(&form);
};

TEST_F(EditForm, SecondsAreReadFromColonParts) {
    const struct {
        const char* text;
        // Parts weigh 60 and 3600 from the right: 2:00:05 is 2 * 3600 + 5 = 7205. A colon at the
        // end adds no part, so "45:" stays 45 seconds.
        double seconds;
    } cases[] = {{"1:30", 90}, {"2:00:05", 7205}, {"45", 45}, {"45:", 45}};
    for (const auto& c : cases) {
        Type(c.text);
        double seconds = -1;
        EXPECT_TRUE(EditTextToSeconds(edit, seconds)) << c.text;
        EXPECT_DOUBLE_EQ(seconds, c.seconds) << c.text;
    }
    EXPECT_EQ(form.focusWidget(), other);
}

TEST_F(EditForm, SecondsThatAreNoNumberMarkAndFocusTheEdit) {
    Type("a:5");
    double seconds = 12;
    EXPECT_FALSE(EditTextToSeconds(edit, seconds));
    EXPECT_DOUBLE_EQ(seconds, 12);
    EXPECT_TRUE(MarkedAndFocused());
}

TEST_F(EditForm, PercentBecomesALimitedLevelInTheUserLocale) {
    Ctx().decimalSeparator = ',';
    const struct {
        const char* text;
        // A level counts half percents from 0 to 200: 12,5 gives 25, while 150 would give 300 and
        // is cut to 200.
        int level;
    } cases[] = {{"12,5", 25}, {"150", 200}, {"-3", 0}};
    for (const auto& c : cases) {
        Type(c.text);
        int level = -1;
        EXPECT_TRUE(EditPercentToLevel(edit, level)) << c.text;
        EXPECT_EQ(level, c.level) << c.text;
    }
    Type("12.5");  // the point is no separator in this locale
    int level = 7;
    EXPECT_FALSE(EditPercentToLevel(edit, level));
    EXPECT_EQ(level, 7);
    EXPECT_TRUE(MarkedAndFocused());
}

TEST_F(EditForm, FloatOutOfRangeTurnsRedWithoutTakingTheFocus) {
    Type("12");
    double value = 0;
    EXPECT_FALSE(EditFloatInRange(edit, value, 5, 10));
    // The result is false, yet the output holds the nearest bound, 10 for a typed 12.
    EXPECT_DOUBLE_EQ(value, 10);
    EXPECT_TRUE(Red());
    EXPECT_EQ(form.focusWidget(), other);

    Type("7.5");
    EXPECT_TRUE(EditFloatInRange(edit, value, 5, 10));
    EXPECT_DOUBLE_EQ(value, 7.5);
    EXPECT_FALSE(Red());
    EXPECT_EQ(edit->palette().color(QPalette::Base), QApplication::palette(edit).color(QPalette::Base));
}

// Text that is no number counts as 0 and is then brought into the range, so the same "abc" gives 0
// within -10 to 10 but 5 within 5 to 10.
TEST_F(EditForm, FloatThatIsNoNumberFallsBackMarksAndFocuses) {
    Type("abc");
    double value = 3;
    EXPECT_FALSE(EditFloatInRange(edit, value, -10, 10));
    EXPECT_DOUBLE_EQ(value, 0);
    EXPECT_TRUE(Red());
    EXPECT_TRUE(MarkedAndFocused());

    EXPECT_FALSE(EditFloatInRange(edit, value, 5, 10));
    EXPECT_DOUBLE_EQ(value, 5);

    Type("");  // an empty edit counts as 0
    EXPECT_TRUE(EditFloatInRange(edit, value, -10, 10));
    EXPECT_DOUBLE_EQ(value, 0);
    EXPECT_FALSE(Red());
}

TEST(ValidatedEdits, NoEditIsNoValue) {
    double seconds = 1;
    int level = 1;
    EXPECT_FALSE(EditTextToSeconds(nullptr, seconds));
    EXPECT_FALSE(EditPercentToLevel(nullptr, level));
    EXPECT_FALSE(EditFloatInRange(nullptr, seconds, 0, 1));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
