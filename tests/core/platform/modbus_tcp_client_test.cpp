/*
 * Runs the Modbus client over loopback against a simulated gateway. Transact submits a request,
 * then polls until the client hands over the reply, and the tests compare that reply with what the
 * simulator logged or with the fault armed on it beforehand. Connection trouble, bad answers and
 * requests out of range come back as a reply with an outcome and a cause, while Submit itself
 * still accepts them. The last test destroys a client in the middle of a wait.
 */
#include "core/platform/modbus_tcp_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "tests/sim/gatix_modbus_sim.h"
#include "tests/sim/loopback_listener.h"

namespace VORNA_UNITY_ID {

namespace {

using SteadyClock = std::chrono::steady_clock;

class ModbusTcpClientTest : public testing::Test {
protected:
    void SetUp() override {
        sim = std::make_unique<GatixModbusSim>(TZ9GatixCfgRegMap{});
        ASSERT_TRUE(sim->Start());
        target.host = "127.0.0.1";
        // The port is known only once the simulator has started, so this must follow Start.
        target.port = sim->Port();
        target.connectTimeoutMs = 1000;
        target.answerTimeoutMs = 1000;  // real time: room for a loaded test machine
    }

    // Sends one request and waits for its reply. The second Submit must be refused even if the
    // first has already been answered, because that reply has not been taken yet.
    ModbusReply Transact(const ModbusRequest& request) {
        EXPECT_TRUE(client.Submit(target, request));
        EXPECT_FALSE(client.Submit(target, request)) << "one request at a time";
        // Five seconds leaves room for the 1000 ms connect and 1000 ms answer time-outs, so a
        // client that hangs fails the test instead of blocking it.
        const auto giveUp = SteadyClock::now() + std::chrono::seconds(5);
        while (SteadyClock::now() < giveUp) {
            if (std::optional<ModbusReply> reply = client.TakeReply()) return *reply;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "no reply";
        return {};
    }

    static ModbusRequest Read(int32_t start, int32_t count) {
        return {ModbusFunction::ReadHoldingRegisters, start, count, {}};
    }

    std::unique_ptr<GatixModbusSim> sim;
    ModbusTarget target;
    // Declared last and so destroyed first: the client is gone before the simulator it may be
    // talking to.
    ModbusTcpClient client;
};

TEST_F(ModbusTcpClientTest, ReadsAndWritesOnTheWorkerThread) {
    sim->SetReg(90, 12);
    sim->SetReg(91, 20);
    sim->SetReg(92, 15);
    const ModbusReply read = Transact(Read(90, 3));
    EXPECT_EQ(read.outcome, ModbusOutcome::Ok);
    EXPECT_EQ(read.words, (std::vector<uint16_t>{12, 20, 15}));
    EXPECT_FALSE(client.Busy());

    EXPECT_EQ(Transact({ModbusFunction::WriteSingleRegister, 2000, 1, {0x1234}}).outcome, ModbusOutcome::Ok);
    EXPECT_EQ(Transact({ModbusFunction::WriteMultipleRegisters, 2001, 2, {0xAAAA, 0x5555}}).outcome, ModbusOutcome::Ok);
    // Register 2000 comes from the single write, 2001 and 2002 from the multiple write, so the two
    // must not overlap.
    EXPECT_EQ(sim->Regs(2000, 3), (std::vector<uint16_t>{0x1234, 0xAAAA, 0x5555}));

    const std::vector<GatixSimRequest> sent = sim->Requests();
    // Three requests for three calls: the second Submit that Transact tries each time never
    // reached the gateway.
    ASSERT_EQ(sent.size(), 3u);
    // 3, 6 and 16 are the Modbus function codes for reading holding registers, writing one
    // register and writing several.
    EXPECT_EQ(sent[0].function, 3);
    EXPECT_EQ(sent[1].function, 6);
    EXPECT_EQ(sent[2].function, 16);
    EXPECT_EQ(sent[2].words, (std::vector<uint16_t>{0xAAAA, 0x5555}));
}

TEST_F(ModbusTcpClientTest, EveryBadReplyNamesItsCause) {
    // Replies that are wrong, short or absent count as Failed, while a connection cut before or
    // during the reply counts as ConnectionError. The code matters only for the Exception rows.
    const struct {
        GatixSimFault fault;
        int32_t code;
        ModbusOutcome outcome;
        const char* cause;
    } cases[] = {
        {GatixSimFault::Exception, 2, ModbusOutcome::Failed, "exception 2"},
        {GatixSimFault::Exception, 4, ModbusOutcome::Failed, "exception 4"},
        {GatixSimFault::ShortReply, 0, ModbusOutcome::Failed, kModbusCauseShortReply},
        {GatixSimFault::Silence, 0, ModbusOutcome::Failed, kModbusCauseNoAnswer},
        {GatixSimFault::DropBeforeReply, 0, ModbusOutcome::ConnectionError, kModbusCauseDropped},
        {GatixSimFault::DropMidReply, 0, ModbusOutcome::ConnectionError, kModbusCauseDropped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cause);
        // Six faults times three functions make 18 requests, so reads and both kinds of write must
        // report the same cause for the same fault.
        for (const ModbusRequest& request : {Read(90, 4), ModbusRequest{ModbusFunction::WriteSingleRegister, 2000, 1, {7}},
                                             ModbusRequest{ModbusFunction::WriteMultipleRegisters, 2000, 2, {7, 8}}}) {
            // Armed again before each request, and the good read after the loops shows that no
            // fault is left over.
            sim->ArmFault(c.fault, 1, c.code);
            const ModbusReply reply = Transact(request);
            EXPECT_EQ(reply.outcome, c.outcome);
            EXPECT_EQ(reply.cause, c.cause);
            EXPECT_EQ(reply.exceptionCode, c.fault == GatixSimFault::Exception ? c.code : 0);
            EXPECT_TRUE(reply.words.empty()) << "no word of a bad reply is handed on";
        }
    }
    // The gateway is fine again afterwards.
    EXPECT_EQ(Transact(Read(90, 1)).outcome, ModbusOutcome::Ok);
}

TEST_F(ModbusTcpClientTest, ARefusedConnectionIsAConnectionError) {
    // Kept alive for the whole test, so the port goes on refusing while the client tries it.
    const RefusingLoopbackPort nobody;
    target.port = nobody.Port();
    const ModbusReply reply = Transact(Read(90, 1));
    EXPECT_EQ(reply.outcome, ModbusOutcome::ConnectionError);
    EXPECT_EQ(reply.cause, kModbusCauseRefused);
}

TEST_F(ModbusTcpClientTest, HostNamesAreResolved) {
    target.host = "localhost";
    EXPECT_EQ(Transact(Read(96, 1)).outcome, ModbusOutcome::Ok);
    // The top-level name "invalid" is reserved and never resolves, so the lookup fails on any
    // proper resolver.
    target.host = "no-such-gateway.invalid";
    const ModbusReply reply = Transact(Read(96, 1));
    EXPECT_EQ(reply.outcome, ModbusOutcome::ConnectionError);
    EXPECT_EQ(reply.cause, kModbusCauseHostNotFound);
}

TEST_F(ModbusTcpClientTest, UnitIdsTheProtocolCannotAddressAreSentAsOne) {
    // Modbus units run from 1 to 247. Merely cutting to one byte would not do: 70000 would become
    // 112 and -1 would become 255, while the request must carry 1.
    for (const int32_t unit : {0, 248, 255, -1, 70000}) {
        target.unitId = unit;
        EXPECT_EQ(Transact(Read(96, 1)).outcome, ModbusOutcome::Ok) << unit;
        EXPECT_EQ(sim->Requests().back().unit, 1) << unit;
    }
    // The gateway answers only its own unit.
    target.unitId = 2;
    // Unit 2 is a valid address, so it is sent unchanged and the gateway's refusal comes back as
    // an exception.
    const ModbusReply reply = Transact(Read(96, 1));
    EXPECT_EQ(reply.cause, "exception 11");
    EXPECT_EQ(sim->Requests().back().unit, 2);
}

TEST_F(ModbusTcpClientTest, RangesBeyondTheRegistersAreNotSent) {
    // Start plus count may reach 65536 at most: 65535 + 2 = 65537 is refused. A read takes 1 to
    // 125 registers, and a write needs its word.
    for (const ModbusRequest& request :
         {Read(65535, 2), Read(-1, 1), Read(0, 0), Read(0, 126),
          ModbusRequest{ModbusFunction::WriteMultipleRegisters, 65535, 2, {1, 2}},
          ModbusRequest{ModbusFunction::WriteSingleRegister, 65536, 1, {1}},
          ModbusRequest{ModbusFunction::WriteSingleRegister, 100, 1, {}}}) {
        const ModbusReply reply = Transact(request);
        EXPECT_EQ(reply.outcome, ModbusOutcome::Failed);
        EXPECT_EQ(reply.cause, kModbusCauseBadRange);
    }
    // The client refused these by itself; nothing went out on the wire.
    EXPECT_TRUE(sim->Requests().empty());
    // The last register itself is readable.
    EXPECT_EQ(Transact(Read(65535, 1)).outcome, ModbusOutcome::Ok);
}

// The client is held by pointer instead of in the fixture, because the test has to choose the
// moment of its destruction.
TEST(ModbusTcpClientLifetime, ClosingCutsAWaitForASilentGatewayShort) {
    GatixModbusSim sim{TZ9GatixCfgRegMap{}};
    ASSERT_TRUE(sim.Start());
    sim.ArmFault(GatixSimFault::Silence, 1);
    auto client = std::make_unique<ModbusTcpClient>();
    // The 30000 ms answer time-out is far above the two seconds allowed below, so a quick end
    // cannot come from the time-out.
    ModbusTarget target{"127.0.0.1", sim.Port(), 1, 1000, 30000};
    ASSERT_TRUE(client->Submit(target, {ModbusFunction::ReadHoldingRegisters, 90, 1, {}}));
    // Waiting for the request to show up in the simulator's log makes sure the client is past
    // connecting and sending when it is destroyed.
    const auto giveUp = SteadyClock::now() + std::chrono::seconds(5);
    while (sim.Requests().empty() && SteadyClock::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(sim.Requests().size(), 1u);

    const auto start = SteadyClock::now();
    client.reset();
    EXPECT_LT(SteadyClock::now() - start, std::chrono::seconds(2));
    sim.Stop();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
