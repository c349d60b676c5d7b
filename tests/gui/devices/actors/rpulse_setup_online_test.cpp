// The pulse relay's setup dialog on a connected relay: the simulated pulse relay on the air
// behind the transceiver simulator on a pseudo-terminal, with the real message layer and session
// kernel on the manual clock, and the dialog's state timer driven by hand every 200 ms.
#include "tests/gui/devices/actors/actor_setup_online.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/devices/actors/element_rpulse.h"
#include "core/model/element_class_type.h"
#include "core/model/memory_image.h"
#include "gui/devices/actors/rpulse_setup_form.h"

namespace VORNA_UNITY_ID {

namespace {

const std::vector<uint8_t> kDiagnostics = {0x00, 0x00, 0x64, 0x15, 0x28, 0xF6, 0x00, 0xF0,
                                           0x00, 0xF0, 0x00, 0x64, 0x00, 0x7B, 0x04, 0x00};

class RPulseSetupOnline : public ActorSetupOnline {
protected:
    TTOLKElementRPulse* pulse = nullptr;

    void SetUp() override {
        ActorSetupOnline::SetUp();
        sim.objects.resize(2);
        for (SimDeviceObjects::Object& o : sim.objects) {
            o.config = {1, 0x80, 10, 5};
            o.state = {0, 0, 0, 0};
            o.pulseRelay = true;
        }
        t.device.EnableMemories();
        t.device.memory.Set(1, kDiagnostics);
        pulse = AddActor<TTOLKElementRPulse>(ectRPulse, 2, {1, 0x80, 10, 5});
        pulse->MemConfig.Mem = kDiagnostics;
        pulse->MemConfig.Length = 16;
        pulse->MemConfig.State = msRead;
        ASSERT_TRUE(t.Open());
    }

    int StateReads() const { return static_cast<int>(std::count(sim.log.begin(), sim.log.end(), "state 0")); }

    // Runs the radio for `ms` in steps of the dialog's 200 ms state tick; the idle kernel is
    // offered the device, as the program's device walk does. The state texts seen on output 1.
    std::set<std::string> Run(TRPulseSetupForm& form, int ms) {
        std::set<std::string> seen;
        for (int done = 0; done < ms; done += TRPulseSetupForm::kStateMs) {
            t.RunUntil(
                [&] {
                    if (t.Idle()) t.kernel->GetElementState(pulse, true);
                    return false;
                },
                TRPulseSetupForm::kStateMs);
            form.StateGrafikaTimerTimer();
            seen.insert(form.StateLabel[0]->text().toStdString());
        }
        return seen;
    }
};

TEST_F(RPulseSetupOnline, TheTestPulseReachesTheRelayAndTheStateIsFollowedUntilItSettles) {
    TRPulseSetupForm form(nullptr, *pulse, true);
    form.show();
    form.StateGrafikaTimer->stop();
    EXPECT_TRUE(form.TestBtn[0]->isEnabled());

    // The read of everything as the dialog opens: one equal comparison ends the polling.
    Run(form, 4000);
    EXPECT_EQ(pulse->MemConfig.State, msRead) << "the diagnostic values were read";
    EXPECT_EQ(form.Model().Channels[0].ReadStateStable, 2);
    const int settled = StateReads();
    Run(form, 3000);
    EXPECT_EQ(StateReads(), settled) << "no polling once settled";

    form.TestBtn[0]->click();
    const std::set<std::string> seen = Run(form, 9000);
    const std::vector<std::string> payloads = ObjectPayloads(t);
    EXPECT_NE(std::find(payloads.begin(), payloads.end(), "0006C700000A0005"), payloads.end());
    EXPECT_NE(std::find(sim.log.begin(), sim.log.end(), "command 0"), sim.log.end());
    EXPECT_TRUE(seen.count("closed")) << "the output was seen on";
    EXPECT_EQ(form.StateLabel[0]->text(), "open");
    EXPECT_EQ(form.Model().Channels[0].ReadStateStable, 2);
    EXPECT_EQ(form.Model().Channels[0].StateInit, 0);
    const int afterTest = StateReads();
    Run(form, 3000);
    EXPECT_EQ(StateReads(), afterTest) << "byte 1 compared equal twice: polling ended";
    form.CancelButton->click();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
