// The actor device page over a relay's base image: what each byte pattern loads as, what OK
// writes back, the Auto round trips of both variants, and a short base image left alone.
#include "core/devices/actor_device_page.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/core/devices/actors/relay8_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

class ActorDevicePageTest : public Relay8Test {
protected:
    // A relay whose base bytes 27 and 29-31 hold the given values.
    std::unique_ptr<TTOLKElementRelay8> Device(int32_t id, uint8_t b27, uint8_t b29, uint8_t b30, uint8_t b31) {
        auto e = Relay(id, 2);
        e->MemBase.Mem[27] = b27;
        e->MemBase.Mem[29] = b29;
        e->MemBase.Mem[30] = b30;
        e->MemBase.Mem[31] = b31;
        return e;
    }
    static std::vector<uint8_t> Bytes(const TTOLKElement& e) {
        return {e.MemBase.Mem[27], e.MemBase.Mem[29], e.MemBase.Mem[30], e.MemBase.Mem[31]};
    }
};

TEST_F(ActorDevicePageTest, LoadsTheBytesAndWritesTheSameLayoutBack) {
    struct Case {
        const char* what;
        int32_t id;
        uint8_t b27, b30, b31;
        bool prog, control;
        int32_t search;
        bool autoRetr;
        int32_t group, repeater;
    };
    const Case cases[] = {
        {"all allowed, visible", 0x200000, 0x45, 0x00, 0x00, true, true, 0, true, 0, 0},
        {"manual 0x10 0x4A", 0x200000, 0x45, 0x10, 0x4A, true, true, 0, false, 130, 1},
        {"manual 0x12 0x6A", 0x200000, 0x8A, 0x12, 0x6A, false, false, 1, false, 147, 1},
        {"index 3 reads as the first", 0x200000, 0xC6, 0x00, 0x39, true, false, 2, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = Device(c.id, c.b27, 0x42, c.b30, c.b31);
        const std::vector<uint8_t> before = Bytes(*e);
        TActorDevicePage page;
        page.Load(*e);
        EXPECT_EQ(page.ManProg, c.prog);
        EXPECT_EQ(page.ManControl, c.control);
        EXPECT_EQ(page.SearchItem, c.search);
        EXPECT_TRUE(page.RetrActive);
        EXPECT_EQ(page.RetrAuto, c.autoRetr);
        EXPECT_EQ(page.RetrManualEnabled(), !c.autoRetr);
        if (!c.autoRetr) {
            EXPECT_EQ(page.RetrGroup, c.group);
            EXPECT_EQ(page.Repeater, c.repeater);
        }
        EXPECT_FALSE(page.ChangeConfig);
        e->MemBase.State = msRead;
        page.ConfigClick();
        page.Write(*e);
        EXPECT_EQ(Bytes(*e), before) << "unchanged controls leave the loaded bytes";
        EXPECT_EQ(e->MemBase.State, msRead) << "an OK that changes nothing marks nothing";

        // Switching the repeater off writes byte 29 alone: the options left as they read keep the
        // device's bytes (a repeater index 3 stays as the device holds it).
        page.RetrActive = false;
        page.RetrChange();
        page.Write(*e);
        std::vector<uint8_t> written = before;
        written[1] = 0x82;
        EXPECT_EQ(Bytes(*e), written);
        EXPECT_EQ(e->MemBase.State, msChange);
    }
}

TEST_F(ActorDevicePageTest, WritesTheBoxesAsTheyStand) {
    auto e = Device(0x200000, 0x45, 0x82, 0x00, 0x00);
    TActorDevicePage page;
    page.Load(*e);
    EXPECT_FALSE(page.RetrActive);
    page.SearchItem = 1;
    page.ManProg = false;
    page.ManControl = false;
    page.ConfigClick();
    page.Write(*e);
    EXPECT_EQ(e->MemBase.Mem[27], 0x8A);

    page.ManProg = true;
    page.SearchItem = 2;
    page.Write(*e);
    EXPECT_EQ(e->MemBase.Mem[27], 0xC6);

    page.RetrAuto = false;
    page.RetrAutoBoxClick();
    page.RetrGroup = 5;
    page.Repeater = 2;
    page.RetrChange();
    page.Write(*e);
    EXPECT_EQ(Bytes(*e), (std::vector<uint8_t>{0xC6, 0x82, 0x00, 0xB4}));
    EXPECT_EQ(page.RetrGroupID, 5);
    EXPECT_EQ(page.RetrID, 4);
}

TEST_F(ActorDevicePageTest, AutomaticSettingComesFromTheIdAndOkWritesZeros) {
    struct Case {
        int32_t id;
        int32_t repeater;
    };
    for (const Case c : {Case{0x240034, 0}, Case{0x3C0034, 2}, Case{0x2D0034, 1}}) {
        SCOPED_TRACE(c.id);
        auto e = Device(c.id, 0x45, 0x42, 0x00, 0x00);
        TActorDevicePage page;
        page.Load(*e);
        EXPECT_TRUE(page.RetrAuto);
        EXPECT_FALSE(page.RetrManualEnabled());
        EXPECT_EQ(page.RetrGroup, ((0x34 << 3) | ((c.id >> 16) & 7)));
        EXPECT_EQ(page.Repeater, c.repeater);
        page.RetrActive = false;
        page.RetrChange();
        EXPECT_EQ(page.RetrGroupID, page.RetrGroup) << "an automatic device starts a manual setting from its values";
        page.Write(*e);
        EXPECT_EQ(Bytes(*e), (std::vector<uint8_t>{0x45, 0x82, 0x00, 0x00}))
            << "changing only the active box rewrites all four bytes from what the page shows";
    }
}

TEST_F(ActorDevicePageTest, AutoOnAndOffRestoresTheManualSetting) {
    auto e = Device(0x240034, 0x45, 0x42, 0x10, 0x4A);
    TActorDevicePage page;
    page.Load(*e);
    page.RetrAuto = true;
    page.RetrAutoBoxClick();
    EXPECT_EQ(page.RetrGroup, 420);
    EXPECT_EQ(page.Repeater, 0);
    page.RetrGroup = 99;  // the disabled edit changing on its own reaches nothing
    page.RetrChange();
    page.RetrAuto = false;
    page.RetrAutoBoxClick();
    EXPECT_EQ(page.RetrGroup, 130);
    EXPECT_EQ(page.Repeater, 1);
    EXPECT_TRUE(page.RetrManualEnabled());
    EXPECT_TRUE(page.ChangeConfig);

    // Automatic to start with: the default page keeps the automatic values, the relay's variant
    // shows group 1 and leaves the radios as Auto left them.
    auto a = Device(0x3C0034, 0x45, 0x42, 0x00, 0x00);
    TActorDevicePage remembering;
    remembering.Load(*a);
    remembering.RetrAuto = false;
    remembering.RetrAutoBoxClick();
    EXPECT_EQ(remembering.RetrGroup, 420);
    EXPECT_EQ(remembering.Repeater, 2);
    TActorDevicePageVariant relay;
    relay.RememberAutoSetting = false;
    TActorDevicePage forgetting(relay);
    forgetting.Load(*a);
    forgetting.RetrAuto = false;
    forgetting.RetrAutoBoxClick();
    EXPECT_EQ(forgetting.RetrGroup, 1);
    EXPECT_EQ(forgetting.Repeater, 2);
    forgetting.Write(*a);
    EXPECT_EQ(Bytes(*a), (std::vector<uint8_t>{0x45, 0x42, 0x00, 0x34}));
}

// Auto unticked and ticked again (or ticked and unticked on a manual setting), then OK: every
// variant of the page leaves the device's bytes as they were read, whatever form they hold, and
// marks nothing; a repeater's bytes as the simulated relays hold them (switched off as 0) too.
TEST_F(ActorDevicePageTest, AutoClickedTwiceLeavesTheBytesAndMarksNothing) {
    TActorDevicePageVariant relay;
    relay.RememberAutoSetting = false;
    TActorDevicePageVariant valve = relay;
    valve.ManualControlShown = false;
    TActorDevicePageVariant design = valve;
    design.ManualControlAlwaysAllowed = true;
    const struct {
        const char* what;
        TActorDevicePageVariant variant;
    } variants[] = {{"default", {}}, {"relay", relay}, {"valve", valve}, {"relay design", design}};
    const std::vector<uint8_t> patterns[] = {
        {0x45, 0x00, 0x00, 0x00},  // automatic, the switch never set
        {0x45, 0x42, 0x00, 0x00},  // automatic, on
        {0x05, 0x46, 0x00, 0x00},  // no visibility, the switch with a kept bit
        {0x45, 0x82, 0x10, 0x39},  // manual, index 3 for the first repeater
        {0xFF, 0xFF, 0xFF, 0xFF},  // erased
    };
    for (const auto& v : variants) {
        for (const int32_t id : {0x2F0101, 0x3D0103}) {
            for (const std::vector<uint8_t>& bytes : patterns) {
                SCOPED_TRACE(std::string(v.what) + " " + std::to_string(id) + " " + std::to_string(bytes[0]) + " " +
                             std::to_string(bytes[1]) + " " + std::to_string(bytes[3]));
                auto e = Device(id, bytes[0], bytes[1], bytes[2], bytes[3]);
                e->MemBase.State = msRead;
                const std::vector<uint8_t> before = e->MemBase.Mem;
                TActorDevicePage page(v.variant);
                page.Load(*e);
                const bool wasAuto = page.RetrAuto;
                for (const bool ticked : {!wasAuto, wasAuto}) {
                    page.RetrAuto = ticked;
                    page.RetrAutoBoxClick();
                }
                EXPECT_TRUE(page.ChangeConfig);
                page.Write(*e);
                EXPECT_EQ(e->MemBase.Mem, before);
                EXPECT_EQ(e->MemBase.State, msRead);
            }
        }
    }
}

TEST_F(ActorDevicePageTest, VariantsOfTheManualControlBits) {
    auto e = Device(0x200000, 0x47, 0x42, 0x00, 0x00);  // control bits 11, not a value the page makes
    TActorDevicePageVariant hidden;
    hidden.ManualControlShown = false;
    TActorDevicePage page(hidden);
    page.Load(*e);
    page.ManControl = false;
    page.SearchItem = 1;  // a change, so that OK writes the byte
    page.ConfigClick();
    page.Write(*e);
    EXPECT_EQ(e->MemBase.Mem[27], 0x87) << "a control box not offered keeps its bits";

    TActorDevicePageVariant allowed;
    allowed.ManualControlAlwaysAllowed = true;
    TActorDevicePage fixed(allowed);
    fixed.Load(*e);
    fixed.ManControl = false;
    fixed.SearchItem = 0;
    fixed.ConfigClick();
    fixed.Write(*e);
    EXPECT_EQ(e->MemBase.Mem[27], 0x47) << "control bits 11 read as allowed, as the page writes it: kept";
}

TEST_F(ActorDevicePageTest, ShortBaseImageDisablesWhatItLacksAndStaysAsRead) {
    struct Case {
        size_t length;
        bool mode, active, setting;
    };
    for (const Case c : {Case{24, false, false, false}, Case{28, true, false, false}, Case{31, true, true, false}}) {
        SCOPED_TRACE(c.length);
        auto e = Relay(0x200000, 2);
        e->MemBase.Mem.assign(c.length, 0x55);
        e->MemBase.State = msRead;
        const std::vector<uint8_t> before = e->MemBase.Mem;
        TActorDevicePage page;
        page.Load(*e);
        EXPECT_EQ(page.ModeEnabled, c.mode);
        EXPECT_EQ(page.RetrActiveEnabled, c.active);
        EXPECT_EQ(page.RetrSettingEnabled, c.setting);
        EXPECT_FALSE(page.RetrManualEnabled());
        page.ConfigClick();
        page.Write(*e);
        ASSERT_EQ(e->MemBase.Mem.size(), c.length);
        if (!c.mode) {
            EXPECT_EQ(e->MemBase.Mem, before);
            EXPECT_EQ(e->MemBase.State, msRead) << "nothing written, nothing to send";
        } else {
            EXPECT_EQ(std::vector<uint8_t>(e->MemBase.Mem.begin(), e->MemBase.Mem.begin() + 27),
                      std::vector<uint8_t>(before.begin(), before.begin() + 27));
        }
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
