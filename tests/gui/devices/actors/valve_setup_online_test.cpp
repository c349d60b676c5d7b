// The valve setup dialog on a connected valve drive: the simulated valve on the air behind the
// transceiver simulator on a pseudo-terminal, with the real message layer and session kernel on
// the manual clock, and the dialog's state timer driven by hand every 200 ms.
#include "tests/gui/devices/actors/actor_setup_online.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

#include "core/devices/actors/element_valve.h"
#include "core/model/app_mode_flags.h"
#include "core/model/element_class_type.h"
#include "core/model/memory_image.h"
#include "core/model/program_context.h"
#include "gui/common/level_fill_label.h"
#include "gui/common/range_slider.h"
#include "gui/devices/actors/dimm_diag_group.h"
#include "gui/devices/actors/dimm_state_group.h"
#include "gui/devices/actors/valve_setup_form.h"
#include "gui/devices/actors/valve_state_panel.h"

namespace VORNA_UNITY_ID {

namespace {

const std::vector<uint8_t> kValve = {0x07, 0x80, 0x20, 133, 0, 200, 100};
// VDD, output voltage, CPU and transistor temperatures, high byte first.
const std::vector<uint8_t> kDiagnostics = {0x0E, 0x14, 0x40, 0x00, 0x08, 0x20, 0x7C, 0x00};

class ValveSetupOnline : public ActorSetupOnline {
protected:
    TTOLKElementValve* valve = nullptr;

    void SetUp() override {
        ActorSetupOnline::SetUp();
        Ctx().appModeFlags.DbgFcnEn = 2;
        sim.objects.resize(2);
        for (SimDeviceObjects::Object& o : sim.objects) {
            o.config = kValve;
            o.state = {0, 0, 0, 0, 0, 0};
            o.valve = true;
        }
        t.device.EnableMemories();
        t.device.memory.Set(1, kDiagnostics);
        valve = AddActor<TTOLKElementValve>(ectValve, 2, kValve);
        ASSERT_TRUE(t.Open());
    }
    void TearDown() override { Ctx().appModeFlags.DbgFcnEn = 0; }

    // Runs the radio for `ms` in steps of the dialog's 200 ms state tick; the idle kernel is
    // offered the device, as the program's device walk does.
    void Run(TValveSetupForm& form, int ms) {
        for (int done = 0; done < ms; done += 200) {
            t.RunUntil(
                [&] {
                    if (t.Idle()) t.kernel->GetElementState(valve, true);
                    return false;
                },
                200);
            form.StatePanel->StateGrafikaTimerTimer();
        }
    }
};

TEST_F(ValveSetupOnline, AnAppliedLevelReachesTheValveAndTheStateAndDiagnosticsComeBack) {
    Ctx().decimalSeparator = '.';
    TValveSetupForm form(nullptr, *valve, true, 0);
    form.show();
    TValveStatePanel& panel = *form.StatePanel;
    panel.StateGrafikaTimer->stop();
    TDimmStateGroupBox& g = *panel.StateControl1Group;
    ASSERT_TRUE(g.SendButton->isEnabled());

    Run(form, 3000);
    EXPECT_EQ(g.ValueLabel->text(), "0.0 %") << "the state read as the dialog opens";
    EXPECT_EQ(valve->MemConfig.State, msRead) << "the diagnostic words were read";
    QTableWidget* grid = panel.DimmGroupBox->DimmStringGrid;
    ASSERT_TRUE(panel.DimmGroupBox->isVisible());
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->item(0, 1)->text(), "0x0E14");
    EXPECT_EQ(grid->item(0, 0)->text(), "0x00") << "read: no question mark";

    g.LevelEdit->setText("65");
    emit g.LevelEdit->textEdited("65");
    g.OnEnter(true);
    EXPECT_EQ(g.LevelBar->value(), 130);
    Run(form, 3000);
    const std::vector<std::string> payloads = ObjectPayloads(t);
    EXPECT_NE(std::find(payloads.begin(), payloads.end(), "0003018200"), payloads.end()) << "03 01 82 00 to object 0";
    EXPECT_EQ(sim.objects[0].state[1], 130) << "the device took the level";
    ASSERT_EQ(sim.objects[0].state.size(), 6u);
    EXPECT_EQ((sim.objects[0].state[0] & 0x40) != 0, sim.objects[0].state[5] < 130) << "on for 65 % of the period";
    EXPECT_EQ(g.ValueLabel->text(), "65.0 %");
    EXPECT_EQ(g.LevelBar->SelEnd(), 130);
    EXPECT_EQ(g.LevelBar->value(), 130);
    EXPECT_TRUE(panel.Shape1->isVisible());
    EXPECT_EQ(g.StatusLabel->text(), "OK");

    // The device's words change; the reload brings them into the grid.
    t.device.memory.Set(1, {0x0E, 0x14, 0x50, 0x00, 0x08, 0x20, 0x7C, 0x00});
    panel.DimmGroupBox->DimmReloadButton->click();
    EXPECT_EQ(valve->MemConfig.State, msPresent);
    Run(form, 3000);
    EXPECT_EQ(valve->MemConfig.State, msRead);
    EXPECT_EQ(grid->item(1, 1)->text(), "0x5000");
    form.CancelButton->click();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
