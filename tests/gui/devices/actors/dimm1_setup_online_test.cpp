// The first-generation dimmer setup dialog on a connected device: the simulated dimmer (and an
// older DALI gateway with its driver and bus) on the air behind the transceiver simulator, with
// the real message layer and session kernel on the manual clock and the dialog's 200 ms state
// timer driven by hand.
#include "tests/gui/devices/actors/actor_setup_online.h"
#include "tests/sim/sim_dali_gateway.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <set>
#include <string>
#include <vector>

#include "core/devices/actors/element_dimm1.h"
#include "core/model/element_class_type.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "gui/common/level_fill_label.h"
#include "gui/common/range_slider.h"
#include "gui/devices/actors/dimm1_channel_box.h"
#include "gui/devices/actors/dimm1_setup_form.h"
#include "gui/devices/actors/dimm_state_group.h"
#include "gui/devices/actors/dimm_state_panel.h"
#include "tests/support/actor_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Puts a simulated four-channel device, and for kind 4 a DALI driver, behind the dialog. Build has
// to run first: it creates `dimmer` and opens the link, and the other helpers use that pointer
// unchecked.
class Dimm1SetupOnline : public ActorSetupOnline {
protected:
    TTOLKElementDimm1* dimmer = nullptr;
    SimDaliGateway dali;

    // Four channels of `kind`; DALI channels report their driver's replies.
    void Build(uint8_t kind) {
        // The simulated objects and the element start from the same seven bytes, so the dialog
        // opens on what the device holds.
        const Bytes channel{kind, 0x80, 0x02, 0x33, 0x00, 0x00, 0x32};
        sim.objects.resize(4);
        for (SimDeviceObjects::Object& o : sim.objects) {
            o.config = channel;
            o.state = {0x00, 0x00, 0, 0, 0};
            o.dimmer = true;
        }
        dimmer = AddActor<TTOLKElementDimm1>(ectDimm1, 4, channel);
        if (kind == 4) {
            for (uint8_t i = 0; i < 4; ++i) {
                dimmer->ObjectOfIndex(i)->ObjType = 4;
                // `i` is captured by value because the loop variable is gone by the time the
                // service runs.
                sim.objects[i].service = [this, i](SimDeviceObjects::Object&, uint8_t, const Bytes& data) {
                    return dali.ChannelService(i, data);
                };
            }
            // Version 0x0107 of the DALI processor, each channel on its DALI group.
            SetReadMemory(dimmer->MemConfig, Bytes{0, 0, 0x01, 0x07, 0, 0, 0, 0, 0xC0, 0x80, 0xC0, 0x82, 0xC0, 0x84,
                                                   0xC0, 0x86, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
            dali.objectIndex = 0;
            dali.fw2Ver = 0x0107;
            dali.answersStateReads = false;
            dali.channelObjects = {0, 1, 2, 3};
            // The driver looks the level up in the simulated channel's state, so there is no
            // second copy to keep in step.
            dali.channelLevel = [this](uint8_t index) { return sim.objects[index].state[1]; };
            dali.Attach(t.device);
        }
        // Opened last, once the objects and the driver are in place to answer.
        ASSERT_TRUE(t.Open());
    }
    std::unique_ptr<TDimmSetupForm> Open(int32_t start) {
        auto form = std::make_unique<TDimmSetupForm>(nullptr, *dimmer, true, start);
        form->show();
        // The real timer would add rounds that the manual clock knows nothing of; Tick calls its
        // handler instead.
        form->StatePanel->StateGrafikaTimer->stop();
        return form;
    }
    // 200 ms of the program: the session kernel sends what the objects ask for, the simulated
    // driver's time passes, and the dialog's timer fires.
    void Tick(TDimmSetupForm& form) {
        // The order follows the data: the request goes out, the driver works on it, and then the
        // dialog looks at the result.
        RunSession(*dimmer, 200);
        dali.Elapse(200);
        form.StatePanel->StateGrafikaTimerTimer();
    }
};

TEST_F(Dimm1SetupOnline, FiftyPercentAppliedIsReadBackFromTheDimmer) {
    Ctx().decimalSeparator = '.';
    Build(3);
    auto form = Open(1);
    TDimmStateGroupBox& g = *form->StatePanel->Groups[1];
    ASSERT_TRUE(g.isVisible());
    ASSERT_TRUE(g.SendButton->isEnabled());
    const int32_t configState = dimmer->ObjectOfIndex(1)->MemConfigState;
    // setText does not emit textEdited, so the signal is sent by hand, and the edit timer's
    // handler is then called directly.
    g.LevelEdit->setText("50");
    emit g.LevelEdit->textEdited(g.LevelEdit->text());
    form->StatePanel->EditNewLevelTimerTimer();
    ASSERT_EQ(g.LevelBar->value(), 100);
    g.SendButton->click();

    // 8 is the state of a channel that has answered. The wait gives up after 30 rounds, 6 s of
    // simulated time; the 15 rounds that follow give the display 3 s to settle.
    for (int i = 0; i < 30 && dimmer->ObjectOfIndex(1)->MemStateState != 8; ++i) Tick(*form);
    for (int i = 0; i < 15; ++i) Tick(*form);
    EXPECT_EQ(sim.objects[1].state[1], 100) << "the dimmer took the level";
    EXPECT_EQ(g.ValueLabel->text(), "50.0 %") << "and the dialog read it back";
    EXPECT_EQ(g.LevelBar->SelEnd(), 100);
    EXPECT_TRUE(g.StatusLabel->isHidden()) << "a plain dimmer channel shows no status";
    EXPECT_TRUE(g.StatusCaption->isHidden());
    EXPECT_EQ(sim.objects[0].state[1], 0) << "the other channels are left alone";
    EXPECT_EQ(dimmer->ObjectOfIndex(1)->MemConfigState, configState) << "nothing is written before OK";
    form->CancelButton->click();
}

TEST_F(Dimm1SetupOnline, AddressingAGatewayChannelGivesItsNewGearAddresses) {
    Build(4);
    // The first gear already has short address 0, and 0xFF means none. The other two must
    // therefore get 1 and 2, which is why the loop at the end starts from 1.
    dali.bus.gear = {SimDaliGear::At(0), SimDaliGear::At(0xFF, 0x123456), SimDaliGear::At(0xFF, 0x345678)};
    auto form = Open(1);
    QPushButton& button = *form->ChannelGroup->DaliAdresaButton;
    ASSERT_TRUE(button.isVisible());
    ASSERT_TRUE(button.isEnabled());
    // Queued before the click, since the question is asked and answered inside it.
    TestCtx().messages->answers = {mrYes};
    button.click();
    // The first byte counts those that follow. The last three reach the driver as "92B280".
    EXPECT_EQ(dimmer->ObjectOfIndex(1)->CMD, (Bytes{4, 0xFE, 0x92, 0xB2, 0x80}));
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u) << "the question alone";

    std::set<std::string> hints;
    // At most 100 rounds, 20 s of simulated time, so a lost reply ends in a failure and not in an
    // endless loop.
    for (int i = 0; i < 100 && !button.isEnabled(); ++i) {
        Tick(*form);
        // Once the button is enabled its tooltip is no longer progress, so that round is left out.
        // A set, because one value can stay for several rounds.
        if (!button.isEnabled()) hints.insert(button.toolTip().toStdString());
    }
    ASSERT_TRUE(button.isEnabled()) << "the device's last reply ends the addressing";
    EXPECT_TRUE(hints.count("02") && hints.count("03")) << "the progress was shown";
    ASSERT_GE(dali.channelCommands.size(), 4u);
    EXPECT_EQ(dali.channelCommands[0], "92B280");
    for (size_t g = 1; g < 3; ++g) {
        EXPECT_EQ(dali.bus.gear[g].live.shortAddr, g) << "gear " << g;
        // One bit for each group: 0x0002 is bit 1, the group of channel index 1.
        EXPECT_EQ(dali.bus.gear[g].live.groups, 0x0002) << "the second channel's group";
    }
    form->CancelButton->click();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
