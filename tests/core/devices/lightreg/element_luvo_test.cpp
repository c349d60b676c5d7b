// The first-generation presence and light sensor element: new links and their editors, names,
// message types, firmware flags, base numbers, link texts, the transmitter panel and settings.
#include "core/devices/lightreg/element_luvo.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/lightreg/luvo2_sens_model.h"
#include "core/devices/lightreg/luvo_regli_sens_model.h"
#include "core/devices/lightreg/luvo_sens_model.h"
#include "core/devices/lightreg/regli_sens_model.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/link_record_state.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "core/model/value_texts.h"
#include "core/setup/uni_sens_grafika.h"
#include "tests/core/devices/lightreg/luvo_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/fake_ports.h"
#include "tests/support/fake_transmitter.h"

namespace VORNA_UNITY_ID {

namespace {

// Reads count bytes of a link record from position first. The tests use it for bytes 8 to 15, the
// action; byte 7 before them holds the target mask.
std::vector<uint8_t> Bytes(const TTOLKTxRec& rec, int first, int count) {
    std::vector<uint8_t> bytes;
    for (int i = first; i < first + count; ++i) bytes.push_back(static_cast<uint8_t>(rec.GetRecData(i, 0xFF)));
    return bytes;
}

// Receiver and transmitter for the link tests: luvo has the PIR at index 0, the light sensor at 1
// and the regulator at 2, and button is an object of the separate device tx. Both devices are
// built before SetUp loads the language.
class LuvoTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    std::unique_ptr<TTOLKElementLuvo> luvo = MakeLuvoDevice();
    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    // Points into tx, so tx has to be declared, and thus constructed, before it.
    TTOLKObject* button = tx->ObjectOfIndex(1);
};

// NewSens fills a record from both sides: the receiver sets the target mask and the default
// action, and the transmitter adds its ID. A refused link must leave the link memory as it was.
TEST_F(LuvoTest, NewLinkTakesTheDefaultsOfItsTarget) {
    struct Case {
        int index;
        std::vector<uint8_t> action;
    };
    const Case cases[] = {
        {0, {0x60, 0xC0, 0, 0, 0, 0, 0, 0}},
        {1, {0, 0, 0, 0, 0, 0, 0, 0}},
        {2, {0x71, 0x00, 0xB9, 0xA0, 0x04, 0x02, 0x4B, 0x41}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        TTOLKTxRec* rec = luvo->NewSens(luvo->ObjectOfIndex(c.index), button);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->State, trsNEWx);
        EXPECT_EQ(rec->GetID(), button->ID) << "the transmitter wrote its half";
        // One bit per object: indexes 0, 1 and 2 give 0x01, 0x02 and 0x04.
        EXPECT_EQ(rec->GetRecData(7, 0xFF), 1u << c.index);
        EXPECT_EQ(Bytes(*rec, 8, 8), c.action);
    }
    // A regulator at another index still gets its own bit.
    luvo->ObjectOfIndex(1)->ObjType = TTOLKElementLuvo::kObjRegulator;
    // Mask and action have different sources: the mask 0x02 comes from index 1, while function
    // 0x71 comes from the regulator type just assigned.
    TTOLKTxRec* moved = luvo->NewSens(luvo->ObjectOfIndex(1), button);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetRecData(7, 0xFF), 0x02u);
    EXPECT_EQ(moved->GetRecData(8, 0xFF), 0x71u);

    EXPECT_EQ(luvo->NewSens(luvo->ObjectOfIndex(2), nullptr), nullptr) << "no transmitter";
    auto full = MakeLuvoDevice();
    // One record takes 16 bytes, so the first link fills this memory and the second has nowhere to
    // go.
    SetReadMemory(full->MemTx, std::vector<uint8_t>(16, 0xFF));  // room for one record
    ASSERT_NE(full->NewSens(full->ObjectOfIndex(2), button), nullptr);
    // A copy taken after the first link, so the comparison below would catch a refused link that
    // had already written part of its record.
    const std::vector<uint8_t> before = full->MemTx.Mem;
    EXPECT_EQ(full->NewSens(full->ObjectOfIndex(0), button), nullptr) << "link memory full";
    EXPECT_EQ(full->MemTx.Mem, before);
}

// SensEdit opens an editor only if the record's mask names exactly one existing object, that
// object is a regulator or a PIR, and the record is not marked for removal.
TEST_F(LuvoTest, LinkEditorsOpenOnlyForOneTargetObject) {
    std::vector<std::string> opened;
    // Registers an editor that logs its name and returns a chosen result. The callback keeps name
    // and result by value because it runs long after this helper has returned; opened is held by
    // reference and must outlive the calls.
    const auto editor = [&opened](const char* name, int32_t result) {
        Ctx().settingsDialogs.RegisterLinkEditor(name, [&opened, name, result](TTOLKElement& prvek, TTOLKTxRec& rec,
                                                                               TTOLKObject& sens) {
            // The record handed to the editor must belong to the element being edited.
            EXPECT_EQ(rec.Prvek, &prvek);
            EXPECT_NE(&sens, nullptr);
            opened.emplace_back(name);
            return result;
        });
    };
    // One link for each object, made before any editor is registered, as NewSens does not need
    // one.
    TTOLKTxRec* pirLink = luvo->NewSens(luvo->ObjectOfIndex(0), button);
    TTOLKTxRec* lightLink = luvo->NewSens(luvo->ObjectOfIndex(1), button);
    TTOLKTxRec* regLink = luvo->NewSens(luvo->ObjectOfIndex(2), button);
    ASSERT_TRUE(pirLink && lightLink && regLink);

    // Until the editors are registered the registry answers (and says so to the user).
    EXPECT_EQ(luvo->SensEdit(regLink, button), -1);
    editor(TTOLKElementLuvo::kRegulatorLinkEditor, 1);
    editor(TTOLKElementLuvo::kPirLinkEditor, 2);
    EXPECT_EQ(luvo->SensEdit(regLink, button), 1);
    EXPECT_EQ(luvo->SensEdit(pirLink, button), 2);
    EXPECT_EQ(luvo->SensEdit(lightLink, button), -1) << "the light sensor has no link editor";
    EXPECT_EQ(luvo->SensEdit(nullptr, button), -1);
    EXPECT_EQ(luvo->SensEdit(regLink, nullptr), -1);

    struct Refusal {
        uint8_t mask;
        int32_t state;
        const char* why;
    };
    // Each row spoils one thing. Mask 0x05 has bits 0 and 2 set, 0x00 none, 0x10 points past the
    // four possible objects, and 0x08 names object 3, which a device with three objects lacks. The
    // last two rows keep the valid mask 0x04 and change only the state.
    const Refusal refusals[] = {
        {0x05, trsNEWx, "two outputs"},
        {0x00, trsNEWx, "no output"},
        {0x10, trsNEWx, "object 4 is none of the four"},
        {0x08, trsNEWx, "no object 3"},
        {0x04, trsDELE, "deleted"},
        {0x04, trsTOER, "to be erased"},
    };
    for (const Refusal& r : refusals) {
        // Mask and state are both written for each row, so nothing carries over from the row
        // before.
        regLink->Data()[7] = r.mask;
        regLink->State = r.state;
        EXPECT_EQ(luvo->SensEdit(regLink, button), -1) << r.why;
    }
    regLink->State = trsNEWx;
    regLink->Data()[7] = 0x04;

    // Object 3 may be edited when it is a regulator or a PIR.
    auto four = MakeLuvoDevice();
    // Raising ObjNum alone does not provide the object; CheckObjectCount brings the object list in
    // line with the new count, and only then is index 3 looked up.
    four->ObjNum = 4;
    four->CheckObjectCount(false, true, false);
    TTOLKObject* third = four->ObjectOfIndex(3);
    ASSERT_NE(third, nullptr);
    TTOLKTxRec* link3 = four->NewSens(four->ObjectOfIndex(2), button);
    ASSERT_NE(link3, nullptr);
    // The link was made for object 2 and is redirected by hand: 0x08 is the bit of object 3.
    link3->Data()[7] = 0x08;
    // The same record is tried against four types of object 3: 83 and 4 are refused, 19 opens the
    // regulator editor and 67 the PIR editor.
    for (const int32_t type : {83, 4, 19, 67}) {
        third->ObjType = type;
        const int32_t expected = type == 19 ? 1 : type == 67 ? 2 : -1;
        EXPECT_EQ(four->SensEdit(link3, button), expected) << type;
    }
    // Four entries for four successful calls, in their order: regulator and PIR on the first
    // device, then the same pair on the four-object one. None of the refusals added a line.
    EXPECT_EQ(opened, (std::vector<std::string>{TTOLKElementLuvo::kRegulatorLinkEditor,
                                                TTOLKElementLuvo::kPirLinkEditor,
                                                TTOLKElementLuvo::kRegulatorLinkEditor,
                                                TTOLKElementLuvo::kPirLinkEditor}));
}

// Nazev answers for an object with the name of its type. The device's own name, stored under -1,
// appears only for label -1 or as a prefix.
TEST_F(LuvoTest, NamesAreTheObjectTypes) {
    ASSERT_GE(luvo->NastavNazev(-1, "Hall"), 0);
    ASSERT_GE(luvo->NastavNazev(0, "Hall PIR"), 0);
    const std::string pir = LngText(nullptr, "Luvo/Info/ObjTypePir");
    const std::string light = LngText(nullptr, "Luvo/Info/ObjTypeLight");
    const std::string regulator = LngText(nullptr, "Luvo/Info/ObjTypeRegli");
    ASSERT_FALSE(pir.empty());
    struct Case {
        int32_t label;
        bool preEn;
        bool preAuto;
        std::string name;
    };
    // Either prefix flag is enough to put "Hall - " before an object's type. Labels from 256 up
    // give the bare type name of object label - 256 and ignore both flags: 257 with both set is
    // still just the light sensor's type. Indexes beyond the three objects give "?".
    const Case cases[] = {
        {0, false, false, pir},  // a stored object name is never shown
        {1, false, false, light},
        {2, false, false, regulator},
        {3, false, false, "?"},
        {1, false, true, "Hall - " + light},
        {2, true, false, "Hall - " + regulator},
        {256, false, false, pir},
        {257, true, true, light},
        {258, false, false, regulator},
        {259, false, false, "?"},
        {1000, false, false, "?"},
        {-1, false, false, "Hall"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(luvo->Nazev(c.label, false, c.preEn, c.preAuto), c.name) << c.label << c.preEn << c.preAuto;
    // 255 lies just under the range of type labels and is left to the base class.
    EXPECT_EQ(luvo->Nazev(255, false, false, false), luvo->TTOLKElement::Nazev(255, false, false, false));
}

// DejTyp with true gives the object type, with false the type of message the object sends.
// KompatibilniTyp works on the message type of the transmitter and the kind of the receiving
// object.
TEST_F(LuvoTest, MessageTypesAndCompatibleTransmitters) {
    struct Case {
        int index;
        int32_t objType;
        int32_t msgType;
    };
    // Object type and message type pair up as 67 with 2, 83 with 6 and 19 with 4.
    for (const Case& c : {Case{0, 67, 2}, Case{1, 83, 6}, Case{2, 19, 4}}) {
        EXPECT_EQ(luvo->DejTyp(luvo->ObjectOfIndex(c.index), true), c.objType) << c.index;
        EXPECT_EQ(luvo->DejTyp(luvo->ObjectOfIndex(c.index), false), c.msgType) << c.index;
    }
    EXPECT_EQ(luvo->DejTyp(nullptr, true), -1);
    // A free-standing object with a type outside the family: asked for its object type the element
    // answers 96, asked for a message type -1.
    TTOLKObject other;
    other.ObjType = 4;
    EXPECT_EQ(luvo->DejTyp(&other, true), 96);
    EXPECT_EQ(luvo->DejTyp(&other, false), -1);

    // A button (message type 0..7) may drive the PIR and the regulator, not the light sensor; a
    // state message (13) any of them.
    auto source = MakeLuvoDevice(0x940202);
    TTOLKObject* light = source->ObjectOfIndex(1);  // message type 6
    for (const int index : {0, 2}) {
        EXPECT_TRUE(luvo->KompatibilniTyp(luvo->ObjectOfIndex(index), button)) << index;
        EXPECT_TRUE(luvo->KompatibilniTyp(luvo->ObjectOfIndex(index), light)) << index;
    }
    EXPECT_FALSE(luvo->KompatibilniTyp(luvo->ObjectOfIndex(1), button));
    EXPECT_FALSE(luvo->KompatibilniTyp(luvo->ObjectOfIndex(1), light));
    // This sets the object type and not the message type, so it does not turn the object into a
    // sender of state messages. The regulator, which accepted it with message type 6, now refuses
    // it.
    light->ObjType = 13;  // no type of the family: no message type
    EXPECT_FALSE(luvo->KompatibilniTyp(luvo->ObjectOfIndex(2), light));
    EXPECT_FALSE(luvo->KompatibilniTyp(nullptr, button));
    EXPECT_FALSE(luvo->KompatibilniTyp(luvo->ObjectOfIndex(0), nullptr));
}

TEST_F(LuvoTest, LightSensorTakesOnlyStateMessagesAndItsLinksStayUnedited) {
    auto state = MakeFakeTransmitter(0x420000, 1);
    // MsgType of the fake device can be changed at will, so one transmitter object serves for all
    // the message types tried below.
    state->MsgType = 13;
    TTOLKObject* stateObj = state->ObjectOfIndex(0);
    TTOLKObject* light = luvo->ObjectOfIndex(1);
    EXPECT_TRUE(luvo->KompatibilniTyp(light, stateObj));
    // The values sit on the edges of the ranges: 0 and 7 bound the group a regulator accepts, 8 is
    // the first beyond it, and 12 and 14 are the neighbours of 13.
    for (const int32_t msgType : {0, 4, 7, 8, 12, 14}) {
        state->MsgType = msgType;
        EXPECT_FALSE(luvo->KompatibilniTyp(light, stateObj)) << msgType;
        EXPECT_EQ(luvo->KompatibilniTyp(luvo->ObjectOfIndex(2), stateObj), msgType <= 7) << msgType;
    }
    // Back to the accepted type, so that the link below is made by a permitted transmitter.
    state->MsgType = 13;
    // With a PIR editor registered, the -1 at the end cannot come from that editor being absent.
    Ctx().settingsDialogs.RegisterLinkEditor(TTOLKElementLuvo::kPirLinkEditor,
                                             [](TTOLKElement&, TTOLKTxRec&, TTOLKObject&) { return 1; });
    TTOLKTxRec* rec = luvo->NewSens(light, stateObj);
    ASSERT_NE(rec, nullptr);
    // Bit 1 for the light sensor at index 1. The action stays zero even for a transmitter the
    // sensor accepts.
    EXPECT_EQ(rec->GetRecData(7, 0xFF), 0x02u);
    EXPECT_EQ(Bytes(*rec, 8, 8), std::vector<uint8_t>(8, 0));
    EXPECT_EQ(luvo->SensEdit(rec, stateObj), -1);
}

// GetFWParams always drops flag 0x200 here. A device of families 0x94, 0x95 or 0x97 with at least
// 31 configuration bytes also takes its version from byte 30 and gains flag 0x40.
TEST_F(LuvoTest, FirmwareFlagsFromTheConfigurationMemory) {
    struct Case {
        int32_t id;
        size_t configBytes;
        bool sensorVersion;
    };
    // 31 bytes are needed for byte 30 to exist, so 30 and 0 fall short. The last row has enough
    // bytes but an ID of another family.
    const Case cases[] = {
        {0x950101, 31, true}, {0x940101, 32, true}, {0x970101, 31, true},
        {0x950101, 30, false}, {0x950101, 0, false}, {0x980101, 32, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << " " << c.configBytes);
        auto e = MakeLuvoDevice(c.id);
        std::vector<uint8_t> config(c.configBytes, 0);
        // Guarded because the shorter images have no byte 30 to write to.
        if (c.configBytes > 30) config[30] = 0x21;
        SetReadMemory(e->MemConfig, config);
        e->FW2Ver = 0x77;
        // The base version runs first, and its flags and FW2Ver are kept as the reference. The
        // override is then judged by what it changes against them.
        const uint32_t base = e->TTOLKElement::GetFWParams(true);
        const int32_t baseFw2 = e->FW2Ver;
        // Set to something other than zero so that the 0 expected later proves the call cleared
        // it.
        e->FWAblePNEdit = 5;
        const uint32_t flags = e->GetFWParams(true);
        EXPECT_EQ(flags & 0x200u, 0u) << "no retransmission";
        EXPECT_EQ(e->FWAbleFnc, flags);
        EXPECT_EQ(e->FWAblePNEdit, 0u);
        if (c.sensorVersion) {
            // The version byte moves up one hex digit: 0x21 becomes 0x210.
            EXPECT_EQ(e->FW2Ver, 0x210);
            EXPECT_EQ(flags, (base | 0x40u) & ~0x200u);
        } else {
            EXPECT_EQ(e->FW2Ver, baseFw2) << "as the base set it";
            EXPECT_EQ(flags, base & ~0x200u) << "flag 0x40 as the base set it";
        }
    }
}

// BaseMemNumbersUpdate replaces a stored count above 8 with the element's own count if that is
// within 1 to 8, and otherwise with 3.
TEST_F(LuvoTest, BaseNumbersAboveEightAreMended) {
    struct Case {
        uint8_t ids;
        uint8_t objects;
        int32_t idNum;
        int32_t objNum;
        uint8_t idsAfter;
        uint8_t objectsAfter;
    };
    // Row by row: 9 with an IDNum of 0 becomes 3; 9 and 200 take the usable 2 and 5; 8 and 8 are
    // still valid and stay, although the element's counts are 0; 255 and 9 meet unusable counts of
    // 9 and both become 3.
    const Case cases[] = {
        {9, 3, 0, 3, 3, 3},    {9, 200, 2, 5, 2, 5}, {8, 8, 0, 0, 8, 8},
        {255, 9, 9, 9, 3, 3},
    };
    for (const Case& c : cases) {
        auto e = MakeLuvoDevice();
        e->MemBase.Mem[24] = c.ids;
        e->MemBase.Mem[25] = c.objects;
        e->IDNum = static_cast<uint8_t>(c.idNum);
        e->ObjNum = static_cast<uint8_t>(c.objNum);
        e->BaseMemNumbersUpdate();
        EXPECT_EQ(e->MemBase.Mem[24], c.idsAfter) << int{c.ids};
        EXPECT_EQ(e->MemBase.Mem[25], c.objectsAfter) << int{c.objects};
    }
    auto shortBase = MakeLuvoDevice();
    // 26 bytes do include positions 24 and 25, so it is the length of the image and not a missing
    // byte that keeps the 9 in place.
    SetReadMemory(shortBase->MemBase, std::vector<uint8_t>(26, 9));
    shortBase->BaseMemNumbersUpdate();
    EXPECT_EQ(shortBase->MemBase.Mem[24], 9) << "a base image under 32 bytes stays";
}

TEST_F(LuvoTest, SettingsOpenTheRegisteredDialogAfterTheChecks) {
    // The defaults match no real call: a null element and index -1 mean that the dialog was never
    // entered.
    struct Call {
        TTOLKElement* element = nullptr;
        bool online = false;
        int32_t index = -1;
    } call;
    // Has to come before Register, since afterwards the registry has a dialog for this element
    // class.
    EXPECT_EQ(luvo->Nastaveni(false, 0), -1) << "nothing registered: the registry's answer";
    Ctx().settingsDialogs.Register(ectLuvo, [&call](TTOLKElement& e, bool online, int32_t index) {
        call = {&e, online, index};
        return 1;
    });
    EXPECT_EQ(luvo->Nastaveni(false, 7), 1);
    EXPECT_EQ(call.element, luvo.get());
    EXPECT_FALSE(call.online);
    EXPECT_EQ(call.index, 7);
    // Reset so that a null element after the next call can only mean that the dialog did not run.
    call = {};
    luvo->MemBase.Length = 10;  // the base memory is not read
    EXPECT_EQ(luvo->Nastaveni(false, 0), 2);
    EXPECT_EQ(call.element, nullptr) << "nothing opens";
}

// The sensor as the transmitter of another device's link.
class LuvoTransmitter : public LuvoTest {
protected:
    // The members are initialised in this order: panel port, transmitting device, its PIR, then
    // the link. luvo comes from the base class and therefore already exists when rec is created.
    FakeSensPanelPort& panels = InstallFakeSensPanels();
    std::unique_ptr<TTOLKElementLuvo> src = MakeLuvoDevice(0x950202);
    TTOLKObject* pir = src->ObjectOfIndex(0);
    // The record is kept in luvo's link memory and src only fills the transmitter half, so the two
    // devices play opposite roles in these tests.
    TTOLKTxRec* rec = luvo->NewSens(luvo->ObjectOfIndex(2), pir);
};

// GenerujSnimacPanel hands the panel port a setup whose display code and text path follow the
// object type. For a PIR, its configuration and the record also decide between two layouts.
TEST_F(LuvoTransmitter, PanelDisplayCodesByObject) {
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->GetRecData(4, 0xFF), 0u) << "a PIR condition starts empty";
    struct Case {
        int index;
        int32_t sensType;
        std::string path;
    };
    const Case cases[] = {
        {0, 0x3010802, "RxPir/Sens/"}, {1, 0x3010006, "Light/Sens/"}, {2, 0x3008F04, "Regli/Sens/"}};
    for (const Case& c : cases) {
        EXPECT_EQ(src->GenerujSnimacPanel(nullptr, src->ObjectOfIndex(c.index), rec, 0), 1) << c.index;
        EXPECT_EQ(panels.lastSetup.SensType, c.sensType) << c.index;
        EXPECT_EQ(panels.lastSetup.LngPath, c.path) << c.index;
        EXPECT_EQ(panels.lastSetup.Aspect100, 100);
        // Only the light sensor at index 1 measures something with a unit, so only its setup
        // carries a unit text.
        EXPECT_EQ(panels.lastSetup.UnitText.has_value(), c.index == 1) << c.index;
    }
    EXPECT_EQ(panels.lastSetup.UnitText, std::nullopt);
    src->GenerujSnimacPanel(nullptr, src->ObjectOfIndex(1), rec, 0);
    EXPECT_EQ(panels.lastSetup.UnitText, UnitCodeToStr(6, kUnitTextUnit | kUnitTextPrefix));

    // The simple PIR panel: a configuration under 3 bytes, its byte 2 bit 5, or the record's byte 4 bit 2.
    struct PirCase {
        std::vector<uint8_t> config;
        uint8_t byte4;
        int32_t sensType;
    };
    // The first row is the full panel; each of the others meets one condition for the simple one:
    // two bytes only, 0x20 in byte 2, and 0x04 in the record.
    const PirCase pirCases[] = {
        {{67, 0x80, 0x00}, 0x00, 0x3010802}, {{67, 0x80}, 0x00, 0x3014C02},
        {{67, 0x80, 0x20}, 0x00, 0x3014C02}, {{67, 0x80, 0x00}, 0x04, 0x3014C02},
    };
    for (const PirCase& c : pirCases) {
        // Replaces the whole configuration, so its length changes too, which the two-byte row
        // relies on.
        pir->MemConfig = c.config;
        rec->Data()[4] = c.byte4;
        src->GenerujSnimacPanel(nullptr, pir, rec, 0);
        EXPECT_EQ(panels.lastSetup.SensType, c.sensType) << c.config.size() << " " << int{c.byte4};
    }

    TTOLKObject* regulator = src->ObjectOfIndex(2);
    regulator->ObjType = 4;
    // Compared after the refused call to show that the port was not even asked to create a panel.
    const int built = panels.created;
    EXPECT_EQ(src->GenerujSnimacPanel(nullptr, regulator, rec, 0), -1);
    EXPECT_EQ(panels.created, built) << "no panel for another object type";
    EXPECT_EQ(src->UvolniSnimacPanel(), 1);
    EXPECT_FALSE(src->SensGrafika);

    // Family 0x97 uses a panel of a different shape: the aspect value is 129 instead of 100.
    auto small = MakeLuvoDevice(0x970303);
    small->GenerujSnimacPanel(nullptr, small->ObjectOfIndex(0), rec, 0);
    EXPECT_EQ(panels.lastSetup.Aspect100, 129);
    EXPECT_EQ(small->UvolniSnimacPanel(), 1);
}

// ZapisSnimacData succeeds with and without a panel. The order matters: the panel is released in
// between so that the second call takes the path that writes defaults.
TEST_F(LuvoTransmitter, PanelWritesTheTransmitterHalfWhileItIsShown) {
    ASSERT_NE(rec, nullptr);
    ASSERT_EQ(src->GenerujSnimacPanel(nullptr, pir, rec, 0), 1);
    ASSERT_NE(panels.last, nullptr);
    EXPECT_EQ(src->ZapisSnimacData(pir, rec), 1);
    EXPECT_EQ(src->UvolniSnimacPanel(), 1);
    // Without a panel the defaults are written, the PIR's condition byte cleared.
    rec->Data()[4] = 0x55;
    // The 0x55 placed in byte 4 is there to be overwritten: reading 0 afterwards shows that this
    // call wrote the byte.
    EXPECT_EQ(src->ZapisSnimacData(pir, rec), 1);
    EXPECT_EQ(rec->GetRecData(4, 0xFF), 0u);
}

// The element's text methods pass on to TUniSensGrafika with a display code and path chosen by
// object type, and give "?" when the object or record is null or the type is unknown.
TEST_F(LuvoTransmitter, TextsOfTheLinkAndOfTheInput) {
    ASSERT_NE(rec, nullptr);
    // For texts the PIR uses code 0x3004C02 and not the 0x3010802 of its panel. The light sensor
    // below uses 0x3010006 for both.
    EXPECT_EQ(src->DejVstupPopis(pir, rec), TUniSensGrafika::DejVstupPopis(pir, rec, 0x3004C02, "RxPir/Sens/"));
    TTOLKObject* light = src->ObjectOfIndex(1);
    EXPECT_EQ(src->DejVstupPopis(light, rec), TUniSensGrafika::DejVstupPopis(light, rec, 0x3010006, "Light/Sens/"));
    EXPECT_EQ(src->DejVstupPopis(nullptr, rec), "?");
    EXPECT_EQ(src->DejVstupPopis(pir, nullptr), "?");
    const std::vector<uint8_t> message = {0x02, 0x01, 0x00};
    EXPECT_EQ(src->DejPopisStavuKanalu(pir, message, 3),
              TUniSensGrafika::DejPopisStavuKanalu(pir, message, 3, 0x3004C02, "RxPir/Sens/"));
    EXPECT_EQ(src->DejPopisStavuKanalu(nullptr, message, 3), "?");
    // A type outside the family has no display code, so both text methods fall back to "?".
    TTOLKObject other;
    other.ObjType = 4;
    EXPECT_EQ(src->DejPopisStavuKanalu(&other, message, 3), "?");
    EXPECT_EQ(src->DejVstupPopis(&other, rec), "?");

    // The links grid: input text, " -> " and the function name of byte 8 under "TxFnc".
    std::string text;
    // 3 means that the record targets the given object: its mask is 0x04 and the regulator is
    // index 2.
    EXPECT_EQ(luvo->DejSnimac(rec, pir, luvo->ObjectOfIndex(2), text), 3);
    // The function number is appended to the key in hex, so action byte 0x71 is looked up as
    // "TxFnc71".
    EXPECT_EQ(text, src->DejVstupPopis(pir, rec) + " -> " + LngText(nullptr, "TxFnc71"));
    EXPECT_LT(luvo->DejSnimac(rec, pir, luvo->ObjectOfIndex(0), text), 0) << "not this output";
    // Without a target object there is no mask check and the result is 0, but the text is still
    // produced, which the next steps use.
    EXPECT_EQ(luvo->DejSnimac(rec, pir, nullptr, text), 0);
    rec->Data()[8] = 0xEE;
    luvo->DejSnimac(rec, pir, nullptr, text);
    EXPECT_TRUE(text.ends_with(" -> ?")) << text << ": a function without a name";
}

// Every function the motion and regulator link editors of both sensor generations can write is
// named in the links grid: no "?" and no missing text.
TEST_F(LuvoTransmitter, EveryFunctionTheLinkEditorsWriteHasItsName) {
    ASSERT_NE(rec, nullptr);
    // Function codes from the action tables of all four editor models go into one list; duplicates
    // do no harm, as each code is simply checked again.
    std::vector<int32_t> codes;
    for (const TSensSet& row : TLuvoSensModel::Actions()) codes.push_back(row.FNC);
    for (const TSensSet& row : TLuvo2SensModel::Actions()) codes.push_back(row.FNC);
    for (const TSensSet& row : TLuvoRegliSensModel::Actions()) codes.push_back(row.FNC);
    for (const TSensSet& row : TLuvo2RegliSensModel::Actions()) codes.push_back(row.FNC);
    // With no codes the loop below would pass without checking anything.
    ASSERT_FALSE(codes.empty());
    for (const int32_t code : codes) {
        // Only the function byte is overwritten, so the same record and input text serve for every
        // code.
        rec->Data()[8] = static_cast<uint8_t>(code);
        std::string text;
        luvo->DejSnimac(rec, pir, nullptr, text);
        // The 4 skips the length of " -> ", leaving the function name alone.
        const std::string function = text.substr(text.find(" -> ") + 4);
        EXPECT_NE(function, "?") << "function " << std::hex << code;
        EXPECT_EQ(function.find("???"), std::string::npos) << "function " << std::hex << code;
        EXPECT_FALSE(function.empty()) << "function " << std::hex << code;
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
