// The behaviour every simple transmitter shares, shown on the push-button family: labels kept
// in the project, the setup dialog by class type, texts told by the panel class, and the
// family's own panel beside the base's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/link_record.h"
#include "core/model/settings_dialog_registry.h"
#include "core/setup/uni_sens_grafika.h"
#include "tests/core/devices/transmitters/button4_fixture.h"
#include "tests/support/fake_ports.h"

namespace VORNA_UNITY_ID {

namespace {

// A plain TTOLKElement with the same ID and a copy of the same name memory is the control. Writing
// a label leaves its memory in msChange, while the transmitter must end in msRead, because its
// labels are not to be sent to the device.
TEST_F(Button4Test, LabelsAndPlacesStayInTheProject) {
    auto e = Button(0x410000);
    TTOLKElement plain(nullptr, ectElement);
    plain.ID = 0x410000;
    plain.MemOBJName = e->MemOBJName;
    plain.NastavNazev(-1, "Hall");
    ASSERT_EQ(plain.MemOBJName.State, msChange) << "the common element queues its labels";

    // msChange is set by hand first, so the msRead expected below can only come from NastavNazev
    // itself. The label goes in under index 2 and is read back under -1.
    e->MemOBJName.State = msChange;
    EXPECT_GT(e->NastavNazev(2, "Stairs"), 0);
    EXPECT_EQ(e->MemOBJName.State, msRead);
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Stairs") << "every label is the device's";

    TTOLKPlace place;
    place.Enabled = true;
    place.Floor = 3;
    e->MemOBJName.State = msChange;
    e->NastavUmisteni(1, place);
    EXPECT_EQ(e->MemOBJName.State, msRead);
    // The two results are compared as pointers: index 3 and index -1 must lead to the same
    // placement object, although it was set through index 1.
    EXPECT_EQ(e->GetUmisteni(3, true), e->GetUmisteni(-1, true)) << "one placement, the device's";
    EXPECT_EQ(e->GetUmisteni(-1, true)->Floor, 3);
}

// The dialog is looked up by the element's class type in the context's registry. With no entry
// Nastaveni gives -1, and with one it passes on the handler's own result, here 1. The handler
// holds `opened` by reference, so it may run only while this test's frame is alive.
TEST_F(Button4Test, SetupOpensTheDialogOfTheClassType) {
    auto e = Button(0x410000);
    EXPECT_EQ(e->Nastaveni(false, 0), -1) << "no dialog registered";
    std::vector<TTOLKElement*> opened;
    Ctx().settingsDialogs.Register(ectButton4, [&](TTOLKElement& element, bool, int32_t) {
        opened.push_back(&element);
        return 1;
    });
    EXPECT_EQ(e->Nastaveni(false, 0), 1);
    EXPECT_EQ(opened, std::vector<TTOLKElement*>{e.get()});
}

// The expected texts come from direct calls of the panel class with the display code 0x03000C00,
// so the element adds nothing of its own. The checks against an empty text and "?" keep two equal
// failures from passing as a match.
TEST_F(Button4Test, TextsAreThePanelClassesWithTheChannelsDisplayCode) {
    auto e = Button(0x610000);
    TTOLKObject* channel = e->ObjectOfIndex(1);
    auto receiver = Button(0x400100);
    TTOLKTxRec* record = receiver->NewTxRec(16, 0);
    TUniSensGrafika::TxRecNew(channel, record);
    // Byte 4 is written after TxRecNew has set the record up, so the start values cannot replace
    // it.
    record->Data()[4] = 0x08;
    EXPECT_EQ(e->DejVstupPopis(channel, record),
              TUniSensGrafika::DejVstupPopis(channel, record, 0x03000C00, "Base/Sens/"));
    EXPECT_FALSE(e->DejVstupPopis(channel, record).empty());
    EXPECT_EQ(e->DejVstupPopis(nullptr, record), "?");

    const std::vector<uint8_t> message = {0x07, 0x00, 0x61, 0x00, 0x01, 0x00, 0x08};
    EXPECT_EQ(e->DejPopisStavuKanalu(channel, message, 7),
              TUniSensGrafika::DejPopisStavuKanalu(channel, message, 7, 0x03000C00, "Base/Sens/"));
    EXPECT_NE(e->DejPopisStavuKanalu(channel, message, 7), "?");
    // The 7 passed above equals both the message's first byte and the size of the vector, so -1
    // has to lead to the same text.
    EXPECT_EQ(e->DejPopisStavuKanalu(channel, message, -1), e->DejPopisStavuKanalu(channel, message, 7))
        << "a length of -1 is read from the message";
    EXPECT_EQ(e->DejPopisStavuKanalu(nullptr, message, 7), "?");
}

// These members are built before SetUp runs, in the order declared: `channel` needs `e` and
// `record` needs `receiver`, so they must not be reordered. The program folder is set only later,
// which does no harm as Button does not use it.
class Button4PanelTest : public Button4Test {
protected:
    FakeSensPanelPort& panels = InstallFakeSensPanels();
    std::unique_ptr<TTOLKElementButton4> e = Button(0x610000);
    TTOLKObject* channel = e->ObjectOfIndex(1);
    std::unique_ptr<TTOLKElementButton4> receiver = Button(0x400100);
    TTOLKTxRec* record = receiver->NewTxRec(16, 0);
};

TEST_F(Button4PanelTest, PanelGetsTheFamilysSetupAndWritesItsOwnRecord) {
    TUniSensGrafika::TxRecNew(channel, record);
    EXPECT_EQ(e->GenerujSnimacPanel(nullptr, channel, record, 5), 1);
    ASSERT_NE(panels.last, nullptr);
    EXPECT_EQ(panels.lastSetup.SensType, 0x03000C00);
    EXPECT_EQ(panels.lastSetup.LngPath, "Base/Sens/");
    EXPECT_EQ(panels.lastSetup.PictureFile, Picture("Z9_41.bmp"));
    EXPECT_EQ(panels.lastSetup.Aspect100, 100);
    EXPECT_FALSE(panels.lastSetup.UnitText);
    EXPECT_EQ(panels.last->sensType, 0x03000C00);
    EXPECT_EQ(panels.last->shown, 1);
    EXPECT_EQ(e->SensGraphics, nullptr) << "the base's panel is for its LFB object only";

    // The user chose buttons 1 and 2; the dialog passes another record.
    panels.last->ActTxRecData[4] = 0x0C;
    auto other = Button(0x400200);
    TTOLKTxRec* otherRecord = other->NewTxRec(16, 0);
    const std::vector<uint8_t> before(otherRecord->Data(), otherRecord->Data() + 7);
    // While a panel is open, its bytes go into the record it was opened with. The channel and
    // record passed here are ignored: `record` gets 0x0C and the other record keeps its seven
    // bytes.
    EXPECT_EQ(e->ZapisSnimacData(e->ObjectOfIndex(2), otherRecord), 1);
    EXPECT_EQ(record->Data()[4], 0x0C);
    EXPECT_EQ(std::vector<uint8_t>(otherRecord->Data(), otherRecord->Data() + 7), before);

    // A second panel replaces the first.
    const std::shared_ptr<bool> firstFreed = panels.last->freed;
    // The freed flag was copied as a shared_ptr beforehand, so it can still be read once the first
    // panel is destroyed and panels.last points to the second.
    e->GenerujSnimacPanel(nullptr, channel, record, 0);
    EXPECT_TRUE(*firstFreed);
    EXPECT_EQ(panels.created, 2);
}

TEST_F(Button4PanelTest, ReleaseFreesTheBasesPanelThenTheFamilys) {
    EXPECT_EQ(e->UvolniSnimacPanel(), 0) << "no panel: the base's result";

    e->GenerujSnimacPanel(nullptr, channel, record, 0);
    const std::shared_ptr<bool> familyFreed = panels.last->freed;
    auto base = std::make_unique<FakeSensPanel>();
    // The flag is copied before the move, which leaves `base` null. SensGraphics is filled by hand
    // because this family does not fill it when it opens its own panel.
    const std::shared_ptr<bool> baseFreed = base->freed;
    e->SensGraphics = std::move(base);
    EXPECT_EQ(e->UvolniSnimacPanel(), 1);
    EXPECT_TRUE(*baseFreed);
    EXPECT_TRUE(*familyFreed);
    EXPECT_EQ(e->SensGraphics, nullptr);
    EXPECT_FALSE(e->SensGrafika);
    EXPECT_EQ(e->UvolniSnimacPanel(), 0);

    // Without a panel a new record is written.
    EXPECT_EQ(e->ZapisSnimacData(channel, record), 1);
    EXPECT_EQ(record->GetID(), channel->ID);
}

}  // namespace

namespace {

// A family that keeps the labels of its first two channels and refuses the others.
class TwoLabelTransmitter final : public TTOLKElementButton4 {
public:
    // The test is only for an upper limit, so -1, the device's own label, passes through unchanged
    // like 0 and 1; from 2 on the index is refused.
    int32_t LabelIndex(int32_t LabelID) const override { return LabelID <= 1 ? LabelID : kLabelRefused; }
};

TEST_F(Button4Test, FamiliesChooseWhereLabelsAreKept) {
    auto device = MakeProjectDevice<TwoLabelTransmitter>(0x410000, 4);
    TwoLabelTransmitter& e = *device;
    EXPECT_GT(e.NastavNazev(1, "Left"), 0);
    EXPECT_EQ(e.MemOBJName.State, msRead);
    // The qualified call bypasses any override of Nazev, so it shows what the common element has
    // stored under index 2.
    const std::string before = e.TTOLKElement::Nazev(2, false, false, false);
    // msChange serves as a marker: an accepted label would turn it into msRead, as the first write
    // did.
    e.MemOBJName.State = msChange;
    EXPECT_EQ(e.NastavNazev(2, "Right"), -1);
    EXPECT_EQ(e.TTOLKElement::Nazev(2, false, false, false), before);
    EXPECT_EQ(e.MemOBJName.State, msChange) << "a refused label changes nothing";
    EXPECT_EQ(e.NastavUmisteni(3, TTOLKPlace{}), -1);
    EXPECT_EQ(e.GetUmisteni(3, false), e.GetUmisteni(-1, false)) << "a refused index stands for the device";
    EXPECT_NE(e.GetUmisteni(1, false), e.GetUmisteni(-1, false));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
