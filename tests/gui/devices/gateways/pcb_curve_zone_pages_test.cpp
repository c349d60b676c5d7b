// The light-curve and zone pages of the IP gateway dialog, worked as an installer works them
// against a simulated gateway of variant 17 (3 curves fed by 4 analog values, 2 zones with
// their percent emulators, 2 two-day plans kept in data registers only, 6 contacts).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/gatix_variant_files.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/program_context.h"
#include "core/platform/safe_file.h"
#include "gui/devices/gateways/modbus_combo.h"
#include "gui/devices/gateways/pcb_curve_page.h"
#include "gui/devices/gateways/pcb_data_panel.h"
#include "gui/devices/gateways/pcb_setup_form.h"
#include "gui/devices/gateways/pcb_zone_page.h"
#include "gui/setup/luvo_curve_edit_form.h"
#include "tests/core/devices/gateways/gateway_device_fixture.h"
#include "tests/gui/devices/gateways/pcb_form_steps.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/gui/support/event_loop.h"
#include "tests/sim/gatix_modbus_sim.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kCurve1 = 1000;   // curve 1's 32 words: X of 16 points, then Y
constexpr int32_t kZone1 = 1200;    // zone 1's 5 words
// The data register of day plan 1, the plan zone 1 is assigned to. The override test seeds it,
// expects a single write to land here, and changes it again during the pause.
constexpr int32_t kPlan1Data = 2830;

// A test changes registers on the running simulator before Work when the first read should see
// them, and inside the work function when a later read or live read should find something new.
// Curve 1 and zone 1 hold telling values; the second zone is left automatic as the contrast.
class PCBCurveZonePagesTest : public testing::Test {
protected:
    void SetUp() override {
        // The expected texts are built with LngText and LevelToPercentText, so the English texts
        // have to be loaded before a test compares them with what the dialog shows.
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        // The program and work folders are turned to the temporary folder, and the variant table
        // is put there before LoadCfgRegMap is asked for the layout.
        Ctx().programFolder = tmp / "prog";
        Ctx().workFolder = tmp / "work";
        TempFolder::WriteFile(tmp / "prog/Z9_GATIX/variants.xml",
                              *ReadWholeFile(SourceDir() + "/tests/core/devices/gateways/fixtures/variants.xml"));
        TZ9GatixCfgRegMap layout;
        ASSERT_GT(LoadCfgRegMap(layout, 17, 10).Result, 0);
        GatixSimIdentity identity;
        identity.variant = 17;
        identity.version = 10;
        // The same number that the gate member below is made with, so the dialog's element and the
        // simulated gateway agree on who they are.
        identity.radioId = 0xE01230;
        sim = std::make_unique<GatixModbusSim>(layout, identity);
        // Curve 1: (50 lux, 100 %), (300 lux, 50 %), repeated; fed by analog value 2.
        for (int32_t i = 0; i < 16; ++i) {
            sim->SetReg(kCurve1 + i, i == 0 ? 50 : 300);
            sim->SetReg(kCurve1 + 16 + i, i == 0 ? 200 : 100);
        }
        // Curve inputs lie two registers apart: 1100 belongs to curve 1, 1102 to curve 2. The word
        // is the number of the analog value, so 2 shows in the grid as Z9T_AV2.
        sim->SetReg(1100, 2);
        // Zone 1: off 0 % and day plan 1, normal 100 % / low 20 %, timer 4, detectors 1 and 3.
        const uint16_t zone[] = {0x0001, 200 << 8 | 40, 4, 0x0005, 0};
        // Two of the five words pack two bytes each. 200 << 8 | 40 is 51240, the normal level in
        // the high byte and the low level in the low byte, in half percents. Detectors are bits
        // counted from 0, so 0x0005 (bits 0 and 2) means detectors 1 and 3. The next zone starts
        // right behind, at 1205.
        for (int32_t i = 0; i < 5; ++i) sim->SetReg(kZone1 + i, zone[i]);
        sim->SetReg(1205, 0);  // zone 2 automatic
        ASSERT_TRUE(sim->Start());
    }

    // Opens the dialog modally, as the main window does, checks the connection, reads the
    // gateway and works the dialog; then closes it.
    void Work(const std::function<void(TPCBSetupForm&)>& work) {
        TPCBSetupForm form(nullptr, *gate);
        form.Session.AnswerTimeoutMs = 1000;
        // exec() blocks in its own event loop, so the steps are queued beforehand and run inside
        // that loop, with the dialog open. The form is the timer's context object, which ties the
        // call to the form's lifetime.
        QTimer::singleShot(0, &form, [&] {
            form.ModbusIPAddressEdit->setText(QString::fromStdString(sim->HostText()));
            ClickAndSettle(form, form.ModbusCheckReadButton);
            EXPECT_TRUE(form.Session.ModbusConnectOK);
            ClickAndSettle(form, form.ModbusReadButton);
            work(form);
            // A failed ASSERT inside work returns from work alone, so control still arrives here
            // and the dialog is closed; otherwise exec() would not return. The check leaves a
            // dialog alone that the test has closed itself.
            if (form.isVisible()) form.reject();
        });
        form.exec();
    }
    template <class Page>
    static Page& PageOf(TPCBSetupForm& form) {
        return PcbPageOf<Page>(form);
    }
    static QString Cell(const QTableWidget* grid, int r, int c) {
        // A cell without an item reads as an empty text, so a missing cell shows up as a failed
        // comparison and not as a crash.
        const QTableWidgetItem* item = grid->item(r, c);
        return item ? item->text() : QString();
    }
    // The cell's list or editor, opened with F2 as from the keyboard.
    static void Open(QTableWidget* grid, int row, int column) {
        // The key acts on the current cell, so the cell is made current first. The release of F2
        // is sent without a press, and that is enough to open the list or editor.
        grid->setCurrentCell(row, column);
        QTest::keyRelease(grid, Qt::Key_F2);
    }
    std::vector<GatixSimRequest> Writes() const {
        // Modbus function 6 writes one register and 16 writes several. Reads are left out, and the
        // order of the requests is kept, which Written relies on.
        std::vector<GatixSimRequest> writes;
        for (const GatixSimRequest& r : sim->Requests())
            if (r.function == 6 || r.function == 16) writes.push_back(r);
        return writes;
    }
    // The words the gateway was sent for registers first..first+count-1, by their address.
    std::vector<uint16_t> Written(int32_t first, int32_t count) const {
        // 0xFFFF stands for a word that was not sent. Where requests overlap, the later one wins.
        // Requests may be larger than the range asked for: from a block starting at 1100,
        // Written(1102, 1) picks the word at k = 2 and drops the rest.
        std::vector<uint16_t> words(static_cast<size_t>(count), 0xFFFF);
        for (const GatixSimRequest& r : Writes())
            for (size_t k = 0; k < r.words.size(); ++k)
                if (r.start + static_cast<int>(k) >= first && r.start + static_cast<int>(k) < first + count)
                    words[static_cast<size_t>(r.start + static_cast<int>(k) - first)] = r.words[k];
        return words;
    }

    // Members are destroyed in reverse order, so the simulator goes first and the temporary folder
    // last, after whatever was using it.
    TempFolder tmp;
    std::unique_ptr<TTOLKElementPCB> gate = MakeGateway<TTOLKElementPCB>(0xE01230, 4);
    std::unique_ptr<GatixModbusSim> sim;
};

// Follows curve 1 from the first read through a live read, a failed live read and a new point to
// the write, and gives curve 2 another input on the way. One write then has to carry both changes.
TEST_F(PCBCurveZonePagesTest, ACurvesInputLiveValuesAndEditedPointsReachTheGateway) {
    Work([&](TPCBSetupForm& form) {
        TPCBCurvePage& page = PageOf<TPCBCurvePage>(form);
        ASSERT_TRUE(form.PageControl1->isTabVisible(form.PageControl1->indexOf(&page)));
        form.PageControl1->setCurrentWidget(&page);
        QTableWidget* grid = page.Grid;
        ASSERT_EQ(grid->rowCount(), 3);
        EXPECT_EQ(page.CaptionPanel->text().toStdString(), LngText(nullptr, "Gatix/Config/ModbusSheet/CurvesTitle"));
        // The points start at column 4, so point n stands in column n + 3 and the sixteenth in
        // column 19.
        EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), "X1 -> Y1");
        EXPECT_EQ(Cell(grid, 0, 1), "Z9Curve_1");
        EXPECT_EQ(Cell(grid, 0, 2), "2800");
        EXPECT_EQ(Cell(grid, 0, 3), "Z9T_AV2 (2606)");
        EXPECT_EQ(Cell(grid, 0, 5).toStdString(), "300 lux -> " + LevelToPercentText(100));

        // The live input and output.
        sim->SetReg(2800, 450);
        // Both registers change after the configuration was read, so the values expected below can
        // reach the page through the live read alone.
        sim->SetReg(2801, 150);
        grid->setCurrentCell(0, 1);
        EXPECT_EQ(page.CurveIDLabel->text(), "Z9Curve1");
        EXPECT_EQ(page.CurveInAddrLabel->text(), "2800");
        EXPECT_EQ(page.CurveOutAddrLabel->text(), "2801");
        ClickAndSettle(form, page.CurveReadDataBtn);
        // The edits show the raw word in hexadecimal: 450 is $01C2 and 150 is $0096. The label
        // gives the same words as lux and as a level, where 150 half percents are 75 %.
        EXPECT_EQ(page.CurveInEdit->text(), "$01C2");
        EXPECT_EQ(page.CurveOutEdit->text(), "$0096");
        EXPECT_EQ(page.CurveUnitLabel->text().toStdString(), "450 lux --> " + LevelToPercentText(150));
        EXPECT_EQ(DataEditColourOf(page.CurveInEdit), DataEditColour::Good);
        sim->ArmFault(GatixSimFault::Exception, 3, 4);
        ClickAndSettle(form, page.CurveReadDataBtn);
        EXPECT_EQ(DataEditColourOf(page.CurveInEdit), DataEditColour::Failed);
        // The fault has to be gone before the write at the end of this test, which is expected to
        // succeed.
        sim->ClearFault();

        // The input from the list: "-" and the four analog values.
        Open(grid, 1, 3);
        ASSERT_TRUE(form.ModbusCombo->isVisible());
        ASSERT_EQ(form.ModbusCombo->count(), 5);
        EXPECT_EQ(form.ModbusCombo->itemText(0), "-");
        // Index 0 is the dash, so index n is analog value n. Closing the popup is the step after
        // which the grid shows the choice; the index alone is not checked.
        form.ModbusCombo->setCurrentIndex(4);
        form.ModbusCombo->hidePopup();
        EXPECT_EQ(Cell(grid, 1, 3), "Z9T_AV4 (2614)");

        // A third point in the editor: 800 lux, 0 %.
        bool edited = false;
        // The handler is set up before Open, because the editor is opened, worked and closed
        // within that call. The flag proves that an editor came up at all; without it the checks
        // inside could be skipped unnoticed.
        WhenTheDialogOpens<TLuvoCurveEditForm>([&edited](TLuvoCurveEditForm& editor) {
            const TCurveEditModel& curve = editor.Curve();
            // The gateway keeps sixteen points, but the fifteen equal ones at 300 lux count once,
            // which leaves two.
            EXPECT_EQ(curve.ValuesCount, 2);
            EXPECT_EQ(curve.XValues[1], 300);
            // Selecting the 300 lux point first makes the case harder: typing over its values and
            // pressing Add must create a third point and not move the selected one.
            editor.ValueGrid->selectRow(1);
            editor.XEdit->selectAll();
            QTest::keyClicks(editor.XEdit, "800");
            QTest::keyClick(editor.XEdit, Qt::Key_Return);
            editor.YEdit->selectAll();
            QTest::keyClicks(editor.YEdit, "0");
            editor.AddBtn->click();
            EXPECT_EQ(editor.Curve().XValues[1], 300) << "the selected point stays";
            editor.OKBtn->click();
            edited = true;
        });
        Open(grid, 0, 6);
        ASSERT_TRUE(edited);
        EXPECT_EQ(Cell(grid, 0, 6).toStdString(), "800 lux -> " + LevelToPercentText(0));
        // Point 16 is checked as well as point 3, because a curve with fewer than sixteen points
        // is filled up with its last one.
        EXPECT_EQ(Cell(grid, 0, 19).toStdString(), "800 lux -> " + LevelToPercentText(0));
        EXPECT_EQ(form.ModbusChangeMark.Tag() & 2, 2);

        // Forgets the reads and earlier traffic, so that Written reports this write and nothing
        // before it.
        sim->ClearRequests();
        ClickAndSettle(form, form.ModbusWriteButton);
        std::vector<uint16_t> expected(32);
        for (size_t i = 0; i < 16; ++i) {
            // The X words are 50, 300 and then 800 fourteen times; the Y words, 16 further on, are
            // 200, 100 and then 0 fourteen times.
            expected[i] = i == 0 ? 50 : i == 1 ? 300 : 800;
            expected[16 + i] = i == 0 ? 200 : i == 1 ? 100 : 0;
        }
        EXPECT_EQ(Written(kCurve1, 32), expected);
        EXPECT_EQ(Written(1102, 1), std::vector<uint16_t>{4}) << "curve 2's input";
        // Written looks at what was sent, Regs at what the gateway holds afterwards; the two must
        // agree.
        EXPECT_EQ(sim->Regs(kCurve1, 32), expected);
        CheckPicture(form, "pcb_curve_page.png");
    });
}

// Zone 1 is changed in two cells that use different means, a level from the in-grid list and
// detectors from a tick list. The write must combine both with the words that were not touched.
TEST_F(PCBCurveZonePagesTest, ZonesShowTheirCodingsAndTakeDetectorsAndLevels) {
    Work([&](TPCBSetupForm& form) {
        TPCBZonePage& page = PageOf<TPCBZonePage>(form);
        ASSERT_TRUE(form.PageControl1->isTabVisible(form.PageControl1->indexOf(&page)));
        form.PageControl1->setCurrentWidget(&page);
        QTableWidget* grid = page.Grid;
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(Cell(grid, 0, 1), "Z9Zone_1");
        EXPECT_EQ(Cell(grid, 0, 2), "Z9EPerc_1");
        EXPECT_EQ(Cell(grid, 0, 3), "Z9DPlan2_1");
        EXPECT_EQ(Cell(grid, 0, 4).toStdString(), LevelToPercentText(200));
        EXPECT_EQ(Cell(grid, 0, 5).toStdString(), LevelToPercentText(40));
        EXPECT_EQ(Cell(grid, 0, 8), "1,3,");
        EXPECT_EQ(Cell(grid, 1, 3).toStdString(), LngText(nullptr, "Gatix/Config/ZoneLRSheet/DayPlanAuto"));

        // Entering the grid shows the zone of its current row.
        {
            // With signals blocked, the page does not hear that the current row changed. Otherwise
            // the label could already show zone 2, and the focus event below would prove nothing.
            const QSignalBlocker quiet(grid);
            grid->setCurrentCell(1, 1);
        }
        // The user tabs into the grid.
        QFocusEvent tabIn(QEvent::FocusIn, Qt::TabFocusReason);
        // The event is delivered directly, so the result does not depend on whether the test
        // window really holds the keyboard focus.
        QApplication::sendEvent(grid, &tabIn);
        EXPECT_EQ(page.ZoneNameLabel->text(), "Z9Zone_2");
        // isVisibleTo asks about the combo relative to the page, so a hidden parent further up
        // cannot make this check pass.
        EXPECT_FALSE(page.ZoneDayPlanCombo->isVisibleTo(&page)) << "zone 2 is automatic";

        // The normal level: a light curve from the list (it runs from the curves down to 0 %).
        Open(grid, 0, 4);
        ASSERT_TRUE(form.ModbusCombo->isVisible());
        EXPECT_EQ(form.ModbusCombo->itemText(0), "Z9Curve_3");
        // Curves share the number range of the levels and lie above 200: curve 3 is 212 and stands
        // first, so index 1 is curve 2 with 211. The list opens on the zone's present level, 200.
        EXPECT_EQ(form.ModbusCombo->itemData(0).toInt(), 212);
        EXPECT_EQ(form.ModbusCombo->currentData().toInt(), 200);
        form.ModbusCombo->setCurrentIndex(1);
        form.ModbusCombo->hidePopup();
        EXPECT_EQ(Cell(grid, 0, 4), "Z9Curve_2");

        // Two more detectors ticked over the grid.
        Open(grid, 0, 8);
        ASSERT_TRUE(page.ZonePirSelGroup->isVisible());
        // The grid is locked while the tick list lies over it, so the current zone cannot change
        // under an open selection; OK unlocks it again.
        EXPECT_FALSE(grid->isEnabled());
        QListWidget* list = page.ZonePirSelList;
        ASSERT_EQ(list->count(), 6);
        EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
        EXPECT_EQ(list->item(2)->checkState(), Qt::Checked);
        EXPECT_TRUE(list->item(0)->text().startsWith("Z9T_C_1 (2400)"));
        list->item(1)->setCheckState(Qt::Checked);
        list->item(5)->setCheckState(Qt::Checked);
        CheckPicture(form, "pcb_zone_detectors.png");
        page.ZonePirSelOKBtn->click();
        EXPECT_FALSE(page.ZonePirSelGroup->isVisible());
        EXPECT_TRUE(grid->isEnabled());
        EXPECT_EQ(Cell(grid, 0, 8), "1,2,3,6,");
        EXPECT_EQ(form.ModbusChangeMark.Tag() & 4, 4);

        sim->ClearRequests();
        ClickAndSettle(form, form.ModbusWriteButton);
        // 211 << 8 | 40 is 54056: the high byte has become curve 2 while the low level in the same
        // word stays at 40. Detectors 1, 2, 3 and 6 are bits 0, 1, 2 and 5, together 0x0027.
        EXPECT_EQ(Written(kZone1, 5), (std::vector<uint16_t>{0x0001, 211 << 8 | 40, 4, 0x0027, 0}));

        // A new read brings back what was written.
        sim->SetReg(kZone1 + 3, 0x0010);
        // The detector word was changed behind the dialog's back to bit 4, so "5," can come from a
        // fresh read only, while the curve shows that the written word was kept.
        ClickAndSettle(form, form.ModbusReadButton);
        EXPECT_EQ(Cell(grid, 0, 8), "5,");
        EXPECT_EQ(Cell(grid, 0, 4), "Z9Curve_2");
    });
}

// Checks the order write, pause, read. The pause runs on the test clock, so the test decides when
// it ends and can look at the form in the middle of it.
TEST_F(PCBCurveZonePagesTest, ADayPlansLevelIsOverriddenAndReadAgainAfterThePause) {
        sim->SetReg(kPlan1Data, 100);
        // The zone's value sits in the high byte of its register: 0x6400 is shown as $0064, level
        // 100, which is 50 %.
        sim->SetReg(3100, 0x6400);
    Work([&](TPCBSetupForm& form) {
        TPCBZonePage& page = PageOf<TPCBZonePage>(form);
        form.PageControl1->setCurrentWidget(&page);
        page.Grid->setCurrentCell(0, 1);
        EXPECT_EQ(page.ZoneDayPlanAddrLabel->text(), "2830");
        EXPECT_EQ(page.ZoneValueAddrLabel->text(), "3100");
        // Before a live read the page knows no plan value, so there is nothing to override yet and
        // the combo stays locked.
        EXPECT_FALSE(page.ZoneDayPlanCombo->isEnabled());

        ClickAndSettle(form, page.ZoneReadDataBtn);
        EXPECT_EQ(page.ZoneDayPlanEdit->text(), "$0064");
        EXPECT_EQ(page.ZoneValueEdit->text(), "$0064");
        EXPECT_EQ(page.ZoneValueTextLabel->text().toStdString(), LevelToPercentText(100));
        EXPECT_EQ(DataEditColourOf(page.ZoneValueEdit), DataEditColour::Good);
        ASSERT_TRUE(page.ZoneDayPlanCombo->isEnabled()) << "the plans keep no configuration: a master sets them";
        EXPECT_EQ(page.ZoneDayPlanCombo->currentData().toInt(), 100);

        page.ZoneDayPlanCombo->setCurrentIndex(page.ZoneDayPlanCombo->findData(201));
        EXPECT_EQ(page.ZoneDayPlanEdit->text(), "$00C9");
        EXPECT_EQ(DataEditColourOf(page.ZoneDayPlanEdit), DataEditColour::Edited);
        ASSERT_TRUE(page.ZoneWriteDataBtn->isVisible());

        sim->ClearRequests();
        // A plain click, followed by a wait for the pause to begin: the checks below need the
        // state between the write and the reads.
        page.ZoneWriteDataBtn->click();
        EXPECT_FALSE(page.ZoneWriteDataBtn->isVisible());
        ASSERT_TRUE(RunUntil([&form] { return form.Session.PauseDeadline().has_value(); }, 20000));
        EXPECT_EQ(DataEditColourOf(page.ZoneDayPlanEdit), DataEditColour::Good) << "written";
        ASSERT_EQ(sim->Requests().size(), 1u);
        EXPECT_EQ(sim->Requests()[0].function, 6);
        EXPECT_EQ(sim->Requests()[0].start, kPlan1Data);
        EXPECT_EQ(sim->Requests()[0].words, std::vector<uint16_t>{201});
        // The gateway's plan goes on while the dialog waits.
        sim->SetReg(kPlan1Data, 201);
        // Both registers get new values during the pause, so the later checks can tell a real
        // second read from values left over from the first one.
        sim->SetReg(3100, 0x5000);
        TestCtx().clock->Advance(1999);
        // The clock stands one millisecond short of the two seconds. The real wait lets the event
        // loop run, so that a read sent too early would be caught by the count.
        QTest::qWait(50);
        EXPECT_EQ(sim->Requests().size(), 1u) << "no read before two seconds";
        TestCtx().clock->Advance(1);
        SettlePcbForm(form);
        // The write is followed by exactly two reads, the plan's register and then the zone's.
        // 0x5000 comes out as $0050, again from the high byte.
        ASSERT_EQ(sim->Requests().size(), 3u);
        EXPECT_EQ(sim->Requests()[1].start, kPlan1Data);
        EXPECT_EQ(sim->Requests()[2].start, 3100);
        EXPECT_EQ(page.ZoneValueEdit->text(), "$0050");
        EXPECT_EQ(page.ZoneDayPlanCombo->currentData().toInt(), 201);

        // A refused override: red, and nothing read after it.
        page.ZoneDayPlanCombo->setCurrentIndex(page.ZoneDayPlanCombo->findData(0));
        sim->ClearRequests();
        sim->ArmFault(GatixSimFault::Exception, 3, 4);
        ClickAndSettle(form, page.ZoneWriteDataBtn);
        EXPECT_EQ(DataEditColourOf(page.ZoneDayPlanEdit), DataEditColour::Failed);
        // The write may be repeated, but no request with another function may follow, so a refused
        // override does not lead to the pause and its reads.
        for (const GatixSimRequest& r : sim->Requests()) EXPECT_EQ(r.function, 6);
    });
}

}  // namespace


// The simulated gateway's words as they come: outputs that are codes or whole words above a
// level. The editor shows them as the page does, and OK without an edit leaves the gateway as it
// was.
TEST_F(PCBCurveZonePagesTest, TheCurveEditorShowsThePagesOutputsAndOkWithoutAnEditChangesNothing) {
    const uint16_t y[] = {0x0BEF, 0x0BF2, 0x00FE, 2, 200};
    for (int32_t i = 0; i < 16; ++i) {
        // Five points, 3007 to 3019 lux in steps of 3. std::min(i, 4) repeats the fifth in the
        // remaining places, which is how the editor comes to count five values.
        sim->SetReg(kCurve1 + i, static_cast<uint16_t>(3007 + 3 * std::min(i, 4)));
        sim->SetReg(kCurve1 + 16 + i, y[std::min(i, 4)]);
    }
    Work([&](TPCBSetupForm& form) {
        TPCBCurvePage& page = PageOf<TPCBCurvePage>(form);
        form.PageControl1->setCurrentWidget(&page);
        QTableWidget* grid = page.Grid;
        EXPECT_EQ(Cell(grid, 0, 4), "3007 lux -> #0BEF") << "no word passes for the level of its low byte";
        EXPECT_EQ(Cell(grid, 0, 6), "3013 lux -> ACT");
        EXPECT_EQ(Cell(grid, 0, 7).toStdString(), "3016 lux -> " + LevelToPercentText(2));
        // Remembered and not assumed to be zero, since the claim is that the editor leaves the
        // marks as they are.
        const int32_t marks = form.ModbusChangeMark.Tag();
        bool opened = false;
        WhenTheDialogOpens<TLuvoCurveEditForm>([&opened](TLuvoCurveEditForm& editor) {
            opened = true;
            ASSERT_EQ(editor.Curve().ValuesCount, 5);
            EXPECT_EQ(editor.ValueGrid->item(0, 2)->text(), "#0BEF");
            EXPECT_EQ(editor.ValueGrid->item(2, 2)->text(), "ACT");
            EXPECT_EQ(editor.ValueGrid->item(3, 2)->text(), "1 %");
            EXPECT_EQ(editor.ValueGrid->item(4, 2)->text(), "100 %");
            editor.OKBtn->click();
        });
        Open(grid, 0, 4);
        ASSERT_TRUE(opened);
        EXPECT_EQ(form.ModbusChangeMark.Tag(), marks) << "nothing changed";
        EXPECT_EQ(Cell(grid, 0, 4), "3007 lux -> #0BEF");
        sim->ClearRequests();
        ClickAndSettle(form, form.ModbusWriteButton);
        // The sixteen outputs are compared in the gateway itself after a write, so a word that the
        // editor had rounded or cut to a level would show here.
        for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(sim->Reg(kCurve1 + 16 + i), y[std::min(i, 4)]) << i;
    });
}

}  // namespace VORNA_UNITY_ID

