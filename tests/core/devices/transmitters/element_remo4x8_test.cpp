// The four-group remote: its groups' codes on new links, code sub-channels, names, and the
// texts and panel of its links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devices/transmitters/element_remo4x8.h"
#include "core/model/language.h"
#include "core/setup/uni_sens_grafika.h"
#include "tests/core/devices/transmitters/transmitter_family_fixture.h"
#include "tests/support/fake_ports.h"

namespace VORNA_UNITY_ID {

namespace {

// Checks a remote with four groups, each an object with its own ID and its own four codes: A1 to
// A4 for group 0, up to D1 to D4 for group 3. A new link starts with the group's first code in
// bytes 5 and 6, and the texts and the panel read the code back from the record or message.
// Sub-channels for the codes appear only once a channel's name has been asked for, so the order of
// calls matters there.
class Remo4x8Test : public TransmitterFamilyTest {
protected:
    std::unique_ptr<TTOLKElementRemo4x8> e = Device<TTOLKElementRemo4x8>(0x741230, 4, ectRemo4x8);
    TTOLKObject* Group(int index) { return e->ObjectOfIndex(index); }

    // Flattens the list into "code:type:text" strings in list order, so that a whole group can be
    // compared at once.
    static std::vector<std::string> SubChannels(const TTOLKObject* o) {
        std::vector<std::string> texts;
        for (const TTOLKSubChannel* s = o->SubChannel.get(); s; s = s->Next())
            texts.push_back(std::to_string(s->Code) + ":" + std::to_string(s->ObjType) + ":" + s->Popis);
        return texts;
    }
};

TEST_F(Remo4x8Test, NewLinkListensToTheGroupsFirstCode) {
    const struct {
        int group;
        uint8_t code;
    } cases[] = {{0, 0xA1}, {1, 0xB1}, {2, 0xC1}, {3, 0xD1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        TTOLKTxRec* record = NewRecord();
        EXPECT_EQ(e->ZapisSnimacData(Group(c.group), record), 1);
        const uint8_t id = static_cast<uint8_t>(0x30 + c.group);
        // The group's ID is the device's plus its index, so group 2 is 0x741232 and listens to
        // 0xC1. The first codes lie 0x10 apart, one step for each group.
        const std::vector<uint8_t> expected = {0x74, 0x12, id, 0xB1, 0x00, 0x00, c.code};
        EXPECT_EQ(TxHalf(record), expected) << "message-type group 1, no button chosen, code big-endian in 5-6";
        EXPECT_EQ(TTOLKElementRemo4x8::DejCODEzID(Group(c.group)->ID), c.code);
    }
    // 0x36 ends in the bits 10, which is 2, so the answer is the third group's code.
    EXPECT_EQ(TTOLKElementRemo4x8::DejCODEzID(0x741236), 0xC1) << "only the ID's low two bits count";
    EXPECT_EQ(e->DejTyp(Group(1), true), 106);
    EXPECT_EQ(e->DejTyp(Group(1), false), 1);
    EXPECT_EQ(e->DejTyp(nullptr, true), -1);
}

TEST_F(Remo4x8Test, FirstChannelNameGivesEveryGroupItsCodes) {
    Group(1)->SetSubChannel(7, 0, "kept");
    e->Nazev(-1, false, false, false);
    e->Nazev(63, false, false, false);
    EXPECT_EQ(Group(0)->SubChannel, nullptr) << "only a channel's name creates them";

    // Asking for one channel's name fills all the groups that are still empty, not just group 3.
    e->Nazev(3, false, false, false);
    using Texts = std::vector<std::string>;
    // The numbers are decimal: 161 is 0xA1 and 212 is 0xD4. The type 106 is the one DejTyp gives
    // for a group.
    EXPECT_EQ(SubChannels(Group(0)), (Texts{"161:106:A1", "162:106:A2", "163:106:A3", "164:106:A4"}));
    EXPECT_EQ(SubChannels(Group(1)), (Texts{"7:0:kept"})) << "an object with sub-channels is left alone";
    EXPECT_EQ(SubChannels(Group(2)), (Texts{"193:106:C1", "194:106:C2", "195:106:C3", "196:106:C4"}));
    EXPECT_EQ(SubChannels(Group(3)).back(), "212:106:D4");

    // A rebuilt list would still have four entries, so the size alone proves little; the edited
    // text shows that the old entries survived.
    Group(2)->SubChannel->Popis = "edited";
    e->Nazev(0, false, false, false);
    EXPECT_EQ(SubChannels(Group(2)).size(), 4u) << "a second request adds none";
    EXPECT_EQ(Group(2)->SubChannel->Popis, "edited");
}

// Indexes from 256 give the default names, 256 plus the group, and are empty from 260 on. Labels
// and placements are kept for each group, but the state goes to msRead, so they stay in the
// project.
TEST_F(Remo4x8Test, EachGroupKeepsItsOwnLabelInTheProject) {
    EXPECT_EQ(e->Nazev(256, false, false, false), "Remote group A");
    EXPECT_EQ(e->Nazev(257, false, false, false), "Remote group B");
    EXPECT_EQ(e->Nazev(259, false, false, false), "Remote group D");
    EXPECT_EQ(e->Nazev(260, false, false, false), "");
    EXPECT_EQ(e->Nazev(300, false, false, false), "");

    e->MemOBJName.State = msChange;
    EXPECT_GT(e->NastavNazev(-1, "Car"), 0);
    EXPECT_GT(e->NastavNazev(2, "Garage"), 0);
    EXPECT_EQ(e->MemOBJName.State, msRead);
    EXPECT_EQ(e->Nazev(2, false, false, false), "Garage");
    EXPECT_EQ(e->Nazev(2, false, true, false), "Car - Garage");
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Car");

    TTOLKPlace place;
    place.Enabled = true;
    place.Floor = 2;
    e->MemOBJName.State = msChange;
    e->NastavUmisteni(1, place);
    EXPECT_EQ(e->MemOBJName.State, msRead);
    EXPECT_EQ(e->GetUmisteni(1, false)->Floor, 2);
    EXPECT_NE(e->GetUmisteni(1, false), e->GetUmisteni(-1, false)) << "each group has its own placement";
}

TEST_F(Remo4x8Test, ConditionTextNamesTheCodeOfTheChannelsOwnRecords) {
    TTOLKObject* group = Group(3);
    TTOLKTxRec* record = NewRecord();
    e->ZapisSnimacData(group, record);
    record->Data()[4] = 0x08;
    // A code of group B on a link to group D: the name in brackets comes from the record's byte
    // and not from the group that is asked.
    record->Data()[6] = 0xB3;
    const std::string condition = TUniSensGrafika::DejVstupPopis(group, record, 0x03040C01, "Base/Sens/");
    EXPECT_FALSE(condition.empty());
    EXPECT_EQ(e->DejVstupPopis(group, record), "[B3] " + condition);

    // The record names ID 0x741233, while group 2 is 0x741232. The text is empty here and not "?",
    // as with a missing channel or record.
    EXPECT_EQ(e->DejVstupPopis(Group(2), record), "") << "a record of another transmitter";
    EXPECT_EQ(e->DejVstupPopis(nullptr, record), "");
    EXPECT_EQ(e->DejVstupPopis(group, nullptr), "");
}

TEST_F(Remo4x8Test, StateTextReadsTheCodeOnlyFromALongEnoughMessage) {
    TTOLKObject* group = Group(1);
    // Byte 0 counts the eight bytes after it, nine in all. Byte 2 is type 106 (0x6A), bytes 3-5
    // are the ID 0x741231 of group 1, and the last byte is the code 0xB2.
    const std::vector<uint8_t> message = {0x08, 0x01, 0x6A, 0x74, 0x12, 0x31, 0x08, 0x00, 0xB2};
    const std::string state = TUniSensGrafika::DejPopisStavuKanalu(group, message, 9, 0x03040C01, "Base/Sens/");
    EXPECT_NE(state, "?");
    EXPECT_EQ(e->DejPopisStavuKanalu(group, message, 9), "[B2] " + state);
    EXPECT_EQ(e->DejPopisStavuKanalu(group, message, -1), "[B2] " + state) << "the length from byte 0";

    // The caller claims nine bytes but passes eight, so the code at index 8 is not there. The
    // claimed length and the real size must both be sufficient.
    const std::vector<uint8_t> shortMessage(message.begin(), message.begin() + 8);
    EXPECT_EQ(e->DejPopisStavuKanalu(group, shortMessage, 9), "?") << "never read past the bytes given";
    EXPECT_EQ(e->DejPopisStavuKanalu(group, message, 8), "?");
    std::vector<uint8_t> countSaysShort = message;
    // With length -1 the message is taken as 7 + 1 = 8 bytes, too short for the code although the
    // ninth byte is present. The empty message below has no byte 0 to take a length from.
    countSaysShort[0] = 7;
    EXPECT_EQ(e->DejPopisStavuKanalu(group, countSaysShort, -1), "?");
    EXPECT_EQ(e->DejPopisStavuKanalu(group, {}, -1), "?");
    EXPECT_EQ(e->DejPopisStavuKanalu(nullptr, message, 9), "");
}

TEST_F(Remo4x8Test, PanelOffersTheGroupsFourCodes) {
    FakeSensPanelPort& panels = InstallFakeSensPanels();
    // Named after the channel's ID, the device's 0x741230 plus 2, so a lookup by the device's own
    // ID would not find it.
    const std::string picture = AddPicture("ID/741232.bmp");
    TTOLKTxRec* record = NewRecord();
    e->ZapisSnimacData(Group(2), record);
    ASSERT_EQ(e->GenerujSnimacPanel(nullptr, Group(2), record, 0), 1);
    const TSensPanelSetup& setup = panels.lastSetup;
    EXPECT_EQ(setup.SensType, 0x03C40C01);
    EXPECT_EQ(setup.LngPath, "Remo4x8/Sens/");
    EXPECT_EQ(setup.Aspect100, 40);
    EXPECT_EQ(setup.PictureFile, picture) << "the picture of the channel's ID";
    EXPECT_EQ(setup.CodeRadios, (std::vector<TSensItem>{{"C1", 0xC1}, {"C2", 0xC2}, {"C3", 0xC3}, {"C4", 0xC4}}));
    // The radio controls count from 0, so number 3 carries the fourth code.
    EXPECT_EQ(panels.last->Control(TSensControl::BSCodeRadio3).Tag, 0xC4);

    panels.last->ActTxRecData[6] = 0xC3;
    // While the panel is open, the channel and record passed here do not decide the target: the
    // link opened with the panel goes from 0xC1 to 0xC3.
    EXPECT_EQ(e->ZapisSnimacData(Group(0), NewRecord()), 1);
    EXPECT_EQ(record->Data()[6], 0xC3) << "the panel's own record";
    EXPECT_EQ(e->UvolniSnimacPanel(), 1);
    EXPECT_EQ(e->GenerujSnimacPanel(nullptr, nullptr, record, 0), -1);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
