// The shutter setup dialog's rules without its controls: typed and stepped channel values, which
// devices carry the power-on behaviour, the power-on lists, the channel tabs and what OK writes.
#include "core/devices/actors/shutter_setup_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/model/memory_image.h"
#include "tests/core/devices/actors/roll6_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

using M = TRollSetupModel;

class ShutterSetupModelTest : public Roll6Test {
protected:
    // A model over a one-channel drive showing that channel.
    M Open(std::vector<uint8_t> config, int32_t id = 0x3C0034) {
        roll = Roll({std::move(config)}, id);
        M m;
        m.FormShow(*roll, false, 0);
        return m;
    }

    std::unique_ptr<TTOLKElementRoll6> roll;
};

TEST_F(ShutterSetupModelTest, TypedValuesTakeTheSmallestCountThatReachesThemWithinTheByteLimits) {
    constexpr TTypedTake kTaken = TTypedTake::Taken;
    constexpr TTypedTake kKept = TTypedTake::Kept;  // outside the field: the nearest, said
    struct Case {
        int32_t byte;
        const char* text;
        uint8_t stored;
        const char* shown;
        TTypedTake take;
    };
    const Case cases[] = {
        {M::kStepOnByte, "2.01", 41, "2.05", kTaken},   // rounded up to the next 0.05 s
        {M::kStepOnByte, "2", 40, "2.00", kTaken},
        {M::kStepOffByte, "0.26", 6, "0.30", kTaken},
        {M::kStepOffByte, "2.0000000001", 41, "2.05", kTaken},  // beyond a nanosecond still above 2 s
        {M::kStepOffByte, "0.01", 1, "0.05", kTaken},    // rounded up into the field
        {M::kInclScaleByte, "0", 1, "0.05", kKept},      // 0 becomes the smallest count
        {M::kInclScaleByte, "-3", 1, "0.05", kKept},
        {M::kInclScaleByte, "13", 255, "12.75", kKept},
        {M::kPosScaleByte, "300", 255, "4:15", kKept},   // whole seconds, at most 255
        {M::kPosScaleByte, "99999999", 255, "4:15", kKept},
        {M::kPosScaleByte, "-5", 1, "1", kKept},
        {M::kPosScaleByte, "1:30", 90, "1:30", kTaken},
        {M::kPosScaleByte, "59.2", 60, "1:00", kTaken},
        {M::kPosScaleByte, "4:15", 255, "4:15", kTaken},
        {M::kStepMaxByte, "15", 16, "15", kTaken},       // stored as the count + 1
        {M::kStepMaxByte, "0", 2, "1", kKept},
        {M::kStepMaxByte, "300", 255, "254", kKept},
        {M::kInclHystByte, "1", 0x80 | 20, "1.00", kTaken},   // bit 7 stays
        {M::kInclHystByte, "9", 0x80 | 127, "6.35", kKept},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> config = kNewChannel;
        config[3] = 0x82;
        M m = Open(config);
        EXPECT_EQ(m.ApplyChannelEdit(c.byte, c.text).Take, c.take) << c.text;
        EXPECT_EQ(m.RollObj[0].Config[static_cast<size_t>(c.byte)], c.stored) << "byte " << c.byte << " " << c.text;
        EXPECT_EQ(m.EditText(c.byte), c.shown) << c.text;
    }
    // The hint names the field's range in its own form and what it keeps.
    M m = Open(kNewChannel);
    EXPECT_EQ(m.ApplyChannelEdit(M::kPosScaleByte, "99999999").Text,
              "\"99999999\" is outside what this field holds (1 to 4:15): it keeps 4:15.");
    EXPECT_EQ(m.ApplyChannelEdit(M::kStepMaxByte, "-5").Text,
              "\"-5\" is outside what this field holds (1 to 254): it keeps 1.");
}

TEST_F(ShutterSetupModelTest, AnUnreadableTextLeavesTheByteAsItWasAndIsSaid) {
    for (const int32_t byte : M::kEditBytes) {
        M m = Open(kNewChannel);
        const uint8_t before = m.RollObj[0].Config[static_cast<size_t>(byte)];
        const TTypedOutcome outcome = m.ApplyChannelEdit(byte, "a:5");
        EXPECT_EQ(outcome.Take, TTypedTake::Unreadable) << byte;
        EXPECT_EQ(m.RollObj[0].Config[static_cast<size_t>(byte)], before) << byte;
        // The steps are a count, every other field a time.
        EXPECT_EQ(outcome.Text.find(byte == M::kStepMaxByte ? "is not a number" : "is not a time"), 6u) << outcome.Text;
    }
}

TEST_F(ShutterSetupModelTest, SpinStepsStayWithinTheByteAndKeepItsOtherBits) {
    struct Case {
        int32_t byte;
        uint8_t before;
        bool up;
        uint8_t after;
    };
    const Case cases[] = {
        {M::kInclHystByte, 0xFF, true, 0xFF},   // 127 is the most, bit 7 unchanged
        {M::kInclHystByte, 0xFF, false, 0xFE},
        {M::kInclHystByte, 0x81, false, 0x81},  // 1 is the least
        {M::kInclHystByte, 0x00, true, 0x01},
        {M::kInclScaleByte, 0x00, false, 0x01}, // below 1 becomes 1
        {M::kInclScaleByte, 0xFE, true, 0xFF},
        {M::kPosScaleByte, 0xFF, true, 0xFF},
        {M::kStepMaxByte, 254, true, 254},      // the stored steps byte moves within 1..254
        {M::kStepMaxByte, 255, true, 255},
        {M::kStepMaxByte, 255, false, 254},
        {M::kStepMaxByte, 1, false, 1},
        {M::kStepMaxByte, 0, true, 1},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> config = kNewChannel;
        config[static_cast<size_t>(c.byte)] = c.before;
        M m = Open(config);
        m.StepChannelValue(c.byte, c.up);
        EXPECT_EQ(m.RollObj[0].Config[static_cast<size_t>(c.byte)], c.after)
            << "byte " << c.byte << " from " << int(c.before) << (c.up ? " up" : " down");
        EXPECT_TRUE(m.RollObj[0].ChangeObjConfig);
        EXPECT_TRUE(m.Tabs[0].Marked);
    }
}

TEST_F(ShutterSetupModelTest, OnlyNewerDrivesCarryThePowerOnBehaviourAndTheSwappedRelays) {
    struct Case {
        int32_t id;
        int32_t version;
        bool extended;
    };
    const Case cases[] = {{0x240034, 0x021F, false}, {0x240034, 0x0220, true}, {0x3C0034, 0x00FF, false},
                          {0x3C0034, 0x0100, true},  {0x248034, 0x0300, true}};
    for (const Case& c : cases) {
        roll = Roll({kNewChannel}, c.id, c.version);
        M m;
        m.FormShow(*roll, false, 0);
        EXPECT_EQ(m.VerzeMaster, c.version);
        EXPECT_EQ(m.ExtendedObjRoll, c.extended) << std::hex << c.id << " " << c.version;
        EXPECT_EQ(m.PowerOnVisible, c.extended);
        EXPECT_EQ(m.SwapVisible, c.extended);
    }
    // A base image without the version bytes: no version, no extended configuration.
    roll = Roll({kNewChannel});
    roll->MemBase.Mem.resize(15);
    roll->MemBase.Length = 15;
    M m;
    m.FormShow(*roll, false, 0);
    EXPECT_EQ(m.VerzeMaster, -1);
    EXPECT_FALSE(m.ExtendedObjRoll);
}

TEST_F(ShutterSetupModelTest, PowerOnListsFollowTheRun) {
    std::vector<uint8_t> config = kNewChannel;
    config[2] = 0xC5 | 0x20;  // swap, bit 6 and bits 3-0 set, run up
    config[9] = 0x80 | 5;     // set for a while then restore, value 5
    M m = Open(config);
    ASSERT_TRUE(m.PowerOnVisible);
    EXPECT_EQ(m.RunValue, 0x20);
    EXPECT_EQ(m.ModeItems.size(), 4u);
    EXPECT_EQ(m.ModeValue, 0x80);
    EXPECT_TRUE(m.PriorityVisible);
    EXPECT_EQ(m.PriorityValue, 5);

    // A stop run offers only the first two modes, and the third falls back to the first.
    m.PowerOnChange(0x00, 0x80, 5);
    EXPECT_EQ(m.RollObj[0].Config[2], 0xC5);
    EXPECT_EQ(m.RollObj[0].Config[9], 0x05);
    EXPECT_EQ(m.ModeItems, (std::vector<uint8_t>{0x00, 0x40}));
    EXPECT_EQ(m.ModeValue, 0x00);
    EXPECT_FALSE(m.PriorityVisible);
    EXPECT_TRUE(m.RollObj[0].ChangeObjConfig);

    // Running down brings the four modes back; the value list sets bits 0-5 only.
    m.PowerOnChange(0x30, 0x40, 63);
    EXPECT_EQ(m.RollObj[0].Config[2], 0xF5);
    EXPECT_EQ(m.RollObj[0].Config[9], 0x7F);
    EXPECT_EQ(m.ModeItems.size(), 4u);
    EXPECT_TRUE(m.PriorityVisible);
    m.PowerOnChange(0x30, 0xC0, 63);
    EXPECT_EQ(m.RollObj[0].Config[9], 0xFF);

    // Stopping while the fourth mode is chosen resets it too.
    m.PowerOnChange(0x00, 0xC0, 63);
    EXPECT_EQ(m.RollObj[0].Config[9], 0x3F);
}

TEST_F(ShutterSetupModelTest, AShortConfigurationIgnoresThePowerOnListsAndItsMissingBytes) {
    std::vector<uint8_t> config(kNewChannel.begin(), kNewChannel.begin() + 7);
    M m = Open(config);
    EXPECT_FALSE(m.PowerOnVisible);
    EXPECT_TRUE(m.SwapVisible);
    m.PowerOnChange(0x20, 0x40, 3);
    EXPECT_FALSE(m.RollObj[0].ChangeObjConfig);
    EXPECT_EQ(m.EditText(M::kStepOffByte), "");
    m.StepChannelValue(M::kStepMaxByte, true);
    EXPECT_EQ(m.ApplyChannelEdit(M::kStepOffByte, "1").Take, TTypedTake::Taken);
    EXPECT_EQ(m.RollObj[0].Config[7], 0);
    EXPECT_FALSE(m.RollObj[0].ChangeObjConfig);

    m.ApplyChannelEdit(M::kStepOnByte, "1");
    m.EditChange(M::kStepOnByte);
    m.Write(*roll);
    TTOLKObject* o = roll->ObjectOfIndex(0);
    EXPECT_EQ(o->MemConfig, (std::vector<uint8_t>{0x02, 0xA0, 0x00, 0x02, 0x00, 0xB4, 20}));
    EXPECT_EQ(o->MemConfigState, msChange);
}

TEST_F(ShutterSetupModelTest, ATabForEveryChannelInUseAndTheStartChannelShown) {
    std::vector<uint8_t> notInUse = kNewChannel;
    notInUse[1] = 0x20;
    std::vector<uint8_t> absent = kNewChannel;
    absent[0] = 0;
    roll = Roll({kNewChannel, kNewChannel, notInUse, kNewChannel});
    struct Case {
        int32_t start;
        int32_t tab;
        int32_t shown;
    };
    for (const Case c : {Case{3, 2, 3}, Case{1, 1, 1}, Case{2, 0, 0}, Case{100, 0, 0}}) {
        M m;
        m.FormShow(*roll, true, c.start);
        ASSERT_EQ(m.Tabs.size(), 3u);
        EXPECT_EQ(m.Tabs[0].Channel, 0);
        EXPECT_EQ(m.Tabs[1].Channel, 1);
        EXPECT_EQ(m.Tabs[2].Channel, 3);
        EXPECT_EQ(m.RollCount, 4);
        EXPECT_EQ(m.TabIndex, c.tab) << c.start;
        EXPECT_EQ(m.ShownIndex, c.shown) << c.start;
    }

    roll = Roll({absent});
    M none;
    none.FormShow(*roll, true, 0);
    EXPECT_TRUE(none.Tabs.empty());
    EXPECT_EQ(none.ShownIndex, -1);
    EXPECT_FALSE(none.EditChange(M::kPosScaleByte));
}

TEST_F(ShutterSetupModelTest, WriteStoresOnlyTheChangedChannelsAndNames) {
    roll = Roll({kNewChannel, kNewChannel});
    roll->NastavNazev(0, "West");
    M m;
    m.FormShow(*roll, false, 1);
    EXPECT_EQ(m.RollObj[1].GoTimer, 180 * 20) << "the travel time in 0.05 s";
    m.ReverseModeBoxClick(true);
    m.ChannelLabelEditChange("East");
    m.KanalTabControlChange(0);
    EXPECT_FALSE(m.Tabs[0].Marked);
    EXPECT_TRUE(m.Tabs[1].Marked);
    EXPECT_EQ(m.RollObj[0].JmenoKanalu, "West");
    m.Write(*roll);
    EXPECT_EQ(roll->ObjectOfIndex(1)->MemConfig[2], 0x80);
    EXPECT_EQ(roll->ObjectOfIndex(1)->MemConfigState, msChange);
    EXPECT_EQ(roll->ObjectOfIndex(0)->MemConfig, kNewChannel);
    EXPECT_EQ(roll->ObjectOfIndex(0)->MemConfigState, msRead);
    EXPECT_EQ(roll->Nazev(1, false, false, false), "East");
    EXPECT_EQ(roll->Nazev(0, false, false, false), "West");
    EXPECT_EQ(roll->MemBase.State, msRead) << "the device page was not changed";
}

// Typing marks nothing: a value taken marks its channel when it differs, and OK writes a channel
// only when its bytes differ from the device's. Otherwise the device would be written unchanged.
TEST_F(ShutterSetupModelTest, AChannelIsMarkedChangedOnlyWhenAValueChanged) {
    M m = Open(kNewChannel);
    const std::string travel = m.EditText(M::kPosScaleByte);
    EXPECT_TRUE(m.EditChange(M::kPosScaleByte)) << "the typed value waits to be taken";
    EXPECT_EQ(m.ApplyChannelEdit(M::kPosScaleByte, "abc").Take, TTypedTake::Unreadable);
    EXPECT_EQ(m.ApplyChannelEdit(M::kPosScaleByte, travel).Take, TTypedTake::Taken);
    EXPECT_FALSE(m.RollObj[0].ChangeObjConfig) << "the same value typed anew";
    EXPECT_FALSE(m.ChangeObjConfig);
    m.KanalTabControlChange(0);
    EXPECT_FALSE(m.Tabs[0].Marked);
    m.Write(*roll);
    EXPECT_EQ(roll->ObjectOfIndex(0)->MemConfigState, msRead);

    EXPECT_EQ(m.ApplyChannelEdit(M::kPosScaleByte, "-5").Take, TTypedTake::Kept);
    EXPECT_TRUE(m.RollObj[0].ChangeObjConfig) << "the nearest value, 1 s, differs from 180 s";
    // A step up and down leaves the bytes as the device holds them.
    M stepped = Open(kNewChannel);
    stepped.StepChannelValue(M::kStepOnByte, true);
    stepped.StepChannelValue(M::kStepOnByte, false);
    stepped.Write(*roll);
    EXPECT_EQ(roll->ObjectOfIndex(0)->MemConfig, kNewChannel);
    EXPECT_EQ(roll->ObjectOfIndex(0)->MemConfigState, msRead);
}

TEST_F(ShutterSetupModelTest, ManualControlOfTheDevicePageOnlyForTheFourChannelDrive) {
    for (const int32_t id : {0x3C0034, 0x240034}) {
        roll = Roll({kNewChannel}, id);
        M m;
        m.FormShow(*roll, false, 0);
        EXPECT_EQ(m.Page.Variant.ManualControlShown, id == 0x3C0034);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
