#include "core/model/unread_change.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/model/element.h"
#include "core/model/list_membership.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"

namespace VORNA_UNITY_ID {

using Bytes = std::vector<uint8_t>;

// What the device holds, what the change was made on, what it made of it, and what the read
// then holds: only what the change changed differs from the device's.
TEST(UnreadChange, OnlyWhatTheChangeChangedIsLaidOverTheDevicesBytes) {
    struct Case {
        const char* what;
        Bytes device, base, made, laid;
    };
    const Case cases[] = {
        {"nothing changed: the device's", {0x05, 0xA0, 0xC0, 0x34}, {0x05, 0x80, 0x00, 0x00}, {0x05, 0x80, 0x00, 0x00},
         {0x05, 0xA0, 0xC0, 0x34}},
        // Rise 10 s over the device's own rise 2 s and decay 5 s: the rise is the change's, the
        // decay, the flags and the rest stay the device's.
        {"a value both set, beside one of the device's", {0x05, 0xA0, 0xC0, 0x34, 0x64}, {0x05, 0x80, 0x00, 0x00, 0x00},
         {0x05, 0x80, 0x00, 0x50, 0x00}, {0x05, 0xA0, 0xC0, 0x54, 0x64}},
        {"flags set apart in one group", {0x40}, {0x00}, {0x80}, {0xC0}},
        {"a flag the change cleared", {0xE0}, {0x20}, {0x00}, {0xC0}},
        {"a value where the device kept what the change was made on", {0x12}, {0x12}, {0x3C}, {0x3C}},
        {"the change set what the device holds", {0x34}, {0x00}, {0x34}, {0x34}},
    };
    for (const Case& c : cases) {
        const auto laid = LayChangeOver(c.device, c.base, c.made);
        ASSERT_TRUE(laid.has_value()) << c.what;
        EXPECT_EQ(*laid, c.laid) << c.what;
    }
    EXPECT_FALSE(LayChangeOver({1, 2, 3}, {1, 2}, {1, 2}).has_value()) << "the device holds another length";
    EXPECT_FALSE(LayChangeOver({1, 2}, {1, 2}, {1}).has_value());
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

    device->MemConfig.ReadDate = 46000.5;  // read in an earlier session
    device->MemConfig.State = msChange;
    EXPECT_FALSE(MemChangeHeldBack(device->MemConfig));
    obj.ConfigUnread.plan = false;
    EXPECT_FALSE(ConfigChangeHeldBack(obj)) << "the device was read: so was its channel";
    HoldBackUnmetConfigs(*device);
    EXPECT_FALSE(obj.ConfigUnread.unmet) << "its bytes were kept: the read meets it";
}

// The read that meets a change: laid over, the change is forgotten; it cannot be laid over bytes
// of another length, nor survive a failed read: it is the change's again, held back.
TEST(UnreadChange, AReadMeetsTheChangeOrGivesItBack) {
    TUnreadChange change;
    change.base = {0x00, 0x00};
    change.made = {0x50, 0x00};
    Bytes bytes{0x34, 0x64};
    EXPECT_EQ(MeetUnreadChange(change, bytes), TUnreadMeeting::Differs);
    EXPECT_EQ(bytes, (Bytes{0x54, 0x64}));
    EXPECT_TRUE(change.base.empty());
    EXPECT_FALSE(change.unmet);

    change.base = {0x00, 0x00};
    change.made = {0x34, 0x00};
    bytes = {0x34, 0x00};
    EXPECT_EQ(MeetUnreadChange(change, bytes), TUnreadMeeting::Same);

    change.base = {0x00, 0x00};
    change.made = {0x50, 0x00};
    bytes = {0x34, 0x64, 0x00};
    EXPECT_EQ(MeetUnreadChange(change, bytes), TUnreadMeeting::GivenUp);
    EXPECT_EQ(bytes, (Bytes{0x50, 0x00}));
    EXPECT_TRUE(change.unmet);
    EXPECT_TRUE(change.base.empty());

    bytes = {0x34, 0x64};
    EXPECT_EQ(MeetUnreadChange(change, bytes), TUnreadMeeting::None) << "nothing held aside: the device's bytes";
    EXPECT_EQ(bytes, (Bytes{0x34, 0x64}));

    change.base = {0x00};
    change.made = {0x50};
    bytes = {0x12};
    EXPECT_TRUE(RestoreUnreadChange(change, bytes));
    EXPECT_EQ(bytes, Bytes{0x50});
    EXPECT_TRUE(change.unmet);
    EXPECT_FALSE(RestoreUnreadChange(change, bytes));
}

}  // namespace VORNA_UNITY_ID
