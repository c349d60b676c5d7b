// The DALI pages of the second-generation dimmer setup dialog on a connected DALI gateway: the
// simulated device on the air behind the transceiver simulator, its DALI driver and bus
// answering the controller's lamp-error scan and the addressing of a channel's gear, with the
// real message layer and session kernel on the manual clock.
#include "tests/gui/devices/actors/actor_setup_online.h"
#include "tests/sim/sim_dali_gateway.h"

#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/devices/actors/element_dimm1.h"
#include "core/devices/dali_ac.h"
#include "core/model/element_class_type.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "gui/devices/actors/dimm_channel_page.h"
#include "gui/devices/actors/dimm_dali_page.h"
#include "gui/devices/actors/dimm_setup_form.h"
#include "gui/devices/actors/dimm_state_panel.h"
#include "tests/support/actor_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

class DimmDaliOnline : public ActorSetupOnline {
protected:
    TTOLKElementDimm1* gateway = nullptr;
    SimDaliGateway dali;

    void SetUp() override {
        ActorSetupOnline::SetUp();
        const Bytes level{0x04, 0x80, 0x02, 0x22, 0x00, 0xC8, 0x00, 0x00, 0, 0, 0};
        const Bytes controller{0x08, 0x80, 0, 0, 0, 0, 0x0F, 0, 0, 0, 0, 0};
        sim.objects.resize(5);
        for (size_t i = 0; i < 5; ++i) {
            sim.objects[i].config = i < 4 ? level : controller;
            sim.objects[i].state = {0x00, 0x00, 0, 0, 0};
            sim.objects[i].dimmer = i < 4;
        }
        // The addressing may also come inside a multi-object exchange.
        for (uint8_t i = 0; i < 4; ++i)
            sim.objects[i].service = [this, i](SimDeviceObjects::Object&, uint8_t, const Bytes& data) {
                return dali.ChannelService(i, data);
            };
        gateway = AddActor<TTOLKElementDimm1>(ectDimm1, 5, level);
        // DALI channels: the session kernel fetches their driver replies with a poll.
        for (int i = 0; i < 4; ++i) gateway->ObjectOfIndex(i)->ObjType = 4;
        gateway->ObjectOfIndex(4)->MemConfig = controller;
        gateway->ObjectOfIndex(4)->ObjType = 8;
        // The DALI driver 6.05.
        SetReadMemory(gateway->MemConfig, Bytes{0, 0, 0x06, 0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        dali.objectIndex = 4;
        dali.channelObjects = {0, 1, 2, 3};
        dali.Attach(t.device);
        ASSERT_TRUE(t.Open());
    }
    std::unique_ptr<TDimmSetup2Form> Open(int32_t start) {
        auto form = std::make_unique<TDimmSetup2Form>(nullptr, *gateway, true, start, true, true);
        form->show();
        form->StatePanel->StateGrafikaTimer->stop();
        return form;
    }
    // 200 ms of the program: the session kernel sends what the objects ask for, the simulated
    // driver's time passes, and the dialog's timer fires.
    void Tick(TDimmSetup2Form& form) {
        RunSession(*gateway, 200);
        dali.Elapse(200);
        form.StatePanel->StateGrafikaTimerTimer();
    }
};

TEST_F(DimmDaliOnline, AddressingChannelZeroGivesItsNewGearAddressesAndEnablesTheButtonAgain) {
    dali.bus.gear = {SimDaliGear::At(0), SimDaliGear::At(0xFF, 0x123456), SimDaliGear::At(0xFF, 0x345678)};
    auto form = Open(0);
    QPushButton& button = *form->ChannelPage->DaliAdresaButton;
    ASSERT_TRUE(button.isVisible());
    ASSERT_TRUE(button.isEnabled());
    TestCtx().messages->answers = {mrYes};
    button.click();
    EXPECT_EQ(gateway->ObjectOfIndex(0)->CMD, (Bytes{4, 0xFE, 0x92, 0xB1, 0x80}));
    EXPECT_EQ(TestCtx().messages->shown.size(), 2u) << "the question and the warning of a gateway with a controller";
    EXPECT_FALSE(button.isEnabled());

    std::set<std::string> hints;
    for (int i = 0; i < 100 && !button.isEnabled(); ++i) {
        Tick(*form);
        if (!button.isEnabled()) hints.insert(button.toolTip().toStdString());
    }
    ASSERT_TRUE(button.isEnabled()) << "the device's last reply ends the addressing";
    EXPECT_TRUE(hints.count("02") && hints.count("03")) << "the progress was shown";
    ASSERT_GE(dali.channelCommands.size(), 4u);
    EXPECT_EQ(dali.channelCommands[0], "92B180");
    for (size_t i = 1; i < dali.channelCommands.size(); ++i)
        EXPECT_EQ(dali.channelCommands[i], AirMessageHex({static_cast<uint8_t>(i & 0x0F), 0, 0})) << "rolling query " << i;
    for (size_t g = 1; g < 3; ++g) {
        EXPECT_EQ(dali.bus.gear[g].live.shortAddr, g) << "gear " << g;
        EXPECT_EQ(dali.bus.gear[g].live.groups, 0x0001);
    }
    form->CancelButton->click();
}

TEST_F(DimmDaliOnline, AScanMarksExactlyTheFailedLampsAfterTheCountdown) {
    // Eight gear on DALI channel 0, known to the controller's link table; A3 and A7 failed.
    std::vector<uint8_t> links(176, 0);
    links[8] = 16;
    links[9] = 0x0F;
    links[10] = 48;
    links[11] = 0x3F;
    for (uint8_t a = 0; a < 8; ++a) {
        SimDaliGear gear = SimDaliGear::At(a);
        gear.live.groups = 0x0001;
        gear.lampFailure = a == 3 || a == 7;
        dali.bus.gear.push_back(gear);
        links[48 + 2 * a] = 0xA0;
    }
    SetReadMemory(gateway->MemType6, links);
    auto form = Open(104);
    ASSERT_TRUE(ServeObjects(t, *gateway));
    TDimmDaliPageBox& page = *form->DaliPage;
    ASSERT_TRUE(page.DaliAcStateRescanBtn->isVisible());
    page.CtrlDown = [] { return false; };
    page.DaliAcStateRescanBtn->click();
    EXPECT_EQ(page.DaliAcStateRescanBtn->text(), "8 s") << "4400 + 8 x 400 ms";
    TDALIAC& ac = *form->Model().DaliAC;
    for (int i = 0; i < 37; ++i) Tick(*form);
    EXPECT_EQ(ac.stCGErr(3), 0) << "nothing is read before the countdown ends";
    Tick(*form);
    EXPECT_EQ(page.DaliAcStateRescanBtn->text(), "Scan the lamps");
    ASSERT_TRUE(ServeObjects(t, *gateway));
    for (int a = 0; a < 64; ++a) EXPECT_EQ(ac.stCGErr(a), a == 3 || a == 7 ? 1 : 0) << "A" << a;
    form->CancelButton->click();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
