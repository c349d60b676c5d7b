// The conversion table editor of the analog input transmitter, worked as a user works it on the
// setup dialog's shadows, with the timers run on the test's manual clock.
#include "gui/devices/transmitters/tanalog_table_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>
#include <QValueAxis>

#include "core/devices/transmitters/tanalog_codes.h"
#include "core/devices/transmitters/tanalog_setup_shadow.h"
#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/support/source_paths.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Channel 0's input type in these tests. One volt is 4096 counts on its scale, so 4096 reads as 1
// V, 20480 as 5 V and 40960 as 10 V.
constexpr int32_t kU10V = 0x21;
constexpr int32_t kR2k = 0x54;

// The tests fill the shadow through Channel and Points before they construct a form, because the
// dialog starts from what the shadow holds. Edits then live in the form's Editor; CfgMem and
// ChangeCfgMem change when OK is accepted. Timer handlers are called directly after the clock is
// moved, so no test waits in real time.
class TAnalogTabelFormTest : public testing::Test {
protected:
    void SetUp() override {
        Ctx().programFolder = SourceDir();
        // Titles and messages are compared with English texts, so a load that ends in another
        // language stops the test here.
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        // By default channel 0 alone uses table 1. A test that needs the second table in use, or
        // the first one shared, calls Channel(1, ...) again.
        Channel(0, kU10V, atrTable1);
        Channel(1, kR2k, atrNone);
    }

    // Writes the configuration bytes directly. The transform is ORed into byte 3 over a fixed
    // 0x60. Byte 2 takes the type with bit 3 cleared; 0x21 and 0x54 do not have that bit, so both
    // are stored unchanged.
    void Channel(size_t ch, int32_t type, int32_t transform) {
        auto& b = shadow.ObjConfig[ch].Bytes;
        b[0] = 0x54;
        b[1] = 0x94;
        b[2] = static_cast<uint8_t>(type & 0xF7);
        b[3] = static_cast<uint8_t>(0x60 | transform);
    }

    // Fills the first table from slot 0 and puts the count in byte 0, so three points give
    // Bytes[0] = 3. Slots past the count keep whatever they held.
    void Points(const std::vector<TTAnalogTablePoint>& points) {
        for (size_t i = 0; i < points.size(); ++i) shadow.CfgMem.SetPoint(0, static_cast<int32_t>(i), points[i]);
        shadow.CfgMem.Bytes[0] = static_cast<uint8_t>(points.size());
    }

    // A widget gets focus only in the active window, so the form is activated and the pending
    // events are run before a test looks at focus or visibility.
    static void Show(TTAnalogTabelForm& form) {
        form.show();
        QApplication::setActiveWindow(&form);
        QApplication::processEvents();
    }

    // Row 0 holds the headings, so point i stands in row i + 1. A cell without an item reads as an
    // empty string, the same as a blank one.
    static QString Cell(const TTAnalogTabelForm& form, int row, int col) {
        const QTableWidgetItem* item = form.Grid->item(row, col);
        return item ? item->text() : QString();
    }

    // The role says which colour is meant: Base is the background of an edit, WindowText the text
    // of a label.
    static bool Red(const QWidget* w, QPalette::ColorRole role) { return w->palette().color(role) == QColor(Qt::red); }
    // As typing does: the edit's own signal runs the dialog's handlers.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setText(text);
        // QLineEdit::setText emits textChanged but not textEdited, so the signal a keystroke would
        // send is emitted by hand.
        emit edit->textEdited(text);
    }

    TTAnalogSetupShadow shadow;
};

TEST_F(TAnalogTabelFormTest, ShowsThePointsInTheGridAndAsAFlatEndedLine) {
    Points({{4096, 10}, {20480, 50}, {40960, 90}});
    TTAnalogTabelForm form(nullptr, &shadow, 0, "----");
    Show(form);
    EXPECT_EQ(form.windowTitle(), "Conversion table");
    ASSERT_EQ(form.Grid->rowCount(), 4);
    EXPECT_EQ(Cell(form, 0, 1), "Input");
    EXPECT_EQ(Cell(form, 0, 2), "Output");
    EXPECT_EQ(Cell(form, 1, 0), "1");
    // The first and last rows carry <= and >= because the output stays flat beyond them; the rows
    // between show the plain input.
    EXPECT_EQ(Cell(form, 1, 1), "<= 1 V");
    EXPECT_EQ(Cell(form, 2, 1), "5 V");
    EXPECT_EQ(Cell(form, 3, 1), ">= 10 V");
    EXPECT_EQ(Cell(form, 3, 2), "90");
    // The end points are repeated at the edges of the range, 0 V and 11 V, so three table points
    // give five line points.
    const QList<QPointF> line = {{0, 10}, {1, 10}, {5, 50}, {10, 90}, {11, 90}};
    EXPECT_EQ(form.Series->points(), line);
    EXPECT_EQ(form.AxisX->titleText(), "Input [V]");
    // Row 1 is selected and shown in the edits.
    EXPECT_EQ(form.Editor.Selected, 0);
    EXPECT_EQ(form.XEdit->text(), "1");
    EXPECT_EQ(form.YEdit->text(), "10");
    EXPECT_TRUE(form.NextButton->isEnabled());
    EXPECT_TRUE(form.AddButton->isEnabled());
    EXPECT_EQ(form.NoteLabel->text().toStdString(),
              LngText(Ctx().lngDocument.get(), "TANALOG/Analog/Config/Tables/OnlyOneCh"));
    EXPECT_FALSE(form.AdvanceButton->isVisible());
    CheckPicture(form, "tanalog_table.png");
}

TEST_F(TAnalogTabelFormTest, ButtonsEditTheTableAndTheLineIsRebuiltOnlyWhenItsCountChanges) {
    TTAnalogTabelForm form(nullptr, &shadow, 0, {});
    Show(form);
    // An empty table still shows one blank row under the headings, hence two rows.
    EXPECT_EQ(form.Grid->rowCount(), 2);
    EXPECT_FALSE(form.Grid->isEnabled());
    EXPECT_FALSE(form.XEdit->isEnabled());
    EXPECT_EQ(form.Series->count(), 0);

    form.AddButton->click();  // (0, 0)
    form.AddButton->click();  // 10 V, 100
    EXPECT_EQ(Cell(form, 2, 1), ">= 10 V");
    EXPECT_EQ(Cell(form, 2, 2), "100");
    // Two table points plus the two flat ends.
    EXPECT_EQ(form.Series->count(), 4);
    const int rebuilds = form.SeriesRebuilds;

    Type(form.YEdit, "80");
    form.EditTimerTimer();  // not yet due
    EXPECT_EQ(Cell(form, 2, 2), "100");
    // A typed number waits for a pause. The handler called at once left 100 in the cell; with the
    // clock 2500 further on, the same call stores 80.
    TestCtx().clock->Advance(2500);
    form.EditTimerTimer();
    EXPECT_EQ(Cell(form, 2, 2), "80");
    // Index 3 is the flat end at 11 V, which has to follow the last point from 100 down to 80.
    EXPECT_EQ(form.Series->at(3), QPointF(11, 80));
    EXPECT_EQ(form.SeriesRebuilds, rebuilds);  // same count: updated in place

    form.Grid->setCurrentCell(1, 1);
    // setCurrentCell does not emit cellClicked, so the click that selects the point is sent
    // separately.
    emit form.Grid->cellClicked(1, 1);
    // With the first point selected, Add goes between its neighbours: (0 V, 0) and (10 V, 80) give
    // 5 V and 40. The line grows from four to five points, so it is rebuilt once.
    form.AddButton->click();  // halfway: 5 V, 40
    EXPECT_EQ(Cell(form, 2, 1), "5 V");
    EXPECT_EQ(Cell(form, 2, 2), "40");
    EXPECT_EQ(form.SeriesRebuilds, rebuilds + 1);

    // Add leaves the new point selected, so Delete removes the one at 5 V and the 10 V point moves
    // back to row 2.
    form.DelButton->click();
    EXPECT_EQ(form.Grid->rowCount(), 3);
    EXPECT_EQ(Cell(form, 2, 1), ">= 10 V");
    form.ClearButton->click();
    EXPECT_EQ(form.Grid->rowCount(), 2);
    EXPECT_EQ(Cell(form, 1, 1), "");
    EXPECT_FALSE(form.DelButton->isEnabled());
    EXPECT_EQ(form.Series->count(), 0);
}

TEST_F(TAnalogTabelFormTest, AddIsDisabledAtTheMaximum) {
    Channel(1, kR2k, atrTable2);  // table 2 in use: table 1 keeps to 8 points
    // Seven points leave room for exactly one more: after Add there are eight, nine rows with the
    // headings.
    Points({{1000, 1}, {2000, 2}, {3000, 3}, {4000, 4}, {5000, 5}, {6000, 6}, {7000, 7}});
    TTAnalogTabelForm form(nullptr, &shadow, 0, {});
    Show(form);
    EXPECT_TRUE(form.AddButton->isEnabled());
    form.AddButton->click();
    EXPECT_EQ(form.Grid->rowCount(), 9);
    EXPECT_FALSE(form.AddButton->isEnabled());
}

// A number beyond the table's range is kept as the nearest it holds and said once, before another
// point is shown or at OK; a text that cannot be read stores nothing (the point keeps its value)
// and keeps its point and the dialog until it is mended.
TEST_F(TAnalogTabelFormTest, TypedNumbersAreClampedMarkedAndStoredWhenTheEditIsLeft) {
    Points({{4096, 10}, {40960, 90}});
    TTAnalogTabelForm form(nullptr, &shadow, 0, {});
    Show(form);
    TestCtx().messages->shown.clear();
    Type(form.XEdit, "12");  // above 11 V
    emit form.XEdit->editingFinished();
    // 0xB000 is 45056, or 11 times 4096. The edited point was first and now sorts second, and the
    // selection goes with it.
    EXPECT_EQ(form.Editor.XValues[1], 0xB000);  // sorted behind 10 V
    EXPECT_EQ(Cell(form, 2, 1), ">= 11 V");
    EXPECT_EQ(form.XEdit->text(), "11") << "it shows what it keeps";

    form.Grid->setCurrentCell(1, 1);
    // This click is used up by the message and the selection stays on index 1; the same click sent
    // again moves it to index 0.
    emit form.Grid->cellClicked(1, 1);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_EQ(TestCtx().messages->shown[0].text, "Input: \"12\" is outside what this field holds (0 to 11): it keeps 11.");
    EXPECT_EQ(form.Editor.Selected, 1) << "said before another point is shown";
    emit form.Grid->cellClicked(1, 1);
    EXPECT_EQ(form.Editor.Selected, 0);

    Type(form.YEdit, "abc");
    emit form.YEdit->editingFinished();
    EXPECT_TRUE(Red(form.YEdit, QPalette::Base));
    EXPECT_EQ(form.Editor.YValues[0], 90) << "an unreadable number stores nothing";
    // The input is stored although the output beside it cannot be read. The point moves from 10 V
    // to 2 V and stays first, as the other one is at 11 V.
    Type(form.XEdit, "2");
    emit form.XEdit->editingFinished();
    EXPECT_EQ(form.YEdit->text(), "abc") << "the other edit's text stays while its point is shown";
    // Next and OK both try to leave the point, so each must give the message, keep the selection
    // and leave the shadow unwritten.
    for (QPushButton* button : {form.NextButton, form.OKButton}) {
        TestCtx().messages->shown.clear();
        button->click();
        ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
        EXPECT_EQ(TestCtx().messages->shown[0].text,
                  "Output [%]: \"abc\" is not a number. Correct it, or press Cancel to leave the settings as they were.");
        EXPECT_EQ(form.Editor.Selected, 0);
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(shadow.ChangeCfgMem);
    }
    // The red mark goes as soon as the text can be read, before the number is stored. OK then
    // stores it without waiting for the timer.
    Type(form.YEdit, "-5");
    EXPECT_FALSE(Red(form.YEdit, QPalette::Base));
    EXPECT_EQ(form.YEdit->text(), "-5");
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(shadow.CfgMem.Point(0, 0)->Y, -5);
}

TEST_F(TAnalogTabelFormTest, EnterMovesFromXToYToNextOrAdd) {
    Points({{4096, 10}, {20480, 90}});
    TTAnalogTabelForm form(nullptr, &shadow, 0, {});
    Show(form);
    emit form.XEdit->returnPressed();
    EXPECT_TRUE(form.YEdit->hasFocus());
    emit form.YEdit->returnPressed();  // Next
    EXPECT_EQ(form.Editor.Selected, 1);
    EXPECT_TRUE(form.XEdit->hasFocus());
    // The second of two points is selected, so there is no next one and Enter adds a third: four
    // rows with the headings.
    emit form.YEdit->returnPressed();  // last row: Add
    EXPECT_EQ(form.Grid->rowCount(), 4);
    EXPECT_TRUE(form.isVisible());  // Enter never presses OK
}

// Enter in the value boxes never gives one input two points: on the last point the first Enter
// adds the point after it, the second only keeps the value typed (that input has its point), and
// an X typed that another point has is refused with a message, the point keeping its own.
TEST_F(TAnalogTabelFormTest, EnterTwiceOnOneInputGivesOnePoint) {
    Points({{4096, 10}, {20480, 90}});
    TTAnalogTabelForm form(nullptr, &shadow, 0, {});
    Show(form);
    Type(form.YEdit, "15");
    emit form.YEdit->returnPressed();  // Next: the value stays with the point it was typed for
    EXPECT_EQ(form.Editor.Selected, 1);
    EXPECT_EQ(form.Editor.YValues[0], 15);
    EXPECT_EQ(form.Editor.YValues[1], 90);
    emit form.YEdit->returnPressed();  // Add: the point at 10 V
    ASSERT_EQ(form.Editor.ValuesCount, 3);
    EXPECT_EQ(form.Editor.XValues[2], 40960);
    // The selected point already sits at 10 V, where Add would put the next one, so Enter stores
    // 95 and the count stays 3.
    Type(form.YEdit, "95");
    emit form.YEdit->returnPressed();
    EXPECT_EQ(form.Editor.ValuesCount, 3) << "the input of 10 V keeps one point";
    EXPECT_EQ(form.Grid->rowCount(), 4);
    EXPECT_EQ(form.Editor.YValues[2], 95);
    EXPECT_FALSE(form.AddButton->isEnabled());

    TestCtx().messages->shown.clear();
    Type(form.XEdit, "1");  // the input of the first point
    emit form.XEdit->editingFinished();
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    // The message names the point by its row number, counted from 1, so the point at index 0
    // appears as "1".
    EXPECT_EQ(TestCtx().messages->shown[0].text,
              StrReplace(StrReplace(LngText(nullptr, "TANALOG/Analog/Config/Tables/InputTaken"), "%s", "1 V", true), "%d",
                         "1", true));
    EXPECT_EQ(form.Editor.XValues[2], 40960) << "the point keeps its input";
    EXPECT_EQ(form.XEdit->text(), "10");
    EXPECT_EQ(form.Editor.ValuesCount, 3);

    // OK with such a number still waiting says so and stays open.
    TestCtx().messages->shown.clear();
    Type(form.XEdit, "5");  // the input of the second point
    form.OKButton->click();
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(shadow.ChangeCfgMem);
    // The refused 5 V was dropped and the point is back at 10 V, so nothing is waiting and the
    // second OK writes the three points.
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(shadow.CfgMem.Bytes[0], 3);
}

TEST_F(TAnalogTabelFormTest, CollisionQuestionASecondAfterShowingNoClosesWithoutWriting) {
    // Both channels now use table 1 with different input types, which is the collision the dialog
    // asks about.
    Channel(1, kR2k, atrTable1);
    Points({{4096, 10}});
    const auto before = shadow.CfgMem.Bytes;
    for (const int answer : {mrYes, mrNo}) {
        TestCtx().messages->shown.clear();
        TestCtx().messages->answers = {answer};
        TTAnalogTabelForm form(nullptr, &shadow, 0, {});
        Show(form);
        EXPECT_TRUE(Red(form.NoteLabel, QPalette::WindowText));
        form.StartTimerTimer();
        EXPECT_TRUE(TestCtx().messages->shown.empty());
        TestCtx().clock->Advance(1000);
        form.StartTimerTimer();
        // The second call, with the clock unmoved, checks that the question is put once and not at
        // each tick.
        form.StartTimerTimer();
        ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
        EXPECT_EQ(TestCtx().messages->shown[0].caption, "Conversion table");
        EXPECT_EQ(form.isVisible(), answer == mrYes);
        EXPECT_EQ(form.result(), answer == mrYes ? 0 : QDialog::Rejected);
    }
    EXPECT_EQ(shadow.CfgMem.Bytes, before);
    EXPECT_FALSE(shadow.ChangeCfgMem);
}

TEST_F(TAnalogTabelFormTest, OkWritesTheTableWithAWaitingNumberAndCancelWritesNothing) {
    Points({{4096, 10}});
    const auto before = shadow.CfgMem.Bytes;
    {
        TTAnalogTabelForm form(nullptr, &shadow, 0, {});
        Show(form);
        form.AddButton->click();
        form.CancelButton->click();
        EXPECT_EQ(form.result(), QDialog::Rejected);
    }
    EXPECT_EQ(shadow.CfgMem.Bytes, before);
    EXPECT_FALSE(shadow.ChangeCfgMem);

    TTAnalogTabelForm form(nullptr, &shadow, 0, {});
    Show(form);
    // The cancelled Add left no trace, so this form starts from one point again and Add makes the
    // second, at 10 V.
    form.AddButton->click();
    Type(form.YEdit, "75");  // still waiting for its timer
    form.OKButton->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(shadow.ChangeCfgMem);
    EXPECT_EQ(shadow.CfgMem.Bytes[0], 2);
    EXPECT_EQ(shadow.CfgMem.Point(0, 1)->X, 40960);
    EXPECT_EQ(shadow.CfgMem.Point(0, 1)->Y, 75);
}

TEST_F(TAnalogTabelFormTest, AdvanceShowsTheRawBytesOfThePoint) {
    // Set before the form is built; the first test leaves the flag alone and expects the button
    // hidden.
    Ctx().appModeFlags.DbgMode = true;
    Points({{4096, -3.25f}});
    TTAnalogTabelForm form(nullptr, &shadow, 0, {});
    Show(form);
    ASSERT_TRUE(form.AdvanceButton->isVisible());
    form.AdvanceButton->click();
    EXPECT_FALSE(form.AdvanceButton->isVisible());
    EXPECT_EQ(form.XLabel->text(), "X= 0x1000");
    // The output is shown as the bits of a 32-bit float: -3.25 is -1.625 times 2, which encodes as
    // 0xC0500000.
    EXPECT_EQ(form.YLabel->text(), "Y= 0xC0500000");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
