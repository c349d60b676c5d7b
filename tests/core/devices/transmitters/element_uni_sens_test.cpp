// The universal transmitter: channels that tell their message type and group in their
// configuration, the display codes of the groups, names by group and the checks before setup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devices/transmitters/element_uni_sens.h"
#include "core/setup/uni_sens_grafika.h"
#include "tests/core/devices/transmitters/transmitter_family_fixture.h"
#include "tests/support/fake_ports.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

// Three channels that differ in how much configuration they have. Channel() counts from 0, while
// texts shown to the user count from 1.
class UniSensTest : public TransmitterFamilyTest {
protected:
    std::unique_ptr<TTOLKElementUniSens> e = Device<TTOLKElementUniSens>(0x9E0010, 3, ectUniSens);
    TTOLKObject* Channel(int index) { return e->ObjectOfIndex(index); }

    void SetUp() override {
        // The shared set-up runs first, then the channels get their images: byte 0 holds the
        // message type and byte 2 the group. Three bytes are enough, as channel 1 shows; two are
        // not.
        TransmitterFamilyTest::SetUp();
        Channel(0)->MemConfig = {0x62, 0xD0, 0x07, 0x0F};
        Channel(1)->MemConfig = {0x51, 0xD0, 0x06};
        Channel(2)->MemConfig = {0x62, 0xD0};  // no group
    }
};

// Code 0 means that a group has no display; group 0 itself has one, 0x4F00. Where a code exists,
// its low byte repeats the group number. Negative and unlisted groups must give 0 too, as a
// channel without a group asks with -1.
TEST_F(UniSensTest, GroupsSelectTheirDisplayCodes) {
    const struct {
        int32_t group;
        int32_t code;
    } cases[] = {{0, 0x00004F00}, {1, 0x00804F01},  {2, 0x00004F02},  {3, 0x00804F03},
                 {4, 0x00008F04}, {5, 0x00000F05},  {6, 0x00000F06},  {7, 0x00C08F07},
                 {8, 0},          {9, 0x0112E009},  {13, 0},          {14, 0x0113E00E},
                 {15, 0},         {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(TTOLKElementUniSens::GenerujCfgProGrafiku(c.group), c.code) << c.group;
}

// An image too short for the group is treated as wholly unknown: channel 2 holds 0x62 in byte 0
// and still answers type 0 and group -1. A missing object answers -1 for the type.
TEST_F(UniSensTest, ConfigurationTellsTypeAndGroup) {
    EXPECT_EQ(e->DejTyp(Channel(0), true), 0x62);
    EXPECT_EQ(e->DejTyp(Channel(0), false), 7);
    EXPECT_EQ(e->DejTyp(Channel(1), false), 6);
    EXPECT_EQ(e->DejTyp(Channel(2), true), 0) << "two bytes: no type";
    EXPECT_EQ(e->DejTyp(Channel(2), false), -1);
    EXPECT_EQ(e->DejTyp(nullptr, true), -1);

    TTOLKTxRec* record = NewRecord();
    EXPECT_EQ(e->ZapisSnimacData(Channel(0), record), 1);
    EXPECT_EQ(record->Data()[3], 0xA7) << "group 7, no acknowledgement";
    // Group 7 selects 0x00C08F07 from the table above, for links and states alike. Without a group
    // both read "?".
    EXPECT_EQ(e->DejVstupPopis(Channel(0), record),
              TUniSensGrafika::DejVstupPopis(Channel(0), record, 0x00C08F07, "Base/Sens/"));
    EXPECT_EQ(e->DejVstupPopis(Channel(2), record), "?");

    // Byte 1 repeats group 7, byte 2 the type 0x62, and bytes 3 to 5 the id 9E0010.
    const std::vector<uint8_t> message = {0x08, 0x07, 0x62, 0x9E, 0x00, 0x10, 0x32, 0x00, 0x00};
    EXPECT_EQ(e->DejPopisStavuKanalu(Channel(0), message, 9),
              TUniSensGrafika::DejPopisStavuKanalu(Channel(0), message, 9, 0x00C08F07, "Base/Sens/"));
    EXPECT_EQ(e->DejPopisStavuKanalu(Channel(2), message, 9), "?");
}

TEST_F(UniSensTest, PanelShowsTheGroupsConditionAndTheIdPicture) {
    FakeSensPanelPort& panels = InstallFakeSensPanels();
    TTOLKTxRec* record = NewRecord();
    ASSERT_EQ(e->GenerujSnimacPanel(nullptr, Channel(0), record, 0), 1);
    EXPECT_EQ(panels.lastSetup.SensType, 0x00C08F07);
    EXPECT_EQ(panels.lastSetup.LngPath, "Base/Sens/");
    EXPECT_EQ(panels.lastSetup.PictureFile, "Img/ID_9E0010.bmp");
    EXPECT_EQ(panels.lastSetup.Aspect100, 100);
    // A missing group does not stop the panel here: it still opens and answers 1, only with
    // display code 0.
    ASSERT_EQ(e->GenerujSnimacPanel(nullptr, Channel(2), record, 0), 1);
    EXPECT_EQ(panels.lastSetup.SensType, 0) << "a channel without a group";
    EXPECT_EQ(e->UvolniSnimacPanel(), 1);
}

// The group appears as two digits. Label 257 is 256 + 1 and asks for channel 1's info text, which
// ignores both prefix flags.
TEST_F(UniSensTest, ChannelsAreNamedByTheirGroup) {
    e->NastavNazev(-1, "Roof");
    EXPECT_EQ(e->Nazev(0, false, false, false), "Message type 07");
    EXPECT_EQ(e->Nazev(1, false, true, false), "Roof - Message type 06");
    EXPECT_EQ(e->Nazev(257, false, true, true), "Message type 06") << "the info text has no prefix";
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Roof");

    // Labels are the common element's: kept per channel and queued for the device.
    e->MemOBJName.State = msRead;
    EXPECT_GE(e->NastavNazev(1, "Wind"), 0);
    EXPECT_NE(e->MemOBJName.State, msRead);
    // Labelling a channel must leave the device's own name as it was.
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Roof");
}

// One channel without state bytes is enough to refuse setup, with one message and a result other
// than 0. The object at index 1 is reported as channel 2.
TEST_F(UniSensTest, SetupNeedsTheObjectStates) {
    bool opened = false;
    Ctx().settingsDialogs.Register(ectUniSens, [&](TTOLKElement& element, bool, int32_t) {
        opened = true;
        // The dialog leaves the names marked as changed on purpose, so the last check proves that
        // setup puts the state back to msRead after the dialog returns.
        element.MemOBJName.State = msChange;
        return 1;
    });
    e->MemBase.Length = 32;
    for (int i = 0; i < 3; ++i) Channel(i)->MemState = {0x00};
    Channel(1)->MemState.clear();
    // Messages are counted relative to this point, so any shown earlier do not matter.
    const size_t shownBefore = TestCtx().messages->shown.size();
    EXPECT_NE(e->Nastaveni(false, 0), 0);
    EXPECT_FALSE(opened);
    ASSERT_EQ(TestCtx().messages->shown.size(), shownBefore + 1);
    EXPECT_NE(TestCtx().messages->shown.back().text.find("Not loaded state of channel 2"), std::string::npos);

    Channel(1)->MemState = {0x00};
    EXPECT_EQ(e->Nastaveni(false, 0), 1);
    EXPECT_TRUE(opened);
    EXPECT_EQ(e->MemOBJName.State, msRead) << "the dialog's names stay in the project";
}

}  // namespace

}  // namespace VORNA_UNITY_ID
