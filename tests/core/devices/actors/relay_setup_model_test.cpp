// The relay setup dialog's rules without the dialog: manual switching, the state reading and the
// power of object 0, the watchdog and power-on options, and what OK writes.
#include "core/devices/actors/relay_setup_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/devices/object_state_follow.h"
#include "tests/core/devices/actors/relay8_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

// The tests follow the dialog's own sequence: Load fills the model, a test changes its public
// fields, the matching handler registers the change, and Write puts it into the device's objects.
class RelaySetupModelTest : public Relay8Test {};

TEST_F(RelaySetupModelTest, ManualSwitchQueuesTheCommandOnlyOnlineAndNeverWhileLoading) {
    auto e = Relay(0x200000, 2);
    TRelaySetupModel m;
    m.Load(*e, true, 0);
    TTOLKObject* second = e->ObjectOfIndex(1);
    EXPECT_TRUE(second->MemCMD.empty()) << "opening queues nothing";
    // Queues one command byte on the clicked channel's object, 0x1F for on and 0x0F for off, and
    // marks it pending. The later click replaces the waiting byte instead of adding to it, so only
    // the last wish is sent.
    EXPECT_TRUE(m.CurReleBoxClick(*e, 1, true));
    EXPECT_EQ(second->MemCMD, std::vector<uint8_t>{0x1F});
    EXPECT_EQ(second->MemStateState, kObjStateCmdPending);
    EXPECT_TRUE(m.CurReleBoxClick(*e, 1, false));
    EXPECT_EQ(second->MemCMD, std::vector<uint8_t>{0x0F});
    EXPECT_TRUE(e->ObjectOfIndex(0)->MemCMD.empty());

    second->MemCMD.clear();
    // A nonzero StateInit means the boxes are being filled from the device. Clicks caused by that
    // must not be sent back as commands.
    m.StateInit = 1;
    EXPECT_FALSE(m.CurReleBoxClick(*e, 1, true));
    m.StateInit = 0;
    EXPECT_FALSE(m.CurReleBoxClick(*e, 5, true)) << "no such channel";
    TRelaySetupModel offline;
    offline.Load(*e, false, 0);
    EXPECT_FALSE(offline.StateEnabled);
    EXPECT_FALSE(offline.CurReleBoxClick(*e, 1, true));
    // The queue was emptied before the refused clicks, so neither the one while loading nor the
    // one offline has left a command.
    EXPECT_TRUE(second->MemCMD.empty());
}

TEST_F(RelaySetupModelTest, StatesAreReadAtOnceOnlyFromAStartIndexOf100) {
    auto e = Relay(0x200000, 2);
    e->ObjectOfIndex(1)->MemStateState = kObjStateCmdPending;
    TRelaySetupModel m;
    m.Load(*e, true, 0);
    EXPECT_EQ(e->ObjectOfIndex(0)->MemStateState, 0);
    EXPECT_TRUE(m.ReadButtonVisible);
    // Index 100 asks for a state read straight away, but only on objects with no command waiting.
    // A read request over a pending command would lose the switch the user asked for.
    m.Load(*e, true, 100);
    EXPECT_EQ(e->ObjectOfIndex(0)->MemStateState, kObjStateReadRq);
    EXPECT_EQ(e->ObjectOfIndex(1)->MemStateState, kObjStateCmdPending) << "a pending command is not overridden";
    auto eight = Relay(0x200000, 8);
    m.Load(*eight, true, 100);
    EXPECT_FALSE(m.ReadButtonVisible) << "more than six objects";
    EXPECT_TRUE(m.Channels[7].Exists);
    // The same model has just held eight channels; loading the two-channel relay must clear the
    // entries beyond its own.
    m.Load(*e, true, 0);
    EXPECT_FALSE(m.Channels[7].Exists) << "a second load starts afresh";
}

TEST_F(RelaySetupModelTest, TimerFollowsReadStatesAndThePowerOfObjectZero) {
    struct Case {
        std::vector<uint8_t> state;
        bool visible;
        const char* text;
    };
    // Bit 0 of the first byte is the switch state. The power is in tenths of a watt at the end of
    // a six-byte state: 0x04D2 is 1234, shown as 123,4 W. With five bytes there is no complete
    // value, so no power is shown, but the switch state still is.
    const Case cases[] = {
        {{0x01, 0x00, 0x00, 0x00, 0x04, 0xD2}, true, "123,4 W"},
        {{0x00, 0x00, 0x00, 0x00, 0x00, 0x05}, true, "0,5 W"},
        {{0x01, 0x00, 0x00, 0x00, 0x04}, false, ""},
    };
    for (const Case& c : cases) {
        auto e = Relay(0x200000, 2);
        TRelaySetupModel m;
        m.Load(*e, true, 0);
        TTOLKObject* o0 = e->ObjectOfIndex(0);
        TTOLKObject* o1 = e->ObjectOfIndex(1);
        o0->MemState = c.state;
        o0->MemStateState = kObjStateRead;
        o1->MemStateState = kObjStateReadRq;
        // A state image the device did not answer (a project file's) is not shown.
        m.ObjReadTimerTimer(*e);
        EXPECT_FALSE(m.Channels[0].StateKnown);
        EXPECT_FALSE(m.PowerVisible);
        // The time stamp is what makes a state count as answered; the bytes and the read mark were
        // already in place and were not enough.
        o0->MemStateTime = 46000.5;
        EXPECT_FALSE(m.ObjReadTimerTimer(*e)) << "object 1 is not read yet";
        EXPECT_TRUE(m.Channels[0].StateKnown);
        EXPECT_FALSE(m.Channels[1].StateKnown);
        EXPECT_EQ(m.Channels[0].StateOn, (c.state[0] & 1) != 0);
        EXPECT_EQ(m.PowerVisible, c.visible);
        EXPECT_EQ(m.Power, c.text);
        o1->MemState = {0x01};
        o1->MemStateTime = 46000.5;
        o1->MemStateState = kObjStateRead;
        // The poll returns true only once every object has been read, and StateInit is then back
        // at zero, so clicks are accepted again.
        EXPECT_TRUE(m.ObjReadTimerTimer(*e));
        EXPECT_TRUE(m.Channels[1].StateOn);
        EXPECT_EQ(m.StateInit, 0);
    }
}

TEST_F(RelaySetupModelTest, WatchdogAndPowerOnOptions) {
    struct Case {
        const char* what;
        std::vector<std::vector<uint8_t>> configs;
        bool wdtGroup;
        int32_t combo;
        std::vector<uint8_t> written;  // byte 1 of each channel after OK without changes
    };
    // In byte 1 the low nibble is the watchdog value, 0x20 is power-on and 0x80 enables the
    // options. A 2 or 3 in some channel makes the watchdog available, and the combo takes that
    // value, or 3 when there is none. On writing, a watchdog of 1 becomes 0, so 0xA1 turns into
    // 0xA0 and 0x81 into 0x80. 0x23 lacks 0x80 and is kept whole.
    const Case cases[] = {
        {"watchdog 0 or 1 everywhere", {{1, 0xA1}, {1, 0x80}}, false, 3, {0xA0, 0x80}},
        {"one channel with 2", {{1, 0x82}, {1, 0x81}}, true, 2, {0x82, 0x80}},
        {"bit 7 clear keeps its byte", {{1, 0x23}, {1, 0x93}}, true, 3, {0x23, 0x93}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ActorDeviceSpec spec;
        spec.classType = ectRelay8;
        spec.channels = c.configs;
        auto e = MakeActorDevice<TTOLKElementRelay8>(spec);
        TRelaySetupModel m;
        m.Load(*e, false, 0);
        EXPECT_EQ(m.OBJWDTAble, c.wdtGroup);
        EXPECT_EQ(m.WdtComboVisible, c.wdtGroup);
        EXPECT_EQ(m.WdtValue, c.combo);
        EXPECT_FALSE(m.ChangeObjConfig);
        EXPECT_EQ(m.Channels[0].OptionsEnabled, (c.configs[0][1] & 0x80) != 0);
        EXPECT_EQ(m.Channels[0].PwrOn, (c.configs[0][1] & 0x20) != 0);
        // Reports a change without making one. Loading alone leaves ChangeObjConfig false, and
        // this call lets Write lay the options again.
        m.ObjCfgBoxClick();
        m.Write(*e);
        for (size_t i = 0; i < c.configs.size(); ++i) {
            TTOLKObject* o = e->ObjectOfIndex(static_cast<int32_t>(i));
            EXPECT_EQ(o->MemConfig[1], c.written[i]) << i;
            EXPECT_EQ(o->MemConfigState, msChange) << "every object is marked";
        }
    }
}

TEST_F(RelaySetupModelTest, TheOneComboValueGoesToEveryTickedChannel) {
    auto e = Relay(0x200000, 3, {0x01, 0x80});
    // Set before Load, which decides from the channels' bytes whether the watchdog is available.
    // With 0x80 everywhere it would not be.
    e->ObjectOfIndex(0)->MemConfig[1] = 0x83;
    TRelaySetupModel m;
    m.Load(*e, true, 0);
    ASSERT_TRUE(m.OBJWDTAble);
    m.Channels[1].Wdt = true;
    m.Channels[2].PwrOn = true;
    m.WdtValue = 2;
    m.ObjCfgBoxClick();
    m.Write(*e);
    // Channel 0 had watchdog 3 and is moved to 2 along with the newly ticked channel 1, since
    // there is one value for all. Channel 2 has no watchdog tick, so it gets only power-on: 0x80
    // plus 0x20 is 0xA0.
    EXPECT_EQ(e->ObjectOfIndex(0)->MemConfig[1], 0x82);
    EXPECT_EQ(e->ObjectOfIndex(1)->MemConfig[1], 0x82);
    EXPECT_EQ(e->ObjectOfIndex(2)->MemConfig[1], 0xA0);

    m.Channels[0].Wdt = m.Channels[1].Wdt = false;
    m.ObjCfgBoxClick();
    EXPECT_FALSE(m.WdtComboVisible) << "no ticked watchdog box";
}

TEST_F(RelaySetupModelTest, FamiliesWithoutManualControlAndTheOneChannelDevice) {
    for (const int32_t family : {0x20, 0x23, 0xB1, 0x21, 0xA1}) {
        // The family is the byte above the low 16 bits of the id, hence the shift. Manual control
        // is shown for 0x21 and 0xA1 and hidden for the other three, while the remaining
        // expectations are the same for all five.
        auto e = Relay(family << 16, 1);
        TRelaySetupModel m;
        m.Load(*e, false, 0);
        EXPECT_EQ(m.Page.Variant.ManualControlShown, family != 0x20 && family != 0x23 && family != 0xB1) << family;
        EXPECT_TRUE(m.OneChannel);
        EXPECT_FALSE(m.Page.Variant.RememberAutoSetting);
    }
}

TEST_F(RelaySetupModelTest, NamesAreWrittenOnlyWhenEdited) {
    auto e = Relay(0x200000, 2);
    TRelaySetupModel m;
    m.Load(*e, false, 0);
    m.Channels[1].Name = "Hall light";
    // Setting the name in the model is not enough: until LabelEditChange reports an edit, Write
    // leaves the names on the device alone.
    m.Write(*e);
    EXPECT_NE(e->Nazev(1, false, false, false), "Hall light");
    m.LabelEditChange();
    m.Write(*e);
    EXPECT_EQ(e->Nazev(1, false, false, false), "Hall light");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
