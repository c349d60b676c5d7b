/*
 * Checks the composer that turns dialog entries and typed hexadecimal text into one device row,
 * and the preset rows offered for a device class. Choices go in through setters, texts through
 * TakeOver(), and the result is read from Row() or as text from Generate(). The preset test works
 * on the shared list of init elements, which it must clear before adding its own rows.
 */
#include "core/workspace/device_row_composer.h"

#include <gtest/gtest.h>

#include "core/app/init_element.h"
#include "core/model/element_class_type.h"
#include "core/workspace/device_presets.h"
#include "core/workspace/virtual_device_rows.h"

namespace VORNA_UNITY_ID {

namespace {

using TField = TDeviceRowComposer::TField;

TEST(DeviceRowComposer, IDStepEntriesBothWays) {
    struct Case { int step; int entry; };
    // A step that is not a power of two shows the entry of the next larger one: 3 shows entry 3,
    // which stores 4, and 9 shows entry 5, which stores 16. Above 128 the last entry, 8, is kept.
    const Case shown[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 4}, {8, 4}, {9, 5}, {16, 5},
                          {17, 6}, {32, 6}, {33, 7}, {64, 7}, {65, 8}, {128, 8}, {255, 8}};
    for (const Case& c : shown) EXPECT_EQ(TDeviceRowComposer::IDStepEntry(c.step), c.entry) << c.step;
    TDeviceRowComposer composer;
    const int stored[] = {0, 1, 2, 4, 8, 16, 32, 64, 128};
    for (int entry = 0; entry < 9; ++entry) {
        composer.SetIDStepEntry(entry);
        EXPECT_EQ(composer.Row().IDStep, stored[entry]);
        EXPECT_EQ(TDeviceRowComposer::IDStepEntry(composer.Row().IDStep), entry) << "a stored step shows its entry";
    }
}

TEST(DeviceRowComposer, CountsOfSixteenStoreSixteen) {
    TDeviceRowComposer composer;
    // Entries up to 8 stand for their own number, but entry 9 stores 16. The way back gives -1 for
    // a count such as 12, which has no entry.
    composer.SetIDNum(9);
    composer.SetObjNum(5);
    EXPECT_EQ(composer.Row().IDNum, 16);
    EXPECT_EQ(composer.Row().ObjNum, 5);
    EXPECT_EQ(TDeviceRowComposer::CountEntry(16), 9);
    EXPECT_EQ(TDeviceRowComposer::CountEntry(8), 8);
    EXPECT_EQ(TDeviceRowComposer::CountEntry(12), -1);
}

TEST(DeviceRowComposer, HexEditsAreTakenOverWithTheirDefaults) {
    TDeviceRowComposer composer;
    composer.TakeOver(TField::Bits, "A40000");
    // Text that is not hexadecimal falls back to a default of the field: 0 for the mask but 0xFFFF
    // for the upper version limit.
    composer.TakeOver(TField::Mask, "xyz");
    composer.TakeOver(TField::Max, "zz");
    composer.TakeOver(TField::Min, "");
    composer.TakeOver(TField::VarVerBuild, "000000000106");
    EXPECT_EQ(composer.Row().IDbits, 0xA40000);
    EXPECT_EQ(composer.Row().IDMask, 0);
    EXPECT_EQ(composer.Row().maxVarVerBuild, 0xFFFFu);
    EXPECT_EQ(composer.Row().minVarVerBuild, 0u);
    EXPECT_EQ(composer.Row().VarVerBuild, 0x106u);
    // The limit is the value, not the number of digits: nine digits from 1 up need 33 bits and
    // give the default 7, while the twelve digits with leading zeros above are read as 0x106.
    EXPECT_EQ(TDeviceRowComposer::ReadHex("123456789", 7), 7) << "too large for 32 bits";
    composer.TakeOver(TField::Ancestor, "123456/00000001");
    EXPECT_EQ(composer.Row().AncestorID, 0) << "the ancestor is shown only";
    EXPECT_EQ(composer.FieldText(TField::Ancestor), "");
    EXPECT_EQ(composer.FieldText(TField::Bits), "A40000");
}

TEST(DeviceRowComposer, NamesAndChoices) {
    TDeviceRowComposer composer;
    // The bits must be set first, because the generated type name takes its last two digits from
    // their top byte: 0xA40000 gives "A4".
    composer.TakeOver(TField::Bits, "A40000");
    composer.TypeNameFC();
    EXPECT_EQ(composer.Row().TypeName, "FCS/FCA4");
    composer.TypeNameStar();
    EXPECT_EQ(composer.Row().TypeName, "*");
    composer.SetMaskEntry(3);
    EXPECT_EQ(composer.Row().IDMask, 0xFFF000);
    composer.SetTemplate(7);
    composer.SetClassType(ectDimm1);
    composer.SetCMDIMode(2);
    EXPECT_EQ(composer.Row().Template, 7);
    EXPECT_EQ(composer.Row().ElementClassType, ectDimm1);
    EXPECT_EQ(composer.Row().CMDIMode, 2);
}

TEST(DeviceRowComposer, GenerateOnAFreshRow) {
    TDeviceRowComposer composer;
    EXPECT_EQ(composer.Row().IDMask, 0xFF8000);
    EXPECT_EQ(composer.Row().InitDataStr, "");
    const std::string text = composer.Generate();
    EXPECT_EQ(text.find("{%D"), std::string::npos) << "the prefix comes expanded: " << text;
    EXPECT_EQ(text.front(), '{') << text;
    const size_t call = text.find(" CreateByStr('");
    ASSERT_NE(call, std::string::npos) << text;
    // The searched text is 14 characters long, so the data string starts right behind it. The 27
    // characters compared are class, mask and bits, which carry the defaults of the fresh row.
    EXPECT_EQ(text.substr(call + 14, 27), "ectUnknown,$FF8000,$000000,") << text;
}

TEST(DevicePresets, OnlyTheDeviceClassUnderTheFeatureMask) {
    // The list is static, so rows left in it would be counted below.
    TTOLKInitElement::ClearInitElements();
    TTOLKInitElement* dimmer = TTOLKInitElement::AddByStr(
        "ectDimm1,$FF0000,$250000,$00000408,$000000,$00FFFF,$00010101,,*,\"\",,;DM3S3$A3=..A000;");
    TTOLKInitElement* preset = TTOLKInitElement::AddByStr(
        "ectDimm1,$FF0000,$250000,$02000408,$000000,$00FFFF,$00010101,,*,\"Stairs\",,;DM3S3$A3=..A000;");
    TTOLKInitElement* debugOnly = TTOLKInitElement::AddByStr(
        "ectDimm1,$FF0000,$260000,$00000408,$000000,$00FFFF,$00010101,,*,\"\",,;DM3S3$A3=..A000;");
    // This row has the right class and initial data, so only this setting keeps it out of the
    // result.
    debugOnly->VirtualAvailable = 1;
    TTOLKInitElement::AddByStr("ectDimm1,$FF0000,$270000,$00000408,$000000,$00FFFF,$00010101,,*,\"\",,");
    TTOLKInitElement::AddByStr(
        "ectRelay8,$FF0000,$2F0000,$00000400,$000000,$00FFFF,$00010201,,*,\"\",,;DM3S3$A3=..A000;");
    // The result keeps the order of adding. True leaves out the row without initial data, false
    // lets it in as the third; the relay row has another class and is missing both times.
    EXPECT_EQ(DevicePresetRows(ectDimm1, true), (std::vector<TTOLKInitElement*>{dimmer, preset}));
    EXPECT_EQ(DevicePresetRows(ectDimm1, false).size(), 3u) << "the row without initial data";
    EXPECT_EQ(VirtualDeviceEntryText(*preset, false), preset->GetTypeNameStr() + "\r>> Stairs");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
