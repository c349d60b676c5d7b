// The shutter drive's settings laid over a device's own when a change was made before its first read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/devices/actors/shutter_setup_model.h"
#include "tests/core/devices/setting_map_rig.h"

namespace VORNA_UNITY_ID {

namespace {

// The four-channel drive whose channels carry the power-on run and the swapped relays.
constexpr int32_t kShutter = 0x3C0002;
using M = TRollSetupModel;

TSetupEdit Edit(std::string what, std::function<void(M&)> op, int32_t channel = 0, bool ofTab = false) {
    return {std::move(what), [op, channel, ofTab](TTOLKElement& e) {
                M m;
                m.FormShow(e, false, channel);
                const bool tab = m.TabIndex >= 0 && m.Tabs[static_cast<size_t>(m.TabIndex)].Channel == channel;
                if (tab || !ofTab) op(m);
                m.Write(e);
            }};
}

// An edit of a channel's tab: where the device's channel has no tab (not in use) there is none to
// make, and the dialog's OK writes what it shows.
TSetupEdit ChannelEdit(std::string what, std::function<void(M&)> op, int32_t channel = 0) {
    return Edit(std::move(what), std::move(op), channel, true);
}

// The first channel's times and steps typed.
std::vector<TSetupEdit> TimingEdits() {
    return {
        ChannelEdit("tilt dead time", [](M& m) { EXPECT_TRUE(m.ApplyChannelEdit(M::kInclHystByte, "0.5").Read()); }),
        ChannelEdit("tilt time", [](M& m) { EXPECT_TRUE(m.ApplyChannelEdit(M::kInclScaleByte, "2").Read()); }),
        ChannelEdit("travel time", [](M& m) { EXPECT_TRUE(m.ApplyChannelEdit(M::kPosScaleByte, "90").Read()); }),
        ChannelEdit("step time", [](M& m) { EXPECT_TRUE(m.ApplyChannelEdit(M::kStepOnByte, "0.4").Read()); }),
        ChannelEdit("step gap", [](M& m) { EXPECT_TRUE(m.ApplyChannelEdit(M::kStepOffByte, "0.5").Read()); }),
        ChannelEdit("steps", [](M& m) { EXPECT_TRUE(m.ApplyChannelEdit(M::kStepMaxByte, "3").Read()); }),
    };
}

// The program's images the test builds on.
const TImagesVariant kProgram =
    ProgramImages(std::vector<std::vector<uint8_t>>(4, {0x02, 0x80, 0, 0, 0, 0, 0, 0, 0, 0}));

// The setup's OK after its device page was touched: the device options in the page's own form.
void AsTheSetupWrites(TTOLKElement& e) {
    M m;
    m.FormShow(e, false, 0);
    m.Page.ConfigClick();
    m.Write(e);
}

class ShutterSettingMap : public SettingMapRegistryTest {};

}  // namespace

TEST_F(ShutterSettingMap, EachEditIsLaidAsItIsMadeOnTheDevice) {
    SettingMapRig rig = SettingMapRig::OfType(kShutter, kProgram);
    std::unique_ptr<TTOLKElement> row = rig.NeverRead();
    ASSERT_NE(row, nullptr);
    TDeviceImages own = ImagesOf(*row);
    OwnDeviceOptions(own.base);
    ASSERT_EQ(own.channels.size(), 4u);
    // Runs up at power-on, priority for a while (mode 0x80) of 5; a tilt dead time of 0.25 s with
    // bit 7 of its own, 1.6 s tilt, 60 s travel, steps of 0.25 s and 0.3 s, ten steps.
    own.channels[0] = {0x02, 0x80, 0x30, 0x85, 0x20, 0x3C, 0x05, 0x06, 0x0B, 0x85};
    own.channels[1] = {0x02, 0x80, 0x20, 0x04, 0x10, 0x1E, 0x04, 0x04, 0x05, 0x00};
    std::vector<TSetupEdit> edits = DevicePageEdits<M>([](std::string what, std::function<void(M&)> op) {
        return Edit(std::move(what), std::move(op));
    });
    const std::vector<TSetupEdit> channel = {
        ChannelEdit("relays swapped", [](M& m) { m.ReverseModeBoxClick(true); }),
        ChannelEdit("power-on run", [](M& m) { m.PowerOnChange(0x20, -1, -1); }),
        ChannelEdit("power-on priority mode", [](M& m) { m.PowerOnChange(-1, 0x40, -1); }),
        ChannelEdit("power-on priority", [](M& m) { m.PowerOnChange(-1, -1, 9); }),
        ChannelEdit("second channel's travel time", [](M& m) { EXPECT_TRUE(m.ApplyChannelEdit(M::kPosScaleByte, "45").Read()); }, 1),
    };
    edits.insert(edits.end(), channel.begin(), channel.end());
    for (TSetupEdit& edit : TimingEdits()) edits.push_back(std::move(edit));
    EXPECT_TRUE(rig.Holds(own).Check(edits)) << "a table that bit-by-bit laying would pass";
}

// Over every mode of a channel (each power-on run and priority mode, relays swapped or not, the
// tilt dead time's own bit 7, timing values at their ends), the one-channel drive beside the
// four-channel one, another device's options and random images the setup writes.
TEST_F(ShutterSettingMap, EachEditIsLaidOverEveryModeOfAChannel) {
    std::vector<TSetupEdit> edits = DevicePageEdits<M>([](std::string what, std::function<void(M&)> op) {
        return Edit(std::move(what), std::move(op));
    });
    const std::vector<TSetupEdit> channel = {
        ChannelEdit("relays swapped", [](M& m) { m.ReverseModeBoxClick(true); }),
        ChannelEdit("power-on run", [](M& m) { m.PowerOnChange(0x20, -1, -1); }),
        ChannelEdit("power-on run down", [](M& m) { m.PowerOnChange(0x30, -1, -1); }),
        ChannelEdit("power-on priority mode", [](M& m) { m.PowerOnChange(-1, 0x40, -1); }),
        ChannelEdit("power-on priority for a while", [](M& m) { m.PowerOnChange(0x20, 0x80, -1); }),
        ChannelEdit("power-on priority", [](M& m) { m.PowerOnChange(-1, -1, 9); }),
    };
    edits.insert(edits.end(), channel.begin(), channel.end());
    for (TSetupEdit& edit : TimingEdits()) edits.push_back(std::move(edit));
    struct Table {
        const char* what;
        int32_t type;
        size_t channels;
    };
    // The one-channel drive of a firmware with the power-on behaviour.
    const Table tables[] = {{"four channels", kShutter, 4}, {"one channel", 0x240001, 1}};
    for (const Table& table : tables) {
        SCOPED_TRACE(table.what);
        SettingMapRig rig = SettingMapRig::OfType(
            table.type, ProgramImages(std::vector<std::vector<uint8_t>>(table.channels, {0x02, 0x80, 0, 0, 0, 0, 0, 0, 0, 0}),
                                      false, [](TTOLKElement& e) {
                                          PageFormDeviceOptions(e.MemBase.Mem);
                                          // A firmware whose channels carry the power-on behaviour.
                                          e.MemBase.Mem[14] = 0x03;
                                          e.MemBase.Mem[15] = 0x00;
                                      }));
        std::unique_ptr<TTOLKElement> row = rig.NeverRead();
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->Objects ? row->ObjNum : 0, static_cast<int32_t>(table.channels));
        TDeviceImages own = ImagesOf(*row);
        OwnDeviceOptions(own.base);
        own.channels[0] = {0x02, 0x80, 0x30, 0x85, 0x20, 0x3C, 0x05, 0x06, 0x0B, 0x85};
        const auto with = [&own](std::vector<uint8_t> channel, std::vector<uint8_t> page = {}) {
            TDeviceImages images = own;
            images.channels[0] = std::move(channel);
            for (size_t i = 0; i < page.size(); ++i) images.base[i == 0 ? 27 : 28 + i] = page[i];
            return images;
        };
        const std::vector<TDeviceImages> variants = {
            // No power-on run, the first mode; relays swapped, runs up, priority for a while.
            with({0x02, 0x80, 0x00, 0x00, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00}),
            with({0x02, 0x80, 0xA0, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xBF}),
            // Runs down, the last mode; a run of no list item, a mode the run leaves no meaning.
            with({0x02, 0x80, 0x30, 0x80, 0x10, 0x1E, 0x04, 0x04, 0x05, 0xC1}),
            with({0x02, 0x80, 0x90, 0x0A, 0x10, 0x1E, 0x04, 0x04, 0x05, 0x7F}),
            with({0x02, 0x80, 0x30, 0x85, 0x20, 0x3C, 0x05, 0x06, 0x0B, 0x85}, {0xC5, 0x42, 0x00, 0x00}),
            // A channel not in use and one of no kind: no tab, no edit.
            with({0x02, 0x00, 0x30, 0x85, 0x20, 0x3C, 0x05, 0x06, 0x0B, 0x85}),
            with({0x00, 0x80, 0x00, 0x00, 0x01, 0x01, 0x01, 0x01, 0x01, 0x00}),
        };
        const std::vector<TOverImages> tallies =
            SettingMapProperty{rig.Holds(own), variants, 200, AsTheSetupWrites}.Check(edits);
        ExpectEachLaid(edits, tallies);
    }
}

// A travel time given to the first channel before the read, over a device that does not use that
// channel (no tab in its setup): the read cannot lay it there, so it waits and is said, where it
// was dropped and the read said done.
TEST_F(ShutterSettingMap, AChangeOfAChannelTheDeviceDoesNotUseWaits) {
    SettingMapRig rig = SettingMapRig::OfType(kShutter, kProgram);
    std::unique_ptr<TTOLKElement> row = rig.NeverRead();
    ASSERT_NE(row, nullptr);
    TDeviceImages own = ImagesOf(*row);
    own.channels[0] = {0x02, 0x00, 0x30, 0x85, 0x20, 0x3C, 0x05, 0x06, 0x0B, 0x85};
    const TSetupEdit travel =
        ChannelEdit("travel time", [](M& m) { EXPECT_TRUE(m.ApplyChannelEdit(M::kPosScaleByte, "90").Read()); });
    EXPECT_FALSE(LaidOverImages(rig, travel, own).has_value());
    own.channels[0][1] = 0x80;
    EXPECT_TRUE(LaidOverImages(rig, travel, own).has_value()) << "laid where the device uses the channel";
}

}  // namespace VORNA_UNITY_ID
