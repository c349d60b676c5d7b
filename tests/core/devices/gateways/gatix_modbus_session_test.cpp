// The session's routines and operations against the simulated gateway: value and block
// reads, the logged reads and writes of the pages, bad replies and bad ranges.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/devices/gateways/gatix_lock_codes.h"
#include "tests/core/devices/gateways/gatix_session_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

// Relay data registers of variant 12: not locked, so they can be written at any time.
constexpr int32_t kData = 2000;

// A value read covers addr and addr + 1. Address 0 is refused like a negative one, and so is
// 65534, whose pair would end at 65535.
TEST_F(GatixSessionTest, AValueReadOutsideTheRegistersGivesMinus3WithoutTrafficOrLog) {
    StartGateway();
    session.ModbusSetHost("");
    for (const int32_t addr : {0, -5, 65534, 65535}) {
        const GatixModbusResult result = Run(session.StartReadValue(addr, 0, "Edge"));
        EXPECT_EQ(result.value, -3) << addr;
        EXPECT_EQ(result.cause, kGatixCauseBadAddress);
    }
    EXPECT_TRUE(view.log.empty());
    EXPECT_TRUE(sim->Requests().empty());

    // The last pair a value read can reach.
    sim->SetReg(65533, 0x0001);
    sim->SetReg(65534, 0x0002);
    // The lower register holds the high word: 0x0001 << 16 | 0x0002 = 0x00010002.
    EXPECT_EQ(Run(session.StartReadValue(65533, 1, "Edge")).value, 0x00010002);
}

// Failed reads return negative values (-1, -3), so a reading with bit 31 set could be taken for
// one. Cleared, 0xFFFFFFFF becomes 0x7FFFFFFF = 2147483647; code that needs the full 32 bits takes
// them from the image.
TEST_F(GatixSessionTest, A32BitReadClearsBit31WhileTheImageKeepsBothWords) {
    StartGateway();
    session.ModbusSetHost("");
    sim->SetReg(300, 0xFFFF);
    sim->SetReg(301, 0xFFFF);
    const GatixModbusResult result = Run(session.StartReadValue(300, 1, "Pair"));
    EXPECT_EQ(result.value, 2147483647);
    EXPECT_EQ(session.ModbusTemp()[300], 0xFFFF);
    EXPECT_EQ(session.ModbusTemp()[301], 0xFFFF);
    EXPECT_EQ(view.log, std::vector<std::string>{"Read 300 - FFFFFFFF - Pair"});
    // The second argument acts as a mask, except that 0 returns the whole pair instead of masking
    // everything away.
    EXPECT_EQ(session.GetModbusTemp32(300, 0), 0xFFFFFFFFu);
    EXPECT_EQ(session.GetModbusTemp32(300, 0x00FF00FF), 0x00FF00FFu);
    EXPECT_EQ(session.GetModbusTempHex(300, true), "$FFFFFFFF");
    EXPECT_EQ(session.GetModbusTempHex(301, false), "$FFFF");
}

TEST_F(GatixSessionTest, ABlockReadStoresEveryRegisterAndLogsThem) {
    StartGateway();
    session.ModbusSetHost("");
    const GatixModbusResult words = Run(session.StartReadBlock(kData, false, "Relays", 3));
    // The result of a block read is its first two registers as one number, here 0x1777 << 16 |
    // 0x177A; the rest has to be taken from the image.
    EXPECT_EQ(words.value, static_cast<int32_t>(GatixModbusSim::BlockWord(kData)) << 16 | GatixModbusSim::BlockWord(kData + 1));
    EXPECT_EQ(view.log.back(), "Read 2000 - 1777,177A,177D, - Relays");
    // The progress stands at the last register read, 2000 + 3 - 1 = 2002, unless the maximum is
    // lower.
    EXPECT_EQ(session.ProgressPosition, std::min(kData + 2, session.ProgressMax));

    Run(session.StartReadBlock(kData, true, "Pairs", 2));
    EXPECT_EQ(view.log.back(), "Read 2000 - 1777177A,177D1780, - Pairs");
    // With the pair flag the count means pairs, so 2 pairs travel as one request for 4 registers.
    EXPECT_EQ(sim->Requests().back().count, 4);
    for (int32_t a = kData; a < kData + 4; ++a) EXPECT_EQ(session.ModbusTemp()[a], GatixModbusSim::BlockWord(a));
}

TEST_F(GatixSessionTest, TheLoggedReadAndWriteOfThePagesUseTheEditsAndLogWhatMoved) {
    StartGateway();
    EXPECT_TRUE(Run(session.StartReadRegsLogged(kData, 3)).value);
    EXPECT_EQ(view.log.back(), "Read 2000 - 1777, 177A, 177D, ");

    // The write takes its words from the session's image, so an edit has to be stored there before
    // the routine starts.
    session.ModbusTemp()[kData] = 0x1234;
    EXPECT_EQ(Run(session.StartWriteRegsLogged(kData, 1)).value, 1);
    EXPECT_EQ(view.log.back(), "Write 2000 - 1234");
    // Modbus function 6 writes a single register and 16 writes several; the routine chooses by the
    // count.
    EXPECT_EQ(sim->Requests().back().function, 6);

    EXPECT_EQ(Run(session.StartWriteRegsLogged(kData, 3)).value, 1);
    EXPECT_EQ(view.log.back(), "Write 2000 - 1234, 177A, 177D, ");
    EXPECT_EQ(sim->Requests().back().function, 16);
    EXPECT_EQ(sim->Regs(kData, 3), (std::vector<uint16_t>{0x1234, 0x177A, 0x177D}));

    // A unit ID the gateway does not answer: three attempts, then the error line.
    session.ModbusUnitIDText = "2";
    const GatixModbusResult result = Run(session.StartReadRegsLogged(kData, 2));
    EXPECT_EQ(result.value, 0);
    // Modbus exception 11 says that the device behind the gateway failed to respond. It arrives as
    // a proper reply, so the cause is an exception and not a missing answer.
    EXPECT_EQ(result.cause, "exception 11");
    EXPECT_EQ(view.log.back(), "Read 2000:2001 -  Error!!!");
    EXPECT_EQ(sim->Requests().back().unit, 2);
}

// Each routine meets each bad reply: it ends with the cause named, after the attempts and
// with the counter the dialog's rules give, and nothing of the image, the map or the
// gateway's identity changes; once the fault is gone, the next check and a retry move the
// same words.
TEST_F(GatixSessionTest, BadRepliesLoseNothingAndARetryMovesTheSameWords) {
    const struct {
        const char* name;
        GatixSimFault fault;
        int32_t code;
        const char* cause;
    } faults[] = {
        {"exception 2", GatixSimFault::Exception, 2, "exception 2"},
        {"exception 4", GatixSimFault::Exception, 4, "exception 4"},
        {"short reply", GatixSimFault::ShortReply, 0, kModbusCauseShortReply},
        {"drop before the reply", GatixSimFault::DropBeforeReply, 0, kModbusCauseDropped},
        {"drop in the reply", GatixSimFault::DropMidReply, 0, kModbusCauseDropped},
        {"silence", GatixSimFault::Silence, 0, kModbusCauseNoAnswer},
    };
    enum class Kind { Value, Block, LoggedRead, LoggedWrite };
    const struct {
        const char* name;
        Kind kind;
        std::function<bool(GatixModbusSession&)> start;
        const char* errorLine;  // nullptr: the routine logs no failure
    } routines[] = {
        {"value read", Kind::Value, [](GatixModbusSession& s) { return s.StartReadValue(kData, 1, "Relay"); },
         "Read 2000 -  error! - Relay"},
        {"block read", Kind::Block, [](GatixModbusSession& s) { return s.StartReadBlock(kData, false, "Relays", 4); },
         "Read 2000 -  error! - Relays"},
        {"logged read", Kind::LoggedRead, [](GatixModbusSession& s) { return s.StartReadRegsLogged(kData, 4); },
         "Read 2000:2003 -  Error!!!"},
        {"logged write", Kind::LoggedWrite, [](GatixModbusSession& s) { return s.StartWriteRegsLogged(kData, 4); },
         nullptr},
    };
    // These words differ from what the simulator holds at 2000 to 2003 (0x1777, 0x177A and so on),
    // so a failed read that stored anything would show in the image. For the write they are the
    // words that must arrive.
    const std::vector<uint16_t> mine = {0xBEEF, 0xBEF0, 0xBEF1, 0xBEF2};

    StartGateway();
    for (const auto& routine : routines) {
        for (const auto& fault : faults) {
            SCOPED_TRACE(std::string(routine.name) + " / " + fault.name);
            // The check comes before the image is filled and the identity is copied, so that
            // nothing it updates is later taken for a change made by the faulty routine.
            ASSERT_EQ(Check().value, 1);
            for (size_t i = 0; i < mine.size(); ++i) session.ModbusTemp()[kData + i] = mine[i];
            const TGatixRegisterImage image = session.ModbusTemp();
            const int32_t variant = session.ModbusAppVariant, version = session.ModbusAppVersion;
            const int32_t deviceId = session.ModbusDeviceID, runState = session.ModbusAppRunState;
            const std::string mapName = session.MBConfigMap.VariantName;
            // Cleared after the check, so that the counts and the log lines below belong to the
            // routine alone.
            sim->ClearRequests();
            view.log.clear();

            const bool drop = fault.fault == GatixSimFault::DropBeforeReply || fault.fault == GatixSimFault::DropMidReply;
            const bool counted = routine.kind == Kind::Value || routine.kind == Kind::Block;
            // Armed for 3 to match the three attempts; with fewer, a later attempt would succeed
            // and the routine would not fail.
            sim->ArmFault(fault.fault, 3, fault.code);
            const GatixModbusResult result = Run(routine.start(session));

            EXPECT_EQ(result.cause, fault.cause);
            EXPECT_EQ(result.outcome, drop ? ModbusOutcome::ConnectionError : ModbusOutcome::Failed);
            // The two kinds of routine report failure differently: value and block reads give -1,
            // the logged routines give 0.
            EXPECT_EQ(result.value, counted ? -1 : 0);
            const std::vector<GatixSimRequest> sent = sim->Requests();
            EXPECT_EQ(sent.size(), drop ? 1u : 3u);
            // The counter does not count the requests sent: after a drop the value and block reads
            // sent one request, yet it stands at 3. The logged routines leave it at 0.
            EXPECT_EQ(session.ModbusRWCnt, counted ? 3 : 0);
            // A dropped connection ends the logged routines where the error escapes: no line.
            const bool logged = routine.errorLine && (counted || !drop);
            // Traced for a drop: the value read still logs its error line, the logged read logs
            // nothing. The logged write has no error line, so its log stays empty for every fault.
            EXPECT_EQ(view.log, logged ? std::vector<std::string>{routine.errorLine} : std::vector<std::string>{});
            if (routine.kind == Kind::LoggedWrite) {
                // Each attempt must repeat the same words; one that differed would leave it open
                // which values the gateway took.
                for (const GatixSimRequest& request : sent) EXPECT_EQ(request.words, mine);
            }
            EXPECT_TRUE(session.ModbusTemp() == image) << "the image changed";
            EXPECT_EQ(session.ModbusAppVariant, variant);
            EXPECT_EQ(session.ModbusAppVersion, version);
            EXPECT_EQ(session.ModbusDeviceID, deviceId);
            EXPECT_EQ(session.ModbusAppRunState, runState);
            EXPECT_EQ(session.MBConfigMap.VariantName, mapName);

            // A drop ends the routine after one request and leaves part of the armed fault unused.
            // It has to go before the check, whose own requests would otherwise run into it.
            sim->ClearFault();
            ASSERT_EQ(Check().value, 1);
            sim->ClearRequests();
            const GatixModbusResult retry = Run(routine.start(session));
            EXPECT_EQ(retry.outcome, ModbusOutcome::Ok);
            // Exactly one request shows that the first attempt succeeded and that nothing of the
            // failed run was still queued.
            ASSERT_EQ(sim->Requests().size(), 1u);
            if (routine.kind == Kind::LoggedWrite) {
                EXPECT_EQ(sim->Requests()[0].words, mine);
                EXPECT_EQ(sim->Regs(kData, 4), mine);
                // The simulator gets its own words back. If its registers kept these ones, the
                // comparison above would pass in the next round even when the write had not
                // arrived.
                for (size_t i = 0; i < mine.size(); ++i) sim->SetReg(kData + static_cast<int32_t>(i), GatixModbusSim::BlockWord(kData + static_cast<int32_t>(i)));
            } else {
                // A value read moves one pair, so 2 registers are compared; the block and the
                // logged read asked for 4.
                const int32_t count = routine.kind == Kind::Value ? 2 : 4;
                for (int32_t a = kData; a < kData + count; ++a) EXPECT_EQ(session.ModbusTemp()[a], sim->Reg(a));
            }
        }
    }
}

// The simulated gateway's lock sequence, as the full write and the clock set drive it.
TEST_F(GatixSessionTest, TheGatewayTakesConfigurationOnlyWhileItsAreaIsUnlocked) {
    StartGateway();
    Check();
    // Writes one register through the image. The value stays in the image even when the gateway
    // refuses it.
    auto write = [this](int32_t addr, uint16_t value) {
        session.ModbusTemp()[addr] = value;
        return Run(session.StartWriteRegsLogged(addr, 1));
    };
    EXPECT_EQ(write(100, 0x0101).cause, "exception 4");  // a relay's configuration
    EXPECT_EQ(write(kData, 0x0101).value, 1);             // its state takes no lock

    EXPECT_EQ(write(98, kGatixUnlockCode).value, 1);
    // The run state in the session comes from a check, so it is read again after each write to
    // register 98: 3 once unlocked, 1 after the run code.
    Check();
    EXPECT_EQ(session.ModbusAppRunState, 3);
    EXPECT_EQ(write(100, 0x0101).value, 1);
    EXPECT_EQ(write(1300, 0x0101).cause, "exception 4");  // a day plan also needs "LockDP"
    EXPECT_EQ(write(97, kGatixUnlockCode).value, 1);
    EXPECT_EQ(write(1300, 0x0101).value, 1);
    EXPECT_EQ(write(97, kGatixSaveLockCode).value, 1);
    EXPECT_EQ(write(1300, 0x0202).cause, "exception 4");

    EXPECT_EQ(write(98, kGatixRunCode).value, 1);
    Check();
    EXPECT_EQ(session.ModbusAppRunState, 1);
    EXPECT_EQ(write(100, 0x0202).cause, "exception 4");
    // The refused 0x0202 is in the image, while the gateway still holds 0x0101 from the unlocked
    // write.
    EXPECT_EQ(sim->Regs(100, 1), std::vector<uint16_t>{0x0101});

    // The clock has a lock of its own.
    EXPECT_EQ(write(80, 2025).cause, "exception 4");
    EXPECT_EQ(write(86, kGatixUnlockCode).value, 1);
    EXPECT_EQ(write(80, 2025).value, 1);
}

// The routines refuse a bad range in different ways: logged reads and writes give 0, block reads
// give -3.
TEST_F(GatixSessionTest, RangesNearTheLastRegisterNeverReachPastTheImage) {
    StartGateway();
    session.ModbusSetHost("");
    sim->SetReg(65535, 0x4242);

    // Logged reads: beyond the image nothing is sent, the last register itself is read.
    EXPECT_EQ(Run(session.StartReadRegsLogged(65530, 10)).value, 0);
    EXPECT_EQ(view.log.back(), "Read 65530:65539 -  Error!!!");
    EXPECT_TRUE(sim->Requests().empty());
    EXPECT_EQ(Run(session.StartReadRegsLogged(65535, 1)).value, 1);
    EXPECT_EQ(session.ModbusTemp()[65535], 0x4242);

    // Blocks of pairs are bounded by the registers they cover.
    EXPECT_EQ(Run(session.StartReadBlock(65530, true, "Pairs", 2)).value, -3);
    // As 3000 single registers this would end at 62999 and fit; as pairs it covers 6000 and would
    // run past 65535.
    EXPECT_EQ(Run(session.StartReadBlock(60000, true, "Pairs", 3000)).value, -3);
    EXPECT_EQ(Run(session.StartReadBlock(1, false, "Block", 0)).value, -3);
    // Four registers from 65529 end at 65532 and pass, while the same block from 65530, ending at
    // 65533, was refused above.
    EXPECT_GE(Run(session.StartReadBlock(65529, true, "Pairs", 2)).value, 0);
    EXPECT_EQ(sim->Requests().back().start, 65529);
    EXPECT_EQ(sim->Requests().back().count, 4);

    // Writes beyond the image send nothing.
    const size_t sent = sim->Requests().size();
    EXPECT_EQ(Run(session.StartWriteRegsLogged(65535, 2)).value, 0);
    EXPECT_EQ(Run(session.StartWriteRegsLogged(-1, 1)).value, 0);
    EXPECT_EQ(Run(session.StartWriteRegsLogged(10, 0)).value, 0);
    EXPECT_EQ(sim->Requests().size(), sent);

    // The low word would be register 65536, which does not exist and counts as 0: 0x4242 << 16 | 0
    // = 0x42420000.
    EXPECT_EQ(session.GetModbusTemp32(65535, 0), 0x42420000u);
    EXPECT_EQ(session.GetModbusTemp32(-1, 0), 0u);
}

TEST_F(GatixSessionTest, OneOperationRunsAtATimeAndPausesFollowTheClock) {
    bool paused = false;
    ASSERT_TRUE(session.StartOperation(GatixModbusOp::Other, [&] {
        session.Pause(200, [&] {
            paused = true;
            session.Finish(7, true);
        });
    }));
    // A start is refused while another operation runs. The return value is the sign of it, and the
    // running operation goes on undisturbed.
    EXPECT_FALSE(session.StartConnectRead(true, false));
    session.Tick();
    // The pause runs on the test clock and is looked at in Tick, so 199 ms must leave the
    // operation waiting and the 200th must end it.
    TestCtx().clock->Advance(199);
    session.Tick();
    EXPECT_TRUE(session.Busy());
    EXPECT_FALSE(paused);
    TestCtx().clock->Advance(1);
    session.Tick();
    EXPECT_FALSE(session.Busy());
    ASSERT_EQ(view.results.size(), 1u);
    EXPECT_EQ(view.results[0].op, GatixModbusOp::Other);
    EXPECT_EQ(view.results[0].value, 7);
    EXPECT_EQ(view.results[0].outcome, ModbusOutcome::Ok);
}

// The step sends no request, sets no pause and does not call Finish. Without an end forced by the
// session it would stay busy and refuse each later start.
TEST_F(GatixSessionTest, AStepThatLeavesNothingToWaitForEndsTheOperation) {
    ASSERT_TRUE(session.StartOperation(GatixModbusOp::Other, [] {}));
    session.Tick();
    EXPECT_FALSE(session.Busy());
    ASSERT_TRUE(session.LastResult());
    EXPECT_EQ(session.LastResult()->outcome, ModbusOutcome::Failed);
}

TEST_F(GatixSessionTest, ClosingDuringASilentRequestDoesNotWaitForTheTimeOut) {
    StartGateway().ArmFault(GatixSimFault::Silence, 1);
    auto closing = std::make_unique<GatixModbusSession>(&view);
    closing->ModbusIPAddressText = sim->HostText();
    // Much longer than the 2 seconds allowed below, so a close that waited for the time-out would
    // fail the test.
    closing->AnswerTimeoutMs = 30000;
    ASSERT_TRUE(closing->StartReadRegsLogged(kData, 1));
    closing->Tick();
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits in real time until the request has reached the simulator; closing earlier might meet a
    // session that is not yet waiting for an answer. The 5 second limit keeps a lost request from
    // hanging the test.
    while (sim->Requests().empty() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(sim->Requests().size(), 1u);
    const auto start = std::chrono::steady_clock::now();
    // Destroying the session is the step under test: it has to abandon the request still in
    // flight.
    closing.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
