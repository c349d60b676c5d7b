// The second-generation regulator's setup model without a window: where it opens, which layout a
// device has, the length warnings of the opening, what OK writes (and what it leaves alone), the
// repeater word, the DALI controller's restore, settings templates, the state request and the
// timing log.
#include "core/devices/lightreg/luvo2_setup_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/dali_ac.h"
#include "core/devices/device_template_list.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// 0x07: second layout by feature, no BM39. 0x94: first layout, no BM39, no LIGHT2.
// 0x1C4x: BM39 and LIGHT2 without the second layout.
constexpr int32_t kIdR2 = 0x070000;
constexpr int32_t kIdPlain = 0x940100;
constexpr int32_t kIdBM39 = 0x1C4010;

class Luvo2SetupModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadEnglishWith("");
        TestCtx().messages->shown.clear();
        Ctx().deviceTemplates.Items.clear();
    }
    void TearDown() override { Ctx().deviceTemplates.Items.clear(); }

    static std::vector<std::pair<std::string, std::string>> Shown() {
        std::vector<std::pair<std::string, std::string>> shown;
        for (const MessageRequest& m : TestCtx().messages->shown) shown.emplace_back(m.caption, m.text);
        TestCtx().messages->shown.clear();
        return shown;
    }

    // Sets an object's configuration: message type first, then `length` - 1 bytes of a pattern.
    static void SetCfg(TTOLKObject& o, size_t length, uint8_t first = 0x80) {
        const uint8_t type = o.MemConfig.empty() ? 0 : o.MemConfig[0];
        o.MemConfig.assign(length, 0);
        o.MemConfig[0] = type;
        if (length > 1) o.MemConfig[1] = first;
        for (size_t i = 2; i < length; ++i) o.MemConfig[i] = static_cast<uint8_t>(0x10 + i);
    }
};

TEST_F(Luvo2SetupModelTest, StartObjIndexChoosesTheOpeningPage) {
    using P = TLuvo2SetupModel::TStartPage;
    struct Case {
        int32_t start;
        P page;
        int32_t regulator;
    };
    const Case cases[] = {{0, P::Pir, 0},       {1, P::Light, 0},     {2, P::Regulator, 0}, {3, P::Regulator, 1},
                          {5, P::Regulator, 3}, {6, P::Settings, 0},  {99, P::Settings, 0}, {-1, P::Settings, 0},
                          {100, P::State, 0},   {255, P::State, 0}};
    auto device = MakeLuvo2Device(kIdR2, {20});
    for (const Case& c : cases) {
        TLuvo2SetupModel model;
        model.Load(*device, true, c.start);
        const TLuvo2SetupModel::TStartChoice choice = model.StartPage();
        EXPECT_EQ(choice.Page, c.page) << c.start;
        if (c.page == P::Regulator) {
            EXPECT_EQ(choice.Regulator, c.regulator) << c.start;
        }
        EXPECT_EQ(model.ReadStatesAtOnce(), c.start >= 100) << c.start;
    }
    TLuvo2SetupModel offline;
    offline.Load(*device, false, 100);
    EXPECT_FALSE(offline.ReadStatesAtOnce());
}

TEST_F(Luvo2SetupModelTest, SecondLayoutByFeatureOrByARegulatorOfType20) {
    struct Case {
        const char* name;
        int32_t id;
        std::vector<uint8_t> regulators;
        bool second;
        bool newLayout;
    };
    const Case cases[] = {
        {"feature R2, type-19 regulators", kIdR2, {19, 19}, true, true},
        {"no R2, a type-20 regulator", kIdPlain, {20}, true, true},
        {"no R2, type 19 only", kIdPlain, {19}, false, false},
        {"LIGHT2 alone is the new layout but not the second", kIdBM39, {19}, false, true},
    };
    for (const Case& c : cases) {
        auto device = MakeLuvo2Device(c.id, c.regulators);
        for (TTOLKObject* o = device->Objects.get(); o; o = o->Next())
            if (o->ObjType == 20) SetCfg(*o, 22);
        TLuvo2SetupModel model;
        model.Load(*device, false, 0);
        EXPECT_EQ(model.Regli2Used, c.second) << c.name;
        EXPECT_EQ(model.IsNewLayout(false), c.newLayout) << c.name;
        EXPECT_EQ(model.IsNewLayout(true), c.second) << c.name;
        EXPECT_EQ(model.PocetRegli, static_cast<int32_t>(c.regulators.size())) << c.name;
        EXPECT_EQ(model.PocetPir, 1);
        EXPECT_EQ(model.PocetLight, 1);
    }
    EXPECT_TRUE(Shown().empty()) << "every length was right";
}

TEST_F(Luvo2SetupModelTest, OpeningWarnsAboutUnexpectedLengthsAndTakesWhatFits) {
    auto device = MakeLuvo2Device(kIdR2, {19, 20, 20, 20, 20});
    std::vector<TTOLKObject*> objects;
    for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) objects.push_back(o);
    SetCfg(*objects[0], 20);  // PIR above 8
    SetCfg(*objects[1], 13);  // light above 12
    SetCfg(*objects[2], 15);  // type 19 above 14
    SetCfg(*objects[3], 21);  // type 20 other than 22 or 23
    SetCfg(*objects[4], 23);
    SetCfg(*objects[5], 40);  // longer than the shadow
    SetCfg(*objects[6], 7);   // a fifth regulator is ignored, its length too

    TLuvo2SetupModel model;
    model.Load(*device, false, 0);
    const std::string invalid = LngText(nullptr, "Messages/InvalidObjCfg");
    const std::vector<std::pair<std::string, std::string>> expected = {
        {LngText(nullptr, "OBJTypes/OBJType43"), invalid}, {LngText(nullptr, "OBJTypes/OBJType53"), invalid},
        {LngText(nullptr, "OBJTypes/OBJType13"), invalid}, {LngText(nullptr, "OBJTypes/OBJType14"), invalid},
        {LngText(nullptr, "OBJTypes/OBJType14"), invalid}};
    EXPECT_EQ(Shown(), expected);
    EXPECT_EQ(model.PocetRegli, 4);
    EXPECT_EQ(model.NastaveniPIR[0], 20) << "the length as the object has it";
    EXPECT_EQ(model.NastaveniPIR[15], objects[0]->MemConfig[14]);
    EXPECT_EQ(model.NastaveniRegLi[3][0], 40);
    EXPECT_EQ(model.NastaveniRegLi[3][31], objects[5]->MemConfig[30]);
    // The remembered set-points of the type-20 regulators, none for the type-19 one.
    EXPECT_EQ(model.RegLiPomocneH[0], (std::array<uint8_t, 10>{}));
    EXPECT_EQ(model.RegLiPomocneH[2], (std::array<uint8_t, 10>{0, 5, 40, 0, 248, 4, 200, 0, 0, 0}));
    EXPECT_TRUE(model.ChangeBM39);
    EXPECT_FALSE(model.ChangeConfig || model.ChangeLabels || model.ChangeObjPIR || model.ChangeObjLight);
}

TEST_F(Luvo2SetupModelTest, NamesStatesAndTheEnabledMask) {
    auto device = MakeLuvo2Device(kIdR2, {20, 20});
    SetReadMemory(device->MemConfig, Bytes(64, 0));
    device->NastavNazev(2, "Hall row");
    TLuvo2SetupModel model;
    model.Load(*device, false, 0);
    EXPECT_FALSE(model.DifferentCfgInDevice) << "everything as read from the device";
    EXPECT_EQ(model.JmenoKanalu[2], "Hall row");

    TTOLKObject* second = device->ObjectOfIndex(3);
    SetCfg(*second, 22, 0x80);
    second->MemConfigState = msChange;  // not as in the device
    model.Load(*device, false, 0);
    // PIR and light are enabled and read; regulator 2 is read but disabled; regulator 3 is not read.
    EXPECT_EQ(model.StateObjEnabled, 0x0700 | 0x03);
    EXPECT_TRUE(model.DifferentCfgInDevice);
    EXPECT_EQ(model.OldState, -1);
    EXPECT_EQ(model.ReadStateStable, (std::array<int32_t, 6>{2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(model.ControlRegliCmd[2], 0x18);
    EXPECT_FLOAT_EQ(model.LightCorr.LightSingle[5], 1.0f);
}

TEST_F(Luvo2SetupModelTest, OkWritesOnlyWhatChanged) {
    // A name edit on a device without BM39: the name and nothing else.
    auto device = MakeLuvo2Device(kIdR2, {20});
    const Bytes base = device->MemBase.Mem;
    TLuvo2SetupModel model;
    model.Load(*device, false, 0);
    model.LabelEdit0Change("Corridor");
    ASSERT_TRUE(model.Write());
    EXPECT_EQ(device->Nazev(-1, false, false, false), "Corridor");
    EXPECT_EQ(device->MemBase.Mem, base);
    EXPECT_EQ(device->MemBase.State, msRead);
    for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) EXPECT_EQ(o->MemConfigState, msRead) << o->Index;
    EXPECT_TRUE(device->ZmenaZobrazeni);

    // Without any change a BM39 device still gets base byte 39 back, with the base marked.
    auto bm39 = MakeLuvo2Device(kIdBM39, {19});
    bm39->MemBase.Mem[39] = 0xC5;
    TLuvo2SetupModel m39;
    m39.Load(*bm39, false, 0);
    EXPECT_EQ(m39.Bm39OffTimeIndex, 5);
    EXPECT_TRUE(m39.Bm39LedStartOff);
    ASSERT_TRUE(m39.Write());
    EXPECT_EQ(bm39->MemBase.Mem[39], 0xC5);
    EXPECT_EQ(bm39->MemBase.State, msChange);
    // No off-time chosen and the LED box clear keep only bit 6.
    m39.Bm39OffTimeIndex = -1;
    m39.Bm39LedStartOff = false;
    m39.Write();
    EXPECT_EQ(bm39->MemBase.Mem[39], 0x40);
}

TEST_F(Luvo2SetupModelTest, ByteTwentySevenFromTheDeviceBox) {
    struct Case {
        uint8_t stored;
        bool manProg;
        int32_t search;  // -2: as loaded
        int32_t loadedSearch;
        uint8_t written;
    };
    const Case cases[] = {
        {0x05, false, -2, -1, 0x0A},  // no visibility stored: bits 6-7 stay 0
        {0x05, true, -2, -1, 0x06},
        {0x49, true, 2, 0, 0xC6},
        {0xC8, false, -2, 2, 0xC8},  // every option as read: the device's bytes stay, unmarked
    };
    for (const Case& c : cases) {
        auto device = MakeLuvo2Device(kIdR2, {20});
        device->MemBase.Mem[27] = c.stored;
        TLuvo2SetupModel model;
        model.Load(*device, false, 0);
        EXPECT_EQ(model.SearchMode, c.loadedSearch) << int(c.stored);
        model.ManProg = c.manProg;
        model.ManControl = false;
        if (c.search != -2) model.SearchMode = c.search;
        model.CfgBoxClick();
        ASSERT_TRUE(model.Write());
        EXPECT_EQ(device->MemBase.Mem[27], c.written) << int(c.stored);
        EXPECT_EQ(device->MemBase.State, c.written == c.stored ? msRead : msChange) << int(c.stored);
    }
}

TEST_F(Luvo2SetupModelTest, ChangedShadowsGoBackAsFarAsTheObjectGoes) {
    auto device = MakeLuvo2Device(kIdR2, {20, 20, 20});
    std::vector<TTOLKObject*> objects;
    for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) objects.push_back(o);
    SetCfg(*objects[0], 20);  // PIR longer than its shadow
    SetCfg(*objects[1], 12);
    SetCfg(*objects[2], 22);
    SetCfg(*objects[3], 23);
    SetCfg(*objects[4], 22);
    const Bytes pir = objects[0]->MemConfig, first = objects[2]->MemConfig, third = objects[4]->MemConfig;
    TLuvo2SetupModel model;
    model.Load(*device, false, 0);
    Shown();
    for (size_t k = 2; k < 32; ++k) model.NastaveniRegLi[1][k] = static_cast<uint8_t>(0xA0 + k);
    model.NastaveniRegLi[1][1] = 0x55;  // message type: never written
    model.ChangeObjRegLiX[1] = true;
    model.NastaveniPIR[15] = 0xEE;
    model.NastaveniPIR[2] = 0x99;
    model.ChangeObjPIR = true;
    ASSERT_TRUE(model.Write());

    EXPECT_EQ(objects[3]->MemConfigState, msChange);
    ASSERT_EQ(objects[3]->MemConfig.size(), 23u);
    EXPECT_EQ(objects[3]->MemConfig[0], 20);
    for (size_t b = 1; b < 23; ++b) EXPECT_EQ(objects[3]->MemConfig[b], 0xA0 + b + 1) << b;
    EXPECT_EQ(objects[2]->MemConfig, first);
    EXPECT_EQ(objects[2]->MemConfigState, msRead);
    EXPECT_EQ(objects[4]->MemConfig, third);
    EXPECT_EQ(objects[1]->MemConfigState, msRead) << "the light was not changed";

    // The PIR takes bytes 1..14; its bytes beyond the shadow stay as they were.
    EXPECT_EQ(objects[0]->MemConfigState, msChange);
    EXPECT_EQ(objects[0]->MemConfig[1], 0x99);
    EXPECT_EQ(objects[0]->MemConfig[14], 0xEE);
    EXPECT_EQ(Bytes(objects[0]->MemConfig.begin() + 15, objects[0]->MemConfig.end()),
              Bytes(pir.begin() + 15, pir.end()));
}

TEST_F(Luvo2SetupModelTest, ARecordListThatDoesNotFitWritesNothing) {
    auto device = MakeLuvo2Device(kIdR2, {20});
    SetReadMemory(device->MemConfig, Bytes(24, 0));
    const Bytes config = device->MemConfig.Mem;
    TLuvo2SetupModel model;
    model.Load(*device, false, 0);
    for (int i = 0; i < 4; ++i) TTOLKCfgRecord::AddRec(model.CfgRec, 3, 1000)->WriteData(Bytes(6, 'x'), 6);
    model.ChangeCfgRec = true;
    model.LabelEdit0Change("Lost?");
    EXPECT_FALSE(model.Write());
    EXPECT_EQ(device->MemConfig.Mem, config);
    EXPECT_EQ(device->MemConfig.State, msRead);
    EXPECT_NE(device->Nazev(-1, false, false, false), "Lost?") << "nothing at all is written";

    // One record fits and is written with the rest.
    TTOLKCfgRecord::Clear(model.CfgRec);
    TTOLKCfgRecord::AddRec(model.CfgRec, 3, 1000)->WriteData(Bytes(2, 'y'), 2);
    EXPECT_TRUE(model.Write());
    EXPECT_EQ(device->MemConfig.State, msChange);
    EXPECT_EQ(device->Nazev(-1, false, false, false), "Lost?");
}

TEST_F(Luvo2SetupModelTest, RepeaterWord) {
    auto device = MakeLuvo2Device(kIdR2, {20});
    device->MemBase.Mem[29] = 0x82;
    device->MemBase.Mem[30] = 0x00;
    device->MemBase.Mem[31] = 0x05;  // not a repeater of the list
    TLuvo2SetupModel model;
    model.Load(*device, false, 0);
    TRetrChoice::View view = model.RetrActiveBoxClick(TRetrChoice::Sender::None, false, -1);
    EXPECT_FALSE(view.active);
    EXPECT_FALSE(view.listEnabled);
    EXPECT_EQ(view.selected, 1) << "the unknown value is put in at position 1";
    ASSERT_EQ(model.Retr.Entries().size(), 2u);
    EXPECT_EQ(model.Retr.Entries()[1].value, 0x20005);
    EXPECT_FALSE(model.ChangeConfig) << "a refresh changes nothing";

    view = model.RetrActiveBoxClick(TRetrChoice::Sender::ActiveBox, true, view.selected);
    EXPECT_TRUE(view.active);
    EXPECT_EQ((model.RetrCfgData >> 22) & 3, 1);
    EXPECT_EQ((model.RetrCfgData >> 16) & 3, 2);
    EXPECT_GE(model.Retr.Entries().size(), 1u + TRetrChoice::kGroups * TRetrChoice::kSlots);
    EXPECT_EQ(model.Retr.Entries()[static_cast<size_t>(view.selected)].value, model.RetrCfgData & 0x3FFFF);
    EXPECT_TRUE(model.ChangeConfig);

    view = model.RetrActiveBoxClick(TRetrChoice::Sender::ActiveBox, false, view.selected);
    EXPECT_EQ((model.RetrCfgData >> 22) & 3, 2);
    EXPECT_EQ((model.RetrCfgData >> 16) & 3, 2);
    ASSERT_TRUE(model.Write());
    EXPECT_EQ(Bytes(device->MemBase.Mem.begin() + 29, device->MemBase.Mem.begin() + 32),
              (Bytes{static_cast<uint8_t>(model.RetrCfgData >> 16), static_cast<uint8_t>(model.RetrCfgData >> 8),
                     static_cast<uint8_t>(model.RetrCfgData)}));
}

TEST_F(Luvo2SetupModelTest, ControllerEditsAreUndoneUnlessOkKeptThem) {
    for (const bool ok : {false, true}) {
        auto device = MakeLuvo2Device(0x9E2456, {20, 8});
        TTOLKObject* ac = device->ObjectOfIndex(3);
        ASSERT_NE(ac, nullptr);
        SetCfg(*ac, 16);
        const Bytes before = ac->MemConfig;
        TLuvo2SetupModel model;
        model.Load(*device, false, 0);
        ASSERT_TRUE(model.HasDaliAC());
        model.DaliAC->SetACCfgByte(5, 0x77, 0xFF);
        model.ChangeObjDaliAC = true;
        if (ok) {
            ASSERT_TRUE(model.Write());
        }
        model.Close();
        if (ok) {
            EXPECT_EQ(ac->MemConfig[5], 0x77) << "OK keeps the edit";
        } else {
            EXPECT_EQ(ac->MemConfig, before) << "Cancel restores";
            EXPECT_EQ(ac->MemConfigState, msRead);
        }
    }
}

TEST_F(Luvo2SetupModelTest, TemplatesAreSharedByTheFamilyAndApplyWhatTheyHold) {
    auto first = MakeLuvo2Device(kIdR2 | 0x11, {20});
    auto second = MakeLuvo2Device(kIdR2 | 0x22, {20});
    auto other = MakeLuvo2Device(kIdPlain, {19});
    TLuvo2SetupModel a;
    a.Load(*first, false, 0);
    a.CreateTemplate("Office");
    a.CreateTemplate("Office 2");
    EXPECT_EQ(Shown().back().second, "New template created.");
    ASSERT_EQ(Ctx().deviceTemplates.Items.size(), 2u);
    EXPECT_TRUE(Ctx().deviceTemplates.Items[0].starts_with("Template0701;(Office 2);OC0="));
    EXPECT_TRUE(Ctx().deviceTemplates.Items[1].starts_with("Template0702;(Office);OC0="));

    TLuvo2SetupModel b;
    b.Load(*second, false, 0);
    EXPECT_EQ(b.TemplateTexts().size(), 2u);
    TLuvo2SetupModel c;
    c.Load(*other, false, 0);
    EXPECT_TRUE(c.TemplateTexts().empty());

    // A template without OC1 leaves the light shadow and its flag.
    const auto light = b.NastaveniLight;
    int refreshed = 0;
    b.ApplyTemplate("(x);OC0=43FF;OC2=14AA;", [&refreshed] { ++refreshed; });
    EXPECT_EQ(refreshed, 1);
    EXPECT_EQ(Shown().back().second, "Template used.");
    EXPECT_EQ(b.NastaveniPIR[2], 0xFF);
    EXPECT_EQ(b.NastaveniRegLi[0][2], 0xAA);
    EXPECT_EQ(b.NastaveniLight, light);
    EXPECT_TRUE(b.ChangeObjPIR);
    EXPECT_TRUE(b.ChangeObjRegLiX[0]);
    EXPECT_FALSE(b.ChangeObjLight);
    EXPECT_FALSE(b.ChangeObjRegLiX[1]);
}

TEST_F(Luvo2SetupModelTest, StateRequestOnlyOnlineAndOnlyForEnabledObjects) {
    for (const bool online : {false, true}) {
        auto device = MakeLuvo2Device(kIdR2, {20, 20});
        SetCfg(*device->ObjectOfIndex(2), 22, 0x80);  // enabled regulator
        TLuvo2SetupModel model;
        model.Load(*device, online, 100);
        model.ReadStateButtonClick();
        const int32_t requested = online ? 1 : 0;
        EXPECT_EQ(device->ObjectOfIndex(0)->MemStateState, requested);
        EXPECT_EQ(device->ObjectOfIndex(1)->MemStateState, requested);
        EXPECT_EQ(device->ObjectOfIndex(2)->MemStateState, requested);
        EXPECT_EQ(device->ObjectOfIndex(3)->MemStateState, 0) << "a disabled regulator is not polled";
        EXPECT_EQ(model.OldState, online ? 0 : -1);
        EXPECT_EQ(model.ReadStateStable[2], online ? 1 : 2);
        EXPECT_EQ(model.ReadStateStable[3], 2);
    }
}

TEST_F(Luvo2SetupModelTest, TimingLogLinesCarryTheirTimes) {
    auto device = MakeLuvo2Device(kIdR2, {20});
    TLuvo2SetupModel model;
    model.Load(*device, false, 0);
    TestCtx().clock->Advance(7);
    model.LogStep("Pages");
    TestCtx().clock->Advance(3);
    model.FinishLog();
    const std::vector<TDEBUGLOGTIMER::LogLine>& lines = model.OpenLog.Lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front().text, "[0 ms]\t +0 ms >> Start");
    EXPECT_EQ(lines[lines.size() - 2].text, "[7 ms]\t +7 ms >> Pages");
    EXPECT_EQ(lines.back().text, "[10 ms]\t +3 ms >> Hotovo");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
