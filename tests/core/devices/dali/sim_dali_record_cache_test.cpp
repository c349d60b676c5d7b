/*
 * Reads back the simulated gateway's record cache after a scan over chosen gear. Each test sets
 * features, scan chunk and gear, starts the scan with command 64 and then polls with 1F, whose
 * last byte selects what the answer carries.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/sim/sim_dali_gateway.h"

namespace VORNA_UNITY_ID {

// The simulated driver's record cache as the engine reads it: the record scan, and a record, a
// pair of low words, eight top bytes and the map of present gear under their selectors.

namespace {

using Bytes = std::vector<uint8_t>;

struct Reply {
    Bytes head;  // r0 r1 r2
    uint8_t code = 0;
    uint32_t low = 0, high = 0;
};

// Sends c behind a 0xFE and unpacks the answer. Bytes 2 to 4 are the head and must exist; from 14
// bytes on, the answer also holds the selector and two little-endian words, which otherwise stay
// 0.
Reply Command(SimDaliGateway& g, Bytes c) {
    c.insert(c.begin(), 0xFE);
    const Bytes s = g.ObjectCommand(c);
    Reply r;
    r.head.assign(s.begin() + 2, s.begin() + 5);
    if (s.size() >= 14) {
        r.code = s[5];
        for (int i = 0; i < 4; ++i) {
            r.low |= static_cast<uint32_t>(s[6 + static_cast<size_t>(i)]) << (8 * i);
            r.high |= static_cast<uint32_t>(s[10 + static_cast<size_t>(i)]) << (8 * i);
        }
    }
    return r;
}

TEST(SimDaliRecordCache, RecordScanAndItsSelectors) {
    SimDaliGateway g;
    g.features = 0x01;
    g.scanChunk = 64;
    g.bus.gear = {SimDaliGear::At(2), SimDaliGear::At(3)};
    g.bus.gear[0].live.groups = 0x0102;
    g.bus.gear[1].deviceType = 8;
    EXPECT_EQ(Command(g, {0x64, 0x00, 0x01}).head, (Bytes{0x64, 0x00, 0x00}));
    const Reply present = Command(g, {0x1F, 0x00, 0x00, 0xF1});
    EXPECT_EQ(present.head, (Bytes{0x67, 0x02, 0x00})) << "scan over, two gear";
    EXPECT_EQ(present.code, 0xF1);
    // 0x0C has bits 2 and 3 set, for A2 and A3.
    EXPECT_EQ(present.low, 0x0Cu);
    EXPECT_EQ(present.high, 0u);

    const Reply a2 = Command(g, {0x1F, 0x00, 0x00, 0x02});
    EXPECT_EQ(a2.code, 0x02);
    // The second byte from the top, C6, is 0x80 for present, 0x40 for complete and device type 6.
    EXPECT_EQ(a2.low, 0x04C60102u) << "status 04, complete, present, log curve, DT6, groups 1 and 8";
    EXPECT_EQ(a2.high, 0xFEFE0101u);
    const Reply a3 = Command(g, {0x1F, 0x00, 0x00, 0x03});
    EXPECT_EQ(a3.low & 0x00FF0000, 0x00E80000u) << "DT8, no curve answer";

    // 0x42 is 0x40 plus the first record, 2, and returns the low words of records 2 and 3.
    const Reply pair = Command(g, {0x1F, 0x00, 0x00, 0x42});
    EXPECT_EQ(pair.code, 0x42);
    EXPECT_EQ(pair.low, a2.low);
    EXPECT_EQ(pair.high, a3.low);
    const Reply tops = Command(g, {0x1F, 0x00, 0x00, 0x80});
    EXPECT_EQ(tops.low, 0x04040000u) << "top bytes of records 0..3";
    EXPECT_EQ(tops.high, 0u);
}

TEST(SimDaliRecordCache, IncompleteRecordCarriesTheErrorMarkAndStepCount) {
    SimDaliGateway g;
    g.features = 0x01;
    g.scanChunk = 64;
    g.bus.gear = {SimDaliGear::At(5)};
    g.incompleteSteps = {{5, 37}};
    Command(g, {0x64, 0x00, 0x01});
    const Reply r = Command(g, {0x1F, 0x00, 0x00, 0x05});
    EXPECT_EQ(r.low, 0x04860000u) << "present, not complete, DT6, no curve step";
    // 0xA5 is the error mark 0x80 plus 0x25, which is 37.
    EXPECT_EQ(r.high, 0xA5000001u) << "error mark, step 37, the physical minimum only";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
