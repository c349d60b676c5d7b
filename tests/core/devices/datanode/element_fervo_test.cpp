// The floor-heating regulator element: names by firmware generation, the device-only label and
// placement, relay links and their texts, message types, the state text of the temperature and
// the transmitter panel of its analog objects.
#include "core/devices/datanode/element_fervo.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/app/init_element.h"
#include "core/devices/actor_link_editors.h"
#include "core/devices/datanode/fervo_tables.h"
#include "core/model/element_class_type.h"
#include "core/model/language.h"
#include "core/model/link_record_state.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "core/model/value_texts.h"
#include "core/setup/uni_sens_grafika.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/fake_ports.h"
#include "tests/support/fake_transmitter.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Regulators are built on request because firmware version and relay type change the behaviour
// under test. The transmitter is shared within a test and owns the button that the raw pointer
// refers to.
class FervoTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    // Relay (object 0, reading as relayType), floor temperature (1), humidity (2), an input (3),
    // and outputs of types 48 and 63 (4, 5).
    static std::unique_ptr<TTOLKElementFervo> Regulator(int32_t fwVer = 31, uint8_t relayType = 0) {
        ActorDeviceSpec spec;
        spec.id = 0xB60000;
        spec.classType = ectFervo;
        spec.fwVer = fwVer;
        // Position is the object index. The relay's type is a parameter because both 0 and 17 have
        // to behave as a relay.
        spec.channels = {{relayType, 0x80}, {80, 0x80}, {81, 0x80}, {68, 0x80}, {48, 0x00}, {63, 0x00}};
        return MakeActorDevice<TTOLKElementFervo>(spec);
    }

    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    TTOLKObject* button = tx->ObjectOfIndex(1);
};

TEST_F(FervoTest, ObjectNamesByFirmwareGeneration) {
    auto first = Regulator(31);
    auto second = Regulator(32);
    // The two versions sit on either side of the switch, 31 being the last of the first generation
    // and 32 the first of the second. A device that took its version from elsewhere would make the
    // comparisons meaningless.
    ASSERT_EQ(first->FWVer, 31);
    // The keys stand in object index order. From version 32 only indexes 0 and 1 have names, and
    // floor temperature moves from index 3 to index 1.
    const char* firstKeys[] = {"Relay",         "AmbientTemp",       "AmbientRH",   "FloorTemp",
                               "FloorProtectLimit", "OfflineWantedTemp", "OfflineTime", "Load"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(first->Nazev(i, true, false, false), LngText(nullptr, std::string("FERVO/Info/") + firstKeys[i])) << i;
        const std::string secondName = i == 0   ? LngText(nullptr, "FERVO/Info/Relay")
                                       : i == 1 ? LngText(nullptr, "FERVO/Info/FloorTemp")
                                                : "???";
        EXPECT_EQ(second->Nazev(i, true, false, false), secondName) << i;
    }
    // The name appears although no default was asked for, since built-in names don't depend on
    // that argument. The third argument adds the device name in front.
    EXPECT_EQ(first->Nazev(3, false, true, false),
              first->Nazev(-1, false, false, false) + " - " + LngText(nullptr, "FERVO/Info/FloorTemp"));
    EXPECT_EQ(first->Nazev(3, false, false, true), LngText(nullptr, "FERVO/Info/FloorTemp")) << "PreAuto unused";
    // Labels 257 and 258 borrow temperature and humidity names from another device's texts. Their
    // neighbours 256 and 259 fall through to the base class, as the loop below shows.
    EXPECT_EQ(first->Nazev(257, false, false, false), LngText(nullptr, "TTempRH/Info/ObjTypeTemp"));
    EXPECT_EQ(first->Nazev(258, false, false, false), LngText(nullptr, "TTempRH/Info/ObjTypeRH"));
    for (int32_t label : {-1, 8, 63, 255, 256, 259})
        EXPECT_EQ(first->Nazev(label, true, false, false), first->TTOLKElement::Nazev(label, true, false, false)) << label;
}

TEST_F(FervoTest, OnlyTheDeviceCarriesALabelAndAPlacement) {
    auto reg = Regulator();
    EXPECT_EQ(reg->NastavNazev(2, "Bathroom"), 0);
    // Asked of the base class, because the override would answer with the built-in name and hide a
    // label stored by mistake.
    EXPECT_EQ(reg->TTOLKElement::Nazev(2, false, false, false), "") << "nothing stored for an object";
    EXPECT_GE(reg->NastavNazev(-1, "Bathroom"), 0);
    EXPECT_EQ(reg->Nazev(-1, false, false, false), "Bathroom");
    EXPECT_EQ(reg->Nazev(0, false, true, false), "Bathroom - " + LngText(nullptr, "FERVO/Info/Relay"));

    TTOLKPlace* device = reg->TTOLKElement::GetUmisteni(-1, false);
    // The same pointer must come back for an object and for the device, so a change made through
    // either one moves the whole regulator.
    EXPECT_EQ(reg->GetUmisteni(2, false), device);
    EXPECT_EQ(reg->GetUmisteni(-1, false), device);
}

TEST_F(FervoTest, RelayLinksAndTheirTexts) {
    for (uint8_t relayType : {0, 17}) {
        SCOPED_TRACE(int{relayType});
        auto reg = Regulator(31, relayType);
        TTOLKTxRec* rec = reg->NewSens(reg->ObjectOfIndex(0), button);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->State, trsNEWx);
        EXPECT_EQ(rec->GetID(), button->ID);
        // Object 0 sets bit 0, so byte 7 is 1, and the rest of the output's half up to byte 15
        // starts at zero.
        for (int i = 7; i < 16; ++i) EXPECT_EQ(rec->GetRecData(i, 0xFF), i == 7 ? 1u : 0u) << i;
        EXPECT_EQ(reg->NewSens(reg->ObjectOfIndex(1), button), nullptr) << "towards the temperature";
        EXPECT_EQ(reg->NewSens(reg->ObjectOfIndex(4), button), nullptr);
        EXPECT_EQ(reg->NewSens(reg->ObjectOfIndex(0), nullptr), nullptr);
        // Refusal has to come before allocation: a record taken for a rejected link would remain
        // in the device's list as a second entry.
        EXPECT_EQ(reg->FirstTxRec(), rec);
        EXPECT_EQ(rec->Next(), nullptr) << "nothing allocated for the refused links";
    }

    auto reg = Regulator();
    TTOLKTxRec* rec = reg->NewSens(reg->ObjectOfIndex(0), button);
    ASSERT_NE(rec, nullptr);
    const std::string input = tx->DejVstupPopis(button, rec) + " -> ";
    struct Case {
        uint8_t fnc;
        std::string action;
    };
    // Functions 32 and 43 have an action text, while 31 and 44 just outside them have none. An
    // unknown function leaves the arrow with nothing after it rather than failing.
    const Case cases[] = {{32, "ON/OFF"}, {37, "PUSH"}, {43, "ADDTIMER/OFF"}, {31, ""}, {44, ""}, {0xFF, ""}};
    std::string text;
    for (const Case& c : cases) {
        rec->Data()[8] = c.fnc;
        EXPECT_EQ(reg->DejSnimac(rec, button, reg->ObjectOfIndex(0), text), 1);
        EXPECT_EQ(text, input + c.action) << int{c.fnc};
    }
    // The record drives object 0 only, so object 1 gets a negative result, while a missing output
    // gets 0.
    EXPECT_LT(reg->DejSnimac(rec, button, reg->ObjectOfIndex(1), text), 0);
    EXPECT_EQ(reg->DejSnimac(rec, button, nullptr, text), 0);
}

TEST_F(FervoTest, LinkAndSetupDialogsThroughTheRegistry) {
    std::vector<int32_t> opened;
    Ctx().settingsDialogs.RegisterLinkEditor(kRelayLinkEditor, [&](TTOLKElement& prvek, TTOLKTxRec&, TTOLKObject& o) {
        // The sign of the logged ID tells the two dialogs apart: positive for the link editor,
        // negative for the setup dialog.
        opened.push_back(prvek.ID);
        // The value 1 is returned only for the button's ID, so the check below also proves that
        // the transmitter's object was passed on.
        return o.ID == 0x410001 ? 1 : 2;
    });
    Ctx().settingsDialogs.Register(ectFervo, [&](TTOLKElement& e, bool, int32_t) {
        opened.push_back(-e.ID);
        return 7;
    });
    auto reg = Regulator();
    TTOLKTxRec* rec = reg->NewSens(reg->ObjectOfIndex(0), button);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(reg->SensEdit(rec, button), 1);
    EXPECT_EQ(reg->SensEdit(nullptr, button), -1);
    EXPECT_EQ(reg->SensEdit(rec, nullptr), -1);
    EXPECT_EQ(reg->Nastaveni(false, 0), 7);
    reg->MemBase.Length = 10;  // base memory not read: the checks refuse
    EXPECT_EQ(reg->Nastaveni(false, 0), 2);
    // Exactly two entries: the calls with a missing argument and the one refused for its short
    // base memory opened nothing.
    EXPECT_EQ(opened, (std::vector<int32_t>{0xB60000, -0xB60000}));
}

TEST_F(FervoTest, MessageTypesAndAcceptedInputs) {
    auto reg = Regulator();
    struct Case {
        int32_t objType;
        int32_t sent;
        int32_t own;
    };
    // Types 0 and 17 both report 17 as their own, so callers see one kind of relay. Only 80 and 81
    // send a message, of type 6; the input type 68 sends none and has no own type.
    const Case cases[] = {{0, -1, 17}, {17, -1, 17}, {80, 6, 80}, {81, 6, 81}, {48, -1, 48},
                          {53, -1, 53}, {63, -1, 63}, {68, -1, 0},  {1, -1, 0}};
    TTOLKObject* o = reg->ObjectOfIndex(5);
    for (const Case& c : cases) {
        o->ObjType = c.objType;
        EXPECT_EQ(reg->DejTyp(o, false), c.sent) << c.objType;
        EXPECT_EQ(reg->DejTyp(o, true), c.own) << c.objType;
    }
    EXPECT_EQ(reg->DejTyp(nullptr, true), -1);

    // A new regulator is needed because the loop above left object 5 with a different type, which
    // would upset the table below.
    auto fresh = Regulator();
    struct Accept {
        int output;
        std::vector<int32_t> accepted;
    };
    const Accept accepts[] = {
        {0, {0, 1, 2, 3, 4, 5, 6, 7, 13}}, {4, {13}}, {5, {13}}, {1, {}}, {3, {}},
    };
    for (const Accept& a : accepts) {
        std::vector<int32_t> accepted;
        // The scan goes beyond the accepted values at both ends, so an empty list means that each
        // type from -1 to 20 was refused.
        for (int32_t m = -1; m <= 20; ++m) {
            tx->MsgType = m;
            if (fresh->KompatibilniTyp(fresh->ObjectOfIndex(a.output), button)) accepted.push_back(m);
        }
        EXPECT_EQ(accepted, a.accepted) << a.output;
    }
    EXPECT_FALSE(fresh->KompatibilniTyp(nullptr, button));
    EXPECT_FALSE(fresh->KompatibilniTyp(fresh->ObjectOfIndex(0), nullptr));
    // The temperature drives another regulator's relay through its analog messages.
    auto other = Regulator();
    // Object 1 sends type 6, which is in the relay's list, so regulators can be linked to each
    // other without a separate transmitter.
    EXPECT_TRUE(other->KompatibilniTyp(other->ObjectOfIndex(0), fresh->ObjectOfIndex(1)));
}

TEST_F(FervoTest, StateTextOfTheTemperatureWithFlagsAndLoad) {
    auto reg = Regulator();
    Bytes message(12, 0);
    // Byte 0 counts the bytes that follow, so 11 describes these 12. Byte 6 holds the flags: 0x09
    // sets bits 0 and 3, and the later 0x06 sets bits 1 and 2, so each flag is seen in both
    // states.
    message[0] = 11;
    message[1] = 0x06;
    message[6] = 0x09;
    message[10] = 15;
    message[11] = 4;
    // The message is captured by reference, so changing its flag byte later also changes what this
    // yields. The cast is needed only because the panel function takes a non-const object.
    auto panelText = [&](const TTOLKObject* o, int32_t length, int32_t code) {
        return TUniSensGrafika::DejPopisStavuKanalu(const_cast<TTOLKObject*>(o), std::span<const uint8_t>(message),
                                                    length, code, "FERVO/Sens/");
    };
    TTOLKObject* floor = reg->ObjectOfIndex(1);
    const std::string value = panelText(floor, 12, 0x2020006);
    EXPECT_NE(value, "?");
    EXPECT_EQ(reg->DejPopisStavuKanalu(floor, message, 12), value + " {ON,-,-,REG-ON, 1500W}");
    // A length of -1 is worked out from byte 0 as 11 + 1 = 12, so the text has to be the same as
    // with the explicit length.
    EXPECT_EQ(reg->DejPopisStavuKanalu(floor, message, -1), value + " {ON,-,-,REG-ON, 1500W}") << "length in byte 0";
    message[6] = 0x06;
    EXPECT_EQ(reg->DejPopisStavuKanalu(floor, message, 12), panelText(floor, 12, 0x2020006) + " {OFF,OFFLINE,F-OVER,REG-OFF, 1500W}");

    // Another temperature object shows no load; the humidity no flags.
    TTOLKObject* other = reg->ObjectOfIndex(3);
    // Object 3 becomes a temperature by type alone. It gains the flags but not the load, which
    // shows that flags follow the type while the load belongs to object 1.
    other->ObjType = 80;
    EXPECT_EQ(reg->DejPopisStavuKanalu(other, message, 12), panelText(other, 12, 0x2020006) + " {OFF,OFFLINE,F-OVER,REG-OFF,}");
    TTOLKObject* rh = reg->ObjectOfIndex(2);
    EXPECT_EQ(reg->DejPopisStavuKanalu(rh, message, 12), panelText(rh, 12, 0x2030006));
    EXPECT_EQ(reg->DejPopisStavuKanalu(reg->ObjectOfIndex(0), message, 12), "?");
    EXPECT_EQ(reg->DejPopisStavuKanalu(nullptr, message, 12), "?");

    // A short message leaves out what it lacks and reads nothing past its end.
    const Bytes seven(message.begin(), message.begin() + 7);
    // The claimed length is 12 but only seven bytes exist, so the smaller count has to win. Byte 6
    // is just within reach, which leaves the flags readable while value and load are missing.
    EXPECT_EQ(reg->DejPopisStavuKanalu(floor, seven, 12), "? {OFF,OFFLINE,F-OVER,REG-OFF,}");
    EXPECT_EQ(reg->DejPopisStavuKanalu(floor, message, 10), "? {OFF,OFFLINE,F-OVER,REG-OFF,}");
    // Length 6 ends before byte 6, so the flags go as well and only the question mark remains.
    EXPECT_EQ(reg->DejPopisStavuKanalu(floor, message, 6), "?");
    EXPECT_EQ(reg->DejPopisStavuKanalu(floor, Bytes{}, -1), "?");
}

// The regulator's analog objects as the transmitters of another device's links.
class FervoTransmitter : public FervoTest {
protected:
    FakeSensPanelPort& panels = InstallFakeSensPanels();
    // The source lends its objects as transmitters and owns the panel, while the receiver holds
    // the link record in its own memory.
    std::unique_ptr<TTOLKElementFervo> src = Regulator();
    std::unique_ptr<TTOLKElementFervo> receiver = Regulator();
};

TEST_F(FervoTransmitter, PanelsOfTheAnalogObjectsAndTheInput) {
    TTOLKObject* floor = src->ObjectOfIndex(1);
    TTOLKTxRec* rec = receiver->NewSens(receiver->ObjectOfIndex(0), floor);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->GetID(), floor->ID);
    EXPECT_EQ(rec->GetRecData(3, 0x10), 0u) << "a new link starts without acknowledgement";

    struct Case {
        int index;
        int32_t sensType;
        std::optional<std::string> unit;
    };
    // The panel codes have 0F where the state text codes have 00, so one can't be reused for the
    // other. The input still gets a panel, but with code 0 and no unit text.
    const Case cases[] = {
        {1, 0x2020F06, UnitCodeToStr(4, 3)},
        {2, 0x2030F06, UnitCodeToStr(2, 3)},
        {3, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(src->GenerujSnimacPanel(nullptr, src->ObjectOfIndex(c.index), rec, 0), 1) << c.index;
        EXPECT_EQ(panels.lastSetup.SensType, c.sensType) << c.index;
        EXPECT_EQ(panels.lastSetup.LngPath, "FERVO/Sens/");
        EXPECT_EQ(panels.lastSetup.UnitText, c.unit) << c.index;
        EXPECT_EQ(panels.lastSetup.Aspect100, 100);
    }
    // Read before the release, because the panel itself is gone afterwards.
    const auto freed = panels.last->freed;
    EXPECT_EQ(src->UvolniSnimacPanel(), 1);
    EXPECT_TRUE(*freed);
    EXPECT_EQ(src->UvolniSnimacPanel(), src->TTOLKElement::UvolniSnimacPanel());

    const int built = panels.created;
    // An object without a panel answers 255 here, and the counter shows that nothing was created
    // on the way.
    EXPECT_EQ(src->GenerujSnimacPanel(nullptr, src->ObjectOfIndex(0), rec, 0), 255) << "the relay";
    EXPECT_EQ(src->GenerujSnimacPanel(nullptr, src->ObjectOfIndex(4), rec, 0), 255);
    EXPECT_EQ(panels.created, built);
    EXPECT_FALSE(src->SensGrafika);

    EXPECT_EQ(src->DejVstupPopis(floor, rec), TUniSensGrafika::DejVstupPopis(floor, rec, 0x2020F06, "FERVO/Sens/"));
    EXPECT_EQ(src->DejVstupPopis(src->ObjectOfIndex(0), rec), "?");
    EXPECT_EQ(src->DejVstupPopis(nullptr, rec), "?");
}

TEST_F(FervoTransmitter, NewTransmitterHalfClearsTheAcknowledgement) {
    TTOLKObject* floor = src->ObjectOfIndex(1);
    TTOLKTxRec record;
    // The record stands alone with its own 16 zeroed bytes, so the result depends on nothing but
    // the call being tested.
    record.SetOwnData(Bytes(16, 0));
    EXPECT_EQ(src->ZapisSnimacData(floor, &record), 1);
    TTOLKTxRec expected;
    expected.SetOwnData(Bytes(16, 0));
    TUniSensGrafika::TxRecNew(floor, &expected);
    // 0xEF clears bit 0x10, the acknowledgement, and keeps the other bits. The expected half is
    // thus the common default for a new link with this one change.
    expected.Data()[3] &= 0xEF;
    // Only bytes 0 to 6 are compared, as they are the transmitter's half; from byte 7 on the
    // record belongs to the output.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(record.Data()[i], expected.Data()[i]) << i;

    // With the panel open, the panel writes its own record, acknowledgement included.
    ASSERT_EQ(src->GenerujSnimacPanel(nullptr, floor, &record, 0), 1);
    record.Data()[3] |= 0x10;
    EXPECT_EQ(src->ZapisSnimacData(floor, &record), 1);
    EXPECT_EQ(record.GetRecData(3, 0x10), 0x10u);
    src->UvolniSnimacPanel();
    // Runs after the release, so this is the path without a panel; a missing record counts as
    // success.
    EXPECT_EQ(src->ZapisSnimacData(floor, nullptr), 1) << "no record: nothing written";
}

TEST(FervoFactory, RowCreatesTheRegulatorWithItsRelay) {
    // The rows are shared by the whole program, so the table is emptied first and only the row
    // added below can match.
    TTOLKInitElement::ClearInitElements();
    TTOLKInitElement::AddByStr("ectFervo,$FF0000,$B60000,$00000020,$000000,$00FFFF,$00010800,,*,\"\",,"
                               ";OC0S3$2=0080;OC1S3$2=5080;");
    // Firmware 0x20 is 32, the second generation, so the row's two configured objects are the
    // relay and the temperature.
    const auto element = TTOLKInitElement::NewElement(0xB60000, 0x00000020);
    ASSERT_NE(element, nullptr);
    auto* reg = dynamic_cast<TTOLKElementFervo*>(element.get());
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->ElementClassType, ectFervo);
    ASSERT_NE(reg->ObjectOfIndex(1), nullptr);
    EXPECT_EQ(reg->DejTyp(reg->ObjectOfIndex(0), true), 17) << "the relay reads as type 0";
    EXPECT_EQ(reg->DejTyp(reg->ObjectOfIndex(1), false), 6);
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(reg->Nazev(i, true, true, false).empty()) << i;
    TTOLKInitElement::ClearInitElements();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
