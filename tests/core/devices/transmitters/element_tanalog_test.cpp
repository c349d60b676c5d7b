// The analog input transmitter as an element: names and placements of its channels and their
// percentages, message types, texts and panels of its objects, the records a gateway's
// destination gets in its link memory, and the way to its setup dialog.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/transmitters/element_tanalog.h"
#include "core/model/firmware_flags.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "core/model/value_texts.h"
#include "core/setup/uni_sens_grafika.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/fake_ports.h"
#include "tests/support/project_device.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Analog-value configuration of a 0-10 V input sending in volts; percent configuration 0-10 V.
const std::vector<uint8_t> kValueConfig = {0x54, 0x94, 0x21, 0x60, 0x08, 0, 0, 0, 0, 0x0E, 0, 0, 0, 0, 0, 0, 0};
// Byte 0 of either image is what Device() copies into ObjType: 0x58 gives type 88 here, 0x54 gives
// type 84 above.
const std::vector<uint8_t> kPercentConfig = {0x58, 0x80, 0x68, 0x0A, 0, 0, 0, 0, 0, 0, 0x20, 0x41};

// A fresh four-object device for each test, so a test may change types, memories and names without
// restoring them. The device is a member initialiser and therefore exists before SetUp() runs.
class TAnalogTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    // The device as the factory makes it: channels 0 and 1, percentages 2 and 3.
    static std::unique_ptr<TTOLKElementTANALOG> Device(int32_t id = 0x8C0100) {
        auto e = MakeProjectDevice<TTOLKElementTANALOG>(id, 4);
        e->ElementClassType = ectTAnalog;
        // The link memory is 64 bytes, which is room for four 16-byte records; the record test
        // fills it exactly and expects the next request to fail.
        e->MemTx.Mem.assign(64, 0xFF);
        e->MemTx.Length = 64;
        for (int32_t i = 0; i < 4; ++i) {
            TTOLKObject* o = e->ObjectOfIndex(i);
            o->MemConfig = i < 2 ? kValueConfig : kPercentConfig;
            // ObjType has to agree with the image, as the message type is read from ObjType. A
            // test that changes only one of the two gets an object whose type and configuration
            // differ.
            o->ObjType = o->MemConfig[0];
        }
        return e;
    }

    std::unique_ptr<TTOLKElementTANALOG> e = Device();
};

// With true DejTyp gives the message type, with false the group. Only the exact values 84 and 88
// are known: 0xD4 is 0x54 with the top bit set and already counts as unknown, so the bit is not
// masked off.
TEST_F(TAnalogTest, MessageTypesOfTheObjects) {
    const struct {
        int32_t objType;
        int32_t messageType;
        int32_t group;
    } cases[] = {{84, 84, 6}, {88, 88, 4}, {7, 0, -1}, {0xD4, 0, -1}};
    for (const auto& c : cases) {
        // Object 0 keeps its value configuration through all the cases, yet answers 88 once
        // ObjType is 88: the type decides, not byte 0 of the image.
        TTOLKObject* o = e->ObjectOfIndex(0);
        o->ObjType = c.objType;
        EXPECT_EQ(e->DejTyp(o, true), c.messageType) << c.objType;
        EXPECT_EQ(e->DejTyp(o, false), c.group) << c.objType;
    }
    // For no object both questions give -1, whereas an object of unknown type gives message type 0
    // and group -1.
    EXPECT_EQ(e->DejTyp(nullptr, true), -1);
    EXPECT_EQ(e->DejTyp(nullptr, false), -1);
}

// From label 2 on, a name is built when asked for, from the name two labels lower plus " -
// Percentage". Label 3 therefore follows label 1 through its default, its own label and the device
// prefix.
TEST_F(TAnalogTest, ChannelsAndTheirPercentagesAreNamedTogether) {
    // Label -1 stands for the device itself; its name becomes the prefix when the third argument
    // is true.
    e->NastavNazev(-1, "Boiler room");
    EXPECT_EQ(e->Nazev(0, true, false, false), "Input 1");
    EXPECT_EQ(e->Nazev(1, true, false, false), "Input 2");
    EXPECT_EQ(e->Nazev(1, false, false, false), "") << "only a description gets the default";
    EXPECT_EQ(e->Nazev(2, true, false, false), "Input 1 - Percentage");
    EXPECT_EQ(e->Nazev(3, true, true, false), "Boiler room - Input 2 - Percentage");

    ASSERT_GT(e->NastavNazev(1, "Flow"), 0);
    // A label kept for the percent object in the name memory is never shown.
    ASSERT_GT(e->TTOLKElement::NastavNazev(3, "Stale"), 0);
    EXPECT_EQ(e->Nazev(1, true, false, false), "Flow");
    EXPECT_EQ(e->Nazev(3, true, false, false), "Flow - Percentage");
    EXPECT_EQ(e->Nazev(3, false, false, false), "Flow - Percentage");
    // The rule applies repeatedly: 5 takes its name from 3 and 3 from 1, hence the suffix twice.
    // It does not run through the whole range, as label 63 below is left to the common element.
    EXPECT_EQ(e->Nazev(5, true, false, false), "Flow - Percentage - Percentage");
    EXPECT_EQ(e->Nazev(63, true, false, false), e->TTOLKElement::Nazev(63, true, false, false));
}

TEST_F(TAnalogTest, AChannelWithoutLabelKeepsItsDefaultBehindTheDeviceName) {
    // The prefix needs a device name, and the default "Input 1" must still appear behind it
    // although nothing is stored for channel 0.
    e->NastavNazev(-1, "Boiler room");
    EXPECT_EQ(e->Nazev(0, true, true, false), "Boiler room - Input 1");
    e->NastavNazev(0, "Return");
    EXPECT_EQ(e->Nazev(0, true, true, false), "Boiler room - Return");
    EXPECT_EQ(e->Nazev(0, true, false, true), "Return") << "PreAuto alone adds no prefix";
}

TEST_F(TAnalogTest, LabelsAboveTheFirstPercentageAreRefused) {
    // Set to msRead first, so that the msChange seen afterwards can only come from the accepted
    // label.
    e->MemOBJName.State = msRead;
    EXPECT_GT(e->NastavNazev(2, "Level"), 0);
    EXPECT_EQ(e->MemOBJName.State, msChange) << "labels go to the device as the common element's do";

    // The copy is taken after label 2 was stored and the state is reset again, so the checks below
    // see only what the refused label 3 does: -1, no byte changed and nothing marked for sending.
    const std::vector<uint8_t> before = e->MemOBJName.Mem;
    e->MemOBJName.State = msRead;
    EXPECT_EQ(e->NastavNazev(3, "Other"), -1);
    EXPECT_EQ(e->MemOBJName.Mem, before);
    EXPECT_EQ(e->MemOBJName.State, msRead);
}

// Placement pairs differently from naming: only label 3 is redirected to its channel, label 1,
// while label 2 has its own place. Labels 0 to 3 and -1 are the ones a four-object device can
// place.
TEST_F(TAnalogTest, TheSecondPercentageIsPlacedWithItsChannel) {
    TTOLKPlace place;
    place.Enabled = true;
    place.Floor = 2;
    EXPECT_GT(e->NastavUmisteni(3, place), 0);
    // An assertion, because the next line dereferences the pointer.
    ASSERT_NE(e->GetUmisteni(1, true), nullptr);
    EXPECT_EQ(e->GetUmisteni(1, true)->Floor, 2) << "label 3 sets label 1's placement";
    // Pointers are compared, not contents: both labels must lead to the same placement, so a
    // change through one is seen through the other.
    EXPECT_EQ(e->GetUmisteni(3, true), e->GetUmisteni(1, true));
    EXPECT_NE(e->GetUmisteni(2, true), e->GetUmisteni(1, true)) << "label 2 keeps a placement of its own";
    EXPECT_NE(e->GetUmisteni(-1, true), nullptr);
    // Labels beyond the four objects get neither a placement to read nor one to write; 4 and 5 are
    // not redirected to lower labels as their names are.
    for (int32_t label : {4, 5, 7, 62}) {
        EXPECT_EQ(e->GetUmisteni(label, true), nullptr) << label;
        EXPECT_EQ(e->NastavUmisteni(label, place), -1) << label;
    }
}

TEST_F(TAnalogTest, PrioritiesAndUsmtxAreNeverOffered) {
    e->MemBase.Mem.assign(40, 0);
    e->MemBase.Mem[16] = 9;  // protocol with priorities
    e->MemBase.Length = 40;
    // A common element with the same memories and modes serves as the reference, so the test
    // states only the difference and not the full set of flags.
    TTOLKElement plain;
    plain.Platny = true;
    plain.ArrayIdent = e->ArrayIdent;
    plain.CMDIMode = e->CMDIMode;
    plain.MemBase = e->MemBase;
    plain.MemTx = e->MemTx;
    const uint32_t common = plain.GetFWParams(true);
    // Without this the test could pass for the wrong reason: if the common element did not offer
    // the three flags here, there would be nothing to take away.
    ASSERT_EQ(common & (fwPriority | fwPriorityS | fwUSMTX), fwPriority | fwPriorityS | fwUSMTX);

    // The call with true works the flags out anew and stores them in FWAbleFnc; the call with
    // false below returns that stored value, so it has to come second.
    EXPECT_EQ(e->GetFWParams(true), common & ~(fwPriority | fwPriorityS | fwUSMTX));
    EXPECT_EQ(e->FWAbleFnc, e->GetFWParams(true));
    EXPECT_EQ(e->GetFWParams(false), e->FWAbleFnc) << "the kept answer is the reduced one";
    EXPECT_TRUE(e->IsFWParam(fwTXMem, 0));
}

// A gateway whose destination object (type 77) drives the transmitter's objects.
std::unique_ptr<SensTestDevice> Gateway() {
    // The returned pointer owns the device, so a test keeps it in a local for as long as it uses
    // the destination object.
    auto g = MakeSensDevice(1);
    g->ID = 0xE00010;
    TTOLKObject* destination = g->ObjectOfIndex(0);
    destination->ObjType = 77;
    destination->MemConfig = {13};
    return g;
}

// Layout of the new 16-byte record: bytes 0 to 6 are the transmitter half, byte 7 is a mask with
// the output's bit, and bytes 8 to 15 are zero. Object 2 gives the mask 1 << 2, which is 4.
TEST_F(TAnalogTest, ADestinationObjectGetsARecordForTheOutput) {
    auto gateway = Gateway();
    TTOLKObject* destination = gateway->ObjectOfIndex(0);
    TTOLKTxRec* rec = e->NewSens(e->ObjectOfIndex(2), destination);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->State, trsNEWx);
    EXPECT_EQ(rec->Length(), 16);
    const uint8_t* d = rec->Data();
    // A separate record filled by the gateway shows what the first seven bytes should be. Only
    // those seven are compared, as the rest is the receiver's half.
    TTOLKTxRec written;
    written.SetOwnData(std::vector<uint8_t>(16, 0xFF));
    gateway->ZapisSnimacData(destination, &written);
    EXPECT_EQ(std::vector<uint8_t>(d, d + 7), std::vector<uint8_t>(written.Data(), written.Data() + 7))
        << "the destination's device wrote the transmitter half";
    EXPECT_EQ(rec->GetID(), destination->ID);
    EXPECT_EQ(d[7], 1 << 2);
    EXPECT_EQ(std::vector<uint8_t>(d + 8, d + 16), std::vector<uint8_t>(8, 0));

    // The three refused requests must use up no room: one record exists already, and the three
    // made below still fit before the memory is full.
    EXPECT_EQ(e->NewSens(e->ObjectOfIndex(0), e->ObjectOfIndex(1)), nullptr) << "not a destination";
    EXPECT_EQ(e->NewSens(e->ObjectOfIndex(0), nullptr), nullptr);
    EXPECT_EQ(e->NewSens(nullptr, destination), nullptr) << "no output, no record";
    // The link memory holds four records.
    for (int i = 0; i < 3; ++i) EXPECT_NE(e->NewSens(e->ObjectOfIndex(0), destination), nullptr);
    EXPECT_EQ(e->NewSens(e->ObjectOfIndex(0), destination), nullptr) << "no room";
}

TEST_F(TAnalogTest, ARecordTheCommonTextCannotTellNamesItsInput) {
    auto gateway = Gateway();
    TTOLKObject* destination = gateway->ObjectOfIndex(0);
    TTOLKTxRec* rec = e->NewSens(e->ObjectOfIndex(0), destination);
    ASSERT_NE(rec, nullptr);
    // Byte 8 belongs to the receiver's half, so the change leaves the input's description as it
    // was and spoils only the function.
    rec->Data()[8] = 3;  // a function the common text does not know

    TTOLKElement plain;
    std::string expected;
    // Confirms the premise that the common element fails on function 3; otherwise the fallback
    // would not be exercised.
    ASSERT_LT(plain.DejSnimac(rec, destination, e->ObjectOfIndex(0), expected), 0);
    std::string text = "old";
    EXPECT_EQ(e->DejSnimac(rec, destination, e->ObjectOfIndex(0), text), -1);
    // The destination's own device describes the input, and the result replaces "old" instead of
    // being added to it. With no destination, the common element's description is used below.
    EXPECT_EQ(text, gateway->DejVstupPopis(destination, rec) + " -> ");
    text = "old";
    EXPECT_EQ(e->DejSnimac(rec, nullptr, e->ObjectOfIndex(0), text), -1);
    EXPECT_EQ(text, e->TTOLKElement::DejVstupPopis(nullptr, rec) + " -> ");

    text = "old";
    EXPECT_EQ(e->DejSnimac(nullptr, destination, nullptr, text), -1);
    EXPECT_EQ(text, "old") << "no record, no text";
    rec->Data()[8] = 0;
    text.clear();
    EXPECT_GE(e->DejSnimac(rec, destination, e->ObjectOfIndex(0), text), 0);
    EXPECT_EQ(text.find(" -> "), std::string::npos) << "a known function keeps the common text";
}

// Texts are compared with what TUniSensGrafika makes from the expected code and path. The percent
// object needs different codes for a link and a state, the value object the same one for both. The
// low byte of each code is the group, 6 or 4.
TEST_F(TAnalogTest, TextsOfLinksAndStatesUseTheObjectsDisplayCodes) {
    auto receiver = MakeSensDevice(1);
    const struct {
        int32_t index;
        int32_t linkCode;
        int32_t stateCode;
        const char* path;
        std::vector<uint8_t> message;
    } cases[] = {
        {0, 0x03010C06, 0x03010C06, "Analog/Sens/", {0x0B, 0x06, 0x8C, 0x01, 0x00, 0x00, 0x41, 0x20, 0x00, 0x00, 0x2E}},
        {3, 0x03004C04, 0x03008C04, "Percent/Sens/", {0x07, 0x04, 0x8C, 0x01, 0x03, 0x00, 0x64}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        TTOLKObject* o = e->ObjectOfIndex(c.index);
        TTOLKTxRec* rec = receiver->NewTxRec(16, 0);
        ASSERT_NE(rec, nullptr);
        // The record must first be filled for this object, as the description is read from its
        // bytes.
        TUniSensGrafika::TxRecNew(o, rec);
        EXPECT_EQ(e->DejVstupPopis(o, rec), TUniSensGrafika::DejVstupPopis(o, rec, c.linkCode, c.path));
        EXPECT_FALSE(e->DejVstupPopis(o, rec).empty());
        EXPECT_EQ(e->DejVstupPopis(o, nullptr), "?");
        EXPECT_EQ(e->DejPopisStavuKanalu(o, c.message, -1),
                  TUniSensGrafika::DejPopisStavuKanalu(o, c.message, -1, c.stateCode, c.path));
    }
    // Type 7 has no display code, so link and state both read "?" whatever the record or message
    // holds, and so does a link with no object.
    TTOLKObject* other = e->ObjectOfIndex(1);
    other->ObjType = 7;
    TTOLKTxRec* rec = receiver->NewTxRec(16, 0);
    EXPECT_EQ(e->DejVstupPopis(other, rec), "?");
    EXPECT_EQ(e->DejVstupPopis(nullptr, rec), "?");
    EXPECT_EQ(e->DejPopisStavuKanalu(other, {0x07, 0x04, 0x8C, 0x01, 0x03, 0x00, 0x64}, 7), "?");
}

TEST_F(TAnalogTest, SetupOpensTheDialogOnlyWhenTheCommonChecksPass) {
    std::vector<bool> opened;
    // The handler notes the Online flag it is given, so the list shows both how often the dialog
    // opened and in which mode.
    Ctx().settingsDialogs.Register(ectTAnalog, [&](TTOLKElement&, bool Online, int32_t) {
        opened.push_back(Online);
        return 1;
    });
    EXPECT_EQ(e->Nastaveni(true, 0), 2) << "no base memory";
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(TestCtx().messages->shown.size(), 1u);

    e->MemBase.Mem.assign(40, 0);
    e->MemBase.Length = 40;
    // Base memory alone is not relied on here: every object also gets state bytes before setup is
    // expected to reach the dialog. Its answer, 1, is then passed back.
    for (int32_t i = 0; i < 4; ++i) e->ObjectOfIndex(i)->MemState.assign(10, 0);
    EXPECT_EQ(e->Nastaveni(true, 0), 1);
    e->ArrayIdent = laVirtual;
    EXPECT_EQ(e->Nastaveni(true, 0), 1);
    EXPECT_EQ(opened, (std::vector<bool>{true, false})) << "a virtual device is set up offline";
}

class TAnalogPanelTest : public TAnalogTest {
protected:
    FakeSensPanelPort& panels = InstallFakeSensPanels();
    std::unique_ptr<SensTestDevice> receiver = MakeSensDevice(1);
    // Members are initialised in the order they are declared, so receiver has to stay above
    // record, which is taken from its link memory.
    TTOLKTxRec* record = receiver->NewTxRec(16, 0);
};

// The unit comes from byte 9 of a value configuration, 0x0E or 0x52 here. The third case has only
// bytes 0 to 8, so the unit falls back to code 0. A percentage has no unit at all, which differs
// from an empty text.
TEST_F(TAnalogPanelTest, ValueAndPercentPanels) {
    const struct {
        int32_t index;
        std::vector<uint8_t> config;
        int32_t code;
        const char* path;
        std::optional<std::string> unit;
    } cases[] = {
        {0, kValueConfig, 0x03000C06, "Analog/Sens/", UnitCodeToStr(0x0E, 3)},
        {1, {0x54, 0x94, 0x43, 0x60, 0x08, 0, 0, 0, 0, 0x52}, 0x03000C06, "Analog/Sens/", UnitCodeToStr(0x52, 3)},
        {1, {0x54, 0x94, 0x43, 0x60, 0x08, 0, 0, 0, 0}, 0x03000C06, "Analog/Sens/", UnitCodeToStr(0, 3)},
        {2, kPercentConfig, 0x03000C04, "Percent/Sens/", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        TTOLKObject* o = e->ObjectOfIndex(c.index);
        // Only the image is replaced; ObjType stays valid because each new image begins with the
        // same type byte.
        o->MemConfig = c.config;
        EXPECT_EQ(e->GenerujSnimacPanel(nullptr, o, record, 0), 1);
        EXPECT_EQ(panels.lastSetup.SensType, c.code);
        EXPECT_EQ(panels.lastSetup.LngPath, c.path);
        EXPECT_EQ(panels.lastSetup.UnitText, c.unit);
        EXPECT_EQ(panels.lastSetup.PictureFile, TUniSensGrafika::GetDefImgFile(e->ID, false, 0));
        EXPECT_EQ(panels.lastSetup.Aspect100, 100);
        EXPECT_EQ(panels.last->shown, 1);
    }
    EXPECT_EQ(e->UvolniSnimacPanel(), 1);
}

// The type is checked before anything is created, so 255 leaves no panel behind: the port has made
// none and SensGrafika is still empty.
TEST_F(TAnalogPanelTest, ObjectsWithoutAPanelAnswer255) {
    TTOLKObject* o = e->ObjectOfIndex(0);
    o->ObjType = 7;
    EXPECT_EQ(e->GenerujSnimacPanel(nullptr, o, record, 0), 255);
    EXPECT_EQ(e->GenerujSnimacPanel(nullptr, nullptr, record, 0), 255);
    EXPECT_EQ(panels.created, 0);
    EXPECT_FALSE(e->SensGrafika);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
