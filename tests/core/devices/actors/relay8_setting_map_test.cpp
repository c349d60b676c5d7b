// The switching relay's settings laid over a device's own when a change was made before its
// first read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/devices/actors/relay_setup_model.h"
#include "tests/core/devices/setting_map_rig.h"

namespace VORNA_UNITY_ID {

namespace {

// A two-channel relay whose manual control is offered.
constexpr int32_t kRelay = 0x260003;

TSetupEdit Edit(std::string what, std::function<void(TRelaySetupModel&)> op) {
    return {std::move(what), [op](TTOLKElement& e) {
                TRelaySetupModel m;
                m.Load(e, false, 0);
                op(m);
                m.Write(e);
            }};
}

// The program's images the test builds on.
const TImagesVariant kProgram = ProgramImages({{0x01, 0x80}, {0x01, 0x80}});

// The setup's OK after its device page and a channel box were touched: the device options in the
// page's own form, every channel's options as the one watchdog list writes them.
void AsTheSetupWrites(TTOLKElement& e) {
    TRelaySetupModel m;
    m.Load(e, false, 0);
    m.Page.ConfigClick();
    m.ObjCfgBoxClick();
    m.Write(e);
}

// The device's images with its channels' options bytes (`first`, `second`) and, where given, its
// device options.
TDeviceImages WithOptions(TDeviceImages images, uint8_t first, uint8_t second, const std::vector<uint8_t>& page = {}) {
    images.channels[0][1] = first;
    images.channels[1][1] = second;
    for (size_t i = 0; i < page.size(); ++i) images.base[i == 0 ? 27 : 28 + i] = page[i];
    return images;
}

class RelaySettingMap : public SettingMapRegistryTest {};

}  // namespace

// The device's first channel runs its offline watchdog (which a setup shows only where a channel
// has it on): the power-on option of either channel leaves it as it is.
TEST_F(RelaySettingMap, EachEditIsLaidAsItIsMadeOnTheDevice) {
    SettingMapRig rig = SettingMapRig::OfType(kRelay, kProgram);
    std::unique_ptr<TTOLKElement> row = rig.NeverRead();
    ASSERT_NE(row, nullptr);
    TDeviceImages own = ImagesOf(*row);
    OwnDeviceOptions(own.base);
    ASSERT_EQ(own.channels.size(), 2u);
    own.channels[0] = {0x01, 0x83};
    own.channels[1] = {0x01, 0x80};
    std::vector<TSetupEdit> edits = DevicePageEdits<TRelaySetupModel>(Edit);
    edits.push_back(Edit("first channel kept on after a power failure", [](TRelaySetupModel& m) {
        m.Channels[0].PwrOn = true;
        m.ObjCfgBoxClick();
    }));
    edits.push_back(Edit("second channel kept on after a power failure", [](TRelaySetupModel& m) {
        m.Channels[1].PwrOn = true;
        m.ObjCfgBoxClick();
    }));
    EXPECT_TRUE(rig.Holds(own).Check(edits)) << "a table that bit-by-bit laying would pass";
}

// Over every kind of channel the relay keeps: options that may not be changed, each watchdog value,
// the state kept; the device options of another device; random images the setup writes.
TEST_F(RelaySettingMap, EachEditIsLaidOverEveryKindOfChannel) {
    struct Table {
        const char* what;
        std::vector<std::vector<uint8_t>> program;
        std::vector<TSetupEdit> edits;
    };
    const auto pwrOn = [](int channel) {
        return Edit(channel == 0 ? "first channel kept on" : "second channel kept on", [channel](TRelaySetupModel& m) {
            m.Channels[static_cast<size_t>(channel)].PwrOn = true;
            m.ObjCfgBoxClick();
        });
    };
    std::vector<TSetupEdit> plain = DevicePageEdits<TRelaySetupModel>(Edit);
    plain.push_back(pwrOn(0));
    plain.push_back(pwrOn(1));
    // The watchdog is offered only where a channel has one: a program that has it on the first.
    const std::vector<TSetupEdit> watchdog = {
        Edit("first channel's watchdog off",
             [](TRelaySetupModel& m) {
                 m.Channels[0].Wdt = false;
                 m.ObjCfgBoxClick();
             }),
        Edit("watchdog value",
             [](TRelaySetupModel& m) {
                 m.WdtValue = 2;
                 m.ObjCfgBoxClick();
             }),
        pwrOn(1),
    };
    const Table tables[] = {
        {"no watchdog", {{0x01, 0x80}, {0x01, 0x80}}, plain},
        {"a watchdog on the first channel", {{0x01, 0x83}, {0x01, 0x80}}, watchdog},
    };
    for (const Table& table : tables) {
        SCOPED_TRACE(table.what);
        SettingMapRig rig = SettingMapRig::OfType(
            kRelay, ProgramImages(table.program, false, [](TTOLKElement& e) { PageFormDeviceOptions(e.MemBase.Mem); }));
        std::unique_ptr<TTOLKElement> row = rig.NeverRead();
        ASSERT_NE(row, nullptr);
        TDeviceImages own = WithOptions(ImagesOf(*row), 0xA2, 0x82);
        OwnDeviceOptions(own.base);
        const std::vector<TDeviceImages> variants = {
            // Options that may not be changed, with bits of both kinds.
            WithOptions(own, 0x23, 0x01),
            WithOptions(own, 0x00, 0x7F),
            // No watchdog; both on 3; a watchdog of 1, which the setup shows and writes as off.
            WithOptions(own, 0x80, 0xA0),
            WithOptions(own, 0xA3, 0x83),
            WithOptions(own, 0x81, 0xA1),
            // Another device's options: visible, manual programming and control allowed, the
            // repeater on, automatic.
            WithOptions(own, 0x82, 0x82, {0xC5, 0x42, 0x00, 0x00}),
        };
        const std::vector<TOverImages> tallies =
            SettingMapProperty{rig.Holds(own), variants, 200, AsTheSetupWrites}.Check(table.edits);
        ExpectEachLaid(table.edits, tallies);
    }
}

}  // namespace VORNA_UNITY_ID
