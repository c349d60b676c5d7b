// The data node element: object names, new links and their editors, the transmitter-panel code
// of its data objects and what follows from it, link texts, firmware flags and the record memory.
#include "core/devices/datanode/element_datix.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/init_element.h"
#include "core/devices/actor_link_editors.h"
#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_variable.h"
#include "core/model/element_class_type.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_record_state.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "core/setup/uni_sens_grafika.h"
#include "tests/core/setup/sens_test_device.h"
#include "tests/support/actor_device.h"
#include "tests/support/fake_ports.h"
#include "tests/support/fake_transmitter.h"
#include "tests/support/temp_folder.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

// Indexes are record offsets, the same numbering as Data(): byte 7 is the mask of driven outputs
// and byte 8 the function, so a call with 7 and 9 yields the output's half, bytes 7 to 15.
Bytes RecBytes(const TTOLKTxRec& rec, int first, int count) {
    Bytes bytes;
    for (int i = first; i < first + count; ++i) bytes.push_back(static_cast<uint8_t>(rec.GetRecData(i, 0xFF)));
    return bytes;
}

// A data object's configuration: its type, transmit on, source (byte 6) and selection (byte 7).
Bytes DataObject(uint8_t type, uint8_t source = 0, uint8_t selection = 0, size_t length = 8) {
    // Bytes 0 and 1 are written without a check, so length must be at least 2. Source and
    // selection go in only when both fit; at length 7 the object would have neither.
    Bytes cfg(length, 0);
    cfg[0] = type;
    cfg[1] = 0x90;
    if (length > 7) {
        cfg[6] = source;
        cfg[7] = selection;
    }
    return cfg;
}

// Members are initialised before SetUp runs, so the transmitter and its button already exist when
// the texts are loaded. Tests that compare names rely on that load.
class DatixTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    // Data channel (0), three data transmit channels (1-3) and two relays (4, 5); the variables
    // of the given types in its configuration memory.
    static std::unique_ptr<TTOLKElementDatix> Node(const std::vector<int>& varTypes = {}, int32_t linkBytes = 256) {
        // The order of the channels is the order of the object indexes. The relays get two
        // configuration bytes only, so they have no source or selection to read or set.
        ActorDeviceSpec spec;
        spec.id = 0xAE0000;
        spec.classType = ectDatix;
        spec.fwVer = 0x0118;
        spec.linkBytes = linkBytes;
        spec.channels = {DataObject(24, 0, 0, 15), DataObject(25), DataObject(25), DataObject(25), {1, 0x80}, {1, 0x80}};
        // The memory is filled with 0xFF first, and it stays that way when no variable types are
        // given. That is how a test gets a node on which no variable is defined.
        spec.config.assign(256, 0xFF);
        auto node = MakeActorDevice<TTOLKElementDatix>(spec);
        TTOLKCfgRecord::Head list;
        // One record is added per type, in the given order, so a variable's number is its position
        // counted from 1: with {28, 31}, source 1 means type 28 and source 2 type 31. The whole
        // list is then encoded into the node in one step. The checks are EXPECT because ASSERT
        // can't be used in a function that returns a value.
        for (int type : varTypes) {
            TTOLKCfgRecord* rec = TTOLKCfgRecord::AddRec(list, kDatixRecVariable, 1000);
            EXPECT_TRUE(DatixEncodeVariable(TDatixVariable::New(type), *rec));
        }
        if (!varTypes.empty()) {
            EXPECT_GT(TTOLKCfgRecord::EnCodeCfgMem(list, node.get(), kDatixCfgBaseAddr), 0);
        }
        return node;
    }

    // Writes without a length check, so the object must hold at least 8 configuration bytes. It
    // suits the data channel and the data transmit channels, not the relays.
    static void SetSource(TTOLKObject* o, uint8_t source, uint8_t selection) {
        o->MemConfig[6] = source;
        o->MemConfig[7] = selection;
    }

    // The transmitter owns the button, so the raw pointer is valid as long as tx lives. The
    // declaration order matters, since button is initialised from tx.
    std::unique_ptr<FakeTransmitterElement> tx = MakeFakeTransmitter(0x410000, 2);
    TTOLKObject* button = tx->ObjectOfIndex(1);
};

TEST_F(DatixTest, DefaultNamesByObjectTypeAndIndex) {
    auto node = Node();
    const std::string relay = LngText(nullptr, "DATIX/Info/ObjTypeRelay");
    const std::string dataTx = LngText(nullptr, "DATIX/Info/ObjTypeDataTx");
    // Guards the replace below: without the placeholder, find would give npos and replace would
    // throw instead of failing the test cleanly.
    ASSERT_NE(dataTx.find("%i"), std::string::npos);
    std::string third = dataTx;
    // The number shown is the object index plus one, so label 2 reads as 3. Relays count
    // separately: index 4 has no number and index 5 gets 2.
    third.replace(third.find("%i"), 2, "3");
    struct Case {
        int32_t label;
        std::string name;
    };
    const Case cases[] = {
        {0, LngText(nullptr, "DATIX/Info/ObjTypeData")},
        {2, third},
        {4, relay},
        {5, relay + " 2"},
    };
    for (const Case& c : cases) EXPECT_EQ(node->Nazev(c.label, true, false, false), c.name) << c.label;

    const std::string device = node->Nazev(-1, true, false, false);
    // The third argument puts the device name and a dash in front; the fourth has the same effect
    // here even when the third is false.
    EXPECT_EQ(node->Nazev(5, true, true, false), device + " - " + relay + " 2");
    EXPECT_EQ(node->Nazev(5, true, false, true), device + " - " + relay + " 2") << "PreAuto forces the device name";
    EXPECT_EQ(node->Nazev(4, false, false, false), "?") << "no label and no default wanted";

    ASSERT_GE(node->NastavNazev(5, "Pump"), 0);
    EXPECT_EQ(node->Nazev(5, true, false, false), "Pump") << "a stored label wins";
    EXPECT_EQ(node->Nazev(5, false, false, false), "Pump");

    // Another object type at a named index takes the common default; other labels are the base's.
    node->ObjectOfIndex(3)->ObjType = 7;
    // The qualified call skips the node's own override, so the expected text comes straight from
    // the base class. Retyping object 3 shows that the index alone doesn't earn a data channel
    // name.
    EXPECT_EQ(node->Nazev(3, true, false, false), node->TTOLKElement::Nazev(3, true, false, false));
    for (int32_t label : {-1, 8, 63, 64})
        EXPECT_EQ(node->Nazev(label, true, true, false), node->TTOLKElement::Nazev(label, true, true, false)) << label;
}

TEST_F(DatixTest, NewLinksOnTheDataChannelAndTheRelays) {
    auto node = Node();
    TTOLKTxRec* data = node->NewSens(node->ObjectOfIndex(0), button);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->State, trsNEWx);
    EXPECT_EQ(data->GetID(), button->ID) << "the transmitter wrote its half";
    // Byte 7 has bit 0 set for object 0. A link to the data channel also starts with function 0x80
    // in byte 8 and 0xFF in bytes 10 to 12, so these defaults differ from a relay's.
    EXPECT_EQ(RecBytes(*data, 7, 9), (Bytes{0x01, 0x80, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00}));

    TTOLKTxRec* relay = node->NewSens(node->ObjectOfIndex(5), button);
    ASSERT_NE(relay, nullptr);
    // Object 5 gives 1 << 5 = 0x20 in the output mask, and the remaining bytes of a relay link
    // start at zero.
    EXPECT_EQ(RecBytes(*relay, 7, 9), (Bytes{0x20, 0, 0, 0, 0, 0, 0, 0, 0}));

    EXPECT_EQ(node->NewSens(node->ObjectOfIndex(0), nullptr), nullptr) << "no transmitter";

    // With 16 bytes of link memory the first link takes all the room. The second request must
    // return null rather than a record that has no place.
    auto full = Node({}, 16);
    ASSERT_NE(full->NewSens(full->ObjectOfIndex(4), button), nullptr);
    EXPECT_EQ(full->NewSens(full->ObjectOfIndex(0), button), nullptr) << "the link memory is full";
}

TEST_F(DatixTest, LinkEditorByTheOutputsOfTheRecord) {
    std::vector<std::string> opened;
    // Both kinds share one callback that notes which of them was called. It returns 1 only for
    // this node's ID, so an expected 1 also proves that the editor received the link's owner and
    // not the transmitter's device.
    for (const char* kind : {kRelayLinkEditor, TTOLKElementDatix::kDataLinkEditor})
        Ctx().settingsDialogs.RegisterLinkEditor(kind, [&opened, kind](TTOLKElement& prvek, TTOLKTxRec&, TTOLKObject&) {
            opened.push_back(kind);
            return prvek.ID == 0xAE0000 ? 1 : 0;
        });
    auto node = Node();
    TTOLKTxRec* relay = node->NewSens(node->ObjectOfIndex(4), button);
    TTOLKTxRec* data = node->NewSens(node->ObjectOfIndex(0), button);
    ASSERT_TRUE(relay && data);
    EXPECT_EQ(node->SensEdit(relay, button), 1);
    EXPECT_EQ(node->SensEdit(data, button), 1);
    EXPECT_EQ(opened, (std::vector<std::string>{kRelayLinkEditor, TTOLKElementDatix::kDataLinkEditor}));

    opened.clear();
    // 0x30 has bits 4 and 5 set, which are the two relays. The editor is chosen from this mask in
    // the record, so changing the byte is enough to change the choice.
    relay->Data()[7] = 0x30;  // both relays: one editor
    EXPECT_EQ(node->SensEdit(relay, button), 1);
    // 0x11 sets bits 0 and 4, whose outputs need different editors, so none is opened and the
    // result is -1. An empty mask ends the same way.
    relay->Data()[7] = 0x11;  // a relay and the data channel
    EXPECT_EQ(node->SensEdit(relay, button), -1);
    relay->Data()[7] = 0x02;  // a data transmit channel takes no links
    EXPECT_EQ(node->SensEdit(relay, button), -1);
    relay->Data()[7] = 0x00;
    EXPECT_EQ(node->SensEdit(relay, button), -1);
    EXPECT_EQ(node->SensEdit(nullptr, button), -1);
    EXPECT_EQ(node->SensEdit(data, nullptr), -1);
    // The data link opened its editor above, so the state alone causes the refusal here.
    for (int32_t state : {trsDELE, trsTOER}) {
        data->State = state;
        EXPECT_EQ(node->SensEdit(data, button), -1) << state;
    }
    // The list was cleared before the mask of both relays was tried. One entry therefore means
    // that none of the refused calls reached an editor.
    EXPECT_EQ(opened, (std::vector<std::string>{kRelayLinkEditor}));
}

TEST_F(DatixTest, PanelCodeAndMessageTypeBySource) {
    // Variables 1..5: text of 7 characters, UINT32, MSGID, INT32, FLOAT; 6 is undefined.
    auto node = Node({7, 28, 29, 30, 31});
    TTOLKObject* tx1 = node->ObjectOfIndex(1);
    struct Case {
        uint8_t source;
        uint8_t selection;
        int32_t code;
        int32_t msgType;
    };
    // In each row the low byte of the code equals the message type, and both are -1 when the
    // object sends nothing. Selection 0x40 swaps the numeric groups: FLOAT goes from 6 to 5, while
    // UINT32 and MSGID go from 5 to 6. For the text variable, 0x03072009 carries its 7 characters
    // in the third digit pair, and 0x40 turns message 9 into 14. Sources 129 and 254 need no
    // variable, while 0, 128 and 255 give no code.
    const Case cases[] = {
        {5, 0x40, 0x03000005, 5}, {5, 0x00, 0x03000006, 6},   {5, 0x80, 0x03000006, 6},
        {3, 0x40, 0x03000006, 6}, {3, 0x00, 0x03000005, 5},   {4, 0x80, 0x03000005, 5},
        {2, 0x40, 0x03000006, 6}, {1, 0x00, 0x03072009, 9},   {1, 0x40, 0x0307200E, 14},
        {5, 0xC0, 0x0313200E, 14}, {6, 0x00, -1, -1},         {127, 0x00, -1, -1},
        {129, 0x00, 0x03132009, 9}, {254, 0x80, 0x0313200E, 14}, {0, 0x00, -1, -1},
        {128, 0x40, -1, -1},      {255, 0x40, -1, -1},
    };
    for (const Case& c : cases) {
        // Both calls read the configuration as it stands at that moment, so one node can serve all
        // rows without being rebuilt.
        SetSource(tx1, c.source, c.selection);
        EXPECT_EQ(node->GenerujCfgProGrafiku(tx1), c.code) << int{c.source} << "/" << int{c.selection};
        EXPECT_EQ(node->DejTyp(tx1, false), c.msgType) << int{c.source} << "/" << int{c.selection};
    }
    // The data channel answers alike; relays, short configurations and no object have no code.
    SetSource(node->ObjectOfIndex(0), 5, 0x40);
    EXPECT_EQ(node->GenerujCfgProGrafiku(node->ObjectOfIndex(0)), 0x03000005);
    EXPECT_EQ(node->GenerujCfgProGrafiku(node->ObjectOfIndex(4)), -1);
    EXPECT_EQ(node->DejTyp(node->ObjectOfIndex(4), false), -1);
    // Seven bytes still hold the source but not the selection in byte 7, which is enough to
    // refuse. From here on tx1 must not be passed to SetSource.
    tx1->MemConfig.resize(7);
    EXPECT_EQ(node->GenerujCfgProGrafiku(tx1), -1);
    EXPECT_EQ(node->GenerujCfgProGrafiku(nullptr), -1);
    EXPECT_EQ(node->DejTyp(nullptr, false), -1);

    // Without a configuration memory a variable has no type.
    auto empty = Node();
    SetSource(empty->ObjectOfIndex(1), 1, 0);
    EXPECT_EQ(empty->GenerujCfgProGrafiku(empty->ObjectOfIndex(1)), -1);
}

TEST_F(DatixTest, ObjectTypesAndAcceptedInputs) {
    auto node = Node();
    // With true, DejTyp answers with the object's own type instead of the message it sends. Type 7
    // isn't one the node knows, so it becomes 0.
    EXPECT_EQ(node->DejTyp(node->ObjectOfIndex(0), true), 24);
    EXPECT_EQ(node->DejTyp(node->ObjectOfIndex(1), true), 25);
    EXPECT_EQ(node->DejTyp(node->ObjectOfIndex(4), true), 1);
    node->ObjectOfIndex(3)->ObjType = 7;
    EXPECT_EQ(node->DejTyp(node->ObjectOfIndex(3), true), 0);

    struct Case {
        int output;
        std::vector<int32_t> accepted;
    };
    // The data channel takes what a relay takes plus 9 and 14, the types its text variables send.
    // A data transmit channel accepts only 13.
    const Case cases[] = {
        {4, {0, 1, 2, 3, 4, 5, 6, 7, 13}},
        {0, {0, 1, 2, 3, 4, 5, 6, 7, 9, 13, 14}},
        {1, {13}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> accepted;
        // The range runs past both ends of the lists, so the comparison also proves the refusals,
        // such as -1, 8 and 10 to 12. The button's type is changed through the transmitter that
        // owns it.
        for (int32_t m = -1; m <= 20; ++m) {
            tx->MsgType = m;
            if (node->KompatibilniTyp(node->ObjectOfIndex(c.output), button)) accepted.push_back(m);
        }
        EXPECT_EQ(accepted, c.accepted) << c.output;
    }
    EXPECT_FALSE(node->KompatibilniTyp(nullptr, button));
    EXPECT_FALSE(node->KompatibilniTyp(node->ObjectOfIndex(0), nullptr));
}

TEST_F(DatixTest, LinkTextTellsTheVariableAndTheMessage) {
    auto node = Node();
    TTOLKTxRec* rec = node->NewSens(node->ObjectOfIndex(0), button);
    ASSERT_NE(rec, nullptr);
    struct Case {
        uint8_t fnc;
        uint8_t msg;
        uint8_t var;
        std::string tail;
    };
    // The variable number sits in the low bits of byte 15: 0x85 and 0xE5 both leave 5 in the
    // lowest five bits, and 0x65 leaves 37 in the lowest six. A zero variable or message is left
    // out of the tail, and function 0x20 shows neither although both bytes are set.
    const Case cases[] = {
        {0x81, 0, 0x85, " (V: 5)"},       {0x81, 0, 0xE5, " (V: 5)"}, {0x84, 0, 0x65, " (V: 37)"},
        {0x80, 3, 0x00, " (M: 3)"},       {0x8E, 2, 0x41, " (V: 1, M: 2)"},
        {0x80, 0, 0x00, ""},              {0x20, 3, 0x05, ""},
    };
    std::string text;
    for (const Case& c : cases) {
        rec->Data()[8] = c.fnc;
        rec->Data()[9] = c.msg;
        rec->Data()[15] = c.var;
        EXPECT_EQ(node->DejSnimac(rec, button, node->ObjectOfIndex(0), text), 1);
        // The text key ends in the function byte as two hex digits, for example TxFnc81.
        const std::string fnc = LngTextDef(nullptr, "TxFnc" + IntToHexStrAnsi(c.fnc, 2), "?");
        EXPECT_EQ(text, tx->DejVstupPopis(button, rec) + " -> " + fnc + c.tail) << std::hex << int{c.fnc};
    }
    // The record's mask holds only bit 0, so asking on behalf of relay 4 gives a negative result,
    // distinct from the 0 for a missing output.
    EXPECT_LT(node->DejSnimac(rec, button, node->ObjectOfIndex(4), text), 0) << "not this output";
    EXPECT_EQ(node->DejSnimac(rec, button, nullptr, text), 0);
}

TEST_F(DatixTest, FirmwareFlagAndRecordMemory) {
    auto node = Node();
    // Byte 15 is the low firmware byte, so the two values stand for 0x0101 and 0x0102, either side
    // of the point where the flag appears. The result is also kept in FWAbleFnc, which other code
    // can read without a new call.
    node->MemBase.Mem[15] = 0x01;  // firmware 0x0101
    EXPECT_EQ(node->GetFWParams(true) & 0x800000u, 0u);
    node->MemBase.Mem[15] = 0x02;
    const uint32_t flags = node->GetFWParams(true);
    EXPECT_EQ(flags & 0x800000u, 0x800000u);
    EXPECT_EQ(node->FWAbleFnc, flags);

    // A zero allocation type is replaced by 511, while the 300 set below survives: the call fills
    // in a missing value and doesn't reset an existing one.
    node->MemConfig.DataAllocType = 0;
    EXPECT_EQ(node->CheckAdvanceFnc(1, 0), 0);
    EXPECT_EQ(node->MemConfig.DataAllocType, 511);
    node->MemConfig.DataAllocType = 300;
    node->CheckAdvanceFnc(1, 0);
    EXPECT_EQ(node->MemConfig.DataAllocType, 300);

    // Event 3 trims the objects to the object count, and adds none.
    node->ObjNum = 4;
    node->CheckAdvanceFnc(1, 0);
    EXPECT_NE(node->ObjectOfIndex(5), nullptr) << "other events leave the objects";
    node->CheckAdvanceFnc(3, 0);
    EXPECT_EQ(node->ObjectOfIndex(4), nullptr);
    EXPECT_NE(node->ObjectOfIndex(3), nullptr);
    node->ObjNum = 6;
    node->CheckAdvanceFnc(3, 0);
    EXPECT_EQ(node->ObjectOfIndex(4), nullptr);
}

TEST_F(DatixTest, SettingsOpenTheRegisteredDialogAfterTheChecks) {
    int opened = 0;
    Ctx().settingsDialogs.Register(ectDatix, [&](TTOLKElement&, bool, int32_t index) {
        // The offset keeps a call with index 0 apart from no call at all: index 2 must leave 102.
        opened = index + 100;
        return 1;
    });
    auto node = Node();
    EXPECT_EQ(node->Nastaveni(false, 2), 1);
    EXPECT_EQ(opened, 102);
    opened = 0;
    // The checks come before the dialog, so a result of 2 has to leave the marker at 0.
    node->MemBase.Length = 10;  // base memory not read
    EXPECT_EQ(node->Nastaveni(false, 2), 2);
    EXPECT_EQ(opened, 0);
}

// The node's data objects as the transmitters of another device's links.
class DatixTransmitter : public DatixTest {
protected:
    // The fake panels are installed per test, so the created counter and the last setup belong to
    // this fixture's calls. Sender and receiver are separate nodes because the link lies in the
    // receiver while the panel belongs to the sender.
    FakeSensPanelPort& panels = InstallFakeSensPanels();
    std::unique_ptr<TTOLKElementDatix> src = Node({28, 31});
    std::unique_ptr<TTOLKElementDatix> receiver = Node();
    TTOLKObject* dataTx = src->ObjectOfIndex(1);
    TTOLKObject* relay = receiver->ObjectOfIndex(4);
    void SetUp() override {
        DatixTest::SetUp();
        // Source 2 is the FLOAT variable of type 31, and selection 0x40 gives it code 0x03000005,
        // which the tests below expect. The base SetUp has to run as well, since it loads the
        // texts.
        SetSource(dataTx, 2, 0x40);
    }
};

TEST_F(DatixTransmitter, PanelOnlyForDataObjectsThatSend) {
    TTOLKTxRec* rec = receiver->NewSens(relay, dataTx);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->GetID(), dataTx->ID);
    EXPECT_EQ(panels.created, 0) << "a new record is filled without a panel";

    EXPECT_EQ(src->GenerujSnimacPanel(nullptr, dataTx, rec, 0), 1);
    EXPECT_EQ(panels.lastSetup.SensType, 0x03000005);
    EXPECT_EQ(panels.lastSetup.LngPath, "DATIX/ObjData/Sens/");
    EXPECT_EQ(panels.lastSetup.Aspect100, 100);
    EXPECT_EQ(panels.lastSetup.UnitText, std::nullopt);
    ASSERT_TRUE(src->SensGrafika);
    // Taken while the panel is open, so that the flag can still be read once the release has
    // destroyed the panel.
    const auto freed = panels.last->freed;

    // With the panel open, the panel writes the record.
    EXPECT_EQ(src->ZapisSnimacData(dataTx, rec), 1);
    EXPECT_EQ(rec->GetID(), dataTx->ID);

    EXPECT_EQ(src->UvolniSnimacPanel(), 1);
    EXPECT_TRUE(*freed);
    EXPECT_FALSE(src->SensGrafika);
    // With no panel left, a second release must give the base class's answer instead of touching a
    // freed panel.
    EXPECT_EQ(src->UvolniSnimacPanel(), src->TTOLKElement::UvolniSnimacPanel());

    // Comparing the counter afterwards shows that the refusals come before a panel is created, not
    // that one is created and dropped.
    const int built = panels.created;
    SetSource(dataTx, 0, 0);
    EXPECT_EQ(src->GenerujSnimacPanel(nullptr, dataTx, rec, 0), -1) << "sends nothing";
    SetSource(dataTx, 128, 0x40);
    EXPECT_EQ(src->GenerujSnimacPanel(nullptr, dataTx, rec, 0), -1) << "template 0";
    EXPECT_EQ(src->GenerujSnimacPanel(nullptr, src->ObjectOfIndex(4), rec, 0), -1) << "a relay";
    EXPECT_EQ(src->GenerujSnimacPanel(nullptr, nullptr, rec, 0), -1);
    EXPECT_EQ(panels.created, built);
    EXPECT_FALSE(src->SensGrafika);
}

TEST_F(DatixTransmitter, ConditionAndStateTexts) {
    TTOLKTxRec* rec = receiver->NewSens(relay, dataTx);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(src->DejVstupPopis(dataTx, rec), TUniSensGrafika::DejVstupPopis(dataTx, rec, 0x03000005, "DATIX/ObjData/Sens/"));
    EXPECT_EQ(src->DejVstupPopis(nullptr, rec), "?");
    EXPECT_EQ(src->DejVstupPopis(dataTx, nullptr), "?");
    EXPECT_EQ(src->DejVstupPopis(src->ObjectOfIndex(4), rec), "?");
    SetSource(dataTx, 0, 0);
    EXPECT_EQ(src->DejVstupPopis(dataTx, rec), "?");

    // The state text is the data channel's only.
    TTOLKObject* channel = src->ObjectOfIndex(0);
    SetSource(channel, 1, 0x00);  // UINT32 value: analog group 5
    // Byte 0 counts the bytes after it, 11 for a message of 12. Byte 1 is the message type 5 and
    // matches the low byte of the channel's code.
    Bytes message(12, 0);
    message[0] = 11;
    message[1] = 0x05;
    message[10] = 42;
    const std::string expected =
        TUniSensGrafika::DejPopisStavuKanalu(channel, std::span<const uint8_t>(message), 12, 0x03000005, "DATIX/ObjData/Sens/");
    // Without this the next comparison could pass on two question marks and prove nothing.
    EXPECT_NE(expected, "?");
    EXPECT_EQ(src->DejPopisStavuKanalu(channel, message, 12), expected);
    // The same source as the channel's, so only the kind of object can explain the question mark.
    SetSource(dataTx, 1, 0x00);
    EXPECT_EQ(src->DejPopisStavuKanalu(dataTx, message, 12), "?") << "a data transmit channel";
    EXPECT_EQ(src->DejPopisStavuKanalu(nullptr, message, 12), "?");
    SetSource(channel, 0, 0);
    EXPECT_EQ(src->DejPopisStavuKanalu(channel, message, 12), "?") << "sends nothing";
}

TEST(DatixFactory, BuiltInRowCreatesAWorkingNode) {
    TempFolder folder;
    // Set before the rows are filled, so that the table is built against an empty folder and not
    // the real program folder.
    Ctx().programFolder = folder.Path().string();
    TTOLKInitElement::FillInitElements();
    const auto element = TTOLKInitElement::NewElement(0xAE0000, 0x00000118);
    ASSERT_NE(element, nullptr);
    // The pointer only borrows the node; element keeps ownership. A null result would mean that
    // the row created another class.
    auto* node = dynamic_cast<TTOLKElementDatix*>(element.get());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->ElementClassType, ectDatix);
    EXPECT_EQ(node->MemConfig.DataAllocType, 511) << "set when the device was created";
    // What the workspace asks of a fresh node holding only its row's configuration.
    for (int i = 0; i < node->ObjNum; ++i) {
        TTOLKObject* o = node->ObjectOfIndex(i);
        ASSERT_NE(o, nullptr);
        EXPECT_FALSE(node->Nazev(i, true, true, false).empty());
        // The results are dropped on purpose: it is enough that these calls return for a barely
        // configured object, even with no record.
        node->DejTyp(o, false);
        node->DejVstupPopis(o, nullptr);
    }
    // The row table is shared by the whole program, so it is emptied again for the tests that
    // follow.
    TTOLKInitElement::ClearInitElements();
}

}  // namespace

}  // namespace VORNA_UNITY_ID
