// The two-in-two-out device: its pair records, their texts and the operations the link views
// and the trees call.
#include "core/devices/transmitters/element_dyad.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/message_port.h"
#include "core/model/settings_dialog_registry.h"
#include "core/setup/uni_sens_grafika.h"
#include "tests/core/devices/transmitters/dyad_fixture.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Places two devices with two inputs and two outputs each, a and b, in one project and checks the
// pair links between their objects, then the names, message types, panel and dialogs around them.
// Objects 0 and 1 are the inputs, 2 and 3 the outputs. NewSens is called on the device that is to
// hold the record, and that record then goes to the text, panel or editor call under test. SetUp
// runs the base fixture first because the devices are added to its project; only the table test
// clears that project again by itself.
class DyadElement : public DyadTest {
public:  // the cases of a table reach them through the fixture
    TTOLKElementDyad* a = nullptr;
    TTOLKElementDyad* b = nullptr;

    void SetUp() override {
        DyadTest::SetUp();
        a = AddDyad(0x840100);
        b = AddDyad(0x840200);
    }

    // Goes through the current value of a, so a lambda that runs after the table test has replaced
    // the device gets an object of the new one.
    TTOLKObject* A(int index) { return a->ObjectOfIndex(index); }
    TTOLKObject* B(int index) { return b->ObjectOfIndex(index); }
};

// Runs each row on a fresh pair of devices and checks only whether NewSens returned a record. The
// rows show that input and output may come in either order, that an object already paired
// elsewhere blocks the call, and that the partner's matching half of the same pair does not.
TEST_F(DyadElement, NewSensPairsOneInputWithOneOutput) {
    struct Case {
        const char* what;
        // Left empty where a row needs no preparation; calling an empty std::function throws,
        // hence the test before the call in the loop.
        std::function<void(DyadElement&)> before;
        std::function<TTOLKTxRec*(DyadElement&)> call;
        bool created;
    };
    const Case cases[] = {
        {"two inputs", {}, [](DyadElement& t) { return t.a->NewSens(t.A(0), t.B(1)); }, false},
        {"two outputs", {}, [](DyadElement& t) { return t.a->NewSens(t.A(2), t.B(3)); }, false},
        {"no partner", {}, [](DyadElement& t) { return t.a->NewSens(t.A(0), nullptr); }, false},
        {"input to output", {}, [](DyadElement& t) { return t.a->NewSens(t.A(0), t.B(2)); }, true},
        {"output from input", {}, [](DyadElement& t) { return t.a->NewSens(t.A(3), t.B(1)); }, true},
        {"input already paired", [](DyadElement& t) { t.a->NewSens(t.A(0), t.B(2)); },
         [](DyadElement& t) { return t.a->NewSens(t.A(0), t.B(3)); }, false},
        {"a deleted pair does not block",
         [](DyadElement& t) { t.a->NewSens(t.A(0), t.B(2))->State = trsDELE; },
         [](DyadElement& t) { return t.a->NewSens(t.A(0), t.B(3)); }, true},
        {"partner object already in a pair of this device", [](DyadElement& t) { t.a->NewSens(t.A(2), t.B(0)); },
         [](DyadElement& t) { return t.a->NewSens(t.A(3), t.B(0)); }, false},
        {"partner output paired with another input", [](DyadElement& t) { t.b->NewSens(t.B(2), t.A(1)); },
         [](DyadElement& t) { return t.a->NewSens(t.A(0), t.B(2)); }, false},
        {"partner output paired with this input", [](DyadElement& t) { t.b->NewSens(t.B(2), t.A(0)); },
         [](DyadElement& t) { return t.a->NewSens(t.A(0), t.B(2)); }, true},
        {"link memory full",
         [](DyadElement& t) {
             // Four records of 16 bytes take up the link memory, so a pair that is valid by its
             // objects still gets no record.
             for (int i = 0; i < 4; ++i) t.a->NewTxRec(16, 0);
         },
         [](DyadElement& t) { return t.a->NewSens(t.A(0), t.B(2)); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Pairs left by one row would block the next. Both pointers have to be set again after the
        // clearing, since the lambdas read them through the fixture at call time.
        project.Clear(acForce);
        a = AddDyad(0x840100);
        b = AddDyad(0x840200);
        if (c.before) c.before(*this);
        TTOLKTxRec* record = c.call(*this);
        EXPECT_EQ(record != nullptr, c.created);
    }
}

TEST_F(DyadElement, NewPairRecordsCarryTheDefaultsOfBothSides) {
    TTOLKTxRec* source = a->NewSens(A(0), B(2));
    ASSERT_NE(source, nullptr);
    // Bytes 0-2 are the partner's ID 0x840200 and byte 4 is the partner's object index 2. Byte 6
    // equals the output's own message type 1, as DejTyp gives it.
    EXPECT_EQ(Bytes(source), (std::vector<uint8_t>{0x84, 0x02, 0x00, 0xBF, 0x02, 0x80, 0x01, 0x4E, 0x3C, 0x00, 0, 0, 0,
                                                    0, 0, 0}));
    EXPECT_EQ(source->State, trsNEWx);

    TTOLKTxRec* dest = b->NewSens(B(2), A(0));
    ASSERT_NE(dest, nullptr);
    // Seen from b, bytes 0-2 name 0x840100, byte 4 is the input's index 0 and byte 5 the output's
    // index 2. Byte 6 is 0x41, which is 65, the message type of an input.
    EXPECT_EQ(Bytes(dest), (std::vector<uint8_t>{0x84, 0x01, 0x00, 0xBF, 0x00, 0x02, 0x41, 0x4E, 0x3C, 0x00, 0, 0, 0, 0,
                                                  0, 0}))
        << "the indexes cross the source record's";
    EXPECT_EQ(dest->State, trsNEWx);
}

// DejSnimac answers in two ways: the text goes to the last argument, and the result tells how the
// given channel relates to the record. It is 0 without a channel, the channel's index plus one for
// the record's own (A(1) gives 2, B(2) gives 3) and -1 for another channel or no record.
TEST_F(DyadElement, LinksGridTextOfPairRecords) {
    TTOLKTxRec* source = a->NewSens(A(1), B(2));
    source->Data()[10] = 0x12;
    source->Data()[11] = 0x34;
    source->Data()[12] = 0x56;
    // A preset text shows whether the call wrote to it, and the same trick below proves that a
    // null record leaves it alone.
    std::string text = "unchanged";
    EXPECT_EQ(a->DejSnimac(source, nullptr, nullptr, text), 0) << "no channel asked for";
    EXPECT_EQ(text, "Object link (source)   Route: 123456");
    EXPECT_EQ(a->DejSnimac(source, nullptr, A(1), text), 2) << "the record's own channel";
    EXPECT_EQ(a->DejSnimac(source, nullptr, A(0), text), -1);

    TTOLKTxRec* dest = b->NewSens(B(2), A(1));
    // Bytes 10-12 become 0xAB and 13-15 become 0x0C, so the two groups of the route can be told
    // apart in the text.
    for (int i = 10; i < 16; ++i) dest->Data()[i] = static_cast<uint8_t>(i < 13 ? 0xAB : 0x0C);
    EXPECT_EQ(b->DejSnimac(dest, nullptr, B(2), text), 3);
    EXPECT_EQ(text, "Object link (destination)   Route: ABABAB,0C0C0C");

    text = "unchanged";
    EXPECT_EQ(a->DejSnimac(nullptr, nullptr, A(1), text), -1);
    EXPECT_EQ(text, "unchanged");
}

// Index -1 stands for the device and 0 to 3 for its objects. With the first flag set, an object
// without a label gets its default name and no device name is put in front; with it clear, the
// stored label comes back, even when empty.
TEST_F(DyadElement, ObjectLabelsFallBackToTheirDefaultNames) {
    EXPECT_EQ(a->Nazev(0, true, false, false), "Input 1");
    EXPECT_EQ(a->Nazev(2, true, false, false), "Output 1");
    EXPECT_EQ(a->Nazev(3, true, true, true), "Output 2") << "no device name in front";
    EXPECT_EQ(a->Nazev(2, false, false, false), "") << "undescribed: as stored";

    a->NastavNazev(2, "Pump");
    EXPECT_EQ(a->Nazev(2, true, false, false), "Pump");
    EXPECT_EQ(a->MemOBJName.State, msChange) << "labels are written to the device like any device's";
    a->NastavNazev(-1, "Boiler room");
    EXPECT_EQ(a->Nazev(-1, true, false, false), "Boiler room");
    EXPECT_EQ(a->Nazev(2, false, true, false), "Boiler room - Pump") << "other calls: as the base";
    // Checked for null first, because a missing placement would also differ from the device's and
    // let the next line pass.
    ASSERT_NE(a->GetUmisteni(2, false), nullptr);
    EXPECT_NE(a->GetUmisteni(2, false), a->GetUmisteni(-1, false)) << "each object has its own placement";
}

TEST_F(DyadElement, MessageTypesAndCompatibleInputs) {
    EXPECT_EQ(a->DejTyp(A(1), true), 65);
    EXPECT_EQ(a->DejTyp(A(1), false), 2);
    EXPECT_EQ(a->DejTyp(A(2), true), 1);
    EXPECT_EQ(a->DejTyp(A(3), false), 15);
    EXPECT_EQ(a->PriorityAble(2), -1);

    // Builds contact devices that differ only in their ID, so that the ID's top byte alone decides
    // the answers below: 0x84 to 0x86 are accepted, 0x83 and 0x88 refused.
    auto contact = [](int32_t id) {
        auto e = MakeSensDevice(1);
        e->ID = id;
        e->CheckObjectCount(true, true, true);
        e->ObjectOfIndex(0)->MemConfig = {2};
        return e;
    };
    struct Case {
        int32_t id;
        bool compatible;
    };
    for (const Case c : {Case{0x840005, true}, Case{0x850005, true}, Case{0x860005, true}, Case{0x830005, false},
                         Case{0x880005, false}}) {
        // The device is held in a local variable so that it outlives the object pointer taken from
        // it.
        auto e = contact(c.id);
        EXPECT_EQ(a->KompatibilniTyp(A(2), e->ObjectOfIndex(0)), c.compatible) << std::hex << c.id;
    }
    EXPECT_FALSE(a->KompatibilniTyp(A(2), B(2))) << "an output is no contact channel";
    EXPECT_TRUE(a->KompatibilniTyp(A(2), B(0)));
    EXPECT_FALSE(a->KompatibilniTyp(A(2), nullptr));
}

TEST_F(DyadElement, TransmitterHalfIsWrittenDirectlyWithoutAPanel) {
    auto receiver = AddDyad(0x850300);
    TTOLKTxRec* record = receiver->NewTxRec(16, 0);
    EXPECT_EQ(a->ZapisSnimacData(A(1), record), 1);
    const std::vector<uint8_t> bytes = Bytes(record);
    // Bytes 0-2 are the device's ID plus the input's index, 0x840100 + 1 = 0x840101. The low digit
    // of 0xA2 matches the input's type 2 from DejTyp. The other nine bytes are not compared.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 7),
              (std::vector<uint8_t>{0x84, 0x01, 0x01, 0xA2, 0x0F, 0x00, 0x00}));
}

TEST_F(DyadElement, PanelNeverTouchesAPairRecord) {
    FakeSensPanelPort& panels = InstallFakeSensPanels();
    TTOLKTxRec* pair = a->NewSens(A(0), B(2));
    const std::vector<uint8_t> before = Bytes(pair);
    EXPECT_EQ(a->GenerujSnimacPanel(nullptr, A(0), pair, 0), 1);
    ASSERT_NE(panels.last, nullptr);
    EXPECT_EQ(panels.lastSetup.SensType, 0x03000C02);
    EXPECT_EQ(panels.lastSetup.LngPath, "Base/Sens/");
    // Byte 4 of this pair record holds the partner's index 2, so a panel value of 0x0C landing
    // there would change which object the pair names.
    panels.last->ActTxRecData[4] = 0x0C;
    EXPECT_EQ(a->ZapisSnimacData(A(0), pair), 1);
    EXPECT_EQ(a->ZapisSnimacData(A(0), nullptr), 1) << "nor through the panel's own record";
    EXPECT_EQ(Bytes(pair), before);

    // An ordinary record of an input is the panel's to write.
    EXPECT_EQ(a->UvolniSnimacPanel(), 1);
    auto receiver = AddDyad(0x850300);
    TTOLKTxRec* record = receiver->NewTxRec(16, 0);
    // No panel is open at this point, so the call writes the transmitter's half directly and the
    // record names input 0 before the panel opens on it.
    a->ZapisSnimacData(A(0), record);
    a->GenerujSnimacPanel(nullptr, A(0), record, 0);
    panels.last->ActTxRecData[4] = 0x0C;
    EXPECT_EQ(a->ZapisSnimacData(A(0), record), 1);
    EXPECT_EQ(record->Data()[4], 0x0C);
    EXPECT_EQ(a->UvolniSnimacPanel(), 1);
}

TEST_F(DyadElement, InputTextsUseTheContactStates) {
    TTOLKTxRec* record = AddDyad(0x850300)->NewTxRec(16, 0);
    a->ZapisSnimacData(A(1), record);
    EXPECT_EQ(a->DejVstupPopis(A(1), record), TUniSensGrafika::DejVstupPopis(A(1), record, 0x02000C02, "Base/Sens/"));
    // The qualified call reaches the base class version, showing that an output's text is left to
    // it.
    EXPECT_EQ(a->DejVstupPopis(A(2), record), a->TTOLKElement::DejVstupPopis(A(2), record));
}

TEST_F(DyadElement, SettingsCheckTheImagesButNotTheStates) {
    bool opened = false;
    bool online = false;
    // Comparing addresses proves that the dialog got this very device; the flags are captured by
    // reference and keep their values between calls until the test or the dialog sets them.
    Ctx().settingsDialogs.Register(ectDyad, [&](TTOLKElement& e, bool o, int32_t) {
        opened = &e == a;
        online = o;
        return mrOk;
    });
    for (TTOLKObject* o = a->Objects.get(); o; o = o->Next()) o->MemState.clear();
    EXPECT_EQ(a->Nastaveni(true, 0), mrOk) << "object states are not needed";
    EXPECT_TRUE(opened);
    EXPECT_TRUE(online);

    // The flag online is still true from the first call, so reading false afterwards shows that
    // the dialog ran again and was told so.
    a->CMDIMode = cmdiTxOnly;  // no remote control: never online
    EXPECT_EQ(a->Nastaveni(true, 0), mrOk);
    EXPECT_FALSE(online);

    opened = false;
    // An empty base image ends the call with 2 and one message. The count of one at the end also
    // proves that the two earlier calls showed none.
    a->MemBase.Length = 0;
    EXPECT_EQ(a->Nastaveni(true, 0), 2);
    EXPECT_FALSE(opened) << "refused before the dialog";
    EXPECT_EQ(TestCtx().messages->shown.size(), 1u);
}

TEST_F(DyadElement, SensEditOpensThePairEditorOfTheRecordsDevice) {
    // The record lies in b's link memory while a is the transmitter that gets the call, so the
    // editor has to be handed b.
    TTOLKTxRec* dest = b->NewSens(B(2), A(0));
    EXPECT_EQ(a->SensEdit(dest, nullptr), -1);
    EXPECT_EQ(a->SensEdit(nullptr, A(0)), -1);
    EXPECT_EQ(a->SensEdit(dest, A(0)), -1) << "no editor registered";

    TTOLKElement* owner = nullptr;
    Ctx().settingsDialogs.RegisterLinkEditor(kDyadSensPairEditor, [&](TTOLKElement& e, TTOLKTxRec& r, TTOLKObject& o) {
        owner = &e;
        EXPECT_EQ(&r, dest);
        EXPECT_EQ(&o, A(0));
        return mrOk;
    });
    EXPECT_EQ(a->SensEdit(dest, A(0)), mrOk);
    EXPECT_EQ(owner, b);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
