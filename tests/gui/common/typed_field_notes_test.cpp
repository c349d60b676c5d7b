/*
 * Checks how a dialog remembers what became of each typed field and holds back OK because of it.
 * Took records the outcome for a field, Refuse shows the message, moves the focus to that field
 * and returns true when the dialog must stay open, and Forget drops the note. An unreadable text
 * is refused each time until it is typed anew, a kept value only once. Messages are collected in
 * the test context, where the tests count and read them.
 */
#include "gui/common/typed_field_notes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "core/model/program_context.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// A dialog with two typed fields, the second on the back page of a tab control.
class TypedFieldNotesTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.setWindowTitle("Shutter");
        auto* layout = new QVBoxLayout(&form);
        layout->addWidget(first);
        layout->addWidget(tabs);
        tabs->addTab(new QWidget, "front");
        auto* back = new QWidget;
        (new QVBoxLayout(back))->addWidget(second);
        tabs->addTab(back, "back");
        first->setToolTip("Travel time");
        form.show();
        QApplication::processEvents();
        notes.Watch(first);
        notes.Watch(second);
    }
    size_t Said() const { return TestCtx().messages->shown.size(); }
    // Base is the background colour of a line edit's text area.
    bool Red(const QLineEdit* edit) const { return edit->palette().color(QPalette::Base) == QColor(Qt::red); }

    // The form must come first, since other members are built on it. Members are destroyed in
    // reverse order, so the notes go before the form and its fields.
    QWidget form;
    QLineEdit* first = new QLineEdit(&form);
    QTabWidget* tabs = new QTabWidget(&form);
    QLineEdit* second = new QLineEdit;
    TTypedFieldNotes notes{form};
};

TEST_F(TypedFieldNotesTest, AnUnreadableTextIsRefusedUntilItIsTypedAnew) {
    first->setText("abc");
    notes.Took(first, {TTypedTake::Unreadable, "\"abc\" is not a time."});
    EXPECT_TRUE(Red(first));
    EXPECT_TRUE(notes.Unreadable(first));
    EXPECT_FALSE(notes.Unreadable(second));
    // Taken again as it stands, it is no new word: the note stays.
    notes.Took(first, {});
    for (int ok = 0; ok < 2; ++ok) {
        EXPECT_TRUE(notes.Refuse()) << "OK is refused every time";
        ASSERT_EQ(Said(), static_cast<size_t>(ok + 1));
        const MessageRequest& said = TestCtx().messages->shown.back();
        EXPECT_EQ(said.text, "\"abc\" is not a time.");
        EXPECT_EQ(said.caption, "Shutter");
        EXPECT_EQ(said.icon, MessageIcon::Warning);
        EXPECT_EQ(form.focusWidget(), first);
        EXPECT_EQ(first->selectedText(), "abc");
    }
    // The refusal left "abc" selected, so these keys replace it. Typing alone drops the note and
    // the red, and the message count stays at the two from the loop.
    QTest::keyClicks(first, "1:30");
    EXPECT_FALSE(notes.Unreadable(first));
    EXPECT_FALSE(Red(first));
    EXPECT_FALSE(notes.Refuse());
    EXPECT_EQ(Said(), 2u);
}

TEST_F(TypedFieldNotesTest, AKeptValueIsInItsHintAndSaidOnce) {
    first->setText("4:15");
    notes.Took(first, {TTypedTake::Kept, "it keeps 4:15."});
    EXPECT_EQ(first->toolTip(), "it keeps 4:15.");
    EXPECT_FALSE(Red(first));
    EXPECT_FALSE(notes.Unreadable(first));
    EXPECT_TRUE(notes.Refuse());
    EXPECT_EQ(TestCtx().messages->shown.back().text, "it keeps 4:15.");
    EXPECT_EQ(form.focusWidget(), first);
    EXPECT_FALSE(notes.Refuse()) << "said once, OK now takes the value";
    EXPECT_EQ(first->toolTip(), "it keeps 4:15.") << "the hint stays until the value changes";
    // Forget takes the kept message out of the tool tip and puts back the hint set in SetUp.
    notes.Forget(first);
    EXPECT_EQ(first->toolTip(), "Travel time") << "the field's own hint comes back";
}

TEST_F(TypedFieldNotesTest, TheUnreadableFieldIsSaidFirstAndItsPageShown) {
    // This note is recorded first and its field is in view, yet the unreadable text on the hidden
    // page is said before it.
    notes.Took(first, {TTypedTake::Kept, "kept"});
    second->setText("x");
    notes.Took(second, {TTypedTake::Unreadable, "\"x\" is not a number."});
    // The front page is still showing here, so the change to index 1 below comes from Refuse.
    ASSERT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(notes.Refuse());
    EXPECT_EQ(TestCtx().messages->shown.back().text, "\"x\" is not a number.");
    EXPECT_EQ(tabs->currentIndex(), 1) << "the page of the field said comes to the front";
    // A command that uses only the first field hears only of it.
    EXPECT_TRUE(notes.Refuse([this](const QLineEdit* edit) { return edit == first; }));
    // The kept value was not used up by the refusal before, which said only the unreadable text,
    // so it is still due.
    EXPECT_EQ(TestCtx().messages->shown.back().text, "kept");
}

TEST_F(TypedFieldNotesTest, AFieldDisabledOrShownAnewHoldsNothing) {
    notes.Took(first, {TTypedTake::Unreadable, "no"});
    notes.Took(second, {TTypedTake::Unreadable, "no"});
    // Two ways out of a refusal are tried together: the first field is disabled, the second has
    // its note dropped.
    first->setEnabled(false);
    notes.Forget(second);
    EXPECT_FALSE(notes.Refuse()) << "a disabled field is not written";
    EXPECT_EQ(Said(), 0u);
    first->setEnabled(true);
    // The red does not come back when the field is enabled again.
    EXPECT_FALSE(Red(first));
    notes.Took(first, {TTypedTake::Kept, "kept"});
    // The kept value has not been said yet, and ForgetAll drops it, so OK passes at once.
    notes.ForgetAll();
    EXPECT_FALSE(notes.Refuse());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
