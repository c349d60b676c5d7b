// The simulated gateway's lock sequence, as the full write and the clock set rely on it.
#include <gtest/gtest.h>

#include "core/devices/gateways/gatix_lock_codes.h"
#include "tests/core/devices/gateways/gatix_transfer_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

TEST_F(GatixTransferTest, TheSimulatedGatewayOpensAndClosesItsAreasByItsLockRegisters) {
    StartChecked(15);
    const auto write = [this](int32_t addr, uint16_t value) {
        session.ModbusTemp()[addr] = value;
        const GatixModbusResult result = Run(session.StartWriteRegsLogged(addr, 1));
        return result.value == 1 ? std::string("ok") : result.cause;
    };
    const std::string refused = "exception 4";

    // Running: the fixed registers and the configuration are closed; data, the restart
    // register and the locks are not.
    EXPECT_EQ(write(94, 2), refused);
    EXPECT_EQ(write(96, 1), refused);
    EXPECT_EQ(write(100, 0x0101), refused);
    EXPECT_EQ(write(2000, 0x0101), "ok");
    EXPECT_EQ(write(93, 1), "ok");

    // The unlock code in 98 opens the fixed registers and the configuration, not the day
    // plans, their send settings or the clock.
    EXPECT_EQ(write(98, kGatixUnlockCode), "ok");
    EXPECT_EQ(sim->Reg(98), kGatixUnlockCode);
    EXPECT_EQ(write(94, 2), "ok");
    EXPECT_EQ(write(100, 0x0101), "ok");
    EXPECT_EQ(write(1300, 0x0101), refused);
    EXPECT_EQ(write(1500, 0x0101), refused);
    EXPECT_EQ(write(80, 2030), refused);

    // Each lock opens its own area; anything but the unlock code closes it and reads back
    // as the save-and-lock code.
    EXPECT_EQ(write(97, kGatixUnlockCode), "ok");
    EXPECT_EQ(write(1300, 0x0202), "ok");
    EXPECT_EQ(write(1500, 0x0202), refused);
    EXPECT_EQ(write(97, 0x1234), "ok");
    EXPECT_EQ(sim->Reg(97), kGatixSaveLockCode);
    EXPECT_EQ(write(1300, 0x0303), refused);

    // The run code closes every area at once.
    EXPECT_EQ(write(97, kGatixUnlockCode), "ok");
    EXPECT_EQ(write(79, kGatixUnlockCode), "ok");
    EXPECT_EQ(write(86, kGatixUnlockCode), "ok");
    EXPECT_EQ(write(98, kGatixRunCode), "ok");
    for (const int32_t lock : {97, 79, 86}) EXPECT_EQ(sim->Reg(lock), kGatixSaveLockCode) << lock;
    EXPECT_EQ(write(94, 3), refused);
    EXPECT_EQ(write(1500, 0x0303), refused);
    EXPECT_EQ(write(80, 2030), refused);

    // The clock needs only its own lock.
    EXPECT_EQ(write(86, kGatixUnlockCode), "ok");
    EXPECT_EQ(write(80, 2030), "ok");
    EXPECT_EQ(sim->Regs(94, 1), std::vector<uint16_t>{2});
    EXPECT_EQ(sim->Regs(1300, 1), std::vector<uint16_t>{0x0202});
}

}  // namespace

}  // namespace VORNA_UNITY_ID
