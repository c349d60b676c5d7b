// The light calibration off the air: output steps, the table's order and capacity, the
// clipboard text, the external value typed, the controls' texts, the commands it queues, and
// a device without the regulator of the DALI application controller.
#include "core/devices/lightreg/light_calib.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/firmware_flags.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

class LightCalib : public ::testing::Test {
protected:
    // The configuration and the callback must be in place before Init, which reads the factors and
    // reports an update. Each factor takes two bytes from index 3 on: 40 00 stands for 0x40000000,
    // which is 2.0, 3F 80 for 1.0 and 3F C0 for 1.5.
    void SetUp() override {
        device->FWAbleFnc |= fwMultiObjCmd;
        // Sensor LS0; factors 2.0, 1.0 and 1.5 (upper halves of IEEE singles).
        device->ObjectOfType(83)->MemConfig = {83, 0x81, 0x00, 0x40, 0x00, 0x3F, 0x80, 0x3F, 0xC0};
        // Each update is logged as a bit mask, 1 for utool and 2 for ugrid, so the 3 the tests
        // look for means both at once.
        calib.OnUpdate = [this](bool utool, bool ugrid) { updates.push_back((utool ? 1 : 0) | (ugrid ? 2 : 0)); };
        calib.Init();
    }
    // Only the used rows are collected; the table has a fixed size and its free rows would
    // otherwise show up as outputs.
    std::vector<int> Outputs() const {
        std::vector<int> o;
        for (int i = 0; i < calib.UsedRows(); ++i) o.push_back(calib.Table[static_cast<size_t>(i)].Output);
        return o;
    }
    // The device is declared before calib, which takes its raw pointer on construction, and is
    // therefore also destroyed after it.
    std::unique_ptr<TTOLKElementLuvo2> device = MakeLuvo2Device(0x9E2000, {20});
    TLIGHTCALIB calib{device.get()};
    std::vector<int> updates;
};

TEST_F(LightCalib, InitReadsTheLightConfigurationAndOffersTheOutputs) {
    EXPECT_EQ(calib.LightSensIndex, 0);
    EXPECT_EQ(calib.LightCorr1, 2.0f);
    EXPECT_EQ(calib.LightCorr2, 1.0f);
    EXPECT_EQ(calib.LightCorr3, 1.5f);
    EXPECT_EQ(calib.OutputLevelRQ, 200);
    // Levels count in half percent, so 200 is 100 % and 180 is 90 %. Steps of 20 from 200 down to
    // 0 give the eleven choices, highest first.
    const auto choices = calib.OutputChoices();
    ASSERT_EQ(choices.size(), 11u);
    EXPECT_EQ(choices.front(), (std::pair<int32_t, std::string>{200, "100 %"}));
    EXPECT_EQ(choices[1].first, 180);
    EXPECT_EQ(choices.back(), (std::pair<int32_t, std::string>{0, "0.0 %"}));
    EXPECT_EQ(updates.back(), 3);
    EXPECT_EQ(calib.IntLightText(), "?");
    EXPECT_EQ(calib.ExtLightText(), "");
    EXPECT_EQ(calib.StartCaption(), "Start");

    // Sensor bits 0: LS1 from family 0x9B on, LS0 below; factors the configuration lacks are 1.0.
    struct Case {
        int32_t id;
        std::vector<uint8_t> cfg;
        int32_t index;
    };
    // Sensor bits other than 0 give the index one lower: 0x81 above gives 0 and 0x83 gives 2. The
    // last case has no sensor byte at all and gives the same index as bits 0 in its family.
    for (const Case& c : {Case{0x9E2000, {83, 0x80}, 1}, Case{0x9A2000, {83, 0x80}, 0}, Case{0x9A2000, {83, 0x83}, 2},
                          Case{0x9E2000, {83}, 1}}) {
        auto d = MakeLuvo2Device(c.id, {20});
        d->ObjectOfType(83)->MemConfig = c.cfg;
        TLIGHTCALIB k(d.get());
        k.Init();
        EXPECT_EQ(k.LightSensIndex, c.index) << std::hex << c.id;
        EXPECT_EQ(k.LightCorr1, 1.0f);
        EXPECT_EQ(k.LightCorr3, 1.0f);
    }
}

TEST_F(LightCalib, OutputStepsStayOnTheGridAndInRange) {
    struct Case {
        int32_t from;
        int32_t out;
        bool relative;
        int32_t stored;
    };
    // An absolute 150 is kept, but 155 goes down to 140 and 199 to 180, not to the nearest ten.
    // Values outside 0 to 200 end at the limit, whether given directly, as 230 and -5, or reached
    // by a step, as 0 - 20 and 200 + 20.
    for (const Case c : {Case{200, 150, false, 150}, Case{200, 155, false, 140}, Case{0, -20, true, 0},
                         Case{200, 20, true, 200}, Case{100, 20, true, 120}, Case{100, -20, true, 80},
                         Case{100, 230, false, 200}, Case{100, -5, false, 0}, Case{100, 199, false, 180}}) {
        calib.OutputLevelRQ = c.from;
        calib.ChangeOutput(c.out, c.relative);
        EXPECT_EQ(calib.OutputLevelRQ, c.stored) << c.from << (c.relative ? " + " : " -> ") << c.out;
    }
    EXPECT_EQ(calib.AState, 0) << "an idle sequence is not started by a step";
}

TEST_F(LightCalib, RowsKeepTheOrderOfOutputsAndTheCapacity) {
    // Indexes are given in order of adding, from 0, while rows are placed by output: 80 gets 0,
    // 120 gets 1 and 100 gets 2. The second 100 gets index 3 but lands at position 2, which is
    // what AddRow returns.
    for (uint8_t out : {80, 120, 100}) calib.AddRow(out, 10, 20);
    EXPECT_EQ(Outputs(), (std::vector<int>{80, 100, 120}));
    EXPECT_EQ(calib.AddRow(100, 30, 45.5f), 2) << "after the existing 100";
    EXPECT_EQ(Outputs(), (std::vector<int>{80, 100, 100, 120}));
    const TLIGHTCALIB::TRow& row = calib.Table[2];
    EXPECT_EQ(row.Index, 3) << "one more than the highest index";
    EXPECT_EQ(row.Delta, 15.5f);
    EXPECT_EQ(row.Time, TestCtx().clock->Now());
    EXPECT_EQ(calib.Table[1].Index, 2);
    EXPECT_EQ(calib.AddRow(0, 1, 1), 0);

    calib.DeleteRow(-1);
    // Five rows are in use, so position 5 is the first one past the end.
    calib.DeleteRow(5);
    EXPECT_EQ(calib.UsedRows(), 5) << "no row: nothing changes";
    calib.DeleteRow(0);
    EXPECT_EQ(Outputs(), (std::vector<int>{80, 100, 100, 120}));
    // Deleting moves the later rows up, and the position freed at the end is marked by index -1.
    EXPECT_EQ(calib.Table[4].Index, -1);

    // Full: a 102nd row is refused and the table stays as it was.
    calib.ClearTable();
    // The outputs cycle through 0, 20 up to 200 and start again at i = 11, so most rows are
    // inserted between others instead of appended.
    for (int i = 0; i < TLIGHTCALIB::kTableRows; ++i) EXPECT_GE(calib.AddRow(static_cast<uint8_t>(i % 11 * 20), i, i), 0);
    // This is a copy, taken to compare with after the refused row.
    const auto before = calib.Table;
    EXPECT_EQ(calib.AddRow(100, 1, 2), -1);
    EXPECT_EQ(calib.UsedRows(), TLIGHTCALIB::kTableRows);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(calib.Table[i].Index, before[i].Index);
    EXPECT_EQ(calib.GridCells().size(), 100u) << "at most 100 rows shown";
    EXPECT_EQ(calib.TabelToClipboard().find("102;"), std::string::npos);
    // The clipboard holds all 101 rows although the grid stops at 100. The leading line break ties
    // the match to a row number at the start of a line.
    EXPECT_NE(calib.TabelToClipboard().find("\r\n101;"), std::string::npos);
}

TEST_F(LightCalib, ClipboardAndGridTexts) {
    const std::string header = "index;vystup;senzor[lux];interni[lux];externi[lux];delta[lux];;;\r\n";
    EXPECT_EQ(calib.TabelToClipboard(), header);
    ASSERT_EQ(calib.GridCells().size(), 1u);
    EXPECT_EQ(calib.GridCells()[0], (std::array<std::string, 5>{}));

    calib.AddRow(200, 300, 412.25f);
    calib.AddRow(180, 150, 140);
    // Clipboard rows are numbered by position, so the 180 added second comes first as 1, while the
    // grid shows the stored index in brackets. The raw value is the internal light divided by all
    // three factors: 300 / (2.0 x 1.0 x 1.5) = 100. The delta 412.25 - 300 = 112.25 is shown as
    // 112.3, the half rounded away from zero.
    EXPECT_EQ(calib.TabelToClipboard(), header + "1;90.0 %;50.000;150.000;140.000;-10.0;\r\n" +
                                            "2;100 %;100.000;300.000;412.250;112.3;\r\n");
    EXPECT_EQ(calib.GridCells()[1],
              (std::array<std::string, 5>{"100 % (0)", "100.000", "300.000", "412.250", "112.3"}));

    // A zero factor leaves nothing to divide by: the raw column shows "?".
    calib.LightCorr3 = 0;
    EXPECT_EQ(calib.GridCells()[0][1], "?");
    EXPECT_NE(calib.TabelToClipboard().find("1;90.0 %;?;150.000;"), std::string::npos);
}

TEST_F(LightCalib, TypedExternalValueIsTakenOverAfterThreeSecondsOrOnLeaving) {
    calib.StartStopClick();
    EXPECT_EQ(calib.AState, 10);
    EXPECT_EQ(calib.StartCaption(), "Stop");
    // Waiting for the device after a step (its regulator has not answered).
    calib.AState = 21;
    EXPECT_FALSE(calib.StoreEnabled()) << "no external value yet";

    calib.ExtLightChange("12x");
    EXPECT_EQ(calib.ExtLightColor(), TLIGHTCALIB::TExtColor::Red);
    EXPECT_FALSE(calib.StoreEnabled());
    calib.ExtLightChange("123.5");
    EXPECT_EQ(calib.ExtLightColor(), TLIGHTCALIB::TExtColor::Yellow);
    EXPECT_TRUE(calib.StoreEnabled()) << "a valid pending text";
    // The wait runs from the last change of the text. One millisecond short of three seconds
    // Process leaves the value pending; at exactly 3000 ms it takes it over.
    TestCtx().clock->Advance(2999);
    calib.Process(200);
    EXPECT_TRUE(calib.LightExtChange);
    EXPECT_EQ(calib.LightExtFin, -1);
    TestCtx().clock->Advance(1);
    calib.Process(200);
    EXPECT_FALSE(calib.LightExtChange);
    EXPECT_EQ(calib.LightExtFin, 123.5f);
    EXPECT_EQ(calib.ExtLightText(), "123.500");
    EXPECT_EQ(calib.ExtLightColor(), TLIGHTCALIB::TExtColor::White);

    calib.ExtLightChange("abc");
    // Leaving the field takes the text over without the wait. A text that is no number also
    // discards the 123.5 accepted before, so storing is refused with -1 and no row is added.
    calib.ExtLightExit("abc");
    EXPECT_EQ(calib.LightExtFin, -1) << "no number: unknown";
    EXPECT_FALSE(calib.StoreEnabled());
    EXPECT_EQ(calib.AddStepClick(20), -1);
    EXPECT_EQ(calib.UsedRows(), 0);

    // Events that arrive while the controls are written are not the user's.
    calib.UpdateNow = true;
    calib.ExtLightChange("5");
    calib.StartStopClick();
    EXPECT_FALSE(calib.LightExtChange);
    EXPECT_EQ(calib.AState, 21);
}

TEST_F(LightCalib, StoringTakesAPendingValueAndStepsTheOutput) {
    // The state is set up by hand as if a reading had arrived and the wait for the next one were
    // running. The typed 100 is still pending, and the clock does not move before the click.
    calib.AState = 32;
    calib.ATime = TestCtx().clock->TickMs() + 3000;
    calib.ATimeOn = true;
    calib.LightIntFin = 90;
    calib.ExtLightChange("100");
    EXPECT_EQ(calib.AddStepClick(-20), 0);
    const TLIGHTCALIB::TRow& row = calib.Table[0];
    // The row is stored under the level the readings belong to, 200, before the step changes the
    // requested level to 180.
    EXPECT_EQ(row.Output, 200);
    EXPECT_EQ(row.ExtLight, 100);
    EXPECT_EQ(row.IntLight, 90);
    EXPECT_EQ(calib.OutputLevelRQ, 180);
    EXPECT_EQ(calib.AState, 20) << "the new level is sent";
    EXPECT_EQ(calib.StateText(), "20") << "the reading's wait is over";
    EXPECT_EQ(calib.LightIntFin, -1) << "readings of the old level are forgotten";
    EXPECT_EQ(calib.LightExtFin, -1);
    EXPECT_EQ(updates.back(), 3);
}

TEST_F(LightCalib, WaitsShowTheirSecondsInTheStateCell) {
    EXPECT_EQ(calib.StateText(), "0");
    calib.AState = 22;
    calib.ATime = TestCtx().clock->TickMs() + 5000;
    calib.ATimeOn = true;
    EXPECT_EQ(calib.StateText(), "22 -5s");
    // The remaining time is rounded up: 5000 - 4001 = 999 ms still shows as 1 s. The suffix
    // disappears once nothing is left.
    TestCtx().clock->Advance(4001);
    EXPECT_EQ(calib.StateText(), "22 -1s");
    TestCtx().clock->Advance(999);
    EXPECT_EQ(calib.StateText(), "22");
}

TEST_F(LightCalib, WithoutTheRegulatorOrTheLightObjectNothingStarts) {
    for (std::vector<uint8_t> types : {std::vector<uint8_t>{19}, std::vector<uint8_t>{}}) {
        auto d = MakeLuvo2Device(0x9E2000, types);
        // Multi-object commands are enabled so that the missing type 20 regulator remains as the
        // reason for not starting.
        d->FWAbleFnc |= fwMultiObjCmd;
        TLIGHTCALIB k(d.get());
        k.Init();
        k.StartStopClick();
        for (int i = 0; i < 5; ++i) k.Process(200);
        EXPECT_EQ(k.AState, 0);
        EXPECT_EQ(k.StartCaption(), "Start");
        EXPECT_TRUE(d->ObjMultiCmdCache.empty());
        EXPECT_EQ(d->ObjMultiState, 0);
        for (TTOLKObject* o = d->Objects.get(); o; o = o->Next()) EXPECT_TRUE(o->CMD.empty());
    }
    // A light object missing while the regulator is there: no start either.
    auto d = MakeLuvo2Device(0x9E2000, {20});
    // Changing the type hides the light object from a search for type 83 while the regulator stays
    // in place.
    d->ObjectOfType(83)->ObjType = 67;
    TLIGHTCALIB k(d.get());
    k.Init();
    k.StartStopClick();
    k.Process(200);
    EXPECT_EQ(k.AState, 0);
    EXPECT_TRUE(d->ObjMultiCmdCache.empty());
}

TEST_F(LightCalib, StartAndStopQueueTheirCommands) {
    TTOLKObject* reg = device->ObjectOfType(20);
    calib.StartStopClick();
    // Each Process call moves the sequence one state on: 10 to 11 queues the combined command, 11
    // to 20 passes on, and 20 to 21 queues the level alone on the regulator. State 21 then holds,
    // because no device answers here.
    calib.Process(200);
    EXPECT_EQ(calib.AState, 11);
    EXPECT_EQ(device->ObjMultiState, 32);
    EXPECT_EQ(device->GetCmdForObjectString(true, true, false), "82F1108202A800820440C8000D");
    // Times are in days, so 5.0 / 86400 is five seconds and the tolerance of 1e-9 is below a tenth
    // of a millisecond.
    EXPECT_NEAR(device->CMDIHoldTime, TestCtx().clock->Now() + 5.0 / 86400, 1e-9);
    calib.Process(200);
    EXPECT_EQ(calib.AState, 20);
    calib.Process(200);
    EXPECT_EQ(calib.AState, 21);
    EXPECT_EQ(reg->CMD, (std::vector<uint8_t>{0x04, 0x40, 0xC8, 0x00, 0x0D}));
    EXPECT_EQ(reg->MemStateState, 32);
    calib.Process(200);
    EXPECT_EQ(calib.AState, 21) << "waits for the device";

    // The level is changed without sending it, which shows that the stop command carries the level
    // currently requested: 120 appears as 78 in the text, where the start had C8 for 200.
    calib.OutputLevelRQ = 120;
    calib.StartStopClick();
    EXPECT_EQ(calib.AState, 2);
    calib.Process(200);
    EXPECT_EQ(device->GetCmdForObjectString(true, true, false), "82F1008202A400820440780005");
    EXPECT_EQ(calib.AState, 1);
    EXPECT_EQ(calib.StartCaption(), "Stop");
    calib.Process(200);
    EXPECT_EQ(calib.AState, 0);
    EXPECT_EQ(calib.StartCaption(), "Start");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
