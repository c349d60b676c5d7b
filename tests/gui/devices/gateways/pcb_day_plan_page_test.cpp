// The day-plan page of the IP gateway dialog, worked as an installer works it against a
// simulated gateway whose plans are in use: variant 13 (two seven-day plans of two stamps a
// day with their send settings) and variant 12 (two two-day plans of four stamps a day).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/gatix_day_plan.h"
#include "core/devices/gateways/gatix_variant_files.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "core/platform/date_time.h"
#include "core/platform/safe_file.h"
#include "gui/devices/gateways/day_plan_rows.h"
#include "gui/devices/gateways/gatix_day_plan_edit_form.h"
#include "gui/devices/gateways/modbus_combo.h"
#include "gui/devices/gateways/pcb_data_panel.h"
#include "gui/devices/gateways/pcb_day_plan_page.h"
#include "gui/devices/gateways/pcb_setup_form.h"
#include "gui/devices/gateways/wexa_hcl_day_plan_edit_form.h"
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

constexpr int32_t kPlan7 = 1400;  // seven-day plan 1: 56 words
constexpr int32_t kSend = 1600;   // its send settings: 4 words
constexpr int32_t kPlan2 = 1300;  // two-day plan 1: 16 words
// Columns of a seven-day plan's grid: 4 fixed, 3 send settings, then day-major stamps (2 a day).
constexpr int kValTypeColumn = 6;
// Stamp s of day d, both counted from 0 with Monday as day 0, stands in column 7 + 2 * d + s.
// Wednesday's second stamp is therefore column 12, and Sunday's second is column 20, the last.
constexpr int kFirstStamp7 = 7;

// A single-precision value takes two registers with the high word first. The words 0x458C and
// 0xA000 together make 4500.0.
float Single(uint16_t high, uint16_t low) { return TTOLKWexaDayPlan::LW2F(uint32_t{high} << 16 | low); }

// SetUp prepares what both variants share; the gateway itself waits for StartGateway, because each
// test picks its variant. The order is StartGateway, then changes to single registers, then Work,
// whose first read takes in those changes.
class PCBDayPlanPageTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().programFolder = tmp / "prog";
        Ctx().workFolder = tmp / "work";
        TempFolder::WriteFile(tmp / "prog/Z9_GATIX/variants.xml",
                              *ReadWholeFile(SourceDir() + "/tests/core/devices/gateways/fixtures/variants.xml"));
        // A Wednesday: the seven-day editor opens on it.
        TestCtx().clock->SetNow(CalendarToDateTime({2024, 3, 6, 9, 0, 0, 0}));
    }

    void StartGateway(uint16_t variant) {
        TZ9GatixCfgRegMap layout;
        ASSERT_GT(LoadCfgRegMap(layout, variant, 10).Result, 0);
        GatixSimIdentity identity;
        identity.variant = variant;
        identity.version = 10;
        identity.radioId = 0xE01230;
        sim = std::make_unique<GatixModbusSim>(layout, identity);
        // The plans are filled before a test gets hold of the simulator, so a register that a test
        // sets afterwards is not overwritten.
        sim->FillDayPlans();
        ASSERT_TRUE(sim->Start());
    }

    // Opens the dialog modally, checks the connection, reads the gateway with its day plans,
    // shows the day-plan page and works it; then closes the dialog.
    void Work(const std::function<void(TPCBSetupForm&, TPCBDayPlanPage&)>& work) {
        TPCBSetupForm form(nullptr, *gate);
        form.Session.AnswerTimeoutMs = 1000;
        // Queued before exec(), so the steps run within the modal dialog's own event loop, as a
        // user's clicks would.
        QTimer::singleShot(0, &form, [&] {
            form.ModbusIPAddressEdit->setText(QString::fromStdString(sim->HostText()));
            ClickAndSettle(form, form.ModbusCheckReadButton);
            ASSERT_TRUE(form.Session.ModbusConnectOK);
            // Ticked before the read, because the plans are transferred with the configuration
            // when this box is set. The tests leave it ticked, so their later writes and reads
            // include the plans too.
            form.DayPlanReadWriteCheck->setChecked(true);
            ClickAndSettle(form, form.ModbusReadButton);
            TPCBDayPlanPage& page = PageOf(form);
            EXPECT_TRUE(form.PageControl1->isTabVisible(form.PageControl1->indexOf(&page)));
            form.PageControl1->setCurrentWidget(&page);
            // Lets the page be shown and laid out first; the tests ask for isVisible() and for
            // button positions, which are not settled before that.
            QApplication::processEvents();
            work(form, page);
            if (form.isVisible()) form.reject();
        });
        form.exec();
    }
    static TPCBDayPlanPage& PageOf(TPCBSetupForm& form) {
        // Searches the dialog's pages by type. The function returns a reference and has no empty
        // result to give, so a dialog without the page ends in an exception.
        for (TPCBSetupPage* page : form.Pages())
            if (auto* found = dynamic_cast<TPCBDayPlanPage*>(page)) return *found;
        throw std::runtime_error("no day-plan page");
    }
    static std::string Cell(const QTableWidget* grid, int r, int c) {
        const QTableWidgetItem* item = grid->item(r, c);
        return item ? item->text().toStdString() : std::string();
    }
    // The cell's list or editor, opened with F2 as from the keyboard (as a double click does).
    static void Open(QTableWidget* grid, int row, int column) {
        grid->setCurrentCell(row, column);
        QTest::keyRelease(grid, Qt::Key_F2);
    }
    // Chooses the item of the value from the open in-grid list.
    static void Choose(TPCBSetupForm& form, int value) {
        ASSERT_TRUE(form.ModbusCombo->isVisible());
        // The item is looked up by its value and not by its place, so the tests do not depend on
        // the order of the list. findData gives -1 for a value that is not offered.
        const int index = form.ModbusCombo->findData(value);
        ASSERT_GE(index, 0) << value;
        form.ModbusCombo->setCurrentIndex(index);
        form.ModbusCombo->hidePopup();
    }
    // Whether `act` opened a window of its own (closed at once when it did).
    static bool OpensAWindow(QWidget& form, const std::function<void()>& act) {
        bool opened = false;
        // The timer is queued before act runs. If act opens a modal window, that window's event
        // loop fires the timer, which closes it and lets act return. The setup form is modal
        // itself, so it has to be told apart from a new window.
        QTimer::singleShot(0, [&form, &opened] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != &form) {
                opened = true;
                modal->close();
            }
        });
        act();
        // If act opened nothing, the timer is still pending and fires here. It must not outlive
        // this function, since it holds a reference to the local flag.
        QApplication::processEvents();
        return opened;
    }
    static std::vector<int> VisiblePresetsLeftToRight(TPCBDayPlanPage& page) {
        QApplication::processEvents();
        std::vector<int> shown;
        // Starts left of position 0, so that a first button standing at the very edge also counts
        // as further right.
        int x = -1;
        for (int n = 0; n < kGatixDayPlanPresets; ++n) {
            const QPushButton* button = page.DayPlanEditPresetBtn[static_cast<size_t>(n)];
            // Hidden presets are skipped and do not take part in the position check; the result
            // holds the visible numbers, counted from 1.
            if (!button->isVisible()) continue;
            EXPECT_GT(button->x(), x) << "preset " << n + 1 << " stands right of the one before";
            x = button->x();
            shown.push_back(n + 1);
        }
        return shown;
    }
    // The addition shown behind a colour temperature. Mired is one million divided by the kelvins,
    // so 2700 K goes with 370, 4500 K with 222 and 6500 K with 154.
    std::string Mired(int value) const { return " (" + std::to_string(value) + " " + MiredUnitText() + ")"; }

    TempFolder tmp;
    std::unique_ptr<TTOLKElementPCB> gate = MakeGateway<TTOLKElementPCB>(0xE01230, 4);
    std::unique_ptr<GatixModbusSim> sim;
};

// Reads the grid from the fixed columns through to the last stamp, then looks at the parts that
// follow the selected row, and finally swaps the map under the open page to see the columns
// rebuilt.
TEST_F(PCBDayPlanPageTest, SevenDayPlansListTheirSendSettingsAndStampsAndFollowTheMap) {
    StartGateway(13);
    Work([&](TPCBSetupForm& form, TPCBDayPlanPage& page) {
        QTableWidget* grid = page.Grid;
        EXPECT_EQ(grid->objectName(), "DayPlanStringGrid");
        EXPECT_EQ(page.CaptionPanel->text().toStdString(), LngText(nullptr, "Gatix/Config/DayPlanSheet/Title"));
        ASSERT_EQ(grid->rowCount(), 2);
        // Four fixed columns, three send settings and 7 * 2 stamps make 21, so the last header, in
        // column 20, is the second stamp of day 7.
        ASSERT_EQ(grid->columnCount(), 4 + 3 + 14);
        EXPECT_EQ(grid->horizontalHeaderItem(5)->text(), " DPSend_On_Off  ");
        EXPECT_EQ(grid->horizontalHeaderItem(20)->text(), "7_Time_2 -> 7_Value_2");
        EXPECT_EQ(Cell(grid, 1, 1), "Z9DPlan7_2");
        // Plan 2's live data starts three registers after plan 1's 3300: two for the value and one
        // for the percent output. Its configuration starts 56 words after 1400, at 1456.
        EXPECT_EQ(Cell(grid, 1, 2), "3303");
        EXPECT_EQ(Cell(grid, 1, 3), "1456");
        // The period is kept in milliseconds: 60000 in the send settings is shown as one minute.
        EXPECT_EQ(Cell(grid, 0, 4), "1 min");
        EXPECT_EQ(Cell(grid, 0, 5), " Off");
        EXPECT_EQ(Cell(grid, 0, 6), " CCT [K] (+LI)");
        EXPECT_EQ(Cell(grid, 0, kFirstStamp7), "00:00 -> 2700 K" + Mired(370));
        EXPECT_EQ(Cell(grid, 0, kFirstStamp7 + 5), "08:00 -> 6500 K" + Mired(154)) << "Wednesday's second stamp";

        // The selected plan's chart, its presets and its output as read with the configuration.
        grid->setCurrentCell(0, 1);
        EXPECT_TRUE(page.DayPlanGraphPanel->isVisible());
        EXPECT_EQ(page.DayPlanEditLabel->text(), "Z9DPlan7_1");
        EXPECT_EQ(VisiblePresetsLeftToRight(page), (std::vector<int>{1, 2, 3, 4}));
        EXPECT_EQ(page.DayPlanDataStateLabel->text(), "Z9DPlan7_1");
        EXPECT_EQ(page.DayPlanDataStateAddrLabel->text(), "3300");
        // The output is on display, but the combo is locked and the write button hidden, unlike on
        // the zone page, where a plan without configuration can be overridden.
        EXPECT_FALSE(page.DayPlanDataStateCombo->isEnabled());
        EXPECT_FALSE(page.DayPlanDataStateWrBtn->isVisible()) << "the page never writes a plan's data";
        CheckPicture(form, "pcb_day_plan_page_seven_days.png");

        // A map whose send objects hold only the period: the grid's columns follow it.
        form.Session.MBConfigMap.MBObj[15].ConfigStep = 2;
        // The page builds its columns from the map when told of a variant change, so the altered
        // step takes effect with this call. Two setting columns fall away and the first stamp
        // moves from column 7 to 5, which is why kFirstStamp7 is not used below.
        page.AppVariantChanged(form);
        ASSERT_EQ(grid->columnCount(), 4 + 1 + 14);
        EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), " DPSend_Period");
        EXPECT_EQ(grid->horizontalHeaderItem(5)->text(), "1_Time_1 -> 1_Value_1");
        EXPECT_EQ(Cell(grid, 0, 5), "00:00 -> 2700 K" + Mired(370));
    });
}

// Takes plan 1 from colour temperature to power, to lux and back. The presets on offer must follow
// the type at each step, and the plan that was not selected must keep its own.
TEST_F(PCBDayPlanPageTest, TheValueTypeFromTheListConvertsThePlanAndPresetsFollowIt) {
    StartGateway(13);
    Work([&](TPCBSetupForm& form, TPCBDayPlanPage& page) {
        QTableWidget* grid = page.Grid;
        // Colour temperature to power: 2700 K is 0 %, 6500 K 100 %, 4500 K in between.
        Open(grid, 0, kValTypeColumn);
        ASSERT_EQ(form.ModbusCombo->count(), 6);
        // The item values are the type numbers that go to the gateway: 0 for colour temperature,
        // 10 for power and 20 for lux.
        EXPECT_EQ(form.ModbusCombo->currentData().toInt(), 0) << "the plan's own type preselected";
        Choose(form, 10);
        EXPECT_EQ(Cell(grid, 0, kValTypeColumn), " Power [%] (+LI)");
        EXPECT_EQ(Cell(grid, 0, kFirstStamp7), "00:00 -> 0 %");
        // Compares the first twelve characters, "06:00 -> 100", so decimals that the conversion
        // may leave behind the 100 are not judged.
        EXPECT_EQ(Cell(grid, 0, kFirstStamp7 + 1).substr(0, 12), "06:00 -> 100");
        EXPECT_EQ(Cell(grid, 1, kValTypeColumn), " CCT [K] (+LI)") << "the other plan keeps its type";
        // The number of presets depends on the type: two for power, one for lux and four for
        // colour temperature.
        EXPECT_EQ(VisiblePresetsLeftToRight(page), (std::vector<int>{1, 2}));

        // Lux has its first preset only.
        Open(grid, 0, kValTypeColumn);
        Choose(form, 20);
        EXPECT_EQ(VisiblePresetsLeftToRight(page), (std::vector<int>{1}));
        EXPECT_FALSE(page.DayPlanEditPresetBtn[1]->isVisible());

        // Back to colour temperature, all four in their order; the first preset into every day.
        Open(grid, 0, kValTypeColumn);
        Choose(form, 0);
        EXPECT_EQ(VisiblePresetsLeftToRight(page), (std::vector<int>{1, 2, 3, 4}));
        // The type changes above have left their marks; clearing them makes sure that the mark
        // checked next comes from the preset button.
        form.SetModbusChangeMark(0);
        page.DayPlanEditPresetBtn[0]->click();
        EXPECT_EQ(form.ModbusChangeMark.Tag() & 1, 1);
        // Column 7 + 13 is the second stamp of the seventh day, so the preset has reached the end
        // of the week and not just the day in view.
        EXPECT_EQ(Cell(grid, 0, kFirstStamp7 + 13), "07:00 -> 2700 K" + Mired(370)) << "Sunday";

        // The gateway gets the plan's words and its send settings.
        sim->ClearRequests();
        ClickAndSettle(form, form.ModbusWriteButton);
        const std::vector<uint16_t> plan = sim->Regs(kPlan7, 56);
        for (int d = 0; d < 7; ++d) {
            // The first 28 words are times in seconds, two words a stamp with the high word first.
            // 4 * d + 3 is the low word of the day's second stamp: for Sunday word 27, holding
            // 25200.
            EXPECT_EQ(plan[static_cast<size_t>(4 * d + 3)], 7 * 3600) << d;
            // The values fill the second 28 words in the same order, so Sunday's second value is
            // in words 54 and 55.
            EXPECT_EQ(Single(plan[static_cast<size_t>(28 + 4 * d + 2)], plan[static_cast<size_t>(28 + 4 * d + 3)]), 2700.0f);
        }
        // Three settings in four words: the period in two, then the on/off switch, then the value
        // type. The type is 0 again after the way there and back.
        EXPECT_EQ(sim->Regs(kSend, 4), (std::vector<uint16_t>{0, 60000, 0, 0}));
    });
}

// The type and the stamps lie in different register blocks. Both must arrive, since a gateway
// holding the new type with the old kelvins would read 2700 as a power value.
TEST_F(PCBDayPlanPageTest, ThePowerTypeReachesTheGatewayWithTheConvertedStamps) {
    StartGateway(13);
    Work([&](TPCBSetupForm& form, TPCBDayPlanPage& page) {
        Open(page.Grid, 0, kValTypeColumn);
        Choose(form, 10);
        ClickAndSettle(form, form.ModbusWriteButton);
        const std::vector<uint16_t> plan = sim->Regs(kPlan7, 56);
        EXPECT_EQ(Single(plan[28], plan[29]), 0.0f) << "2700 K";
        // Compared with a tolerance because the converted value is a calculated float; the lower
        // end, 0, is expected exactly.
        EXPECT_NEAR(Single(plan[30], plan[31]), 100.0f, 1e-4) << "6500 K";
        EXPECT_EQ(sim->Reg(kSend + 3), 10);
        // Plan 2 begins at 1456 and its values 28 words later, so registers 1484 and 1485 must
        // still hold 2700 K.
        EXPECT_EQ(Single(sim->Reg(kPlan7 + 56 + 28), sim->Reg(kPlan7 + 56 + 29)), 2700.0f) << "the other plan as it was";
    });
}

// The same edit path is taken twice, once left with Cancel and once with OK, followed by a write
// and a fresh read to show that the gateway holds the new time.
TEST_F(PCBDayPlanPageTest, TheSevenDayEditorChangesThePlanOnlyWithOKAndTheGatewayKeepsIt) {
    StartGateway(13);
    Work([&](TPCBSetupForm& form, TPCBDayPlanPage& page) {
        QTableWidget* grid = page.Grid;
        grid->setCurrentCell(0, 1);
        const int wednesday2 = kFirstStamp7 + 5;
        const std::string before = Cell(grid, 0, wednesday2);
        // The read leaves no change mark, so a mark seen later comes from an edit.
        ASSERT_EQ(form.ModbusChangeMark.Tag(), 0);

        WhenTheDialogOpens<TWexaHCLDayPlanEditForm>([](TWexaHCLDayPlanEditForm& editor) {
            // The time is really changed before Cancel, so the check covers the discarding of an
            // edit and not just an untouched editor.
            editor.DayRows(0)[1].Time->setTime(QTime(5, 0));
            editor.CancelButton->click();
        });
        page.DayPlanEditBtn->click();
        EXPECT_EQ(Cell(grid, 0, wednesday2), before);
        EXPECT_EQ(form.ModbusChangeMark.Tag(), 0);

        bool opened = false;
        WhenTheDialogOpens<TWexaHCLDayPlanEditForm>([&opened, &form](TWexaHCLDayPlanEditForm& editor) {
            ASSERT_TRUE(form.windowTitle().contains(QStringLiteral("Variant: 13")));
            opened = true;
            // The editor names the gateway as the dialog's caption does.
            EXPECT_TRUE(editor.windowTitle().endsWith(form.windowTitle().section(QStringLiteral(" - "), 1)))
                << editor.windowTitle().toStdString();
            // The day index counts from Monday as 0, and the test clock stands on a Wednesday. The
            // edit in the next line therefore hits Wednesday's second stamp.
            ASSERT_EQ(editor.ShownDay(0), 2) << "opened on today";
            editor.DayRows(0)[1].Time->setTime(QTime(7, 30));
            editor.OKButton->click();
        });
        // The cell opened is Tuesday's second stamp, column 10, yet the editor shows Wednesday: it
        // goes by today's date and not by the cell it was opened from.
        Open(grid, 0, kFirstStamp7 + 3);
        ASSERT_TRUE(opened);
        EXPECT_EQ(Cell(grid, 0, wednesday2), "07:30 -> 6500 K" + Mired(154));
        EXPECT_EQ(form.ModbusChangeMark.Tag() & 8, 8);

        ClickAndSettle(form, form.ModbusWriteButton);
        // Wednesday's second time is at word 4 * 2 + 2 = 10 of the plan, high word first. 07:30 is
        // 27000 seconds, which leaves the high word at 0.
        EXPECT_EQ(sim->Regs(kPlan7 + 10, 2), (std::vector<uint16_t>{0, 7 * 3600 + 1800}));
        // Read again: the stamp as the gateway keeps it.
        ClickAndSettle(form, form.ModbusReadButton);
        // After the new read the cell is filled from the gateway's words, so a time that was
        // merely kept in the dialog would not be enough.
        EXPECT_EQ(Cell(grid, 0, wednesday2), "07:30 -> 6500 K" + Mired(154));
    });
}

// Covers the three states of the live edits, neutral, good and failed, and their return to neutral
// when another plan is chosen.
TEST_F(PCBDayPlanPageTest, TheLiveValueIsReadAndNeverOfferedForWriting) {
    StartGateway(13);
    sim->SetSingle(3300, 4500.0f);
    // The percent register is seeded with 50, although the formula in the tool tip would give 63
    // for 4500 K. That the page later shows $0032 proves that it displays the register and does
    // not calculate.
    sim->SetReg(3302, 50);
    Work([&](TPCBSetupForm& form, TPCBDayPlanPage& page) {
        page.Grid->setCurrentCell(0, 1);
        // Reading the configuration does not colour the live edits; they stay neutral until their
        // own read button has been used.
        EXPECT_EQ(DataEditColourOf(page.DayPlanDataStateEdit), DataEditColour::Silver);
        ClickAndSettle(form, page.DayPlanDataStateRdBtn);
        // The edit holds the raw 32 bits of the float 4500.0, high word first, while the combo
        // beside it gives the value in the plan's own unit.
        EXPECT_EQ(page.DayPlanDataStateEdit->text(), "$458CA000");
        EXPECT_EQ(page.DayPlanDataStateCombo->currentText().toStdString(), "4500 K" + Mired(222));
        EXPECT_FALSE(page.DayPlanDataStateCombo->isEnabled());
        EXPECT_TRUE(page.DayPlanDataPercentEdit->isVisible());
        EXPECT_EQ(page.DayPlanDataPercentLabel->text(), "Z9DPlan7_1_Perc");
        EXPECT_EQ(page.DayPlanDataPercentaddrLabel->text(), "3302");
        EXPECT_EQ(page.DayPlanDataPercentEdit->text(), "$0032");
        EXPECT_EQ(page.DayPlanDataPercentLabel->toolTip(), "_Perc = Trunc(((1000000/DayPlan)-141)/1.27734375)");
        EXPECT_FALSE(page.DayPlanDataPercentCombo->isEnabled());
        EXPECT_EQ(DataEditColourOf(page.DayPlanDataStateEdit), DataEditColour::Good);
        EXPECT_EQ(DataEditColourOf(page.DayPlanDataPercentEdit), DataEditColour::Good);
        EXPECT_FALSE(page.DayPlanDataStateWrBtn->isVisible());

        sim->ArmFault(GatixSimFault::Exception, 3, 4);
        ClickAndSettle(form, page.DayPlanDataStateRdBtn);
        EXPECT_EQ(DataEditColourOf(page.DayPlanDataStateEdit), DataEditColour::Failed);
        // The value and its percent output are fetched by one button, and one refused read marks
        // both edits as failed.
        EXPECT_EQ(DataEditColourOf(page.DayPlanDataPercentEdit), DataEditColour::Failed);
        sim->ClearFault();

        // The other plan: the edits neutral again until it is read.
        page.Grid->setCurrentCell(1, 1);
        EXPECT_EQ(DataEditColourOf(page.DayPlanDataStateEdit), DataEditColour::Silver);
        EXPECT_EQ(page.DayPlanDataStateAddrLabel->text(), "3303");
    });
}

TEST_F(PCBDayPlanPageTest, TwoDayPlansShowUnknownTimesAndOpenTheirEditorFromAStamp) {
    StartGateway(12);
    // Two-day plans keep their times in units of five seconds, so a whole day is 17280 and 0xFFFF
    // lies far outside it. It is set before Work so that the first read brings it in.
    sim->SetReg(kPlan2 + 1, 0xFFFF);  // plan 1, first day, second time
    Work([&](TPCBSetupForm& form, TPCBDayPlanPage& page) {
        QTableWidget* grid = page.Grid;
        // Four fixed columns and 2 * 4 stamps; the stamps follow the fixed columns directly, so a
        // stamp's column is 4 plus its index.
        ASSERT_EQ(grid->columnCount(), 4 + 8) << "no send settings";
        EXPECT_EQ(Cell(grid, 0, 4 + 1), "Unknown! -> " + LevelToPercentText(200));
        EXPECT_EQ(Cell(grid, 0, 4 + 2), "18:00 -> " + LngText(nullptr, "Gatix/Config/ZoneLRSheet/DayPlanAuto"));
        grid->setCurrentCell(0, 1);
        EXPECT_FALSE(page.DayPlanGraphPanel->isVisible()) << "no chart for two-day plans";
        // Four hex digits here against eight for a seven-day plan, because a two-day plan's output
        // is a level in a single word.
        EXPECT_EQ(page.DayPlanDataStateEdit->text(), "$0000");
        EXPECT_EQ(page.DayPlanDataStateCombo->currentData().toInt(), 0);
        EXPECT_FALSE(page.DayPlanDataPercentEdit->isVisible());

        // The description, the row number and the addresses open nothing.
        for (int column = 0; column < 4; ++column) {
            // The first four columns must open neither a window nor the in-grid list. The two are
            // checked separately, since OpensAWindow looks for modal windows and the list is part
            // of the form.
            EXPECT_FALSE(OpensAWindow(form, [&] { Open(grid, 1, column); })) << column;
            EXPECT_FALSE(form.ModbusCombo->isVisible()) << column;
        }

        // Plan 2's editor from a stamp: Cancel keeps it, OK takes the new time.
        const std::vector<uint16_t> words = sim->Regs(kPlan2 + 16, 16);
        // The plan's sixteen words were copied before either editor run, to serve as the basis of
        // the comparison after the write.
        WhenTheDialogOpens<TGatixDayPlanEditForm>([](TGatixDayPlanEditForm& editor) {
            editor.DayRows(0)[1].Time->setTime(QTime(5, 15));
            editor.CancelButton->click();
        });
        Open(grid, 1, 4 + 1);
        EXPECT_EQ(Cell(grid, 1, 4 + 1), "06:00 -> " + LevelToPercentText(200));
        EXPECT_EQ(form.ModbusChangeMark.Tag(), 0);

        bool opened = false;
        WhenTheDialogOpens<TGatixDayPlanEditForm>([&opened](TGatixDayPlanEditForm& editor) {
            opened = true;
            EXPECT_EQ(editor.DayPlanEditGroup->title(), "Z9DPlan2_2");
            const std::vector<TDayPlanRow>& day1 = editor.DayRows(0);
            // The editor gives one set of rows a day, four stamps each, so row 1 of day 0 is the
            // stamp in column 4 + 1.
            ASSERT_EQ(day1.size(), 4u);
            EXPECT_EQ(day1[2].Value->currentText().toStdString(), LngText(nullptr, "Gatix/Config/ZoneLRSheet/DayPlanAuto"));
            EXPECT_EQ(day1[1].Value->itemText(0), "Z9Curve_2") << "the gateway's curves by their descriptions";
            day1[1].Time->setTime(QTime(5, 15));
            editor.OKButton->click();
        });
        // Opened from the fourth stamp while the second is edited: the editor takes in the whole
        // plan, whichever stamp it is opened from.
        Open(grid, 1, 4 + 3);
        ASSERT_TRUE(opened);
        EXPECT_EQ(Cell(grid, 1, 4 + 1), "05:15 -> " + LevelToPercentText(200));
        EXPECT_EQ(form.ModbusChangeMark.Tag() & 8, 8);

        ClickAndSettle(form, form.ModbusWriteButton);
        std::vector<uint16_t> expected = words;
        // 05:15 is 18900 seconds, in units of five seconds 3780. One word of the sixteen changes;
        // the others, among them the automatic value and the curve codes, must go back as they
        // were read.
        expected[1] = (5 * 3600 + 15 * 60) / 5;
        EXPECT_EQ(sim->Regs(kPlan2 + 16, 16), expected);
        ClickAndSettle(form, form.ModbusReadButton);
        // The last read shows that the new time survives the way through the gateway's five-second
        // units without loss.
        EXPECT_EQ(Cell(grid, 1, 4 + 1), "05:15 -> " + LevelToPercentText(200));
    });
}

}  // namespace

}  // namespace VORNA_UNITY_ID
