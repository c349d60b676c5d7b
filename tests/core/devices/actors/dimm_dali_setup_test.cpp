// The DALI side of the second-generation dimmer setup without its controls: DALI channels kept
// active with the outputs they serve, the device maps, the check on opening, the lamp-error scan
// with its countdown, the addressing of a channel's gear with its progress, and which DALI
// buttons and address groups a device shows.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/devices/actors/dimm_dali_channels.h"
#include "core/devices/actors/dimm_dali_page.h"
#include "core/devices/actors/dimm_device_map.h"
#include "core/devices/actors/dimm_setup_model.h"
#include "core/devices/dali_ac.h"
#include "core/devices/dimm_state_control.h"
#include "core/model/app_mode_flags.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/devices/actors/dimm_kernel_answer.h"
#include "tests/core/devices/actors/dimm_setup_fixture.h"
#include "tests/core/devices/dali/dali_ac_fixture.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Drives the DALI part of the dimmer setup through its model, state control and page, and checks
// the bytes and commands that reach the device's objects. The tests first shape a device's memory
// and then load the model from it. Without a connection they look at the model's shadows, its
// change flags and the controller's configuration. With one, Tick moves the test clock and lets
// the control and then the page react, while KernelAnswers supplies the device's replies.
// Questions to the user are answered in advance through the recording message port.
constexpr uint32_t kNoCmdAddr = 0xFFFFFFFF;

class DimmDaliSetupTest : public DimmSetupTest {
protected:
    // A controller with these DALI channels active, the driver 6.05 and an empty link table.
    static std::unique_ptr<TTOLKElementDimm1> Linked(std::unique_ptr<TTOLKElementDimm1> e, uint8_t active) {
        // Byte 6 of the controller's configuration has one bit per active DALI channel, so 0x0F
        // means all four. The controller is found as the last object of the device.
        ControllerOf(*e).MemConfig[6] = active;
        SetReadMemory(e->MemConfig, Bytes{0, 0, 0x06, 0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
        SetMem6(*e, Mem6Image(176, {{8, {16, 0x0F, 48, 0x3F}}}));
        return e;
    }
    static TTOLKObject& ControllerOf(TTOLKElement& e) { return *e.ObjectOfIndex(e.ObjNum - 1); }
    // A gateway whose colour-temperature gear make level and colour pairs.
    static std::unique_ptr<TTOLKElementDimm1> ColourGateway() {
        return Linked(Dimmer(0x3B0034, 0x0516, {Level(), Level(), Level(), Level(), Controller()}), 0x00);
    }
    void Open(TTOLKElement& e, bool online = false, bool defV3 = true) { model.Load(e, online, 0, true, defV3); }
    void ShowChannel(int32_t channel) {
        // A tab's position need not be its channel number, so the tab is looked up by its object.
        // A failing ASSERT below leaves only this helper, and the calling test runs on.
        for (size_t i = 0; i < model.Tabs.size(); ++i)
            if (model.Tabs[i].Object == channel) model.SelectTab(static_cast<int32_t>(i));
        ASSERT_EQ(model.ShownChannel(), channel);
    }
    bool Active(int32_t d) const { return model.DaliAC->IsDDActive(d); }
    // Command addresses are looked up by target, 0xA0 plus the DALI channel, and kNoCmdAddr is the
    // answer when none is assigned.
    bool HasCmdAddr(int32_t d) const { return model.DaliAC->GetAssignedCmdAddr(0, 0xA0u + static_cast<uint32_t>(d), true) != kNoCmdAddr; }

    // The order of these members matters: control is built on model, and page on both. Members are
    // constructed in the order they are declared, so page must stay last.
    TDimmSetup2Model model;
    TDimmStateControl control{model};
    TDimmDaliPage page{model, control};
};

TEST_F(DimmDaliSetupTest, ADaliChannelStaysActiveWhileAnotherEnabledOutputUsesIt) {
    auto e = Linked(Gateway(), 0x0F);
    Open(*e);
    // DALI channel 0 serves the level channels 0 and 1.
    model.DaliAC->DaliACDDMap[0][0] = 0x8180;
    // The map word 0x8180 names two outputs, 0x80 for channel 0 and 0x81 for channel 1. Disabling
    // channel 1 leaves one user of DALI channel 0; only when channel 0 goes as well is it switched
    // off.
    ShowChannel(1);
    model.SetDisabled(true);
    EXPECT_TRUE(Active(0)) << "channel 0 still uses it";
    EXPECT_TRUE(model.ChangeObjDaliAC);
    ShowChannel(0);
    model.SetDisabled(true);
    EXPECT_FALSE(Active(0)) << "no enabled output uses it any more";
    EXPECT_TRUE(Active(1));

    // Channel 1 is still disabled here, so one enabled output is enough to bring the DALI channel
    // back.
    model.SetDisabled(false);
    EXPECT_TRUE(Active(0));
    EXPECT_TRUE(HasCmdAddr(0)) << "an enabled channel gets a command address";
    EXPECT_FALSE(HasCmdAddr(2)) << "no other channel was touched";
}

TEST_F(DimmDaliSetupTest, WithoutControllerTheConfigurationMemoryFlagsFollowTheChannel) {
    auto e = Dimmer(0x380034, 0x0516, {Level(), Level()});
    SetReadMemory(e->MemConfig, Bytes{0, 0, 0x01, 0x07, 0, 0, 0, 0, 0xC0, 0x80, 0xC0, 0x82, 0, 0, 0, 0});
    Open(*e, false, false);
    ASSERT_FALSE(model.HasDaliAC());
    model.AdvanceBitBtnClick();
    ShowChannel(1);
    model.SetDisabled(true);
    // Each channel has two bytes from byte 8 on, flags and then address. Channel 1 is at 10 and
    // 11, so its flags go from 0xC0 to 0x00 and back, while 0x82 and channel 0's byte 8 stay.
    EXPECT_EQ(model.CfgMem[10], 0x00);
    EXPECT_EQ(model.CfgMem[11], 0x82) << "the address byte stays";
    EXPECT_EQ(model.CfgMem[8], 0xC0);
    EXPECT_TRUE(model.ChangeCfgMem);
    EXPECT_FALSE(model.ChangeObjDaliAC);
    model.SetDisabled(false);
    EXPECT_EQ(model.CfgMem[10], 0xC0);
}

TEST_F(DimmDaliSetupTest, TheSecondColourMapMakesLevelAndColourPairs) {
    auto e = ColourGateway();
    Open(*e);
    const std::vector<TDimmDeviceMapItem> items = DimmDeviceMapItems(model);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].Text, "1x (level control + colour temperature)");
    EXPECT_EQ(items[0].Word, 0x11000900u);
    EXPECT_EQ(items[1].Word, 0x12009900u);
    EXPECT_EQ(DimmDeviceMapSelected(items, DimmDeviceMapCurrent(model)), -1) << "four level channels, none active";

    ASSERT_TRUE(DimmDeviceMapChoose(model, 0x12009900));
    // The map makes two pairs, channels 0 with 1 and 2 with 3, and the odd one of each pair
    // controls the colour temperature.
    for (int32_t n = 0; n < 4; ++n) {
        EXPECT_TRUE(model.Enabled(n)) << n;
        EXPECT_EQ(model.IsColour(n), n % 2 == 1) << n;
    }
    EXPECT_EQ(model.ChannelCfgShadow[1][2], 0x82) << "the colour bit, the option bits 0, the manual time kept";
    EXPECT_EQ(model.ChannelCfgShadow[0][2], 0x02) << "a level channel that was one stays as it was";
    // Channel 0 already fits the map, so it is not marked as changed; channel 1 turns from level
    // to colour and is.
    EXPECT_FALSE(model.ChangeObjConfig[0]);
    EXPECT_TRUE(model.ChangeObjConfig[1]);
    EXPECT_EQ(model.DaliAC->GetDDMapIndex(), 1);
    EXPECT_EQ(model.DaliAC->GetNumOfDDActive(), 2);
    EXPECT_TRUE(HasCmdAddr(0));
    EXPECT_TRUE(HasCmdAddr(1));
    EXPECT_TRUE(model.ChangeObjDaliAC);
    EXPECT_TRUE(model.Advanced) << "the tab row is rebuilt as after Advance";
    EXPECT_EQ(DimmDeviceMapSelected(DimmDeviceMapItems(model), DimmDeviceMapCurrent(model)), 1);
}

TEST_F(DimmDaliSetupTest, LevelMapsDisableWhatTheyDoNotUseAndRefuseChannelsTheDeviceLacks) {
    auto e = Linked(Gateway(), 0x0F);
    Open(*e);
    const std::vector<TDimmDeviceMapItem> items = DimmDeviceMapItems(model);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[3].Text, "4x level control");
    EXPECT_EQ(DimmDeviceMapSelected(items, DimmDeviceMapCurrent(model)), 3);

    ASSERT_TRUE(DimmDeviceMapChoose(model, items[0].Word));
    EXPECT_TRUE(model.Enabled(0));
    for (int32_t n = 1; n < 4; ++n) EXPECT_FALSE(model.Enabled(n)) << n;
    EXPECT_EQ(model.DaliAC->GetNumOfDDActive(), 1);
    EXPECT_FALSE(Active(1));

    // A map for more channels than the device has writes nothing.
    auto two = Linked(Gateway({Level(), Level()}), 0x03);
    TDimmSetup2Model small;
    small.Load(*two, false, 0, true, true);
    // Both are copies taken before the call, so the comparisons show that a refused map leaves
    // neither the controller nor the channel shadows half changed.
    const Bytes controller = ControllerOf(*two).MemConfig;
    const auto shadows = small.ChannelCfgShadow;
    EXPECT_FALSE(DimmDeviceMapChoose(small, 0x04005500));
    EXPECT_EQ(ControllerOf(*two).MemConfig, controller);
    EXPECT_EQ(small.ChannelCfgShadow, shadows);
    EXPECT_FALSE(small.ChangeObjDaliAC);
    EXPECT_FALSE(small.Advanced);
}

TEST_F(DimmDaliSetupTest, OpeningAsksOnceForTheInactiveChannelsEnabledOutputsNeed) {
    struct Case {
        const char* what;
        uint8_t active;
        int answer;
        size_t asked;
        uint8_t after;
    };
    for (const Case c : {Case{"all active", 0x0F, mrYes, 0, 0x0F}, Case{"No keeps them", 0x01, mrNo, 1, 0x01},
                         Case{"Yes activates them", 0x01, mrYes, 1, 0x07}}) {
        SCOPED_TRACE(c.what);
        auto e = Linked(Gateway({Level(), Level(), Level(), Level(0x00)}), c.active);
        TDimmSetup2Model m;
        m.Load(*e, false, 0, true, true);
        // The message port is shared by all cases, so messages of the case before have to go
        // before this one's are counted.
        TestCtx().messages->shown.clear();
        TestCtx().messages->answers = {c.answer};
        // The result tells whether the question was asked, whatever the answer. With 0x01 active,
        // channels 1 and 2 are missing, and Yes gives 0x07: bit 3 stays clear because channel 3 is
        // disabled.
        EXPECT_EQ(DimmDaliChannelCheck(m), c.asked > 0);
        ASSERT_EQ(TestCtx().messages->shown.size(), c.asked);
        EXPECT_EQ(ControllerOf(*e).MemConfig[6], c.after);
        EXPECT_EQ(m.ChangeObjDaliAC, c.answer == mrYes && c.asked > 0);
        if (c.asked == 0) continue;
        const MessageRequest& asked = TestCtx().messages->shown[0];
        EXPECT_NE(asked.text.find("(AC1, AC2)"), std::string::npos) << asked.text << " (the disabled output needs none)";
        EXPECT_EQ(asked.caption, "Inactive DALI channels");
        EXPECT_EQ(asked.buttons, mbtYes | mbtNo);
    }
}

class DimmDaliOnlineTest : public DimmDaliSetupTest {
protected:
    void SetUp() override {
        DimmDaliSetupTest::SetUp();
        gateway = Linked(Gateway(), 0x0F);
        // Each entry takes two bytes from 48 on, and its first byte is the target 0xA0 to 0xA3.
        // The ten entries are spread in turn over the four channels; their number sets the length
        // of the lamp scan. They must be in place before Open loads the model.
        for (int i = 0; i < 10; ++i) {
            // Ten gear known on the active channels.
            gateway->MemType6.Mem[48 + 2 * static_cast<size_t>(i)] = static_cast<uint8_t>(0xA0 + i % 4);
        }
        ControllerOf(*gateway).MemState = Bytes(14, 0);
        ControllerOf(*gateway).MemStateState = 8;
        Open(*gateway, true);
        control.Load(false);
    }
    TTOLKObject& Obj(int index) { return *gateway->ObjectOfIndex(index); }
    void KernelAnswers(int index, Bytes state) { DimmKernelAnswers(Obj(index), std::move(state)); }
    // The control polls before the page ticks, so the page works with replies that have been taken
    // in during the same tick.
    void Tick() {
        TestCtx().clock->Advance(TDimmDaliPage::kTickMs);
        control.Poll();
        page.Tick();
    }
    std::unique_ptr<TTOLKElementDimm1> gateway;
};

TEST_F(DimmDaliOnlineTest, TheScanCountsDownAndReadsEveryStateAtItsEnd) {
    EXPECT_TRUE(page.ScanVisible());
    EXPECT_EQ(page.ScanText(), "Scan the lamps");
    ASSERT_TRUE(page.DaliAcStateRescanBtnClick(false));
    EXPECT_EQ(Obj(4).CMD, (Bytes{8, 0x80, 0x0F, 0, 0, 0, 0, 0, 0})) << "every DALI channel";
    // 4400 + 10 x 400 ms.
    EXPECT_EQ(page.ScanCountdown, 42);
    // One tick is 200 ms, so 4400 + 10 x 400 = 8400 ms makes 42 ticks. The text rounds up to whole
    // seconds: 8.4 s shows as 9 s, and the last tick, 0.2 s, still shows as 1 s.
    EXPECT_EQ(page.ScanText(), "9 s");
    EXPECT_EQ(page.ScanHint(), "");
    KernelAnswers(4, Bytes(14, 0));
    for (int i = 0; i < 41; ++i) Tick();
    EXPECT_EQ(page.ScanText(), "1 s");
    EXPECT_EQ(Obj(4).MemStateState, 8) << "nothing read before the time is up";
    Tick();
    EXPECT_FALSE(page.ScanRunning());
    // State 8 is a finished read and state 1 one that has been requested, so the change from 8 to
    // 1 proves that the page asked for the state.
    EXPECT_EQ(Obj(4).MemStateState, 1) << "the controller's state is read";
    for (int n = 0; n < 4; ++n) EXPECT_EQ(Obj(n).MemStateState, 1) << n;
    EXPECT_EQ(page.ScanHint(), "Asks every lamp whether it works; the result is read when the time shown has run");

    // Pressed again during the countdown: the result is read at once.
    KernelAnswers(4, Bytes(14, 0));
    // The finished scan left the controller at state 1, in which a new scan is refused. That is
    // why an answer is supplied before the button is pressed again.
    ASSERT_TRUE(page.DaliAcStateRescanBtnClick(false));
    KernelAnswers(4, Bytes(14, 0));
    EXPECT_TRUE(page.DaliAcStateRescanBtnClick(false));
    EXPECT_FALSE(page.ScanRunning());
    EXPECT_EQ(Obj(4).MemStateState, 1);
}

TEST_F(DimmDaliOnlineTest, CtrlScansEveryShortAddressWithoutAChannelMask) {
    ASSERT_TRUE(page.DaliAcStateRescanBtnClick(true));
    EXPECT_EQ(Obj(4).CMD, (Bytes{8, 0x80, 0x00, 0x40, 0, 0, 0, 0, 0}));
    // A DALI line has 64 short addresses, so the time is 4400 + 64 x 400 = 30000 ms, or 150 ticks
    // of 200 ms. The ten known gear play no part here.
    EXPECT_EQ(page.ScanCountdown, 150) << "30 s";
}

TEST_F(DimmDaliOnlineTest, AScanThatCannotStartOrStartsOfflineSendsNothing) {
    Obj(4).MemStateState = 1;  // its last state read is not done
    EXPECT_FALSE(page.DaliAcStateRescanBtnClick(false));
    EXPECT_FALSE(page.ScanRunning());

    // The state is put back to finished so that being offline is the one reason left for refusing
    // the scan.
    Obj(4).MemStateState = 8;
    model.Online = false;
    EXPECT_FALSE(page.ScanVisible());
    EXPECT_FALSE(page.DaliAcStateRescanBtnClick(false));
    EXPECT_TRUE(Obj(4).CMD.empty());
    EXPECT_EQ(Obj(4).MemStateState, 8);
}

TEST_F(DimmDaliOnlineTest, AddressingQueuesTheCommandAndEndsWithTheDevicesLastReply) {
    RecordingMessagePort& messages = *TestCtx().messages;
    messages.answers = {mrNo};
    EXPECT_FALSE(control.DaliAdresaButtonClick(2));
    EXPECT_TRUE(Obj(2).CMD.empty()) << "No addresses nothing";
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].buttons, mbtYes | mbtNo | mbtCancel);
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(messages.shown[0].text.find("%D"), std::string::npos) << "the device takes the placeholder's place";
    EXPECT_EQ(messages.shown[0].caption, model.Caption());

    messages.shown.clear();
    messages.answers = {mrYes};
    ASSERT_TRUE(control.DaliAdresaButtonClick(2));
    // The first byte is the number of bytes that follow, 4 here and 8 for the scan command. The
    // fourth byte carries the channel as a bit: 0xB0 with bit 2 set is 0xB4.
    EXPECT_EQ(Obj(2).CMD, (Bytes{4, 0xFE, 0x92, 0xB4, 0x80}));
    EXPECT_EQ(Obj(2).MemStateState, 64);
    ASSERT_EQ(messages.shown.size(), 2u) << "a gateway with a controller warns what follows";
    EXPECT_NE(messages.shown[1].text.find("\n>>>> Lamps <<<<"), std::string::npos) << messages.shown[1].text;
    EXPECT_FALSE(page.AddressView(2).ButtonEnabled) << "until the device ends it";
    EXPECT_FALSE(page.AddressView(0).ButtonEnabled) << "one channel at a time";
    EXPECT_FALSE(control.DaliAdresaButtonClick(0));

    // A reply before any progress does not end it; progress replies are shown; the next other
    // reply ends it.
    KernelAnswers(2, {0x10, 0, 0xC0, 0, 0});
    // The third reply byte 0xC0 is no progress, and none has been seen yet, so the addressing goes
    // on and the first query is sent.
    Tick();
    EXPECT_EQ(control.DaliAdresace, 2);
    EXPECT_EQ(Obj(2).CMD, (Bytes{4, 0xFE, 0x01, 0, 0})) << "the rolling progress query";
    KernelAnswers(2, {0x10, 0, 0x81, 0x03, 0x1A});
    // A second passes in addition to the tick, so that the next progress query is due; its number
    // rolls on from 0x01 to 0x02.
    TestCtx().clock->Advance(1000);
    Tick();
    EXPECT_EQ(control.DaliAdresaceState, 0x1A);
    EXPECT_EQ(page.AddressView(2).ButtonHint, "1A");
    EXPECT_EQ(Obj(2).CMD, (Bytes{4, 0xFE, 0x02, 0, 0}));
    // This reply is no progress either, but it follows one that was. The addressing therefore ends
    // and DaliAdresace returns to -1, its idle value.
    KernelAnswers(2, {0x10, 0, 0xA0, 0x04, 0x02});
    Tick();
    EXPECT_EQ(control.DaliAdresace, -1);
    EXPECT_TRUE(page.AddressView(2).ButtonEnabled);
    EXPECT_EQ(page.AddressView(2).ButtonHint, "Gives the DALI lamps of this channel their short addresses");
}

TEST_F(DimmDaliOnlineTest, EachChannelAddressesItsOwnGear) {
    for (int channel = 0; channel < 4; ++channel) {
        TestCtx().messages->answers = {mrYes};
        ASSERT_TRUE(control.DaliAdresaButtonClick(channel));
        // The channel bit moves through 0xB1, 0xB2, 0xB4 and 0xB8. Without ReadState after it the
        // first addressing would still be running and the next channel's would be refused.
        EXPECT_EQ(Obj(channel).CMD[3], 0xB0 | (1 << channel)) << channel;
        control.ReadState(channel);  // the read button ends it
        EXPECT_EQ(control.DaliAdresace, -1);
    }
}

TEST_F(DimmDaliOnlineTest, OfflineNeitherAddressingNorItsButtonExist) {
    model.Online = false;
    EXPECT_FALSE(page.AddressView(0).ButtonVisible);
    EXPECT_FALSE(page.ReadAllVisible());
    // The refusal comes before the question, so no message appears and no command is queued.
    EXPECT_FALSE(control.DaliAdresaButtonClick(0));
    EXPECT_TRUE(TestCtx().messages->shown.empty());
    EXPECT_TRUE(Obj(0).CMD.empty());
}

TEST_F(DimmDaliSetupTest, TheDaliButtonsAndAddressGroupsByDevice) {
    struct Case {
        const char* what;
        bool debug;
        bool defV3;
        int32_t fw2;
        bool search, old, newer, newerFromOld;
    };
    // In these cases a second-generation device shows the search button whatever its FW2Ver, while
    // a first-generation one shows it at 0x105 but not at 0x104. Debug mode opens the new dialog
    // for first-generation devices too, except when the call comes from the old button, and the
    // old button itself needs debug mode and 0x105.
    for (const Case c : {Case{"second generation", false, true, 0, true, false, true, true},
                         Case{"first generation, new firmware", false, false, 0x105, true, false, false, false},
                         Case{"first generation, debug", true, false, 0x105, true, true, true, false},
                         Case{"first generation, old firmware", true, false, 0x104, false, false, true, false}}) {
        SCOPED_TRACE(c.what);
        Ctx().appModeFlags.DbgFcnEn = c.debug ? 1 : 0;
        auto e = Gateway();
        TDimmSetup2Model m;
        m.Load(*e, true, 0, true, c.defV3);
        m.DefV3 = c.defV3;
        e->FW2Ver = c.fw2;
        TDimmStateControl sc(m);
        TDimmDaliPage p(m, sc);
        EXPECT_EQ(p.SearchBtnVisible(), c.search);
        EXPECT_EQ(p.OldBtnVisible(), c.old);
        EXPECT_EQ(p.OpensNewDialog(false), c.newer);
        EXPECT_EQ(p.OpensNewDialog(true), c.newerFromOld);
    }
    Ctx().appModeFlags.DbgFcnEn = 0;

    // The address group: kind-4 channels only; its button online, not on a colour channel of a
    // controller, and without controller only from the DALI processor's firmware 1.04.
    auto e = Gateway({Level(), Colour(), {0x05, 0x80, 0, 0x22, 0, 0xC8, 0, 0, 0, 0, 0}, Level(0x00)});
    // Each channel stands for one rule: 0 is an enabled level channel, 1 a colour channel, 2
    // starts with 0x05 and is therefore not of kind 4, and 3 is disabled, so its group is shown
    // but greyed.
    Open(*e, true);
    EXPECT_TRUE(page.AddressView(0).Visible);
    EXPECT_TRUE(page.AddressView(0).ButtonVisible);
    EXPECT_TRUE(page.AddressView(0).ButtonEnabled);
    EXPECT_FALSE(page.AddressView(1).ButtonVisible);
    EXPECT_FALSE(page.AddressView(2).Visible);
    EXPECT_FALSE(page.AddressView(3).Enabled) << "the group follows the channel";
    EXPECT_FALSE(page.AddressView(3).ButtonEnabled);

    // Bytes 2 and 3 of the configuration memory are the firmware's two numbers, so the loop tries
    // 1.03 and 1.04, on either side of the limit. Each pass has its own device and model.
    for (const uint8_t firmware : {0x03, 0x04}) {
        auto older = Dimmer(0x380034, 0x0516, {Level()});
        SetReadMemory(older->MemConfig, Bytes{0, 0, 0x01, firmware, 0, 0, 0, 0, 0xC0, 0x80, 0, 0, 0, 0, 0, 0});
        TDimmSetup2Model m;
        m.Load(*older, true, 0, true, false);
        TDimmStateControl sc(m);
        EXPECT_EQ(TDimmDaliPage(m, sc).AddressView(0).ButtonVisible, firmware == 0x04) << int{firmware};
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
