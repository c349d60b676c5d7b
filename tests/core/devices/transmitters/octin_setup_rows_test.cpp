// The rows of the eight-input contact transmitter's setup dialog: which settings controls a
// pair leaves, the advanced level an input forces, and what the state rows show.
#include "core/devices/transmitters/octin_setup_rows.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/transmitters/contact_config.h"
#include "core/devices/transmitters/element_octin.h"
#include "core/devices/transmitters/octin_setup.h"
#include "core/model/object.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/project_device.h"

namespace VORNA_UNITY_ID {

namespace {

// Flags, mode byte and period of a fresh M1 input; a pair as the contact dialog writes it.
const std::vector<uint8_t> kFresh = {0xD4, 0x01, 0x0B};
const std::vector<uint8_t> kPairSource = {0xC2, 0x00, 0x0B};
const std::vector<uint8_t> kPairDestination = {0xD1, 0x00, 0x0B};
// Differs from kFresh only in bit 0x80 of the mode byte (0x01 becomes 0x81). That one bit moves
// the row's picture from 0 to 1 and makes the input need the advanced level.
const std::vector<uint8_t> kFreshNc = {0xD4, 0x81, 0x0B};

// Two sets of bytes live side by side here. SetInput writes the engine's shadow blocks, which the
// settings rows are worked out from; SetObject writes the device's own objects, which the state
// rows show. Changing one does not change the other, so a test has to use the setter that matches
// the rows it checks.
class OctinSetupRows : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        device = MakeProjectDevice<TTOLKElementOctin>(0x860100, 8);
        device->ContactNum = 8;
        for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) {
            o->ObjType = 0x41;
            // The object type comes first, then the three bytes of kFresh and two zeros, six bytes
            // in all.
            o->MemConfig = {0x41, 0xD4, 0x01, 0x0B, 0x00, 0x00};
        }
        engine.SetElement(device.get());
        // Runs after SetElement, so the tests start from known blocks whatever the engine took
        // over from the device.
        for (int i = 0; i < 8; ++i) SetInput(i, kFresh);
    }
    void SetInput(int i, const std::vector<uint8_t>& cfg) {
        auto& block = engine.ShadowObjConfig[static_cast<size_t>(i)];
        // Clears the whole block, so nothing of an earlier SetInput on the same input stays behind
        // the bytes written below.
        block = {};
        block[0] = 6;
        block[1] = 0x41;
        // The block has one byte more in front than MemConfig: flags, mode and period land at 2, 3
        // and 4 here, but at 1, 2 and 3 in MemConfig.
        for (size_t k = 0; k < cfg.size(); ++k) block[2 + k] = cfg[k];
    }
    void SetObject(int i, const std::vector<uint8_t>& cfg, const std::vector<uint8_t>& state) {
        TTOLKObject* o = device->ObjectOfIndex(i);
        o->MemConfig = {0x41, cfg[0], cfg[1], cfg[2], 0x00, 0x00};
        o->MemState = state;
    }

    std::unique_ptr<TTOLKElementOctin> device;
    // Declared after device and so destroyed before it, which keeps the raw pointer given to
    // SetElement valid for the engine's whole life.
    TTOLKElementSetupOctin engine;
};

TEST_F(OctinSetupRows, RowsBeyondTheContactNumberStayHidden) {
    const TOctinCfgRows rows = OctinCfgRowsRefresh(engine, 4);
    for (int i = 0; i < 8; ++i) {
        const TOctinCfgRow& row = rows.Rows[static_cast<size_t>(i)];
        const bool used = i < 4;
        EXPECT_EQ(row.Used, used) << i;
        EXPECT_EQ(row.BevelVisible, used) << i;
        EXPECT_EQ(row.ModeVisible, used) << i;
        EXPECT_EQ(row.TxVisible, used) << i;
        EXPECT_EQ(row.NameVisible, used) << i;
        EXPECT_FALSE(row.EventVisible) << "basic mode has no events column";
    }
    EXPECT_FALSE(rows.EventColumn);
    EXPECT_TRUE(rows.AdvanceEnabled);
    EXPECT_FALSE(engine.AdvanceMode);
    EXPECT_EQ(rows.Rows[0].ModePicture, 0);
    EXPECT_FALSE(rows.Rows[0].ModeCaption.empty());
    EXPECT_FALSE(rows.Rows[0].TxCaption.empty());
    // A contact number outside 0..8 neither reads past the rows nor shows any row twice.
    EXPECT_FALSE(OctinCfgRowsRefresh(engine, -3).Rows[0].Used);
    EXPECT_TRUE(OctinCfgRowsRefresh(engine, 40).Rows[7].Used);
}

TEST_F(OctinSetupRows, APairLeavesItsSourceRowToTheDestinationsModeButton) {
    engine.AdvanceMode = true;
    SetInput(0, kPairSource);
    SetInput(1, kPairDestination);
    const TOctinCfgRows rows = OctinCfgRowsRefresh(engine, 8);
    const TOctinCfgRow& in1 = rows.Rows[0];
    const TOctinCfgRow& in2 = rows.Rows[1];
    EXPECT_TRUE(in1.IsPairSource);
    EXPECT_TRUE(in1.BevelVisible && in1.LabelVisible);
    EXPECT_FALSE(in1.ModeVisible || in1.TxVisible || in1.NameVisible);
    EXPECT_FALSE(in1.EventVisible);
    EXPECT_TRUE(in1.EventCaption.empty() && in1.EventHint.empty()) << "the row above is emptied";
    EXPECT_TRUE(in2.IsPairDestination);
    EXPECT_TRUE(in2.ModeSpansRowAbove);
    EXPECT_FALSE(in2.BevelVisible) << "the source's bevel frames the pair";
    EXPECT_TRUE(in2.ModeVisible && in2.TxVisible && in2.NameVisible && in2.EventVisible);
    EXPECT_GE(in2.ModePicture, 4) << "the two-input picture";
    EXPECT_FALSE(in2.EventCaption.empty());
    // The input right below the pair keeps its own controls and a picture below 4, so the pair's
    // rules end with its two rows.
    const TOctinCfgRow& in3 = rows.Rows[2];
    EXPECT_TRUE(in3.EventVisible && in3.BevelVisible && !in3.ModeSpansRowAbove);
    EXPECT_LT(in3.ModePicture, 4);
}

TEST_F(OctinSetupRows, AnInputOnlyTheAdvancedLevelShowsSwitchesItOnForGood) {
    SetInput(5, kFreshNc);
    // The refresh does more than return rows: on finding the NC input it sets AdvanceMode in the
    // engine itself. AdvanceSwitchedOn reports only the call that made the change, so the second
    // refresh returns false although the mode is still on.
    const TOctinCfgRows first = OctinCfgRowsRefresh(engine, 8);
    EXPECT_TRUE(first.AdvanceSwitchedOn);
    EXPECT_TRUE(engine.AdvanceMode);
    EXPECT_FALSE(first.AdvanceEnabled);
    EXPECT_TRUE(first.EventColumn) << "the rows are worked out again at the advanced level";
    EXPECT_TRUE(first.Rows[5].NeedsAdvanced && first.Rows[5].EventVisible);
    EXPECT_EQ(first.Rows[5].ModePicture, 1) << "contact NC";

    // Back to a plain input: the mode stays, the button may switch it off again.
    SetInput(5, kFresh);
    const TOctinCfgRows second = OctinCfgRowsRefresh(engine, 8);
    EXPECT_FALSE(second.AdvanceSwitchedOn);
    EXPECT_TRUE(engine.AdvanceMode);
    EXPECT_TRUE(second.AdvanceEnabled);
    // An NC input beyond the contact number does not count.
    engine.AdvanceMode = false;
    // With contact number 6 only indexes 0 to 5 are used, so index 6 is the first one ignored.
    // AdvanceMode has to be off beforehand, or the flag would be false merely because the level
    // was on already.
    SetInput(6, kFreshNc);
    EXPECT_FALSE(OctinCfgRowsRefresh(engine, 6).AdvanceSwitchedOn);
    EXPECT_FALSE(engine.AdvanceMode);
}

TEST_F(OctinSetupRows, StateRowsNameColourAndDelayThePictureOfAChangedState) {
    // Only the second byte differs between the two states; it takes the picture from 0 to 4.
    const std::vector<uint8_t> normal = {0x01, 0x00, 0x01, 0x00};
    const std::vector<uint8_t> active = {0x01, 0x01, 0x01, 0x00};
    for (int i = 0; i < 8; ++i) SetObject(i, kFresh, normal);
    std::array<std::string, kOctinRows> names{};
    names[1] = "Door";
    TOctinStateRows states;
    // Bound to the rows kept inside states, so the later Refresh calls, whose results are dropped,
    // show through this same reference. The object must also be the same one throughout, since it
    // remembers the previous state of each input.
    const auto& rows = states.Refresh(device.get(), 4, names, false);
    EXPECT_TRUE(rows[3].Visible);
    EXPECT_FALSE(rows[4].Visible);
    EXPECT_EQ(rows[0].ChannelName, LngChannelName(0));
    EXPECT_EQ(rows[1].ChannelName, "Door");
    EXPECT_FALSE(rows[0].InputName.empty());
    EXPECT_EQ(rows[0].Picture, 0) << "no change seen yet: the true picture";
    // Taken as a copy, because the next refresh overwrites the row.
    const uint32_t normalFrame = rows[0].FrameColor;

    SetObject(0, kFresh, active);
    states.Refresh(device.get(), 4, names, false);
    EXPECT_NE(rows[0].FrameColor, normalFrame) << "the frame follows at once";
    EXPECT_EQ(rows[0].Picture, 0) << "the picture one refresh later";
    // Nothing changed since the last call; this refresh only lets the picture catch up with the
    // state the frame already shows.
    states.Refresh(device.get(), 4, names, false);
    EXPECT_EQ(rows[0].Picture, 4);
    EXPECT_EQ(rows[1].Picture, 0) << "the other inputs keep theirs";

    // The developer sees the raw state; a pair source shows no channel.
    SetObject(2, kPairSource, normal);
    states.Refresh(device.get(), 4, names, true);
    // The four state bytes 01 00 01 00 are written in their stored order after the name.
    EXPECT_EQ(rows[1].ChannelName, "Door(0x01000100)");
    EXPECT_FALSE(rows[2].ChannelVisible || rows[2].ChannelStateVisible);
    EXPECT_TRUE(rows[3].ChannelVisible);
    // An object that is no contact input has no row.
    device->ObjectOfIndex(3)->ObjType = 0x20;
    states.Refresh(device.get(), 4, names, false);
    // Index 3 is still below the contact number 4, so the object type alone hides the row.
    EXPECT_FALSE(rows[3].Visible);
}

TEST(OctinStepGuard, AStepArrivingDuringAStepOnlyCountsDown) {
    TOctinStepGuard guard;
    int runs = 0;
    int nested = 0;
    // The inner calls come while the outer step is running. Each returns false without calling its
    // function, so runs stays at 1 and nested reaches 3; had they run, runs would be 4.
    EXPECT_TRUE(guard.Run([&] {
        ++runs;
        for (int k = 0; k < 3; ++k)
            if (!guard.Run([&] { ++runs; })) ++nested;
    }));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(nested, 3);
    EXPECT_FALSE(guard.Running());
    // The guard is free again once the outer step has returned, so refused steps do not block
    // later ones.
    EXPECT_TRUE(guard.Run([&] { ++runs; }));
    EXPECT_EQ(runs, 2);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
