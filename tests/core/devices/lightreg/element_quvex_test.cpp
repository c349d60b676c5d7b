// The four-channel regulator element: setup hand-over, links, names, message types and firmware flags.
#include "core/devices/lightreg/element_quvex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/lightreg/luvo2_features.h"
#include "core/model/app_mode_flags.h"
#include "core/model/element_class_type.h"
#include "core/model/link_record_state.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/fake_transmitter.h"

namespace VORNA_UNITY_ID {

namespace {

// The range is half open: first 8 with count 8 collects the record's indexes 8 to 15.
std::vector<uint8_t> Bytes(const TTOLKTxRec& rec, int first, int count) {
    std::vector<uint8_t> bytes;
    for (int i = first; i < first + count; ++i) bytes.push_back(static_cast<uint8_t>(rec.GetRecData(i, 0xFF)));
    return bytes;
}

class QuvexTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }
    // What a test changes through Ctx() is put back here so that it does not carry over into the
    // next one. Some of the registered dialogs and editors capture locals of the test body by
    // reference, so they must not stay in the registry once that body has returned.
    void TearDown() override {
        Ctx().appModeFlags.DbgFcnEn = 0;
        Ctx().settingsDialogs = TSettingsDialogRegistry();
    }

    // PIR (configuration byte 1 as given), light sensor and the regulators of the given types.
    static std::unique_ptr<TTOLKElementQuvex> Device(int32_t id, std::vector<uint8_t> regulatorTypes = {19, 20},
                                                     uint8_t pirConfig = 0x80, uint8_t protocol = 8) {
        // Object indexes follow the channel order: 0 is the PIR, 1 the light sensor, and the given
        // regulator types start at 2. With the default {19, 20} the regulators are therefore
        // objects 2 and 3, the indexes the tests below use.
        ActorDeviceSpec spec;
        spec.id = id;
        spec.classType = ectQuvex;
        spec.fwVer = 520;
        spec.protocol = protocol;
        spec.channels = {{67, pirConfig, 0x00}, {83, 0x80}};
        for (uint8_t type : regulatorTypes) spec.channels.push_back({type, 0x80});
        auto e = MakeActorDevice<TTOLKElementQuvex>(spec);
        e->FWVer = spec.fwVer;
        return e;
    }

    // The declaration order matters: button is initialised from tx and points to an object that tx
    // owns, so tx has to come first and live as long as the test.
    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    TTOLKObject* button = tx->ObjectOfIndex(1);
};

TEST_F(QuvexTest, SetupHandsOverToTheSecondGenerationDialogOn87654) {
    std::vector<std::string> opened;
    int answer = 0;
    // The result is captured by reference, so the test can change what this dialog answers between
    // calls without registering it again. Both dialogs log their arguments, which shows that the
    // second one gets the same online flag and index as the first.
    Ctx().settingsDialogs.Register(ectQuvex, [&](TTOLKElement& e, bool online, int32_t index) {
        opened.push_back("quvex " + std::to_string(e.ID) + " " + std::to_string(online) + " " + std::to_string(index));
        return answer;
    });
    Ctx().settingsDialogs.Register(ectLuvo2, [&](TTOLKElement& e, bool online, int32_t index) {
        opened.push_back("luvo2 " + std::to_string(e.ID) + " " + std::to_string(online) + " " + std::to_string(index));
        return 7;
    });
    auto dev = Device(0x1C0010);
    const std::string id = std::to_string(dev->ID);
    answer = TTOLKElementQuvex::kOpenLuvo2Setup;
    EXPECT_EQ(dev->Nastaveni(false, 3), 7) << "the second dialog's result";
    EXPECT_EQ(opened, (std::vector<std::string>{"quvex " + id + " 0 3", "luvo2 " + id + " 0 3"}));
    opened.clear();
    answer = 1;
    EXPECT_EQ(dev->Nastaveni(false, 2), 1);
    EXPECT_EQ(opened.size(), 1u) << "any other result ends there";
    opened.clear();
    // This step comes last because the shortened length stays on the device. The result 2 comes
    // from Nastaveni itself: neither dialog is called, and the first would have answered 1.
    dev->MemBase.Length = 10;  // base memory not read: the checks refuse
    EXPECT_EQ(dev->Nastaveni(false, 2), 2);
    EXPECT_TRUE(opened.empty());
}

TEST_F(QuvexTest, NewLinksAndLinkEditorsOnlyForThePir) {
    int pirEdits = 0;
    // This editor is registered only to show that it is not reached: it would return 1, while the
    // regulators' cases expect -1. The PIR editor returns its own call count, so the first edit
    // gives 1.
    Ctx().settingsDialogs.RegisterLinkEditor(TTOLKElementLuvo2::kRegulatorLinkEditor,
                                             [](TTOLKElement&, TTOLKTxRec&, TTOLKObject&) { return 1; });
    Ctx().settingsDialogs.RegisterLinkEditor(TTOLKElementLuvo2::kPirLinkEditor,
                                             [&](TTOLKElement&, TTOLKTxRec&, TTOLKObject&) { return ++pirEdits; });
    auto dev = Device(0x1C0010);
    struct Case {
        int index;
        std::vector<uint8_t> action;
        int32_t edit;
    };
    const Case cases[] = {
        {0, {0x60, 0xC0, 0, 0, 0, 0, 0, 0}, 1},
        {2, {0, 0, 0, 0, 0, 0, 0, 0}, -1},  // type 19
        {3, {0, 0, 0, 0, 0, 0, 0, 0}, -1},  // type 20
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // A regulator still gets a record in the new state with its channel mask. What sets it
        // apart from the PIR is the action bytes, all zero, and the refused edit.
        TTOLKTxRec* rec = dev->NewSens(dev->ObjectOfIndex(c.index), button);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->State, trsNEWx);
        // Byte 7 holds one bit per object index: 1 for object 0, 4 for object 2 and 8 for object
        // 3.
        EXPECT_EQ(rec->GetRecData(7, 0xFF), 1u << c.index);
        EXPECT_EQ(Bytes(*rec, 8, 8), c.action);
        EXPECT_EQ(dev->SensEdit(rec, button), c.edit);
    }
    EXPECT_EQ(pirEdits, 1);
}

TEST_F(QuvexTest, MessageTypesAndCompatibleInputs) {
    auto dev = Device(0x1C0010, {19, 20, 8, 44});
    // With true as second argument DejTyp gives the type of the object itself, with false the type
    // it sends. The last regulator shows that the first is not simply the configured number: it is
    // built as 44 and reported as 96.
    const int32_t types[] = {67, 83, 19, 20, 8, 96};
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(dev->DejTyp(dev->ObjectOfIndex(i), true), types[i]) << i;
    EXPECT_EQ(dev->DejTyp(nullptr, true), -1);
    EXPECT_EQ(dev->DejTyp(dev->ObjectOfIndex(0), false), -1) << "0x80 alone does not transmit";
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(dev->DejTyp(dev->ObjectOfIndex(i), false), -1) << i;
    // Only the PIR's configuration differs from the device above: 0x90 adds bit 0x10 to 0x80, and
    // the sent type changes from -1 to 2.
    auto sending = Device(0x1C0010, {19}, 0x90);
    EXPECT_EQ(sending->DejTyp(sending->ObjectOfIndex(0), false), 2);

    // Inputs: the button gives 0, a transmitting PIR 2.
    TTOLKObject* pir = dev->ObjectOfIndex(0);
    TTOLKObject* regulator = dev->ObjectOfIndex(2);
    EXPECT_TRUE(dev->KompatibilniTyp(pir, button));
    EXPECT_FALSE(dev->KompatibilniTyp(regulator, button)) << "regulators take only type 13";
    EXPECT_TRUE(dev->KompatibilniTyp(pir, sending->ObjectOfIndex(0)));
    EXPECT_FALSE(dev->KompatibilniTyp(pir, dev->ObjectOfIndex(1))) << "the light sensor sends nothing";
    EXPECT_FALSE(dev->KompatibilniTyp(nullptr, button));
    EXPECT_FALSE(dev->KompatibilniTyp(pir, nullptr));
}

TEST_F(QuvexTest, FirmwareFlagsOfFourChannelDevices) {
    struct Case {
        int32_t id;
        uint8_t protocol;
        int debug;
        uint32_t set, cleared;
    };
    // Bit 0x800 is expected in all four cases. At protocol 10 the debug switch adds 0x200 and
    // 0x800000; at protocol 8 it still gives 0x200, but 0x800000 and 0x1000000 stay clear.
    const Case cases[] = {
        {0x1C0010, 10, 0, 0x800 | 0x1000000, 0x200 | 0x800000},
        {0x1C9000, 10, 0, 0x800 | 0x1000000, 0x200 | 0x800000},
        {0x1C0010, 10, 1, 0x800 | 0x1000000 | 0x800000 | 0x200, 0},
        {0x1C0010, 8, 1, 0x800 | 0x200, 0x1000000 | 0x800000},
    };
    for (const Case& c : cases) {
        // The sum is only a label for failures, but it is different for each case: the three with
        // ID 0x1C0010 print 1835034, 1835035 and 1835033.
        SCOPED_TRACE(c.id + c.protocol + c.debug);
        Ctx().appModeFlags.DbgFcnEn = c.debug;
        auto dev = Device(c.id, {19}, 0x80, c.protocol);
        const uint32_t flags = dev->GetFWParams(true);
        EXPECT_EQ(flags & c.set, c.set);
        EXPECT_EQ(flags & c.cleared, 0u);
        EXPECT_EQ(dev->FWAbleFnc, flags);
        EXPECT_EQ(dev->FWAblePNEdit, 0);
        const uint32_t never = 0x40 | 0x08 | 0x80;
        const uint32_t debugOnly = 0x01 | 0x20 | 0x2000 | 0x4000 | 0x8000;
        // The conditional covers the whole mask: with debug off both groups must be clear, with
        // debug on only the first. Nothing is claimed about the debug-only bits when debug is on.
        EXPECT_EQ(dev->FWAbleSetup & (c.debug ? never : never | debugOnly), 0u);
    }
    // The last case left the debug switch on; the comparison below is meant to run without it.
    Ctx().appModeFlags.DbgFcnEn = 0;
    // Other IDs keep the common element's flags.
    auto other = Device(0x1B0010, {19}, 0x80, 10);
    TTOLKElement& base = *other;
    const uint32_t flags = other->GetFWParams(true);
    // The qualified call bypasses the override and runs the common element's version on the same
    // object, so ID, protocol and configuration are equal on both sides.
    EXPECT_EQ(flags, base.TTOLKElement::GetFWParams(true));
    EXPECT_EQ(Luvo2Features(Device(0x1C9000).get(), 0xFFFFFFFFu), 0u) << "four-channel, but no capability word";
}

TEST_F(QuvexTest, ObjectNamesIgnoreStoredLabels) {
    auto dev = Device(0x1C0010, {19, 8, 20});
    // Storing the labels has to succeed first; otherwise the type names expected below would prove
    // nothing about labels being ignored.
    ASSERT_GE(dev->NastavNazev(0, "Hall PIR"), 0);
    ASSERT_GE(dev->NastavNazev(2, "Hall light"), 0);
    const std::string regulator = LngText(nullptr, "Luvo/Info/ObjTypeRegli");
    EXPECT_EQ(dev->Nazev(0, false, false, false), LngText(nullptr, "Luvo/Info/ObjTypePir"));
    EXPECT_EQ(dev->Nazev(1, false, false, false), LngText(nullptr, "Luvo/Info/ObjTypeLight"));
    EXPECT_EQ(dev->Nazev(2, false, false, false), regulator);
    EXPECT_EQ(dev->Nazev(3, false, false, false), LngText(nullptr, "OBJTypes/OBJType08name"));
    // The number comes from the channel position, not from a count of regulators: object 4 is the
    // third channel after the sensors, so it is 3 although the type 8 controller sits between. The
    // first one, object 2, goes without a number here, but its description below carries [1].
    EXPECT_EQ(dev->Nazev(4, false, false, false), regulator + " 3");
    EXPECT_EQ(dev->Nazev(7, false, false, false), "?");
    EXPECT_EQ(dev->Nazev(2, false, false, true), dev->TTOLKElement::Nazev(-1, false, false, false) + " - " + regulator);
    // Indexes from 256 on ask for the description of object index - 256, so 260 means object 4 and
    // 263 the missing object 7.
    EXPECT_EQ(dev->Nazev(256, false, false, false), LngText(nullptr, "Luvo/Info/ObjTypePir"));
    // The channels' descriptions: each regulator by its number, the controller by its type.
    EXPECT_EQ(dev->Nazev(257, false, false, false), LngText(nullptr, "Luvo/Info/ObjTypeLight"));
    EXPECT_EQ(dev->Nazev(258, false, false, false), regulator + " [1]");
    EXPECT_EQ(dev->Nazev(259, false, false, false), LngText(nullptr, "OBJTypes/OBJType08info"));
    EXPECT_EQ(dev->Nazev(260, false, false, false), regulator + " [3]");
    EXPECT_EQ(dev->Nazev(263, false, false, false), "?") << "no such object";
    // Device type: the language text by sub-type and variant for four-channel IDs only.
    EXPECT_EQ(dev->Nazev(63, false, false, false), dev->NazevLngFC(false, dev->ID, true, true, ""));
    EXPECT_EQ(dev->Nazev(255, false, false, false), dev->NazevLngFC(false, dev->ID, true, true, "info"));
    auto other = Device(0x1B0010);
    EXPECT_EQ(other->Nazev(63, false, false, false), other->TTOLKElement::Nazev(63, false, false, false));
}

// The slots the second generation changes keep the common element's behaviour here.
TEST_F(QuvexTest, FreshDeviceTakesTheFirstCallsAsTheCommonElement) {
    TTOLKElementQuvex e(nullptr, ectUnknown);
    TTOLKElement reference(nullptr, ectUnknown);
    // Both elements get the same identity and then the same calls in the same order, so that state
    // left behind by one call cannot make the next comparison differ.
    e.ID = reference.ID = 0x1C2340;
    e.IDNum = reference.IDNum = 1;
    e.ObjNum = reference.ObjNum = 7;
    EXPECT_EQ(e.CheckObjectCount(true, true, true), reference.CheckObjectCount(true, true, true));
    EXPECT_EQ(e.CheckAdvanceFnc(1, 0), reference.CheckAdvanceFnc(1, 0));
    EXPECT_EQ(e.MemConfig.DataAllocType, reference.MemConfig.DataAllocType);
    // The one permitted difference: bit 0x800 is added and 0x200 removed. This holds with the
    // debug switch off, since the cases above show 0x200 set when it is on.
    EXPECT_EQ(e.GetFWParams(true), (reference.GetFWParams(true) | 0x800u) & ~0x200u);
    EXPECT_EQ(e.GetTreeDeviceType(), reference.GetTreeDeviceType());
    EXPECT_EQ(e.ObjDefName(0, ""), reference.ObjDefName(0, ""));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
