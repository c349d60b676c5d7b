/*
 * Checks how links and settings pass from a planned device to the real one: first in the link
 * memory of a single receiver, then across a whole project list, and last in the text form of link
 * records. The helpers write raw 16-byte records into MemTx, and UpdateTxRecMem must run after the
 * last of them, because the checks read the decoded record list. Scripted answers in the test
 * context take the place of the user, and the resulting records are compared as short strings of
 * address, ID and state.
 */
#include <gtest/gtest.h>

#include "core/model/firmware_flags.h"

#include <cstdio>

#include <memory>
#include <string>
#include <vector>

#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/init_data.h"
#include "core/model/list_membership.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/name_slot.h"
#include "core/model/place.h"
#include "core/model/program_context.h"
#include "core/model/replace_id_setup.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kVirtualID = 0xC51234;  // the planned device (two IDs)
constexpr int32_t kRealID = 0x9A5670;     // the real device found for it

// The size in linkBytes limits how many records fit: 0x21 is 33 bytes, room for two whole records
// at 0 and 16, while 0x41 gives four and 0x61 six. Both objects must exist before ObjectOfIndex(1)
// is used.
std::unique_ptr<TTOLKElement> Device(int32_t id, int32_t arrayIdent, int32_t linkBytes) {
    auto e = std::make_unique<TTOLKElement>();
    e->ID = id;
    e->Platny = true;
    e->ArrayIdent = arrayIdent;
    e->CMDIMode = 0;
    e->IDNum = 2;
    e->ObjNum = 2;
    e->CheckObjectCount(true, true, false);
    TOLKMEM(&e->MemTx).Init(kMemTx, linkBytes, 1, msRead);
    return e;
}

// A 16-byte link record of transmitter id (enabled, message type 2) driving output 0.
void PutRecord(TTOLKElement& e, int addr, int32_t id, uint8_t byte3 = 0x82) {
    // The address is not checked, so addr + 16 must stay within the size given to Device. Only the
    // raw bytes change here, not the decoded list.
    auto& m = e.MemTx.Mem;
    std::fill(m.begin() + addr, m.begin() + addr + 16, uint8_t{0});
    // The ID is stored high byte first, each cast keeping the low eight bits: 0xC51234 becomes C5
    // 12 34.
    m[static_cast<size_t>(addr)] = static_cast<uint8_t>(id >> 16);
    m[static_cast<size_t>(addr + 1)] = static_cast<uint8_t>(id >> 8);
    m[static_cast<size_t>(addr + 2)] = static_cast<uint8_t>(id);
    m[static_cast<size_t>(addr + 3)] = byte3;
    m[static_cast<size_t>(addr + 7)] = 0x01;
}

// The records as "address:ID/state" items, in list order.
std::string Records(const TTOLKElement& e) {
    // The state is printed as its plain number. In the expected strings below, 3 is a record as
    // decoded from memory, 4 one that the replacement has written and 1 a deleted one.
    std::string s;
    for (const TTOLKTxRec* r = e.FirstTxRec(); r; r = r->Next()) {
        char item[32];
        std::snprintf(item, sizeof item, "%s%d:%06X/%d", s.empty() ? "" : " ", r->Adresa,
                      static_cast<unsigned>(r->GetID()), r->State);
        s += item;
    }
    return s;
}

// The object number is joined directly to the text, which brings its own leading semicolon, hence
// lines such as "0;TR0S2...".
std::string Lines(const TTOLKReplaceIDSetup& s) {
    std::string text;
    for (const TReplaceIDResult& r : s.Results) text += std::to_string(r.object) + r.text + "\n";
    return text;
}

// Records at 0 (the planned device's first ID), 16 (another transmitter), 32 (its second ID, locked)
// and 48 (its first ID, deleted); 64 free.
std::unique_ptr<TTOLKElement> Receiver() {
    auto e = Device(0x9A1230, laReal, 0x61);
    PutRecord(*e, 0, kVirtualID);
    PutRecord(*e, 16, 0x551234);
    // 0xC2 is the usual 0x82 plus bit 0x40, the lock that makes the delete mode treat this record
    // differently.
    PutRecord(*e, 32, kVirtualID + 1, 0xC2);
    PutRecord(*e, 48, 0x020000, 0x00);
    e->UpdateTxRecMem(-2, 0);
    return e;
}

TEST(ReplaceIDinLink, ModesActiveAndPreview) {
    struct Case {
        TTOLKRIDSMODE mode;
        bool active;
        std::vector<int> answers;
        const char* lines;
        const char* records;
    };
    // A preview reports the same records but leaves memory alone. Replace changes just the ID and
    // keeps byte 3, so the lock C2 survives. In the active delete, the no keeps the locked record
    // and its line ends in ERR!. A clone preview has no record number yet; the active clone takes
    // the deleted place first (TR3, 3 * 16 = 48) and then the free one (TR4, 64).
    const Case cases[] = {
        {eridsREPLACE, false, {},
         "0;TR0S2^09A1230$10=9A56708200000001..0800;\n1;TR2S2^09A1230$10=9A5671C200000001..0800;\n",
         "0:C51234/3 16:551234/3 32:C51235/3 48:020000/1"},
        {eridsREPLACE, true, {},
         "0;TR0S2^09A1230$10=9A56708200000001..0800;\n1;TR2S2^09A1230$10=9A5671C200000001..0800;\n",
         "0:9A5670/4 16:551234/3 32:9A5671/4 48:020000/1"},
        {eridsDELETE, false, {},
         "0;TR0S0^09A1230$10=C512348200000001..0800;\n1;TR2S0^09A1230$10=C51235C200000001..0800;\n",
         "0:C51234/3 16:551234/3 32:C51235/3 48:020000/1"},
        {eridsDELETE, true, {mrNo},
         "0;TR0s03^09A1230$10=C512348200000001..0800;OK.\n1;TR2s03^09A1230$10=C51235C200000001..0800;ERR!\n",
         "0:020000/1 16:551234/3 32:C51235/3 48:020000/1"},
        {eridsCLONE, false, {},
         "0;TRS1^09A1230$10=9A56708200000001..0800;\n1;TRS1^09A1230$10=9A5671C200000001..0800;\n",
         "0:C51234/3 16:551234/3 32:C51235/3 48:020000/1"},
        {eridsCLONE, true, {},
         "0;TR3S2^09A1230$10=9A56708200000001..0800;\n1;TR4S2^09A1230$10=9A5671C200000001..0800;\n",
         "0:C51234/3 16:551234/3 32:C51235/3 48:9A5670/4 64:9A5671/4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + (c.active ? " active" : " preview"));
        auto e = Receiver();
        TestCtx().messages->answers = c.answers;
        TTOLKReplaceIDSetup setup;
        // The count 2 covers both IDs of the planned device, C51234 and C51235, which map to
        // 9A5670 and 9A5671.
        setup.Setup(c.mode, c.active, kVirtualID, kRealID, 2);
        // The return value is 0 even when a locked record was refused, so success or failure has
        // to be read from Results.
        EXPECT_EQ(e->ReplaceIDinLink(setup), 0);
        EXPECT_EQ(Lines(setup), c.lines);
        EXPECT_EQ(Records(*e), c.records);
    }
}

TEST(ReplaceIDinLink, CloneIntoAFullMemoryIsReported) {
    auto e = Device(0x9A1230, laReal, 0x21);
    PutRecord(*e, 0, kVirtualID);
    PutRecord(*e, 16, 0x551234);
    e->UpdateTxRecMem(-2, 0);
    TTOLKReplaceIDSetup setup;
    setup.Setup(eridsCLONE, true, kVirtualID, kRealID, 1);
    e->ReplaceIDinLink(setup);
    ASSERT_EQ(setup.Results.size(), 1u);
    // The failed clone is reported with the source record, number 0 and its old ID, since no new
    // place was found for a copy.
    EXPECT_EQ(setup.Results[0].text, ";TR0s03^09A1230$10=C512348200000001..0800;ERR!");
}

// A project with the planned device, the real device found for it and three receivers that
// name the planned device as transmitter.
struct Project {
    // Each element is set up completely before it moves into the list, because v, r and rx are
    // empty after std::move. From then on the pointers returned by Add are the way to reach it.
    Project() {
        auto v = Device(kVirtualID, laVirtual, 0x41);
        PutRecord(*v, 0, 0x551234);
        PutRecord(*v, 16, 0x661234);
        PutRecord(*v, 32, 0x771234);
        v->UpdateTxRecMem(-2, 0);
        // The third record is marked as deleted by hand after decoding, so that just two of the
        // three links are left to clone.
        v->FirstTxRec()->Next()->Next()->State = trsDELE;
        TOLKMEM(&v->MemBase).Init(kMemBase, 0x2B, 0, msRead);
        // Each byte carries its own offset (byte 27 is 0x40 + 27 = 0x5B), so a copied byte can be
        // told from the zeros of the real device.
        for (size_t i = 0; i < v->MemBase.Mem.size(); ++i) v->MemBase.Mem[i] = static_cast<uint8_t>(0x40 + i);
        // Twice the size of the real device's configuration, to show that the copy stops at the
        // shorter memory.
        TOLKMEM(&v->MemConfig).Init(kMemConfig, 0x10, 0, msRead);
        std::fill(v->MemConfig.Mem.begin(), v->MemConfig.Mem.end(), 0xC1);
        TOLKMEM(&v->MemOBJ).Init(kMemOBJ, 8, 0, msRead);
        std::fill(v->MemOBJ.Mem.begin(), v->MemOBJ.Mem.end(), 0xC2);
        TOLKMEM(&v->MemLowBat).Init(kMemLowBat, 8, 0, msRead);
        v->ObjectOfIndex(1)->MemConfig = {0x0A, 0x11, 0x22};
        // One entry that must not be copied and one that must; the real device's own entry 9 has
        // to disappear.
        v->CfgPlus.SetValue(kCfgPlusRealDevice, kRealID, "");
        v->CfgPlus.SetValue(5, 7, "kept");

        auto r = Device(kRealID, laReal, 0x41);
        PutRecord(*r, 0, 0x881234);
        r->UpdateTxRecMem(-2, 0);
        TOLKMEM(&r->MemBase).Init(kMemBase, 0x2B, 0, msRead);
        TOLKMEM(&r->MemConfig).Init(kMemConfig, 8, 0, msRead);
        TOLKMEM(&r->MemOBJ).Init(kMemOBJ, 8, 0, msRead);
        TOLKMEM(&r->MemLowBat).Init(kMemLowBat, 8, 0, msRead);
        std::fill(r->MemLowBat.Mem.begin(), r->MemLowBat.Mem.end(), 0x5B);
        r->ObjectOfIndex(1)->MemConfig = {0x0A, 0x00, 0x00};
        r->CfgPlus.SetValue(9, 1, "gone");

        virt = list.Add(std::move(v));
        real = list.Add(std::move(r));
        // Every receiver also holds an unrelated record at 0, which shows that the replacement
        // touches matching IDs only.
        for (int32_t id : {0x9A1110, 0x9A2220, 0x9A3330}) {
            auto rx = Device(id, laReal, 0x41);
            PutRecord(*rx, 0, 0x551234);
            PutRecord(*rx, 16, kVirtualID);
            rx->UpdateTxRecMem(-2, 0);
            receivers.push_back(list.Add(std::move(rx)));
        }
    }
    // The list owns the elements; the pointers below merely borrow them and are valid while it
    // keeps them.
    TTOLKElements list;
    TTOLKElement* virt = nullptr;
    TTOLKElement* real = nullptr;
    std::vector<TTOLKElement*> receivers;
};

TEST(ReplaceElement, PlannedDeviceBecomesTheRealOne) {
    Project p;
    TestCtx().messages->answers = {mrYes};
    EXPECT_EQ(p.list.ReplaceElement(p.virt, p.real, true), -1);
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);

    for (const TTOLKElement* rx : p.receivers)
        EXPECT_EQ(Records(*rx), "0:551234/3 16:9A5670/4") << "the link follows the real device";
    EXPECT_EQ(Records(*p.real), "0:551234/4 16:661234/4") << "own link deleted (its place reused), live ones cloned";

    EXPECT_EQ(p.real->MemBase.Mem[27], 0x40 + 27) << "device group";
    EXPECT_EQ(p.real->MemBase.Mem[29], 0) << "the retranslator stays the real device's";
    EXPECT_EQ(p.real->MemBase.Mem[39], 0x40 + 39);
    EXPECT_EQ(p.real->MemBase.Mem[26], 0);
    EXPECT_EQ(p.real->MemBase.State, msChange);
    EXPECT_EQ(p.real->MemConfig.Mem, std::vector<uint8_t>(8, 0xC1)) << "only as many bytes as the real device has";
    EXPECT_EQ(p.real->MemOBJ.Mem, std::vector<uint8_t>(8, 0)) << "object memory not copied";
    EXPECT_EQ(p.real->MemLowBat.Mem, std::vector<uint8_t>(8, 0)) << "memory 5 cleared";
    EXPECT_EQ(p.real->ObjectOfIndex(1)->MemConfig, (std::vector<uint8_t>{0x0A, 0x11, 0x22}));
    EXPECT_EQ(p.real->CfgPlus.GetText(5), "kept");
    EXPECT_FALSE(p.real->CfgPlus.CodeExists(kCfgPlusRealDevice, true)) << "the link to the real device is not copied";
    EXPECT_FALSE(p.real->CfgPlus.CodeExists(9, true));

    EXPECT_EQ(p.virt->ArrayIdent, laRemoved);
    EXPECT_FALSE(p.virt->Platny);
    EXPECT_TRUE(p.virt->ZmenaZobrazeni);
}

// The planned device's label and place come with its name memory: the real device's row shows
// them at once, without a dialog or a read to decode them again.
TEST(ReplaceElement, TheRealDeviceShowsThePlannedLabelAndPlaceAtOnce) {
    Project p;
    // The project is built without name memory, so both devices get one here, and UpdateUmisteni
    // decodes the place from it before the test sets one.
    for (TTOLKElement* e : {p.virt, p.real}) {
        TOLKMEM(&e->MemOBJName).Init(kMemOBJName, 3 * kNameSlotSize, 0, msRead);
        e->UpdateUmisteni();
    }
    TTOLKPlace place;
    place.Enabled = true;
    place.Section = 1;
    place.Floor = 2;
    place.Room = 3;
    p.virt->NastavUmisteni(-1, place);
    p.virt->NastavNazev(-1, "Hall lamp");
    // The cached row is filled with the old, empty state on purpose: the checks below pass only if
    // the replacement refreshes it.
    p.real->TreeCacheUpdate(-1);
    ASSERT_FALSE(p.real->GetUmisteni(-1, false)->Enabled);
    TestCtx().messages->answers = {mrYes};
    p.list.ReplaceElement(p.virt, p.real, true);
    const TTOLKPlace* shown = p.real->GetUmisteni(-1, false);  // as the rows read it: not decoded again
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->Enabled);
    EXPECT_EQ(shown->Section * 10000 + shown->Floor * 100 + shown->Room, 10203);
    // The low 24 bits hold section, floor and room in one byte each, so 1, 2, 3 gives 0x010203;
    // the mask drops the bits above.
    EXPECT_EQ(p.real->TreeCachePlaceID & 0xFFFFFFu, 0x010203u) << "the trees group it in its room";
    EXPECT_EQ(p.real->Nazev(-1, false, false, false), "Hall lamp");
}

TEST(ReplaceElement, RetranslatorOfTheRealDeviceStays) {
    for (const bool active : {true, false}) {
        SCOPED_TRACE(active);
        Project p;
        // The top two bits tell the forms apart: 0x42 starts with 01 (active), 0x82 with 10
        // (switched off). The planned device's byte 29 is 0x40 + 29 = 0x5D, also 01.
        p.real->MemBase.Mem[29] = active ? 0x42 : 0x82;
        // The firmware parameters have to be evaluated first, or the retranslator calls would find
        // no fwRetr; the assertion guards this.
        p.real->GetFWParams(true);
        p.virt->GetFWParams(true);
        ASSERT_TRUE(p.real->IsFWParam(fwRetr, 0));
        // With -1 the stored 0x420000 is completed from ID 9A5670 to 0x427054. The later read with
        // -2 returns the raw bytes, so equality proves that the completed value was stored.
        const int32_t realBefore = p.real->GetRetrID(false, -1);
        p.real->ReplaceConfig(p.virt, true);
        if (active) {
            EXPECT_EQ(p.real->GetRetrID(false, -2), realBefore) << "an active retranslator is written again";
            EXPECT_TRUE(p.virt->RetrConfigGetString().empty()) << "and the planned one switched off";
        } else {
            EXPECT_TRUE(p.real->RetrConfigGetString().empty()) << "an inactive one is switched off";
        }
    }
}

TEST(ReplaceElement, NothingWithoutTheUsersYes) {
    Project p;
    TestCtx().messages->answers = {mrNo};
    p.list.ReplaceElement(p.virt, p.real, true);
    // State 3 shows that the receiver's records were not even rewritten.
    EXPECT_EQ(Records(*p.receivers[0]), "0:551234/3 16:C51234/3");
    EXPECT_EQ(Records(*p.real), "0:881234/3");
    EXPECT_EQ(p.virt->ArrayIdent, laVirtual);

    p.list.ReplaceElement(p.real, p.real, false);
    p.list.ReplaceElement(nullptr, p.real, false);
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u) << "no question for the same or a missing device";
}

TEST(InitDataLinks, WrittenLinkMemoryBecomesRecords) {
    TTOLKElement e;
    e.CMDIMode = 0;
    // The data fills the announced 0x40 bytes: 7 given bytes and 9 zeros make one record, then
    // 0x30 bytes of FF, which yield no records.
    TTOLKInitData w(";DM7S3^1$40=55123482000000..0900..30FF;", &e);
    w.WriteToElement(kInitWriteNoLinks);
    EXPECT_FALSE(e.Platny) << "the device's validity is restored";
    EXPECT_EQ(Records(e), "0:551234/3");

    TTOLKInitRec line;
    line.SetRecFromTxRec(e.FirstTxRec(), false, false, false, 1);
    // 4 bytes plus 0x0C zeros make up the 16 bytes of the record.
    EXPECT_EQ(line.InitDataStr, ";TRs03=55123482..0C00;");
    // The same line object is reused, so the unchanged text shows that a null record leaves it as
    // it was.
    line.SetRecFromTxRec(nullptr, true, true, true, 1);
    EXPECT_EQ(line.InitDataStr, ";TRs03=55123482..0C00;") << "nothing without a link record";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
