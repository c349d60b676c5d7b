// The lamp page's rows, button Tags and commands on the commissioning engine, and the values
// they move against the simulated gateway driver and DALI bus.
#include "core/devices/dali/dali_lamp_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/dali/dali_search.h"
#include "core/setup/typed_value.h"
#include "tests/core/devices/dali/dali_groups_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kValid = kDaliValValid;
// AState of a run that writes and reads values. The record number goes into the bits from 8 up, so
// lamp 5 gives 0x20500.
constexpr int32_t kStateValues = 0x20000;

// The prompt answered with `text` and OK (none: Cancel); a text the take cannot read keeps the
// prompt on it, and the user then cancels.
TDaliValueInput Answer(std::optional<std::string> text) {
    // The text is captured by copy because the returned function outlives this call. With no text
    // the take is not called at all, which is how Cancel looks to the command.
    return [text](const std::string&, const TDaliValueTake& take) { return text && take(*text).Read(); };
}

// Keeps the order of the rows, so a comparison also checks the order in which the page shows them.
std::vector<int32_t> Codes(const TDaliLampGrid& grid) {
    std::vector<int32_t> codes;
    for (const TDaliLampRow& row : grid.rows) codes.push_back(row.code);
    return codes;
}

// Both parent and data have to match, because a lamp in several groups has one node under each.
// The pointer leads into the given vector and is null when there is no such node.
const TDaliTreeNode* Node(const std::vector<TDaliTreeNode>& nodes, int32_t parent, int32_t data) {
    for (const TDaliTreeNode& n : nodes)
        if (n.parent == parent && n.data == data) return &n;
    return nullptr;
}

// Counts under any parent, which shows how many times one lamp appears in the whole tree.
int CountOf(const std::vector<TDaliTreeNode>& nodes, int32_t data) {
    return static_cast<int>(std::count_if(nodes.begin(), nodes.end(), [data](const TDaliTreeNode& n) { return n.data == data; }));
}

TEST(DaliLampPage, SelectionOfAddressBytes) {
    struct Case {
        int32_t addr;
        bool taken;
        int32_t record, group, lamp;
    };
    // A lamp's address byte is 2n + 1 and a group's is 0x81 + 2g; 0xFF is the broadcast. Lamps use
    // records 0 to 63, groups 64 to 79 and the broadcast 80. So 0x0B is lamp 5, and 0x9F is group
    // 15 in record 79. Even bytes, 0xA1 and values outside a byte select nothing.
    const Case cases[] = {
        {0xFF, true, 80, 16, -1}, {0x81, true, 64, 0, -1},  {0x9F, true, 79, 15, -1}, {0x01, true, 0, -1, 0},
        {0x0B, true, 5, -1, 5},   {0x7F, true, 63, -1, 63}, {0x0A, false, -1, -1, -1}, {0xA1, false, -1, -1, -1},
        {0xFE, false, -1, -1, -1}, {0x80, false, -1, -1, -1}, {-1, false, -1, -1, -1}, {0x1FF, false, -1, -1, -1},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(DaliLampPageAddr(k.addr), k.taken) << k.addr;
        EXPECT_EQ(DaliSelectedRecord(k.addr), k.record) << k.addr;
        // The flag chooses which numbering is asked for: true gives the group index, with 16 for
        // the broadcast, and false the lamp index. A selection of the other kind gives -1.
        EXPECT_EQ(DaliSelectedLampIndex(k.addr, true), k.group) << k.addr;
        EXPECT_EQ(DaliSelectedLampIndex(k.addr, false), k.lamp) << k.addr;
    }
}

TEST(DaliLampPage, RowsFollowTheSelectionAndTheDeviceType) {
    struct Case {
        int32_t addr;
        int32_t deviceTypeWord;
        size_t rows;
        bool readAll, curve;
    };
    // Device types 6, 252 and 254 add four rows to a lamp's ten. A word of 0 lacks the valid flag
    // and counts as not read, so it adds none. Groups and the broadcast show four rows whatever
    // the type word holds.
    const Case cases[] = {
        {0x0B, 6 | kValid, 14, true, true},  {0x0B, 252 | kValid, 14, true, true}, {0x0B, 254 | kValid, 14, true, true},
        {0x0B, 253 | kValid, 10, true, true}, {0x0B, 8 | kValid, 10, true, true},   {0x0B, 0, 10, true, true},
        {0x83, 6 | kValid, 4, false, true},  {0xFF, 0, 4, false, true},           {0x0A, 6 | kValid, 0, false, false},
    };
    for (const Case& k : cases) {
        DaliEngineRig rig;
        TDALISEARCH& e = rig.Start();
        // An address that selects nothing has record -1. Raising it to 0 keeps the Lamp call in
        // range, and the grid must still come out empty.
        const int32_t r = std::max(DaliSelectedRecord(k.addr), 0);
        e.Lamp(r)->Values[153] = k.deviceTypeWord;
        const TDaliLampGrid grid = DaliLampStateGrid(e, k.addr);
        EXPECT_EQ(grid.rows.size(), k.rows) << k.addr << " " << k.deviceTypeWord;
        EXPECT_EQ(grid.readAll, k.readAll) << k.addr;
        EXPECT_EQ(grid.curveItems, k.curve) << k.addr;
    }
    DaliEngineRig rig;
    TDALISEARCH& e = rig.Start();
    e.Lamp(5)->Values[153] = 6 | kValid;
    // The last four codes, 237, 238, 240 and 241, are the rows that depend on the device type. A
    // lamp lists 162 before 161, while the group list below has them the other way round.
    EXPECT_EQ(Codes(DaliLampStateGrid(e, 0x0B)),
              (std::vector<int32_t>{151, 153, 144, 154, 162, 161, 163, 164, 160, 165, 237, 238, 240, 241}));
    EXPECT_EQ(Codes(DaliLampStateGrid(e, 0x85)), (std::vector<int32_t>{161, 162, 163, 164}));
}

TEST(DaliLampPage, RowTextsShowTheStateOfEachValue) {
    DaliEngineRig rig;
    TDALISEARCH& e = rig.Start();
    auto& v = e.Lamp(5)->Values;
    v[153] = 6 | kValid;
    v[161] = 200 | kValid;
    v[162] = 25 | kValid | kDaliValReadRq;  // asked again: the question wins
    v[163] = kDaliValNoAnswer;
    v[164] = kDaliValFailed;
    v[238] = 1 | kValid;
    const TDaliLampGrid grid = DaliLampStateGrid(e, 0x0B);
    // Returns an empty row when the code is missing, so a lost row shows up as a failed name or
    // value comparison.
    const auto row = [&](int32_t code) {
        for (const TDaliLampRow& r : grid.rows)
            if (r.code == code) return r;
        return TDaliLampRow{};
    };
    EXPECT_EQ(row(161).name, "MAX LEVEL");
    EXPECT_EQ(row(161).value, "200");
    EXPECT_FALSE(row(161).desc.empty());
    EXPECT_EQ(row(162).value, "?");
    EXPECT_EQ(row(163).value, "No");
    EXPECT_EQ(row(163).desc, "");
    EXPECT_EQ(row(164).value, "!");
    // This value was not set in the test. A word of 0 means never asked and shows as blank, unlike
    // "No", where the gear was asked and gave no answer.
    EXPECT_EQ(row(160).value, "");
    EXPECT_EQ(row(238).name, "DT6: DIMMING CURVE");
    EXPECT_EQ(row(238).desc, "linear");
    EXPECT_EQ(row(153).desc, "LED modules (EN 62386-207)");
}

TEST(DaliLampPage, ButtonTagsOfARow) {
    DaliEngineRig rig;
    TDALISEARCH& e = rig.Start();
    e.Lamp(5)->Values[153] = 6 | kValid;
    const TDaliLampButtons max = DaliLampRowButtons(e, 0x0B, 161);
    // A tag carries the command code in its upper part and the value in its low byte. The query
    // tag for code 161 is therefore 0xA100, with nothing in the low byte.
    EXPECT_EQ(max.queryTag, 161 << 8);
    EXPECT_EQ(max.storeTag, 42 << 8);
    // Code 42 stores what code 161 reads. The preset 240 makes the tag 0x2AF0, so pressing the
    // button needs no further lookup.
    EXPECT_EQ(max.presets[0].tag, 42 << 8 | 240);
    EXPECT_EQ(max.presets[3].tag, 42 << 8 | 254);
    for (const TDaliPresetButton& p : max.presets) EXPECT_FALSE(p.caption.empty());
    const TDaliLampButtons powerOn = DaliLampRowButtons(e, 0x0B, 163);
    // The fourth preset differs by row: here it is 255, the mask, where the MAX LEVEL row above
    // offers 254.
    EXPECT_EQ(powerOn.presets[3].tag, 45 << 8 | 255);
    EXPECT_EQ(powerOn.presets[3].caption, "mask");

    const TDaliLampButtons curve = DaliLampRowButtons(e, 0x0B, 238);
    EXPECT_EQ(curve.queryTag, 238 << 8);
    EXPECT_EQ(curve.storeTag, 227 << 8);
    EXPECT_EQ(curve.presets[0], (TDaliPresetButton{"logarithmic", 227 << 8}));
    EXPECT_EQ(curve.presets[1], (TDaliPresetButton{"linear", 227 << 8 | 1}));
    // The curve has only two settings, so the remaining preset buttons carry -1 and have nothing
    // to send.
    EXPECT_EQ(curve.presets[2].tag, -1);
    EXPECT_EQ(DaliLampRowButtons(e, 0x0B, 144), TDaliLampButtons{}) << "a status is read, never stored";
    e.Lamp(5)->Values[153] = 6;  // not read: the curve row is not decoded
    EXPECT_EQ(DaliLampRowButtons(e, 0x0B, 238), TDaliLampButtons{});
    EXPECT_EQ(DaliLampRowButtons(e, 0x0A, 161), TDaliLampButtons{}) << "no selection";
}

// Lamp A5 known in group 1, the engine locked and idle.
struct PageRig : DaliEngineRig {
    // Start has to come first, since it brings up the engine that the next two lines fill. The
    // type word is written by hand so that the rows for device type 6 exist without a run on the
    // bus.
    PageRig() {
        Start();
        DaliGroupsGear(*engine, 5, 1u << 1);
        engine->Lamp(5)->Values[153] = 6 | kValid;
    }
    TDALISEARCH& E() { return *engine; }
};

TEST(DaliLampPage, StoreTakesOnlyAValueTheGearCanHold) {
    // What the prompt's take makes of a text, and what Store then writes: a level 0..254 as typed,
    // one beyond kept at the nearer end (255 is the mask), a blank answer or Cancel nothing, and a
    // text that is no number keeps the prompt on it until Cancel.
    struct Case {
        std::optional<std::string> answer;
        // This is how the take judged the text, not whether something is written: a blank answer
        // is Taken as well, and yet stores nothing.
        TTypedTake take;
        int32_t written;  // -1: nothing
    };
    const Case cases[] = {
        {std::nullopt, TTypedTake::Taken, -1},   {"  ", TTypedTake::Taken, -1},
        {"abc", TTypedTake::Unreadable, -1},     {"20x", TTypedTake::Unreadable, -1},
        {"$", TTypedTake::Unreadable, -1},       {"255", TTypedTake::Kept, 254},
        {"-1", TTypedTake::Kept, 0},             {"300", TTypedTake::Kept, 254},
        {" 200 ", TTypedTake::Taken, 200},       {"$C8", TTypedTake::Taken, 200},
        {"0", TTypedTake::Taken, 0},             {"254", TTypedTake::Taken, 254},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.answer.value_or("(cancel)"));
        PageRig rig;
        TDALISEARCH& e = rig.E();
        // The state before the command is remembered because a cancelled prompt must not move the
        // engine at all.
        const int32_t before = e.AState;
        std::string title;
        std::optional<TTypedOutcome> outcome;
        // Stands in for the prompt and keeps the title and outcome for the checks below. An
        // outcome that stays unset means Cancel; Read() is false for a text that could not be
        // read, which ends the same way.
        const TDaliValueInput input = [&](const std::string& t, const TDaliValueTake& take) {
            title = t;
            if (k.answer) outcome = take(*k.answer);
            return outcome && outcome->Read();
        };
        // The command receives the buttons as the page showed them, so it works from the tags the
        // user saw.
        const TDaliLampButtons shown = DaliLampRowButtons(e, 0x0B, 161);
        EXPECT_EQ(DaliLampValueCommand(e, 0x0B, TDaliValueSender::Store, shown, -1, 161, input),
                  k.written < 0 ? TDaliValueResult::Cancelled : TDaliValueResult::Started);
        EXPECT_EQ(title, "MAX LEVEL");
        if (outcome) {
            EXPECT_EQ(outcome->Take, k.take);
        }
        // A value moved to the nearer end is also shown to the user as moved: typing 300 gives 254
        // in the prompt and 254 in the write.
        if (outcome && k.take == TTypedTake::Kept) {
            EXPECT_EQ(outcome->Shown, std::to_string(k.written));
        }
        const auto& v = e.Lamp(5)->Values;
        if (k.written < 0) {
            EXPECT_EQ(v[42], 0);
            EXPECT_EQ(v[161], 0);
            EXPECT_EQ(e.AState, before) << "nothing starts";
        } else {
            // The value waits in the slot of the store command and the question in the slot of the
            // query command, so one run can write 42 and then read 161 back.
            EXPECT_EQ(v[42], k.written | kDaliValWriteRq);
            EXPECT_EQ(v[161], kDaliValReadRq) << "the lamp is asked back";
            EXPECT_EQ(e.AState, 5 << 8 | kStateValues);
        }
    }
}

TEST(DaliLampPage, QueryPresetCurveAndDoubleClickOnALamp) {
    struct Case {
        const char* name;
        TDaliValueSender sender;
        int32_t row, preset;
        int32_t set, value, query;  // set -1: nothing written
    };
    // The two curve commands name no row and no preset. They bring their own codes, 227 to write
    // and 238 to read, with 1 for linear and 0 for logarithmic.
    const Case cases[] = {
        {"query", TDaliValueSender::Query, 161, -1, -1, 0, 161},
        {"double click queries", TDaliValueSender::DblClick, 162, -1, -1, 0, 162},
        {"preset 250", TDaliValueSender::Preset, 161, 2, 42, 250, 161},
        {"preset mask", TDaliValueSender::Preset, 163, 3, 45, 255, 163},
        {"curve linear", TDaliValueSender::CurveLin, 0, -1, 227, 1, 238},
        {"curve logarithmic", TDaliValueSender::CurveLog, 0, -1, 227, 0, 238},
    };
    for (const Case& k : cases) {
        PageRig rig;
        TDALISEARCH& e = rig.E();
        auto& v = e.Lamp(5)->Values;
        // The slot starts with a known value of 100 and an older pending flag. The check below
        // expects the value and its valid flag to remain until the answer comes, with only the
        // pending flag exchanged.
        v[k.query] = 100 | kValid | 0x200000;
        const TDaliLampButtons shown = DaliLampRowButtons(e, 0x0B, k.row);
        // The prompt is null on purpose: of the senders, these carry their value in the tag or
        // need none, so they must not ask for one.
        EXPECT_EQ(DaliLampValueCommand(e, 0x0B, k.sender, shown, k.preset, k.row, nullptr), TDaliValueResult::Started) << k.name;
        EXPECT_EQ(v[k.query], 100 | kValid | kDaliValReadRq) << k.name << ": pending flags replaced by the question";
        if (k.set >= 0) {
            EXPECT_EQ(v[k.set], k.value | kDaliValWriteRq) << k.name;
        }
        EXPECT_EQ(e.AState, 5 << 8 | kStateValues) << k.name;
    }
    PageRig rig;
    TDALISEARCH& e = rig.E();
    const int32_t before = e.AState;
    // The status row has no query or store tag, so even Store returns Nothing before it would need
    // the prompt, which is null here.
    const TDaliLampButtons status = DaliLampRowButtons(e, 0x0B, 144);
    EXPECT_EQ(DaliLampValueCommand(e, 0x0B, TDaliValueSender::DblClick, status, -1, 144, nullptr), TDaliValueResult::Nothing);
    EXPECT_EQ(DaliLampValueCommand(e, 0x0B, TDaliValueSender::Store, status, -1, 144, nullptr), TDaliValueResult::Nothing);
    EXPECT_EQ(DaliLampValueCommand(e, 0x0A, TDaliValueSender::CurveLin, status, -1, 0, nullptr), TDaliValueResult::Nothing);
    EXPECT_EQ(e.AState, before);
}

TEST(DaliLampPage, StoringOnAGroupOrTheBroadcastWritesWithoutAskingBack) {
    // 0x83 is group 1, record 65, which has lamp 5 as a member; 0xFF is the broadcast, record 80.
    // Both have gear to reach, unlike group 2 further down.
    for (const int32_t addr : {0x83, 0xFF}) {
        PageRig rig;
        TDALISEARCH& e = rig.E();
        const int32_t r = DaliSelectedRecord(addr);
        const TDaliLampButtons shown = DaliLampRowButtons(e, addr, 161);
        EXPECT_EQ(DaliLampValueCommand(e, addr, TDaliValueSender::Store, shown, -1, 161, Answer("200")), TDaliValueResult::Started);
        const auto& v = e.Lamp(r)->Values;
        // A group cannot be asked for its device type, so the command fills it in on the group's
        // record before writing.
        EXPECT_EQ(v[153], 6 | kValid) << "the record's device type is taken as 6";
        EXPECT_EQ(v[42], 200 | kDaliValWriteRq);
        EXPECT_EQ(v[161], 0) << "a group never answers";
        EXPECT_EQ(e.AState, r << 8 | kStateValues);
        // The query reports Started although it leaves no question in the slot, so Started alone
        // does not mean that an answer will come.
        EXPECT_EQ(DaliLampValueCommand(e, addr, TDaliValueSender::Query, shown, -1, 161, nullptr), TDaliValueResult::Started);
        EXPECT_EQ(v[161], 0);
    }
    // Group 2 has no lamp: nothing is stored there, and nothing starts.
    PageRig rig;
    TDALISEARCH& e = rig.E();
    const int32_t before = e.AState;
    const TDaliLampButtons shown = DaliLampRowButtons(e, 0x85, 161);
    // The empty group is noticed before anything is stored. Record 66 therefore keeps both its
    // write slot and its device type at 0, even though the prompt would have answered.
    EXPECT_EQ(DaliLampValueCommand(e, 0x85, TDaliValueSender::Store, shown, -1, 161, Answer("200")), TDaliValueResult::EmptyGroup);
    EXPECT_EQ(DaliLampValueCommand(e, 0x85, TDaliValueSender::CurveLin, shown, -1, 0, nullptr), TDaliValueResult::EmptyGroup);
    EXPECT_EQ(e.Lamp(66)->Values[42], 0);
    EXPECT_EQ(e.Lamp(66)->Values[153], 0);
    EXPECT_EQ(e.AState, before);
}

TEST(DaliLampPage, ReadAllAsksTheThirteenValuesOfALamp) {
    PageRig rig;
    TDALISEARCH& e = rig.E();
    auto& v = e.Lamp(5)->Values;
    v[42] = 200 | kDaliValWriteRq;  // an older write still pending goes
    v[161] = 254 | kValid;
    ASSERT_TRUE(DaliLampReadAll(e, 0x0B));
    std::vector<int32_t> asked;
    // The mask 0xF00000 covers the pending flags. Collecting over all 256 codes also shows that
    // the old write in slot 42 is gone, since 42 would otherwise appear in the list.
    for (int32_t op = 0; op < 256; ++op)
        if (v[static_cast<size_t>(op)] & 0xF00000) asked.push_back(op);
    // The lamp shows fourteen rows but is asked thirteen values: the row with code 165 gets no
    // question of its own.
    EXPECT_EQ(asked, (std::vector<int32_t>{144, 151, 153, 154, 160, 161, 162, 163, 164, 237, 238, 240, 241}));
    // Asking again keeps the last known value beside the question, so it is not lost if the run
    // ends early.
    EXPECT_EQ(v[161], 254 | kValid | kDaliValReadRq);
    EXPECT_EQ(e.AState, 5 << 8 | kStateValues);
    EXPECT_FALSE(DaliLampReadAll(e, 0x83)) << "only a lamp";
    EXPECT_FALSE(DaliLampReadAll(e, 0xFF));
}

TEST(DaliLampPage, ResetTakesTheRecordsOfTheSelection) {
    struct Case {
        int32_t addr;
        std::vector<int32_t> reset;  // of lamps 5, 6, 7 and group record 65
    };
    const Case cases[] = {
        {0x0B, {5}},
        {0x83, {5, 7}},  // the lamps that read G1, not the group's own record
        {0xFF, {5, 6, 7, 65}},
    };
    for (const Case& k : cases) {
        PageRig rig;
        TDALISEARCH& e = rig.E();
        // Lamp 6 is only in group 3, while lamp 7 is in groups 1 and 3. Resetting group 1 must
        // therefore reach lamps 5 and 7 and pass over lamp 6.
        DaliGroupsGear(e, 6, 1u << 3);
        DaliGroupsGear(e, 7, 1u << 1 | 1u << 3);
        for (int32_t n : {5, 6, 7, 65}) e.Lamp(n)->Values[161] = 200 | kValid;
        ASSERT_TRUE(DaliLampResetCommand(e, k.addr));
        for (int32_t n : {5, 6, 7, 65}) {
            const bool wasReset = std::find(k.reset.begin(), k.reset.end(), n) != k.reset.end();
            // A reset forgets the values read, because the gear no longer holds them. A word of 0
            // then means not read yet.
            EXPECT_EQ(e.Lamp(n)->Values[161] == 0, wasReset) << k.addr << " lamp " << n;
        }
        // The address byte sits above the command code 0x20, so group 1 gives 0x8320, the very
        // frame that the bus test further down counts.
        EXPECT_EQ(e.NewRqDaliCmd, k.addr << 8 | 0x20);
        EXPECT_EQ(e.AState, 256);
    }
    PageRig rig;
    EXPECT_FALSE(DaliLampResetCommand(rig.E(), 0x0A));
}

TEST(DaliLampPage, LevelButtonsGoThroughTheFlashCommand) {
    struct Case {
        int32_t addr, tag;
        int32_t state;  // 1024 flash command, 256 single command
        int32_t single;
    };
    // Tag 290 is 0x122. Its low byte 0x22 becomes a single command behind the address, 0x0B22 for
    // lamp 5; the other tags go out as flash commands.
    const Case cases[] = {
        {0x0B, 261, 1024, 0},      {0x0B, 256, 1024, 0}, {0x83, 128, 1024, 0},
        {0xFF, 262, 1024, 0},      {0x0B, 290, 256, 0x0B22}, {0x83, 290, 256, 0x8322},
    };
    for (const Case& k : cases) {
        PageRig rig;
        TDALISEARCH& e = rig.E();
        // Set to something other than 0 beforehand, so that the check for 0 after the save really
        // shows the command clearing it.
        e.SearchCFG = 0x46;
        ASSERT_TRUE(DaliLampLevelCommand(e, k.addr, k.tag));
        EXPECT_EQ(e.AState, k.state) << k.addr << " " << k.tag;
        if (k.single) {
            EXPECT_EQ(e.NewRqDaliCmd, k.single);
            EXPECT_EQ(e.SearchCFG, 0) << "the save is not a search step";
        } else {
            // The address goes into the top seven bits of the word without its lowest bit: 0x0B
            // gives 0x0A00 and 0x83 gives 0x8200. Bit 8 is left out of the comparison.
            EXPECT_EQ(e.RCFlashData[1] & 0xFE00u, static_cast<uint32_t>(k.addr & 0xFE) << 8);
        }
    }
    PageRig rig;
    EXPECT_FALSE(DaliLampLevelCommand(rig.E(), 0x0A, 261));
}

TEST(DaliLampPage, TreeOfGroupsAndLamps) {
    DaliGroupsRig rig(2, 0x03, {{0, 0}, {1, 1}});
    TDALISEARCH& e = *rig.engine;
    // Group 7 driven by a remote controller: a GC record that names no local channel.
    auto mem = DaliGroupTables({{0, 0}, {1, 1}});
    // Each group has two bytes in this table, which starts at offset 16, so group 7 is at 16 + 2 *
    // 7. 0xA3 names channel 3 and the next byte its master, and together they give the text
    // "AC(A1): #3" checked below.
    mem[16 + 14] = 0xA3;
    mem[16 + 15] = 0x03;  // remote master A1
    SetMem6(*rig.device, mem);
    // The engine has already read the table once, so the changed memory counts only after it is
    // analysed again.
    e.DaliACMB2->AnalyseMem6();
    rig.Gear(1, 1u << 0 | 1u << 1, 3, "Hall");
    rig.Gear(2, 0);
    TDaliLamp& pending = rig.Gear(4, 1u << 1);
    pending.Groups = 1u << 2 << 8;  // wants G2, the gear still holds G1
    // Groups was written directly, so the state has to be worked out again. Without this call the
    // lamp would not be marked as changed.
    pending.StateAnalyse(true);
    const std::vector<TDaliTreeNode> nodes = DaliLampTreeNodes(e, "Interface");
    EXPECT_EQ(nodes.front(), (TDaliTreeNode{-1, 0xFF, "Interface", kDaliImgInterface}));
    const TDaliTreeNode* g0 = Node(nodes, 0xFF, 0x81);
    ASSERT_NE(g0, nullptr);
    EXPECT_EQ(g0->image, kDaliImgChannel0);
    // The text joins the group name with what the channel module says of address 0xA0, channel 0,
    // so the test follows the module's wording instead of repeating it.
    EXPECT_EQ(g0->text, "G0" + e.DaliACMB2->GetAssignedDDString(0xA0, 5));
    EXPECT_EQ(Node(nodes, 0xFF, 0x83)->image, kDaliImgChannel0 + 1);
    EXPECT_EQ(*Node(nodes, 0xFF, 0x8B), (TDaliTreeNode{0xFF, 0x8B, "(G5 Group)", kDaliImgGroupEmpty}));
    EXPECT_EQ(Node(nodes, 0xFF, 0x8F)->image, kDaliImgGroupConfig);
    EXPECT_EQ(Node(nodes, 0xFF, 0x8F)->text, "G7 << AC(A1): #3");
    // A lamp stands under each group it reads, a lamp of no group under the root.
    EXPECT_EQ(Node(nodes, 0x81, 0x03)->text, "A1 : Hall");
    EXPECT_NE(Node(nodes, 0x83, 0x03), nullptr);
    // Lamp A1 reads groups 0 and 1 and so has two nodes. Looking it up by its address alone would
    // find just the first.
    EXPECT_EQ(CountOf(nodes, 0x03), 2);
    EXPECT_EQ(Node(nodes, 0xFF, 0x05)->image, kDaliImgLamp);
    EXPECT_EQ(*Node(nodes, 0xFF, 0x07), (TDaliTreeNode{0xFF, 0x07, "(A3)", kDaliImgLampUnknown}));
    EXPECT_EQ(Node(nodes, 0x83, 0x09)->text, "*A4 : (A4)") << "under the group it reads, marked as changed";
    EXPECT_EQ(Node(nodes, 0x85, 0x09), nullptr);
    // Three of the 64 addresses are in use, which leaves 61 free ones listed as unknown. The total
    // is 1 + 16 + 61 + 4 = 82 nodes.
    EXPECT_EQ(nodes.size(), 1u + 16u + 61u + 4u) << "root, groups, 61 free addresses, lamp A1 twice, A2, A4";
}

// A group change waiting for Write survives a query of the lamp's groups outside a scan; a scan
// takes what the gear holds.
TEST(DaliLampPage, QueriedGroupsKeepAPendingChange) {
    PageRig rig;
    TDALISEARCH& e = rig.E();
    TDaliLamp& lamp = *e.Lamp(5);
    lamp.Groups = 1u << 2 << 8;
    lamp.StateAnalyse(true);
    ASSERT_EQ(lamp.ConfigState, 4);
    // Query 192 returns groups 0 to 7 and query 193 groups 8 to 15, one bit for each. The answer
    // 0x02 is G1, kept as 0x200 in GroupsRead, while the wanted 0x400 stays.
    e.StoreAnswer(5, 192, 0x20, 0x02);
    e.StoreAnswer(5, 193, 0x20, 0x00);
    EXPECT_EQ(lamp.Groups, 0x400u);
    EXPECT_EQ(lamp.GroupsRead, 0x200u);
    EXPECT_EQ(lamp.ConfigState, 4);
    // The gear took the change: the pending mark goes.
    e.StoreAnswer(5, 192, 0x20, 0x04);
    e.StoreAnswer(5, 193, 0x20, 0x00);
    EXPECT_EQ(lamp.ConfigState, 3);
    // In a scan the groups read are the wanted ones.
    lamp.Groups = 0x800;
    lamp.StateAnalyse(true);
    // These two calls put the lamp into a scan and mark it as found. From here the answers
    // overwrite the wanted groups too, so the wanted G3 gives way to the G1 that was read.
    lamp.ScanStarted();
    lamp.ScanPresent();
    e.StoreAnswer(5, 192, 0x20, 0x02);
    e.StoreAnswer(5, 193, 0x20, 0x00);
    EXPECT_EQ(lamp.Groups, 0x200u);
    EXPECT_EQ(lamp.ConfigState, 3);
}

// ---- against the simulated gateway and bus ----

struct BusCase {
    const char* name;
    uint8_t features;
    uint8_t driverMajor;
};
const BusCase kBusCases[] = {{"frame by frame", 0x00, 0x06}, {"by macro", 0x03, 0x05}};

// Gear at A3 in group 1, known to the engine, the engine locked.
struct BusRig : DaliEngineRig {
    // The gear has to be on the bus before the engine starts. The lamp is then entered by hand as
    // known, which saves each test a scan.
    explicit BusRig(const BusCase& k) : DaliEngineRig({}, k.features, k.driverMajor) {
        gateway.bus.gear = {DaliGear(3, 1u << 1)};
        Start();
        Lock();
        DaliGroupsGear(*engine, 3, 1u << 1);
    }
    // Refers to the gear on the bus itself, so changes made through it are what the engine meets
    // next, and checks see what the frames really did.
    SimDaliGear& Gear() { return gateway.bus.gear[0]; }
};

TEST(DaliLampPage, MaxLevelStoredOnALampReadsBackAndOutlivesAPowerCycle) {
    for (const BusCase& k : kBusCases) {
        BusRig rig(k);
        TDALISEARCH& e = *rig.engine;
        // This first read gets the device type from the gear rather than from the test, and the
        // fourteen rows checked below depend on it.
        ASSERT_TRUE(DaliLampReadAll(e, 0x07));
        ASSERT_TRUE(rig.RunToLocked()) << k.name;
        EXPECT_EQ(e.Lamp(3)->Values[153], 6 | kValid) << k.name;
        EXPECT_EQ(DaliLampStateGrid(e, 0x07).rows.size(), 14u);
        const TDaliLampButtons shown = DaliLampRowButtons(e, 0x07, 161);
        ASSERT_EQ(DaliLampValueCommand(e, 0x07, TDaliValueSender::Store, shown, -1, 161, Answer("200")),
                  TDaliValueResult::Started);
        // Runs the bus until the engine is locked and idle again. The next command and the checks
        // rely on the finished run.
        ASSERT_TRUE(rig.RunToLocked()) << k.name;
        EXPECT_EQ(e.Lamp(3)->Values[161], 200 | kValid) << k.name << ": read back after the write";
        EXPECT_EQ(rig.Gear().saved.maxLevel, 200) << k.name << ": the engine saved the persistent variables";
        // After the power cycle the gear works from its saved values, so reading 200 again shows
        // that the level was really stored and was not just the live one.
        rig.Gear().PowerCycle();
        ASSERT_TRUE(DaliLampReadAll(e, 0x07));
        ASSERT_TRUE(rig.RunToLocked());
        EXPECT_EQ(e.Lamp(3)->Values[161], 200 | kValid) << k.name;
    }
}

TEST(DaliLampPage, CurveSwitchEnablesDeviceType6First) {
    for (const BusCase& k : kBusCases) {
        BusRig rig(k);
        TDALISEARCH& e = *rig.engine;
        // No read has run in this test, so the device type is given by hand.
        e.Lamp(3)->Values[153] = 6 | kValid;
        // Empty buttons are enough here, since the curve commands do not take their codes from the
        // row.
        ASSERT_EQ(DaliLampValueCommand(e, 0x07, TDaliValueSender::CurveLin, {}, -1, 0, nullptr), TDaliValueResult::Started);
        ASSERT_TRUE(rig.RunToLocked()) << k.name;
        const std::vector<uint16_t>& f = rig.gateway.bus.frames;
        // 0x07 is the address of lamp A3 and 0xE3 is 227, the command that selects the curve.
        const auto select = std::find(f.begin(), f.end(), uint16_t{0x07E3});
        ASSERT_NE(select, f.end()) << k.name;
        // Makes sure there is a frame before the one found, because the next check steps back by
        // one.
        ASSERT_NE(select, f.begin());
        // 0xC1 with 06 enables device type 6. It holds only for the command right after it, so it
        // has to stand directly before the curve command; with another frame between them the gear
        // would ignore the switch.
        EXPECT_EQ(*(select - 1), 0xC106) << k.name;
        EXPECT_EQ(rig.Gear().live.dimmingCurve, 1) << k.name;
        EXPECT_EQ(e.Lamp(3)->Values[238], 1 | kValid) << k.name;
    }
}

TEST(DaliLampPage, GroupStoreReachesTheMembersAndSaveKeepsIt) {
    BusRig rig(kBusCases[0]);
    TDALISEARCH& e = *rig.engine;
    const TDaliLampButtons shown = DaliLampRowButtons(e, 0x83, 162);
    ASSERT_EQ(DaliLampValueCommand(e, 0x83, TDaliValueSender::Store, shown, -1, 162, Answer("40")), TDaliValueResult::Started);
    ASSERT_TRUE(rig.RunToLocked());
    // The gear at A3 is a member of group 1, so the one command to the group changes its live
    // level.
    EXPECT_EQ(rig.Gear().live.minLevel, 40);
    EXPECT_EQ(rig.Gear().saved.minLevel, 1) << "a group's values are not saved by themselves";
    const std::vector<uint16_t>& f = rig.gateway.bus.frames;
    // 0xA2 is 162, the query that would read this level back. Several lamps could answer it at
    // once, so it must not go out to a group.
    EXPECT_EQ(std::count(f.begin(), f.end(), uint16_t{0x83A2}), 0) << "no MIN LEVEL query to the group";
    // For a group the saving is a step of its own. Only after this command does the saved level
    // follow the live one.
    ASSERT_TRUE(DaliLampLevelCommand(e, 0x83, kDaliLevelSavePersist));
    ASSERT_TRUE(rig.RunToLocked());
    EXPECT_EQ(rig.Gear().saved.minLevel, 40);
}

TEST(DaliLampPage, MaxButtonAndResetOnTheBus) {
    BusRig rig(kBusCases[0]);
    TDALISEARCH& e = *rig.engine;
    rig.Gear().level = 0;
    // Differs from the reset value 254, so both checks mean something: the maximum button has to
    // reach 230, and the reset has to bring 254 back.
    rig.Gear().live.maxLevel = 230;
    ASSERT_TRUE(DaliLampLevelCommand(e, 0x07, kDaliLevelMax));
    ASSERT_TRUE(rig.RunToLocked());
    EXPECT_EQ(rig.Gear().level, 230);
    ASSERT_TRUE(DaliLampResetCommand(e, 0x83));
    ASSERT_TRUE(rig.RunToLocked());
    EXPECT_EQ(rig.Gear().live.maxLevel, 254) << "RESET to group 1 reached the gear";
    const std::vector<uint16_t>& f = rig.gateway.bus.frames;
    EXPECT_EQ(std::count(f.begin(), f.end(), uint16_t{0x8320}), 2) << "a configuration command goes twice";
}

// "Read all" of a lamp whose move from G1 to G2 waits for Write keeps G2 and its mark.
TEST(DaliLampPage, ReadAllKeepsAPendingGroupChange) {
    for (const BusCase& k : kBusCases) {
        BusRig rig(k);
        TDALISEARCH& e = *rig.engine;
        TDaliLamp& lamp = *e.Lamp(3);
        // Bits 8 to 23 hold the wanted groups, so this asks for G2 (0x400) while the gear on the
        // bus still answers G1.
        lamp.Groups = 1u << 2 << 8;
        lamp.StateAnalyse(true);
        ASSERT_TRUE(DaliLampReadAll(e, 0x07));
        ASSERT_TRUE(rig.RunToLocked()) << k.name;
        EXPECT_EQ(lamp.Groups, 0x400u) << k.name;
        EXPECT_EQ(lamp.ConfigState, 4) << k.name;
        const std::vector<TDaliTreeNode> nodes = DaliLampTreeNodes(e, "Interface");
        // The node is looked for under group 1, because the tree follows what the gear reads and
        // not what is waiting to be written.
        ASSERT_NE(Node(nodes, 0x83, 0x07), nullptr);
        EXPECT_EQ(Node(nodes, 0x83, 0x07)->text.substr(0, 1), "*") << k.name;
    }
}

TEST(DaliLampPage, ColourTemperatureGoesAsAMacro) {
    // Takes the macro case of the gateway, since this command is sent as one macro and not as
    // single frames.
    BusRig rig(kBusCases[1]);
    TDALISEARCH& e = *rig.engine;
    ASSERT_TRUE(DaliLampColourCommand(e, 0x07, 370));
    // The lamp number sits above the low byte here too, so lamp 3 gives 0x70301.
    EXPECT_EQ(e.AState, 3 << 8 | 0x70001);
    ASSERT_TRUE(rig.RunToLocked());
    ASSERT_FALSE(rig.gateway.queues.empty());
    // 0x0A is even and selects no lamp, so the command is refused just as the value, reset and
    // level commands refuse it.
    EXPECT_FALSE(DaliLampColourCommand(e, 0x0A, 370));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
