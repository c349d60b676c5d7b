// What the single-board gateway's setup shows and takes: the slot and mask texts, the
// masks typed back, and which channels one press of "add" takes from the add list.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/devices/gateways/sbcgate_channel_picker.h"
#include "core/devices/gateways/sbcgate_pid.h"
#include "core/devices/gateways/sbcgate_view_texts.h"

namespace VORNA_UNITY_ID {

namespace {

TEST(SbcgateViewTextsTest, MasksShowTheirDrivers) {
    const struct {
        uint16_t mask;
        const char* change;
    } cases[] = {
        {0x0000, "0x0000 "},
        {0x000C, "0x000C b,"},
        {0x0004, "0x0004 b,"},  // one bit of a driver's pair is enough
        {0x0303, "0x0303 a,e,"},
        {0xFFFF, "0xFFFF a,b,c,d,e,f,g,h,"},
    };
    for (const auto& c : cases) EXPECT_EQ(SbcgateChangeMaskText(c.mask), c.change) << c.mask;

    const std::vector<SbcgateOwnerEntry> owners = SbcgateOwnerEntries();
    ASSERT_EQ(owners.size(), 9u);
    EXPECT_EQ(owners[0].Text, "0x0000 (-)none");
    EXPECT_EQ(owners[1].Text, "0x0003 (a)Z9CH");
    EXPECT_EQ(owners[2].Text, "0x000C (b)");
    EXPECT_EQ(owners[8].Text, "0xC000 (h)");
    EXPECT_EQ(owners[8].Mask, 0xC000);
    EXPECT_EQ(SbcgateInvalidOwnerText(5), "0x0005 (?) Invalid owner!!!");
}

TEST(SbcgateViewTextsTest, TypedMasksAreReadUpToTheFirstBlank) {
    const struct {
        const char* text;
        std::optional<uint16_t> mask;
    } cases[] = {
        {"0x000C Drv b", 0x000C}, {"0xffff", 0xFFFF}, {"12", 12},         {"0x0005 (?) Invalid owner!!!", 5},
        {"", std::nullopt},       {"0x", std::nullopt}, {"b,", std::nullopt}, {"0x10000", std::nullopt},
        {"-3", std::nullopt},     {"12a", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SbcgateMaskFromText(c.text), c.mask) << c.text;
}

TEST(SbcgateViewTextsTest, SlotsShowTheirPoint) {
    TSBCGATEPID point;
    point.PrefixName = "Teplota";
    point.PostFixName = "°C";
    EXPECT_EQ(SbcgateSlotText(2, 20001, &point), "[2] (20001) / Teplota ____ °C");
    EXPECT_EQ(SbcgateSlotText(3, 0, nullptr), "[3] (0)");
    point.PID = 20001;
    point.ValueType = kSbcgateFloat;
    EXPECT_EQ(SbcgatePointTitle(point), "PID20001 [2]Teplota");
    EXPECT_EQ(SbcgateItemText(nullptr), "--- empty ---");
}

// The add list of three devices: A with two channels, B with one, C with two.
std::vector<SbcgateListEntry> AddList() {
    return {{"<A> All", 0x0A0001},          {"- A0", 0x400A0001}, {"- A1", 0x410A0001},
            {"<B> All", 0x0B0001},          {"- B0", 0x400B0001}, {"<C> All", 0x0C0001},
            {"- C0", 0x400C0001},           {"- C1", 0x410C0001}};
}

TEST(SbcgateChannelPickerTest, AddTakesADeviceOrOneChannel) {
    const struct {
        int32_t selected;
        bool shift;
        std::vector<int32_t> taken;
    } cases[] = {
        {0, false, {0x400A0001, 0x410A0001}},  // a header: its device's channels
        {0, true, {0x400A0001, 0x410A0001, 0x400B0001, 0x400C0001, 0x410C0001}},  // to the end
        {3, true, {0x400B0001, 0x400C0001, 0x410C0001}},
        {2, false, {0x410A0001}},  // one channel alone
        {2, true, {0x410A0001}},
        {7, false, {0x410C0001}},
        {-1, false, {}},  // nothing selected
        {8, false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SbcgateChannelsToAdd(AddList(), c.selected, c.shift), c.taken) << c.selected << " " << c.shift;
    EXPECT_EQ(SbcgateChannelNotFoundText(0x410B0001), "Kanal 0x410B0001 nebyl v projektu nalezen!");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
