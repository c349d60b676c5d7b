// The gateway clock: its read and set against the simulated gateway, and the clock
// controls' model.
#include <gtest/gtest.h>

#include "core/devices/gateways/gatix_lock_codes.h"
#include "core/model/language.h"
#include "tests/core/devices/gateways/gatix_transfer_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

// Drives the session's clock read and clock set against a simulated gateway on the fake clock, and
// checks the requests sent, the log, the messages and the state left behind. A second fixture
// needs no gateway: it calls MakeRTCView directly with a register map, the gateway time, the PC
// time of the read and the present time. Both halves meet in the rule that a read yields a pair of
// times, and that texts, colours and buttons follow from that pair and the map. Times are
// TDateTime values counted in days, so one second is 1/86400.
constexpr double kSecond = 1.0 / 86400.0;

const CalendarTime kPcTime{2025, 3, 4, 5, 6, 7, 0};

class GatixClockTest : public GatixTransferTest {
protected:
    std::string Message(const char* name) const { return LngText(nullptr, std::string("Gatix/Config/ModbusSheet/") + name); }
};

TEST_F(GatixClockTest, TheClockSetWritesThePcTimeInsideItsLock) {
    StartChecked(12);
    TestCtx().clock->SetNow(CalendarToDateTime(kPcTime));

    const GatixModbusResult result = Run(session.StartRTCReset());

    EXPECT_EQ(result.op, GatixModbusOp::RTCReset);
    EXPECT_EQ(result.value, 1);
    EXPECT_EQ(result.outcome, ModbusOutcome::Ok);
    const std::vector<GatixSimRequest> writes = Writes();
    // Each entry is start/count. The order matters: unlock through 86, then the six clock words
    // from 80 in one request, then 86 again to save and lock.
    EXPECT_EQ(StartsAndCounts(writes), (std::vector<std::string>{"86/1", "80/6", "86/1"}));
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[1].words, (std::vector<uint16_t>{2025, 3, 4, 5, 6, 7}));
    EXPECT_EQ(writes[1].function, 16);
    // Run records how many requests the gateway had received when a pause began. That number must
    // equal the zero-based index of the clock write, which puts the 200 ms after the unlock and
    // directly before the write: for a write at index 5, requests 0 to 4 had arrived.
    const int32_t clockWrite = IndexOf(sim->Requests(), 16, 80);
    EXPECT_EQ(pauses, (std::vector<Pause>{{200, static_cast<size_t>(clockWrite)}}));
    EXPECT_EQ(sim->Clock(), kPcTime);
    EXPECT_EQ(sim->Reg(86), kGatixSaveLockCode);

    std::vector<std::string> writeLines;
    for (const std::string& line : view.log)
        if (line.starts_with("Write ")) writeLines.push_back(line);
    EXPECT_EQ(writeLines, (std::vector<std::string>{"Write 86 - 55AA - Unlock RTC", "Write 80 - 07E9, 0003, 0004, 0005, 0006, 0007, ",
                                                    "Write 86 - A55A - Save and Lock RTC"}));
    EXPECT_EQ(view.messages, std::vector<std::string>{Message("WriteDone")});

    // The closing check read the new time: the gateway is 0.2 s (the pause) behind the PC.
    EXPECT_EQ(session.RTC_DeviceTime, CalendarToDateTime(kPcTime));
    EXPECT_EQ(view.clockModes.back(), 1);
    const GatixRTCView clock = session.RTCView();
    // A lag below one second counts as 0, and for so small a difference the text holds only the PC
    // part.
    EXPECT_EQ(clock.differenceSeconds, 0);
    EXPECT_EQ(clock.deltaText, "    (PC: 05:06:07)");
    EXPECT_FALSE(clock.setButtonVisible);
    EXPECT_TRUE(clock.deltaVisible);
    EXPECT_EQ(session.ProgressPosition, 999);
}

// WriteDone only when the unlock, the write and the lock all went through.
TEST_F(GatixClockTest, AClockSetWithARefusedStepEndsInWriteError) {
    // A refused step is tried three times, and the closing write to 86 still follows a refused
    // clock write, so the gateway is not left unlocked. When the unlock is refused, no 80/6
    // appears at all: the clock registers are not touched without it.
    const struct {
        const char* what;
        int start;
        uint16_t firstWord;
        std::vector<std::string> writes;
    } cases[] = {
        {"the clock write", 80, 2025, {"86/1", "80/6", "80/6", "80/6", "86/1"}},
        {"the unlock", 86, kGatixUnlockCode, {"86/1", "86/1", "86/1", "86/1"}},
        {"the save and lock", 86, kGatixSaveLockCode, {"86/1", "80/6", "86/1", "86/1", "86/1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartChecked(12);
        TestCtx().clock->SetNow(CalendarToDateTime(kPcTime));
        // Function 3 is the Modbus register read, so only writes are refused. The first word is
        // compared as well as the start because the unlock and the lock both go to register 86 and
        // differ only in their code.
        sim->ArmFaultOn(GatixSimFault::Exception, 3, 4, [start = c.start, word = c.firstWord](const GatixSimRequest& request) {
            return request.function != 3 && request.start == start && request.words.at(0) == word;
        });

        const GatixModbusResult result = Run(session.StartRTCReset());

        EXPECT_EQ(result.value, 0);
        EXPECT_EQ(result.cause, "exception 4");
        EXPECT_EQ(StartsAndCounts(Writes()), c.writes);
        EXPECT_EQ(view.messages, std::vector<std::string>{Message("WriteError")});
        // In these two cases no clock write was accepted, so the simulated clock still holds its
        // 2024 time. In the third case the clock write had already gone through before the lock
        // was refused.
        if (c.start == 80 || c.firstWord == kGatixUnlockCode) {
            EXPECT_EQ(sim->Clock(), (CalendarTime{2024, 5, 6, 7, 8, 9, 0}));
        }
    }
}

TEST_F(GatixClockTest, TheClockSetStartsOnlyWithAClockAndItsLock) {
    // Called directly and not through Run, which expects the operation to have started.
    EXPECT_FALSE(session.StartRTCReset()) << "no map yet";
    StartChecked(16);
    EXPECT_FALSE(session.StartRTCReset());
    EXPECT_FALSE(session.Busy());
    EXPECT_TRUE(Writes().empty());
}

TEST_F(GatixClockTest, TheClockReadTakesTheGatewayTimeAndAFailedOneSaysSoOnce) {
    StartChecked(12);
    sim->SetClock({2023, 1, 2, 3, 4, 5, 0});
    GatixModbusResult result = Run(session.StartRTCRead());
    EXPECT_EQ(result.op, GatixModbusOp::RTCRead);
    EXPECT_EQ(result.value, 1);
    EXPECT_EQ(session.RTC_DeviceTime, CalendarToDateTime({2023, 1, 2, 3, 4, 5, 0}));
    // Exact equality works because the fake clock moves only when a test or a recorded pause
    // advances it.
    EXPECT_EQ(session.RTC_LocalTime, Ctx().clock().Now());
    EXPECT_EQ(session.ProgressPosition, 999);
    EXPECT_TRUE(view.messages.empty());

    session.ModbusUnitIDText = "7";  // a unit the gateway does not answer
    result = Run(session.StartRTCRead());
    // A failed read ends with -1, while a failed clock set ends with 0.
    EXPECT_EQ(result.value, -1);
    EXPECT_EQ(view.messages, std::vector<std::string>{Message("ReadError")});
    EXPECT_EQ(session.RTCView().pickerText, "--:--:-- --.--.----") << "what was read before is forgotten";
}

// Clock registers that hold no date (a gateway whose clock was never set, or lost it) are read
// without an error; the date is unknown, never a moment of 1899, and the clock may be set.
TEST_F(GatixClockTest, AClockWithoutAValidDateIsShownAsUnknown) {
    // One row is all zeros, one has month 13, and one has 30 February together with hour 25. The
    // months 0, 13 and 2 differ, so they can name the row in a failure.
    const CalendarTime noDates[] = {{0, 0, 0, 0, 0, 0, 0}, {2024, 13, 1, 0, 0, 0, 0}, {2024, 2, 30, 25, 0, 0, 0}};
    StartChecked(12);
    for (const CalendarTime& registers : noDates) {
        SCOPED_TRACE(registers.month);
        sim->SetClock(registers);
        view.messages.clear();
        EXPECT_EQ(Run(session.StartRTCRead()).value, 1);
        EXPECT_TRUE(view.messages.empty());
        // Zero stands for "no time known". RTCView tells a clock without a date from a clock not
        // yet read by the local time, which a successful read stores in both cases.
        EXPECT_EQ(session.RTC_DeviceTime, 0);
        const GatixRTCView shown = session.RTCView();
        EXPECT_EQ(shown.pickerText, LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusRTCUnknown"));
        EXPECT_EQ(shown.gatewayTime, 0);
        EXPECT_TRUE(shown.deltaText.starts_with(Message("ModbusRTCInvalid") + "    (PC: ")) << shown.deltaText;
        EXPECT_EQ(shown.deltaColour, GatixRTCColour::Red);
        EXPECT_TRUE(shown.setButtonVisible);
    }
}

// --- the clock controls' model ---

class GatixRTCViewTest : public GatixSessionTest {
protected:
    // The base SetUp comes first because it loads the language and puts variants.xml in the
    // program folder, where the layout is looked up.
    void SetUp() override {
        GatixSessionTest::SetUp();
        clockMap = Layout(12, 15);
    }

    TZ9GatixCfgRegMap clockMap;
    // PC time at the moment of the read. The offset is measured against this value and not against
    // the later present time, otherwise waiting after a read would look like clock drift.
    const TDateTime local = CalendarToDateTime({2025, 3, 4, 12, 0, 0, 0});
    // Half a minute after the read.
    const TDateTime now = local + 30 * kSecond;
};

TEST_F(GatixRTCViewTest, TheDifferenceTextColourAndSetButtonFollowTheGatewaysOffset) {
    const std::string invalid = LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusRTCInvalid");
    // The rows sit around the limits: 10 s is shown but needs no set button, 61 s is blue with the
    // button, 600 s is still blue and 601 s red, 7200 s is still spelled out and 7201 s is
    // reported as invalid. The sign is put before the parts: -3725 s is 1 h, 2 min and 5 s with a
    // leading minus.
    const struct {
        int32_t seconds;  // gateway minus PC
        std::string text;
        GatixRTCColour colour;
        bool setButton;
    } cases[] = {
        {-9, "", GatixRTCColour::WindowText, false},
        {0, "", GatixRTCColour::WindowText, false},
        {10, "0 min 10s", GatixRTCColour::WindowText, false},
        {61, "1 min 1s", GatixRTCColour::Blue, true},
        {-61, "- 1 min 1s", GatixRTCColour::Blue, true},
        {600, "10 min 0s", GatixRTCColour::Blue, true},
        {601, "10 min 1s", GatixRTCColour::Red, true},
        {-3725, "- 1 h 2 min 5s", GatixRTCColour::Red, true},
        {7200, "2 h 0 min 0s", GatixRTCColour::Red, true},
        {3 * 3600, invalid, GatixRTCColour::Red, true},
        {-7201, invalid, GatixRTCColour::Red, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        const GatixRTCView view = MakeRTCView(clockMap, local + c.seconds * kSecond, local, now);
        EXPECT_EQ(view.differenceSeconds, c.seconds);
        EXPECT_EQ(view.deltaText, c.text + "    (PC: 12:00:30)");
        EXPECT_EQ(view.deltaColour, c.colour);
        EXPECT_EQ(view.setButtonVisible, c.setButton);
        EXPECT_TRUE(view.deltaVisible);
    }
    // The picker runs the gateway time on to now.
    EXPECT_EQ(MakeRTCView(clockMap, local + 61 * kSecond, local, now).pickerText, "12:01:31 4.3.2025");
}

TEST_F(GatixRTCViewTest, WhatIsShownFollowsTheMapAndWhatWasRead) {
    TZ9GatixCfgRegMap withoutLock = clockMap;
    // Emptying register 86 removes the clock lock. The clock can then still be read and shown, but
    // it can't be set, and the difference is hidden too.
    withoutLock.MBCfg[86] = {};
    TZ9GatixCfgRegMap apart = clockMap;
    apart.MBCfg[85] = {};
    // Moves the second from 85 to 87. The clock is read and written as one run of six registers
    // from the year on, so a map with a gap counts as having no clock.
    SetMBCfgReg(apart, 87, 1, rkSecond, "Second", false);
    const TDateTime device = local + 100 * kSecond;
    const std::string unknown = LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusRTCUnknown");
    // A device time of 0 has two meanings: with local 0 nothing was read, and with a local time
    // set the registers held no date. The 100 s offset is large enough for the set button, so a
    // false there comes from the map or the missing read. The picker shows 12:00:00 plus 100 s
    // plus 30 s, which is 12:02:10.
    const struct {
        const char* what;
        TZ9GatixCfgRegMap map;
        TDateTime device, local;
        bool available, settable, delta, setButton;
        std::string picker;
    } cases[] = {
        {"read", clockMap, device, local, true, true, true, true, "12:02:10 4.3.2025"},
        {"not read", clockMap, 0, 0, true, true, false, false, "--:--:-- --.--.----"},
        {"read, but no date", clockMap, 0, local, true, true, true, true, unknown},
        {"read, but no date, no clock lock", withoutLock, 0, local, true, false, false, false, unknown},
        {"no clock lock", withoutLock, device, local, true, false, false, false, "12:02:10 4.3.2025"},
        {"no clock", TZ9GatixCfgRegMap{}, device, local, false, false, false, false, "--:--:-- --.--.----"},
        {"second not 5 above the year", apart, device, local, false, false, false, false, "--:--:-- --.--.----"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const GatixRTCView view = MakeRTCView(c.map, c.device, c.local, now);
        EXPECT_EQ(view.available, c.available);
        EXPECT_EQ(view.settable, c.settable);
        // Label, picker and read button depend on the map alone, so they are there before the
        // first read.
        EXPECT_EQ(view.labelVisible, c.available);
        EXPECT_EQ(view.pickerVisible, c.available);
        EXPECT_EQ(view.readButtonVisible, c.available);
        EXPECT_EQ(view.deltaVisible, c.delta);
        EXPECT_EQ(view.setButtonVisible, c.setButton);
        EXPECT_EQ(view.pickerText, c.picker);
        EXPECT_EQ(view.labelText, LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusRTC"));
        EXPECT_EQ(view.setButtonText, LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusRTCSetBtn"));
        EXPECT_EQ(view.setButtonHint, LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusRTCSetBtnHint"));
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
