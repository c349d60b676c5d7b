/*
 * Checks the list of built-in device rows and the devices made from them. The fixture fills the
 * list before each test; Row then reaches a row by its position and Find by ID and firmware word.
 * Rows 0 to 70 are the transmitter rows and rows from 71 on come with a version and init text of
 * their own, a border several tests rely on. The last test decodes each row's init text again and
 * compares every record with the memories, objects and sub-channels of the device it made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/init_element.h"
#include "core/model/element.h"
#include "core/model/init_record.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

class BuiltInDeviceTypes : public ::testing::Test {
protected:
    void SetUp() override {
        Ctx().programFolder = folder.Path().string();
        TTOLKInitElement::FillInitElements();
    }
    // Follows the chain from the first row and gives null when the index lies past the end.
    // Callers use the result unchecked, so the index must be within the list.
    static const TTOLKInitElement* Row(int index) {
        const TTOLKInitElement* row = TTOLKInitElement::FirstInitElement();
        for (int i = 0; i < index && row; ++i) row = row->Dalsi.get();
        return row;
    }
    // The upper byte of the word selects the template and the lower three bytes are variant,
    // version and build: 0x02000118 is template 2 with 0x000118.
    static const TTOLKInitElement* Find(int32_t id, uint32_t word) {
        TTOLKInitParam param;
        param.ID = id;
        param.TempVarVerBuild = word;
        return TTOLKInitElement::SearchInit(param, false);
    }
    TempFolder folder;
};

TEST_F(BuiltInDeviceTypes, OrderAndCounts) {
    // A fatal check, because the lines below use rows by position without testing for null.
    ASSERT_EQ(TTOLKInitElement::InitElementCount(), 132);
    EXPECT_EQ(Row(0)->ElementClassType, ectSbcgate);
    EXPECT_EQ(Row(0)->IDbits, 0x100000);
    EXPECT_EQ(Row(70)->ElementClassType, ectPCB);
    EXPECT_EQ(Row(70)->IDMask, 0xFE0000);
    EXPECT_EQ(Row(70)->IDNum, 4);
    EXPECT_EQ(Row(70)->ObjNum, 4);
    EXPECT_EQ(Row(70)->GetIDStep(), 16);
    EXPECT_EQ(Row(71)->ElementClassType, ectRelay8);
    EXPECT_EQ(Row(71)->IDbits, 0x230000);
    const TTOLKInitElement* last = TTOLKInitElement::LastInitElement();
    EXPECT_EQ(last->ElementClassType, ectLuvo2);
    EXPECT_EQ(last->IDbits, 0xD40000);
    // Transmitter rows all derive $FFFF, except the ones set or derived otherwise.
    for (int i = 0; i < 71; ++i) {
        const TTOLKInitElement* row = Row(i);
        // Two exceptions are 1 and one is 0x8001, which has just bits 0 and 15 set; the remaining
        // transmitter rows have all 16 bits.
        uint32_t expected = 0xFFFF;
        if (row->ElementClassType == ectSbcgate || row->IDbits == 0xB40003) expected = 1;
        if (row->IDbits == 0x4E8000) expected = 0x8001;
        EXPECT_EQ(row->VirtualAvailable, expected) << std::hex << row->IDbits;
        EXPECT_EQ(row->TempVarVerBuild(), 0u);
        EXPECT_EQ(row->CMDIMode, 3);
    }
}

TEST_F(BuiltInDeviceTypes, TextRowsAsListed) {
    const TTOLKInitElement* first = Row(71);
    EXPECT_EQ(first->TempVarVerBuild(), 0x405u);
    EXPECT_EQ(first->CMDIMode, 0);
    EXPECT_EQ(first->VirtualAvailable, 0xFFFFu);
    const std::string tail = ";DM2S3$B=03020180A5000000;DM3S3$43=..4000;DM5S3$23=..2000;DM7S3^1$201=.200FF;OC0S3$2=0180;";
    // Stops the test if the text is shorter than the expected end. The unsigned subtraction below
    // would otherwise wrap, and substr would throw.
    ASSERT_GE(first->InitDataStr.size(), tail.size());
    EXPECT_EQ(first->InitDataStr.substr(first->InitDataStr.size() - tail.size()), tail);
    // Searching backwards from position 0 can match only at the start, so this is a test of how
    // the text begins.
    EXPECT_EQ(first->InitDataStr.rfind(";DM0S3$2B=", 0), 0u);

    const TTOLKInitElement* p2 = Find(0xAE0000, 0x02000118);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p2->Description, "P2: - 1x CG ET3xx Full");
    EXPECT_EQ(p2->VirtualAvailable, 0x7FFEu);
    // Same device and version as above but template 7, which has no row of its own. The look-up
    // still answers, with a row of template 0 that has no description.
    const TTOLKInitElement* fallback = Find(0xAE0000, 0x07000118);
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->Template, 0);
    EXPECT_EQ(fallback->Description, "");

    const TTOLKInitElement* wide = Find(0x9E1000, 0x00010119);
    ASSERT_NE(wide, nullptr);
    // The upper bound takes in a whole variant: 0x010119 is below 0x01FFFF, so the row serves it.
    EXPECT_EQ(wide->maxVarVerBuild, 0x01FFFFu);
    EXPECT_EQ(wide->VirtualAvailable, 0x11u);
    EXPECT_EQ(Find(0xDB0000, 0x00020206)->GetTypeNameStr().empty(), false);
}

// The list of device types to plan from names every row from the language file; a row without
// its key would show as its bare code, such as "(9E0)".
TEST_F(BuiltInDeviceTypes, EveryRowIsNamedInEnglish) {
    LoadEnglishWith("");
    for (const TTOLKInitElement* row = TTOLKInitElement::FirstInitElement(); row; row = row->Dalsi.get()) {
        const std::string name = row->GetTypeNameStr();
        EXPECT_FALSE(name.empty() || name.front() == '(') << std::hex << row->IDbits << ": " << name;
    }
}

TEST_F(BuiltInDeviceTypes, TransmitterDevices) {
    for (const auto& [id, channels] : {std::pair{0x460000, 1}, std::pair{0x6D0000, 3}}) {
        const auto element = TTOLKInitElement::NewElement(id, 0);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->ElementClassType, ectButton4);
        EXPECT_EQ(element->ObjNum, channels);
        int count = 0;
        // The objects are counted along their chain, so the chain must agree with ObjNum and not
        // just repeat it.
        for (TTOLKObject* o = element->Objects.get(); o; o = o->Next(), ++count)
            EXPECT_EQ(o->MemConfig, (std::vector<uint8_t>{0x62, 0xD0, 0x00, 0x0C}));
        EXPECT_EQ(count, channels);
        // The name memory has 32 bytes for each channel and 32 more: 64 for one channel, 128 for
        // three.
        EXPECT_EQ(element->GetMemSize(kMemOBJName, -1), 32 * (channels + 1));
    }
}

TEST_F(BuiltInDeviceTypes, TemplateTakenFromALiveDevice) {
    const auto device = TTOLKInitElement::NewElement(0xAE0010, 0x01000118);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->ElementClassType, ectDatix);
    // The template starts with an unknown class and no counts, so the values checked below can
    // only come from the device. Its mask 0xFF8000 drops the low 15 bits of the ID, which turns
    // 0xAE0010 into 0xAE0000.
    TTOLKInitElement composed(ectUnknown, 0xFF8000, 0, 0, "*");
    composed.GetTemplateFromElement(device.get());
    EXPECT_EQ(composed.ElementClassType, ectDatix);
    EXPECT_EQ(composed.IDbits, 0xAE0010 & 0xFF8000);
    EXPECT_EQ(composed.TempVarVerBuild(), 0x01000118u) << "template from base byte 38";
    EXPECT_EQ(composed.maxVarVerBuild, 0x00FFFFu);
    EXPECT_EQ(composed.IDNum, 4);
    EXPECT_EQ(composed.ObjNum, 6);
    EXPECT_EQ(composed.CMDIMode, 0);
    // The template's text makes the same device again.
    const auto again = TTOLKInitElement::CreateElementByInit(ectUnknown, &composed);
    // The mask took the low bits away, so the full ID is set again by hand before the initial
    // configuration is applied.
    again->ID = 0xAE0010;
    composed.InitElement(again.get(), 1);
    for (int32_t mem = 0; mem <= 7; ++mem) {
        // Only the memories that the first device has are compared; an ID without one is passed
        // over.
        if (device->GetMemP(mem)) {
            EXPECT_EQ(again->GetMemP(mem)->Mem, device->GetMemP(mem)->Mem) << mem;
        }
    }
    EXPECT_EQ(again->ObjectOfIndex(0)->MemConfig, device->ObjectOfIndex(0)->MemConfig);
    // Sub-channels are not part of the object's configuration bytes, so their way through the
    // template text is checked by itself, on code 36.
    EXPECT_NE(TTOLKSubChannel::Find(again->ObjectOfIndex(0)->SubChannel, 36), nullptr);

    // No device leaves the template as it was, with the class it took earlier.
    composed.GetTemplateFromElement(nullptr);
    EXPECT_EQ(composed.ElementClassType, ectDatix) << "nothing for no device";
}

// A planned pulse relay holds the longest pulse its row gives (10.0 s in 0.1 s, bytes 0-2 of the
// configuration memory), so that its pulse width can be set before a device ever answered.
TEST_F(BuiltInDeviceTypes, APlannedPulseRelayHoldsItsLongestPulse) {
    const std::unique_ptr<TTOLKElement> pulse = TTOLKInitElement::NewElement(0x2C0101, 0x115);
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(pulse->ElementClassType, ectRPulse);
    // The size is checked first, since the line below takes an iterator 4 bytes in.
    ASSERT_EQ(pulse->MemConfig.Mem.size(), 16u);
    // The pulse is stored with its high byte first: 00 00 64 is 100 tenths of a second, so 10.0 s.
    EXPECT_EQ(std::vector<uint8_t>(pulse->MemConfig.Mem.begin(), pulse->MemConfig.Mem.begin() + 4),
              (std::vector<uint8_t>{0x00, 0x00, 0x64, 0x00}));
}

// A planned device's channels are of the object types its class works with (a channel of another
// type is named "without a type", gets no setup page and links nothing): the analog inputs'
// values and percentages, the contact inputs, the two-in-two-out device's inputs and relays, the
// valve outputs.
TEST_F(BuiltInDeviceTypes, APlannedDevicesChannelsAreOfItsClasssObjectTypes) {
    const struct {
        int32_t id;
        uint32_t word;
        std::vector<int32_t> types;
    } cases[] = {
        {0x8C0000, 0x106, {0x54, 0x54, 0x58, 0x58}},
        {0x860000, 0x410, {0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41, 0x41}},
        {0x850000, 0x200, {0x41, 0x41, 0x01, 0x01}},
        {0x840000, 0x200, {0x41, 0x41, 0x01, 0x01}},
        {0x3D0000, 0x401, {0x07}},
    };
    for (const auto& c : cases) {
        // Made as a planned device, with no real one behind it, so the types can only come from
        // the row.
        const std::unique_ptr<TTOLKElement> planned = TTOLKInitElement::NewElementVirtual(c.id, c.word, -1);
        ASSERT_NE(planned, nullptr) << std::hex << c.id;
        std::vector<int32_t> types;
        for (const TTOLKObject* o = planned->Objects.get(); o; o = o->Next()) types.push_back(o->ObjType);
        // Comparing whole lists checks the number of channels and their order along with the
        // types.
        EXPECT_EQ(types, c.types) << std::hex << c.id;
    }
}

// Every built-in row gives a device whose memories and objects hold the row's initial configuration.
TEST_F(BuiltInDeviceTypes, EveryRowCreatesItsInitialConfiguration) {
    int index = 0;
    for (const TTOLKInitElement* row = TTOLKInitElement::FirstInitElement(); row; row = row->Dalsi.get(), ++index) {
        SCOPED_TRACE(testing::Message() << "row " << index << " " << std::hex << row->IDbits);
        std::unique_ptr<TTOLKElement> element = TTOLKInitElement::CreateElementByInit(ectUnknown, row);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->ElementClassType, row->ElementClassType);
        // The ID is set before InitElement runs, as a new element doesn't have the row's ID yet.
        element->ID = row->IDbits;
        row->InitElement(element.get(), 1);
        EXPECT_EQ(element->ObjNum, row->ObjNum);
        EXPECT_EQ(element->IDNum, row->IDNum);
        EXPECT_TRUE(element->Platny);

        TTOLKInitRec rec(row->InitDataStr);
        int records = 0;
        int subChannels = 0;
        // Each call decodes record i into the fields of rec, replacing those of the record before.
        // An empty text means there are no more records.
        for (int32_t i = 0; !rec.SearchRec(i, true).empty(); ++i, ++records) {
            ASSERT_NE(rec.recType, 0) << "record " << i << " does not decode";
            // In a sub-channel record recState holds the sub-channel's code, as the search below
            // uses it, so it can't be held to state 8. The transmitter rows before 71 aren't held
            // to it either.
            if (index >= 71 && rec.recType != irtSC) {
                EXPECT_EQ(rec.recState, 8) << "record " << i;
            }
            if (rec.recType == irtDM) {
                const TTOLKMem* mem = element->GetMemP(rec.recIndex);
                ASSERT_NE(mem, nullptr);
                EXPECT_EQ(mem->Mem, rec.recData) << "memory " << rec.recIndex;
                EXPECT_EQ(mem->State, 8);
                // A negative size means that the record gives none. Otherwise the low three bits
                // are DataSize and the rest is the byte count: 0x0B is 8 bytes with DataSize 3.
                if (rec.recMemSize >= 0) {
                    EXPECT_EQ(static_cast<int32_t>(rec.recData.size()), rec.recMemSize & 0xFFF8);
                    EXPECT_EQ(mem->DataSize, rec.recMemSize & 7);
                }
                // Zero means the record names no allocation type, so there is nothing to compare.
                if (rec.recExtData != 0) {
                    EXPECT_EQ(mem->DataAllocType, rec.recExtData);
                }
            } else if (rec.recType == irtOC) {
                TTOLKObject* object = element->ObjectOfIndex(rec.recIndex);
                ASSERT_NE(object, nullptr);
                EXPECT_EQ(object->MemConfig, rec.recData) << "object " << rec.recIndex;
                // Here the size is the plain byte count, without the three low bits that a memory
                // record packs into it.
                if (rec.recMemSize >= 0) {
                    EXPECT_EQ(static_cast<int32_t>(rec.recData.size()), rec.recMemSize);
                }
            } else if (rec.recType == irtSC) {
                ++subChannels;
                const TTOLKObject* object = element->ObjectOfIndex(rec.recIndex);
                ASSERT_NE(object, nullptr);
                const TTOLKSubChannel* entry = TTOLKSubChannel::Find(object->SubChannel, rec.recState);
                ASSERT_NE(entry, nullptr);
                // The record carries the text as the hex digits of its UTF-8 bytes, so it is
                // decoded before the comparison.
                EXPECT_EQ(entry->Text(), TTOLKInitRec::UTF8HEXToString(rec.GetRecDataStr(0), 0));
            } else {
                // A record of another type fails the test, so a new type in the rows can't go by
                // unchecked.
                ADD_FAILURE() << "unexpected record " << TTOLKInitRec::RecTypeToStr(rec.recType);
            }
        }
        EXPECT_EQ(records > 0, true);
        // The loop above checks only records that were found. These fixed counts also catch a row
        // whose text lost some of its sub-channels.
        if (row->Description == "P1: 8x CG ET3xx" || row->Description == "P2: - 1x CG ET3xx Full") {
            EXPECT_EQ(subChannels, 36);
        }
        if (row->Description == "P3: - 3x CG ET3xx") {
            EXPECT_EQ(subChannels, 43);
        }
        // The data-node rows start their link memory with ready-made link records.
        if (row->ElementClassType == ectDatix && (row->Template != 0 || row->GetVariant() == 1)) {
            const TTOLKMem* links = element->GetMemP(kMemTx);
            ASSERT_NE(links, nullptr);
            // 0x370 is 880 bytes. The size check is fatal, as the bytes read below must exist.
            ASSERT_EQ(links->ByteCount(), 0x370);
            EXPECT_EQ(links->Mem[0], 0xAE);
            EXPECT_EQ(links->Mem[3], 0xBF);
            EXPECT_EQ(links->Mem[32], 0xFF);
        } else if (element->GetMemP(kMemTx) && element->GetMemSize(kMemTx, 0) > 0) {
            for (uint8_t b : element->GetMemP(kMemTx)->Mem) ASSERT_EQ(b, 0xFF);
        }
        if (index >= 71) {
            // Base memory: variant, version and build, the counts, the template.
            const std::vector<uint8_t>& base = element->MemBase.Mem;
            // Covers the fixed positions read below, up to byte 25. Byte 38 needs a longer memory
            // and has its own test.
            ASSERT_GE(base.size(), 32u);
            // Three bytes with the high one first: 0x000405 is stored as 00 04 05.
            EXPECT_EQ(base[13] << 16 | base[14] << 8 | base[15], static_cast<int>(row->VarVerBuild));
            EXPECT_EQ(base[24], row->IDNum);
            EXPECT_EQ(base[25], row->ObjNum);
            if (base.size() >= 39) {
                EXPECT_EQ(base[38], row->Template);
            }
        }
    }
    // The walk has to meet all 132 rows; a chain that broke off early would otherwise pass with
    // fewer checks.
    EXPECT_EQ(index, 132);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
