// The day plan editors as the gateway dialog opens them: the plans read from a simulated
// gateway, edited, written back and read again.
#include "gui/devices/gateways/day_plan_editors.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTime>
#include <QTimeEdit>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/gatix_day_plan.h"
#include "core/devices/gateways/gatix_element.h"
#include "core/devices/gateways/gatix_two_day_plan.h"
#include "core/devices/gateways/gatix_variant_files.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/platform/date_time.h"
#include "core/platform/safe_file.h"
#include "gui/common/control_tags.h"
#include "gui/devices/gateways/gateway_dialogs.h"
#include "gui/devices/gateways/gatix_day_plan_edit_form.h"
#include "gui/devices/gateways/pcb_setup_form.h"
#include "gui/devices/gateways/wexa_hcl_day_plan_edit_form.h"
#include "tests/core/devices/gateways/gateway_device_fixture.h"
#include "tests/gui/devices/gateways/pcb_form_steps.h"
#include "tests/gui/support/dialog_checks.h"
#include "tests/sim/gatix_modbus_sim.h"
#include "tests/support/fake_ports.h"
#include "tests/support/source_paths.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

float F(uint32_t bits) { return TTOLKWexaDayPlan::LW2F(bits); }

// The gateway dialog of a project's IP gateway, connected to a simulated gateway whose day
// plans are in use.
class DayPlanEditorsOnAGatewayTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        Ctx().programFolder = tmp / "prog";
        Ctx().workFolder = tmp / "work";
        TempFolder::WriteFile(tmp / "prog/Z9_GATIX/variants.xml",
                              *ReadWholeFile(SourceDir() +
                                             "/tests/core/devices/gateways/fixtures/variants.xml"));
        // Registered before a test opens the element's settings, since that is how the gateway
        // dialog is found.
        RegisterGatewayDialogs(Ctx().settingsDialogs);
        gate->ElementClassType = ectPCB;
        gate->NastavNazev(-1, "Hall gateway");
        gate->ZmenaZobrazeni = false;
        // A Wednesday.
        TestCtx().clock->SetNow(CalendarToDateTime({2024, 3, 6, 9, 0, 0, 0}));
    }

    // Has to run before Open, which needs the simulator's address. The map it loads also gives the
    // tests their register offsets.
    void StartGateway(uint16_t variant) {
        ASSERT_GT(LoadCfgRegMap(map, variant, 10).Result, 0);
        GatixSimIdentity identity;
        // The simulator reports the same variant and version the map was loaded for, so that the
        // dialog and the test agree on where a plan lies.
        identity.variant = variant;
        identity.version = 10;
        sim = std::make_unique<GatixModbusSim>(map, identity);
        // The plans are put in before the start, so the first read already finds them.
        sim->FillDayPlans();
        ASSERT_TRUE(sim->Start());
    }

    // Opens the dialog through the element's settings, checks the gateway and reads it with its
    // day plans, then works it.
    void Open(std::function<void(TPCBSetupForm&)> work) {
        // The steps are handed over before the settings are opened, because that call does not
        // come back until the dialog is done.
        WhenTheDialogOpens<TPCBSetupForm>([this, work](TPCBSetupForm& form) {
            form.Session.AnswerTimeoutMs = 1000;
            // Typing adds to the text in the field, so an address already there must be cleared
            // first.
            form.ModbusIPAddressEdit->clear();
            QTest::keyClicks(form.ModbusIPAddressEdit, QString::fromStdString(sim->HostText()));
            ClickAndSettle(form, form.ModbusCheckReadButton);
            ASSERT_TRUE(form.DayPlanReadWriteCheck->isVisible());
            // Shown after the gateway has been checked. It has to be ticked before the read, or
            // the day plans would not be part of it.
            form.DayPlanReadWriteCheck->setChecked(true);
            ClickAndSettle(form, form.ModbusReadButton);
            work(form);
        });
        gate->Nastaveni(false, 0);
    }

    // A node of the page for object `index` of the type, its words from the dialog's image.
    void ReadNode(TPCBSetupForm& form, TGatixElement& node, int32_t type, int32_t index) const {
        node.MBType = type;
        node.MBIndex = index;
        node.Popis = map.MBObj[static_cast<size_t>(type)].DSObjName + "_" + std::to_string(index + 1);
        // The words are allocated at the object's full step before reading. The index counts from
        // 0 but the name from 1, so index 0 gives "Z9DPlan2_1".
        node.MBConfigArray.assign(static_cast<size_t>(map.MBObj[static_cast<size_t>(type)].ConfigStep), 0);
        EXPECT_GT(node.ReadMBConfig(map, form.Session.ModbusTemp()), 0);
    }

    // The node's words into the image and from there into the dialog's pages (whose day plans
    // the write puts into the image again), marked as day plan changes, and written to the gateway.
    static void WriteNodes(TPCBSetupForm& form, const TZ9GatixCfgRegMap& map, std::vector<TGatixElement*> nodes) {
        for (TGatixElement* node : nodes) EXPECT_GT(node->WriteMBConfig(map, form.Session.ModbusTemp()), 0);
        // Without this step the pages would still hold the old plans, and the write would put
        // those over the words just stored in the image.
        form.ModbusTempToGrids();
        form.SetModbusChangeMark(8);
        // Earlier messages are dropped so that the one expected below is surely the report of this
        // write.
        TestCtx().messages->shown.clear();
        ClickAndSettle(form, form.ModbusWriteButton);
        ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
        EXPECT_EQ(TestCtx().messages->shown[0].text, LngText(nullptr, "Gatix/Config/ModbusSheet/WriteDone"));
    }

    TempFolder tmp;
    std::unique_ptr<TTOLKElementPCB> gate = MakeGateway<TTOLKElementPCB>(0xE01230, 4);
    std::unique_ptr<GatixModbusSim> sim;
    TZ9GatixCfgRegMap map;
};

TEST_F(DayPlanEditorsOnAGatewayTest, ASevenDayPlanEditedOnTheGatewayReadsBackAsEdited) {
    StartGateway(13);
    const TZ9GatixMBECfg& plans = map.MBObj[14];
    const TZ9GatixMBECfg& sends = map.MBObj[15];
    Open([&](TPCBSetupForm& form) {
        TGatixElement plan, send;
        // Index 1 is the second plan; the first stays unedited, so the test can show that a write
        // does not spill into its neighbour.
        ReadNode(form, plan, 14, 1);
        ReadNode(form, send, 15, 1);
        TTOLKWexaDayPlan page(map, nullptr);
        page.DPSet(&plan, &send, true);
        ASSERT_EQ(page.DayStampCount, 2);
        // The simulated plans change at (6 + d):00, which is 8:00 for Wednesday, d = 2.
        EXPECT_EQ(page.StampGetTime(page.StampArrayIndex(2, 1), false), 8 * 3600u) << "Wednesday from the gateway";
        const std::vector<uint16_t> planWords = plan.MBConfigArray;

        // Cancel: nothing changes.
        WhenTheDialogOpens<TWexaHCLDayPlanEditForm>([](TWexaHCLDayPlanEditForm& editor) {
            editor.DayRows(0)[1].Time->setTime(QTime(5, 0));
            editor.CancelButton->click();
        });
        EXPECT_FALSE(EditSevenDayPlan(&form, map, page, "Hall gateway"));
        EXPECT_EQ(plan.MBConfigArray, planWords);

        // OK: Wednesday's 6500 K from 7:30, then Wednesday copied to every day.
        WhenTheDialogOpens<TWexaHCLDayPlanEditForm>([](TWexaHCLDayPlanEditForm& editor) {
            ASSERT_EQ(editor.ShownDay(0), 2) << "opened on today";
            // 7:30 still lies after the midnight stamp, so the day keeps its order and row 1
            // remains the edited stamp.
            editor.DayRows(0)[1].Time->setTime(QTime(7, 30));
            editor.DayPlanEditDayBtns[0]->click();
            editor.DayPlanEditMenu->hide();
            // The tag is day 2 in the upper bits and 127 for "copy to all". The edit comes before
            // it, so the other days receive 7:30 and not 8:00.
            editor.DayPlanEditMenuClick((2 << 8) + 127);
            editor.OKButton->click();
        });
        // On OK the function itself writes the edits into both nodes, which is why they can go to
        // the gateway straight away.
        EXPECT_TRUE(EditSevenDayPlan(&form, map, page, "Hall gateway"));
        WriteNodes(form, map, {&plan, &send});

        // What the gateway holds now, read through the dialog again.
        ClickAndSettle(form, form.ModbusReadButton);
        // New nodes are filled from the second read, so nothing left in the edited ones can make
        // the check pass.
        TGatixElement again, againSend;
        ReadNode(form, again, 14, 1);
        ReadNode(form, againSend, 15, 1);
        TTOLKWexaDayPlan readBack(map, nullptr);
        readBack.DPSet(&again, &againSend, true);
        for (int32_t d = 0; d < 7; ++d) {
            SCOPED_TRACE(d);
            EXPECT_EQ(readBack.StampGetTime(readBack.StampArrayIndex(d, 0), false), 0u);
            EXPECT_EQ(F(readBack.StampGetValueLW(readBack.StampArrayIndex(d, 0))), 2700.0f);
            EXPECT_EQ(readBack.StampGetTime(readBack.StampArrayIndex(d, 1), false), 7 * 3600u + 1800);
            EXPECT_EQ(F(readBack.StampGetValueLW(readBack.StampArrayIndex(d, 1))), 6500.0f);
        }
        EXPECT_EQ(readBack.DPSendPeriod, 60000u);
        // The second plan starts one step after the first. Comparing the simulator's registers
        // with the words shows that the dialog did not answer from its own image.
        EXPECT_EQ(sim->Regs(plans.ConfigOffset + plans.ConfigStep, plans.ConfigStep), again.MBConfigArray);
        // A time takes two words, high word first, so word 3 is the low half of Monday's second
        // stamp; 21600 fits in it whole.
        EXPECT_EQ(sim->Regs(plans.ConfigOffset, plans.ConfigStep)[3], 6 * 3600) << "the first plan kept its Monday";
        EXPECT_EQ(sim->Regs(sends.ConfigOffset + sends.ConfigStep, 2), (std::vector<uint16_t>{0, 60000}));
    });
}

TEST_F(DayPlanEditorsOnAGatewayTest, ATwoDayPlanEditedOnTheGatewayReadsBackAsEdited) {
    StartGateway(12);
    const TZ9GatixMBECfg& plans = map.MBObj[13];
    Open([&](TPCBSetupForm& form) {
        TGatixElement plan;
        ReadNode(form, plan, 13, 0);
        // Two curves get a name and the rest an empty text. Curves count from 0, so curve 1 is
        // "Curve 2", which comes first in the list.
        const std::vector<TDayPlanComboItem> levels =
            TwoDayPlanLevelItems([](int32_t curve) { return curve < 2 ? "Curve " + std::to_string(curve + 1) : ""; });

        // The first day's 6:00 moved to 5:15, automatic on the empty row at 21:00, the first day
        // copied to the following days.
        WhenTheDialogOpens<TGatixDayPlanEditForm>([](TGatixDayPlanEditForm& editor) {
            EXPECT_EQ(editor.DayPlanEditGroup->title(), "Z9DPlan2_1");
            const std::vector<TDayPlanRow>& day1 = editor.DayRows(0);
            ASSERT_EQ(day1.size(), 4u);
            EXPECT_EQ(day1[1].Value->currentText(), "100 %");
            EXPECT_EQ(day1[1].Value->itemText(0), "Curve 2") << "the list from the curves down";
            day1[1].Time->setTime(QTime(5, 15));
            // The level comes first: it creates the stamp at the 18:00 of the row above. Moving it
            // to 21:00 then keeps it last, so the row reference still fits.
            day1[3].Value->setCurrentIndex(day1[3].Value->findData(40));
            day1[3].Time->setTime(QTime(21, 0));
            // Copying takes the first day as it stands, so it has to follow the three edits.
            editor.DayPlanEditCopyTo2Btn->click();
            editor.OKButton->click();
        });
        ASSERT_TRUE(EditTwoDayPlan(&form, plan, levels));
        WriteNodes(form, map, {&plan});

        ClickAndSettle(form, form.ModbusReadButton);
        TGatixElement again;
        ReadNode(form, again, 13, 0);
        // An hour is 720 steps of 5 seconds: 5:15 is 3780, 18:00 is 12960 and 21:00 is 15120.
        constexpr uint16_t t515 = (5 * 3600 + 15 * 60) / 5, t18 = 18 * 720, t21 = 21 * 720;
        const std::vector<uint16_t> day = {0, t515, t18, t21};
        std::vector<uint16_t> expected = day;
        expected.insert(expected.end(), day.begin(), day.end());
        // The levels follow the times of both days, again one day after the other: off, 100 %,
        // automatic and 20 %.
        for (int i = 0; i < 2; ++i) expected.insert(expected.end(), {0, 200, 201, 40});
        EXPECT_EQ(again.MBConfigArray, expected);
        EXPECT_EQ(sim->Regs(plans.ConfigOffset, plans.ConfigStep), expected);
        // One step past the edited plan, word 1 is the second time of the next plan's first day,
        // 4320 for 6:00.
        EXPECT_EQ(sim->Reg(plans.ConfigOffset + plans.ConfigStep + 1), 6 * 720) << "the second plan kept its 6:00";
    });
}

TEST_F(DayPlanEditorsOnAGatewayTest, APlanWithoutRoomForAStampIsSaidAndOpensNothing) {
    TGatixElement plan;
    plan.MBType = 13;
    plan.Popis = "Z9DPlan2_1";
    // One stamp for both days needs four words, a time and a level for each day, so three words
    // hold none.
    plan.MBConfigArray = {0, 0, 0};
    const std::vector<uint16_t> before = plan.MBConfigArray;
    // No steps for an editor are registered, as the call has to report the plan and return before
    // a dialog opens.
    EXPECT_FALSE(EditTwoDayPlan(nullptr, plan, TwoDayPlanLevelItems({})));
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);
    // The message must name the plan, so the user knows which one cannot be edited.
    EXPECT_NE(TestCtx().messages->shown[0].text.find("Z9DPlan2_1"), std::string::npos);
    EXPECT_EQ(plan.MBConfigArray, before);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
