// The raw DALI command page's core: its two lists, the frame it composes from them and its
// editors, the sequence it sends under, and frames sent through the gateway's DALI object to the
// simulated bus, which find and address a gear by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/devices/dali/dali_raw_cmd.h"
#include "core/devices/dali/dali_raw_cmd_items.h"
#include "tests/core/devices/dali/dali_engine_rig.h"

namespace VORNA_UNITY_ID {

namespace {

// The list is laid out as 1 broadcast, 16 groups and 64 short addresses, 81 items in all. Group n
// reads as 0x80 + 2n, so group 15 at index 16 is 9E, and short address n reads as 2n, so address
// 63 at index 80 is 7E. Bit 0 stays clear in the list because it is set only when a command frame
// is composed.
TEST(DaliRawCmdItems, TheAddressListNamesBroadcastTheGroupsAndTheShortAddresses) {
    const std::vector<std::string> items = DaliRawAddressItems();
    ASSERT_EQ(items.size(), 81u);
    EXPECT_EQ(items[0], "FE - BroadCast");
    EXPECT_EQ(items[1], "80 - Group 0");
    EXPECT_EQ(items[2], "82 - Group 1");
    EXPECT_EQ(items[16], "9E - Group 15");
    EXPECT_EQ(items[17], "00 - Address 0");
    EXPECT_EQ(items[80], "7E - Address 63");
    std::set<uint32_t> bytes;
    // The command is the same for each item, so the set can reach 81 entries only if no two items
    // read as the same address byte. An item that failed to parse would fall back to broadcast and
    // collide with item 0.
    for (const std::string& item : items) bytes.insert(RcmDaliCompose(rcmHints, {item, "0105"}).address);
    EXPECT_EQ(bytes.size(), 81u) << "every item reads as an address byte of its own";
}

TEST(DaliRawCmdItems, TheCommandListHoldsTheStandardCommandsTheSpecialsAndTheLedBlocks) {
    const std::vector<std::string> items = DaliRawCommandItems();
    // Matches the whole item text, so a changed name fails as surely as a missing opcode.
    const auto has = [&](const std::string& s) { return std::find(items.begin(), items.end(), s) != items.end(); };
    // Blank separator items are left out of the count.
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const std::string& s) { return !s.empty(); }), 307);
    EXPECT_EQ(items[0], "0000 - DIRECT ARC POWER CONTROL");
    EXPECT_EQ(items[1], "0100 - OFF");
    for (const char* s : {"0105 - RECALL MAX LEVEL", "0190 - QUERY STATUS", "01FF - QUERY EXTENDED VERSION NUMBER",
                          "01E0 - AEC", "01FE - AEC", "A100 - TERMINATE", "B701 - PROGRAM SHORT ADDRESS",
                          "C900 - WRITE MEMORY LOCATION - NO REPLY", "-------- DEVICE 6 = LED -----------",
                          "01E0 - REFERENCE SYSTEM POWER", "01ED - QUERY GEAR TYPE"})
        EXPECT_TRUE(has(s)) << s;
    // Index 0 is the direct arc item and 1 to 256 are the opcodes 00 to FF, so the first separator
    // must fall on 257. An item inserted earlier would shift the opcode check at the end of this
    // test.
    EXPECT_EQ(items[257], "");
    const auto led = std::find(items.begin(), items.end(), "-------- DEVICE 6 = LED -----------");
    // The tail starts just after the LED heading. Opcodes such as 01E0 occur both here and in the
    // standard block under different names, so the block is checked by position. The size is
    // asserted first because the fixed indexes below rely on it.
    const std::vector<std::string> tail(led + 1, items.end());
    ASSERT_EQ(tail.size(), 27u);
    EXPECT_EQ(tail[0], "C106 - >>> ENABLED DEVICE 6 (LED)");
    EXPECT_EQ(tail[6], "C106 - >>> ENABLED DEVICE 6 (LED)");
    EXPECT_EQ(tail[7], "01ED - QUERY GEAR TYPE");
    EXPECT_EQ(tail[25], "01FF - QUERY EXTENDED VERSION NUMBER");
    EXPECT_EQ(tail.back(), "C106 - >>> ENABLED DEVICE 6 (LED)");
    // Command items must stand in opcode order without gaps. With address 00 the selector bit
    // makes the high byte 01, so items[6] has to give 0x0100 + 5 = 0x0105.
    for (size_t i = 1; i < 257; ++i)
        EXPECT_EQ(RcmDaliCompose(rcmSend, {"00", items[i]}).frame, 0x0100 + (i - 1)) << items[i];
}

// The high byte of a frame is the address or special command, the low byte the opcode or data. A
// 01xx command sets bit 0 of the address: 82 with 0105 gives 8305. Special commands such as B701
// replace the address altogether, so the chosen group has no effect on them.
TEST(DaliRawCmd, ComposesTheFrameFromTheItemsAndTheEditors) {
    struct Case {
        // The mode decides which inputs count. rcmSend follows the selected command, rcmArc takes
        // the address and the level, and rcmDtr ignores both lists and gives A3 with the DTR
        // value, 200 being C8.
        int32_t mode;
        const char* address;
        const char* command;
        // Only the low byte reaches the frame: level 300 is 0x12C and is sent as 2C. In rcmSend
        // these values count only for the items that carry data, 0000 for the level and A300 for
        // the DTR.
        int32_t level, dtr;
        // A 24-bit address of which each search command sends one byte: from 0x123456, B1 carries
        // 12, B3 carries 34 and B5 carries 56.
        uint32_t search;
        uint16_t frame;
    } const cases[] = {
        {rcmSend, "82 - Group 1", "0105 - RECALL MAX LEVEL", 0, 0, 0, 0x8305},
        {rcmSend, "FE - BroadCast", "0105 - RECALL MAX LEVEL", 0, 0, 0, 0xFF05},
        {rcmSend, "7E - Address 63", "0190 - QUERY STATUS", 0, 0, 0, 0x7F90},
        {rcmDtr, "82 - Group 1", "0105 - RECALL MAX LEVEL", 0, 200, 0, 0xA3C8},
        {rcmDtr, "00 - Address 0", "", 0, 200, 0, 0xA3C8},
        {rcmSend, "00 - Address 0", "A300 - DATA TRANSFER REGISTER", 0, 7, 0, 0xA307},
        {rcmArc, "FE - BroadCast", "0190 - QUERY STATUS", 254, 0, 0, 0xFEFE},
        {rcmSend, "7E - Address 63", "0000 - DIRECT ARC POWER CONTROL", 10, 0, 0, 0x7E0A},
        {rcmSend, "FE - BroadCast", "B100 - SEARCHADDRH", 0, 0, 0x123456, 0xB112},
        {rcmSend, "82 - Group 1", "B300 - SEARCHADDRM", 0, 0, 0x123456, 0xB334},
        {rcmSend, "FE - BroadCast", "B500 - SEARCHADDRL", 0, 0, 0x123456, 0xB556},
        {rcmSend, "82 - Group 1", "B701 - PROGRAM SHORT ADDRESS", 0, 0, 0, 0xB701},
        {rcmSend, "FE - BroadCast", "01E0 - REFERENCE SYSTEM POWER", 0, 0, 0, 0xFFE0},
        // Items that do not read: broadcast and OFF.
        {rcmSend, "", "0105 - RECALL MAX LEVEL", 0, 0, 0, 0xFF05},
        {rcmSend, "Z1 - ?", "0105", 0, 0, 0, 0xFF05},
        {rcmSend, "82 - Group 1", "", 0, 0, 0, 0x8300},
        {rcmSend, "82 - Group 1", "-------- DEVICE 6 = LED -----------", 0, 0, 0, 0x8300},
        {rcmArc, "", "", 300, 0, 0, 0xFE2C},
    };
    for (const Case& c : cases) {
        const TRcmDaliFrame f = RcmDaliCompose(c.mode, {c.address, c.command, c.level, c.dtr, c.search});
        EXPECT_EQ(f.frame, c.frame) << c.mode << " " << c.address << " / " << c.command;
    }
}

TEST(DaliRawCmd, TheHintsShowTheFrameAndTheSearchAddressWhichOnlySearchCommandsUse) {
    TRcmDaliFrame f = RcmDaliCompose(rcmHints, {"82 - Group 1", "0105 - RECALL MAX LEVEL", 0, 0, 0x00ABCD});
    // The hint shows the object command as it will be sent, with 2i in the place of the sequence
    // byte, which is settled only on sending.
    EXPECT_EQ(f.frameHint, "|ObjCmd: 04 FE 2i 83 05");
    // The search address is padded to six hex digits, so leading zeros stay visible.
    EXPECT_EQ(f.searchAddrHint, "|SearchAddr = 00ABCDh");
    EXPECT_FALSE(f.searchAddrEnabled);
    // Hints mode evaluates the selected command just as sending would, which is why the search
    // editor is enabled here without anything being sent.
    for (const char* search : {"B100 - SEARCHADDRH", "B300 - SEARCHADDRM", "B500 - SEARCHADDRL"})
        EXPECT_TRUE(RcmDaliCompose(rcmHints, {"FE", search}).searchAddrEnabled) << search;
    EXPECT_FALSE(RcmDaliCompose(rcmArc, {"FE", "B300 - SEARCHADDRM"}).searchAddrEnabled) << "a level is no search";
    EXPECT_EQ(RcmDaliValueHint("ARC", 200), "|ARC = C8h");
    EXPECT_EQ(RcmDaliValueHint("DTR", 5), "|DTR = 05h");
}

// The counter advances before use, wraps at 32 and is sent as 0x20 plus its value. Starting from
// 0, the first send is therefore 0x21, the 31st 0x3F, the 32nd 0x20 and the 33rd 0x21 again.
TEST(DaliRawCmd, SendsUnderASequenceThatRunsFrom21To3FAnd20AndWaitsForThePendingCommand) {
    TTOLKObject obj;
    int32_t sequence = 0;
    std::vector<int32_t> sent;
    for (int i = 0; i < 33; ++i) {
        sent.push_back(RcmDaliSend(&obj, 0xFF05, sequence));
        EXPECT_EQ(obj.CMD, (std::vector<uint8_t>{4, 0xFE, static_cast<uint8_t>(sent.back()), 0xFF, 0x05}));
        EXPECT_EQ(obj.MemSlaveIndex, -1);
        EXPECT_EQ(obj.MemStateState, 32);
        // Without this the state would stay at 32, pending, and the next RcmDaliSend would return
        // -1 instead of a sequence.
        obj.MemStateState = 8;  // done
    }
    EXPECT_EQ(sent.front(), 0x21);
    EXPECT_EQ(sent[30], 0x3F);
    EXPECT_EQ(sent[31], 0x20);
    EXPECT_EQ(sent[32], 0x21);

    // The marker bytes {1, 2} would reveal an overwritten command. The counter stands at 1 after
    // 33 sends (33 mod 32), and a refused send must leave it there so that no number is skipped.
    obj.MemStateState = 32;
    obj.CMD = {1, 2};
    EXPECT_EQ(RcmDaliSend(&obj, 0xFF00, sequence), -1) << "the previous command is pending";
    EXPECT_EQ(obj.CMD, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(sequence, 1);
    EXPECT_EQ(RcmDaliSend(nullptr, 0xFF00, sequence), -1) << "no DALI object";
    EXPECT_EQ(sequence, 1);
}

// Opcodes E0 to EB count double when the address byte is a command address, that is, odd and not a
// special command. The cases sit on both edges (DF and EC count once) and include C1E0, whose odd
// high byte is a special command and so still counts once.
TEST(DaliRawCmd, ADeviceTypeConfigurationCommandTakesTwoSequences) {
    struct Case {
        uint16_t frame;
        int32_t advance;
    } const cases[] = {
        {0xFFE0, 2}, {0x01EB, 2}, {0x83E4, 2}, {0x7FE0, 2},  // broadcast, short, group
        {0x01EC, 1}, {0x01DF, 1},                             // not a configuration command
        {0xFEE0, 1}, {0x80E0, 1},                             // direct arc levels
        {0xA3E0, 1}, {0xC1E0, 1},                             // special commands
    };
    for (const Case& c : cases) {
        TTOLKObject obj;
        // Starting at 31 puts the wrap inside the step: the frame goes out as 0x20 either way, and
        // the counter ends at 0 after a single advance or at 1 after a double one.
        int32_t sequence = 31;
        EXPECT_EQ(RcmDaliSend(&obj, c.frame, sequence), 0x20) << std::hex << c.frame;
        EXPECT_EQ(sequence, c.advance - 1) << std::hex << c.frame;
    }
}

// The name is the item text after the dash, its leading space included, hence the gap behind the
// bracket. Arc and DTR modes ignore the item and print a fixed name with the value in decimal. An
// item without a dash leaves the name empty.
TEST(DaliRawCmd, TheLogLineNamesTheSentBytesAndTheCommand) {
    EXPECT_EQ(RcmDaliLogLine(rcmSend, 0x21, 0xFF05, {"FE", "0105 - RECALL MAX LEVEL"}), ">> 21 FF 05 ( RECALL MAX LEVEL)");
    EXPECT_EQ(RcmDaliLogLine(rcmArc, 0x3F, 0xFE80, {"FE", "", 128}), ">> 3F FE 80 ( DIRECT ARC POWER CONTROL [128])");
    EXPECT_EQ(RcmDaliLogLine(rcmDtr, 0x20, 0xA3C8, {"FE", "", 0, 200}), ">> 20 A3 C8 ( DATA TRANSFER REGISTER [200])");
    EXPECT_EQ(RcmDaliLogLine(rcmSend, 0x22, 0xFF00, {"FE", "zz"}), ">> 22 FF 00 ( )");
}

// The raw frames through the gateway's DALI object to the simulated bus, as a service technician
// addresses a new gear by hand.
struct RawBusRig : DaliEngineRig {
    // Kept across calls so that successive frames go out under successive sequence numbers.
    int32_t sequence = 0;
    // Status (0x20 answer, 0x10 none) and answer byte of the frame's result.
    std::pair<uint8_t, uint8_t> Send(int32_t mode, const std::string& command, uint32_t search = 0,
                                     const std::string& address = "FE - BroadCast") {
        const TRcmDaliFrame f = RcmDaliCompose(mode, {address, command, 0, 0, search});
        // A result of -1 would mean the frame was refused, for instance because the previous
        // command was still pending. EXPECT is used because a gtest ASSERT cannot stand in a
        // function that returns a value.
        EXPECT_GE(RcmDaliSend(obj, f.frame, sequence), 0) << command;
        Kernel();
        // A reply too short to hold a status and an answer becomes {0, 0}, which equals neither
        // the answer nor the no-answer status and so fails the callers' checks.
        if (obj->MemSlaveState.size() < 3) return {0, 0};
        return {obj->MemSlaveState[1], obj->MemSlaveState[2]};
    }
    // Loads all three search address bytes before asking, since COMPARE works on the full 24-bit
    // value. A gear that takes part answers when its random address is at or below that value,
    // which is what makes a binary search possible.
    bool Compare(uint32_t search) {
        for (const char* cmd : {"B100 - SEARCHADDRH", "B300 - SEARCHADDRM", "B500 - SEARCHADDRL"}) Send(rcmSend, cmd, search);
        return Send(rcmSend, "A900 - COMPARE").first == SimDaliBus::kAnswer;
    }
};

// The order follows the DALI addressing procedure: INITIALISE opens the special commands,
// RANDOMISE gives the gear an address to search for, and TERMINATE closes the session. The last
// frames use the new short address as ordinary commands.
TEST(DaliRawCmd, FramesByHandFindANewGearsRandomAddressAndGiveItAShortAddress) {
    RawBusRig rig;
    ASSERT_NE(rig.obj, nullptr);
    rig.gateway.bus.gear = {DaliGear(0xFF)};
    rig.Send(rcmSend, "A500 - INITIALISE");
    rig.Send(rcmSend, "A700 - RANDOMISE");
    const uint32_t random = rig.gateway.bus.gear[0].live.randomAddr;
    ASSERT_NE(random, 0xFFFFFFu) << "the gear took a random address";

    uint32_t lo = 0, hi = 0xFFFFFF;
    // With the widest search address a participating gear has to answer. Without this check a
    // silent bus would drive the loop to 0xFFFFFF as if that were a result.
    ASSERT_TRUE(rig.Compare(hi));
    // The random address always lies within lo to hi: an answer at mid keeps the lower half
    // including mid, silence moves lo past it. The range of 2^24 values shrinks to one in at most
    // 24 rounds.
    while (lo < hi) {
        const uint32_t mid = lo + (hi - lo) / 2;
        if (rig.Compare(mid)) hi = mid;
        else lo = mid + 1;
    }
    EXPECT_EQ(lo, random);
    // The last probe of the loop may have been a mid below the address. PROGRAM SHORT ADDRESS
    // reaches only the gear whose random address equals the search address, so the found value is
    // loaded once more.
    rig.Compare(lo);
    // The data byte holds the short address as 2n + 1, so 01 stands for address 0, and the query
    // below returns the same 01.
    rig.Send(rcmSend, "B701 - PROGRAM SHORT ADDRESS");
    EXPECT_EQ(rig.gateway.bus.gear[0].live.shortAddr, 0) << "A0";
    EXPECT_EQ(rig.Send(rcmSend, "BB00 - QUERY SHORT ADDRESS"), std::make_pair(uint8_t{SimDaliBus::kAnswer}, uint8_t{0x01}));
    rig.Send(rcmSend, "AB00 - WITHDRAW");
    rig.Send(rcmSend, "A100 - TERMINATE");
    EXPECT_EQ(rig.Send(rcmSend, "0190 - QUERY STATUS", 0, "00 - Address 0").first, SimDaliBus::kAnswer);
    // RECALL MAX LEVEL has no reply by design, so no answer is the expected status and the gear's
    // level is what proves that the frame arrived.
    EXPECT_EQ(rig.Send(rcmSend, "0105 - RECALL MAX LEVEL", 0, "00 - Address 0").first, SimDaliBus::kNoAnswer);
    EXPECT_EQ(rig.gateway.bus.gear[0].level, rig.gateway.bus.gear[0].live.maxLevel);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
