/*
 * Checks the points of the single-board gateway, singly and in the list that keeps them in PID
 * order. A test fills a list with bare points or through InsertNewPID, changes it and compares the
 * order as text from PIDsOf, so a wrong back link fails too. The range of a PID gives its default
 * value type, and that rule runs through the free-PID search, the creation of points and the
 * lines. The line tests write a point as tab-separated text, read it into another point and write
 * it again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/gateways/sbcgate_pid.h"

namespace VORNA_UNITY_ID {

namespace {

// The PIDs of the list in order, checking the back links on the way.
std::string PIDsOf(const TSBCGATEPIDList& list) {
    std::string text;
    const TSBCGATEPID* prev = nullptr;
    for (const TSBCGATEPID* node = list.First(); node; node = node->Next()) {
        // A gtest ASSERT can't stand in a function that returns a value, so a wrong link is only
        // recorded here and the walk goes on.
        EXPECT_EQ(node->Prev(), prev) << node->PID;
        prev = node;
        if (!text.empty()) text += ' ';
        text += std::to_string(node->PID);
    }
    return text;
}

// The point belongs to no list yet; the returned pointer owns it until Insert takes it over. Type
// -1 leaves the value type to the PID's range.
std::unique_ptr<TSBCGATEPID> Point(int32_t pid) {
    auto node = std::make_unique<TSBCGATEPID>();
    node->Init(pid, -1);
    return node;
}

void AddPIDs(TSBCGATEPIDList& list, std::initializer_list<int32_t> pids) {
    for (int32_t pid : pids) list.Insert(Point(pid));
}

// Ranges are 10000 PIDs wide and tried at both ends: 10000 and 19999 give 1, 40000 and 49999 give
// 4. PIDs below 10000 or from 50000 up give 0, and so a fresh point with PID 0 has the unknown
// type.
TEST(SbcgatePidTest, TypeFollowsThePIDRange) {
    const struct {
        uint16_t pid;
        uint8_t type;
    } cases[] = {
        {0, 0},     {9999, 0},  {10000, 1}, {19999, 1}, {20000, 2}, {29999, 2},
        {30000, 3}, {39999, 3}, {40000, 4}, {49999, 4}, {50000, 0}, {65535, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TSBCGATEPID::TypeFromPID(c.pid), c.type) << c.pid;
    const TSBCGATEPID fresh;
    EXPECT_EQ(fresh.PID, 0);
    EXPECT_EQ(fresh.ValueType, kSbcgateUnknown);
}

// Insert returns how many points stand before the new one: 30000 lands behind 10005 and 20000, so
// 2, and the second 20000 lands behind the same two.
TEST(SbcgatePidTest, InsertKeepsAscendingOrderAndCountsThePassedPoints) {
    TSBCGATEPIDList list;
    EXPECT_EQ(list.Insert(Point(20000)), 0);
    EXPECT_EQ(list.Insert(Point(10005)), 0);
    EXPECT_EQ(list.Insert(Point(30000)), 2);
    EXPECT_EQ(list.Insert(Point(20000)), 2) << "an equal PID goes after the present one";
    EXPECT_EQ(PIDsOf(list), "10005 20000 20000 30000");
    EXPECT_EQ(list.Count(), 4);

    TSBCGATEPID* moved = list.First();
    // Writing PID directly leaves the node at its old place at the head. Sort must follow, or the
    // ascending order is broken. Its result is 0 although the point ends up third, so it isn't the
    // new position.
    moved->PID = 25000;
    EXPECT_EQ(list.Sort(moved), 0);
    EXPECT_EQ(PIDsOf(list), "20000 20000 25000 30000");

    TSBCGATEPIDList other;
    EXPECT_EQ(other.Delete(moved), nullptr) << "a point of another list stays where it is";
    EXPECT_EQ(list.Delete(moved)->PID, 25000);
    EXPECT_EQ(PIDsOf(list), "20000 20000 30000");
}

// The search can start at any point and goes up or down by comparing PIDs. 10001 falls between the
// present 10000 and 10002, and 50000 lies past the end, so both give null.
TEST(SbcgatePidTest, SearchWalksTowardsThePID) {
    TSBCGATEPIDList list;
    AddPIDs(list, {10000, 10002, 20000, 30001, 40000});
    TSBCGATEPID* middle = list.Search(20000);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->Search(40000)->PID, 40000);
    EXPECT_EQ(middle->Search(10000)->PID, 10000);
    EXPECT_EQ(middle->Search(20000), middle);
    EXPECT_EQ(middle->Search(10001), nullptr);
    EXPECT_EQ(middle->Search(50000), nullptr);
    EXPECT_EQ(TSBCGATEPIDList().Search(10000), nullptr);
}

// The search starts at type * 10000 and takes the first PID not in the list. With 10000, 10000 and
// 10001 present, the double is passed over and 10002 is free. When there is no PID to give, the
// type comes back unchanged, so a caller has to tell a small type number from a real PID.
TEST(SbcgatePidTest, SearchFreePIDTakesTheLowestGapOfTheRange) {
    const struct {
        const char* what;
        std::vector<int32_t> pids;
        int32_t type;
        int32_t expected;
    } cases[] = {
        {"empty list", {}, 1, 10000},
        {"gap", {10000, 10001, 10003}, 1, 10002},
        {"doubled PID", {10000, 10000, 10001}, 1, 10002},
        {"other ranges around", {9999, 20000, 20001, 30000}, 2, 20002},
        {"higher range only", {30000}, 2, 20000},
        {"last of the range", {}, 4, 40000},
        {"unknown type", {10000}, 0, 0},
        {"type above 4", {}, 7, 7},
        {"negative type", {}, -1, -1},
    };
    for (const auto& c : cases) {
        TSBCGATEPIDList list;
        for (int32_t pid : c.pids) list.Insert(Point(pid));
        EXPECT_EQ(list.SearchFreePID(c.type), c.expected) << c.what;
    }
}

TEST(SbcgatePidTest, AFullRangeGivesNoPointAndTheFullListTakesNoMore) {
    TSBCGATEPIDList list;
    // In rising order each insert would pass all earlier points, about 50 million steps for 10000
    // points.
    for (int32_t pid = 39999; pid >= 30000; --pid) list.Insert(Point(pid));  // head inserts stay cheap
    ASSERT_EQ(list.Count(), kSbcgateWalkLimit);
    // Getting the type itself back means that no PID is free; InsertNewPID turns this into null.
    EXPECT_EQ(list.SearchFreePID(kSbcgateBool), kSbcgateBool);
    EXPECT_EQ(list.InsertNewPID(kSbcgateBool, 0), nullptr);
    EXPECT_EQ(list.InsertNewPID(-1, kSbcgateBool), nullptr);
    // Every walk sees the whole list, so no list grows past the walk limit.
    EXPECT_EQ(list.InsertNewPID(kSbcgateInt32, 0), nullptr);
    EXPECT_EQ(list.Insert(Point(10000)), -1);
    EXPECT_EQ(list.Count(), kSbcgateWalkLimit);
    EXPECT_EQ(list.InsertNewPID(-1, 35000)->PID, 35000) << "an existing point is still found";
}

// The first argument is the value type, the second the PID. A free PID is asked for either with a
// type and PID 0, or with type -1 and the type number in place of the PID. With -1 and a real PID
// such as 12345, the range decides the type.
TEST(SbcgatePidTest, InsertNewPIDMakesOrReusesPoints) {
    TSBCGATEPIDList list;
    TSBCGATEPID* a = list.InsertNewPID(kSbcgateFloat, 0);
    TSBCGATEPID* b = list.InsertNewPID(-1, kSbcgateFloat);
    TSBCGATEPID* named = list.InsertNewPID(-1, 12345);
    TSBCGATEPID* typed = list.InsertNewPID(kSbcgateString, 12346);
    ASSERT_TRUE(a && b && named && typed);
    EXPECT_EQ(a->PID, 20000);
    EXPECT_EQ(b->PID, 20001);
    EXPECT_EQ(b->ValueType, kSbcgateFloat);
    EXPECT_EQ(named->ValueType, kSbcgateInt32);
    EXPECT_EQ(typed->ValueType, kSbcgateString) << "a given type wins over the range";
    EXPECT_EQ(PIDsOf(list), "12345 12346 20000 20001");
    EXPECT_EQ(list.InsertNewPID(-1, 0), nullptr);
    EXPECT_EQ(list.InsertNewPID(-1, -4), nullptr);
    // Cut to 16 bits, 70000 would become 4464, a different PID.
    EXPECT_EQ(list.InsertNewPID(-1, 70000), nullptr) << "no 16-bit PID";
    EXPECT_EQ(list.Count(), 4);
}

// Asking for a PID that is present gives back the same object, so pointers to it stay good, but
// its settings, log flag and item are gone. The PID stays 10000 while the type becomes float, so
// type and range may disagree.
TEST(SbcgatePidTest, ReusingAnExistingPIDResetsItsSettings) {
    TSBCGATEPIDList list;
    TSBCGATEPID* point = list.InsertNewPID(kSbcgateInt32, 0);
    point->NewSetting(-1, 3, 0xC, "Status", "°C", "RW");
    point->NewDistance("0", "100", "1", "0.1", "10");
    point->LogEnabled = true;
    point->QzXml = TQZXMLE{true, 7, "TEMP", "0-50", "T1"};
    point->AddOHItem();
    // Without this the check for false further down would also pass on a point that was never
    // defined.
    ASSERT_TRUE(point->Defined);

    EXPECT_EQ(list.InsertNewPID(kSbcgateFloat, point->PID), point);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(point->Defined);
    EXPECT_EQ(point->PID, 10000);
    EXPECT_EQ(point->ValueType, kSbcgateFloat);
    EXPECT_EQ(point->OwnerMask, 0);
    EXPECT_EQ(point->ChangeMask, 0);
    // The joined text is empty only if each of its parts is.
    EXPECT_EQ(point->PrefixName + point->PostFixName + point->RW + point->MinValue + point->MaxValue + point->Step +
                  point->Resolution + point->Scale,
              "");
    EXPECT_EQ(point->OHItem, nullptr);
    EXPECT_FALSE(point->LogEnabled);
    EXPECT_FALSE(point->QzXml.Enabled);
    EXPECT_EQ(point->QzXml.EID, 0);
    EXPECT_EQ(point->QzXml.EType + point->QzXml.Range + point->QzXml.Name, "");
}

TEST(SbcgatePidTest, ItemReadsAndWritesAsTheAccessSays) {
    const struct {
        const char* rw;
        uint16_t rd;
        uint16_t wr;
    } cases[] = {{"", 0, 0}, {"R", 30001, 0}, {"W", 0, 30001}, {"RW", 30001, 30001}};
    for (const auto& c : cases) {
        TSBCGATEPID point;
        point.Init(30001, -1);
        // The access goes in before the item, as AddOHItem fills the item's read and write PIDs
        // from it.
        point.RW = c.rw;
        auto given = std::make_unique<TOPENHABITEM>();
        given->Name = "given";
        TOPENHABITEM* item = point.AddOHItem(std::move(given));
        EXPECT_EQ(item, point.OHItem.get());
        EXPECT_EQ(item->Name, "given");
        EXPECT_EQ(item->PIDRD, c.rd) << c.rw;
        EXPECT_EQ(item->PIDWR, c.wr) << c.rw;
        // The point owns its item, so item dangles from here on.
        EXPECT_EQ(point.AddOHItem()->Name, "") << "a new item replaces the present one";
    }
}

// EncodeTSVLine returns the number of fields written. An unknown key gives -1 and empties the
// line, so no old text is left to be sent by mistake.
TEST(SbcgatePidTest, LinesOfAPoint) {
    TSBCGATEPID point;
    point.Init(20003, -1);
    point.NewSetting(-1, 3, 0xFFFF, "Teplota", "°C", "R");
    point.NewDistance("-40", "", "0.5", "", "1");
    point.QzXml = TQZXMLE{true, 12, "TEMP", "0-50", "Kuchyn"};

    std::string line;
    EXPECT_EQ(point.EncodeTSVLine(line, "PID"), 13);
    // The empty maximum and resolution still take their fields; otherwise the scale and the names
    // would move to the left.
    EXPECT_EQ(line, "PID\t20003\t2\t3\t65535\t-40\t\t0.5\t\t1\tTeplota\t°C\tR");
    EXPECT_EQ(point.EncodeTSVLine(line, "z9logd"), 5);
    EXPECT_EQ(line, "z9logd\t1\t20003\t???\tTeplota");
    EXPECT_EQ(point.EncodeTSVLine(line, "qzxmle"), 6);
    EXPECT_EQ(line, "qzxmle\t2\t12\tTEMP\tKuchyn\t1");
    EXPECT_EQ(point.EncodeTSVLine(line, "OHI"), -1);
    EXPECT_EQ(line, "");

    point.EncodeTSVLine(line, "PID");
    TSBCGATEPID read;
    read.AddOHItem();
    EXPECT_EQ(read.DecodeTSVLine(line), kSbcgateFloat);
    std::string again;
    // Comparing the second line with the first covers all 13 fields at once, the empty ones too.
    read.EncodeTSVLine(again, "PID");
    EXPECT_EQ(again, line);
    EXPECT_EQ(read.OHItem, nullptr) << "decoding starts from a fresh point";
}

// PID and type are checked before anything is stored, so a refused line leaves the point as it
// was. The type must be above 0 and fit in 8 bits: 0, -2 and 256 are refused.
TEST(SbcgatePidTest, DecodeRefusesBadLinesAndKeepsWhatIsMissing) {
    const char* bad[] = {
        "", "PID", "PID\t-1\t1", "PID\t70000\t1", "PID\t10000", "PID\t10000\t0", "PID\t10000\t-2",
        "PID\t10000\t256", "PID\tx\t1", "PID\t10000\tx", "\t\t\t\t",
    };
    for (const char* line : bad) {
        TSBCGATEPID point;
        point.Init(10007, -1);
        point.PrefixName = "kept";
        EXPECT_EQ(point.DecodeTSVLine(line), -1) << line;
        EXPECT_EQ(point.PID, 10007) << line;
        EXPECT_EQ(point.PrefixName, "kept") << line;
    }

    TSBCGATEPID point;
    // Numbers may be decimal or hex with "0x" or "$": 0x7531 is 30001 and $C is 12. A bad mask
    // doesn't refuse the line, unlike a bad PID or type.
    EXPECT_EQ(point.DecodeTSVLine("PID\t0x7531\t3\tbad\t$C\t0\t1"), 3);
    EXPECT_EQ(point.PID, 30001);
    EXPECT_EQ(point.OwnerMask, 0) << "a bad mask keeps the value";
    EXPECT_EQ(point.ChangeMask, 0xC);
    EXPECT_EQ(point.MinValue, "0");
    EXPECT_EQ(point.MaxValue, "1");
    EXPECT_EQ(point.RW, "");
    EXPECT_EQ(point.DecodeTSVLine("PID\t30001\t3\t70000"), 3);
    EXPECT_EQ(point.OwnerMask, 0) << "a mask beyond 16 bits is no mask";

    // 43 fields of which 13 are read. The access is the last of them and keeps its full 500
    // characters; the other 30 fields are ignored.
    std::string longLine = "PID\t10000\t1";
    for (int i = 0; i < 40; ++i) longLine += "\t" + std::string(500, 'x');
    EXPECT_EQ(point.DecodeTSVLine(longLine), 1);
    EXPECT_EQ(point.RW.size(), 500u);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
