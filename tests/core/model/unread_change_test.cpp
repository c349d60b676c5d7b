#include "core/model/unread_change.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/model/element.h"
#include "core/model/list_membership.h"
#include "core/model/mem_read_faults.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"

namespace VORNA_UNITY_ID {

using Bytes = std::vector<uint8_t>;

// What the device holds, what the change was made on, what it made of it, and what the read
// then holds: each setting the change changed is the change's whole value, every other the
// device's; no setting holds a number made of bits of both.
TEST(UnreadChange, EachSettingTheChangeChangedIsLaidWholeOverTheDevicesBytes) {
    // A channel's rise and decay codes in the halves of byte 1, flags in byte 0, a 16-bit time in
    // bytes 2-3 (least significant first).
    TSettingMap map;
    map.Flags(0, 0xE0).Bits(1, 0xF0).Bits(1, 0x0F).Bytes(2, 2);
    struct Case {
        const char* what;
        Bytes device, base, made, laid;
    };
    const Case cases[] = {
        {"nothing changed: the device's", {0xA0, 0x34, 0x10, 0x27}, {0x80, 0x00, 0x00, 0x00}, {0x80, 0x00, 0x00, 0x00},
         {0xA0, 0x34, 0x10, 0x27}},
        {"a rise code beside the device's own decay", {0xA0, 0x34, 0x10, 0x27}, {0x80, 0x00, 0x00, 0x00},
         {0x80, 0x50, 0x00, 0x00}, {0xA0, 0x54, 0x10, 0x27}},
        // Bit by bit, decay code 2 over the device's 4 made 6, a time neither chose.
        {"a decay code whose bits the device's own code does not share", {0xA0, 0x54, 0x10, 0x27},
         {0x80, 0x00, 0x00, 0x00}, {0x80, 0x02, 0x00, 0x00}, {0xA0, 0x52, 0x10, 0x27}},
        {"a 16-bit time is taken whole", {0xA0, 0x54, 0x34, 0x12}, {0x80, 0x00, 0x00, 0x00}, {0x80, 0x00, 0x01, 0x00},
         {0xA0, 0x54, 0x01, 0x00}},
        {"flags set apart in one byte", {0xC0, 0x00, 0x00, 0x00}, {0x80, 0x00, 0x00, 0x00}, {0xA0, 0x00, 0x00, 0x00},
         {0xE0, 0x00, 0x00, 0x00}},
        {"a flag the change cleared", {0xE0, 0x00, 0x00, 0x00}, {0x20, 0x00, 0x00, 0x00}, {0x00, 0x00, 0x00, 0x00},
         {0xC0, 0x00, 0x00, 0x00}},
        {"the change set what the device holds", {0xA0, 0x34, 0x00, 0x00}, {0x80, 0x00, 0x00, 0x00},
         {0xA0, 0x34, 0x00, 0x00}, {0xA0, 0x34, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        const auto laid = LaySettingsOver(c.device, c.base, c.made, map);
        ASSERT_TRUE(laid.has_value()) << c.what;
        EXPECT_EQ(*laid, c.laid) << c.what;
    }
    EXPECT_FALSE(LaySettingsOver({1, 2, 3}, {1, 2}, {1, 2}, map).has_value()) << "the device holds another length";
    EXPECT_FALSE(LaySettingsOver({1, 2}, {1, 2}, {1}, map).has_value());
    EXPECT_FALSE(LaySettingsOver({0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 7}, map).has_value())
        << "the change changed a byte no setting holds";
    EXPECT_FALSE(LaySettingsOver({0x00}, {0x00}, {0x01}, TSettingMap{}).has_value()) << "a class that names no setting";

    // A minimum (byte 0) and a maximum (byte 1) kept in order.
    TSettingMap limits;
    limits.Bytes(0, 1).Bytes(1, 1).InOrder(0, 1);
    EXPECT_FALSE(LaySettingsOver({20, 40}, {0, 200}, {60, 200}, limits).has_value())
        << "a minimum laid above the device's own maximum";
    EXPECT_EQ(LaySettingsOver({20, 40}, {0, 200}, {30, 200}, limits), (Bytes{30, 40}));
    EXPECT_EQ(LaySettingsOver({20, 40}, {0, 200}, {60, 80}, limits), (Bytes{60, 80})) << "both changed in order";
    EXPECT_EQ(LaySettingsOver({50, 40}, {0, 200}, {0, 30}, limits), (Bytes{50, 30}))
        << "the device had them out of order itself";
}

// A setting read and set through the setup's own code: a mode in bits 0-1 of byte 0 (1 counts),
// a gate in bit 2 that only a counting mode has, a long time in byte 1 that never stands below
// the filter in byte 2 (setting it lower takes the filter down with it), as a setup keeps them.
TSettingMap CountingControls(bool timeMovesFilter = false) {
    const auto counts = [](const Bytes& b) { return (b[0] & 0x03) == 1; };
    TSettingMap map;
    map.Control({[](const Bytes& b) { return std::optional<int64_t>(b[0] & 0x03); },
                 [counts](Bytes& b, int64_t mode) {
                     const bool counted = counts(b);
                     b[0] = static_cast<uint8_t>((b[0] & ~0x03) | (mode & 0x03));
                     if (!counted) b[0] &= ~0x04;  // a mode that starts counting starts without its gate
                 }});
    map.Control({[counts](const Bytes& b) { return counts(b) ? std::optional<int64_t>((b[0] >> 2) & 1) : std::nullopt; },
                 [counts](Bytes& b, int64_t gate) {
                     if (counts(b)) b[0] = static_cast<uint8_t>((b[0] & ~0x04) | (gate ? 0x04 : 0));
                 }});
    map.Control({[](const Bytes& b) { return std::optional<int64_t>(b[1]); },
                 [](Bytes& b, int64_t time) {
                     b[1] = static_cast<uint8_t>(time);
                     b[2] = std::min(b[2], b[1]);
                 },
                 timeMovesFilter});
    map.Bytes(2, 1);
    return map;
}

// Each setting the change changed is set on the device's bytes as the setup sets it, after the
// settings before it in the map; where that moved a setting the change did not change, or left
// the changed one without a meaning in the device's mode, the change waits.
TEST(UnreadChange, ASettingOfTheSetupsCodeIsSetOnTheDevicesBytesAsTheSetupSetsIt) {
    const TSettingMap map = CountingControls();
    struct Case {
        const char* what;
        Bytes device, base, made;
        std::optional<Bytes> laid;
    };
    const Case cases[] = {
        {"a gate over the device's counting mode", {0x01, 9, 3}, {0x01, 5, 1}, {0x05, 5, 1}, Bytes{0x05, 9, 3}},
        {"a gate over a mode that has none waits", {0x02, 9, 3}, {0x01, 5, 1}, {0x05, 5, 1}, std::nullopt},
        {"counting and its gate both chosen", {0x02, 9, 3}, {0x00, 5, 1}, {0x05, 5, 1}, Bytes{0x05, 9, 3}},
        {"a long time that moves the filter, both chosen", {0x00, 9, 7}, {0x00, 5, 3}, {0x00, 2, 2}, Bytes{0x00, 2, 2}},
        {"a long time that would move the device's filter waits", {0x00, 9, 7}, {0x00, 5, 1}, {0x00, 4, 1},
         std::nullopt},
        {"a long time above the device's filter", {0x00, 9, 3}, {0x00, 5, 1}, {0x00, 4, 1}, Bytes{0x00, 4, 3}},
        {"bits no control sets", {0x01, 9, 3}, {0x01, 5, 1}, {0x09, 5, 1}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(LaySettingsOver(c.device, c.base, c.made, map), c.laid) << c.what;

    // Told that the time's control is the setup's own code, the filter moves with it on the device's
    // bytes as the setup moves it there.
    EXPECT_EQ(LaySettingsOver({0x00, 9, 7}, {0x00, 5, 1}, {0x00, 4, 1}, CountingControls(true)), (Bytes{0x00, 4, 4}));

    // The controls of a block further in an image see the block alone.
    TSettingMap shifted;
    shifted.Append(map, 2, 3);
    EXPECT_EQ(LaySettingsOver({7, 7, 0x01, 9, 3, 7}, {7, 7, 0x01, 5, 1, 7}, {7, 7, 0x05, 5, 1, 7}, shifted),
              (Bytes{7, 7, 0x05, 9, 3, 7}));
}

// A found device whose memories and channel were never read: the bytes before a setup's change
// are kept, the first ones only; the change is held back from writing. A plan moved onto the
// device is written whole, and so is anything of a planned device; a memory read once holds
// nothing back.
TEST(UnreadChange, ChangesOfSettingsNeverReadAreHeldBackAndTheirBytesKept) {
    auto device = std::make_unique<TTOLKElement>();
    device->Platny = true;
    device->ArrayIdent = laReal;
    for (TTOLKMem* mem : {&device->MemBase, &device->MemConfig}) {
        mem->Length = 8;
        mem->Mem.assign(8, 0x11);
    }
    auto channel = std::make_unique<TTOLKObject>();
    channel->Parent = device.get();
    channel->MemConfig = {0x05, 0x80, 0x00, 0x00};
    device->Objects = std::move(channel);
    TTOLKObject& obj = *device->Objects;

    KeepUnreadBases(*device);
    EXPECT_EQ(device->MemBase.Unread.base, Bytes(8, 0x11));
    EXPECT_EQ(obj.ConfigUnread.base, (Bytes{0x05, 0x80, 0x00, 0x00}));
    EXPECT_FALSE(HoldsUnreadChanges(*device)) << "nothing changed";

    device->MemBase.Mem[3] = 0x99;
    device->MemBase.State = msChange;
    obj.MemConfig[3] = 0x50;
    obj.MemConfigState = msChange;
    KeepUnreadBases(*device);
    EXPECT_EQ(device->MemBase.Unread.base, Bytes(8, 0x11)) << "the bytes the first change was made on stay";
    EXPECT_EQ(obj.ConfigUnread.base, (Bytes{0x05, 0x80, 0x00, 0x00}));
    EXPECT_TRUE(MemChangeHeldBack(device->MemBase));
    EXPECT_TRUE(ConfigChangeHeldBack(obj));
    EXPECT_TRUE(HoldsUnreadChanges(*device));

    device->MemBase.Unread.plan = true;
    obj.ConfigUnread.plan = true;
    EXPECT_FALSE(HoldsUnreadChanges(*device)) << "a plan moved onto the device is written whole";
    device->MemBase.Unread.plan = false;
    device->ArrayIdent = laVirtual;
    EXPECT_FALSE(HoldsUnreadChanges(*device)) << "a planned device's settings are the user's plan";
    device->ArrayIdent = laReal;

    device->MemConfig.ReadDate = 46000.5;  // read since (a read resumed when the device answered)
    device->MemConfig.State = msChange;
    EXPECT_FALSE(MemChangeHeldBack(device->MemConfig));
    obj.ConfigUnread.plan = false;
    EXPECT_TRUE(ConfigChangeHeldBack(obj)) << "the device's memories were read, its channel not yet";
    EXPECT_TRUE(ReadLaysConfigChange(obj));
    HoldBackUnmetConfigs(*device);
    EXPECT_FALSE(obj.ConfigUnread.unmet) << "its bytes were kept: the read meets it";

    obj.ConfigUnread.Forget();
    EXPECT_FALSE(ConfigChangeHeldBack(obj)) << "no bytes kept and the device read (an earlier session): so was its channel";
    obj.ConfigUnread.base = obj.MemConfig;
    obj.ConfigTaken = true;
    EXPECT_FALSE(ConfigChangeHeldBack(obj)) << "its own read came";

    // The memories read (a search, a read that failed at the channels), the channel not: a setup
    // opened then keeps the channel's bytes, and its change waits for the channel's read.
    obj.ConfigTaken = false;
    obj.ConfigUnread.Forget();
    obj.MemConfigState = 0;
    KeepUnreadBases(*device);
    EXPECT_EQ(obj.ConfigUnread.base, obj.MemConfig);
    obj.MemConfig[2] = 0x77;
    obj.MemConfigState = msChange;
    EXPECT_TRUE(ConfigChangeHeldBack(obj));
    EXPECT_TRUE(ReadLaysConfigChange(obj));
}

// The read that meets a change: laid over, the change is forgotten; it cannot be laid over bytes
// of another length, nor survive a failed read: it is the change's again, held back.
TEST(UnreadChange, AReadMeetsTheChangeOrGivesItBack) {
    TSettingMap map;
    map.Bits(0, 0xF0).Bits(0, 0x0F).EachByte(1, 1);
    TUnreadChange change;
    change.base = {0x00, 0x00};
    change.made = {0x50, 0x00};
    Bytes bytes{0x34, 0x64};
    EXPECT_EQ(MeetUnreadChange(change, bytes, map), TUnreadMeeting::Differs);
    EXPECT_EQ(bytes, (Bytes{0x54, 0x64}));
    EXPECT_TRUE(change.base.empty());
    EXPECT_FALSE(change.unmet);

    change.base = {0x00, 0x00};
    change.made = {0x34, 0x00};
    bytes = {0x34, 0x00};
    EXPECT_EQ(MeetUnreadChange(change, bytes, map), TUnreadMeeting::Same);

    change.base = {0x00, 0x00};
    change.made = {0x50, 0x00};
    bytes = {0x34, 0x64, 0x00};
    EXPECT_EQ(MeetUnreadChange(change, bytes, map), TUnreadMeeting::GivenUp);
    EXPECT_EQ(bytes, (Bytes{0x50, 0x00}));
    EXPECT_TRUE(change.unmet);
    EXPECT_TRUE(change.base.empty());

    bytes = {0x34, 0x64};
    EXPECT_EQ(MeetUnreadChange(change, bytes, map), TUnreadMeeting::None) << "nothing held aside: the device's bytes";
    EXPECT_EQ(bytes, (Bytes{0x34, 0x64}));

    change.base = {0x00};
    change.made = {0x50};
    bytes = {0x12};
    EXPECT_TRUE(RestoreUnreadChange(change, bytes));
    EXPECT_EQ(bytes, Bytes{0x50});
    EXPECT_TRUE(change.unmet);
    EXPECT_FALSE(RestoreUnreadChange(change, bytes));
}

// A preset the setup loaded sets its bytes over the device's also where the bytes the change was
// made on held it already; a channel the setup wrote from another's settings is laid over those,
// as the device holds them (none known: it waits), and the bytes each change was laid over are
// kept for a channel written from it.
TEST(UnreadChange, APresetOrAnotherChannelsSettingsAreLaidWhereTheChangeChangedNothing) {
    struct Case {
        const char* what;
        TSettingMap map;
        Bytes base, made, device;
        TUnreadMeeting meeting;
        Bytes laid, laidOver;
    };
    const Bytes other{0x07, 0x44};
    const Case cases[] = {
        {"a preset the bytes held", TSettingMap{}.EachByte(0, 1).Preset(1, 1), {0x00, 0x55}, {0x00, 0x55}, {0x05, 0x12},
         TUnreadMeeting::Differs, {0x05, 0x55}, {0x05, 0x12}},
        {"a setting beside a preset", TSettingMap{}.EachByte(0, 1).Preset(1, 1), {0x00, 0x55}, {0x03, 0x55}, {0x05, 0x12},
         TUnreadMeeting::Differs, {0x03, 0x55}, {0x05, 0x12}},
        {"over another channel's bytes", TSettingMap{}.EachByte(0, 2).Over(other), {0x00, 0x00}, {0x00, 0x11},
         {0x05, 0x99}, TUnreadMeeting::Differs, {0x07, 0x11}, other},
        {"another channel's bytes, nothing changed", TSettingMap{}.EachByte(0, 2).Over(other), {0x00, 0x00},
         {0x00, 0x00}, {0x05, 0x99}, TUnreadMeeting::Differs, other, other},
        {"another channel's bytes unknown", TSettingMap{}.EachByte(0, 2).Over({}), {0x00, 0x00}, {0x00, 0x11},
         {0x05, 0x99}, TUnreadMeeting::GivenUp, {0x00, 0x11}, {}},
        {"appended within an image", TSettingMap{}.Append(TSettingMap{}.EachByte(0, 2).Over(other), 0), {0x00, 0x00},
         {0x00, 0x11}, {0x05, 0x99}, TUnreadMeeting::GivenUp, {0x00, 0x11}, {}},
        {"a change no setting names", TSettingMap{}.EachByte(0, 1), {0x00, 0x00}, {0x00, 0x11}, {0x05, 0x99},
         TUnreadMeeting::GivenUp, {0x00, 0x11}, {0x05, 0x99}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TUnreadChange change;
        change.base = c.base;
        change.made = c.made;
        Bytes bytes = c.device;
        EXPECT_EQ(MeetUnreadChange(change, bytes, c.map), c.meeting);
        EXPECT_EQ(bytes, c.laid);
        EXPECT_EQ(change.laidOver, c.laidOver);
    }
    TUnreadChange none;
    Bytes bytes{0x05, 0x99};
    EXPECT_EQ(MeetUnreadChange(none, bytes, TSettingMap{}.EachByte(0, 2)), TUnreadMeeting::None);
    EXPECT_EQ(none.laidOver, bytes) << "a channel met without a change keeps its bytes for one written from it";
}

// What a read does with a change held back, for a memory and for a channel's configuration: one
// made in a setup on settings never read, with the bytes it was made on kept, is laid by the read;
// one a read came to and could not lay (nothing kept of what it was made on) is unmet; one whose
// read did not reach the device is neither (the device's Read asks before it drops it), nor is one
// kept only since the project was opened, being laid now, a plan, or one made on settings read.
TEST(UnreadChange, AReadLaysTheChangesWhoseBytesWereKeptAndTellsThoseItCouldNotLay) {
    struct Case {
        const char* what;
        std::function<void(TUnreadChange&)> change;
        bool read;  // the settings were read before the change
        bool lays, unmet;
    };
    const Case cases[] = {
        {"made in a setup", [](TUnreadChange& c) { c.base = {0x05, 0x80}; }, false, true, false},
        {"its read did not reach the device",
         [](TUnreadChange& c) {
             c.base = {0x05, 0x80};
             c.unmet = true;
         },
         false, false, false},
        {"a read could not lay it", [](TUnreadChange& c) { c.unmet = true; }, false, false, true},
        {"nothing kept of what it was made on", [](TUnreadChange&) {}, false, false, false},
        {"held aside for the read under way",
         [](TUnreadChange& c) {
             c.base = {0x05, 0x80};
             c.made = {0x05, 0x90};
         },
         false, false, false},
        {"a plan moved onto the device",
         [](TUnreadChange& c) {
             c.base = {0x05, 0x80};
             c.plan = true;
         },
         false, false, false},
        {"made on settings read", [](TUnreadChange&) {}, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto device = std::make_unique<TTOLKElement>();
        device->Platny = true;
        device->ArrayIdent = laReal;
        device->MemBase.Length = 8;
        device->MemBase.Mem.assign(8, 0x11);
        TTOLKMem& mem = device->MemConfig;
        mem.MemType = kMemConfig;
        mem.Length = 2;
        mem.Mem = {0x05, 0x90};
        mem.State = msChange;
        c.change(mem.Unread);
        auto channel = std::make_unique<TTOLKObject>();
        channel->Parent = device.get();
        channel->MemConfig = {0x05, 0x90};
        channel->MemConfigState = msChange;
        c.change(channel->ConfigUnread);
        device->Objects = std::move(channel);
        TTOLKObject& obj = *device->Objects;
        if (c.read) {
            mem.ReadDate = 46000.5;
            device->MemBase.ReadDate = 46000.5;
            obj.ConfigTaken = true;
        }
        EXPECT_EQ(ReadLaysMemChange(mem), c.lays);
        EXPECT_EQ(ReadLaysConfigChange(obj), c.lays);
        EXPECT_EQ(MemChangeUnmet(mem), c.unmet);
        EXPECT_EQ(ConfigChangeUnmet(obj), c.unmet);
        EXPECT_EQ(HoldsUnmetChanges(*device), c.unmet);
        device->ArrayIdent = laVirtual;
        EXPECT_FALSE(HoldsUnmetChanges(*device)) << "a planned device's settings are the user's plan";
    }
}

// The device's settings are being read: a memory's change that no read can meet (nothing kept of
// what it was made on) is told as one the read could not lay; one whose bytes were kept is laid by
// its own read, and a plan is written whole.
TEST(UnreadChange, AMemorysChangeNoReadCanMeetIsHeldBackAsUnmet) {
    auto device = std::make_unique<TTOLKElement>();
    device->Platny = true;
    device->ArrayIdent = laReal;
    for (TTOLKMem* mem : {&device->MemBase, &device->MemConfig, &device->MemOBJName}) {
        mem->Length = 8;
        mem->Mem.assign(8, 0x11);
        mem->State = msChange;
    }
    device->MemConfig.MemType = kMemConfig;
    device->MemOBJName.MemType = kMemOBJName;
    device->MemBase.Unread.base = Bytes(8, 0x00);
    device->MemOBJName.Unread.plan = true;

    HoldBackUnmetMemories(*device);
    EXPECT_TRUE(device->MemConfig.Unread.unmet);
    EXPECT_TRUE(MemChangeUnmet(device->MemConfig));
    EXPECT_FALSE(device->MemBase.Unread.unmet) << "its own read lays it";
    EXPECT_TRUE(ReadLaysMemChange(device->MemBase));
    EXPECT_FALSE(device->MemOBJName.Unread.unmet) << "a plan is written whole";
    EXPECT_EQ(HeldChangesText(*device), MemoryNameText(kMemBase) + ", " + MemoryNameText(kMemConfig));
}

}  // namespace VORNA_UNITY_ID
