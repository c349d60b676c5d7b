// The calibration dialog of an analog input channel against the simulated transmitter, over the
// transceiver link and the session kernel on the manual clock: what it shows of the device,
// how a reference point is measured and refused, what closing releases and keeps, the export.
// The simulator's headers come before Qt's, whose keyword macros would clash with their names.
#include "tests/core/devices/transmitters/analog_rig.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>

#include <memory>
#include <string>

#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/model/sub_channel.h"
#include "gui/devices/transmitters/tanalog_calib_form.h"
#include "gui/setup/pamet_edit_form.h"
#include "tests/gui/support/dialog_checks.h"
#include "core/model/language.h"
#include "tests/support/source_paths.h"

namespace VORNA_UNITY_ID {

namespace {

// Runs the calibration dialog against a simulated transmitter and compares what the dialog shows
// with what the device's memory holds. Simulated time moves in ticks, and on each tick the rig
// calls the dialog's timer handler, so the dialog and the communication advance together. Most
// tests open the dialog, wait until the coefficients are read, act on the widgets and let time run
// until the protocol is at rest. Closing is tested as well, for what it stores in the channel and
// what it undoes in the device.
class TAnalogCalibFormTest : public ::testing::Test {
protected:
    AnalogRig t;
    std::string overRange;
    // Declared last and so destroyed first: the dialog holds pointers to the rig's element and to
    // overRange, which must outlive it.
    std::unique_ptr<TTAnalogCalibForm> form;

    void SetUp() override {
        Ctx().programFolder = SourceDir();
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        ASSERT_TRUE(t.Open());
    }
    void Open() {
        form = std::make_unique<TTAnalogCalibForm>(nullptr, &t.element, t.cal.CalObject, 0, "Tank level", &overRange);
        form->show();
        // The dialog's timer, with the session kernel running between its ticks.
        t.onTick = [this] { form->TimerTick(); };
    }
    void Ticks(int ms) { t.Ticks(ms); }
    template <typename Pred>
    bool TicksUntil(Pred done, int limitMs = 20000) {
        return t.TicksUntil(done, limitMs);
    }
    bool Settled() const {
        const TTAnalogServiceProtocol& p = form->Protocol;
        // All three must hold: no step of the service in progress, no transfer running and no
        // measuring command waiting to be sent.
        return p.AState == apsIdle && p.Idle() && p.MEASCmdString.empty();
    }
    void OpenAndRead() {
        Open();
        // Being at rest does not prove that anything was read, so the wait also asks for known
        // coefficients.
        ASSERT_TRUE(TicksUntil([&] { return Settled() && form->Protocol.CoefficientsKnown(); }));
        // A little more time lets the dialog's own ticks bring the values just read into its
        // grids.
        Ticks(100);
    }
    // A voltage reference chosen and locked; the fields show.
    void VoltageLocked() {
        form->TypeButtons[0]->click();
        ASSERT_TRUE(TicksUntil([&] { return form->RefEdit->isVisibleTo(form.get()); }, 3000));
    }
    bool Red(QLineEdit* edit) const { return edit->palette().color(QPalette::Base) == QColor(Qt::red); }
    std::string Cell(QTableWidget* grid, int row, int column) const {
        // A cell without an item reads as an empty string, so a missing value fails the comparison
        // instead of crashing the test.
        const QTableWidgetItem* item = grid->item(row, column);
        return item ? item->text().toStdString() : std::string();
    }
    static int Lines(const QString& text) { return static_cast<int>(text.count("\r\n")); }
};

TEST_F(TAnalogCalibFormTest, NeverReadMemoryShowsDashesAndRefusesTheWriteUntilTheReadBringsCoefficients) {
    Open();
    EXPECT_EQ(overRange, "----") << "shared with the table editor once shown";
    EXPECT_EQ(Cell(form->RawGrid, 0, 0), "-");
    EXPECT_FALSE(form->CalWriteButton->isEnabled());
    EXPECT_FALSE(form->CalWriteButton->toolTip().isEmpty()) << "the reason as its hint";
    ASSERT_TRUE(TicksUntil([&] { return Settled() && form->Protocol.CoefficientsKnown(); }));
    Ticks(100);
    EXPECT_TRUE(form->CalWriteButton->isEnabled());
    EXPECT_EQ(Cell(form->RawGrid, 0, 0), "2.5003 V") << "the device's reference reading";
    // Row 1 holds the device's set and row 3 the new one; row 2 between them shows the equals sign
    // while the two agree.
    EXPECT_EQ(Cell(form->CalGrid, 1, 1), "0xD337") << "the device set";
    EXPECT_EQ(Cell(form->CalGrid, 2, 1), "   =   ");
    EXPECT_EQ(Cell(form->CalGrid, 1, 6), "0x8888");
    EXPECT_EQ(form->ProgressLabel->text(), "Idle");
    EXPECT_EQ(form->ChannelLabel->text(), "Tank level");
}

TEST_F(TAnalogCalibFormTest, BlankDeviceWriteEnabledOnlyByTheFactorySet) {
    // The device is blanked before the dialog opens. The wait below therefore asks just for rest,
    // as there are no coefficients to become known.
    t.input.SetCoefficients({});
    Open();
    ASSERT_TRUE(TicksUntil([&] { return Settled(); }));
    Ticks(300);
    EXPECT_FALSE(form->CalWriteButton->isEnabled());
    form->CalDefaultButton->click();
    EXPECT_TRUE(form->CalWriteButton->isEnabled());
    EXPECT_EQ(Cell(form->CalGrid, 3, 1), "0xD337") << "the new set takes the factory values";
    form->CalWriteButton->click();
    // Waiting for the write to be counted matters, because the protocol may still be at rest right
    // after the click.
    ASSERT_TRUE(TicksUntil([&] { return Settled() && t.Count("write 9") == 1; }));
    EXPECT_EQ(t.input.Word(64), 0xD337);
}

TEST_F(TAnalogCalibFormTest, VoltageReferenceInsertedGivesAPointWithC0AndC2Candidates) {
    // The readings are set before the dialog opens. The third, 49431, is the divisor for candidate
    // 0, and the first, 49273, the one for candidate 2.
    t.input.SetRaw(49273, 65535, 49431, 2005);
    OpenAndRead();
    VoltageLocked();
    EXPECT_FALSE(form->RefXEdit->text().isEmpty()) << "the input's value as read now";
    EXPECT_FALSE(form->RefToolBar->isVisibleTo(form.get()));
    form->RefEdit->setText("9.9299");
    form->InsertButton->click();
    ASSERT_TRUE(TicksUntil([&] { return form->Cal.TestPoints[0].Used() && Settled(); }, 5000));
    Ticks(100);
    const TTAnalogTestPoint& p = form->Cal.TestPoints[0];
    EXPECT_EQ(p.Kind, apkVoltage);
    EXPECT_EQ(p.Raw[arUIn], 49431);
    EXPECT_EQ(p.Candidates[0], 53924) << "40672 x 65537 div 49431";
    EXPECT_EQ(p.Candidates[2], 54096) << "40672 x 65537 div 49273";
    // A voltage point says nothing about C1, so its candidate stays zero.
    EXPECT_EQ(p.Candidates[1], 0);
    EXPECT_FALSE(form->RefPanel->isVisibleTo(form.get()));
    EXPECT_TRUE(form->RefToolBar->isVisibleTo(form.get()));
    EXPECT_EQ(Cell(form->RefGrid, 0, 0), "1");
    // 9.9299 was typed and 9.9297 comes back: the point keeps the reference in coarser steps than
    // the entry allows.
    EXPECT_EQ(Cell(form->RefGrid, 0, 1), "9.9297 V");
    // 0xD2A4 is 53924, so a single candidate goes into the new set unchanged. It differs from the
    // device's 0xD337, and the equals sign below must go.
    EXPECT_EQ(Cell(form->CalGrid, 3, 1), "0xD2A4") << "C0 of the new set from the one candidate";
    EXPECT_NE(Cell(form->CalGrid, 2, 1), "   =   ");
}

TEST_F(TAnalogCalibFormTest, BadReferenceIsRedAndInsertOnlyFocusesIt) {
    // Two entries are not numbers and two are numbers outside the accepted range; 10 lies inside
    // it.
    for (const char* typed : {"0.4", "ten", "", "12.5"}) {
        SCOPED_TRACE(typed);
        OpenAndRead();
        VoltageLocked();
        form->RefEdit->setText(typed);
        form->InsertButton->click();
        EXPECT_TRUE(Red(form->RefEdit));
        EXPECT_EQ(form->RefEdit->selectedText(), form->RefEdit->text()) << "selected for typing over";
        // Two seconds pass so that a point inserted late would be caught, not just one inserted at
        // the click.
        Ticks(2000);
        EXPECT_FALSE(form->Cal.TestPoints[0].Used());
        EXPECT_TRUE(form->RefEdit->isVisibleTo(form.get())) << "still measuring";
        form->RefEdit->setText("10");
        Ticks(100);
        EXPECT_FALSE(Red(form->RefEdit)) << "a good value clears the mark";
        form->reject();
    }
}

TEST_F(TAnalogCalibFormTest, ClosingWithoutOkStoresNoPointButReleasesTheLock) {
    OpenAndRead();
    VoltageLocked();
    // The lock is confirmed in the device's memory first; otherwise the zero after closing would
    // prove nothing.
    ASSERT_EQ(t.input.memory[128], 0x40);
    form->RefEdit->setText("10");
    form->InsertButton->click();
    ASSERT_TRUE(TicksUntil([&] { return form->Cal.TestPoints[0].Used(); }, 5000));
    form->reject();
    EXPECT_EQ(t.input.memory[128], 0x00) << "START and LOCK off";
    EXPECT_EQ(TTOLKSubChannel::Find(t.cal.CalObject->SubChannel, -1), nullptr);
    EXPECT_TRUE(t.cal.CalObject->CMD.empty());
    EXPECT_EQ(form->ProgressLabel->text(), "......");

    // With OK the point stays, and the next opening shows it.
    OpenAndRead();
    form->DemoClick();
    form->OKButton->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // The points are kept as sub-channels with negative numbers. Finding -13 shows that the last
    // of the 13 demonstration points was stored and not just the first.
    const TTOLKSubChannel* kept = TTOLKSubChannel::Find(t.cal.CalObject->SubChannel, -13);
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->Popis.starts_with("REF,"));
    OpenAndRead();
    EXPECT_EQ(form->RefGrid->rowCount(), 13);
}

TEST_F(TAnalogCalibFormTest, ClosingFromASilentDeviceReturnsWithinFourSeconds) {
    OpenAndRead();
    // The device falls silent after the opening read is complete, so the transfer under way at
    // closing is the one started by the button.
    t.device.session.refusal = SimDeviceSession::Refusal::Silent;
    form->CalReadButton->click();
    Ticks(300);
    ASSERT_FALSE(form->Protocol.Idle());
    const uint32_t before = TestCtx().clock->TickMs();
    form->reject();
    // The limit is in simulated time, which passes inside reject while it waits for the device.
    // The unsigned difference stays right even if the tick counter wraps.
    EXPECT_LE(TestCtx().clock->TickMs() - before, 4000u);
    EXPECT_EQ(form->ProgressLabel->text(), "......");
}

TEST_F(TAnalogCalibFormTest, ExportOfNoPointAndOfTheDemonstrationPoints) {
    OpenAndRead();
    form->ShowDeveloperView();
    form->ExportButton->click();
    EXPECT_EQ(Lines(QApplication::clipboard()->text()), 3);
    EXPECT_TRUE(form->ExportGrid->isVisible());
    form->RefPreloadButton->click();
    form->ExportButton->click();
    const QString text = QApplication::clipboard()->text();
    // The 3 lines of the empty export plus one for each of the 13 demonstration points.
    EXPECT_EQ(Lines(text), 16);
    EXPECT_TRUE(text.startsWith("ID/CH: 2A0011/0  "));
    EXPECT_EQ(text.count('\t'), 15 * 27);
}

// The memory editor changes the coefficients of the local image only; the rest is the device's.
TEST_F(TAnalogCalibFormTest, HexEditTakesBackOnlyTheCoefficients) {
    OpenAndRead();
    form->ShowDeveloperView();
    ASSERT_TRUE(form->HexEditButton->isVisible());
    WhenTheDialogOpens<TPametEditForm>([](TPametEditForm& editor) {
        // A row holds 16 bytes and column 1 is its first, so row 4 begins at address 64. The low
        // byte comes first: 34 and then 12 give 0x1234.
        editor.SGData->item(4, 1)->setText("34");  // C0 low byte (address 64)
        editor.SGData->item(4, 2)->setText("12");
        editor.SGData->item(0, 1)->setText("AA");  // a raw reading (address 0)
        editor.OKButton->click();
    });
    form->HexEditButton->click();
    EXPECT_EQ(t.ImageWord(64), 0x1234);
    // Had the edit been taken over, the low byte 0xAA would have turned 49273, which is 0xC079,
    // into 49322.
    EXPECT_EQ(t.ImageWord(0), 49273) << "the readings stay as read";
    EXPECT_EQ(t.input.Word(64), 0xD337) << "nothing is sent before Write";
    EXPECT_EQ(Cell(form->CalGrid, 1, 1), "0x1234");
}

TEST_F(TAnalogCalibFormTest, MissingChannelEndsWithInternalError) {
    // The count is taken beforehand so that exactly one new message is required, whatever was
    // shown earlier.
    const int32_t before = static_cast<int32_t>(TestCtx().messages->shown.size());
    EXPECT_EQ(OpenAnalogCalibration(&t.element, nullptr, 5, ""), mrCancel);
    ASSERT_EQ(static_cast<int32_t>(TestCtx().messages->shown.size()), before + 1);
    EXPECT_EQ(TestCtx().messages->shown.back().text, "Internal error.");
}

// Every visible button and label of both views shows its whole text.
TEST_F(TAnalogCalibFormTest, NothingIsCutOff) {
    OpenAndRead();
    for (const bool developer : {false, true}) {
        SCOPED_TRACE(developer);
        if (developer) form->ShowDeveloperView();
        // Opens the entry of a reference point so that its buttons are measured too;
        // CancelRefClick closes it before the next view.
        form->AddClick();
        // No events are processed here, so the layout is applied by hand; otherwise the widths
        // could be those of the previous view.
        form->layout()->activate();
        for (QPushButton* b : form->findChildren<QPushButton*>()) {
            if (!b->isVisibleTo(form.get())) continue;
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
        }
        for (QTableWidget* g : {form->CalGrid, form->RawGrid}) {
            if (!g->isVisibleTo(form.get())) continue;
            for (int c = 0; c < g->columnCount(); ++c)
                for (int r = 0; r < g->rowCount(); ++r) {
                    const QTableWidgetItem* item = g->item(r, c);
                    if (!item) continue;
                    // A table cell shortens text that does not fit without any error, so the drawn
                    // width of each text is compared with its column.
                    EXPECT_LE(g->fontMetrics().horizontalAdvance(item->text()), g->columnWidth(c))
                        << g->objectName().toStdString() << " " << item->text().toStdString();
                }
        }
        form->CancelRefClick();
    }
    // The picture is saved just when the variable names a folder, and by then the form is in the
    // developer view.
    if (const char* folder = std::getenv("VORNA_PICTURES"))
        form->grab().save(QString::fromLocal8Bit(folder) + "/tanalog_calib_form.png");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
