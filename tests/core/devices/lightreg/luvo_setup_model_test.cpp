// The first-generation sensor's setup model without a window: what opening reads and asks for,
// what OK writes (and leaves alone), the length warnings, settings templates and the
// configuration-memory viewer.
#include "core/devices/lightreg/luvo_setup_model.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/devices/device_template_list.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/devices/lightreg/luvo_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Drives the setup model against a simulated three-object sensor and checks both sides: what lands
// in the model's fields on opening, and what reaches the device's memories on OK. Opening copies
// each object's configuration into a shadow array. The cases edit shadows or fields, set the
// matching change flag and call Write, then read back memory bytes and states. Messages collect in
// the shared test context, so a case must drain them before it can compare new ones. A state set
// by hand to msRead plays the part of a finished transfer.
class LuvoSetupModelTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    // Takes the texts out of the context as well as returning them, so each call gives only what
    // was shown since the previous one. Some cases call it just to discard earlier messages.
    static std::vector<std::string> Shown() {
        std::vector<std::string> shown;
        for (const MessageRequest& m : TestCtx().messages->shown) shown.push_back(m.text);
        TestCtx().messages->shown.clear();
        return shown;
    }
    // The returned model stays tied to the device, since Write takes no argument and changes luvo.
    // A case that replaces luvo must therefore open a new model afterwards.
    TLuvoSetupModel Opened(bool online = false) {
        TLuvoSetupModel model;
        model.Load(*luvo, online);
        return model;
    }
    // The order is PIR, light sensor, regulator. The pointers are used unchecked, so the device
    // must hold objects with indices 0, 1 and 2.
    std::vector<int32_t> ObjectStates() const {
        std::vector<int32_t> states;
        for (int i = 0; i < 3; ++i) states.push_back(luvo->ObjectOfIndex(i)->MemConfigState);
        return states;
    }

    std::unique_ptr<TTOLKElementLuvo> luvo = MakeLuvoDevice();
};

// A shadow is shifted by one against the configuration: entry 0 holds the length and entry k holds
// configuration byte k - 1. The regulator's 0xB9 in entry 3 is thus its byte 2, and with 14 bytes
// the last used entry is 14.
TEST_F(LuvoSetupModelTest, OpeningReadsShadowsVersionsAndElementSettings) {
    // 0x89 is 10 00 10 01 in bit pairs: bits 6-7 hold SearchMode + 1 (2, so mode 1), bits 2-3 hold
    // 10 for programming off, and bits 0-1 hold 01 for control on.
    luvo->MemBase.Mem[27] = 0x89;  // manual control on, programming off, invisible
    TLuvoSetupModel model = Opened();
    EXPECT_EQ(model.NastaveniPIR[0], 8) << "byte 0 the length";
    EXPECT_EQ(model.NastaveniPIR[1], 67) << "then configuration byte 0 on";
    EXPECT_EQ(model.NastaveniPIR[4], 0x0A);
    EXPECT_EQ(model.NastaveniLight[0], 5);
    EXPECT_EQ(model.NastaveniRegLi[0], 14);
    EXPECT_EQ(model.NastaveniRegLi[3], 0xB9);
    EXPECT_EQ(model.NastaveniRegLi[15], 0) << "nothing beyond the configuration";
    EXPECT_EQ(model.VerzeSlave, 0x21);
    EXPECT_EQ(model.VerzeMaster, 0x0205);
    EXPECT_EQ(model.CfgMem[30], 0x21);
    EXPECT_EQ(model.ControlRegliCmd[0], 12);
    EXPECT_EQ(model.ControlRegliCmd[6], 185);
    EXPECT_EQ(model.Caption, luvo->Nazev(255, false, false, false));
    EXPECT_FALSE(model.ManProg);
    EXPECT_TRUE(model.ManControl);
    EXPECT_EQ(model.SearchMode, 1);
    EXPECT_TRUE(Shown().empty()) << "expected lengths raise no warning";

    // Without the configuration memory's byte 30 (or a base of 16 bytes) both versions are unknown.
    SetReadMemory(luvo->MemConfig, Bytes(30, 0));
    model = Opened();
    EXPECT_EQ(model.VerzeSlave, -1);
    EXPECT_EQ(model.VerzeMaster, -1);
    EXPECT_EQ(model.CfgMem, (std::array<uint8_t, 32>{})) << "0 beyond the memory's length";
    // Now byte 30 exists, but the base is one byte short of the 16 that the master version needs,
    // so the base alone makes it unknown.
    SetReadMemory(luvo->MemConfig, Bytes(31, 1));
    SetReadMemory(luvo->MemBase, Bytes(15, 1));
    model = Opened();
    EXPECT_EQ(model.VerzeMaster, -1);
    EXPECT_EQ(model.SearchMode, -1) << "no byte 27";
}

TEST_F(LuvoSetupModelTest, OkWithoutChangesOnlyRedraws) {
    const Bytes base = luvo->MemBase.Mem;
    const Bytes names = luvo->MemOBJName.Mem;
    TLuvoSetupModel model = Opened();
    // Cleared after opening, so that the true expected below can only come from Write.
    luvo->ZmenaZobrazeni = false;
    model.Write();
    EXPECT_TRUE(luvo->ZmenaZobrazeni);
    EXPECT_EQ(luvo->MemBase.Mem, base);
    EXPECT_EQ(luvo->MemBase.State, msRead);
    EXPECT_EQ(luvo->MemOBJName.Mem, names);
    EXPECT_EQ(ObjectStates(), (std::vector<int32_t>{msRead, msRead, msRead}));
}

// Bits 6-7 take SearchMode + 1, so -1 gives 00. Bits 2-3 (programming) and bits 0-1 (control) take
// 01 for on and 10 for off. For example, programming on, control off and mode 0 make 01 00 01 10 =
// 0x46.
TEST_F(LuvoSetupModelTest, ElementSettingsGiveByte27) {
    struct Case {
        bool manProg;
        bool manControl;
        int32_t search;
        uint8_t byte27;
    };
    const Case cases[] = {
        {false, true, 1, 0x81},  // invisible; programming off reads as off in the device's zero bits: kept
        {true, false, 0, 0x46},  // visible permanently
        {true, true, 2, 0xC5},   // visible temporarily
        {false, false, -1, 0x0A},
    };
    // The order of the cases matters, because each starts from the byte that the previous one
    // wrote. Programming off keeps the pair 00 in the first case, but in the last it follows 0xC5,
    // where the pair was 01, and so becomes 10.
    for (const Case& c : cases) {
        TLuvoSetupModel model = Opened();
        model.ManProg = c.manProg;
        model.ManControl = c.manControl;
        model.SearchMode = c.search;
        model.CfgBoxClick();
        model.Write();
        EXPECT_EQ(luvo->MemBase.Mem[27], c.byte27) << c.manProg << c.manControl << c.search;
        EXPECT_EQ(luvo->MemBase.State, msChange);
        // Puts the written bytes back as freshly read, so the next round's msChange must come from
        // its own Write.
        SetReadMemory(luvo->MemBase, luvo->MemBase.Mem);
    }
    TLuvoSetupModel model = Opened();
    model.LabelEditChange("Corridor");
    model.Write();
    EXPECT_EQ(luvo->Nazev(-1, false, false, false), "Corridor");
    EXPECT_EQ(luvo->MemBase.State, msRead) << "a name alone leaves the base memory";
}

// The change flag, not a comparison with the device, decides whether an object is written. The
// regulator is flagged and goes to msChange, while the edited but unflagged PIR shadow leaves its
// configuration byte 1 at 0x80.
TEST_F(LuvoSetupModelTest, ChangedShadowsAreWrittenWithinEachConfiguration) {
    TLuvoSetupModel model = Opened();
    model.NastaveniRegLi[3] = 0xC0;   // configuration byte 2
    model.NastaveniRegLi[15] = 0x77;  // beyond the 14-byte configuration
    model.NastaveniRegLi[1] = 0x55;   // the message type
    model.ChangeObjRegLi = true;
    model.NastaveniPIR[2] = 0x01;     // PIR changed in the shadow but not flagged
    model.Write();
    const TTOLKObject* regulator = luvo->ObjectOfIndex(2);
    EXPECT_EQ(regulator->MemConfig.size(), 14u) << "never longer";
    EXPECT_EQ(regulator->MemConfig[2], 0xC0);
    EXPECT_EQ(regulator->MemConfig[0], 19) << "the message type stays";
    EXPECT_EQ(ObjectStates(), (std::vector<int32_t>{msRead, msRead, msChange}));
    EXPECT_EQ(luvo->ObjectOfIndex(0)->MemConfig[1], 0x80);
}

// The lengths expected without a warning are 8, 5 and 14 bytes, so each case is longer than its
// object's. The warning does not block editing: the shadow still holds the length plus 15
// configuration bytes, and bytes past those must survive a write.
TEST_F(LuvoSetupModelTest, LongConfigurationsWarnAndStillEditFifteenBytes) {
    struct Case {
        int index;
        size_t length;
        const char* warning;
    };
    const Case cases[] = {
        {0, 9, "Neplatna data nastaveni senzoru pohybu!"},
        {1, 6, "Neplatna data nastaveni senzoru osvetleni!"},
        {2, 20, "Neplatna data nastaveni regulatoru!"},
    };
    for (const Case& c : cases) {
        // A fresh device for each case, otherwise the object lengthened in the previous round
        // would raise its warning again.
        luvo = MakeLuvoDevice();
        TTOLKObject* o = luvo->ObjectOfIndex(c.index);
        o->MemConfig.resize(c.length, 0x33);
        Shown();
        TLuvoSetupModel model = Opened();
        EXPECT_EQ(Shown(), std::vector<std::string>{c.warning}) << c.index;
        TLuvoSetupModel::Shadow& shadow = c.index == 0 ? model.NastaveniPIR
                                          : c.index == 1 ? model.NastaveniLight
                                                         : model.NastaveniRegLi;
        // Starts at 2 because entry 0 is the length and entry 1 the message type, neither of which
        // is being edited here.
        for (size_t k = 2; k < TLuvoSetupModel::kShadow; ++k) shadow[k] = static_cast<uint8_t>(0xA0 + k);
        model.ChangeObjPIR = model.ChangeObjLight = model.ChangeObjRegLi = true;
        model.Write();
        const size_t length = o->MemConfig.size();
        // Byte b comes from shadow entry b + 1, hence 0xA0 + b + 1. In the 20-byte regulator, byte
        // 14 becomes 0xAF from entry 15, and bytes 15 to 19 keep the filler 0x33.
        for (size_t b = 1; b < length; ++b)
            EXPECT_EQ(o->MemConfig[b], b < 15 ? 0xA1 + b : 0x33) << c.index << " byte " << b;
    }
}

// The digits after "Template" are the family, 95 here, and a running number. A new template takes
// 01 and goes to the front, the family's others follow in their old order as 02 and 03, and
// another family's entry moves behind them with its text unchanged.
TEST_F(LuvoSetupModelTest, StoredTemplateReplacesTheFamilysOwnAndKeepsOthersBehind) {
    // A reference into the context's list, so the checks below see what CreateTemplate did to it.
    std::vector<std::string>& items = Ctx().deviceTemplates.Items;
    items = {"Template9501;(old one);OC0=43;OC1=53;OC2=13;", "Template9402;(other family);OC0=;OC1=;OC2=;",
             "Template9502;(old two);OC0=43;OC1=53;OC2=13;"};
    TLuvoSetupModel model = Opened();
    // The texts offered for choice drop the "Template9501;" head and leave out the other family.
    EXPECT_EQ(model.TemplateTexts(), (std::vector<std::string>{"(old one);OC0=43;OC1=53;OC2=13;",
                                                               "(old two);OC0=43;OC1=53;OC2=13;"}));
    model.CreateTemplate("Office");
    EXPECT_EQ(Shown(), std::vector<std::string>{"New template created."});
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0], "Template9501;(Office);OC0=4380000A00000000;OC1=5380000000;"
                        "OC2=1380B9A004024B41000000000000;");
    EXPECT_EQ(items[1], "Template9502;(old one);OC0=43;OC1=53;OC2=13;");
    EXPECT_EQ(items[2], "Template9503;(old two);OC0=43;OC1=53;OC2=13;");
    EXPECT_EQ(items[3], "Template9402;(other family);OC0=;OC1=;OC2=;");

    // A configuration longer than 15 bytes gives at most 15 of them.
    luvo->ObjectOfIndex(2)->MemConfig.resize(20, 0x11);
    model = Opened();
    // Drops the length warning that opening a 20-byte regulator raises.
    Shown();
    model.CreateTemplate("Long");
    const std::string& stored = items[0];
    const size_t oc2 = stored.find("OC2=");
    // 30 hex digits are 15 bytes: the 14 original ones and the first 0x11 of the filler. The other
    // five are not stored.
    EXPECT_EQ(stored.substr(oc2), "OC2=1380B9A004024B4100000000000011;");
}

// Hex pair n, counted from 0, goes to shadow entry n + 1. In OC2, 13 goes to entry 1, C1 to entry
// 2, ZZ leaves entry 3 alone and 07 still lands in entry 4, so an unreadable pair does not shift
// the ones after it. Applying changes only the model and its flags; the device changes on Write.
TEST_F(LuvoSetupModelTest, AppliedTemplateChangesOnlyWhatItHolds) {
    TLuvoSetupModel model = Opened();
    const TLuvoSetupModel::Shadow light = model.NastaveniLight;
    model.ApplyTemplate("(short);OC0=4381;OC2=13C1ZZ07;");
    EXPECT_EQ(Shown(), std::vector<std::string>{"Template used."});
    EXPECT_TRUE(model.ChangeObjPIR);
    EXPECT_TRUE(model.ChangeObjRegLi);
    EXPECT_FALSE(model.ChangeObjLight) << "no OC1 part";
    EXPECT_EQ(model.NastaveniLight, light);
    EXPECT_EQ(model.NastaveniRegLi[0], 14) << "the length stays";
    EXPECT_EQ(model.NastaveniRegLi[2], 0xC1);
    EXPECT_EQ(model.NastaveniRegLi[3], 0xB9) << "no hex pair keeps its byte";
    EXPECT_EQ(model.NastaveniRegLi[4], 0x07);
    EXPECT_EQ(model.NastaveniRegLi[5], 0x04) << "beyond the template's bytes";
    EXPECT_EQ(model.NastaveniPIR[2], 0x81);
    EXPECT_EQ(model.NastaveniPIR[4], 0x0A);
    model.Write();
    EXPECT_EQ(ObjectStates(), (std::vector<int32_t>{msChange, msRead, msChange}));
    EXPECT_EQ(luvo->ObjectOfIndex(2)->MemConfig[3], 0x07);
    EXPECT_EQ(luvo->ObjectOfIndex(2)->MemConfig[4], 0x04);
}

// Going to msPresent is the request to read the memory again. It is made only online, and not when
// the state says that a change is waiting or being written, since a read would then lose that
// change.
TEST_F(LuvoSetupModelTest, OnlineOpeningAndViewerReadTheConfigurationMemoryButKeepAPendingWrite) {
    struct Case {
        bool online;
        int32_t state;
        int32_t after;
    };
    const Case cases[] = {
        {true, msRead, msPresent},     {true, 0, msPresent},           {true, msChange, msChange},
        {true, msToWrite, msToWrite},  {true, msWriting, msWriting},   {false, msRead, msRead},
    };
    for (const Case& c : cases) {
        luvo->MemConfig.State = c.state;
        TLuvoSetupModel model = Opened(c.online);
        EXPECT_EQ(luvo->MemConfig.State, c.after) << c.online << " " << c.state;
        // Opening may already have moved the state, so it is set again to check the viewer's
        // request on its own.
        luvo->MemConfig.State = c.state;
        model.RequestCfgMemView();
        EXPECT_EQ(luvo->MemConfig.State, c.after) << "viewer " << c.online << " " << c.state;
        // The wish to view is remembered even when no read was requested, as in the offline case.
        EXPECT_TRUE(model.ShowCfgMem);
    }

    // The viewer opens once, when the memory has been read.
    luvo->MemConfig.State = msRead;
    TLuvoSetupModel model = Opened(true);
    EXPECT_FALSE(model.CfgMemViewReady()) << "not asked for";
    model.RequestCfgMemView();
    EXPECT_FALSE(model.CfgMemViewReady()) << "still reading";
    // Stands for the end of the transfer. The next CfgMemViewReady answers true and clears
    // ShowCfgMem, so a page that polls it opens the viewer a single time.
    luvo->MemConfig.State = msRead;
    EXPECT_TRUE(model.CfgMemViewReady());
    EXPECT_FALSE(model.ShowCfgMem);
    EXPECT_FALSE(model.CfgMemViewReady());
}

}  // namespace

}  // namespace VORNA_UNITY_ID
