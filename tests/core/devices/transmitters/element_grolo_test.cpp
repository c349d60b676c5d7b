// The gateway group: its destination and keyboard-emulator channels, the key codes of the
// emulator's sub-channels in link texts and in the panel, and no setup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devices/transmitters/element_grolo.h"
#include "core/model/message_port.h"
#include "core/setup/uni_sens_grafika.h"
#include "tests/core/devices/transmitters/transmitter_family_fixture.h"
#include "tests/support/fake_ports.h"

namespace VORNA_UNITY_ID {

namespace {

// Checks a gateway with two channels: object 0 sends to a destination and object 1 emulates a
// keyboard. A link to the keyboard carries a 16-bit key code, which the texts and the panel match
// against the sub-channels set on that object. Tests therefore add sub-channels before they ask
// for a named code or for the panel's list. The setup dialog is refused even when one is
// registered.
constexpr const char* kPath = "Gatix/KBEmulator/Sens/";

class GroloTest : public TransmitterFamilyTest {
protected:
    // Built with the fixture object, before SetUp runs; the object types are therefore set
    // afterwards, in SetUp.
    std::unique_ptr<TTOLKElementGrolo> e = Device<TTOLKElementGrolo>(0xE00010, 2, ectGrolo);
    TTOLKObject* Dest() { return e->ObjectOfIndex(0); }
    TTOLKObject* Keyboard() { return e->ObjectOfIndex(1); }

    void SetUp() override {
        TransmitterFamilyTest::SetUp();
        Dest()->ObjType = 77;
        Keyboard()->ObjType = 104;
    }
    // ZapisSnimacData fills in the transmitter's half first, then the code overwrites bytes 5 and
    // 6, high byte first: 0x0305 becomes 0x03, 0x05. In the other order the default could replace
    // the code.
    TTOLKTxRec* RecordWithCode(int32_t code) {
        TTOLKTxRec* record = NewRecord();
        e->ZapisSnimacData(Keyboard(), record);
        record->Data()[5] = static_cast<uint8_t>(code >> 8);
        record->Data()[6] = static_cast<uint8_t>(code);
        return record;
    }
};

TEST_F(GroloTest, ChannelsSendDestinationAndKeyCodes) {
    EXPECT_EQ(e->DejTyp(Dest(), true), 77);
    EXPECT_EQ(e->DejTyp(Dest(), false), 13);
    EXPECT_EQ(e->DejTyp(Keyboard(), true), 104);
    EXPECT_EQ(e->DejTyp(Keyboard(), false), 1);
    // An object outside the two known channels, belonging to no device. It gets the fixed type 96
    // and not its own ObjType 5.
    TTOLKObject other;
    other.Index = 2;
    other.ObjType = 5;
    EXPECT_EQ(e->DejTyp(&other, true), 96);
    EXPECT_EQ(e->DejTyp(&other, false), -1);
    EXPECT_EQ(e->DejTyp(nullptr, true), -1);
}

TEST_F(GroloTest, LinkTextsNameTheKeyCode) {
    // Two entries make sure that the text is chosen by code and not by position; the record asks
    // for the second one.
    Keyboard()->SetSubChannel(0x0102, 104, "Scene 2");
    Keyboard()->SetSubChannel(0x0305, 104, "Blinds down");
    TTOLKTxRec* record = RecordWithCode(0x0305);
    EXPECT_EQ(e->DejVstupPopis(Keyboard(), record),
              "[Blinds down] " + TUniSensGrafika::DejVstupPopis(Keyboard(), record, 0x03024F01, kPath));
    TTOLKTxRec* unknown = RecordWithCode(0x0306);
    EXPECT_EQ(e->DejVstupPopis(Keyboard(), unknown),
              TUniSensGrafika::DejVstupPopis(Keyboard(), unknown, 0x03424F01, kPath))
        << "a code without a sub-channel: the plain condition";
    EXPECT_EQ(e->DejVstupPopis(Dest(), record), "DEST");
    TTOLKObject other;
    other.ObjType = 5;
    EXPECT_EQ(e->DejVstupPopis(&other, record), "?");
    EXPECT_EQ(e->DejVstupPopis(nullptr, record), "?");
}

TEST_F(GroloTest, PanelOffersTheEmulatorsCodes) {
    FakeSensPanelPort& panels = InstallFakeSensPanels();
    TTOLKTxRec* record = RecordWithCode(0x0102);
    // Refused before anything is built, which the count of created panels confirms.
    EXPECT_EQ(e->GenerujSnimacPanel(nullptr, Dest(), record, 0), -1) << "the destination has no panel";
    EXPECT_EQ(panels.created, 0);

    ASSERT_EQ(e->GenerujSnimacPanel(nullptr, Keyboard(), record, 0), 1);
    EXPECT_TRUE(panels.lastSetup.CodeItems.empty()) << "an emulator without sub-channels";
    EXPECT_EQ(panels.lastSetup.Aspect100, 151) << "the wide gateway picture of family E0";

    Keyboard()->SetSubChannel(0x0102, 104, "Scene 2");
    Keyboard()->SetSubChannel(0x0305, 104, "Blinds down");
    ASSERT_EQ(e->GenerujSnimacPanel(nullptr, Keyboard(), record, 0), 1);
    // The expected items put the object type above the 16-bit code: 104 is 0x68, so code 0x0102
    // gives 0x680102. Their order is the one in which the sub-channels were set.
    EXPECT_EQ(panels.lastSetup.SensType, 0x03420F01);
    EXPECT_EQ(panels.lastSetup.LngPath, kPath);
    EXPECT_EQ(panels.lastSetup.CodeItems,
              (std::vector<TSensItem>{{"Scene 2", 0x680102}, {"Blinds down", 0x680305}}));
    EXPECT_EQ(e->UvolniSnimacPanel(), 1);

    // The same panel on an ID that starts with 0xD2 gets the normal aspect of 100, so the 151
    // above depends on the ID's family.
    auto other = Device<TTOLKElementGrolo>(0xD20010, 2, ectGrolo);
    other->ObjectOfIndex(1)->ObjType = 104;
    ASSERT_EQ(other->GenerujSnimacPanel(nullptr, other->ObjectOfIndex(1), record, 0), 1);
    EXPECT_EQ(panels.lastSetup.Aspect100, 100);
}

TEST_F(GroloTest, NamesAndSetup) {
    e->NastavNazev(1, "Gateway 1");
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Gateway 1") << "every label is the device's";
    EXPECT_EQ(e->MemOBJName.State, msRead);
    // Index 257 is 256 plus channel 1. Taking the text from the base class keeps the test
    // independent of its wording.
    const std::string info = e->TTOLKElement::Nazev(257, false, false, false);
    EXPECT_EQ(e->Nazev(1, false, false, false), info);
    EXPECT_EQ(e->Nazev(1, false, false, true), "Gateway 1 - " + info);

    bool opened = false;
    // The registered dialog would answer mrOk, so any other result must come from the device
    // itself, before the dialog is called.
    Ctx().settingsDialogs.Register(ectGrolo, [&](TTOLKElement&, bool, int32_t) {
        opened = true;
        return mrOk;
    });
    EXPECT_NE(e->Nastaveni(false, 0), mrOk);
    EXPECT_FALSE(opened);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
