#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/model/radio_message.h"
#include "core/model/view_filter.h"
#include "core/radio/message_logger.h"
#include "core/workspace/log_filter.h"
#include "core/workspace/log_grid.h"

namespace VORNA_UNITY_ID {

namespace {

// A log of messages given as (type, device, byte 2, counter low, time).
struct Row {
    uint8_t type;
    int32_t dev;
    uint8_t b2;
    uint8_t cnt;
    uint32_t time;
};

TTOLKMessage* Add(TTOLKMessageLogger& log, const Row& r) {
    auto m = std::make_unique<TTOLKMessage>();
    m->MsgType = r.type;
    m->DevID = r.dev;
    m->MsgData[0] = 4;
    m->MsgData[2] = r.b2;
    m->CntL = r.cnt;
    m->Time = r.time;
    log.AddMessage(std::move(m));
    return log.iLastMessage();
}

std::vector<int32_t> Indexes(const TLogGrid& grid) {
    std::vector<int32_t> out;
    for (size_t i = 0; i < grid.RowCount(); ++i) out.push_back(grid.Message(i)->Index);
    return out;
}

TEST(LogFilterPass, TheFourTestsInOrder) {
    TTOLKMessage m;
    m.MsgType = 0x85;
    m.DevID = 0x2F0012;
    m.MsgData[2] = 7;
    struct Case {
        const char* what;
        void (*set)(TTOLKFilter&);
        uint8_t type;
        bool pass;
    };
    const Case cases[] = {
        {"no test on", [](TTOLKFilter&) {}, 0x85, true},
        {"other CFGI", [](TTOLKFilter& f) { f.CFGI_Enabled = true; f.CFGI = 6; }, 0x85, false},
        {"CFGI only from type $80", [](TTOLKFilter& f) { f.CFGI_Enabled = true; f.CFGI = 6; }, 0x7F, true},
        {"same CFGI", [](TTOLKFilter& f) { f.CFGI_Enabled = true; f.CFGI = 7; }, 0x85, true},
        {"type under mask", [](TTOLKFilter& f) { f.MsgType_Enabled = true; f.MsgType = {0x80, 0x05}; f.MsgTypeMask = {0xF0, 0xFF}; }, 0x85, true},
        {"no type matches", [](TTOLKFilter& f) { f.MsgType_Enabled = true; f.MsgType = {0x90}; f.MsgTypeMask = {0xF0}; }, 0x85, false},
        {"type list empty", [](TTOLKFilter& f) { f.MsgType_Enabled = true; }, 0x85, true},
        {"type switch off", [](TTOLKFilter& f) { f.MsgType = {0x90}; f.MsgTypeMask = {0xF0}; }, 0x85, true},
        {"ID under mask", [](TTOLKFilter& f) { f.DevID_Enabled = true; f.DevID = {0x2F0000}; f.DevIDMask = {0xFF0000}; }, 0x85, true},
        {"other ID", [](TTOLKFilter& f) { f.DevID_Enabled = true; f.DevID = {0x300000}; f.DevIDMask = {0xFF0000}; }, 0x85, false},
        {"Enabled alone does nothing", [](TTOLKFilter& f) { f.Enabled = true; f.WhiteBlack_Enabled = true; f.BlackList = "2F0012"; }, 0x85, true},
    };
    for (const Case& c : cases) {
        TTOLKFilter f;
        c.set(f);
        m.MsgType = c.type;
        EXPECT_EQ(LogFilterPass(f, m, nullptr), c.pass) << c.what;
    }
}

TEST(LogGrid, RepeatedCopiesAreHiddenByTheIndexAsByTheWalk) {
    TTOLKFilter filter;
    filter.RefreshFilter = true;
    for (bool useIndex : {true, false}) {
        TTOLKMessageLogger log;
        // 2 repeats 1; 4 differs in the counter; 5 is a management message (never hidden); 6
        // repeats 5's fields; 7 repeats 3 far back.
        for (const Row& r : {Row{2, 0x100, 0x28, 1, 0}, Row{2, 0x100, 0x28, 1, 10}, Row{2, 0x100, 0x29, 1, 20},
                             Row{2, 0x100, 0x28, 2, 30}, Row{0x85, 0x100, 0x28, 1, 40}, Row{0x85, 0x100, 0x28, 1, 50},
                             Row{2, 0x100, 0x29, 1, 60}, Row{2, 0x200, 0x28, 1, 70}})
            Add(log, r);
        TLogGrid grid(filter);
        grid.UseRepeatIndex = useIndex;
        grid.Rebuild(&log);
        EXPECT_EQ(Indexes(grid), (std::vector<int32_t>{1, 3, 4, 5, 6, 8})) << useIndex;
        EXPECT_EQ(log.iFilterCount, 6) << "the log's filter numbers them";
        EXPECT_FALSE(log.OnFilterPass) << "the hook is not left on the log";
        // Live messages after the rebuild: one new, one a copy of row 8.
        for (const Row& r : {Row{3, 0x300, 0, 0, 80}, Row{2, 0x200, 0x28, 1, 90}}) grid.AddMessage(*Add(log, r));
        EXPECT_EQ(grid.RowCount(), 7u) << useIndex;
    }
}

// Transmitters without a counter in CntH and CntL (both 255, as the decoder leaves them): a
// further press differs in its type byte's press counter, its counter byte or its data and is
// shown; only its copies are hidden. Before, every message after a device's first was hidden.
TEST(LogGrid, RefreshFilterHidesCopiesButNotTheNextPresses) {
    TTOLKFilter filter;
    filter.RefreshFilter = true;
    struct Press {
        uint8_t typeByte;  // the press counter in the top bits
        uint8_t counter;   // a counter byte kept in HashL
        uint8_t data;
        bool shown;
    };
    const Press presses[] = {
        {0x02, 0, 1, true},  {0x02, 0, 1, false},  // a press and its copy
        {0x12, 0, 1, true},  {0x12, 0, 1, false},  // the next press of the same button
        {0x12, 0, 2, true},                        // another button
        {0x02, 7, 1, true},  {0x02, 7, 1, false},  // a counter byte of its own
    };
    for (bool useIndex : {true, false}) {
        SCOPED_TRACE(useIndex);
        TTOLKMessageLogger log;
        std::vector<int32_t> expected;
        TLogGrid live(filter);
        live.UseRepeatIndex = useIndex;
        for (const Press& p : presses) {
            auto m = std::make_unique<TTOLKMessage>();
            m->MsgType = 2;
            m->DevID = 0x400101;
            m->CntH = m->CntL = 255;
            m->HashL = p.counter;
            m->MsgData[0] = 6;
            m->MsgData[1] = p.typeByte;
            m->MsgData[3] = 0x40;
            m->MsgData[4] = 0x01;
            m->MsgData[5] = 0x01;
            m->MsgData[6] = p.data;
            log.AddMessage(std::move(m));
            EXPECT_EQ(live.AddMessage(*log.iLastMessage()), p.shown) << log.iLastMessage()->Index;
            if (p.shown) expected.push_back(log.iLastMessage()->Index);
        }
        EXPECT_EQ(Indexes(live), expected);
        TLogGrid rebuilt(filter);
        rebuilt.UseRepeatIndex = useIndex;
        rebuilt.Rebuild(&log);
        EXPECT_EQ(Indexes(rebuilt), expected);
    }
}

// Random logs with the test on: the index answers as the walk, whatever the order in which the
// grid meets the messages (a rebuild, live adds, a clear of the log in between).
TEST(LogGrid, IndexAgreesWithTheWalkOnRandomLogs) {
    std::mt19937 rng(47);
    TTOLKFilter filter;
    filter.RefreshFilter = true;
    for (int round = 0; round < 20; ++round) {
        TTOLKMessageLogger log;
        TLogGrid indexed(filter);
        TLogGrid walked(filter);
        walked.UseRepeatIndex = false;
        for (int i = 0; i < 300; ++i) {
            const Row r{static_cast<uint8_t>(rng() % 3 == 0 ? 0x80 + rng() % 4 : rng() % 4), static_cast<int32_t>(rng() % 3),
                        static_cast<uint8_t>(rng() % 2), static_cast<uint8_t>(rng() % 5), static_cast<uint32_t>(i)};
            TTOLKMessage* m = Add(log, r);
            ASSERT_EQ(indexed.AddMessage(*m), walked.AddMessage(*m)) << round << " " << i;
            if (i == 150) {
                indexed.Rebuild(&log);
                walked.Rebuild(&log);
                ASSERT_EQ(Indexes(indexed), Indexes(walked));
            }
            if (i == 200) {
                log.ArrayClear();
                indexed.Clear();
                walked.Clear();
            }
        }
        EXPECT_EQ(Indexes(indexed), Indexes(walked));
    }
}

TEST(LogGrid, TimeColumnWithReferenceGroups) {
    TTOLKFilter filter;
    TTOLKMessageLogger log;
    TLogGrid grid(filter);
    for (uint32_t t : {1000u, 1250u, 2000u, 2100u, 5000u, 5500u}) grid.AddMessage(*Add(log, {2, 1, 0, 0, t}));
    EXPECT_EQ(grid.TimeCell(0), (TLogTimeCell{"", 0})) << "the first row";
    EXPECT_EQ(grid.TimeCell(1), (TLogTimeCell{"+0,250", 0})) << "since the row above";
    EXPECT_EQ(grid.TimeCell(2), (TLogTimeCell{"+0,750", 0}));

    ASSERT_TRUE(grid.ToggleRef(1));
    ASSERT_TRUE(grid.ToggleRef(3));
    EXPECT_EQ(grid.TimeCell(0), (TLogTimeCell{"", 0}));
    EXPECT_EQ(grid.TimeCell(1), (TLogTimeCell{"*REF*", 1}));
    EXPECT_EQ(grid.TimeCell(2), (TLogTimeCell{"0,750", 1})) << "from the first reference";
    EXPECT_EQ(grid.TimeCell(3), (TLogTimeCell{"*REF*", 2}));
    EXPECT_EQ(grid.TimeCell(4), (TLogTimeCell{"2,900", 2})) << "from the second, in the next colour";
    EXPECT_FALSE(grid.ToggleRef(6));

    // A row added later is timed from the latest reference.
    grid.AddMessage(*Add(log, {2, 1, 0, 0, 6100}));
    EXPECT_EQ(grid.TimeCell(6), (TLogTimeCell{"4,000", 2}));

    // Seven references: the seventh is group 1 again.
    for (size_t row = 0; row < 7; ++row)
        if (!grid.Message(row)->TimeRef) grid.ToggleRef(row);
    for (size_t row = 0; row < 7; ++row) EXPECT_EQ(grid.TimeCell(row).group, static_cast<int>(row % 6) + 1) << row;
    EXPECT_EQ(grid.TimeCell(6).text, "*REF*");

    // References survive a rebuild: the messages hold them.
    grid.Rebuild(&log);
    EXPECT_EQ(grid.TimeCell(5), (TLogTimeCell{"*REF*", 6}));
}

TEST(LogGrid, FollowsOnlyFromTheLastRow) {
    EXPECT_TRUE(LogGridFollows(-1, 0)) << "the first message";
    EXPECT_TRUE(LogGridFollows(4, 5));
    EXPECT_FALSE(LogGridFollows(2, 5)) << "a row above stays";
    EXPECT_FALSE(LogGridFollows(-1, 5));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
