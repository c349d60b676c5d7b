// The retranslator value and pseudo-object, and the ATSO setting, in the base memory.
#include <gtest/gtest.h>

#include "core/model/element.h"
#include "core/model/firmware_flags.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/retranslator_value.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// The three value bytes go in high byte first at 29 to 31. Nothing sizes the base memory here, so
// a new element must already reach byte 31.
std::unique_ptr<TTOLKElement> Repeater(int32_t stored, int32_t id = 0x123456) {
    auto e = std::make_unique<TTOLKElement>();
    e->ID = id;
    e->Platny = true;
    e->ArrayIdent = laReal;
    e->FWAbleFnc = fwRetr;
    e->MemBase.Mem[29] = static_cast<uint8_t>(stored >> 16);
    e->MemBase.Mem[30] = static_cast<uint8_t>(stored >> 8);
    e->MemBase.Mem[31] = static_cast<uint8_t>(stored);
    return e;
}

// Reads the raw bytes without the firmware flag check of GetRetrID, so it also works for devices
// whose flag is cleared.
int32_t Stored(const TTOLKElement& e) { return (e.MemBase.Mem[29] << 16) | (e.MemBase.Mem[30] << 8) | e.MemBase.Mem[31]; }

// With 35 bytes the value ends exactly at the last one, so cutting a single byte makes it
// incomplete. Both FWAbleFnc and the 0x40 bit of FWAbleSetup are needed for the setting to count
// as present.
std::unique_ptr<TTOLKElement> AtsoDevice(int32_t value, int32_t ect = ectUnknown) {
    auto e = std::make_unique<TTOLKElement>(nullptr, ect);
    e->FWAbleFnc = fwATSO;
    e->FWAbleSetup = 0x40;
    e->MemBase.Mem.resize(35);
    e->MemBase.Mem[32] = static_cast<uint8_t>(value >> 16);
    e->MemBase.Mem[33] = static_cast<uint8_t>(value >> 8);
    e->MemBase.Mem[34] = static_cast<uint8_t>(value);
    return e;
}

int32_t AtsoStored(const TTOLKElement& e) {
    return (e.MemBase.Mem[32] << 16) | (e.MemBase.Mem[33] << 8) | e.MemBase.Mem[34];
}

}  // namespace

TEST(Retranslation, ValueCompletedFromTheDeviceID) {
    // With true, the passed value is ignored and a new one is built: 0x42, the ID's low byte 0x56,
    // then 2 << 5 | 0x14 = 0x54. With false, -2 reads the stored value, -1 also completes it if
    // empty, and another value is completed in its own right.
    auto e = Repeater(0x420000);
    // Group $2B2 from the ID's low byte $56 and bits 16-18 (2); ID bits 19-20 = 10 give number code $14.
    EXPECT_EQ(e->GetRetrID(true, 0x81A40A), 0x425654);
    EXPECT_EQ(e->GetRetrID(false, -2), 0x420000) << "the stored value as it is";
    EXPECT_EQ(e->GetRetrID(false, -1), 0x425654) << "an empty value is completed";
    EXPECT_EQ(e->RetrConfigGet(false), 0x420000);
    EXPECT_EQ(e->RetrConfigGet(true), 0x425654);
    EXPECT_EQ(e->GetRetrID(false, 0x410000), 0x415654);
    EXPECT_EQ(e->GetRetrID(false, 0x42A40A), 0x42A40A) << "a full value is kept";
    EXPECT_EQ(e->GetRetrID(false, 0x820000), 0x820000) << "a switched-off value is not empty";

    struct Case {
        int32_t id;
        int32_t value;
    };
    // ID bits 19-20 select the code: 0 gives 01, 1 gives 0A, and 2 or 3 give 14. In the last row
    // bits 16-18 are 7, so the low byte is 7 << 5 | 01 = E1.
    const Case ids[] = {{0x0012FF, 0x42FF01}, {0x0812FF, 0x42FF0A}, {0x1812FF, 0x42FF14}, {0x0712AB, 0x42ABE1}};
    for (const Case& c : ids) EXPECT_EQ(Repeater(0, c.id)->GetRetrID(true, 0), c.value) << std::hex << c.id;

    auto noFlag = Repeater(0x42A40A);
    noFlag->FWAbleFnc = 0;
    EXPECT_EQ(noFlag->GetRetrID(true, -1), 0);
    EXPECT_EQ(noFlag->GetRetrID(false, -2), 0);
    auto shortBase = Repeater(0x42A40A);
    // 31 bytes end at index 30, so the last byte of the value is gone and the whole value counts
    // as absent.
    shortBase->MemBase.Mem.resize(31);
    EXPECT_EQ(shortBase->GetRetrID(false, -2), 0);
    shortBase->RetrConfigSet(0x42A40A);
    EXPECT_EQ(shortBase->MemBase.State, 0) << "nothing is written into a short image";
}

TEST(Retranslation, StoringMarksTheNumber) {
    struct Case {
        int32_t value;
        int32_t stored;
    };
    // Bits 3-4 of the low byte are the number, and bits 0-2 are replaced by a mark of 1 << number:
    // 0x0B has number 1 and becomes 0x0A, 0x07 has number 0 and becomes 0x01, 0x13 has number 2
    // and becomes 0x14. Bits above 24 are dropped.
    const Case cases[] = {
        {0x42A40B, 0x42A40A},  // number 1: mark 2
        {0x42A40A, 0x42A40A},
        {0x810000, 0x810000},  // low 16 bits 0: as it is
        {0x42A41F, 0x42A418},  // number 3 (none): no mark
        {0x42A407, 0x42A401},
        {0x7142A413, 0x42A414},
        {0x00A40B, 0x00A40B},  // form 00: as it is
    };
    for (const Case& c : cases) {
        auto e = Repeater(0);
        e->RetrConfigSet(c.value);
        EXPECT_EQ(Stored(*e), c.stored) << std::hex << c.value;
        EXPECT_EQ(e->MemBase.State, msChange);
        EXPECT_TRUE(e->ZmenaZobrazeni);
    }
    auto noFlag = Repeater(0);
    noFlag->FWAbleFnc = 0;
    noFlag->RetrConfigSet(0x42A40A);
    EXPECT_EQ(Stored(*noFlag), 0);
}

TEST(Retranslation, SwitchingOff) {
    auto e = Repeater(0x42A40A);
    // False changes only the form, 0x42 to 0x82, and keeps group and number; true also clears the
    // low 16 bits.
    e->RetrConfigDisable(false);
    EXPECT_EQ(Stored(*e), 0x82A40A);
    e->RetrConfigDisable(true);
    EXPECT_EQ(Stored(*e), 0x820000);
    auto none = Repeater(0);
    none->RetrConfigDisable(true);
    EXPECT_EQ(Stored(*none), 0);
    EXPECT_EQ(none->MemBase.State, 0) << "a device with no value is left alone";
}

TEST(Retranslation, Texts) {
    ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
    struct Case {
        int32_t value;
        bool withNames;
        const char* text;
    };
    // The group is the middle byte times 8 plus the top three bits of the low byte: 0xA4 * 8 + 0 =
    // 1312, and 0x400020 gives 0 * 8 + 1 = 1. The number is shown counted from 1, or as 0 or a
    // dash for none. Switched-off and empty values give no text.
    const Case cases[] = {
        {0x42A40A, false, "1312/2"}, {0x42A40A, true, "1312/Second"}, {0x42A401, true, "1312/First"},
        {0x42A414, true, "1312/Third"}, {0x42A418, false, "1312/0"}, {0x42A418, true, "1312/-"},
        {0x82A40A, false, ""},       {0x420000, true, ""},            {0x400020, false, "1/1"},
    };
    for (const Case& c : cases) EXPECT_EQ(RetrConfigToText(c.value, c.withNames), c.text) << std::hex << c.value;

    // The empty stored value is completed from the ID first: 0x425654 gives 0x56 * 8 + 2 = 690 and
    // number 2, the third.
    EXPECT_EQ(Repeater(0x420000)->RetrConfigGetString(), "690/Third");
    EXPECT_EQ(Repeater(0x82A40A)->RetrConfigGetString(), "");
}

TEST(Retranslation, PseudoObject) {
    auto e = Repeater(0x42A40A);
    TTOLKObject* o = e->GetRetrObject(true, false);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(e->VirtObjects.get(), o);
    EXPECT_EQ(o->Parent, e.get());
    EXPECT_EQ(o->Index, 128);
    EXPECT_EQ(o->ObjType, 15);
    // Byte 1 is 0x80 for an active retranslator, and the last three bytes repeat the stored value.
    EXPECT_EQ(o->MemConfig, std::vector<uint8_t>({15, 0x80, 0, 0, 0x42, 0xA4, 0x0A}));
    EXPECT_EQ(o->MemConfigState, msRead);
    EXPECT_EQ(o->MemStateState, msRead);
    // A deliberately wrong byte shows whether a later call refreshes the object or returns it
    // untouched.
    o->MemConfig[6] = 0x55;
    EXPECT_EQ(e->GetRetrObject(true, false), o);
    EXPECT_EQ(o->MemConfig[6], 0x55) << "found without update: as it is";

    e->RetrConfigDisable(false);
    // The first argument asks for an active retranslator only, hence the null; the second still
    // refreshes the object's bytes. With false the same object is returned and byte 1 reads 0x80
    // again.
    EXPECT_EQ(e->GetRetrObject(true, true), nullptr);
    EXPECT_EQ(e->VirtObjects.get(), o) << "an inactive object stays in the list";
    EXPECT_EQ(o->MemConfig, std::vector<uint8_t>({15, 0x00, 0, 0, 0x82, 0xA4, 0x0A}));
    EXPECT_EQ(e->GetRetrObject(false, true), o);
    EXPECT_EQ(o->MemConfig[1], 0x80);

    auto off = Repeater(0x82A40A);
    // An unrelated object already heads the list, so the new one has to be linked behind it in
    // both directions.
    off->VirtObjects = std::make_unique<TTOLKObject>();
    off->VirtObjects->ObjType = 3;
    EXPECT_EQ(off->GetRetrObject(true, false), nullptr);
    EXPECT_EQ(off->VirtObjects->Next(), nullptr) << "nothing is created for an inactive retranslator";
    TTOLKObject* appended = off->GetRetrObject(false, false);
    ASSERT_NE(appended, nullptr);
    EXPECT_EQ(off->VirtObjects->Next(), appended);
    EXPECT_EQ(appended->Predchozi, off->VirtObjects.get());

    auto noFlag = Repeater(0x42A40A);
    noFlag->FWAbleFnc = 0;
    EXPECT_EQ(noFlag->GetRetrObject(false, true), nullptr);
}

TEST(Atso, MenuCommandSwitchesBetweenTheDefaults) {
    auto e = AtsoDevice(0xB8FFF8);
    EXPECT_TRUE(e->ATSOEnabled());
    // The two defaults differ in the top bit of the 24-bit value alone: 0x38 | 0x80 = 0xB8. That
    // bit is what ATSOEnabled follows.
    EXPECT_EQ(e->ATSOConfig(4, -1), 0x38FFF8);
    EXPECT_EQ(AtsoStored(*e), 0x38FFF8);
    EXPECT_EQ(e->MemBase.State, msChange);
    EXPECT_FALSE(e->ATSOEnabled());
    EXPECT_EQ(e->ATSOConfig(4, -1), 0xB8FFF8);
    EXPECT_EQ(AtsoStored(*e), 0xB8FFF8);
}

TEST(Atso, Modes) {
    struct Case {
        int32_t stored;
        int32_t mode;
        int32_t value;
        int32_t result;
        int32_t after;
    };
    // Mode 0 reads, 1 sets the top bit and -1 clears it. Mode 2 stores the given value, or
    // 0xB8FFF8 if it is negative. Mode 4 stores the value with the top bit opposite to the current
    // one: 0x912233 is on, so 0xC45566 goes in as 0x445566. Mode 9 changes nothing.
    const Case cases[] = {
        {0x38FFF8, 0, -1, 0x38FFF8, 0x38FFF8}, {0x38FFF8, 3, -1, 0xB8FFF8, 0xB8FFF8},
        {0xB8FFF8, 3, -1, 0x38FFF8, 0x38FFF8}, {0x112233, 1, -1, 0x912233, 0x912233},
        {0x912233, -1, -1, 0x112233, 0x112233}, {0x112233, 2, 0x445566, 0x445566, 0x445566},
        {0x112233, 2, -5, 0xB8FFF8, 0xB8FFF8}, {0x912233, 4, 0xC45566, 0x445566, 0x445566},
        {0x112233, 4, 0x045566, 0x845566, 0x845566}, {0x112233, -2, 0, 0x38FFF8, 0x38FFF8},
        {0x112233, 9, 0, 0x112233, 0x112233},   {0x912233, 1, -1, 0x912233, 0x912233},
    };
    for (const Case& c : cases) {
        auto e = AtsoDevice(c.stored);
        EXPECT_EQ(e->ATSOConfig(c.mode, c.value), c.result) << std::hex << c.stored << " mode " << c.mode;
        EXPECT_EQ(AtsoStored(*e), c.after);
        // The memory is marked as changed only when the value really differs, so setting a bit
        // that is already set leaves the state at 0.
        EXPECT_EQ(e->MemBase.State, c.after != c.stored ? msChange : 0);
    }
}

TEST(Atso, DevicesWithoutUsableValue) {
    auto luvo = AtsoDevice(0x38FFF8, ectLuvo);
    EXPECT_EQ(luvo->ATSOConfig(0, -1), -1) << "the ATSO command stays hidden";
    EXPECT_EQ(AtsoDevice(0xB8FFF8, ectLuvo2)->ATSOConfig(0, -1), 0xB8FFF8);

    auto noFlag = AtsoDevice(0xB8FFF8);
    noFlag->FWAbleFnc = 0;
    auto noSetup = AtsoDevice(0xB8FFF8);
    noSetup->FWAbleSetup = 0x20;
    auto shortBase = AtsoDevice(0xB8FFF8);
    // Dropping byte 34 removes the low byte of the value.
    shortBase->MemBase.Mem.resize(34);
    for (TTOLKElement* e : {noFlag.get(), noSetup.get(), shortBase.get()}) {
        // A stored value has 24 bits and cannot be negative, so -1 clearly means that there is no
        // setting.
        EXPECT_EQ(e->ATSOConfig(4, -1), -1);
        EXPECT_FALSE(e->ATSOEnabled());
        EXPECT_EQ(e->MemBase.State, 0);
    }
}

}  // namespace VORNA_UNITY_ID
