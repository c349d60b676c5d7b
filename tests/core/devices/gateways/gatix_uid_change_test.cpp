// Giving the gateway a new unit ID, against the simulated gateway on the fake clock.
#include "core/devices/gateways/gatix_uid_change.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/devices/gateways/gatix_lock_codes.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/setup/typed_value.h"
#include "tests/core/devices/gateways/gatix_transfer_fixture.h"
#include "tests/support/english_language.h"

namespace VORNA_UNITY_ID {

namespace {

// Takes a new unit ID from the typed answer to the gateway's replies. The first test feeds
// TakeNewUnitId alone; the others begin with StartChecked, which leaves the request log empty and
// the ID at 1, then start a change and drive the session with Run or Tick. A change is three
// writes in a fixed order: the unlock code to register 98, the ID to 96 and, after 1000 ms on the
// fake clock, the run code to 98. The checks set the writes the simulator received against the
// messages, run state and unit ID text left behind.
class GatixUIDChangeTest : public GatixTransferTest {
protected:
    static std::string Message(const char* name) { return LngText(nullptr, std::string("Gatix/Config/ModbusSheet/") + name); }

    // "start=value@unit" of each write the gateway received.
    std::vector<std::string> WritesWithUnits() const {
        std::vector<std::string> texts;
        for (const GatixSimRequest& request : Writes()) {
            char value[8];
            // Four hex digits and the terminator fit the buffer. A request without words prints as
            // 0000, the same as a written zero. Register and unit stay decimal, so 247 written to
            // 96 under unit 1 reads "96=00F7@1".
            std::snprintf(value, sizeof value, "%04X", request.words.empty() ? 0u : request.words[0]);
            texts.push_back(std::to_string(request.start) + "=" + value + "@" + std::to_string(request.unit));
        }
        return texts;
    }
};

TEST(GatixNewUnitId, OnlyTheIdsTheProtocolCanAddressAreTaken) {
    std::string error;
    // This test does not use the fixture, so it loads the English texts itself; the sentence
    // expected for an unreadable answer depends on them.
    Ctx().lngDocument = EnglishLanguageFile(error);
    ASSERT_NE(Ctx().lngDocument, nullptr) << error;
    // The answer is compared with the current ID as text, not as a number: "1" against "1" is
    // Unchanged, while "01" is Valid with ID 1. Unchanged and Invalid both leave unitId at 0,
    // which is outside 1 to 247. 65537 must end at 247; cut to 16 bits it would pass as 1.
    const struct {
        const char* answer;
        const char* current;
        TTypedTake take;
        GatixNewUnitIdKind kind;
        int32_t unitId;
    } cases[] = {
        {"1", "1", TTypedTake::Taken, GatixNewUnitIdKind::Unchanged, 0},
        {"", "", TTypedTake::Taken, GatixNewUnitIdKind::Unchanged, 0},
        {"17", "1", TTypedTake::Taken, GatixNewUnitIdKind::Valid, 17},
        {"247", "1", TTypedTake::Taken, GatixNewUnitIdKind::Valid, 247},
        {"$F7", "1", TTypedTake::Taken, GatixNewUnitIdKind::Valid, 247},
        {"01", "1", TTypedTake::Taken, GatixNewUnitIdKind::Valid, 1},
        {" 23 ", "1", TTypedTake::Taken, GatixNewUnitIdKind::Valid, 23},
        // A number the gateway cannot take keeps the nearest ID it can, said before it is written.
        {"0", "1", TTypedTake::Kept, GatixNewUnitIdKind::Valid, 1},
        {"-3", "1", TTypedTake::Kept, GatixNewUnitIdKind::Valid, 1},
        // Above 247 the gateway could not be reached again to change it back.
        {"248", "1", TTypedTake::Kept, GatixNewUnitIdKind::Valid, 247},
        {"255", "1", TTypedTake::Kept, GatixNewUnitIdKind::Valid, 247},
        {"300", "1", TTypedTake::Kept, GatixNewUnitIdKind::Valid, 247},
        {"65537", "1", TTypedTake::Kept, GatixNewUnitIdKind::Valid, 247},
        // No number: nothing taken, the box stays on it.
        {"abc", "1", TTypedTake::Unreadable, GatixNewUnitIdKind::Invalid, 0},
        {"", "1", TTypedTake::Unreadable, GatixNewUnitIdKind::Invalid, 0},
        {"1.5", "1", TTypedTake::Unreadable, GatixNewUnitIdKind::Invalid, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " against " + c.current);
        GatixNewUnitId taken;
        const TTypedOutcome outcome = TakeNewUnitId(c.answer, c.current, taken);
        EXPECT_EQ(outcome.Take, c.take);
        EXPECT_EQ(taken.kind, c.kind);
        EXPECT_EQ(taken.unitId, c.unitId);
        // Only a corrected number has to be shown back to the user: "300" is taken as 247, so
        // Shown must read "247".
        if (c.take == TTypedTake::Kept) {
            EXPECT_EQ(outcome.Shown, std::to_string(c.unitId));
        }
        if (c.take == TTypedTake::Unreadable) {
            EXPECT_EQ(outcome.Text, "\"" + std::string(c.answer) +
                                        "\" is not a unit ID: type a number from 1 to 247, or press Cancel to leave "
                                        "the gateway as it is.");
        }
    }
}

TEST_F(GatixUIDChangeTest, TheNewIdIsWrittenInsideTheLockAndAnsweredAfterTheRunCode) {
    StartChecked(12);

    const GatixModbusResult result = Run(StartGatixUIDChange(session, 247));

    EXPECT_EQ(result.value, 1);
    EXPECT_EQ(result.outcome, ModbusOutcome::Ok);
    // All three under the old ID: the gateway takes the new one over when it resumes.
    EXPECT_EQ(WritesWithUnits(), (std::vector<std::string>{"98=55AA@1", "96=00F7@1", "98=5AA5@1"}));
    // Function 6 writes a single register, so the ID goes out as one word of its own and not as
    // part of a block.
    EXPECT_EQ(Writes().at(1).function, 6);
    EXPECT_EQ(pauses, (std::vector<Pause>{{1000, 2}})) << "the run code waits 1000 ms after the unit ID";
    EXPECT_EQ(view.log, (std::vector<std::string>{"Write 98 - 55AA - Unlock ", "Write 96 - 00F7 - UnitID ",
                                                  "Write 98 - 5AA5 - Lock "}));
    EXPECT_EQ(view.messages, std::vector<std::string>{Message("WriteUIDDone")});
    EXPECT_EQ(view.hooks, std::vector<std::string>{"GridsToModbusTemp"});
    // The edit takes the new ID only after the whole sequence has succeeded; the failure tests
    // below expect the old text.
    EXPECT_EQ(session.ModbusUnitIDText, "247");
    EXPECT_EQ(sim->Reg(98), kGatixRunCode);
    EXPECT_EQ(session.ModbusAppRunState, 1) << "running again, without the TCP pipe as before";

    // The next check goes out under the new ID, and the gateway answers it.
    sim->ClearRequests();
    // The log was cleared first, so the front request belongs to this check and not to the writes
    // sent under unit 1.
    EXPECT_EQ(Check().value, 1);
    ASSERT_FALSE(sim->Requests().empty());
    EXPECT_EQ(sim->Requests().front().unit, 247);
}

TEST_F(GatixUIDChangeTest, TheRunCodeIsNotSentBeforeTheSecondIsOver) {
    StartChecked(12);
    ASSERT_TRUE(StartGatixUIDChange(session, 17));
    // The fake clock stands still here, so the limit runs on the real clock: a session that
    // neither pauses nor finishes ends the loop after 20 seconds instead of hanging the test.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!session.PauseDeadline() && session.Busy() && std::chrono::steady_clock::now() < giveUp) session.Tick();
    ASSERT_TRUE(session.PauseDeadline());

    // One millisecond short of the pause. The ticks give the session 50 chances to send the run
    // code too early.
    TestCtx().clock->Advance(999);
    for (int i = 0; i < 50; ++i) session.Tick();
    EXPECT_EQ(Writes().size(), 2u) << "unlock and unit ID only";
    EXPECT_TRUE(session.Busy());

    // This completes the 1000 ms. The change is already started, so Run gets a plain true in place
    // of the start's return value and only drives it to the end.
    TestCtx().clock->Advance(1);
    EXPECT_EQ(Run(true).value, 1);
    EXPECT_EQ(WritesWithUnits(), (std::vector<std::string>{"98=55AA@1", "96=0011@1", "98=5AA5@1"}));
}

// The client keeps the unit ID it last reached the gateway under, whatever the edit says now.
TEST_F(GatixUIDChangeTest, TheWritesGoToTheIdTheClientLastUsed) {
    StartChecked(12);
    // The edit now disagrees with the ID in use. The writes must still carry unit 1; under 5 they
    // would miss the gateway. On success the text becomes the new ID, so the 5 is lost.
    session.ModbusUnitIDText = "5";

    EXPECT_EQ(Run(StartGatixUIDChange(session, 9)).value, 1);

    EXPECT_EQ(WritesWithUnits(), (std::vector<std::string>{"98=55AA@1", "96=0009@1", "98=5AA5@1"}));
    EXPECT_EQ(session.ModbusUnitIDText, "9");
}

TEST_F(GatixUIDChangeTest, AFailedStepStopsTheRestAndEndsInWriteError) {
    // start and word pick the write that fails. It stands three times in the expected list because
    // it is sent three times before the change gives up. Nothing after it may follow. A refused
    // unlock leaves the run code in register 98; a later failure leaves the unlock code there.
    const struct {
        const char* what;
        int start;
        uint16_t word;
        std::vector<std::string> writes;
        uint16_t lockAfter;
    } cases[] = {
        {"the unlock", 98, kGatixUnlockCode, {"98=55AA@1", "98=55AA@1", "98=55AA@1"}, kGatixRunCode},
        // The gateway is left unlocked: resuming it would not undo the failure.
        {"the unit ID", 96, 17, {"98=55AA@1", "96=0011@1", "96=0011@1", "96=0011@1"}, kGatixUnlockCode},
        {"the run code", 98, kGatixRunCode,
         {"98=55AA@1", "96=0011@1", "98=5AA5@1", "98=5AA5@1", "98=5AA5@1"}, kGatixUnlockCode},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartChecked(12);
        pauses.clear();
        // Unlock and run code go to the same register, so the word must be compared too. The
        // lambda holds copies of both values because the simulator calls it later, while Run is
        // working. The three faults use up the three attempts, and the 4 comes back in the cause
        // as "exception 4".
        sim->ArmFaultOn(GatixSimFault::Exception, 3, 4, [start = c.start, word = c.word](const GatixSimRequest& request) {
            return request.function == 6 && request.start == start && request.words.at(0) == word;
        });

        const GatixModbusResult result = Run(StartGatixUIDChange(session, 17));

        EXPECT_EQ(result.value, 0);
        EXPECT_EQ(result.cause, "exception 4");
        EXPECT_EQ(WritesWithUnits(), c.writes);
        EXPECT_EQ(sim->Reg(98), c.lockAfter);
        // Run state 3 goes with a gateway left unlocked, 1 with a running one.
        EXPECT_EQ(session.ModbusAppRunState, c.lockAfter == kGatixUnlockCode ? 3 : 1) << "the panel shows what the gateway does";
        EXPECT_EQ(view.messages, std::vector<std::string>{Message("WriteError")});
        EXPECT_EQ(session.ModbusUnitIDText, "1") << "the edit keeps the old ID";
    }
}

TEST_F(GatixUIDChangeTest, GridsThatCannotBePutIntoTheImageStopItBeforeAnyTraffic) {
    StartChecked(12);
    // The grids are put into the image before the unlock. A failure here therefore leaves the
    // gateway running and untouched, with an empty request log.
    view.gridsToImage = [] { return false; };

    const GatixModbusResult result = Run(StartGatixUIDChange(session, 17));

    EXPECT_EQ(result.value, 0);
    EXPECT_TRUE(sim->Requests().empty());
    EXPECT_EQ(view.messages, std::vector<std::string>{Message("WriteError")});
    EXPECT_EQ(session.ModbusUnitIDText, "1");
}

TEST_F(GatixUIDChangeTest, AnIdOutsideTheRangeStartsNothing) {
    StartChecked(12);
    // 0 and 248 lie just outside the range. Unlike the typed answer, which is moved to the nearest
    // ID, a wrong number here is refused by the start itself: it returns false and the session
    // stays idle.
    for (const int32_t unitId : {0, 248, 300})
        EXPECT_FALSE(StartGatixUIDChange(session, unitId)) << unitId;
    EXPECT_FALSE(session.Busy());
    EXPECT_TRUE(sim->Requests().empty());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
