// The frames of the regulator and PIR command dialogs, built without a window: every button's
// word, the apply word from a mode, the new-value choice and the time selections, which set
// point byte 2 carries, the dimm menu, the first generation, and the "<--" cycle of a time row.
#include "core/devices/lightreg/luvo2_cmd_frames.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/devices/lightreg/regli_combo_lists.h"
#include "core/model/object.h"

namespace VORNA_UNITY_ID {

namespace {

using Frame = std::vector<int32_t>;

// The entries that are sent: 0..n.
Frame Sent(const TLuvo2ControlCmd& cmd) {
    const int32_t n = cmd[0] < 0 || cmd[0] > 12 ? 12 : cmd[0];
    return Frame(cmd.begin(), cmd.begin() + n + 1);
}

// A regulator whose configuration byte 3 has the given bits 6-7.
std::unique_ptr<TTOLKObject> Regulator(int32_t setPointUse, size_t configBytes = 8) {
    auto obj = std::make_unique<TTOLKObject>();
    obj->ObjType = 20;
    obj->MemConfig.assign(configBytes, 0);
    if (configBytes > 3) obj->MemConfig[3] = static_cast<uint8_t>((setPointUse << 6) | 0x15);
    return obj;
}

// Time selections: low 1 min (new time), normal 0x30 (new time), dimm 0x10 (new time).
TLuvo2CmdValues Values() {
    TLuvo2CmdValues v;
    v.ShadowLightLevel = 169;
    v.ShadowDimmLevel = 60;
    v.LowTime = 0x3000 | 21;
    v.NormalTime = 0xC000 | 0x30;
    v.DimmTime = 0x300 | 0x10;
    return v;
}

TEST(Luvo2CmdFrames, EveryRegulatorButtonGivesItsFrame) {
    // The dimming-level configuration would take ShadowDimmLevel, yet no button sets bit 3.
    const auto obj = Regulator(2);
    struct Case {
        const char* button;
        uint32_t word;
        Frame frame;
    };
    const Case cases[] = {
        {"SetModeAutoBtn", kCmdModeAuto, {8, 0x40, 169, 0, 0x01, 0x02, 21, 0x30, 0x10}},
        {"SetModeOffBtn", kCmdModeOff, {8, 0x50, 169, 0, 0x02, 0x02, 21, 0x30, 0x10}},
        {"SetModeDimmBtn", kCmdModeDimm, {8, 0x40, 169, 0, 0x05, 0x02, 21, 0x30, 0x10}},
        {"SetModeNormalBtn", kCmdModeNormal, {8, 0x40, 169, 0, 0x04, 0x02, 21, 0x30, 0x10}},
        {"SetModeLowBtn", kCmdModeLow, {8, 0x40, 169, 0, 0x03, 0x02, 21, 0x30, 0x10}},
        {"SetPirRegEnabledBtn", kCmdPirRegEnabled, {2, 0xA4, 0}},
        {"SetPirRegDisabledBtn", kCmdPirRegDisabled, {2, 168, 0}},
        {"SetOffsetEnabledBtn", kCmdOffsetEnabled, {2, 0xA1, 0}},
        {"SetOffsetDisabledBtn", kCmdOffsetDisabled, {2, 0xA2, 0}},
        {"Dimm 30%", kCmdDimmLevel, {8, 0x40, 60, 0, 0x0D, 0x0D, 21, 0x30, 0x10}},
        {"unknown group", 0x00300102, {0}},
        {"no word", 0, {0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sent(Luvo2RegliCmdFrame(c.word, true, obj.get(), Values())), c.frame) << c.button;
        // A first-generation regulator gets no command from any control.
        EXPECT_EQ(Sent(Luvo2RegliCmdFrame(c.word, false, obj.get(), Values())), Frame{0}) << c.button;
    }
}

TEST(Luvo2CmdFrames, MissingTimeSelectionsSendCodeZero) {
    TLuvo2CmdValues v = Values();
    v.LowTime = v.NormalTime = v.DimmTime = -1;
    EXPECT_EQ(Sent(Luvo2RegliCmdFrame(kCmdModeAuto, true, nullptr, v)), (Frame{8, 0x40, 169, 0, 1, 2, 0, 0, 0}));
}

TEST(Luvo2CmdFrames, ApplyWordCarriesModeNewValueAndTimeActions) {
    // No change with reset (normal), configured (low) and a new dimm time: the times alone.
    TLuvo2CmdValues v = Values();
    v.LowTime = 0x2000;
    v.NormalTime = 0x4000;
    uint32_t word = Luvo2ApplyCmdWord(rmNoChange, false, v.LowTime, v.NormalTime, v.DimmTime);
    EXPECT_EQ(word, 0x03406000u);
    const auto lux = Regulator(0);
    EXPECT_EQ(Sent(Luvo2RegliCmdFrame(word, true, lux.get(), v)), (Frame{8, 0x40, 169, 3, 0x60, 0, 0, 0, 0x10}));

    // No mode selected: no word, no command.
    EXPECT_EQ(Luvo2ApplyCmdWord(-1, true, v.LowTime, v.NormalTime, v.DimmTime), 0u);

    // Every action at its new time, mode low without a new value.
    word = Luvo2ApplyCmdWord(rmLow, false, Values().LowTime, Values().NormalTime, Values().DimmTime);
    EXPECT_EQ(Sent(Luvo2RegliCmdFrame(word, true, lux.get(), Values())), (Frame{8, 0x40, 169, 3, 0xF3, 0, 21, 0x30, 0x10}));
}

TEST(Luvo2CmdFrames, NormalWithNewValueCarriesTheSetPointOfTheConfiguredKind) {
    struct Case {
        int32_t use;      // bits 6-7 of configuration byte 3
        size_t bytes;     // configuration length
        int32_t mode;
        int32_t setPoint; // byte 2
    };
    const Case cases[] = {
        {2, 8, rmNormal, 60},    // dimming level
        {0, 8, rmNormal, 169},   // lux
        {1, 8, rmNormal, 169},   // only the device value
        {2, 4, rmNormal, 169},   // configuration too short to tell
        {0, 8, rmDimm, 60},      // dimm is always a dimming level
        {2, 8, rmAuto, 169},
    };
    for (const Case& c : cases) {
        const auto obj = Regulator(c.use, c.bytes);
        const uint32_t word = Luvo2ApplyCmdWord(c.mode, true, -1, -1, -1);
        const TLuvo2ControlCmd cmd = Luvo2RegliCmdFrame(word, true, obj.get(), Values());
        EXPECT_EQ(cmd[2], c.setPoint) << "use " << c.use << " bytes " << c.bytes << " mode " << c.mode;
        EXPECT_EQ(cmd[4], c.mode | 0x08);
    }
}

TEST(Luvo2CmdFrames, ActionBDecidesTheSetPointOnlyWithoutOneInA) {
    const auto obj = Regulator(0);
    // A without bit 3, B dimm with a new value: the dimming level.
    EXPECT_EQ(Luvo2RegliCmdFrame(0x0040040D, true, obj.get(), Values())[2], 60);
    // A normal (lux) with a new value wins over B.
    EXPECT_EQ(Luvo2RegliCmdFrame(0x00400C0D, true, obj.get(), Values())[2], 169);
}

TEST(Luvo2CmdFrames, SetPointKindOfEachMode) {
    const auto lux = Regulator(0), dimm = Regulator(2), device = Regulator(3), shortCfg = Regulator(0, 4);
    struct Case {
        int32_t mode;
        bool regli2;
        const TTOLKObject* obj;
        int32_t kind;
    };
    const Case cases[] = {
        {rmNoChange, true, lux.get(), 0}, {rmOff, true, lux.get(), 0},      {6, true, dimm.get(), 0},
        {rmAuto, true, dimm.get(), 1},    {rmLow, false, nullptr, 1},  {rmNormal, false, nullptr, 2},
        {rmNormal, true, lux.get(), 2},   {rmNormal, true, dimm.get(), 3},  {rmNormal, true, device.get(), 1},
        {rmNormal, true, nullptr, 1}, {rmNormal, true, shortCfg.get(), 1}, {rmDimm, false, nullptr, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetTypeUserLevelByCmd(c.mode, c.regli2, c.obj), c.kind) << "mode " << c.mode;
}

TEST(Luvo2CmdFrames, EveryPirButtonGivesItsFrame) {
    struct Case {
        const char* button;
        uint32_t word;
        Frame frame;
    };
    const Case cases[] = {
        {"SetPirOnBtn", kPirCmdOn, {3, 0xC0, 0x01, 0x00}},
        {"SetPirTimerBtn", kPirCmdTimer, {3, 0xE0, 0x01, 0x0A}},
        {"SetPirOffBtn", kPirCmdOff, {3, 0xD0, 0x00, 0x00}},
        {"SetPirOffTimeBtn", kPirCmdOffTime, {3, 0xD0, 0x54, 0x00}},
        {"PirLedTestTimer10Button", kPirCmdLedTestTimer10, {6, 0xFB, 0x58, 0x02, 0x0F, 0x80, 0x19}},
        {"PirLedTestOnButton", kPirCmdLedTestOn, {6, 0xFB, 0xFF, 0xFF, 0x0F, 0x80, 0x19}},
        {"PirLedTestOffButton", kPirCmdLedTestOff, {3, 0xFB, 0x00, 0x00}},
        {"no count", 0x00C00100, {0}},
    };
    for (const Case& c : cases) EXPECT_EQ(Sent(Luvo2PirCmdFrame(c.word)), c.frame) << c.button;
    // The LED test's "off" keeps the sensor setting behind the bytes it sends.
    const TLuvo2ControlCmd off = Luvo2PirCmdFrame(kPirCmdLedTestOff);
    EXPECT_EQ(Frame(off.begin() + 4, off.begin() + 7), (Frame{0x0F, 0x80, 0x19}));
}

TEST(Luvo2CmdFrames, TimeRowCycleRunsNoEffectResetConfiguredOneMinute) {
    for (bool ext : {true, false}) {
        std::vector<ComboListItem> dimm;
        FillRegliTimeCombo(dimm, 0x370, ext);
        for (const std::vector<ComboListItem>& row : {dimm, CopyRegliTimeCombo(dimm, 0xC070)}) {
            const int32_t m = static_cast<int32_t>(row.size()) - 1;
            int32_t index = m;
            std::vector<int32_t> codes;
            for (int i = 0; i < 4; ++i) {
                index = RegliTimeCycleIndex(row, index);
                codes.push_back(row[static_cast<size_t>(index)].data);
            }
            const int32_t sel = row[0].data & 0xFF00;  // the "new time" selector of the row
            const int32_t reset = sel == 0x300 ? 0x100 : 0x4000, configured = sel == 0x300 ? 0x200 : 0x8000;
            EXPECT_EQ(codes, (std::vector<int32_t>{reset, configured, sel | 21, 0})) << "ext " << ext;
        }
    }
    // From any other item back to no effect; an empty list has no item.
    std::vector<ComboListItem> row;
    FillRegliTimeCombo(row, 0x370, false);
    EXPECT_EQ(RegliTimeCycleIndex(row, 0), static_cast<int32_t>(row.size()) - 1);
    EXPECT_EQ(RegliTimeCycleIndex({}, 0), -1);
}

TEST(Luvo2CmdFrames, SetPointListsOfTheKinds) {
    const std::vector<ComboListItem> lux = Luvo2SetPointItems(2, 0);
    ASSERT_EQ(lux.size(), 233u);
    EXPECT_EQ(lux.front().data, 248);
    EXPECT_EQ(lux.back().data, 16);
    EXPECT_EQ(lux[248 - 169].text, "400 lx");
    const std::vector<ComboListItem> levels = Luvo2SetPointItems(3, 0);
    ASSERT_EQ(levels.size(), 201u);
    EXPECT_EQ(levels.front().data, 200);
    EXPECT_TRUE(Luvo2SetPointItems(1, 0).empty());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
