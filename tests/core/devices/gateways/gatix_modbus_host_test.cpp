/*
 * Feeds tables of text to ParseModbusHost and ModbusUnitIdFromText and checks that unusable input
 * falls back to port 502 or unit 1 instead of being reported.
 */
#include "core/devices/gateways/gatix_modbus_host.h"

#include <gtest/gtest.h>

namespace VORNA_UNITY_ID {

namespace {

TEST(GatixModbusHost, AColonFromPosition8OnSplitsOffThePort) {
    const struct {
        const char* text;
        const char* host;
        uint16_t port;
    } cases[] = {
        {"192.168.1.1:1502", "192.168.1.1", 1502},
        {"192.168.1.1", "192.168.1.1", 502},
        {"abcde:502", "abcde:502", 502},       // ":" at position 6 belongs to the host name
        {"abcdef:1502", "abcdef:1502", 502},   // position 7
        {"abcdefg:1502", "abcdefg", 1502},     // position 8
        {"gateway.local:8502", "gateway.local", 8502},
        {"192.168.1.1:", "192.168.1.1", 502},
        {"192.168.1.1:1502abc", "192.168.1.1", 502},  // "1502ab" is no number
        {"192.168.1.1:65536", "192.168.1.1", 502},
        {"192.168.1.1:0", "192.168.1.1", 502},
        {"192.168.1.1:-5", "192.168.1.1", 502},
        {"192.168.1.1:1502:7", "192.168.1.1", 502},
        {"žluťoučký:1502", "žluťoučký", 1502},  // positions count characters, not bytes
        {"", "", 502},
    };
    for (const auto& c : cases) {
        const GatixModbusHost host = ParseModbusHost(c.text);
        EXPECT_EQ(host.host, c.host) << c.text;
        EXPECT_EQ(host.port, c.port) << c.text;
    }
}

TEST(GatixModbusHost, AUnitIdOutside1To247IsUnreadable) {
    const struct {
        const char* text;
        // The range is checked on the parsed number: "$10" is hexadecimal and gives 16, a leading
        // space is skipped, and 248 falls back to 1.
        int32_t unit;
    } cases[] = {{"1", 1}, {"17", 17}, {"247", 247}, {"248", 1}, {"255", 1}, {"0", 1},
                 {"-3", 1}, {"", 1},   {"abc", 1},   {"$10", 16}, {" 5", 5}};
    for (const auto& c : cases) EXPECT_EQ(ModbusUnitIdFromText(c.text), c.unit) << c.text;
}

}  // namespace

}  // namespace VORNA_UNITY_ID
