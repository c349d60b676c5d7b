// The device diagnostic window over the diagnostic-log manager of the program context.
#include "gui/radio/diag_log_form.h"

#include <gtest/gtest.h>

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/model/element.h"
#include "core/model/program_context.h"
#include "core/radio/diag_log_manager.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// The fixture puts a log manager of its own into the program context and registers one device with
// it. The window is built only at the first call of Form, so a test can load the samples first and
// find them shown.
class DiagLogFormTest : public testing::Test {
protected:
    void SetUp() override {
        Ctx().diagLog = &log;
        device.ID = 0x2A0001;
        data = log.DiagLogDataAdd(&device);
    }
    // The order matters: the window goes while the manager it works on is still set and alive, and
    // the context pointer is cleared before log dies with the fixture, so no later test meets a
    // dangling pointer.
    void TearDown() override {
        form.reset();
        Ctx().diagLog = nullptr;
    }
    // A stopped logger with three sources ($10, $12, $49) and 5 samples read of a 10-sample ring.
    void LoadSamples() {
        // The block is a 40-byte header followed by the ring: 10 samples of 3 sources with one
        // byte each make 30.
        std::vector<uint8_t> b(40 + 30, 0);
        b[0] = 0x10;
        b[1] = 0x12;
        b[2] = 0x49;
        // Offset 8 holds the sample period in milliseconds and offset 10 the ring length, the same
        // offsets the tests later read with GetConfigValue.
        b[8] = 100;
        b[10] = 10;
        b[12] = 2;  // trigger delay
        b[16] = 5;
        b[19] = 2;
        b[26] = 30;
        b[30] = 6;  // trigger sample: with the delay the table starts at the ring's start
        // All ten slots are written though five samples count as read. Sample s lies at 40 + 3 *
        // s, so sample 4 holds 24, 204 and 0xF4.
        for (int s = 0; s < 10; ++s) {
            b[static_cast<size_t>(40 + 3 * s)] = static_cast<uint8_t>(20 + s);
            b[static_cast<size_t>(41 + 3 * s)] = static_cast<uint8_t>(200 + s);
            b[static_cast<size_t>(42 + 3 * s)] = static_cast<uint8_t>(0xF0 + s);
        }
        data->DiagLogMem.Mem = b;
        data->DiagLogMem.Length = 72;
        data->FinMemSize = 72;
        // The controls work on the command block, not on the memory read, so the loaded period,
        // ring length and source codes must be copied there first.
        data->ConfigToCmd();
    }
    // Builds the window on the first call and returns the same one afterwards. Data changed after
    // that needs Redraw or TimerStep before it can be seen.
    TDiagLogForm& Form() {
        if (!form) {
            form = std::make_unique<TDiagLogForm>(nullptr);
            form->show();
            // The test drives every step by hand.
            form->RefreshTimer->stop();
        }
        return *form;
    }
    TTolkDiagLog log;
    TTOLKElement device;
    TTolkDiagLogData* data = nullptr;
    std::unique_ptr<TDiagLogForm> form;
};

TEST_F(DiagLogFormTest, ChartHasOneSeriesPerActiveSource) {
    LoadSamples();
    TDiagLogForm& f = Form();
    f.DataTabs->setCurrentWidget(f.DLChart);
    int visible = 0;
    // Series exist for more sources than the three in use; an unused one stays in the array,
    // hidden and empty.
    for (QLineSeries* s : f.Series) visible += s->isVisible() ? 1 : 0;
    EXPECT_EQ(visible, 3);
    EXPECT_EQ(f.Series[0]->name(), "TEMP1 (Cpu) [stC") << "titles cut to 16 characters";
    EXPECT_EQ(f.Series[3]->count(), 0);
    ASSERT_EQ(f.Series[0]->count(), 5);
    // The trigger delay of 2 makes row 2 the zero of time: row 0 is (0 - 2) * 100 ms = -200, and
    // row 4 is 200.
    EXPECT_EQ(f.Series[0]->at(0), QPointF(-200, 20)) << "time relative to the trigger";
    // The raw byte is 0xF1 = 241, read as a signed byte -15. The second source below stays
    // unsigned, so its 204 is drawn as 204.
    EXPECT_EQ(f.Series[2]->at(1), QPointF(-100, -15)) << "PIR differences are signed";
    EXPECT_EQ(f.Series[1]->at(4), QPointF(200, 204));
    EXPECT_EQ(f.TimeAxis->min(), -200);
    // The axis spans the whole ring and not just the five samples read: -200 + 10 * 100 = 800.
    EXPECT_EQ(f.TimeAxis->max(), 800);
    EXPECT_TRUE(f.DLChart->chart()->title().contains(" {Per.: 100ms,Trig:----} >>> [2A0001] "))
        << f.DLChart->chart()->title().toStdString();
    // The pictures are for looking at and are saved only when the variable names a folder; nothing
    // is compared.
    if (const char* folder = std::getenv("VORNA_PICTURES")) {
        f.grab().save(QString(folder) + "/diag_log_chart.png");
        f.DataTabs->setCurrentWidget(f.DLDataGrid);
        f.grab().save(QString(folder) + "/diag_log_table.png");
    }
}

TEST_F(DiagLogFormTest, TableShowsTimesTextsAndRawValues) {
    LoadSamples();
    TDiagLogForm& f = Form();
    QTableWidget* grid = f.DLDataGrid;
    // One time column, then three columns of converted values, then the same three sources raw: 1
    // + 3 + 3.
    ASSERT_EQ(grid->columnCount(), 7);
    ASSERT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "VDD [16 mV]");
    EXPECT_EQ(grid->item(0, 0)->text(), "-200");
    EXPECT_EQ(grid->item(3, 0)->text(), "100");
    EXPECT_EQ(grid->item(0, 1)->text(), "20");
    // The raw 200 counts steps of 16 mV, so 3200 mV is shown as 3.20 V.
    EXPECT_EQ(grid->item(0, 2)->text(), "3.20");
    EXPECT_EQ(grid->item(0, 3)->text(), "0xF0");
    EXPECT_EQ(grid->item(0, 6)->text(), "240");

    // Only the 40 header bytes count as read now, so both the converted and the raw cells turn to
    // a question mark.
    data->FinMemSize = 40;  // the ring no longer counts as read
    f.Redraw();
    ASSERT_EQ(grid->rowCount(), 1) << "at least one row";
    EXPECT_EQ(grid->item(0, 1)->text(), "?");
    EXPECT_EQ(grid->item(0, 4)->text(), "?");
}

TEST_F(DiagLogFormTest, ControlsWriteTheCommandBlock) {
    LoadSamples();
    TDiagLogForm& f = Form();
    EXPECT_EQ(f.TrackBar1->value(), 100);
    EXPECT_EQ(f.DLCfgSampleMaxCombo->currentText(), "10x");
    // Slider positions are not milliseconds throughout: 100 stands for 100, 150 for 600 and 250
    // for 31000. At 320 the value is a code instead, 0xFF08, whose low byte is the 8 PirTms shown
    // in the combo.
    f.TrackBar1->setValue(150);
    EXPECT_EQ(data->GetConfigValue(8, false), 600);
    EXPECT_EQ(f.Edit1->text(), "600");
    f.TrackBar1->setValue(250);
    EXPECT_EQ(data->GetConfigValue(8, false), 31000);
    f.TrackBar1->setValue(320);
    EXPECT_EQ(data->GetConfigValue(8, false), 0xFF08);
    EXPECT_EQ(f.ComboBox9->currentText(), "8 PirTms (cca 20ms)");

    // Entries are chosen by their code and not by their place, so reordering a list does not break
    // the test.
    f.ComboBox9->setCurrentIndex(f.ComboBox9->findData(0xFF01));
    EXPECT_EQ(data->GetConfigValue(8, false), 0xFF01);
    f.ComboBox12->setCurrentIndex(f.ComboBox12->findData(0x71));
    EXPECT_EQ(data->DiagLogCmd[15], 0x71);
    f.ComboBox11->setCurrentIndex(f.ComboBox11->findData(7));
    EXPECT_EQ(data->DiagLogCmd[12], 7);
    QTest::mouseClick(f.SampleMaxLabel, Qt::LeftButton);
    EXPECT_EQ(data->GetConfigValue(10, false), 2048) << "the label picks the first count";

    EXPECT_TRUE(f.DLSourceTypeCombo[3]->isVisibleTo(&f)) << "after three sources a fourth may be set";
    EXPECT_FALSE(f.DLSourceTypeCombo[4]->isVisibleTo(&f));
    EXPECT_FALSE(f.SourceIndexLabel[4]->isVisibleTo(&f)) << "the number goes with its combo";
    EXPECT_TRUE(f.SourceIndexLabel[3]->isVisibleTo(&f));
    // Combos are shown up to the first empty source, so emptying source 1 hides source 2 although
    // its code stays in the block.
    f.DLSourceTypeCombo[1]->setCurrentIndex(0);
    EXPECT_EQ(data->DiagLogCmd[1], 0);
    EXPECT_FALSE(f.DLSourceTypeCombo[2]->isVisibleTo(&f)) << "a gap hides the later sources";
    EXPECT_EQ(data->DiagLogCmd[2], 0x49) << "but keeps their codes";

    f.ConfigSendButton->click();
    EXPECT_EQ(data->GetCmdValue(), TTolkDiagLogData::kCmdWriteConfig);
    EXPECT_EQ(data->DiagLogMem.State, 32);
    f.PresetSendButton->click();
    EXPECT_EQ(data->GetCmdValue(), 0x8000u) << "no preset chosen";
    f.PresetCombo->setCurrentIndex(2);
    f.PresetSendButton->click();
    EXPECT_EQ(data->GetCmdValue(), TTolkDiagLogData::kCmdStart);
    f.FilterCombo->setCurrentIndex(9);
    f.FilterWriteButton->click();
    // Index 9 of the filter list is found in the top four bits of the command: 9 << 28 =
    // 0x90000000.
    EXPECT_EQ(data->GetCmdValue(), 0x90000000u);
    f.ReadDataButton->click();
    EXPECT_EQ(data->AState, dlaReadSamples);
    EXPECT_EQ(data->DiagLogMem.State, 1);
}

TEST_F(DiagLogFormTest, TimerTakesAFinishedReadAndClosingHides) {
    LoadSamples();
    TDiagLogForm& f = Form();
    f.DataTabs->setCurrentWidget(f.DebugMemo);
    data->AState = dlaReadHeader;
    data->DiagLogMem.State = 8;
    // The command block is made to differ from the 0x10 in memory. The combo showing 0x10 after
    // the step proves that the finished read was copied over it.
    data->DiagLogCmd[0] = 0x11;
    f.TimerStep();
    EXPECT_EQ(data->AState, dlaDone);
    EXPECT_EQ(f.DLSourceTypeCombo[0]->currentData().toInt(), 0x10) << "the configuration read is shown";
    EXPECT_TRUE(f.DebugMemo->toPlainText().contains("Dev: 2A0001"));
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.RefreshTimer->isActive());
}

TEST_F(DiagLogFormTest, ShownOnceForEveryDevice) {
    // A QPointer turns null when its window is deleted, so the caller's variable never keeps a
    // stale window.
    QPointer<TDiagLogForm> window;
    TTOLKElement other;
    other.ID = 0x2A0002;
    ASSERT_EQ(ShowDiagLogForm(nullptr, window, other), 0);
    ASSERT_TRUE(window);
    window->RefreshTimer->stop();
    TDiagLogForm* first = window.data();
    EXPECT_EQ(log.DLD->Element, &other);
    EXPECT_EQ(log.Count(), 2);
    EXPECT_EQ(window->DeviceTabs->count(), 2);
    // The fixture's device is already registered, so this call only switches the current record:
    // the window and the count of 2 stay.
    EXPECT_EQ(ShowDiagLogForm(nullptr, window, device), 0);
    EXPECT_EQ(window.data(), first) << "one window";
    EXPECT_EQ(log.DLD, data);
    EXPECT_EQ(log.Count(), 2);
    // The window is deleted here, while the manager is still set and the local device it has shown
    // still exists.
    delete window.data();
    Ctx().diagLog = nullptr;
    EXPECT_EQ(ShowDiagLogForm(nullptr, window, device), -1) << "no session kernel";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
