// The pulse relay's setup rules without controls: typed widths and delays, the test frame, the
// read of everything that spares what is still to be sent, the state polling, the diagnostic
// lines and what OK writes.
#include "core/devices/actors/rpulse_setup_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/devices/actors/rpulse_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

// The model keeps its own copy of each channel's configuration in Cfg, and edits stay there until
// Write. The test pulse and the read buttons instead act on the device's objects at once. Time is
// passed in as a millisecond count, so the tests set the clock themselves.
class RPulseSetupModelTest : public RPulseTest {
protected:
    void SetUp() override {
        RPulseTest::SetUp();
        // Typed texts and expected lines use a point; the diagnostics test switches to a comma
        // later on.
        Ctx().decimalSeparator = '.';
    }
    TRPulseSetupModel model;
    std::unique_ptr<TTOLKElementRPulse> pulse = Pulse();
};

// A time rounds up to the next tenth unless it is at most 0.04 s above the lower one: "1.04" gives
// 10, "1.05" gives 11 and "2.5400000001" gives 26. The link editor differs: it rounds to the
// nearest tenth, ties to even, so 1.05 s would be 10 there.
TEST_F(RPulseSetupModelTest, TypedTimesTakeTheSmallestTenthWithinFourHundredths) {
    constexpr TTypedTake kTaken = TTypedTake::Taken;
    constexpr TTypedTake kKept = TTypedTake::Kept;  // outside the field: the nearest, said
    struct Case {
        const char* text;
        bool width;
        int32_t max;  // the device's longest pulse (configuration bytes 0-2)
        int32_t stored;
        TTypedTake take;
    };
    // A width lies between 1 and the device's longest pulse, and never above 255, as it is stored
    // in one byte: "30" with a maximum of 400 gives 255, not 300. A delay may be 0 and ignores the
    // device's maximum, so "30" gives 255 even where that is 100.
    const Case cases[] = {
        {"1.03", true, 100, 10, kTaken},  {"1.04", true, 100, 10, kTaken},  {"1.05", true, 100, 11, kTaken},
        {"0", true, 100, 1, kKept},       {"0.05", true, 100, 1, kTaken},   {"12", true, 100, 100, kKept},
        {"-3", true, 100, 1, kKept},      {"30", true, 400, 255, kKept},    {"30", false, 100, 255, kKept},
        {"0", false, 100, 0, kTaken},     {"-1", false, 100, 0, kKept},     {"0:2.54", false, 100, 25, kTaken},
        {"2.5400000001", false, 100, 26, kTaken}, {"99999999", false, 100, 255, kKept}, {"10", true, 100, 100, kTaken},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.width ? " width" : " delay"));
        auto device = Pulse({{0x01, 0x80, 10, 5}, {0x01, 0x80, 20, 6}},
                            {0x00, static_cast<uint8_t>(c.max >> 8), static_cast<uint8_t>(c.max)});
        model.Load(*device, false, 0);
        // The order is width and delay of the first channel, then width and delay of the second.
        // Starting from the shown texts and replacing just one proves that the other edits survive
        // a reading unchanged.
        std::array<std::string, 4> texts = {model.WidthText(0), model.DelayText(0), model.WidthText(1),
                                            model.DelayText(1)};
        texts[c.width ? 2 : 3] = c.text;
        const std::array<TTypedOutcome, 4> read = model.ReadPulseTimes(texts);
        EXPECT_EQ(read[c.width ? 2 : 3].Take, c.take);
        EXPECT_EQ(read[0].Take, kTaken);
        EXPECT_EQ(read[1].Take, kTaken);
        EXPECT_EQ(c.width ? model.Channels[1].Width() : model.Channels[1].Delay(), c.stored);
        EXPECT_EQ(model.Channels[0].Width(), 10) << "the other edits read back what they showed";
        EXPECT_EQ(model.Channels[0].Delay(), 5);
    }
}

// The four edits are read independently, so a bad one does not stop those after it. "2" gives 20
// and "1" gives 10, while "x" leaves the delay at 5 and "3:x" leaves the width at 20.
TEST_F(RPulseSetupModelTest, AnUnreadableEditKeepsItsValue) {
    model.Load(*pulse, false, 0);
    const std::array<TTypedOutcome, 4> read = model.ReadPulseTimes({"2", "x", "3:x", "1"});
    EXPECT_EQ(read[1].Take, TTypedTake::Unreadable);
    EXPECT_EQ(read[2].Take, TTypedTake::Unreadable);
    EXPECT_EQ(read[3].Take, TTypedTake::Taken);
    EXPECT_EQ(model.Channels[0].Width(), 20);
    EXPECT_EQ(model.Channels[0].Delay(), 5);
    EXPECT_EQ(model.Channels[1].Width(), 20);
    EXPECT_EQ(model.Channels[1].Delay(), 10);
}

// The maximum is three bytes, high byte first: 0x000100 is 256 and is cut to 255. A configuration
// of fewer than three bytes gives 50 rather than a value from the bytes present.
TEST_F(RPulseSetupModelTest, LongestPulseIsTheDevicesAtMost255) {
    EXPECT_EQ(TRPulseSetupModel::MaxPulseWidth(Pulse({{0x01, 0x80}}, {0x00, 0x00, 0x64}).get()), 100);
    EXPECT_EQ(TRPulseSetupModel::MaxPulseWidth(Pulse({{0x01, 0x80}}, {0x00, 0x01, 0x00}).get()), 255);
    EXPECT_EQ(TRPulseSetupModel::MaxPulseWidth(Pulse({{0x01, 0x80}}, {0x00, 0x64}).get()), 50);
}

// Cfg[2] is the width and Cfg[3] the delay. The spin at the lower end leaves the width at 1 and
// still marks the channel, and the neighbouring channel stays unmarked.
TEST_F(RPulseSetupModelTest, SpinsStayInRangeAndMarkTheirChannel) {
    model.Load(*pulse, false, 0);
    model.Channels[0].Cfg[2] = 1;
    model.WidthSpin(0, false);
    EXPECT_EQ(model.Channels[0].Width(), 1);
    EXPECT_TRUE(model.Channels[0].ChangeObjConfig);
    EXPECT_FALSE(model.Channels[1].ChangeObjConfig);
    model.Channels[0].Cfg[2] = 100;
    model.WidthSpin(0, true);
    EXPECT_EQ(model.Channels[0].Width(), 100);
    model.Channels[1].Cfg[3] = 255;
    model.DelaySpin(1, true);
    EXPECT_EQ(model.Channels[1].Delay(), 255);
    model.Channels[1].Cfg[3] = 0;
    model.DelaySpin(1, false);
    EXPECT_EQ(model.Channels[1].Delay(), 0);
}

// The mark decides whether Write stores the channel, so retyping the same text must not set it.
// EditChange alone does not set it either.
TEST_F(RPulseSetupModelTest, ATypedTimeMarksItsChannelOnlyWhenItsValueChanged) {
    model.Load(*pulse, false, 0);
    const std::string width0 = model.WidthText(0);
    const std::string delay0 = model.DelayText(0);
    const std::string width1 = model.WidthText(1);
    const std::string delay1 = model.DelayText(1);
    model.EditChange();
    model.ReadPulseTimes({width0, delay0, width1, "abc"});
    EXPECT_FALSE(model.Channels[0].ChangeObjConfig) << "the same values typed anew";
    EXPECT_FALSE(model.Channels[1].ChangeObjConfig) << "a time that cannot be read changes nothing";
    // Picks whichever text differs from the one shown, so the value is sure to change.
    model.ReadPulseTimes({width0, delay0, width1, delay1 == "0.5" ? "0.6" : "0.5"});
    EXPECT_FALSE(model.Channels[0].ChangeObjConfig);
    EXPECT_TRUE(model.Channels[1].ChangeObjConfig);
}

// Load's second argument is the online state and its third the current time. Offline, the click
// queues nothing.
TEST_F(RPulseSetupModelTest, TestQueuesThePulseAsShownAndOnlyOnline) {
    model.Load(*pulse, false, 0);
    model.Channels[1].Cfg[2] = 15;
    TTOLKObject* second = pulse->ObjectOfIndex(1);
    model.TestBtnClick(*pulse, 1, 5000);
    EXPECT_TRUE(second->CMD.empty()) << "offline";

    model.Load(*pulse, true, 4000);
    // The width is edited without Write, so the frame below can take 15 just from the model; the
    // device still holds 20.
    model.Channels[1].Cfg[2] = 15;
    pulse->CMDIState = stCMDILost;
    model.TestBtnClick(*pulse, 1, 5000);
    // The last five bytes carry the pulse as shown: width 15 in three bytes, then delay 5 in two,
    // high byte first.
    EXPECT_EQ(second->CMD, (std::vector<uint8_t>{0x06, 0xC7, 0x00, 0x00, 0x0F, 0x00, 0x05}));
    EXPECT_EQ(second->MemStateState, 64);
    // The read time is set 1800 ms back, 5000 - 1800, so the first answer after the pulse is
    // already old enough to be evaluated.
    EXPECT_EQ(model.Channels[1].ReadStateTime, 3200u);
    EXPECT_EQ(model.Channels[1].ReadStateStable, 0);
    EXPECT_EQ(pulse->CMDIState, stCMDIOff);
}

// In MemStateState, 1 asks for a read, 8 is an answered one and 64 is a command waiting to go.
// Asking for a read over 64 would lose the test pulse, and over msChange it would lose a pending
// write, so both are left alone.
TEST_F(RPulseSetupModelTest, ReadAllSparesQueuedCommandsAndPendingWrites) {
    model.Load(*pulse, true, 0);
    TTOLKObject* first = pulse->ObjectOfIndex(0);
    TTOLKObject* second = pulse->ObjectOfIndex(1);
    EXPECT_EQ(first->MemStateState, 1) << "online: the states are read as the dialog opens";
    EXPECT_EQ(pulse->MemConfig.State, 1);
    model.TestBtnClick(*pulse, 0, 2000);
    second->MemStateState = 8;
    pulse->MemConfig.State = msChange;
    pulse->CMDIState = stCMDIActiveMenu;
    model.ReadAllStateButtonClick(*pulse, 3000);
    EXPECT_EQ(first->MemStateState, 64) << "the test pulse is still to be sent";
    EXPECT_EQ(second->MemStateState, 1);
    EXPECT_EQ(model.Channels[1].ReadStateStable, 1);
    EXPECT_EQ(pulse->MemConfig.State, msChange) << "a write still to go";
    EXPECT_EQ(pulse->CMDIState, stCMDIOff);
    // Once the write is done, the same click does request the configuration again.
    pulse->MemConfig.State = msRead;
    model.ReadAllStateButtonClick(*pulse, 3000);
    EXPECT_EQ(pulse->MemConfig.State, 1);
}

TEST_F(RPulseSetupModelTest, PollingEndsOnceStateByteOneSettles) {
    model.Load(*pulse, true, 0);
    TTOLKObject* first = pulse->ObjectOfIndex(0);
    // Sets the channel's read time to 8200, so the timer call at 10200 finds it 2000 ms old and
    // need not wait.
    model.TestBtnClick(*pulse, 0, 10000);
    // A state image the device did not answer (a project file's) is not shown.
    first->MemState = {0x01, 0x07, 0x00, 0x00};
    model.ShowPulseState(*pulse);
    EXPECT_FALSE(model.Channels[0].StateKnown);
    EXPECT_FALSE(model.Channels[0].StateOn);
    // The device answers: closed, 7 tenths left; then open twice with nothing left.
    first->MemStateTime = 46000.5;
    // The time stamp and state 8 together stand for an answer from the device.
    first->MemStateState = 8;
    model.StateGrafikaTimerTimer(*pulse, 10200);
    EXPECT_TRUE(model.Channels[0].StateKnown);
    EXPECT_TRUE(model.Channels[0].StateOn);
    EXPECT_EQ(first->MemStateState, 1) << "the first reading is evaluated at once";
    // Byte one goes from 7 to 0. This first zero reading therefore counts as a change, and two
    // more equal ones are needed before polling ends.
    first->MemState = {0x00, 0x00, 0x00, 0x00};
    first->MemStateState = 8;
    // Just 200 ms after the evaluation at 10200, so the answer is left unevaluated and no new read
    // is requested.
    model.StateGrafikaTimerTimer(*pulse, 10400);
    EXPECT_EQ(first->MemStateState, 8) << "not yet a second old";
    model.StateGrafikaTimerTimer(*pulse, 11400);
    EXPECT_FALSE(model.Channels[0].StateOn);
    EXPECT_EQ(first->MemStateState, 1);
    first->MemStateState = 8;
    model.StateGrafikaTimerTimer(*pulse, 12600);
    EXPECT_EQ(first->MemStateState, 1) << "one equal comparison";
    first->MemStateState = 8;
    model.StateGrafikaTimerTimer(*pulse, 13800);
    EXPECT_EQ(first->MemStateState, 8) << "two equal comparisons: polling ends";
    EXPECT_EQ(model.Channels[0].StateInit, 0);
    // With polling over, a later tick leaves the answered state alone instead of asking again.
    model.StateGrafikaTimerTimer(*pulse, 15000);
    EXPECT_EQ(first->MemStateState, 8);

    // The first byte says closed, but the image is one byte short of the four used above.
    first->MemState = {0x01, 0x00, 0x00};
    model.ShowPulseState(*pulse);
    EXPECT_FALSE(model.Channels[0].StateOn) << "a 3-byte state shows off";
}

TEST_F(RPulseSetupModelTest, DiagnosticLinesFollowTheFirmware) {
    // Temperatures are signed bytes: 0xE7 is -25 and 0xF6 is -10. Voltages are signed 16-bit
    // tenths, high byte first: 0xFF38 is -200, shown as -20.0 V, and 0x007B is 123, shown as 12.3
    // V.
    std::vector<uint8_t> mem = {0x00, 0x00, 0x64, 0xE7, 0x28, 0xF6, 0xFF, 0x38,
                                0x00, 0xF0, 0x00, 0x64, 0x00, 0x7B, 0x04, 0x00};
    const std::vector<std::string> newer = TRPulseSetupModel::DiagnosticLines(mem, 278);
    const std::vector<std::string> expected = {
        "Diagnosticka data:", "HWMaxTime = 10.0 s", "T =-25 °C", "Tmax =40 °C", "Tmin =-10 °C", "U = -20.0 V",
        "Umax = 24.0 V", "Umin = 10.0 V", "Ufw116 = 12.3 V", "?", "ADCfw116 = 1024", " (0x400) >> 0.8 V",
    };
    EXPECT_EQ(newer, expected);
    // Below 278 the last four bytes are shown raw, named by their position in hex: ResC is byte 12
    // and ResF is byte 15. The first eight lines keep their places.
    const std::vector<std::string> older = TRPulseSetupModel::DiagnosticLines(mem, 277);
    EXPECT_EQ(older[8], "ResC = 0x00");
    EXPECT_EQ(older[9], "ResD = 0x7B");
    EXPECT_EQ(older[11], "ResF = 0x00");
    // The separator is looked up at each call, so changing it affects the next lines produced.
    Ctx().decimalSeparator = ',';
    EXPECT_EQ(TRPulseSetupModel::DiagnosticLines(mem, 278)[5], "U = -20,0 V");
    // With 15 bytes instead of 16 there are no lines at all, rather than a partial list.
    mem.pop_back();
    EXPECT_TRUE(TRPulseSetupModel::DiagnosticLines(mem, 278).empty());
}

TEST_F(RPulseSetupModelTest, WriteStoresNamesAndTheChangedConfigurationsOnly) {
    // One configuration is longer than the four bytes the model edits and one is shorter. Write
    // must keep the extra 0x77 and 0x66 and must not lengthen the short one.
    auto device = Pulse({{0x01, 0x80, 10, 5, 0x77, 0x66}, {0x01, 0x80, 20}});
    model.Load(*device, false, 0);
    EXPECT_EQ(model.Channels[1].CfgLength, 3);
    model.Channels[0].Cfg[2] = 30;
    model.Write(*device);
    EXPECT_EQ(device->ObjectOfIndex(0)->MemConfig[2], 10) << "nothing marked";
    // Taken before the second Write, to show that a marked channel whose stored bytes end up equal
    // does not become msChange.
    const int32_t state1 = device->ObjectOfIndex(1)->MemConfigState;
    model.Channels[0].ChangeObjConfig = model.Channels[1].ChangeObjConfig = true;
    // Byte 3 lies beyond the three bytes this object holds, so the 9 is dropped.
    model.Channels[1].Cfg[3] = 9;
    model.Write(*device);
    EXPECT_EQ(device->ObjectOfIndex(0)->MemConfig, (std::vector<uint8_t>{0x01, 0x80, 30, 5, 0x77, 0x66}));
    EXPECT_EQ(device->ObjectOfIndex(1)->MemConfig, (std::vector<uint8_t>{0x01, 0x80, 20})) << "as many as it holds";
    EXPECT_EQ(device->ObjectOfIndex(0)->MemConfigState, msChange);
    EXPECT_EQ(device->ObjectOfIndex(1)->MemConfigState, state1) << "the bytes it holds are as they were: nothing to write";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
