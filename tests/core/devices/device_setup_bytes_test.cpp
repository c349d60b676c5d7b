#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/devices/device_setup_bytes.h"

namespace VORNA_UNITY_ID {

namespace {

struct ModeCase {
    bool prog;
    int32_t item;
    uint8_t byte;
};

TEST(DeviceSetupBytes, ModeByteBothWays) {
    const ModeCase cases[] = {
        {true, 0, 0x45}, {false, 0, 0x49}, {true, 1, 0x85}, {false, 1, 0x89}, {true, 2, 0xC5}, {false, 2, 0xC9},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.byte);
        EXPECT_EQ(EncodeModeByte(c.prog, c.item), c.byte);
        const TModeByte m = DecodeModeByte(c.byte);
        EXPECT_TRUE(m.ManualControl);
        EXPECT_EQ(m.ManualProg, c.prog);
        EXPECT_EQ(m.SearchItem, c.item);
    }
}

TEST(DeviceSetupBytes, ModeByteOutsideItsValues) {
    // A byte without search bits holds no search item: it reads as none (-1), not as a choice,
    // and none written back leaves the bits zero.
    EXPECT_EQ(DecodeModeByte(0x00).SearchItem, -1);
    EXPECT_EQ(DecodeModeByte(0x05).SearchItem, -1);
    EXPECT_FALSE(DecodeModeByte(0x00).ManualProg);
    EXPECT_FALSE(DecodeModeByte(0x00).ManualControl);
    EXPECT_EQ(DecodeModeByte(0xFF).SearchItem, 2);
    EXPECT_EQ(EncodeModeByte(true, -1), 0x05);
    EXPECT_EQ(EncodeModeByte(false, -1), 0x09);
    // An item outside the list never spills into the control bits.
    EXPECT_EQ(EncodeModeByte(true, -2), 0x05);
    EXPECT_EQ(EncodeModeByte(true, 3), 0xC5);
}

TEST(DeviceSetupBytes, RepeaterActiveByte) {
    EXPECT_EQ(EncodeRetrActive(true), 0x42);
    EXPECT_EQ(EncodeRetrActive(false), 0x82);
    const std::pair<uint8_t, bool> cases[] = {{0x42, true}, {0x7E, true}, {0x82, false}, {0x43, false},
                                              {0x40, false}, {0x00, false}};
    for (const auto& [byte, active] : cases) EXPECT_EQ(DecodeRetrActive(byte), active) << int(byte);
}

struct RetrCase {
    uint8_t group;
    uint8_t slot;
    std::optional<TRetrSetting> setting;
    bool roundTrip;  // the setting encodes back to the same bytes
};

TEST(DeviceSetupBytes, RepeaterSettingBytes) {
    const RetrCase cases[] = {
        {0x00, 0x00, std::nullopt, true},
        {154, 0x4A, TRetrSetting{1234, 1}, true},
        {0x00, 0x21, TRetrSetting{1, 0}, true},
        {0xFF, 0xF4, TRetrSetting{2047, 2}, true},
        {0x34, 0xA1, TRetrSetting{421, 0}, true},
        // Repeater code 3 is read as the first; it is written back with the first's low bits.
        {0x01, 0x18, TRetrSetting{8, 0}, false},
    };
    for (const RetrCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.group) << "/" << int(c.slot));
        EXPECT_EQ(DecodeRetrSetting(c.group, c.slot), c.setting);
        if (!c.roundTrip) continue;
        const TRetrBytes b = EncodeRetrSetting(c.setting);
        EXPECT_EQ(b.Group, c.group);
        EXPECT_EQ(b.Slot, c.slot);
    }
    const TRetrBytes written = EncodeRetrSetting(TRetrSetting{8, 0});
    EXPECT_EQ(written.Slot, 0x01);
    // Out-of-range values are kept inside the bytes.
    const TRetrBytes high = EncodeRetrSetting(TRetrSetting{5000, 7});
    EXPECT_EQ(DecodeRetrSetting(high.Group, high.Slot), (TRetrSetting{2047, 2}));
}

TEST(DeviceSetupBytes, AutomaticSettingFromTheId) {
    const std::pair<int32_t, TRetrSetting> cases[] = {
        {0x851234, {421, 0}}, {0x881234, {416, 1}}, {0x901234, {416, 2}}, {0x981234, {416, 2}}, {0x0700FF, {2047, 0}},
    };
    for (const auto& [id, setting] : cases) EXPECT_EQ(AutoRetrSetting(id), setting) << std::hex << id;
}

TTOLKMem Base(size_t size, uint8_t fill = 0) {
    TTOLKMem m;
    m.Mem.assign(size, fill);
    m.Length = static_cast<int32_t>(size);
    return m;
}

TEST(DeviceSetupBytes, BaseImageWrittenOnlyWhereItHoldsBytes) {
    TTOLKMem full = Base(32);
    WriteBaseSetup(full, false, 2, true, TRetrSetting{1234, 1});
    // Manual programming off already reads as off in the zero bits: they stay.
    EXPECT_EQ(std::vector<uint8_t>(full.Mem.begin() + 27, full.Mem.end()),
              (std::vector<uint8_t>{0xC1, 0x00, 0x42, 154, 0x4A}));
    EXPECT_EQ(full.State, msChange);
    const TBaseSetup back = ReadBaseSetup(full);
    EXPECT_FALSE(back.Mode.ManualProg);
    EXPECT_EQ(back.Mode.SearchItem, 2);
    EXPECT_TRUE(back.RetrActive);
    EXPECT_EQ(back.Retr, (TRetrSetting{1234, 1}));

    // A 28-byte image ends with byte 27: the repeater bytes read as 0 (automatic, off) and
    // only byte 27 is written; the image keeps its size.
    TTOLKMem shorter = Base(28, 0x11);
    shorter.Mem[27] = 0x85;
    const TBaseSetup read = ReadBaseSetup(shorter);
    EXPECT_EQ(read.Mode.SearchItem, 1);
    EXPECT_FALSE(read.RetrActive);
    EXPECT_FALSE(read.Retr);
    WriteBaseSetup(shorter, true, 0, true, TRetrSetting{100, 2});
    ASSERT_EQ(shorter.Mem.size(), 28u);
    EXPECT_EQ(shorter.Mem[27], 0x45);
    EXPECT_EQ(shorter.Mem[26], 0x11);

    TTOLKMem minimal = Base(24, 0x11);
    minimal.State = msRead;
    WriteBaseSetup(minimal, true, 0, true, std::nullopt);
    EXPECT_EQ(minimal.Mem, std::vector<uint8_t>(24, 0x11));
    EXPECT_EQ(minimal.State, msRead) << "nothing to send";
    EXPECT_EQ(BaseByte(minimal, 27), 0);
    EXPECT_EQ(BaseByte(minimal, -1), 0);
    EXPECT_FALSE(SetBaseByte(minimal, 24, 1));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
