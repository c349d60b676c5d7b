/*
 * Checks how a session's register image, application variant and connection texts are stored in a
 * gateway element and what comes back. Storing writes entries under object zero, where register r
 * gets code r + 1, and packs a summary into CfgPlus; loading reads both and fills the image, the
 * map and the text fields. The fixture loads the map of variant 12, version 10 before each test,
 * because a store without a map leaves the element as it was. Tests of loading open a second
 * session, so that its contents can only have come from the element.
 */
#include "core/devices/gateways/gatix_stored_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/gatix_lock_codes.h"
#include "tests/core/devices/gateways/gateway_device_fixture.h"
#include "tests/core/devices/gateways/gatix_session_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

// The defaulted operator== lets a whole table be compared at once, so an extra, missing or changed
// entry fails the test.
struct Entry {
    int32_t value;
    std::string text;
    bool operator==(const Entry&) const = default;
};
using Entries = std::map<int32_t, Entry>;

class GatixStoredConfig : public GatixSessionTest {
protected:
    void SetUp() override {
        GatixSessionTest::SetUp();
        gate = MakeGateway<TTOLKElementPCB>(0xE01230, 4);
        session.SetModbusAppVariant(12, 10);
        // A zero mask means that no map was loaded; the stores below would then change nothing.
        ASSERT_NE(session.MBConfigMap.GetDSZ9OTUsedMask(0), 0u);
    }
    uint16_t& Reg(int32_t reg) { return session.ModbusTemp()[static_cast<size_t>(reg)]; }
    // Writes a 32-bit value as two registers, high word first: 0xE01230 at register 88 puts 0x00E0
    // in 88 and 0x1230 in 89.
    void SetLong(int32_t reg, uint32_t value) {
        Reg(reg) = static_cast<uint16_t>(value >> 16);
        Reg(reg + 1) = static_cast<uint16_t>(value);
    }
    // Walks the linked entries of object zero, which must exist. The map sorts them by code, so
    // comparisons don't depend on the order of the list.
    Entries Stored() const {
        Entries entries;
        for (const TTOLKSubChannel* e = gate->ObjectOfIndex(0)->SubChannel.get(); e; e = e->Next())
            entries[e->Code] = {e->Value(), e->Text()};
        return entries;
    }
    std::unique_ptr<TTOLKElementPCB> gate;
};

TEST_F(GatixStoredConfig, StoresTheTableAndTheSummaryAndComesBackOnTheNextOpening) {
    // The store has to remove this entry: the expected table has no code 500.
    gate->ObjectOfIndex(0)->SetSubChannel(500, 7, "left over from before");
    SetLong(88, 0xE01230);
    Reg(91) = 20;
    Reg(50) = 4;
    Reg(51) = 2;
    SetLong(70, 0x00010002);  // battery voltage: a 32-bit fixed register
    Reg(74) = 3;              // radio configuration
    Reg(96) = 5;
    Reg(98) = kGatixRunCode;
    SetLong(100, 0x08E01240);    // a relay block
    SetLong(300, 0x00000001);    // a block between the object types' blocks
    SetLong(1200, 0x21000C35);   // a zone block above register 999
    Reg(1300) = 0;               // a day-plan block left empty
    session.ModbusIPAddressText = "10.0.0.7";
    session.ModbusUnitIDText = "5";
    GatixStoredFields fields;
    fields.SearchIndex = 2;
    fields.MarkBits = 0x45;  // only the low six bits are the mark's

    StoreModbusConfigToElement(session, fields, *gate);

    // Each code is one above its register: register 70 is under 71, register 1200 under 1201.
    // Register 1300 is 0, so code 1301 is absent. Some texts carry session fields beside the
    // register's value: 97 holds the unit ID and 99 the IP address.
    const Entries expected = {
        {51, {4, "NumOfZ9X;4;2;0;0;0;0;0;0;0;0;0;"}},
        {71, {0x00010002, ""}},
        {75, {3, ""}},
        {89, {0xE01230, "Device ID: " + std::to_string(0xE01230)}},
        {91, {12, "Variant: 12"}},
        {92, {20, "HW: GATIX"}},
        {93, {10, "Version: 1.0"}},
        {95, {2, "2"}},
        {97, {5, "5"}},
        {99, {kGatixRunCode, "10.0.0.7"}},
        {101, {0x08E01240, ""}},
        {301, {1, ""}},
        {1201, {0x21000C35, ""}},
    };
    EXPECT_EQ(Stored(), expected);
    // From the top byte down: mark bits 5 (0x45 & 0x3F), register 91 = 20 = 0x14, variant 12 =
    // 0x0C, version 10 = 0x0A. Bits 30 and 31 stay clear, as the lock register holds the run code
    // and the radio ID is the element's own.
    EXPECT_EQ(static_cast<uint32_t>(gate->CfgPlus.GetValueDefNC(kGatixCfgPlusSummary, 0)), 0x05140C0Au);
    EXPECT_EQ(gate->CfgPlus.GetTextNC(kGatixCfgPlusSummary), "00000000;000C3FFE;MapOfZ9X=8;4;4;8;8;4;4;4;4;2;2;2;2;;;;;4;2;");
    EXPECT_EQ(gate->GetAppValue(106, 0), 20u) << "the element reads what was stored";

    GatixModbusSession reopened{&view};
    const GatixStoredFields loaded = LoadModbusConfigFromElement(reopened, *gate);
    EXPECT_EQ(loaded.SearchIndex, 2);
    EXPECT_EQ(loaded.MarkBits, 5);
    EXPECT_EQ(reopened.ModbusAppVariant, 12);
    EXPECT_EQ(reopened.ModbusAppVersion, 10);
    EXPECT_EQ(reopened.MBConfigMap.AppVariant, 12);
    EXPECT_EQ(reopened.ModbusIPAddressText, "10.0.0.7");
    EXPECT_EQ(reopened.ModbusUnitIDText, "5");
    EXPECT_EQ(reopened.ModbusDeviceID, 0xE01230);
    const TGatixRegisterImage& image = reopened.ModbusTemp();
    for (int32_t reg : {50, 51, 74, 88, 89, 91, 96, 98, 100, 101, 300, 301, 1200, 1201})
        EXPECT_EQ(image[static_cast<size_t>(reg)], session.ModbusTemp()[static_cast<size_t>(reg)]) << reg;
    EXPECT_EQ(image[90], 12);
    EXPECT_EQ(image[92], 10);
    EXPECT_EQ(image[94], 2) << "register 94 from the entry's value";
    EXPECT_EQ(image[70], 0) << "fixed registers not named by the table are not restored";
    EXPECT_EQ(image[500], 0) << "the old entry was cleared by the store";
}

TEST_F(GatixStoredConfig, SummaryBitsOfRadioIDAndLockRegister) {
    struct Case {
        uint16_t reg88, reg89, reg98;
        bool entry89;
        uint32_t highBits;  // bits 30 and 31
    };
    const Case cases[] = {
        {0, 0x1230, 0, false, 0},                  // register 88 = 0: no entry, bit 31 clear
        {0x00E0, 0x1230, 0, true, 0},              // the element's own ID
        {0x01E0, 0x1230, 0, true, 0},              // differs above the low 24 bits only
        {0x00E0, 0x1231, 0, true, 1u << 31},       // another radio ID
        {0, 0, kGatixLockMarker, false, 1u << 30}, // halted without an unlock
        {0, 0, kGatixUnlockCode, false, 0},
    };
    // All cases store into the same element, so each store must also undo the one before: the
    // fifth follows a case that left entry 89 and bit 31 set, and expects neither.
    for (const Case& c : cases) {
        Reg(88) = c.reg88;
        Reg(89) = c.reg89;
        Reg(98) = c.reg98;
        StoreModbusConfigToElement(session, {}, *gate);
        EXPECT_EQ(Stored().count(89) == 1, c.entry89) << c.reg88 << " " << c.reg89;
        EXPECT_EQ(static_cast<uint32_t>(gate->CfgPlus.GetValueDefNC(kGatixCfgPlusSummary, 0)) & 0xC0000000u, c.highBits)
            << c.reg88 << " " << c.reg89 << " " << c.reg98;
    }
}

TEST_F(GatixStoredConfig, AnElementWithoutObjectZeroGetsOnlyTheMarkBits) {
    auto bare = MakeGateway<TTOLKElementPCB>(0xE01230, 0);
    ASSERT_EQ(bare->ObjectOfIndex(0), nullptr);
    SetLong(88, 0xE01299);
    Reg(91) = 20;
    StoreModbusConfigToElement(session, {.SearchIndex = 0, .MarkBits = 3, .ExportPage = {}}, *bare);
    // Only the marks arrive: 3 << 24 = 0x03000000. The bytes for register 91, variant and version
    // are 0, and bit 31 is clear although the ID 0xE01299 differs from the element's.
    EXPECT_EQ(bare->CfgPlus.GetValueDefNC(kGatixCfgPlusSummary, -1), 3 << 24);
    EXPECT_FALSE(bare->CfgPlus.GetTextNC(kGatixCfgPlusSummary).empty());
}

TEST_F(GatixStoredConfig, ExportSettingsOnlyWhenTheExportPageWasOpened) {
    StoreModbusConfigToElement(session, {}, *gate);
    // This has to be checked before the second store, which does create the code.
    EXPECT_FALSE(gate->CfgPlus.CodeExists(kGatixCfgPlusExport, true));
    GatixStoredFields fields;
    fields.ExportPage = GatixStoredFields::Export{2, "csv;sep=,"};
    StoreModbusConfigToElement(session, fields, *gate);
    EXPECT_EQ(gate->CfgPlus.GetValueDefNC(kGatixCfgPlusExport, -1), 2);
    EXPECT_EQ(gate->CfgPlus.GetTextNC(kGatixCfgPlusExport), "csv;sep=,");
}

TEST_F(GatixStoredConfig, ObjectCountsComeFromTheCountEntrysText) {
    TTOLKObject& object0 = *gate->ObjectOfIndex(0);
    object0.SetSubChannel(51, 4, "NumOfZ9X;4;2;0;0;0;0;0;0;0;0;0;");
    GatixModbusSession reopened{&view};
    LoadModbusConfigFromElement(reopened, *gate);
    const uint16_t expected[] = {4, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int32_t i = 0; i < 11; ++i) EXPECT_EQ(reopened.ModbusTemp()[static_cast<size_t>(50 + i)], expected[i]) << 50 + i;

    object0.SetSubChannel(51, 9, "NumOfZ9X;9;x;3");  // unreadable and missing fields give 0
    LoadModbusConfigFromElement(reopened, *gate);
    EXPECT_EQ(reopened.ModbusTemp()[50], 9);
    EXPECT_EQ(reopened.ModbusTemp()[51], 0);
    // The unreadable field still takes up its place, so the 3 after it lands in register 52 and
    // not in 51.
    EXPECT_EQ(reopened.ModbusTemp()[52], 3);
    EXPECT_EQ(reopened.ModbusTemp()[53], 0);
}

TEST_F(GatixStoredConfig, NothingStoredGivesAnEmptyImageAndVariantZero) {
    GatixModbusSession reopened{&view};
    // Set beforehand so that the load has to clear the image itself.
    reopened.ModbusTemp()[150] = 9;
    reopened.ModbusIPAddressText = "1.2.3.4";
    const GatixStoredFields loaded = LoadModbusConfigFromElement(reopened, *gate);
    EXPECT_TRUE(std::all_of(reopened.ModbusTemp().begin(), reopened.ModbusTemp().end(), [](uint16_t w) { return w == 0; }));
    EXPECT_EQ(reopened.ModbusAppVariant, 0);
    EXPECT_EQ(reopened.ModbusAppVersion, 0);
    EXPECT_EQ(reopened.MBConfigMap.GetDSZ9OTUsedMask(0), 0u);
    EXPECT_EQ(loaded.MarkBits, 0);
    EXPECT_EQ(loaded.SearchIndex, 0);
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(GatixStoredConfig, MarkBitsNeedTheSummaryText) {
    gate->CfgPlus.SetValue(kGatixCfgPlusSummary, 0x3F << 24, "");
    GatixModbusSession reopened{&view};
    EXPECT_EQ(LoadModbusConfigFromElement(reopened, *gate).MarkBits, 0);
    // 0x7F also sets bit 30, which belongs to the lock state, so only the lower six bits come
    // back: 0x7F & 0x3F = 0x3F.
    gate->CfgPlus.SetValue(kGatixCfgPlusSummary, 0x7F << 24, "00000000;");
    EXPECT_EQ(LoadModbusConfigFromElement(reopened, *gate).MarkBits, 0x3F);
}

TEST_F(GatixStoredConfig, CodesAndValuesOfAnySizeStayInsideTheImage) {
    TTOLKObject& object0 = *gate->ObjectOfIndex(0);
    // Codes as a project file may hold them, past the 16-bit range the setter keeps to.
    TTOLKSubChannel::SetValue(object0.SubChannel, -7, -1, "");
    // The highest code that is still loaded: its high word goes to register 65534 and its low word
    // to 65535.
    TTOLKSubChannel::SetValue(object0.SubChannel, 65535, static_cast<int32_t>(0xABCD1234u), "");
    // If this code were let through, its first word would put 0xFFFF in register 65535, where
    // 0x1234 is expected.
    TTOLKSubChannel::SetValue(object0.SubChannel, 65536, -1, "");
    TTOLKSubChannel::SetValue(object0.SubChannel, 0x7FFFFFFF, -1, "");
    TTOLKSubChannel::SetValue(object0.SubChannel, 97, 0x7FFFFFFF, "7");
    GatixModbusSession reopened{&view};
    LoadModbusConfigFromElement(reopened, *gate);
    EXPECT_EQ(reopened.ModbusTemp()[65534], 0xABCD);
    EXPECT_EQ(reopened.ModbusTemp()[65535], 0x1234);
    EXPECT_EQ(reopened.ModbusTemp()[96], 0xFFFF) << "a register takes the low word";
    EXPECT_EQ(reopened.ModbusTemp()[0], 0);
}

TEST_F(GatixStoredConfig, WithoutALoadableMapTheStoredAssignmentsStay) {
    SetLong(100, 0x08E01240);
    SetLong(1200, 0x21000C35);
    StoreModbusConfigToElement(session, {.SearchIndex = 1, .MarkBits = 2, .ExportPage = {}}, *gate);
    const Entries before = Stored();
    const int32_t summary = gate->CfgPlus.GetValueDefNC(kGatixCfgPlusSummary, 0);
    const std::string summaryText = gate->CfgPlus.GetTextNC(kGatixCfgPlusSummary);

    // Removed only now: the first session already holds its map, while the next one finds none to
    // load.
    std::filesystem::remove(tmp / "prog/Z9_GATIX/variants.xml");
    GatixModbusSession reopened{&view};
    const GatixStoredFields loaded = LoadModbusConfigFromElement(reopened, *gate);
    ASSERT_EQ(reopened.MBConfigMap.GetDSZ9OTUsedMask(0), 0u);
    EXPECT_EQ(reopened.ModbusTemp()[1201], 0x0C35) << "the image still holds what was stored";
    GatixStoredFields changed = loaded;
    // Both fields now differ from what is stored, so a store that went ahead would show in entry
    // 95 and in the summary.
    changed.SearchIndex = 0;
    changed.MarkBits = 0;
    StoreModbusConfigToElement(reopened, changed, *gate);
    EXPECT_EQ(Stored(), before);
    EXPECT_EQ(gate->CfgPlus.GetValueDefNC(kGatixCfgPlusSummary, 0), summary);
    EXPECT_EQ(gate->CfgPlus.GetTextNC(kGatixCfgPlusSummary), summaryText);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
