// The register debug panel's numbers, history and access against a simulated gateway.
#include "core/devices/gateways/gatix_debug_access.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/devices/gateways/gatix_lock_codes.h"
#include "tests/core/devices/gateways/gatix_session_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

// A leading # or $ switches to hexadecimal, so "#1A" and "$1a" both give 1 * 16 + 10 = 26.
TEST(GatixDebugNumber, HexAfterHashOrDollarElseDecimal) {
    struct Case {
        const char* text;
        std::optional<uint32_t> value;
    };
    // The empty text counts as 0, yet a lone "#" is refused. The largest value is 0xFFFFFFFF, so a
    // ninth hex digit or 4294967296 gives no value instead of a wrapped one. Signs, blanks and the
    // 0x prefix are refused too.
    const Case cases[] = {
        {"", 0u},           {"0", 0u},          {"300", 300u},       {"#1A", 26u},         {"$1a", 26u},
        {"#FFFFFFFF", 0xFFFFFFFFu},             {"4294967295", 0xFFFFFFFFu},                {"#123456789", std::nullopt},
        {"4294967296", std::nullopt},           {"12x", std::nullopt}, {"#", std::nullopt}, {"$G1", std::nullopt},
        {"-1", std::nullopt}, {" 5", std::nullopt}, {"0x10", std::nullopt}, {"#-1", std::nullopt},
    };
    // The quotes around the text keep an empty or blank-led case readable in a failure message.
    for (const Case& c : cases) EXPECT_EQ(ParseDebugNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(GatixDebugNumber, HistoryPutsTheTextFirstAndDropsItsCopies) {
    // "98" stands in the middle and at the end, so both copies must go when it moves to the front.
    std::vector<std::string> items{"1", "98", "2000", "98"};
    PushDebugHistory(items, "98");
    EXPECT_EQ(items, (std::vector<std::string>{"98", "1", "2000"})) << "the last entry is checked too";
    // "#7D0" is 2000 in hexadecimal, but the history compares texts and not numbers, so "2000"
    // stays beside it.
    PushDebugHistory(items, "#7D0");
    EXPECT_EQ(items, (std::vector<std::string>{"#7D0", "98", "1", "2000"}));
}

TEST(GatixDebugNumber, TextsThatCannotBeUsedAreNamed) {
    struct Case {
        const char* reg;
        const char* value;
        bool two;
        bool write;
        const char* bad;  // null: usable
    };
    const Case cases[] = {
        {"12x", "5", false, true, "12x"},       // a typo in the register writes nowhere
        {"2000", "12x", false, true, "12x"},    // nor a typo in the value
        {"2000", "12x", false, false, nullptr}, // a read needs no value
        {"2000", "", false, true, nullptr},     // empty still means 0
        {"65535", "1", false, true, nullptr},
        {"65535", "1", true, true, "65535"},    // the second register lies beyond the image
        {"65536", "1", false, false, "65536"},
        {"2000", "70000", false, true, "70000"}, // does not fit one register
        {"2000", "70000", true, true, nullptr},
    };
    for (const Case& c : cases) {
        // A refused input leaves access empty and hands the offending text back in badText. With
        // two registers 65535 would also need 65536, and 70000 (0x11170) needs more than 16 bits,
        // so it is usable only as a pair.
        const GatixDebugParse parse = ParseDebugAccess(c.reg, c.value, c.two, c.write);
        if (c.bad) {
            EXPECT_FALSE(parse.access) << c.reg << " " << c.value;
            EXPECT_EQ(parse.badText, c.bad);
        } else {
            EXPECT_TRUE(parse.access) << c.reg << " " << c.value;
        }
    }
    // The prefix works in both fields: $7D0 is 7 * 256 + 13 * 16 = 2000.
    const GatixDebugAccess hex = *ParseDebugAccess("$7D0", "#12345678", true, true).access;
    EXPECT_EQ(hex.Register, 2000);
    EXPECT_EQ(hex.Value, 0x12345678u);
}

class GatixDebugAccessTest : public GatixSessionTest {
protected:
    GatixModbusResult Access(const GatixDebugAccess& access) {
        // Cleared before each access, so that a value read by an earlier one cannot pass for this
        // one's. The check after sim->Stop() depends on it.
        readBack.reset();
        return Run(StartGatixDebugAccess(session, access, [this](uint32_t value) { readBack = value; }));
    }
    // The log lines from the debug access on (after the connection check's lines).
    std::vector<std::string> DebugLines() const {
        std::vector<std::string> lines;
        // rfind with position 0 matches only at the start of the line, which makes it a prefix
        // test.
        for (const std::string& line : view.log)
            if (line.rfind("Debug ", 0) == 0) lines.push_back(line);
        return lines;
    }
    std::optional<uint32_t> readBack;
};

TEST_F(GatixDebugAccessTest, WritesOneOrTwoRegistersAndReadsThemBack) {
    StartGateway();
    // The fields are register, value, two registers, write.
    EXPECT_EQ(Access({2000, 0x1234, false, true}).value, 1);
    EXPECT_EQ(sim->Reg(2000), 0x1234);
    EXPECT_EQ(readBack, 0x1234u);
    // The value is split as 0xABCD into 2002 and 0x0102 into 2003, and the read joins them again
    // in the same order.
    EXPECT_EQ(Access({2002, 0xABCD0102, true, true}).value, 1);
    EXPECT_EQ(sim->Regs(2002, 2), (std::vector<uint16_t>{0xABCD, 0x0102})) << "high word first";
    EXPECT_EQ(readBack, 0xABCD0102u);
    EXPECT_EQ(DebugLines(), (std::vector<std::string>{"Debug Write 2000 - #1234 (4660)", "Debug Read 2000 - #1234",
                                                      "Debug Write 2002 - #ABCD0102 (2882339074)",
                                                      "Debug Read 2002 - #ABCD0102"}));
    const std::vector<GatixSimRequest> requests = sim->Requests();
    // Must abort the test on a short list, because size() - 2 would wrap around for fewer than two
    // requests.
    ASSERT_GE(requests.size(), 2u);
    // The last request is the read back, so the write is the one before it. Function 16 is Modbus
    // "write multiple registers".
    EXPECT_EQ(requests[requests.size() - 2].function, 16);
    EXPECT_EQ(view.progress.back().position, 999);
}

TEST_F(GatixDebugAccessTest, ARefusedWriteIsLoggedPerAttemptAndStillReadBack) {
    StartGateway();
    sim->SetReg(100, 7);
    // A configuration register is closed while the application runs.
    EXPECT_EQ(Access({100, 5, false, true}).value, 0);
    EXPECT_EQ(sim->Reg(100), 7);
    EXPECT_EQ(readBack, 7u);
    // One access tries the write three times and then reads once. The result stays 0 although the
    // read succeeds.
    EXPECT_EQ(DebugLines(), (std::vector<std::string>{"Debug Write 100 - Error!", "Debug Write 100 - Error!",
                                                      "Debug Write 100 - Error!", "Debug Read 100 - #0007"}));
}

TEST_F(GatixDebugAccessTest, ReadOnlySendsNoWriteAndAFailedCheckSendsNothingMore) {
    StartGateway();
    sim->ClearRequests();
    EXPECT_EQ(Access({98, 0, false, false}).value, 1);
    // Function 3 is the Modbus register read, so the connection check may not write either.
    for (const GatixSimRequest& r : sim->Requests()) EXPECT_EQ(r.function, 3);
    EXPECT_EQ(readBack, kGatixRunCode);

    sim->Stop();
    // -1 means the connection check failed, in contrast to the 0 of a refused write.
    EXPECT_EQ(Access({2000, 1, false, true}).value, -1);
    EXPECT_FALSE(readBack);
    // The log is kept across both accesses, so the single line is the read of register 98.
    EXPECT_TRUE(DebugLines().size() == 1) << "only the first access read";
}

TEST_F(GatixDebugAccessTest, TheRestartWritesOneIntoRegister93) {
    StartGateway();
    EXPECT_EQ(Access(RestartRadioAccess()).value, 1);
    EXPECT_EQ(sim->Reg(93), 1);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
