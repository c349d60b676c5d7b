// The second-generation regulator element: new links, link editors, names, message types,
// popup commands, firmware flags and the debug text of its configuration header.
#include "core/devices/lightreg/element_luvo2.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/lightreg/luvo2_features.h"
#include "core/model/app_mode_flags.h"
#include "core/model/element_class_type.h"
#include "core/model/link_record_state.h"
#include "core/model/popup_obj_cmd.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "core/model/value_texts.h"
#include "core/model/workspace_port.h"
#include "tests/core/devices/lightreg/luvo2_device.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "core/setup/uni_sens_grafika.h"
#include "tests/support/fake_ports.h"
#include "tests/support/fake_transmitter.h"

namespace VORNA_UNITY_ID {

namespace {

// Workspace port that overrides only MainOnline, so a test can choose the online state. It is
// handed to Ctx().SetWorkspacePort as a unique_ptr, so the context owns it.
class OnlinePort : public IWorkspacePort {
public:
    explicit OnlinePort(bool online) : online_(online) {}
    bool MainOnline() const override { return online_; }

private:
    bool online_;
};

// Copies count record bytes starting at first. Bytes(rec, 8, 8) covers positions 8 to 15, the
// action half that the tests compare, right after the output mask in byte 7.
std::vector<uint8_t> Bytes(const TTOLKTxRec& rec, int first, int count) {
    std::vector<uint8_t> bytes;
    for (int i = first; i < first + count; ++i) bytes.push_back(static_cast<uint8_t>(rec.GetRecData(i, 0xFF)));
    return bytes;
}

// Shared ground of the tests: a regulator built on demand by each test is the receiver, and
// button, object 1 of tx, is the transmitter. GoogleTest constructs the fixture before it calls
// SetUp, so the members already exist when the language is loaded.
class Luvo2Test : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }
    // The port lives in the context and not in the fixture, so a plain one is put back here.
    // Otherwise the OnlinePort of the popup test would still be installed after it.
    void TearDown() override { Ctx().SetWorkspacePort(std::make_unique<IWorkspacePort>()); }

    // PIR, light sensor and regulators of the given types (transmitting when configured so).
    static std::unique_ptr<TTOLKElementLuvo2> Regulator(int32_t id, std::vector<uint8_t> regulatorTypes = {19},
                                                        int32_t fwVer = 300) {
        // The PIR and the light sensor take indexes 0 and 1, so the first listed regulator type
        // becomes object 2. A list such as {19, 20, 8} therefore gives five objects, the last at
        // index 4.
        return MakeLuvo2Device(id, std::move(regulatorTypes), fwVer);
    }

    // Must stay declared before button, which is initialised from it and points into an object
    // that tx owns.
    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    TTOLKObject* button = tx->ObjectOfIndex(1);
};

// A new link takes its action bytes from the kind of output it targets and its mask from the
// output's index. Without a transmitter no record may be left behind.
TEST_F(Luvo2Test, NewLinkStartsWithTheDefaultsOfItsOutput) {
    struct Case {
        int index;
        uint8_t type;
        std::vector<uint8_t> action;
    };
    // Types 19 and 20 share function 0x71 and differ only in the second and fourth action bytes:
    // 0x00 and 0xA0 against 0xD0 and 0x00. A link to the light sensor starts with an action of
    // zeros.
    const Case cases[] = {
        {2, 19, {0x71, 0x00, 0xB9, 0xA0, 0x04, 0x02, 0x4B, 0x41}},
        {2, 20, {0x71, 0xD0, 0xB9, 0x00, 0x04, 0x02, 0x4B, 0x41}},
        {0, 67, {0x60, 0xC0, 0, 0, 0, 0, 0, 0}},
        {1, 83, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // A fresh device for each row keeps the records of one case out of the next.
        auto reg = Regulator(0x9E2000, {c.type});
        TTOLKTxRec* rec = reg->NewSens(reg->ObjectOfIndex(c.index), button);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->State, trsNEWx);
        EXPECT_EQ(rec->GetID(), button->ID) << "the transmitter wrote its half";
        // Byte 7 is a bit mask of the target outputs: index 2 gives 1 << 2 = 0x04.
        EXPECT_EQ(rec->GetRecData(7, 0xFF), 1u << c.index);
        EXPECT_EQ(Bytes(*rec, 8, 8), c.action);
    }
    auto reg = Regulator(0x9E2000);
    EXPECT_EQ(reg->NewSens(reg->ObjectOfIndex(2), nullptr), nullptr) << "no transmitter";
    // The device was built just above and the refused call was its only one, so a null first
    // record shows that nothing was added.
    EXPECT_EQ(reg->FirstTxRec(), nullptr);
}

// SensEdit picks the editor by the type of the targeted object and passes on the editor's result.
// It answers -1 when no editor applies or the link may not be edited.
TEST_F(Luvo2Test, LinkEditorByOutputAndRefusals) {
    std::vector<std::string> opened;
    // The two editors return different values, 1 and 2, so each SensEdit result shows which one
    // ran. The list opened also records how often and in what order.
    Ctx().settingsDialogs.RegisterLinkEditor(TTOLKElementLuvo2::kRegulatorLinkEditor,
                                             [&](TTOLKElement&, TTOLKTxRec&, TTOLKObject&) {
                                                 opened.push_back("regulator");
                                                 return 1;
                                             });
    Ctx().settingsDialogs.RegisterLinkEditor(TTOLKElementLuvo2::kPirLinkEditor,
                                             [&](TTOLKElement&, TTOLKTxRec&, TTOLKObject&) {
                                                 opened.push_back("pir");
                                                 return 2;
                                             });
    // The type 19 regulator sits at index 3 here, behind the type 20 one, so the regulator link
    // below targets the second regulator.
    auto reg = Regulator(0x9E2000, {20, 19});
    TTOLKTxRec* regLink = reg->NewSens(reg->ObjectOfIndex(3), button);
    TTOLKTxRec* pirLink = reg->NewSens(reg->ObjectOfIndex(0), button);
    TTOLKTxRec* lightLink = reg->NewSens(reg->ObjectOfIndex(1), button);
    ASSERT_TRUE(regLink && pirLink && lightLink);
    EXPECT_EQ(reg->SensEdit(regLink, button), 1);
    EXPECT_EQ(reg->SensEdit(pirLink, button), 2);
    EXPECT_EQ(reg->SensEdit(lightLink, button), -1) << "the light sensor has no link editor";
    EXPECT_EQ(reg->SensEdit(nullptr, button), -1);
    EXPECT_EQ(reg->SensEdit(regLink, nullptr), -1);
    // A record marked with either state keeps its bytes and its target; the state alone makes
    // SensEdit refuse it.
    for (int32_t state : {trsDELE, trsTOER}) {
        regLink->State = state;
        EXPECT_EQ(reg->SensEdit(regLink, button), -1) << state;
    }
    // Just the two successful calls are listed, so none of the refusals opened an editor before
    // returning -1.
    EXPECT_EQ(opened, (std::vector<std::string>{"regulator", "pir"}));
}

// DejTyp with true gives the object type, with false the message type the object transmits.
// KompatibilniTyp decides whether a given transmitter may drive a given object.
TEST_F(Luvo2Test, MessageTypesByObjectTypeIndexAndCount) {
    auto reg = Regulator(0x9E2000, {19, 20, 8});  // five objects: DALI controller at index 4
    EXPECT_EQ(reg->DejTyp(reg->ObjectOfIndex(0), true), 67);
    EXPECT_EQ(reg->DejTyp(reg->ObjectOfIndex(4), true), 8);
    EXPECT_EQ(reg->DejTyp(nullptr, true), -1);
    // The name counts differently from the index: this is object 4, the last of the five.
    TTOLKObject* fourth = reg->ObjectOfIndex(4);
    fourth->ObjType = 0;  // unknown type: by index and count
    EXPECT_EQ(reg->DejTyp(fourth, true), 8);
    // The fallback depends on the object count as well as the index: with ObjType 0, object 4 is
    // taken as type 8 among five objects but as type 20 among seven.
    reg->ObjNum = 7;
    EXPECT_EQ(reg->DejTyp(fourth, true), 20);
    // The count is still 7 here. For index 2 the fallback finds no regulator type and gives 96.
    reg->ObjectOfIndex(2)->ObjType = 0;
    EXPECT_EQ(reg->DejTyp(reg->ObjectOfIndex(2), true), 96);
    // As transmitter only while configuration byte 1 bit 7 is set.
    EXPECT_EQ(reg->DejTyp(reg->ObjectOfIndex(0), false), 2);
    EXPECT_EQ(reg->DejTyp(reg->ObjectOfIndex(1), false), 6);
    // Object 3 is a regulator whose transmit bit is still clear, hence -1. Setting bit 7 (0x80) in
    // the next step turns the answer into message type 4.
    EXPECT_EQ(reg->DejTyp(reg->ObjectOfIndex(3), false), -1);
    reg->ObjectOfIndex(3)->MemConfig[1] = 0x80;
    EXPECT_EQ(reg->DejTyp(reg->ObjectOfIndex(3), false), 4);
    // Transmitters of message types 0..7 and 13 may drive a regulator; only 13 the light sensor.
    EXPECT_TRUE(reg->KompatibilniTyp(reg->ObjectOfIndex(3), button));
    EXPECT_FALSE(reg->KompatibilniTyp(reg->ObjectOfIndex(1), button));
    EXPECT_FALSE(reg->KompatibilniTyp(nullptr, button));
}

// The first argument of Nazev selects what is named: an object index, -1 for the device, 256 plus
// an index for the type name, or 63 for the model.
TEST_F(Luvo2Test, NamesOfObjectsAndModels) {
    auto reg = Regulator(0x9E3456, {19, 19});
    ASSERT_GE(reg->NastavNazev(0, "Hall PIR"), 0);
    ASSERT_GE(reg->NastavNazev(2, "Hall light"), 0);
    const std::string pir = LngText(nullptr, "Luvo/Info/ObjTypePir");
    const std::string regulator = LngText(nullptr, "Luvo/Info/ObjTypeRegli");
    EXPECT_EQ(reg->Nazev(0, false, false, false), pir) << "a stored PIR label is not shown";
    EXPECT_EQ(reg->Nazev(2, false, false, false), "Hall light");
    EXPECT_EQ(reg->Nazev(3, false, false, false), "?");
    // Object 3 has no stored name, so the plain call gives "?". With the second argument true the
    // type name is used with the regulator's number: index 3 is the second regulator, hence " 2".
    EXPECT_EQ(reg->Nazev(3, true, false, false), regulator + " 2");
    // The last argument puts the device's own name and " - " in front of the object name.
    EXPECT_EQ(reg->Nazev(2, false, false, true), reg->Nazev(-1, false, false, false) + " - Hall light");
    // Regulators start at object 2, so 258 = 256 + 2 is number 1 and 262 = 256 + 6 is number 5.
    // One step further, 263 is out of range and gives "?".
    EXPECT_EQ(reg->Nazev(258, false, false, false), regulator + " [1]");
    EXPECT_EQ(reg->Nazev(262, false, false, false), regulator + " [5]");
    EXPECT_EQ(reg->Nazev(263, false, false, false), "?");
    // Three objects leave a single regulator, so the number in brackets is dropped.
    reg->ObjNum = 3;
    EXPECT_EQ(reg->Nazev(258, false, false, false), regulator);

    // One-regulator blocks share one model name; the others have their own.
    const std::string one = reg->Nazev(63, false, false, false);
    ASSERT_FALSE(one.empty()) << "the model names come from the language file";
    EXPECT_EQ(Regulator(0x9F7001)->Nazev(63, false, false, false), one);
    const std::string four = Regulator(0x9E2456)->Nazev(63, false, false, false);
    EXPECT_NE(four, one);
    EXPECT_NE(Regulator(0x9E0456)->Nazev(63, false, false, false), four);
    // An ID with no known model inside the family gives "(?)", while 0x070300 gives a name that
    // merely has to open with a bracket.
    EXPECT_EQ(Regulator(0x070900)->Nazev(63, false, false, false), "(?)");
    EXPECT_EQ(Regulator(0x070300)->Nazev(63, false, false, false).front(), '(');
    // For this ID the override adds nothing; the qualified call reaches the base class directly to
    // get the text to compare with.
    auto other = Regulator(0x981234);
    EXPECT_EQ(other->Nazev(63, false, false, false), other->TTOLKElement::Nazev(63, false, false, false));
}

// GetFWParams both returns the flags and stores them in FWAbleFnc. The outcome depends on the
// device ID, on the protocol version in base memory and on a version byte in the configuration
// memory.
TEST_F(Luvo2Test, FirmwareFlagsByFamilyAndProtocol) {
    auto reg = Regulator(0x9E2000);
    const uint32_t flags = reg->GetFWParams(true);
    EXPECT_EQ(flags & 0x200u, 0x200u);
    EXPECT_EQ(reg->FWAbleFnc, flags);
    EXPECT_EQ(reg->FWAblePNEdit, 0u);
    reg->MemBase.Mem[16] = 10;  // protocol version 10
    EXPECT_EQ(reg->GetFWParams(true) & 0x1800000u, 0x1800000u);

    auto pir = Regulator(0x940000);
    // 31 bytes is the shortest image that still contains byte 30, where the version is read.
    std::vector<uint8_t> config(31, 0);
    config[30] = 0x43;
    SetReadMemory(pir->MemConfig, config);
    const uint32_t pirFlags = pir->GetFWParams(true);
    // The version byte is shifted up by one hex digit: 0x43 becomes 0x430.
    EXPECT_EQ(pir->FW2Ver, 0x430);
    // The mask 0x240 checks two flags at once: 0x40 must be set and 0x200 must be clear.
    EXPECT_EQ(pirFlags & 0x240u, 0x40u);
    EXPECT_NE(Luvo2Features(pir.get(), lf2PIRTM), 0u);

    EXPECT_EQ(Regulator(0xD40000)->GetFWParams(true) & 0x200u, 0x200u) << "R2 device";
    EXPECT_EQ(Regulator(0x1C0000)->GetFWParams(true) & 0x200u, 0u) << "no R2";
}

// The value returned by GetPopupCmdForObj is the index of the last command and not the count:
// three commands give 2, a single one gives 0 and an empty list gives -1.
TEST_F(Luvo2Test, PopupCommandsOnlyOnline) {
    auto reg = Regulator(0x9E2000, {20}, 520);
    TTOLKPopupObjCmd poc;
    EXPECT_EQ(reg->GetPopupCmdForObj(poc, reg->ObjectOfIndex(0)), -1);
    EXPECT_EQ(poc.CmdCount, 0) << "offline";

    Ctx().SetWorkspacePort(std::make_unique<OnlinePort>(true));
    EXPECT_EQ(reg->GetPopupCmdForObj(poc, reg->ObjectOfIndex(0)), 2);
    EXPECT_EQ(std::vector<std::string>(poc.Cmd.begin(), poc.Cmd.begin() + poc.CmdCount),
              (std::vector<std::string>{"02FD0A", "06FB58020F8019", "03FB0000"}));
    EXPECT_EQ(poc.CmdTitle[1], LngText(nullptr, "RxPir/State/PirLedTest") + "(10 min.)");

    // Emptied before each reuse, so that what is checked next comes from the latest call alone.
    poc.Clear();
    Ctx().appModeFlags.DbgFcnEn = 1;
    // With the debug flag on, the PIR list grows from three commands to five, with one of the
    // additions at index 2 and another at the end.
    EXPECT_EQ(reg->GetPopupCmdForObj(poc, reg->ObjectOfIndex(0)), 4);
    EXPECT_EQ(poc.Cmd[2], "06FBFFFF0F8019");
    EXPECT_EQ(poc.Cmd[4], "04FD0002FF");

    poc.Clear();
    // The port is still online and the debug flag still set, yet the type 20 regulator gets
    // neither the test commands nor the debug ones.
    EXPECT_EQ(reg->GetPopupCmdForObj(poc, reg->ObjectOfIndex(2)), 0);
    EXPECT_EQ(poc.Cmd[0], "02FD0A") << "DALI regulator: identification only";
    poc.Clear();
    EXPECT_EQ(reg->GetPopupCmdForObj(poc, reg->ObjectOfIndex(1)), -1);
    EXPECT_EQ(reg->GetPopupCmdForObj(poc, nullptr), -1);

    // Firmware 512 does not get the 06FB and 03FB commands that 520 gets. The debug command at the
    // end does not depend on that and remains.
    auto older = Regulator(0x9E2000, {19}, 512);
    poc.Clear();
    older->GetPopupCmdForObj(poc, older->ObjectOfIndex(0));
    EXPECT_EQ(std::vector<std::string>(poc.Cmd.begin(), poc.Cmd.begin() + poc.CmdCount),
              (std::vector<std::string>{"02FD0A", "04FD0002FF"}));
}

// The override is checked as a difference from the base class: the expected value is the base
// result for the same element with the listed bits removed.
TEST_F(Luvo2Test, TreeTypeGroupsFamilies) {
    struct Case {
        int32_t id;
        uint32_t cleared;
    };
    // Bits are cleared by family: 22 alone for 0xD8, 22 and 17 for 0xDA and 0x9A, 16 for 0x9F and
    // none for 0x9E.
    const Case cases[] = {
        {0xD80000, 1u << 22}, {0xDA0000, (1u << 22) | (1u << 17)}, {0x9A0000, (1u << 22) | (1u << 17)},
        {0x9F0000, 1u << 16}, {0x9E0000, 0},
    };
    for (const Case& c : cases) {
        auto reg = Regulator(c.id);
        EXPECT_EQ(reg->GetTreeDeviceType(), reg->TTOLKElement::GetTreeDeviceType() & ~c.cleared) << std::hex << c.id;
    }
}

// The header's last byte tells how many bytes at the end of the 32 are valid, counting itself, and
// the debug text shows only the fields within that reach.
TEST_F(Luvo2Test, DebugTextOfTheConfigurationHeader) {
    auto reg = Regulator(0x9E2000);
    std::vector<uint8_t> header(32, 0);
    header[0] = 0x20;
    header[1] = 0x04;
    // Read as two hex digits, each printed in decimal: 0x2A gives 2 and 10, shown as "2.10".
    header[30] = 0x2A;
    // Shown both raw and as a share of the byte's range: 128 is about half, hence 50%.
    header[29] = 128;
    header[28] = 200;
    header[24] = 0x01;
    header[27] = 0x20;
    const std::string base = reg->TTOLKElement::GetDebugCFGMEMString();
    struct Case {
        uint8_t n;
        std::string tail;
    };
    // A count of 2 reaches back to byte 30, the version; 4 reaches byte 28 and adds REF and SENS;
    // 8 reaches byte 24 and adds the features. A count of 1 covers only the count byte itself, so
    // nothing is appended.
    const Case cases[] = {
        {1, ""},
        {2, "PIRPLC(2) FW2:2.10"},
        {4, "PIRPLC(4) FW2:2.10; REF:128(50%); SENS:200(~161mV)"},
        {8, "PIRPLC(8) FW2:2.10; REF:128(50%); SENS:200(~161mV);\r\n >> Features:[PIREN0][R2]"},
    };
    for (const Case& c : cases) {
        header[31] = c.n;
        SetReadMemory(reg->MemConfig, header);
        EXPECT_EQ(reg->GetDebugCFGMEMString(), reg->TTOLKElement::GetDebugCFGMEMString() + c.tail) << int{c.n};
    }
    // The count is still 8 and the fields are unchanged. Altering byte 1 alone makes the header
    // unrecognised, and the whole tail disappears.
    header[1] = 0x05;
    SetReadMemory(reg->MemConfig, header);
    EXPECT_EQ(reg->GetDebugCFGMEMString(), reg->TTOLKElement::GetDebugCFGMEMString()) << "another header";
    (void)base;
}

// CheckAdvanceFnc raises DataAllocType to at least 256 on devices with the R2 flag: 0 becomes 256,
// and a larger 300 is kept.
TEST_F(Luvo2Test, RecordPagesOfSecondGenerationRegulators) {
    auto reg = Regulator(0x9E2000);
    reg->MemConfig.DataAllocType = 0;
    EXPECT_EQ(reg->CheckAdvanceFnc(1, 0), 0);
    EXPECT_EQ(reg->MemConfig.DataAllocType, 256);
    reg->MemConfig.DataAllocType = 300;
    reg->CheckAdvanceFnc(1, 0);
    EXPECT_EQ(reg->MemConfig.DataAllocType, 300) << "never lowered";
    auto old = Regulator(0x1C0000);
    old->MemConfig.DataAllocType = 0;
    old->CheckAdvanceFnc(1, 0);
    EXPECT_EQ(old->MemConfig.DataAllocType, 0) << "no R2";
}

TEST_F(Luvo2Test, SettingsOpenTheRegisteredDialogAfterTheChecks) {
    int opened = 0;
    Ctx().settingsDialogs.Register(ectLuvo2, [&](TTOLKElement&, bool, int32_t index) {
        // Adding 100 separates a call with any small index from the initial 0, so 103 proves both
        // that the dialog ran and that index 3 reached it.
        opened = index + 100;
        return 1;
    });
    auto reg = Regulator(0x9E2000);
    EXPECT_EQ(reg->Nastaveni(false, 3), 1);
    EXPECT_EQ(opened, 103);
    opened = 0;
    // With the base memory too short, Nastaveni returns 2 before it gets to the registry, so
    // opened keeps its 0.
    reg->MemBase.Length = 10;  // base memory not read
    EXPECT_EQ(reg->Nastaveni(false, 3), 2);
    EXPECT_EQ(opened, 0);
}

// The regulator as the transmitter of another device's link.
class Luvo2Transmitter : public Luvo2Test {
protected:
    // These members depend on their order: the panel port is installed first, then src and
    // receiver are built, and only then can pir and rec be taken from them.
    FakeSensPanelPort& panels = InstallFakeSensPanels();
    std::unique_ptr<TTOLKElementLuvo2> src = Regulator(0x9E2000, {19, 20});
    std::unique_ptr<TTOLKElementLuvo2> receiver = Regulator(0x9E4000);
    TTOLKObject* pir = src->ObjectOfIndex(0);
    // The record belongs to the receiver, while src supplies its transmitter half. It is created
    // in the constructor, so each test first asserts that it is not null.
    TTOLKTxRec* rec = receiver->NewSens(receiver->ObjectOfIndex(2), pir);
};

TEST_F(Luvo2Transmitter, PanelDisplayCodesByObject) {
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->GetRecData(4, 0xFF), 0u) << "a PIR condition starts empty";
    struct Case {
        int index;
        int32_t sensType;
        std::string path;
    };
    // The display code follows the object type: the type 20 regulator at index 3 gets 0x3308F04
    // where type 19 gets 0x3008F04, with the same text path.
    const Case cases[] = {
        {0, 0x3010802, "RxPir/Sens/"}, {1, 0x3010006, "Light/Sens/"},
        {2, 0x3008F04, "Regli/Sens/"}, {3, 0x3308F04, "Regli/Sens/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(src->GenerujSnimacPanel(nullptr, src->ObjectOfIndex(c.index), rec, 0), 1) << c.index;
        EXPECT_EQ(panels.lastSetup.SensType, c.sensType) << c.index;
        EXPECT_EQ(panels.lastSetup.LngPath, c.path) << c.index;
        EXPECT_EQ(panels.lastSetup.Aspect100, 100);
    }
    // The loop ends with a regulator, which has no unit text. Only after the light sensor's panel
    // is built again does a unit appear.
    EXPECT_EQ(panels.lastSetup.UnitText, std::nullopt);
    src->GenerujSnimacPanel(nullptr, src->ObjectOfIndex(1), rec, 0);
    EXPECT_EQ(panels.lastSetup.UnitText, UnitCodeToStr(6, kUnitTextUnit | kUnitTextPrefix));
    // The simple PIR panel: a short configuration, its byte 2 bit 5, or the record's byte 4 bit 2.
    pir->MemConfig[2] = 0x20;
    src->GenerujSnimacPanel(nullptr, pir, rec, 0);
    EXPECT_EQ(panels.lastSetup.SensType, 0x3014C02);
    // Cleared again so that the record's bit alone has to bring up the simple panel in the next
    // step.
    pir->MemConfig[2] = 0;
    rec->Data()[4] = 0x04;
    src->GenerujSnimacPanel(nullptr, pir, rec, 0);
    EXPECT_EQ(panels.lastSetup.SensType, 0x3014C02);
    src->ObjectOfIndex(3)->ObjType = 17;
    // The count before the refused call, to show that -1 also means no panel was created.
    const int built = panels.created;
    EXPECT_EQ(src->GenerujSnimacPanel(nullptr, src->ObjectOfIndex(3), rec, 0), -1);
    EXPECT_EQ(panels.created, built);
    EXPECT_EQ(src->UvolniSnimacPanel(), 1);
    EXPECT_FALSE(src->SensGrafika);

    auto small = Regulator(0x970000);
    small->GenerujSnimacPanel(nullptr, small->ObjectOfIndex(0), rec, 0);
    EXPECT_EQ(panels.lastSetup.Aspect100, 129);
}

TEST_F(Luvo2Transmitter, TextsOfTheLinkAndOfTheInput) {
    ASSERT_NE(rec, nullptr);
    // The texts use display code 0x3004C02, not the 0x3010802 of the PIR's panel, though both
    // share the text path.
    EXPECT_EQ(src->DejVstupPopis(pir, rec), TUniSensGrafika::DejVstupPopis(pir, rec, 0x3004C02, "RxPir/Sens/"));
    EXPECT_EQ(src->DejVstupPopis(nullptr, rec), "?");
    EXPECT_EQ(src->DejVstupPopis(pir, nullptr), "?");
    EXPECT_EQ(src->DejPopisStavuKanalu(nullptr, {}, 0), "?");

    std::string text;
    // The result is 3 when the record targets the given object, negative when its mask names a
    // different one, and 0 when no object is given.
    EXPECT_EQ(receiver->DejSnimac(rec, pir, receiver->ObjectOfIndex(2), text), 3);
    EXPECT_NE(text.find(" -> "), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with(" -> ON/OFF")) << text << ": the name of function 0x71";
    EXPECT_LT(receiver->DejSnimac(rec, pir, receiver->ObjectOfIndex(1), text), 0);
    EXPECT_EQ(receiver->DejSnimac(rec, pir, nullptr, text), 0);
}

TEST_F(Luvo2Test, BaseNumbersAndPlacements) {
    auto reg = Regulator(0x9E2000, {19, 20});
    // Both numbers lie above 8 and are replaced from the element's own counts: IDNum 1 is usable
    // and is written, ObjNum 9 is not.
    reg->MemBase.Mem[24] = 9;
    reg->MemBase.Mem[25] = 200;
    reg->IDNum = 1;
    reg->ObjNum = 9;
    reg->BaseMemNumbersUpdate();
    EXPECT_EQ(reg->MemBase.Mem[24], 1);
    EXPECT_EQ(reg->MemBase.Mem[25], 3) << "an object count outside 1..8 gives 3";
    // The first device now has altered counts and base memory, so the placement checks start from
    // a fresh one.
    auto placed = Regulator(0x9E2000, {19, 20});
    reg = std::move(placed);
    ASSERT_EQ(reg->DejTyp(reg->ObjectOfIndex(3), true), 20);
    // The type 20 regulator at index 3 keeps a placement of its own, while the type 19 one at
    // index 2 answers with the device's, index -1.
    TTOLKPlace* own = reg->TTOLKElement::GetUmisteni(3, false);
    EXPECT_EQ(reg->GetUmisteni(3, false), own) << "DALI regulator";
    EXPECT_EQ(reg->GetUmisteni(2, false), reg->TTOLKElement::GetUmisteni(-1, false)) << "the device's";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
