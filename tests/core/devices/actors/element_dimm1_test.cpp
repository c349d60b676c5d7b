// The dimmer element as the factory makes it and the trees, link views and menus reach it:
// generations and their dialogs, names, new links, link texts, firmware flags, compatible
// transmitters and the manual commands of a channel.
#include "core/devices/actors/element_dimm1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/app/init_element.h"
#include "core/devices/actor_link_editors.h"
#include "core/devices/dimm_objects.h"
#include "core/model/app_mode_flags.h"
#include "core/model/element_class_type.h"
#include "core/model/firmware_flags.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/link_record_state.h"
#include "core/model/list_membership.h"
#include "core/model/popup_obj_cmd.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/fake_ports.h"
#include "tests/support/fake_transmitter.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Builds dimmers in memory from an ID, a firmware version and raw channel records, then checks how
// those inputs steer the element's behaviour. The base fixture supplies the dimmer builder and a
// fake transmitter whose object serves as the input of new links. Derived fixtures add recording
// dialog handlers, one reusable link record, or a recording workspace and popup menu. Most tests
// are tables: a row is turned into a fresh device or written into a link, one method is called,
// and its result is compared. The mode flags, dialog registry and element rows are shared state,
// so tests set or clear what they depend on first.
const std::vector<uint8_t> kLevelChannel = {0x04, 0x80, 0x00, 0x00, 0x00, 0x00};
// Differs from the level record only in its third byte. Mixing the two in one device gives the
// editor test below channels of both kinds.
const std::vector<uint8_t> kColourChannel = {0x04, 0x80, 0xC0, 0x00, 0x00, 0x00};
const std::vector<uint8_t> kController = {0x08, 0x80, 0x00, 0x00, 0x00, 0x00};
const std::vector<uint8_t> kVoltageChannel = {0x03, 0x80, 0x00, 0x00, 0x00, 0x00};

// Copies a range of the link record for comparison, or returns an empty vector when the record has
// no data. The range itself is not checked, so first + count must stay within the record;
// Bytes(rec, 7, 9) covers bytes 7 to 15.
std::vector<uint8_t> Bytes(const TTOLKTxRec& rec, int first, int count) {
    const uint8_t* d = rec.Data();
    return d ? std::vector<uint8_t>(d + first, d + first + count) : std::vector<uint8_t>();
}

class Dimm1Test : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    // Makes a dimmer whose family, generation and features follow from the ID and version given.
    // The defaults are one level channel, no configuration memory and 256 bytes for links. Tests
    // shrink linkBytes to provoke a full link memory, and pass a config only where names, versions
    // or flags are read from it.
    static std::unique_ptr<TTOLKElementDimm1> Dimmer(int32_t id, int32_t fwVer,
                                                     std::vector<std::vector<uint8_t>> channels = {kLevelChannel},
                                                     std::vector<uint8_t> config = {}, int32_t linkBytes = 256) {
        ActorDeviceSpec spec;
        spec.id = id;
        spec.classType = ectDimm1;
        spec.fwVer = fwVer;
        spec.channels = std::move(channels);
        spec.config = std::move(config);
        spec.linkBytes = linkBytes;
        return MakeActorDevice<TTOLKElementDimm1>(spec);
    }

    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    // A raw pointer into the transmitter, so tx must be declared before it: members are
    // initialised in declaration order, and this initialiser already uses tx.
    TTOLKObject* button = tx->ObjectOfIndex(1);
};

// ---- the family table ----

std::vector<int> ObjectTypes(TTOLKElement& e) {
    // Follows the element's object chain from its head, so the result shows both the number of
    // objects and their order.
    std::vector<int> types;
    for (TTOLKObject* o = e.Objects.get(); o; o = o->Next()) types.push_back(e.DejTyp(o, true));
    return types;
}

TEST_F(Dimm1Test, EveryFamilyIsMadeAsADimmerWithItsChannels) {
    // The row table is global. Clearing it before loading the built-in rows keeps rows left by
    // earlier code out of the count below.
    TTOLKInitElement::ClearInitElements();
    AddBuiltInTextRows();
    struct Case {
        int32_t family;
        std::vector<int> types;
    };
    const Case cases[] = {
        {0x25, {3}},          {0x28, {4, 4, 4, 4}}, {0x2A, {5}},       {0x32, {4, 4, 4, 4, 8}},
        {0x33, {4, 8}},       {0x38, {4, 4}},       {0x39, {4, 4, 8}}, {0x3A, {4, 4, 4, 4, 8}},
        {0x3B, {4, 4, 4, 4, 8}}, {0x3E, {3}},       {0x3F, {3}},
    };
    int rows = 0;
    for (TTOLKInitElement* row = TTOLKInitElement::FirstInitElement(); row; row = row->Dalsi.get()) {
        if (row->ElementClassType != ectDimm1) continue;
        ++rows;
        // The family is the third byte of the ID bits, so rows that differ only in the lower 16
        // bits, such as 0x3B0000 and 0x3B8000, would share one table entry.
        const int32_t family = (row->IDbits >> 16) & 0xFF;
        SCOPED_TRACE(testing::Message() << std::hex << row->IDbits << " variant " << row->TempVarVerBuild());
        const auto known = std::find_if(std::begin(cases), std::end(cases), [&](const Case& c) { return c.family == family; });
        ASSERT_NE(known, std::end(cases)) << "a family the dimmer table lacks";
        // The row's own bits and variant go back into the factory, so this also checks that a
        // lookup by them leads to a dimmer.
        const auto element = TTOLKInitElement::NewElement(row->IDbits, row->TempVarVerBuild());
        ASSERT_NE(element, nullptr);
        auto* dimmer = dynamic_cast<TTOLKElementDimm1*>(element.get());
        ASSERT_NE(dimmer, nullptr);
        EXPECT_EQ(dimmer->ElementClassType, ectDimm1);
        EXPECT_EQ(ObjectTypes(*dimmer), known->types);
        if (family == 0x3B) {
            // Level and colour-temperature channels alternate.
            for (int i = 0; i < 4; ++i) EXPECT_EQ(DimmObjIsColor(dimmer->ObjectOfIndex(i)), i % 2 == 1) << i;
        }
    }
    // Eleven families share sixteen rows, as some have more than one. The loop can only judge rows
    // that exist, so this count is what notices a lost one.
    EXPECT_EQ(rows, 16);
    // Drops the rows loaded above, so that the fallback lookups below do not depend on them.
    TTOLKInitElement::ClearInitElements();

    // Families without a row of their own are dimmers through the factory's fallback rows.
    const std::pair<int32_t, int> fallbacks[] = {{0x290000, 4}, {0x2B0000, 1}, {0x2D0000, 1}};
    for (const auto& [id, objects] : fallbacks) {
        const auto element = TTOLKInitElement::NewElement(id, 0);
        ASSERT_NE(element, nullptr) << std::hex << id;
        EXPECT_NE(dynamic_cast<TTOLKElementDimm1*>(element.get()), nullptr);
        EXPECT_EQ(element->ObjNum, objects);
    }
    TTOLKInitElement::ClearInitElements();
}

// ---- generations and their dialogs ----

class Dimm1Dialogs : public Dimm1Test {
protected:
    // Runs the base setup first, then replaces the real dialogs with handlers that only record
    // their arguments. They return 1, which the tests expect to see again as the result of
    // Nastaveni and SensEdit. The handlers capture this, so they may run only while the fixture is
    // alive.
    void SetUp() override {
        Dimm1Test::SetUp();
        for (const char* form : {TTOLKElementDimm1::kSetupForm, TTOLKElementDimm1::kSetup2Form})
            Ctx().settingsDialogs.RegisterKind(ectDimm1, form, [this](TTOLKElement& e, bool online, int32_t obj,
                                                                       const TSetupDialogKind& kind) {
                setups.push_back({&e, online, obj, kind});
                return 1;
            });
        // The editor name is captured by value because the loop variable is gone by the time a
        // handler runs. It is also the only way for the shared handler body to tell which editor
        // was opened.
        for (const char* editor : {kDimmLinkEditor, kDimm2LinkEditor, kDimm2ColorLinkEditor})
            Ctx().settingsDialogs.RegisterLinkEditor(editor, [this, editor](TTOLKElement& p, TTOLKTxRec&, TTOLKObject&) {
                editors.push_back({editor, &p});
                return 1;
            });
    }

    struct Setup {
        TTOLKElement* element;
        bool online;
        int32_t objIndex;
        // Held by value, since the handler receives the kind by reference and the tests look at it
        // after the call has returned.
        TSetupDialogKind kind;
    };
    struct Editor {
        std::string kind;
        TTOLKElement* prvek;
    };
    std::vector<Setup> setups;
    std::vector<Editor> editors;
};

// Two separate decisions are checked. The setup form goes with DefV2, while the link editor goes
// with isDimmDefineV3. They part in families 0x3E and 0x3F: ID 0x3F0000 opens the second setup
// form but the first link editor, and 0x3F8000 opens the first of both. For family 0x39 the step
// from 0x04FF to 0x0500 changes both, whereas 0x28 stays with the old dialogs even at 0x0600.
TEST_F(Dimm1Dialogs, GenerationChoosesSetupAndLinkEditor) {
    struct Case {
        int32_t id;
        int32_t fwVer;
        bool v3;
        const char* setup;
        bool defV2;
        const char* editor;
    };
    const Case cases[] = {
        {0x390000, 0x04FF, false, TTOLKElementDimm1::kSetupForm, false, kDimmLinkEditor},
        {0x390000, 0x0500, true, TTOLKElementDimm1::kSetup2Form, true, kDimm2LinkEditor},
        {0x3B8000, 0x0608, true, TTOLKElementDimm1::kSetup2Form, true, kDimm2LinkEditor},
        {0x050000, 0x0500, true, TTOLKElementDimm1::kSetup2Form, true, kDimm2LinkEditor},
        {0x280000, 0x0600, false, TTOLKElementDimm1::kSetupForm, false, kDimmLinkEditor},
        {0x3F0000, 0x0410, false, TTOLKElementDimm1::kSetup2Form, true, kDimmLinkEditor},
        {0x3F8000, 0x0410, false, TTOLKElementDimm1::kSetupForm, false, kDimmLinkEditor},
        {0x3E0000, 0x0406, false, TTOLKElementDimm1::kSetup2Form, true, kDimmLinkEditor},
        {0x3E8000, 0x0406, false, TTOLKElementDimm1::kSetupForm, false, kDimmLinkEditor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << " fw " << c.fwVer);
        // The handlers append, so without clearing, the size checks and the index 0 lookups would
        // see the previous row's calls.
        setups.clear();
        editors.clear();
        auto dimmer = Dimmer(c.id, c.fwVer);
        EXPECT_EQ(dimmer->isDimmDefineV3(), c.v3);
        // Object index 7 does not exist on this one-channel device. It is a distinctive number
        // that shows the argument reaching the dialog unchanged.
        EXPECT_EQ(dimmer->Nastaveni(true, 7), 1);
        ASSERT_EQ(setups.size(), 1u);
        EXPECT_EQ(setups[0].element, dimmer.get());
        EXPECT_TRUE(setups[0].online);
        EXPECT_EQ(setups[0].objIndex, 7);
        EXPECT_EQ(setups[0].kind.name, c.setup);
        EXPECT_EQ(setups[0].kind.DefV2, c.defV2);
        EXPECT_EQ(setups[0].kind.DefV3, c.v3);

        TTOLKTxRec* rec = dimmer->NewSens(dimmer->ObjectOfIndex(0), button);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(dimmer->SensEdit(rec, button), 1);
        ASSERT_EQ(editors.size(), 1u);
        EXPECT_EQ(editors[0].kind, c.editor);
        EXPECT_EQ(editors[0].prvek, dimmer.get());
    }
}

TEST_F(Dimm1Dialogs, ColourLinksOpenTheColourEditor) {
    auto dimmer = Dimmer(0x3B0000, 0x0608, {kLevelChannel, kColourChannel, kLevelChannel, kColourChannel, kController});
    TTOLKTxRec* rec = dimmer->NewSens(dimmer->ObjectOfIndex(0), button);
    ASSERT_NE(rec, nullptr);
    struct Case {
        uint8_t function;
        uint8_t outputs;
        const char* editor;
    };
    // Byte 8 holds the action and byte 7 a bit mask of the channels driven. Channels 1 and 3 are
    // colour channels here, so mask 0x0A starts at channel 1 and opens the colour editor, while
    // 0x05 starts at channel 0 and does not. Action 0xC5 opens it even on a level channel, and an
    // empty mask falls back to the level editor.
    const Case cases[] = {
        {0x45, 0x01, kDimm2LinkEditor},      // a level action on a level channel
        {0xC5, 0x01, kDimm2ColorLinkEditor}, // a colour action
        {0x45, 0x02, kDimm2ColorLinkEditor}, // the first channel driven is a colour channel
        {0x45, 0x0A, kDimm2ColorLinkEditor},
        {0x45, 0x05, kDimm2LinkEditor},      // the first one decides
        {0x00, 0x00, kDimm2LinkEditor},
    };
    for (const Case& c : cases) {
        rec->Data()[8] = c.function;
        rec->Data()[7] = c.outputs;
        editors.clear();
        EXPECT_EQ(dimmer->SensEdit(rec, button), 1);
        ASSERT_EQ(editors.size(), 1u);
        EXPECT_EQ(editors[0].kind, c.editor) << std::hex << int{c.function} << " " << int{c.outputs};
    }
    // A missing record or transmitter gives -1 before an editor is reached. The count of 1
    // afterwards is the call left from the last table row.
    EXPECT_EQ(dimmer->SensEdit(nullptr, button), -1);
    EXPECT_EQ(dimmer->SensEdit(rec, nullptr), -1);
    EXPECT_EQ(editors.size(), 1u);
}

// Uses the plain fixture on purpose, because Dimm1Dialogs would register handlers. Each of the two
// commands has to return -1 and add its own message, hence two messages.
TEST_F(Dimm1Test, WithoutRegisteredDialogsNothingOpensAndTheUserIsTold) {
    auto dimmer = Dimmer(0x390000, 0x0500);
    EXPECT_EQ(dimmer->Nastaveni(true, 0), -1);
    TTOLKTxRec* rec = dimmer->NewSens(dimmer->ObjectOfIndex(0), button);
    EXPECT_EQ(dimmer->SensEdit(rec, button), -1);
    // The base checks passed (no "cannot open" box); each command found no dialog and said so.
    ASSERT_EQ(TestCtx().messages->shown.size(), 2u);
    for (const auto& shown : TestCtx().messages->shown)
        EXPECT_EQ(shown.text, LngText(nullptr, "Messages/NoDeviceDialog"));
}

TEST_F(Dimm1Dialogs, SetupRefusedByTheChecksOpensNothing) {
    auto dimmer = Dimmer(0x390000, 0x0500);
    // Shortens the base memory so that the checks ahead of the dialog refuse it. Buffer and Length
    // are changed together, so that the recorded length does not exceed the bytes present.
    dimmer->MemBase.Mem.resize(20);
    dimmer->MemBase.Length = 20;
    EXPECT_EQ(dimmer->Nastaveni(true, 0), 2);
    EXPECT_TRUE(setups.empty());
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u);

    auto planned = Dimmer(0x3F0000, 0x0410);
    planned->ArrayIdent = laVirtual;  // a planned device is set up offline
    // Online setup is requested with true, but the planned device turns it into false before the
    // dialog is opened.
    EXPECT_EQ(planned->Nastaveni(true, 0), 1);
    ASSERT_EQ(setups.size(), 1u);
    EXPECT_FALSE(setups[0].online);
}

// ---- new links ----

TEST_F(Dimm1Test, NewLinkSwitchesToFullLevel) {
    struct Case {
        int32_t id;
        int32_t fwVer;
        int channel;
        std::vector<uint8_t> bytes7to15;
    };
    // Byte 7 is the channel's bit, so channel 2 gives 0x04 and channel 3 gives 0x08. Byte 9 is the
    // level in half percent, 0xC8 = 200 = 100 %. Byte 12 is 0xC0 only in the rows of family 0x3A
    // at 0x0535; the same family at 0x04FF and the 0x25 device at 0x0600 leave it 0.
    const Case cases[] = {
        {0x3A0000, 0x0535, 2, {0x04, 0x00, 0xC8, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00}},
        {0x3A0000, 0x0535, 0, {0x01, 0x00, 0xC8, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00}},
        {0x3A0000, 0x04FF, 3, {0x08, 0x00, 0xC8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {0x250000, 0x0600, 0, {0x01, 0x00, 0xC8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << " fw " << c.fwVer << " channel " << c.channel);
        // Four channels are built in each row, whatever the family, so that the channel index of
        // the row has an object behind it.
        auto dimmer = Dimmer(c.id, c.fwVer, std::vector<std::vector<uint8_t>>(4, kLevelChannel));
        TTOLKTxRec* rec = dimmer->NewSens(dimmer->ObjectOfIndex(c.channel), button);
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(rec->Prvek, dimmer.get());
        EXPECT_EQ(rec->State, trsNEWx);
        EXPECT_EQ(rec->GetID(), button->ID) << "the transmitter wrote its half";
        EXPECT_EQ(Bytes(*rec, 7, 9), c.bytes7to15);
    }
    // Sixteen bytes hold exactly one link record: the first link fits, and the second request must
    // return null instead of a record.
    auto full = Dimmer(0x390000, 0x0500, {kLevelChannel}, {}, 16);
    ASSERT_NE(full->NewSens(full->ObjectOfIndex(0), button), nullptr);
    EXPECT_EQ(full->NewSens(full->ObjectOfIndex(0), button), nullptr) << "link memory full";
    EXPECT_EQ(full->NewSens(full->ObjectOfIndex(0), nullptr), nullptr);
}

// ---- link texts ----

class Dimm1LinkText : public Dimm1Test {
protected:
    std::unique_ptr<TTOLKElementDimm1> dimmer = Dimmer(0x3A0000, 0x0535, std::vector<std::vector<uint8_t>>(4, kLevelChannel));
    // Made for channel 1, so byte 7 is 0x02 for the whole fixture. It needs dimmer to be
    // initialised first, which the declaration order ensures.
    TTOLKTxRec* rec = dimmer->NewSens(dimmer->ObjectOfIndex(1), button);

    // Writes the action bytes over bytes 8 to 15 of the link and returns the part of the text that
    // follows the input's description. Callers must pass eight bytes at most, as the copy has no
    // limit of its own. If the text does not start with the expected input, the whole of it is
    // returned with a marker, so the comparison fails and shows what came instead.
    std::string Text(const std::vector<uint8_t>& bytes8to15, TTOLKObject* channel = nullptr, int32_t* result = nullptr) {
        std::copy(bytes8to15.begin(), bytes8to15.end(), rec->Data() + 8);
        std::string text;
        const int32_t r = dimmer->DejSnimac(rec, button, channel, text);
        if (result) *result = r;
        const std::string input = tx->DejVstupPopis(button, rec) + " -> ";
        // rfind with position 0 can match only at the start, so this is a prefix test and not a
        // search.
        return text.rfind(input, 0) == 0 ? text.substr(input.size()) : "input missing: " + text;
    }
};

// Levels count in half percent: 0x64 is 100 and reads 50.0 %, 0x01 reads 0.5 %, while 0xFC reads
// REG instead of a number. In colour actions 0xC8 reads Warmest, 0x01 Coolest and 0x00 Disabled.
TEST_F(Dimm1LinkText, ActionNamesAndLevels) {
    struct Case {
        std::vector<uint8_t> action;  // bytes 8-15
        const char* text;
    };
    // The top two bits of byte 12 select the layout. Without them a timer may sit in byte 12 or
    // 13; with 0xC0 it is found in byte 14, and a 5 in byte 13 still reads ON+OFF. For colour
    // actions, the low two bits of byte 12 name the return: 0 Coolest, 1 Disabled, 2 REG, 3 ACT,
    // and bit 0x08 adds the second value. For direct values, bits 4 and 5 give the register, so
    // 0xE8 means value 2; without both top bits only the bare name appears.
    const Case cases[] = {
        // A hold action without timer reads as ON+OFF, in both layouts.
        {{0x4A, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}, "ON+OFF (V: 50.0 %)"},
        {{0x4A, 0x64, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00}, "TIMER+OFF (V: 50.0 %)"},
        {{0x4A, 0x64, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00}, "TIMER+OFF (V: 50.0 %)"},
        {{0x4A, 0xC8, 0x00, 0x00, 0xC0, 0x05, 0x00, 0x00}, "ON+OFF (V: 100 %)"},
        {{0x4A, 0xC8, 0x00, 0x00, 0xC0, 0x00, 0x05, 0x00}, "TIMER+OFF (V: 100 %)"},
        {{0x40, 0x01, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00}, "DIMM (V: 0.5 %)"},
        {{0x4D, 0xFC, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00}, "ADDTIMER/OFF (V: REG)"},
        // Colour actions: the colour, a second one on request, and where the colour returns to.
        {{0xC0, 0xC8, 0x01, 0x00, 0xC8, 0x00, 0x00, 0x00}, "COLOUR DIMM (Warmest, V2: Coolest, Coolest)"},
        {{0xC0, 0xC8, 0x00, 0x00, 0xC1, 0x00, 0x00, 0x00}, "COLOUR DIMM (Warmest, Disabled)"},
        {{0xC8, 0x00, 0x00, 0x00, 0xC2, 0x00, 0x00, 0x00}, "COLOUR TIMER (Disabled, REG)"},
        {{0xC9, 0xC8, 0x00, 0x00, 0xC3, 0x00, 0x00, 0x00}, "COLOUR TIMER/OFF (Warmest, ACT)"},
        {{0xC5, 0xC8, 0x00, 0x00, 0xC3, 0x00, 0x00, 0x00}, "COLOUR ON (Warmest)"},
        {{0xC6, 0xC8, 0x00, 0x00, 0xC2, 0x00, 0x00, 0x00}, "COLOUR OFF (REG)"},
        {{0xC6, 0x00, 0x00, 0x00, 0xC1, 0x00, 0x00, 0x00}, "COLOUR OFF (Disabled)"},
        {{0xCA, 0xC8, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00}, "COLOUR ON+OFF (Warmest, Coolest)"},
        {{0xCA, 0xC8, 0x00, 0x00, 0xC0, 0x00, 0x03, 0x00}, "COLOUR TIMER+OFF (Warmest, Coolest)"},
        // Direct values: which register is set.
        {{0x4E, 0x00, 0x00, 0x00, 0xC0, 0x00, 0x00, 0x00}, "DIRECT VALUE (?)"},
        {{0x4E, 0x00, 0x00, 0x00, 0xD0, 0x00, 0x00, 0x00}, "DIRECT VALUE (value 1)"},
        {{0x4E, 0x00, 0x00, 0x00, 0xE8, 0x00, 0x00, 0x00}, "DIRECT VALUE (value 2)"},
        {{0xCE, 0x00, 0x00, 0x00, 0xF0, 0x00, 0x00, 0x00}, "DIRECT VALUE (value 3)"},
        {{0x4E, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00}, "DIRECT"},
        {{0xCE, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00}, "COLOUR DIRECT"},
    };
    // All rows reuse one link. That works because each row supplies the full eight bytes, leaving
    // nothing of the row before it.
    for (const Case& c : cases) EXPECT_EQ(Text(c.action), c.text);
}

// The link drives channel 1 alone. Asked about that channel the result is 2, about channel 0 it is
// negative because its bit is not set, and without a channel it is 0. The text is ignored here,
// and a missing record gives -1.
TEST_F(Dimm1LinkText, ResultFollowsTheChannelBit) {
    int32_t result = 0;
    Text({0x45, 0xC8, 0, 0, 0xC0, 0, 0, 0}, dimmer->ObjectOfIndex(1), &result);
    EXPECT_EQ(result, 2);
    Text({0x45, 0xC8, 0, 0, 0xC0, 0, 0, 0}, dimmer->ObjectOfIndex(0), &result);
    EXPECT_LT(result, 0) << "the base's result";
    Text({0x45, 0xC8, 0, 0, 0xC0, 0, 0, 0}, nullptr, &result);
    EXPECT_EQ(result, 0);
    std::string text;
    EXPECT_EQ(dimmer->DejSnimac(nullptr, button, nullptr, text), -1);
}

// ---- firmware flags ----

TEST_F(Dimm1Test, FirmwareFlagsByFamily) {
    // Limits the comparison to the flags this test is about, so other bits in the result do not
    // disturb it.
    constexpr uint32_t kDimmerFlags = fwVersion2Known | fwPriorityM | fwUSMAV | fwUSMAVnew | fwUSMPOn | fwMultiObjCmd;
    struct Case {
        const char* what;
        int32_t id;
        int32_t fwVer;
        uint8_t protocol;
        std::vector<uint8_t> config;
        uint32_t flags;  // of kDimmerFlags
        int32_t fw2Ver;
    };
    // The slave version sits in byte 30, so 31 bytes is the shortest configuration that contains
    // it. Its value 0x12 is expected as 0x120, shifted by one hex digit. The later row with 30
    // bytes ends just before it and must report no version.
    std::vector<uint8_t> slave(31, 0);
    slave[30] = 0x12;
    // In the newest row, bytes 2 and 3 of the configuration form the second version with the high
    // byte first: 0x01, 0x23 gives 0x0123. The protocol 8 row has only three bytes, so its version
    // stays 0. That row also loses both analog flags, which the base would set, while the older
    // and single-output families keep them under the same protocol.
    const Case cases[] = {
        {"second generation, newest", 0x390000, 0x0502, 10, {0, 0, 0x01, 0x23},
         fwVersion2Known | fwPriorityM | fwUSMAV | fwUSMAVnew | fwUSMPOn | fwMultiObjCmd, 0x0123},
        {"5.01, protocol 9", 0x3A0000, 0x0501, 9, {}, fwPriorityM | fwUSMAV | fwUSMAVnew, 0},
        {"protocol 8 clears the analog flags", 0x390000, 0x0500, 8, {0, 0, 0x01}, fwPriorityM, 0},
        {"first generation of a multi-channel family", 0x380000, 0x0407, 9, {}, fwUSMAV | fwUSMAVnew, 0},
        {"0-10 V from 4.08", 0x250000, 0x0408, 8, {}, fwUSMAV | fwUSMAVnew | fwUSMPOn, 0},
        {"0-10 V before 4.08", 0x250000, 0x0407, 8, {}, fwUSMAV | fwUSMAVnew, 0},
        {"1-10 V always", 0x3F8000, 0x0400, 8, {}, fwUSMAV | fwUSMAVnew | fwUSMPOn, 0},
        {"slave processor version", 0x2A0000, 0x0405, 8, slave, fwVersion2Known | fwUSMAV | fwUSMAVnew, 0x120},
        {"slave version missing", 0x2A0000, 0x0405, 8, std::vector<uint8_t>(30, 0x12), fwUSMAV | fwUSMAVnew, 0},
        {"other families keep the base's flags", 0x3E0000, 0x0600, 10, {0, 0, 1, 2}, fwUSMAV | fwUSMAVnew, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto dimmer = Dimmer(c.id, c.fwVer, {kLevelChannel}, c.config);
        // The base memory has to be filled before GetFWParams(true) below, which works the flags
        // out from it. Setting the same capability byte in each row makes a missing analog flag
        // the dimmer's own doing.
        dimmer->MemBase.Mem[12] = 0x82;  // capability byte: the base sets both analog flags
        dimmer->MemBase.Mem[16] = c.protocol;
        const uint32_t f = dimmer->GetFWParams(true);
        EXPECT_EQ(f, dimmer->FWAbleFnc);
        EXPECT_EQ(f & kDimmerFlags, c.flags) << std::hex << f;
        EXPECT_EQ(dimmer->FW2Ver, c.fw2Ver);
        EXPECT_EQ(dimmer->GetFWParams(false), f) << "asking again changes nothing";
    }
}

TEST_F(Dimm1Test, TreeGroupAndDriverDebugText) {
    auto dimmer = Dimmer(0x390000, 0x0608);
    const uint32_t plain = dimmer->GetTreeDeviceType();
    EXPECT_EQ(plain, 0x390000u);
    // The variant moves into the top byte of the group: 100 is 0x64, giving 0x64390000. Variant 99
    // leaves the plain ID. The parameters are read again after each change, since the byte alone
    // would not refresh what the element derived from it earlier.
    dimmer->MemBase.Mem[13] = 100;  // variant 100 forms its own group
    dimmer->GetFWParams(true);
    EXPECT_EQ(dimmer->GetTreeDeviceType(), 0x64390000u);
    dimmer->MemBase.Mem[13] = 99;
    dimmer->GetFWParams(true);
    EXPECT_EQ(dimmer->GetTreeDeviceType(), plain);

    EXPECT_EQ(dimmer->GetDebugCFGMEMString(), "");
    dimmer->MemConfig.Mem = {0x20, 0x04, 0x06, 0x12, 0x00, 0x15, 0x0C, 0x3A,
                             0x05, 0x02, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    // Compares only the start of the text, so what follows the driver version is left open.
    EXPECT_EQ(dimmer->GetDebugCFGMEMString().rfind("DALIDRV_VER:0612;", 0), 0u);
    dimmer->MemConfig.Mem.resize(15);
    EXPECT_EQ(dimmer->GetDebugCFGMEMString(), "") << "too short for a driver configuration";
    dimmer->MemConfig.Mem.assign(16, 0);
    EXPECT_EQ(dimmer->GetDebugCFGMEMString(), "") << "no driver configuration";
}

// Later firmware raises the allocation to at least 256 and never lowers it: 0 and 255 become 256,
// while 300 stays. At 0x04FF the value is left at 0. The call returns 0 in both cases, so only the
// field shows the difference.
TEST_F(Dimm1Test, SecondGenerationKeepsConfigurationRecords) {
    struct Case {
        int32_t fwVer;
        int32_t allocType;
        int32_t after;
    };
    const Case cases[] = {{0x0500, 0, 256}, {0x0500, 255, 256}, {0x0500, 300, 300}, {0x04FF, 0, 0}};
    for (const Case& c : cases) {
        auto dimmer = Dimmer(0x390000, c.fwVer);
        dimmer->MemConfig.DataAllocType = c.allocType;
        EXPECT_EQ(dimmer->CheckAdvanceFnc(1, 0), 0);
        EXPECT_EQ(dimmer->MemConfig.DataAllocType, c.after) << c.fwVer << " " << c.allocType;
    }
}

// ---- compatible transmitters ----

TEST_F(Dimm1Test, InputTypesItTakes) {
    auto dimmer = Dimmer(0x390000, 0x0500);
    for (const bool analog : {false, true}) {
        // Changes the one analog flag and keeps the others, so a different answer for types 5 and
        // 6 can come only from it.
        dimmer->FWAbleFnc = analog ? (dimmer->FWAbleFnc | fwUSMAV) : (dimmer->FWAbleFnc & ~fwUSMAV);
        for (int type = 0; type <= 15; ++type) {
            // The button belongs to tx, so setting the type on the transmitter changes what the
            // dimmer sees as its input.
            tx->MsgType = type;
            const bool expected = type <= 4 || type == 7 || type == 13 || ((type == 5 || type == 6) && analog);
            EXPECT_EQ(dimmer->KompatibilniTyp(dimmer->ObjectOfIndex(0), button), expected)
                << "type " << type << (analog ? " with" : " without") << " analog flag";
        }
    }
    EXPECT_FALSE(dimmer->KompatibilniTyp(dimmer->ObjectOfIndex(0), nullptr));
}

// ---- names ----

TEST_F(Dimm1Test, ChannelAndControllerNames) {
    // The sixteen configuration bytes matter: with them an unnamed channel gets a numbered
    // caption, while the 15-byte device at 0x0400 further down falls back to the base naming.
    auto dimmer = Dimmer(0x390000, 0x0500, {kLevelChannel, kLevelChannel, kController}, std::vector<uint8_t>(16, 0));
    dimmer->NastavNazev(-1, "Hall");
    dimmer->NastavNazev(1, "Stairs");
    // Index -1 is the device and 0 upwards its objects. An unnamed channel gets its caption only
    // when the second argument is true, and the third puts the device name in front. The
    // controller differs: its caption appears even with the second argument false, once one of the
    // last two asks for the device name.
    EXPECT_EQ(dimmer->Nazev(0, true, false, false), "Channel 1");
    EXPECT_EQ(dimmer->Nazev(0, false, false, false), "");
    EXPECT_EQ(dimmer->Nazev(0, true, true, false), "Hall - Channel 1");
    EXPECT_EQ(dimmer->Nazev(1, true, false, false), "Stairs");
    EXPECT_EQ(dimmer->Nazev(1, true, true, false), "Hall - Stairs");
    EXPECT_EQ(dimmer->Nazev(2, true, false, false), "DALI controller");
    EXPECT_EQ(dimmer->Nazev(2, false, false, true), "Hall - DALI controller");
    EXPECT_EQ(dimmer->Nazev(2, false, true, false), "Hall - DALI controller");
    EXPECT_EQ(dimmer->Nazev(-1, true, false, false), "Hall");
    // Indexes from 256 ask for the DALI address behind a channel, so 256 is channel 0 and 258 the
    // controller at index 2. The controller gets the base's answer, and from 264 on, eight places
    // further, the name is empty.
    EXPECT_EQ(dimmer->Nazev(256, true, false, false), "");  // no DALI address serves the channel
    EXPECT_EQ(dimmer->Nazev(258, true, false, false), dimmer->TTOLKElement::Nazev(258, true, false, false));
    EXPECT_EQ(dimmer->Nazev(264, true, false, false), "");
    EXPECT_EQ(dimmer->Nazev(300, true, false, false), "");

    // Without user labels in the configuration memory the common names stand.
    auto older = Dimmer(0x390000, 0x0400, {kLevelChannel, kLevelChannel, kController}, std::vector<uint8_t>(15, 0));
    EXPECT_EQ(older->Nazev(0, true, false, false), older->TTOLKElement::Nazev(0, true, false, false));
    EXPECT_EQ(older->Nazev(2, true, false, false), "DALI controller");

    // Channels 4..7 of a five-object device: the controller keeps its name, others the common one.
    auto five = Dimmer(0x3A0000, 0x0500, {kLevelChannel, kLevelChannel, kLevelChannel, kLevelChannel, kController},
                       std::vector<uint8_t>(16, 0));
    EXPECT_EQ(five->Nazev(3, true, false, false), "Channel 4");
    EXPECT_EQ(five->Nazev(4, true, false, false), "DALI controller");

    // Families of one output name their channel as every device does.
    auto single = Dimmer(0x250000, 0x0408, {kVoltageChannel}, std::vector<uint8_t>(16, 0));
    EXPECT_EQ(single->Nazev(0, true, false, false), single->TTOLKElement::Nazev(0, true, false, false));
    // For this one-output family even index 264 goes to the base, whereas the multi-channel device
    // above answers it with an empty text.
    EXPECT_EQ(single->Nazev(264, true, false, false), single->TTOLKElement::Nazev(264, true, false, false));
}

// ---- popup commands ----

class Dimm1Popup : public Dimm1Test {
protected:
    // Installed while the fixture is constructed and kept by reference, so a test can change the
    // online state that the dimmer sees.
    RecordingWorkspacePort& workspace = InstallRecordingWorkspacePort();
    TTOLKPopupObjCmd poc;

    // Pairs titles with command strings, reading only the first CmdCount entries because the
    // arrays may hold more places than are used.
    std::vector<std::pair<std::string, std::string>> Commands() const {
        std::vector<std::pair<std::string, std::string>> c;
        for (int i = 0; i < poc.CmdCount; ++i) c.emplace_back(poc.CmdTitle[i], poc.Cmd[i]);
        return c;
    }
};

TEST_F(Dimm1Popup, ManualCommandsOfAChannel) {
    workspace.online = true;
    using CommandList = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* what;
        int32_t id;
        int32_t fwVer;
        std::vector<uint8_t> channel;
        bool beta;
        CommandList commands;
    };
    // The MIN command depends on the fifth byte of the channel record: 0x14 gives 03211422 and
    // 0x02 gives 03030222, and a zero or a record too short for it gives no such command. The same
    // 0x14, 20 half percents, is the 10 % in the first identify title. Second-generation devices
    // have 03 as the second byte of their output commands where the others have 21, and 0x390000
    // at 0x04FF still counts as one of the others.
    const Case cases[] = {
        {"identification from 4.12", 0x250000, 0x0412, {0x03, 0x80, 0x00, 0x00, 0x14}, false,
         {{"Identify (10s; 10% <--> 100%)", "060F0ADE14C80A"},
          {"Identify (10s; 0% <--> 100%)", "060F0ADE00C80A"},
          {"Set output (100%)", "0321C822"},
          {"Set output (MIN)", "03211422"},
          {"Set output (0%)", "03210011"}}},
        {"before 4.12 nothing to identify", 0x250000, 0x0411, {0x03, 0x80, 0x00, 0x00, 0x00}, false,
         {{"Set output (100%)", "0321C822"}, {"Set output (0%)", "03210011"}}},
        {"flashing with beta functions", 0x250000, 0x0411, {0x03, 0x80}, true,
         {{"Flash the output", "0107"}, {"Set output (100%)", "0321C822"}, {"Set output (0%)", "03210011"}}},
        {"second generation", 0x390000, 0x0500, {0x04, 0x80, 0x00, 0x00, 0x02}, false,
         {{"Set output (100%)", "0303C822"}, {"Set output (MIN)", "03030222"}, {"Set output (0%)", "03030011"}}},
        {"first generation of a second-generation family", 0x390000, 0x04FF, {0x05, 0x80}, false,
         {{"Set output (100%)", "0321C822"}, {"Set output (0%)", "03210011"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ctx().appModeFlags.BetaFcn = c.beta;
        auto dimmer = Dimmer(c.id, c.fwVer, {c.channel});
        // Commands are appended to the menu, so it must be emptied before the next row.
        poc.Clear();
        // The return value is the index of the last stored command and not the count: five
        // commands give 4, and an empty menu gives -1.
        EXPECT_EQ(dimmer->GetPopupCmdForObj(poc, dimmer->ObjectOfIndex(0)), static_cast<int32_t>(c.commands.size()) - 1);
        EXPECT_EQ(Commands(), c.commands);
    }
}

TEST_F(Dimm1Popup, NothingOfflineOrForOtherObjects) {
    auto dimmer = Dimmer(0x390000, 0x0500, {kLevelChannel, kController});
    // Relies on the workspace being offline until a test says otherwise, so this has to come
    // before online is set below.
    EXPECT_EQ(dimmer->GetPopupCmdForObj(poc, dimmer->ObjectOfIndex(0)), -1) << "offline";
    workspace.online = true;
    EXPECT_EQ(dimmer->GetPopupCmdForObj(poc, dimmer->ObjectOfIndex(1)), -1) << "the controller";
    EXPECT_EQ(dimmer->GetPopupCmdForObj(poc, nullptr), -1);
    EXPECT_EQ(poc.CmdCount, 0);
}

TEST_F(Dimm1Popup, DebugCommandComesFirstAndTheMenuStaysFull) {
    workspace.online = true;
    Ctx().appModeFlags.DbgFcnEn = 1;
    auto dimmer = Dimmer(0x250000, 0x0412, {{0x03, 0x80, 0x00, 0x00, 0x14}});
    // Six commands for five places: the last one finds no room, the result stays the last stored.
    EXPECT_EQ(dimmer->GetPopupCmdForObj(poc, dimmer->ObjectOfIndex(0)), 4);
    ASSERT_EQ(poc.CmdCount, 5);
    EXPECT_EQ(poc.Cmd[0], "00");
    EXPECT_EQ(poc.Cmd[4], "03211422");

    poc.Clear();
    auto controller = Dimmer(0x390000, 0x0500, {kController});
    // A controller has no manual commands of its own, so the debug command stands alone at index
    // 0. Without debug mode the same kind of object gives -1, as the test above shows.
    EXPECT_EQ(controller->GetPopupCmdForObj(poc, controller->ObjectOfIndex(0)), 0) << "only the debug command";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
