/*
 * Feeds hand-made driver replies into the search engine and checks what its record cache, lamps
 * and next request become. A Cache owns the device and engine; Record plays the driver's side, and
 * Sent shows what the engine wrote and frees the channel. A macro runs in a fixed order: create,
 * send until acknowledged, read the result bytes, read the answers, done. The later tests fill the
 * short address and search records the same way and end with random replies in three cache kinds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/devices/dali/dali_search.h"
#include "core/model/element.h"
#include "core/model/object.h"
#include "tests/core/devices/dali/dali_ac_fixture.h"

namespace VORNA_UNITY_ID {

// The record cache's kinds as the engine reads them: macro commands and the mirror of the
// queue they expand into, the search records, and the records by short address.

namespace {

using Bytes = std::vector<uint8_t>;

// Member order matters: the engine is built from the device pointer, and obj refers to an object
// the engine holds, so device must come first and be destroyed last.
struct Cache {
    std::unique_ptr<TTOLKElement> device = MakeDaliDevice();
    TDALISEARCH engine{device.get(), false};
    TTOLKObject& obj = *engine.DaliACObject;

    Cache() {
        engine.SetDriverInfo(0x0500, kDaliDrvRCache | kDaliDrvRCF0_5 | kDaliDrvRCF6_10);
        obj.MemStateState = 8;
    }
    // A driver reply carrying a record (r0 = a status the engine only logs).
    void Record(uint8_t code, uint32_t low, uint32_t high) {
        // The code selects what the two words mean: a plain number is one whole record, 0x40 + n
        // the low words of records n and n + 1, 0x80 + n the top bytes of records n to n + 7.
        Bytes r{0xC3, 0x00, 0x00, code};
        // Both words go low byte first, which makes a whole reply 4 + 8 = 12 bytes.
        for (uint32_t w : {low, high})
            for (int i = 0; i < 4; ++i) r.push_back(static_cast<uint8_t>(w >> (8 * i)));
        // The channel has to look free before the reply is handled, or the engine could not place
        // its next request.
        obj.CMD.clear();
        obj.MemStateState = 8;
        obj.MemSlaveState = r;
        engine.ProcessDriverReply(true);
    }
    // What the channel sent last, and frees it.
    Bytes Sent() {
        Bytes c = obj.CMD;
        obj.CMD.clear();
        obj.MemStateState = 8;
        return c;
    }
    // Sets up a lamp as a finished scan would leave it: own address, state 3 and a valid device
    // type under query 153.
    void Present(int n, uint8_t deviceType = 6) {
        TDaliLamp& l = *engine.Lamp(n);
        l.ShortAddr = static_cast<uint8_t>(n * 2 + 1);
        l.ConfigState = 3;
        l.Values[153] = deviceType | kDaliValValid;
    }
};

TEST(DaliMacroCommands, CreateAssignsASendIndexAndRefusesOtherCommands) {
    Cache c;
    const uint32_t cmd = c.engine.RCFWDCreate(-1, 0, 0x11, 0x22);
    EXPECT_EQ(cmd & 0xFFFFFFF0u, 0x000083F0u);
    // The low four bits are a send index that wraps at 16, so two equal commands in a row still
    // differ on the wire.
    const uint32_t index = cmd & 0x0F;
    EXPECT_EQ(c.engine.RCType, 3);
    EXPECT_EQ(c.engine.RCFWDProcess(true), cmd) << "sent until acknowledged";
    // The leading 13 counts the bytes after it. The command word and both data words follow 0xFE,
    // each low byte first.
    EXPECT_EQ(c.Sent(), (Bytes{13, 0xFE, static_cast<uint8_t>(0xF0 + index), 0x83, 0x00, 0x00, 0x11, 0, 0, 0, 0x22, 0, 0, 0}));
    EXPECT_EQ(c.engine.RCFWDCreate(-1, 0, 0, 0) & 0x0F, (index + 1) & 0x0F) << "a fresh index each time";

    const auto before = c.engine.RCFWDWriteData;
    // Marks record 4, so that a refused command which had already cleared the cache would show.
    c.engine.RCSetData(4, 7, 7);
    // The first and last have a second byte other than 0x83; the middle one has 0x83 but a low
    // byte of C0 where F0 and E0 forms are accepted.
    for (uint32_t refused : {0x000084E0u, 0x000083C0u, 0x0000A3E0u}) {
        EXPECT_EQ(c.engine.RCFWDCreate(-1, refused, 1, 2), 0u) << std::hex << refused;
        EXPECT_EQ(c.engine.RCFWDWriteData, before);
        EXPECT_EQ(c.engine.RCGetDataLow(4), 7u) << "nothing cleared";
    }

    // Needs exactly 24 hex digits, three words of four bytes each, low byte first: FF83E000
    // becomes 0x00E083FF.
    EXPECT_EQ(c.engine.RCFWDCreateByStr(-1, "FF83E0000100000000000000"), 0x00E083FFu);
    EXPECT_EQ(c.engine.RCFWDWriteData[1], 1u);
    EXPECT_EQ(c.engine.RCFWDCreateByStr(-1, "FF83E000010000000000000"), 0u) << "23 characters";
    EXPECT_EQ(c.engine.RCFWDCreateByStr(-1, "FF83E00001000000000000ZZ"), 0u) << "not hexadecimal";
}

// A single-record command takes the lamp's present address and device type where the words
// leave them out.
TEST(DaliMacroCommands, CreateFillsTheLampsAddressAndDeviceType) {
    Cache c;
    c.Present(4);
    c.engine.Lamp(4)->OldShortAddr = 0x0F;  // still answers at A7
    c.engine.RCFWDCreate(4, 0, 0x0600002A, 0x00A10000);
    // Byte 1 was 0 and takes the old address 0x0F, not the slot's own 0x09, since the gear still
    // listens there. Byte 2 was 0 and takes device type 6.
    EXPECT_EQ(c.engine.RCFWDWriteData[1], 0x06060F2Au);
    c.engine.RCFWDCreate(4, 0, 0x0608112A, 0);
    EXPECT_EQ(c.engine.RCFWDWriteData[1], 0x0608112Au) << "given address and device type stay";
}

TEST(DaliMacroCommands, MirrorOfTheMacroExpansion) {
    struct Case {
        const char* name;
        int32_t lamp;
        uint32_t makro;
        uint32_t data;
        // Each low word has the opcode in byte 0, the address byte in byte 1 and the device type
        // in byte 2, so 0x000603EE is query 0xEE of type 6 at A1.
        std::vector<uint32_t> lows;  // records 1.. (record 0 is the driver's own)
    };
    const uint32_t q = kRCFWDAnswer;
    // Opcode lists are read from the low byte up: in 0xEEA0 the driver's own record 0 is A0 and
    // the mirror starts with EE. For macro 9, nine address bits leave eight mirrored records.
    const Case cases[] = {
        {"macro 1 for A1", 1, 1, 0, {0x03A4 | q, 0x0399 | q, 0x0390 | q}},
        {"macro 0, two queries", 1, 0x20000000, 0xEEA0, {0x000603EE | q}},
        {"macro 9, SAVE PERSISTENT VARIABLES to A0..A8", -1, 0x2209, 0x1FF,
         {0x0322, 0x0522, 0x0722, 0x0922, 0x0B22, 0x0D22, 0x0F22, 0x1122}},
        {"macro 9 from A32", -1, 0x40002209, 0x5, {0x4522}},
        {"macro 10 with DTR", -1, 0x2A0A, 0x00C80003, {0x032A | kRCFWDDtr}},
        {"macro 8, colour, arc level, activate", -1, 0x00080308, 0x12344001, {0x0240, 0x000803E2}},
        {"macro 8, DTR2 first", -1, 0x00080308, 0x00003006, {0x000803EA | kRCFWDDtr}},
        {"macro 8, two table queries", -1, 0x00080308, 0x12, {0x000803F9 | q}},
        {"macro 8, a colour value", -1, 0x00080308, 0x02000010, {0x0398 | q}},
        {"macro 7", -1, 0x20000307, 0x40, {0x03A7 | q, 0x03A7 | q, 0x000603FF | q}},
        {"macro 6", -1, 0x0306, 0x00020003, {0x03C5 | q, 0x03C5 | q}},
    };
    for (const Case& k : cases) {
        Cache c;
        c.Present(1);
        c.engine.RCFWDCreateMakro(k.lamp, k.makro, k.data);
        // The expansion is filled in when the acknowledgment arrives, so the records are checked
        // after this call.
        c.Record(0, 0xCAFE, 0);  // the acknowledgment, carrying record 0
        EXPECT_EQ(c.engine.RCGetDataLow(0), 0xCAFEu) << k.name << ": record 0 is not the mirror's";
        EXPECT_EQ(c.engine.RCFWDcount, static_cast<int32_t>(k.lows.size()) + 1) << k.name;
        for (size_t i = 0; i < k.lows.size(); ++i) {
            const uint32_t low = c.engine.RCGetDataLow(static_cast<int32_t>(i + 1));
            // The top four bits are left out of the comparison; opcode, address, device type and
            // flags all have to match.
            EXPECT_EQ(low & 0x0FFFFFFF, k.lows[i]) << std::hex << k.name << " record " << i + 1;
        }
    }
    Cache c;
    // The top digit 4 shifts the address bits by 4 * 8 = 32, so bit 0 is A32 and bit 8 is A40,
    // address byte 0x51.
    c.engine.RCFWDCreateMakro(-1, 0x40002209, 0x1FF);
    c.Record(0, 0x4122, 0);
    EXPECT_EQ(c.engine.RCGetDataLow(8) & 0xFFFF, 0x5122u) << "with n = 4 the ninth address is A40";
    // Macro 4 of a lamp whose groups differ from the gear's: only the differing groups.
    Cache g;
    g.Present(1);
    g.engine.Lamp(1)->Groups = 0x0500;      // groups 0 and 2 wanted
    g.engine.Lamp(1)->GroupsRead = 0x0300;  // groups 0 and 1 in the gear
    g.engine.RCFWDCreateMakro(1, 0xFE000004, 0);
    EXPECT_EQ(g.engine.RCFWDWriteData[1], 0x00060304u) << "address and device type filled, bits 25-31 cleared";
    // The upper half marks the groups that differ, 0x5 ^ 0x3 = 0x6, and the lower half those of
    // them to be joined, 0x6 & 0x5 = 0x4.
    EXPECT_EQ(g.engine.RCFWDWriteData[2], 0x00060004u);
    g.Record(0, 0x04000371, 0);
    EXPECT_EQ(g.engine.RCFWDcount, 4);
    // Group 1 is left by record 0 (0x71) and group 2 joined by record 1 (0x62), which is sent
    // twice as DALI configuration commands require. The last record reads groups 8 to 15 back.
    EXPECT_EQ(g.engine.RCGetDataLow(1) & 0x0FFFFFFF, 0x0362 | kRCFWDTwice);
    EXPECT_EQ(g.engine.RCGetDataLow(3) & 0x0FFFFFFF, 0x03C1 | q);
    // Macro 9 on A0..A8: the first record is the driver's, the others are mirrored.
    Cache m;
    m.engine.RCFWDCreateMakro(-1, 0x2209, 0x1FF);
    EXPECT_EQ(m.engine.RCFWDWriteData[1], 0x2209u);
    m.Record(0, 0x0122, 0);
    EXPECT_EQ(m.engine.RCFWDcount, 9);
    EXPECT_EQ(m.engine.RCGetDataLow(8) & 0xFFFF, 0x1122u);
}

// After the acknowledgment the results of records 0..7 come with their top bytes, the answers
// with record 56; the answers reach the lamps and the macro ends with nothing more to read.
TEST(DaliMacroCommands, ResultsAndAnswersReachTheLamps) {
    Cache c;
    c.Present(1);
    // Query 151 starts as requested, so the valid flag below can only come from the
    // acknowledgment's record 0.
    c.engine.Lamp(1)->Values[151] = kDaliValReadRq;
    c.engine.RCFWDCreateMakro(1, 1, 0);
    c.engine.RCFWDProcess(true);
    EXPECT_EQ(c.Sent().size(), 14u);
    EXPECT_EQ(c.engine.RCFWDProcess(true), 0x00E083FFu) << "not acknowledged: sent again";
    c.Sent();
    // Acknowledged with record 0: VERSION answered 8.
    c.Record(0, 0x28000397, 0x00202008);
    EXPECT_EQ(c.engine.Lamp(1)->Values[151], 8 | kDaliValValid);
    EXPECT_EQ(c.engine.RCFWDProcess(true), 0x1F000080u);
    // A read request goes out high byte first, the opposite of the command words above.
    EXPECT_EQ(c.Sent(), (Bytes{5, 0xFE, 0x1F, 0x00, 0x00, 0x80}));
    // Results: record 1 answered, 2 collided, 3 no answer.
    c.Record(0x80, 0x18482828, 0);
    // The result bytes run from record 0 upwards: 0x28 answered, 0x28 answered, 0x48 collided,
    // 0x18 silent. Record 3 is query 0x90, which is 144.
    EXPECT_TRUE(c.engine.Lamp(1)->Values[144] & kDaliValNoAnswer) << "no backward frame counts as answer 0";
    EXPECT_EQ(c.engine.RCFWDProcess(true), 0x1F000038u);
    c.Sent();
    // One answer byte for each record, again from record 0: 8, 7, 6 and 0. Record 1 is query 164
    // and gets 7; record 2 collided, so its 6 is kept but not marked valid.
    c.Record(56, 0x00060708, 0);
    EXPECT_EQ(c.engine.Lamp(1)->Values[164], 7 | kDaliValValid);
    EXPECT_EQ(c.engine.Lamp(1)->Values[153], 6 | kDaliValFailed) << "the value kept, marked failed";
    EXPECT_EQ(c.engine.Lamp(1)->BWDCollCount, 1);
    EXPECT_EQ(c.engine.RCFWDProcess(true), kRCFWDDone);
    EXPECT_TRUE(c.obj.CMD.empty());
    // Different numbers in a repeated reply show that the finished macro no longer passes answers
    // on.
    c.Record(56, 0x00010101, 0);
    EXPECT_EQ(c.engine.Lamp(1)->Values[164], 7 | kDaliValValid) << "an answer is handed once";
}

TEST(DaliMacroCommands, AnEmptyRecordShortensTheQueue) {
    Cache c;
    c.engine.RCFWDCreate(-1, 0x00C083F5, 0x01000000, 0);  // expansion not mirrored
    c.Record(0, 0x2000FF05, 0x00002000);
    EXPECT_EQ(c.engine.RCFWDcount, 32);
    // Without a mirrored expansion the engine cannot tell which results to expect, so it asks for
    // record 1 by itself.
    EXPECT_EQ(c.engine.RCFWDProcess(true), 0x15000001u) << "the records are read one by one";
    c.Sent();
    // An all-zero record ends the queue: the count drops from 32 to 1 and nothing is left to read.
    c.Record(1, 0, 0);
    EXPECT_EQ(c.engine.RCFWDcount, 1);
    EXPECT_EQ(c.engine.RCFWDProcess(true), kRCFWDDone);
}

TEST(DaliRecordQueries, ShortAddressRecordGivesTheLampItsValues) {
    struct Case {
        const char* name;
        uint32_t high;
        std::vector<int> given;
        int collisions;
    };
    // After an error the top byte of the high word is 0x80 plus the last step reached, 0x91 being
    // step 17. Values beyond that step must not be taken over from the record.
    const Case cases[] = {
        {"complete", 0xFEFE5519, {153, 192, 193, 144, 238, 154, 162, 161, 163}, 0},
        {"error after step 3", 0x83000000, {}, 13},
        {"error after step 17", 0x91000000, {192, 144}, 10},
        {"error after step 39", 0xA7FE5519, {153, 192, 193, 144, 154, 162, 161}, 10},
        {"error after step 120", 0xF8FE5519, {153, 192, 193, 144, 238, 154, 162, 161}, 10},
    };
    for (const Case& k : cases) {
        Cache c;
        c.engine.SetSearchState(4);
        ASSERT_EQ(c.engine.AState, 7);
        // Starting at 3 separates the outcomes: a complete read clears the count, a failure before
        // any value adds 10 to make 13, and a failure after some values leaves 10.
        c.engine.Lamp(5)->BWDCollCount = 3;
        const uint32_t low = k.collisions == 0 ? 0xE0C60103 : 0xE0860103;  // bit 22: read completely
        c.Record(5, low, k.high);
        const TDaliLamp& l = *c.engine.Lamp(5);
        std::vector<int> given;
        // The opcodes are tried in the order used in the table, because the vectors are compared
        // element by element.
        for (int op : {153, 192, 193, 144, 238, 154, 162, 161, 163})
            if (l.Values[static_cast<size_t>(op)] & kDaliValValid) given.push_back(op);
        EXPECT_EQ(given, k.given) << k.name;
        EXPECT_EQ(l.BWDCollCount, k.collisions) << k.name;
        EXPECT_NE(l.ConfigState, 0) << k.name << ": present";
    }
    Cache c;
    c.engine.SetSearchState(4);
    c.Record(5, 0xE0C60103, 0xFEFE5519);
    const TDaliLamp& l = *c.engine.Lamp(5);
    // Low word 0xE0C60103 splits into value 0xE0 for query 144, 0xC6 with device type 6 in its low
    // bits, and groups 0x0103. The high word gives queries 154, 162, 161 and 163 from its low byte
    // up.
    EXPECT_EQ(l.Values[144] & 0xFF, 0xE0);
    EXPECT_EQ(l.Values[153] & 0xFF, 6);
    EXPECT_EQ(l.Values[238] & 0xFF, 0) << "logarithmic";
    EXPECT_EQ(l.GroupsRead, 0x010300u) << "groups 0, 1 and 8";
    EXPECT_EQ(l.Values[154] & 0xFF, 0x19);
    EXPECT_EQ(l.Values[162] & 0xFF, 0x55);
    EXPECT_EQ(l.Values[161] & 0xFF, 0xFE);
    EXPECT_EQ(l.Values[163] & 0xFF, 0xFE);
    EXPECT_EQ(l.ConfigState, 3);
    EXPECT_EQ(c.engine.RCSAGetStatus(5), 3);
    EXPECT_EQ(c.engine.RCSAUsed(true), 1);
    // With a single used record, 0 and -1 both name it and 1 is already past the end.
    EXPECT_EQ(c.engine.RCSAGetRecIndex(0), 5);
    EXPECT_EQ(c.engine.RCSAGetRecIndex(-1), 5);
    EXPECT_EQ(c.engine.RCSAGetRecIndex(1), -1);
}

// Replies that carry no whole record, or name a record beyond the mirror, change no lamp.
TEST(DaliRecordQueries, ShortOrOutOfRangeRecordsChangeNoLamp) {
    Cache c;
    c.engine.SetSearchState(4);
    std::vector<int32_t> before;
    for (int n = 0; n < kDaliLampCount; ++n) before.push_back(c.engine.Lamp(n)->ConfigState);
    // Lengths 3 to 11 stop short of the 12 bytes of a whole record; the cut frame would otherwise
    // describe record 5.
    for (size_t len = 3; len < 12; ++len) {
        Bytes r{0x64, 0x00, 0x00, 0x05, 0x03, 0x01, 0xC6, 0xE0, 0x19, 0x55, 0xFE};
        r.resize(len);
        c.obj.MemSlaveState = r;
        c.engine.ProcessDriverReply(true);
    }
    c.Record(0x7F, 0xE0C60103, 0xFEFE5519);  // low words of records 63 and 64
    c.Record(0xBF, 0xFFFFFFFF, 0xFFFFFFFF);  // top bytes of 63..70
    std::vector<int32_t> after;
    for (int n = 0; n < kDaliLampCount; ++n) after.push_back(c.engine.Lamp(n)->ConfigState);
    EXPECT_EQ(after, before);
    EXPECT_EQ(c.engine.RCGetDataLow(5), 0u);
    EXPECT_EQ(c.engine.Lamp(63)->Values[144], 0);
}

TEST(DaliRecordQueries, SearchRecordsCountAddresses) {
    Cache c;
    c.engine.SetSearchState(16);
    ASSERT_EQ(c.engine.RCType, 1);
    c.Record(0, 0x03123456, 0xFFFFFFFF);  // A1
    c.Record(1, 0xFF223344, 0xFFFFFFFF);  // no address
    c.Record(2, 0x03AABBCC, 0xFFFFFFFF);  // A1 again
    c.Record(3, 0x09000001, 0xFFFFFFFF);  // A4
    const int32_t packed = c.engine.RCRAGetScanStatus(9);
    // Four records hold two different addresses, A1 and A4. One record repeats an address and one
    // has none, which accounts for the 1 in each of the two upper bytes.
    EXPECT_EQ(packed, 4 | 2 << 8 | 1 << 16 | 1 << 24);
    EXPECT_EQ(c.engine.RCRAGetScanStatus(3), 1);
    // The proposed address is the top byte of the high word; 0x05 is A2, which lifts the address
    // count from 2 to 3.
    c.Record(1, 0xFF223344, 0x05FFFFFF);  // A2 proposed for it
    EXPECT_EQ(c.engine.RCRAGetScanStatus(3), 2);
    EXPECT_EQ(c.engine.RCRAUsed(), 4 + 256 * 3 + 65536);
    EXPECT_EQ(c.engine.Lamp(4)->ConfigState, 6) << "present";
    for (int n : {1, 4}) EXPECT_EQ(c.engine.RCRAGetStatus(n), 1) << "A" << n << " held by a record, whichever";
    // A proposal alone does not make A2 used; it counts once the driver's map, where bit 2 stands
    // for A2, says so.
    EXPECT_EQ(c.engine.RCRAGetStatus(2), 0);
    c.engine.Lamp(2)->ConfigState = 1;
    EXPECT_EQ(c.engine.RCRAGetStatus(2), -1) << "lost";
    c.Record(0xF8, 0x4, 0);
    EXPECT_EQ(c.engine.RCRAGetStatus(2), 1) << "in the driver's map of used addresses";
    c.Record(0x44, 0x0B000002, 0xFFFFFFFF);  // low words of records 4 (A5) and 5 (empty)
    EXPECT_EQ(c.engine.RCRAGetStatus(5), 1) << "a record read as a low-word pair counts too";
    EXPECT_EQ(c.engine.RCRAGetScanStatus(9) & 0xFF, 5);
}

// Whatever replies the driver sends, in every cache kind the engine reacts to, nothing is read
// or written beyond the mirror (the sanitizers watch) and the counts stay inside it.
TEST(DaliRecordQueries, ArbitraryRepliesStayInsideTheMirror) {
    uint32_t seed = 12345;
    // A fixed seed makes a failing sequence repeatable. Unsigned arithmetic wraps by definition,
    // and the upper half of the word is used.
    const auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int kind : {1, 2, 3}) {
        Cache c;
        c.Present(9);
        if (kind == 1) c.engine.SetSearchState(16);
        if (kind == 2) c.engine.SetSearchState(4);
        if (kind == 3) c.engine.RCFWDCreateMakro(9, 0x30000003, 0xEEA0A1A2);
        for (int i = 0; i < 3000; ++i) {
            // Sizes 0 to 16 cover replies without a full header, cut records and replies longer
            // than a whole record.
            Bytes r(next() % 17);
            for (uint8_t& b : r) b = static_cast<uint8_t>(next());
            if (r.size() > 3 && next() % 2) r[0] = 0xC3;  // a status reply: only the record counts
            c.obj.CMD.clear();
            c.obj.MemStateState = 8;
            c.obj.MemSlaveState = r;
            c.engine.ProcessDriverReply(true);
            c.engine.RCFWDProcess(false);
            ASSERT_LE(c.engine.RCRecRead, kRCacheRecords);
            ASSERT_LE(c.engine.RCFWDcount, kRCFWDRecords);
        }
        c.engine.RCRAUsed();
        // The loop steps one past each end of the address range 0 to 63 on purpose.
        for (int n = -1; n <= 64; ++n) {
            c.engine.RCRAGetStatus(n);
            c.engine.RCSAGetStatus(n);
        }
        EXPECT_GE(c.engine.RCRAGetScanStatus(3), -1);
        EXPECT_LE(c.engine.RCSAUsed(false), kRCacheRecords);
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
