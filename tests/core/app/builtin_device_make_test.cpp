#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/app/init_element.h"
#include "core/model/device_id.h"
#include "core/model/element.h"
#include "core/model/init_data.h"
#include "core/model/link_record.h"
#include "core/model/program_context.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Everything a freshly made device holds that its row decides, as text.
std::string Digest(const TTOLKElement& e) {
    std::ostringstream out;
    out << std::hex << "id " << e.ID << " class " << e.ElementClassType << " cmdi " << e.CMDIMode << " ids "
        << int{e.IDNum} << " objs " << int{e.ObjNum} << " valid " << e.Platny << " array " << e.ArrayIdent << "\n";
    const auto bytes = [&out](const auto& v) {
        for (const auto b : v) out << ' ' << static_cast<uint32_t>(b);
        out << "\n";
    };
    for (int32_t id = 0; id <= 9; ++id) {
        const TTOLKMem* m = const_cast<TTOLKElement&>(e).GetMemP(id);
        if (!m) continue;
        out << "mem " << id << " type " << m->MemType << " len " << m->Length << " ds " << m->DataSize << " state "
            << m->State << " alloc " << m->DataAllocType << " change " << m->MemChange << " free " << m->FreeSize << ":";
        bytes(m->Mem);
    }
    const auto objects = [&](const char* name, const TTOLKObject* o) {
        for (; o; o = o->Next()) {
            out << name << ' ' << o->Index << " type " << o->ObjType << " id " << o->ID << " cs " << o->MemConfigState
                << " ss " << o->MemStateState << " prio " << o->Priority << " scenes " << o->SceneNum << '/'
                << o->SceneRecSize << " parent " << (o->Parent == &e) << "\ncfg";
            bytes(o->MemConfig);
            out << "state";
            bytes(o->MemState);
            out << "cmd";
            bytes(o->MemCMD);
            for (const TTOLKSubChannel* s = o->SubChannel.get(); s; s = s->Next())
                out << " sub " << s->Code << ' ' << s->ObjType << ' ' << s->Popis << "\n";
        }
    };
    objects("obj", e.Objects.get());
    objects("lfb", e.LFBObjects.get());
    objects("virt", e.VirtObjects.get());
    for (const TTOLKTxRec* r = e.PrvniTx.get(); r; r = r->Next())
        out << "link " << r->Adresa << ' ' << r->Delka << ' ' << r->State << ' ' << r->InDevice << "\n";
    for (const TTOLKSubChannel* s = e.CfgPlus.First(); s; s = s->Next())
        out << "plus " << s->Code << ' ' << s->ObjType << ' ' << s->Popis << "\n";
    return out.str();
}

// The device a row makes the slow way: its init text decoded and applied record by record.
std::unique_ptr<TTOLKElement> MadeFromText(const TTOLKInitElement& row, int32_t id, uint32_t word) {
    std::unique_ptr<TTOLKElement> e = TTOLKInitElement::CreateElementByInit(ectUnknown, &row);
    if (!e) return nullptr;
    e->ID = id;
    std::vector<uint8_t>& base = e->MemBase.Mem;
    const auto version = [&base](uint32_t w) {
        base[13] = static_cast<uint8_t>(w >> 16);
        base[14] = static_cast<uint8_t>(w >> 8);
        base[15] = static_cast<uint8_t>(w);
    };
    version(word);
    if (base[13] == 0 && base[14] == 0 && base[15] == 0) version(row.VarVerBuild);
    e->CMDIMode = row.CMDIMode;
    e->IDNum = row.IDNum;
    e->ObjNum = row.ObjNum;
    base[24] = row.IDNum;
    base[25] = row.ObjNum;
    e->CheckBaseID(true);
    e->CheckObjectCount(true, true, true);
    TTOLKInitData data(row.InitDataStr, e.get());
    data.WriteToElement(kInitWriteNoLinks);
    e->ArrayIdent = 1024;
    e->Platny = true;
    e->CheckAdvanceFnc(1, 0);
    return e;
}

// The row the look-up rule gives for an ID and firmware word over the whole list, not only the
// rows of the ID's family; null where none serves.
const TTOLKInitElement* WholeListRow(int32_t id, uint32_t word) {
    std::vector<TTOLKInitElement*> rows;
    for (TTOLKInitElement* row = TTOLKInitElement::FirstInitElement(); row; row = row->Dalsi.get()) rows.push_back(row);
    return TTOLKInitElement::PickRow(rows, ConvertVirtualIDtoFull(id), word);
}

const TTOLKInitElement* Found(int32_t id, uint32_t word) {
    TTOLKInitParam param;
    param.ID = id;
    param.TempVarVerBuild = word;
    return TTOLKInitElement::SearchInit(param, false);
}

uint64_t Fnv1a(const std::string& text, uint64_t hash) {
    for (const char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001B3ull;
    return hash;
}

class BuiltInDeviceMaking : public ::testing::Test {
protected:
    void SetUp() override {
        Ctx().programFolder = folder.Path().string();
        TTOLKInitElement::FillInitElements();
    }
    TempFolder folder;
};

// A device of every built-in row, made from its ID and the firmware word the row serves, holds
// what the row's init text applied record by record gives, and what devices made so before the
// making was sped up held (the recorded digest of all of them; renewed when the data node's rows
// gave its channels their own object types, again when the presence and light regulators' rows
// gave theirs, when the pulse relays, shutters and second-generation regulators got their
// channels' factory values, and again when the planned devices of the other classes got theirs).
TEST_F(BuiltInDeviceMaking, EveryRowsDeviceIsWhatItsInitTextMakes) {
    uint64_t all = 0xCBF29CE484222325ull;
    int made = 0;
    int index = 0;
    for (const TTOLKInitElement* row = TTOLKInitElement::FirstInitElement(); row; row = row->Dalsi.get(), ++index) {
        const int32_t id = row->IDbits | (0x1234 & ~row->IDMask & 0xFFFF);
        const uint32_t word = row->TempVarVerBuild();
        SCOPED_TRACE(testing::Message() << "row " << index << " id " << std::hex << id << " word " << word);
        TTOLKInitParam param;
        param.ID = id;
        param.TempVarVerBuild = word;
        const TTOLKInitElement* found = TTOLKInitElement::SearchInit(param, false);
        std::unique_ptr<TTOLKElement> element = TTOLKInitElement::NewElement(id, word);
        if (!found || !element) {
            EXPECT_EQ(element, nullptr);
            all = Fnv1a("none", all);
            continue;
        }
        ++made;
        const std::unique_ptr<TTOLKElement> reference = MadeFromText(*found, id, word);
        ASSERT_NE(reference, nullptr);
        const std::string digest = Digest(*element);
        EXPECT_EQ(digest, Digest(*reference));
        all = Fnv1a(digest, all);
    }
    EXPECT_EQ(index, 132);
    EXPECT_GT(made, 100);
    EXPECT_EQ(all, 0x63E2F4E2BB81F08Full) << std::hex << all;
}

// The look-up walks only the rows of the ID's family; it must give what the whole list gives,
// for every family, for full and virtual IDs, and stay right as rows are added and removed.
TEST_F(BuiltInDeviceMaking, LookUpGivesTheRowTheWholeListGives) {
    std::vector<uint32_t> words = {0, 0x010000, 0x020304, 0x01FFFFFF};
    for (const TTOLKInitElement* row = TTOLKInitElement::FirstInitElement(); row; row = row->Dalsi.get())
        words.push_back(row->TempVarVerBuild());
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    const auto compareAll = [&words](const char* when) {
        SCOPED_TRACE(when);
        int served = 0;
        for (int32_t family = 0; family < 256; ++family) {
            for (const int32_t low : {0x0000, 0x1234, 0x9ABC}) {
                const int32_t full = family << 16 | low;
                for (const int32_t id : {full, ConvertIDtoVirtual(full)}) {
                    for (const uint32_t word : words) {
                        const TTOLKInitElement* expected = WholeListRow(id, word);
                        if (!expected) continue;  // the look-up would add a fallback row
                        ++served;
                        ASSERT_EQ(Found(id, word), expected) << std::hex << id << " " << word;
                    }
                }
            }
        }
        EXPECT_GT(served, 10000);
    };
    compareAll("built-in rows");

    // A row appended after the first look-up, serving two families under a partial family mask.
    TTOLKInitElement* added = TTOLKInitElement::AddByStr(
        "ectRelay8,$FE8000,$220000,$00000405,$000000,$00FFFF,$00010101,,*,\"\",,;DM0S3$2B=..2800;");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(Found(0x231234, 0x0405), added);
    EXPECT_EQ(Found(0x221234, 0x0405), added);
    compareAll("a row appended");

    // The first row taken out: nothing finds it any more; listed again, it is last.
    TTOLKInitElement* first = TTOLKInitElement::FirstInitElement();
    std::unique_ptr<TTOLKInitElement> taken = TTOLKInitElement::RemoveFromArray(first);
    ASSERT_EQ(taken.get(), first);
    compareAll("the first row removed");
    TTOLKInitElement::AddToArray(std::move(taken));
    compareAll("the first row added again");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
