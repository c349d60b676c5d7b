// The connection check and status read against the simulated gateway.
#include <gtest/gtest.h>

#include <bit>

#include "core/devices/gateways/gatix_lock_codes.h"
#include "core/model/hex_texts.h"
#include "core/model/app_mode_flags.h"
#include "core/model/language.h"
#include "core/model/text_helpers.h"
#include "tests/core/devices/gateways/gatix_session_fixture.h"
#include "tests/sim/loopback_listener.h"

namespace VORNA_UNITY_ID {

namespace {

// Gives the text the log shows for a real value: the float's bit pattern as eight hex digits, so
// 3.1f appears as 40466666.
std::string SingleHex(float value) { return IntToHexStrAnsi(std::bit_cast<uint32_t>(value), 8); }

TEST_F(GatixSessionTest, TheCheckReadsTheStatusLogsEveryReadAndLoadsTheMap) {
    StartGateway();
    const GatixModbusResult result = Check(true);

    EXPECT_EQ(result.op, GatixModbusOp::ConnectRead);
    EXPECT_EQ(result.value, 1);
    EXPECT_EQ(result.outcome, ModbusOutcome::Ok);
    // Variant and version are read first because their registers, 90 and 92, are known even to a
    // reset map, while one such as the RF ID gets its address from the variant's map. Passing true
    // to Check adds the clock block at the end.
    const std::vector<std::string> expected = {
        "Connect to hostname \"" + sim->HostText() + "\" with UID = 1",
        "Read 90 - 000C - App variant",
        "Read 92 - 000F - App version",
        "Read 88 - 00123456 - RF ID",
        "Read 91 - 0014 - HW_Type (0x14=Gatix, 0x28=Wexa)",
        "Read 72 - " + SingleHex(2.2f) + " - Vbatt limit (real)",
        "Read 70 - " + SingleHex(3.1f) + " - Vbatt (real)",
        "Read 74 - 0000 - Korvalen_Config (1=Aktivní TCP Pipe!)",
        "Read 98 - 5AA5 - Lock (run 5AA5, unlocked 55AA)",
        "Read 79 - A55A - LockSP",
        "Read 97 - A55A - LockDP",
        "Read 86 - A55A - LockRTC",
        "Read 80 - 07E8,0005,0006,0007,0008,0009, - RTC",
    };
    EXPECT_EQ(view.log, expected);
    // The first log line announces the connection and has no request behind it, hence the minus
    // one; a repeated attempt or an unlogged read would break the equality.
    ASSERT_EQ(sim->Requests().size(), expected.size() - 1);
    for (const GatixSimRequest& request : sim->Requests()) {
        EXPECT_EQ(request.function, 3);
        EXPECT_EQ(request.unit, 1);
    }

    EXPECT_EQ(session.ModbusAppVariant, 12);
    EXPECT_EQ(session.ModbusAppVersion, 15);
    EXPECT_EQ(session.MBConfigMap.AppVariant, 12);
    EXPECT_EQ(session.MBConfigMap.MBObj[1].Count, 8);
    EXPECT_EQ(view.variantChanges, 1);
    EXPECT_TRUE(session.ModbusAppVariantHint.empty());
    EXPECT_EQ(session.ModbusDeviceID, 0x123456);
    EXPECT_EQ(view.rfid.text, "#123456");
    EXPECT_FALSE(view.rfid.differs);
    EXPECT_TRUE(session.ModbusConnectOK);
    EXPECT_EQ(session.ModbusRWCnt, 0);
    EXPECT_TRUE(view.messages.empty());

    // The controls are disabled for the check (the caller enables them again); the
    // progress bar waits paused at 50 of 999 and ends in its normal state.
    EXPECT_EQ(view.enabled, std::vector<bool>{false});
    ASSERT_FALSE(view.progress.empty());
    EXPECT_EQ(view.progress.front().position, 50);
    EXPECT_EQ(view.progress.front().max, 999);
    EXPECT_EQ(view.progress.front().state, GatixProgressState::Paused);
    EXPECT_EQ(view.progress.back().state, GatixProgressState::Normal);
    EXPECT_EQ(view.progress.back().position, 85);  // the clock block's last register

    // The new map forgot the clock; the clock read took it from the image.
    EXPECT_EQ(view.clockModes, (std::vector<int32_t>{-1, 1}));
    // The six registers from 80 hold year, month, day, hour, minute and second: 07E8 is 2024 and
    // the rest follow as 5, 6, 7, 8, 9.
    EXPECT_EQ(session.RTC_DeviceTime, CalendarToDateTime({2024, 5, 6, 7, 8, 9, 0}));
    EXPECT_EQ(session.RTC_LocalTime, Ctx().clock().Now());
    EXPECT_EQ(view.results.size(), 1u);
}

TEST_F(GatixSessionTest, TheRunStateFollowsTheLockAndModeRegisters) {
    // State 0 is a run code without a mode register, 1 and 2 split the run code by the mode, and 3
    // covers both the unlock code and the lock marker, even with mode 1. An unreadable lock gives
    // -1, and like state 0 it hides the panel.
    const struct {
        const char* name;
        uint16_t variant;  // 13 has no mode register
        uint16_t mode;
        uint16_t lock;
        bool lockUnreadable;
        int32_t state;
        bool panel;
        const char* hint;
    } cases[] = {
        {"running, no mode register", 13, 0, kGatixRunCode, false, 0, false, ""},
        {"running, TCP pipe off", 12, 0, kGatixRunCode, false, 1, true, "ModbusAppStateRunHint"},
        {"running, TCP pipe on", 12, 1, kGatixRunCode, false, 2, true, "ModbusAppStateTcpHint"},
        {"unlocked", 12, 0, kGatixUnlockCode, false, 3, true, "ModbusAppStateUnlockHint"},
        {"halted", 12, 1, kGatixLockMarker, false, 3, true, "ModbusAppStateUnlockHint"},
        {"lock unreadable", 12, 0, kGatixRunCode, true, -1, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GatixSimIdentity identity;
        identity.variant = c.variant;
        identity.mode = c.mode;
        StartGateway(identity).SetReg(98, c.lock);
        // Three armed exceptions with code 4 at register 98 use up the attempts for the lock and
        // leave the other registers readable.
        if (c.lockUnreadable) sim->ArmFault(GatixSimFault::Exception, 3, 4, 98);
        Check();
        EXPECT_EQ(session.ModbusAppRunState, c.state);
        EXPECT_EQ(view.runState.visible, c.panel);
        // Icon and hint are compared only for a visible panel.
        if (!c.panel) continue;
        // Icons follow the state with an offset of 4, so the visible states 1, 2 and 3 use 5, 6
        // and 7.
        EXPECT_EQ(view.runState.icon, c.state + 4);
        std::string hint = StrReplace(LngText(nullptr, std::string("Gatix/Config/ModbusSheet/") + c.hint), "%n", "", true);
        // States 2 and 3 get a second sentence after their own hint; state 1 does not.
        if (c.state >= 2) hint += " " + LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusAppStateSuspended");
        EXPECT_EQ(view.runState.hint, hint);
    }
}

TEST_F(GatixSessionTest, TheSameVariantAndVersionDoNotReloadTheMap) {
    StartGateway();
    Check();
    // The name is a marker written straight into the map: loading the variant again would
    // overwrite it, so its survival shows that the second check kept the map.
    session.MBConfigMap.VariantName = "kept";
    Check();
    EXPECT_EQ(session.MBConfigMap.VariantName, "kept");
    EXPECT_EQ(view.variantChanges, 1);
    EXPECT_EQ(view.clockModes, std::vector<int32_t>{-1});
}

TEST_F(GatixSessionTest, AnUnknownVersionKeepsTheLoadedMapAndIsToldOnce) {
    StartGateway();
    Check();
    const std::string name = session.MBConfigMap.VariantName;
    // Versions are stored as tenths, so 25 appears as 2.5 in the message.
    sim->SetReg(92, 25);  // variant 12 is defined for versions 10..19

    EXPECT_EQ(Check().value, 1);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_NE(view.messages[0].find("Detected variant 12 and version 2.5."), std::string::npos) << view.messages[0];
    EXPECT_EQ(session.ModbusAppVariantHint, view.messages[0]);
    EXPECT_EQ(session.MBConfigMap.VariantName, name);
    EXPECT_EQ(session.MBConfigMap.AppVersionMax, 19);
    // The session takes over the new version although no map fits it. The next check then sees no
    // change, which is why the message is not repeated.
    EXPECT_EQ(session.ModbusAppVersion, 25);

    Check();
    EXPECT_EQ(view.messages.size(), 1u);
}

// Unlike an undefined version, an unreadable definition file must not update the remembered
// version. It stays 15 while the gateway reports 16, so each check sees a difference and tries
// again, with a message each time, until the file is whole.
TEST_F(GatixSessionTest, ABrokenVariantFileChangesNothingAndTheNextCheckRetries) {
    StartGateway();
    Check();
    const std::string good = *ReadWholeFile(tmp / "prog/Z9_GATIX/variants.xml");
    TempFolder::WriteFile(tmp / "prog/Z9_GATIX/variants.xml", "<gatix><variants><variant12 vermin=");
    // A changed version is needed to make the check open the file at all; with 15 unchanged the
    // damaged file would go unnoticed.
    sim->SetReg(92, 16);

    Check();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_NE(view.messages[0].find("variants.xml"), std::string::npos) << view.messages[0];
    EXPECT_EQ(session.ModbusAppVersion, 15);
    EXPECT_EQ(session.MBConfigMap.AppVariant, 12);
    EXPECT_EQ(session.MBConfigMap.MBObj[1].Count, 8);

    Check();
    EXPECT_EQ(view.messages.size(), 2u);

    TempFolder::WriteFile(tmp / "prog/Z9_GATIX/variants.xml", good);
    Check();
    EXPECT_EQ(view.messages.size(), 2u);
    EXPECT_EQ(session.ModbusAppVersion, 16);
}

// A map format the program does not support is still installed, in contrast to an unknown version,
// and the user gets a warning. Version 5 is shown as 0.5.
TEST_F(GatixSessionTest, AMapThatNeedsANewerProgramIsTakenWithAWarning) {
    GatixSimIdentity identity;
    identity.variant = 14;  // map format 4
    identity.version = 5;
    StartGateway(identity);
    Ctx().appModeFlags.DbgFcnEn = 1;
    Check();
    EXPECT_EQ(session.MBConfigMap.AppVariant, 14);
    EXPECT_EQ(session.ModbusAppVariant, 14);
    ASSERT_EQ(view.messages.size(), 1u);
    const std::string text = LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusRQNewPA");
    // The last line sets the versions the map asks for against those the program supports: map
    // format 4 against 3, with equal configuration versions.
    EXPECT_EQ(view.messages[0], StrReplace(StrReplace(text, "%1", "14", true), "%2", "0.5", true) +
                                    "\r\n\r\nRQ: 4/2023040300  APP: 3/2023040300");
    EXPECT_EQ(session.ModbusAppVariantHint, view.messages[0]);
}

TEST_F(GatixSessionTest, VariantZeroVersionZeroInstallsTheResetMapSilently) {
    // A real map is loaded first, so the zeros afterwards show that 0/0 replaced it. In the reset
    // map the lock register remains at 98 while the RF ID register is unknown.
    session.SetModbusAppVariant(12, 15);
    ASSERT_EQ(session.MBConfigMap.AppVariant, 12);
    session.SetModbusAppVariant(0, 0);
    EXPECT_EQ(session.MBConfigMap.AppVariant, -1);
    EXPECT_EQ(session.MBConfigMap.MBObj[1].Count, 0);
    EXPECT_EQ(GetMBCfgRegAddr(session.MBConfigMap, rkRFID), 0);
    EXPECT_EQ(GetMBCfgRegAddr(session.MBConfigMap, rkLock), 98);
    EXPECT_EQ(session.ModbusAppVariant, 0);
    EXPECT_EQ(session.ModbusAppVersion, 0);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_TRUE(session.ModbusAppVariantHint.empty());
}

TEST_F(GatixSessionTest, ThreeFailedAttemptsBreakTheConnectionUntilTheNextCheck) {
    StartGateway();
    // No register is given, so the fault meets the first read, of register 90, and its three
    // attempts consume all three exceptions.
    sim->ArmFault(GatixSimFault::Exception, 3, 4);
    const GatixModbusResult result = Check();

    EXPECT_EQ(result.value, -1);
    EXPECT_EQ(result.outcome, ModbusOutcome::Failed);
    EXPECT_EQ(result.cause, "exception 4");
    EXPECT_EQ(result.exceptionCode, 4);
    EXPECT_EQ(sim->Requests().size(), 3u);  // every later read answered -2 without traffic
    EXPECT_EQ(session.ModbusRWCnt, 3);
    EXPECT_FALSE(session.ModbusConnectOK);
    // The attempts share one log line; together with the connection line that makes two, and the
    // reads skipped afterwards add none.
    EXPECT_EQ(view.log.back(), "Read 90 -  error! - App variant");
    EXPECT_EQ(view.log.size(), 2u);
    EXPECT_EQ(view.messages, std::vector<std::string>{LngText(nullptr, "Gatix/Config/ModbusSheet/ReadError")});
    EXPECT_EQ(view.progress.back().position, 999);
    EXPECT_EQ(view.progress.back().state, GatixProgressState::Error);
    EXPECT_EQ(session.ModbusAppVariant, -1);
    EXPECT_EQ(session.ModbusAppRunState, -1);

    // Once the failure counter has reached 3, single and block reads alike answer -2 at once. The
    // request and log counts below stay as they were, so callers must tell -2, not tried, from -1,
    // failed.
    const GatixModbusResult value = Run(session.StartReadValue(92, 0, "App version"));
    EXPECT_EQ(value.value, -2);
    EXPECT_EQ(value.cause, kGatixCauseConnectionBroken);
    EXPECT_EQ(Run(session.StartReadBlock(80, false, "RTC", 6)).value, -2);
    EXPECT_EQ(sim->Requests().size(), 3u);
    EXPECT_EQ(view.log.size(), 2u);

    // A new check starts over despite the broken state, and the used-up fault lets it succeed.
    EXPECT_EQ(Check().value, 1);
    EXPECT_GT(sim->Requests().size(), 3u);
}

TEST_F(GatixSessionTest, ARefusedConnectionBreaksItAtOnce) {
    // Keeps a local port on which connections are refused; it has to live as long as the check
    // that uses it.
    const RefusingLoopbackPort nobody;
    session.ModbusIPAddressText = "127.0.0.1:" + std::to_string(nobody.Port());
    const GatixModbusResult result = Check();
    EXPECT_EQ(result.value, -1);
    EXPECT_EQ(result.outcome, ModbusOutcome::ConnectionError);
    EXPECT_EQ(result.cause, kModbusCauseRefused);
    // A refusal puts the counter straight to the limit of 3, so the later reads of this check are
    // not tried and the log ends with the first one.
    EXPECT_EQ(session.ModbusRWCnt, 3);
    EXPECT_EQ(view.log.size(), 2u);
    EXPECT_EQ(view.log.back(), "Read 90 -  error! - App variant");
}

TEST_F(GatixSessionTest, AShortHostBeforeAColonIsOneHostNameOnPort502) {
    // The whole text is taken as the host name and the default port is appended, which gives
    // "abcde:502:502" in the log, whereas the address with a port in the previous test was split
    // at the colon.
    session.ModbusIPAddressText = "abcde:502";
    const GatixModbusResult result = Check();
    EXPECT_EQ(view.log.front(), "Connect to hostname \"abcde:502:502\" with UID = 1");
    EXPECT_EQ(result.outcome, ModbusOutcome::ConnectionError);
    EXPECT_EQ(result.cause, kModbusCauseHostNotFound);
}

TEST_F(GatixSessionTest, ARadioIdDifferingFromTheElementIsToldOnce) {
    StartGateway();
    // The IDs differ, 111111 against 123456, and the check runs twice to show that the display
    // keeps the mark while the message comes once.
    session.ElementDeviceID = 0x111111;
    Check();
    Check();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0],
              LngText(nullptr, "Gatix/Config/ModbusSheet/IDError") + "\r\n#111111 <==> #123456");
    EXPECT_TRUE(view.rfid.visible);
    EXPECT_TRUE(view.rfid.differs);
    EXPECT_EQ(view.rfid.text, "#123456 !");

    // The ID fills registers 88 and 89, so both are cleared to make it 0. An ID of 0 means
    // unknown: the field is hidden and shows "?" instead of reporting another mismatch.
    sim->SetReg(88, 0);
    sim->SetReg(89, 0);
    Check();
    EXPECT_FALSE(view.rfid.visible);
    EXPECT_EQ(view.rfid.text, "?");
    EXPECT_EQ(session.ModbusDeviceID, 0);
}

TEST_F(GatixSessionTest, TheBatteryIconComparesTheVoltageWithTheGatewaysLimit) {
    // 2.5 V above a limit of 2.2 V changes the icon but keeps the good text, and 2.5 V at a limit
    // of 2.5 V already counts as low. Equality therefore belongs to the low side.
    const struct {
        float voltage, limit;
        int32_t icon;
        const char* key;
    } cases[] = {
        {3.1f, 2.2f, 1, "Gatix/Config/ModbusSheet/ModbusBattLevelGood"},
        {2.5f, 2.2f, 2, "Gatix/Config/ModbusSheet/ModbusBattLevelGood"},
        {2.5f, 2.5f, 3, "Gatix/Config/ModbusSheet/ModbusBattLevelLow"},
    };
    for (const auto& c : cases) {
        GatixSimIdentity identity;
        identity.battery = c.voltage;
        identity.batteryLimit = c.limit;
        StartGateway(identity);
        Check();
        EXPECT_TRUE(view.battery.visible);
        EXPECT_EQ(view.battery.icon, c.icon) << c.voltage;
    }
    EXPECT_EQ(view.battery.hint, "Backup battery low: 2.50 V (limit 2.50 V). Replace the battery.");

    // Without the voltage the icon is hidden.
    sim->ArmFault(GatixSimFault::Exception, 3, 2, 70);
    Check();
    EXPECT_FALSE(view.battery.visible);
}

TEST_F(GatixSessionTest, AnImpossibleGatewayDateLeavesTheGatewayTimeUnknown) {
    // Register 81 is the month, and 13 makes the date impossible. The block itself was read, so
    // the local time is still recorded and only the gateway's time becomes 0.
    StartGateway().SetReg(81, 13);
    Check(true);
    EXPECT_EQ(session.RTC_DeviceTime, 0);
    EXPECT_EQ(session.RTC_LocalTime, Ctx().clock().Now());

    // Here the clock block cannot be read at all, so the local time is reset to 0 as well and the
    // clock display falls back to mode -1.
    sim->ArmFault(GatixSimFault::Exception, 3, 4, 80);
    Check(true);
    EXPECT_EQ(view.clockModes.back(), -1);
    EXPECT_EQ(session.RTC_LocalTime, 0);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
