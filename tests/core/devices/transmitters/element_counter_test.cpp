// The two-input pulse counter as an element: message types and display codes by mode,
// names, placements, the texts and panels of its objects, new link records and the way to
// its setup dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/devices/counter_formats.h"
#include "core/devices/transmitters/element_counter.h"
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

// Counting its own input while the other is passive, sending the quantity (F = 9), 1000 : 1 kWh.
const std::vector<uint8_t> kCountCfg = {0x55, 0xD4, 0xE5, 0x00, 0x00, 0x7A, 0xC4, 0x34, 0x03};

// Gives each test a fresh counter whose two objects both start with kCountCfg, and tests then
// alter one object's configuration or kind. GoogleTest builds the members before it calls SetUp,
// so the English texts are not loaded yet while Device() runs; text lookups belong in the test
// bodies.
class CounterElementTest : public ::testing::Test {
protected:
    void SetUp() override { LoadEnglishWith(""); }

    static std::unique_ptr<TTOLKElementCounter> Device() {
        auto e = MakeProjectDevice<TTOLKElementCounter>(0x8D0100, 2);
        e->ElementClassType = ectTCnt;
        for (int32_t i = 0; i < 2; ++i) {
            TTOLKObject* o = e->ObjectOfIndex(i);
            o->ObjType = kCounterObjType;
            o->MemConfig = kCountCfg;
        }
        return e;
    }
    // Puts the mode F into bits 2 to 5 of byte 2 and leaves the other bits as kCountCfg has them:
    // F = 9 gives 0xC1 | 0x24 = 0xE5, the original byte. F must stay within 0 to 15, as a larger
    // value would run into the upper bits.
    static std::vector<uint8_t> WithMode(int32_t F, uint8_t byte8 = 0x03) {
        std::vector<uint8_t> cfg = kCountCfg;
        cfg[2] = static_cast<uint8_t>(0xC1 | F << 2);
        cfg[8] = byte8;
        return cfg;
    }

    // Must stay declared before o0 and o1, because members are initialised in order and both
    // pointers lead to objects of this device.
    std::unique_ptr<TTOLKElementCounter> e = Device();
    TTOLKObject* o0 = e->ObjectOfIndex(0);
    TTOLKObject* o1 = e->ObjectOfIndex(1);
};

TEST_F(CounterElementTest, MessageTypeAndDisplayCodeFollowTheMode) {
    const struct {
        int32_t F;
        uint8_t byte8;
        int32_t type;
        // Built from 0x02020000, the low four bits of byte 8 shifted left by 8, and the message
        // type. For F = 9 and byte 8 = 0xFA this is 0xA00 plus 6, so 0x02020A06; the upper half of
        // byte 8 plays no part. Modes without a message type (-1) give 0, whatever byte 8 holds.
        int32_t code;
    } cases[] = {
        {0, 0x0F, -1, 0},           {1, 0x03, 2, 0x02020302},   {2, 0x00, 0, 0x02020000},
        {3, 0x03, -1, 0},           {4, 0x00, 5, 0x02020005},   {6, 0xF5, 5, 0x02020505},
        {9, 0x03, 6, 0x02020306},   {9, 0xFA, 6, 0x02020A06},   {15, 0x00, 6, 0x02020006},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.F);
        o0->MemConfig = WithMode(c.F, c.byte8);
        EXPECT_EQ(e->DejTyp(o0, false), c.type);
        EXPECT_EQ(e->DejTyp(o0, true), kCounterObjType);
        EXPECT_EQ(CntSensType(o0), c.code);
    }
    // The loop leaves o0 in mode 15, message type 6. Cutting it to 8 bytes removes byte 8 but
    // keeps the mode in byte 2; cutting it to 2 bytes removes the mode as well.
    o0->MemConfig.resize(8);
    EXPECT_EQ(e->DejTyp(o0, false), 6) << "three bytes tell the message type";
    EXPECT_EQ(CntSensType(o0), 0) << "the display code needs byte 8";
    o0->MemConfig.resize(2);
    EXPECT_EQ(e->DejTyp(o0, false), -1);
    // o1 still has its full configuration, so it is the object kind alone that turns the results
    // into 0 and -1.
    o1->ObjType = 0x41;
    EXPECT_EQ(e->DejTyp(o1, true), 0);
    EXPECT_EQ(e->DejTyp(o1, false), -1);
    EXPECT_EQ(CntSensType(o1), 0);
    EXPECT_EQ(e->DejTyp(nullptr, false), -1);
}

TEST_F(CounterElementTest, NamesOfChannelsAndObjectKinds) {
    // Labels from 256 up stand for 256 plus the object index. In mode 1 the first object takes the
    // text of type 41 although its ObjType is unchanged, while the second, still in mode 9, takes
    // that of type 55. Label 258 has no object behind it and goes to the common element.
    o0->MemConfig = WithMode(1);
    EXPECT_EQ(e->Nazev(256, false, false, false), LngText(nullptr, "OBJTypes/OBJType41info"));
    EXPECT_EQ(e->Nazev(257, false, false, false), LngText(nullptr, "OBJTypes/OBJType55info"));
    // Guards against both lookups yielding the same text, which would let the two checks above
    // pass without telling the kinds apart.
    EXPECT_NE(e->Nazev(256, false, false, false), e->Nazev(257, false, false, false));
    EXPECT_EQ(e->Nazev(258, false, false, false), e->TTOLKElement::Nazev(258, false, false, false));

    e->NastavNazev(-1, "Meter room");
    e->NastavNazev(0, "Heating");
    EXPECT_EQ(e->Nazev(0, true, true, false), "Heating") << "a description goes without prefix";
    EXPECT_EQ(e->Nazev(0, false, true, false), "Meter room - Heating");
    EXPECT_EQ(e->Nazev(1, true, false, false), LngText(nullptr, "Base/Config/Channel2"));
    // The literal text shows that the key used above really resolves.
    EXPECT_EQ(e->Nazev(1, true, false, false), "Channel 2");
    // An unnamed channel gets the default "Channel 2" only when the second argument is true;
    // otherwise its name is empty. Index 2 is past the last channel and stays empty even with that
    // argument set.
    EXPECT_EQ(e->Nazev(1, false, false, false), "");
    EXPECT_EQ(e->Nazev(2, true, false, false), "");
    EXPECT_EQ(e->Nazev(-1, true, false, false), "Meter room");
}

TEST_F(CounterElementTest, LabelsGoToTheDeviceAndPlacementsAreTheDevicesOwn) {
    TTOLKPlace place;
    place.Enabled = true;
    place.Floor = 3;
    place.Room = 12;
    // Set through channel 1 but stored for the whole device: the checks below read it back through
    // the device (-1), channel 0 and label 257.
    EXPECT_GT(e->NastavUmisteni(1, place), 0);
    ASSERT_NE(e->GetUmisteni(-1, true), nullptr);
    EXPECT_EQ(e->GetUmisteni(-1, true)->Floor, 3);
    // Compares addresses, so the channel has to return the very placement of the device, not an
    // equal copy.
    EXPECT_EQ(e->GetUmisteni(0, true), e->GetUmisteni(-1, true));
    EXPECT_EQ(e->GetUmisteni(257, true), e->GetUmisteni(-1, true));

    // Starting from msRead makes the change of state visible. A counter label has to leave this
    // state, unlike the labels of transmitters that keep them in the project only.
    e->MemOBJName.State = msRead;
    e->NastavNazev(1, "Water");
    EXPECT_EQ(e->Nazev(1, false, false, false), "Water") << "object labels are the objects' own";
    EXPECT_NE(e->MemOBJName.State, msRead) << "labels are queued for the device";
}

TEST_F(CounterElementTest, StateTextCarriesTheConditionFlagsOfEachObject) {
    // Bytes 2 to 4 carry the object's ID, 0x8D0100 plus its index, and byte 6 the condition of
    // both inputs. The object's own input comes first in the text: 0x09 on the first object reads
    // "IN1=short,IN2=OFF,", 0x06 on the second "IN2=open,IN1=ON,". The six-byte message ends
    // before byte 6, so its braces stay empty.
    const std::vector<uint8_t> message = {0x0B, 0x06, 0x8D, 0x01, 0x00, 0x00, 0x09, 0x44, 0x7A, 0x00, 0x00};
    const struct {
        TTOLKObject* object;
        std::vector<uint8_t> message;
        const char* flags;
    } cases[] = {
        {o0, message, "IN1=short,IN2=OFF,"},
        {o1, {0x0B, 0x06, 0x8D, 0x01, 0x01, 0x00, 0x06, 0x44, 0x7A, 0x00, 0x00}, "IN2=open,IN1=ON,"},
        {o1, {0x0B, 0x06, 0x8D, 0x01, 0x01, 0x00}, ""},
    };
    for (const auto& c : cases) {
        // Clears the digits taken from byte 8, so 0x02020306 becomes 0x02020006. The state text is
        // expected to be built with this reduced code, while the panel and input texts use the
        // full one.
        const int32_t code = CntSensType(c.object) & ~0xF00;
        const std::string panel = TUniSensGrafika::DejPopisStavuKanalu(c.object, c.message,
                                                                       static_cast<int32_t>(c.message.size()), code,
                                                                       "BASE/Sens/");
        EXPECT_EQ(e->DejPopisStavuKanalu(c.object, c.message, static_cast<int32_t>(c.message.size())),
                  panel + " {" + c.flags + "}");
    }
    o1->ObjType = 0x41;
    EXPECT_EQ(e->DejPopisStavuKanalu(o1, message, 11), "?");
}

TEST_F(CounterElementTest, InputTextsUseThePathOfTheInput) {
    auto receiver = MakeSensDevice(1);
    receiver->MemTx.Mem.assign(64, 0xFF);
    receiver->MemTx.Length = 64;
    for (TTOLKObject* o : {o0, o1}) {
        TTOLKTxRec* rec = receiver->NewTxRec(16, 0);
        ASSERT_NE(rec, nullptr);
        // Fills the record before it is described, so both calls below work from the same finished
        // link.
        TUniSensGrafika::TxRecNew(o, rec);
        EXPECT_EQ(e->DejVstupPopis(o, rec), TUniSensGrafika::DejVstupPopis(o, rec, CntSensType(o),
                                                                           o == o0 ? "T2CNT/SensIn1/" : "T2CNT/SensIn2/"));
    }
    o1->ObjType = 0x41;
    EXPECT_EQ(e->DejVstupPopis(o1, nullptr), "?");
}

TEST_F(CounterElementTest, NewRecordIsNotAcknowledged) {
    auto receiver = MakeSensDevice(1);
    receiver->MemTx.Mem.assign(64, 0xFF);
    receiver->MemTx.Length = 64;
    // Two records from the same receiver: one filled by the panel class, the other by the element,
    // so that any difference between them is the element's doing.
    TTOLKTxRec* plain = receiver->NewTxRec(16, 0);
    TTOLKTxRec* rec = receiver->NewTxRec(16, 0);
    ASSERT_TRUE(plain && rec);
    TUniSensGrafika::TxRecNew(o0, plain);
    // If the panel class left this bit clear, the comparison of byte 3 below would pass without
    // the element having removed anything.
    ASSERT_NE(plain->Data()[3] & 0x10, 0) << "the panel asks for an acknowledgement";
    EXPECT_EQ(e->ZapisSnimacData(o0, rec), 1);
    // 0xEF clears bit 0x10 alone, so the remaining bits of the byte must match the panel's record.
    EXPECT_EQ(rec->Data()[3], plain->Data()[3] & 0xEF);
    EXPECT_EQ(std::vector<uint8_t>(rec->Data(), rec->Data() + 3), std::vector<uint8_t>(plain->Data(), plain->Data() + 3));
}

TEST_F(CounterElementTest, PanelShowsTheUnitOfTheConfiguration) {
    FakeSensPanelPort& panels = InstallFakeSensPanels();
    auto receiver = MakeSensDevice(1);
    receiver->MemTx.Mem.assign(64, 0xFF);
    receiver->MemTx.Length = 64;
    TTOLKTxRec* record = receiver->NewTxRec(16, 0);
    EXPECT_EQ(e->GenerujSnimacPanel(nullptr, o1, record, 0), 1);
    EXPECT_EQ(panels.lastSetup.SensType, CntSensType(o1));
    EXPECT_EQ(panels.lastSetup.LngPath, "T2CNT/SensIn2/");
    // 0x34 is byte 7 of kCountCfg, the unit code of the configuration.
    EXPECT_EQ(panels.lastSetup.UnitText, UnitCodeToStr(0x34, kUnitTextUnit | kUnitTextPrefix));
    EXPECT_EQ(panels.lastSetup.PictureFile, TUniSensGrafika::GetDefImgFile(e->ID, false, 0));
    EXPECT_EQ(panels.lastSetup.Aspect100, 100);
    // Seven bytes end just before the unit code, so the panel is still made but shows the text of
    // code 0.
    o0->MemConfig.resize(7);
    EXPECT_EQ(e->GenerujSnimacPanel(nullptr, o0, record, 0), 1);
    EXPECT_EQ(panels.lastSetup.UnitText, UnitCodeToStr(0, kUnitTextUnit | kUnitTextPrefix));
    EXPECT_EQ(e->UvolniSnimacPanel(), 1);
    // An object of another kind gets no panel and returns -1, unlike the shortened configuration
    // above.
    o0->ObjType = 0x41;
    EXPECT_EQ(e->GenerujSnimacPanel(nullptr, o0, record, 0), -1);
}

TEST_F(CounterElementTest, SetupOpensTheDialogOnlyWhenTheCommonChecksPass) {
    std::vector<bool> opened;
    Ctx().settingsDialogs.Register(ectTCnt, [&](TTOLKElement&, bool Online, int32_t) {
        opened.push_back(Online);
        return 1;
    });
    e->MemBase.Mem.clear();
    e->MemBase.Length = 0;
    // Called with Online true, so a dialog opened by mistake would leave an entry in the vector.
    // The 2 comes from the common checks, not from the dialog, which returns 1.
    EXPECT_EQ(e->Nastaveni(true, 0), 2) << "no base memory";
    EXPECT_TRUE(opened.empty());
    e->MemBase.Mem.assign(40, 0);
    e->MemBase.Length = 40;
    EXPECT_EQ(e->Nastaveni(false, 0), 1);
    // Exactly one entry, false: the dialog opened once, and the Online argument reached it
    // unchanged.
    EXPECT_EQ(opened, std::vector<bool>{false});
}

}  // namespace

}  // namespace VORNA_UNITY_ID
