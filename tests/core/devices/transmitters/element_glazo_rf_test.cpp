// The glass touch panels: what the variant in the ID's low four bits gives their channels,
// names, pictures and new links, and the one label they keep.
#include <gtest/gtest.h>

#include <string>

#include "core/devices/transmitters/element_glazo_rf.h"
#include "core/model/language.h"
#include "core/setup/uni_sens_grafika.h"
#include "tests/core/devices/transmitters/transmitter_family_fixture.h"
#include "tests/support/fake_ports.h"

namespace VORNA_UNITY_ID {

namespace {

// Builds single glass panels whose ID carries a variant in its low four bits, and checks what
// follows from that variant: display code, names, picture and the first bytes of a new link. Table
// rows hold the expected answers for ten variants, and the later tests take one panel each for
// naming, labels, message type, picture lookup and the link panel. Pictures exist only if a test
// adds them, so a result depends on what AddPicture was given before the call.
class GlazoRFTest : public TransmitterFamilyTest {
protected:
    static std::unique_ptr<TTOLKElementGlazoRF> Panel(int32_t id, int channels = 3) {
        return Device<TTOLKElementGlazoRF>(id, channels, ectGlazoRF);
    }
};

TEST_F(GlazoRFTest, VariantsGiveTheirChannelsCodesNamesAndButtons) {
    // Only these files exist for the test, so the rows with an empty picture expect an empty path,
    // not a substitute.
    for (const char* name : {"Z9_B4_W32.bmp", "Z9_B4_S22.bmp", "Z9_B4_W31.bmp", "Z9_B4_W11.bmp", "Z9_B4_S11.bmp"})
        AddPicture(name);
    const struct {
        int32_t id;
        int32_t displayCode;  // of the first channel
        const char* type;
        const char* channel0;
        const char* channel1;
        uint8_t newByte4;  // the default $0F with the variant's buttons
        const char* picture;  // "" none
    } cases[] = {
        {0xB40010, 0x02000C00, "Glass panel with three rockers", "Rocker 1", "Rocker 2", 0x0C, "Z9_B4_W32.bmp"},
        {0xB40013, 0x02000F00, "Glass panel with four keys", "Keys", "Key 1", 0x0F, "Z9_B4_S22.bmp"},
        {0xB40014, 0x02000800, "Glass panel with three keys", "Key 1", "Key 2", 0x08, "Z9_B4_W31.bmp"},
        {0xB40017, 0x02000800, "Glass panel with one key", "Key", "Rocker 1", 0x08, "Z9_B4_W11.bmp"},
        {0xB40018, 0x02000C00, "Glass panel with two rockers", "Rocker 1", "Rocker 2", 0x0C, "Z9_B4_S22.bmp"},
        {0xB40019, 0x02000C00, "Glass panel", "Rocker 2", "Key 1", 0x0C, "Z9_B4_S22.bmp"},
        {0xB4001A, 0x02000800, "Glass panel with two keys", "Key 1", "Key 2", 0x08, ""},
        {0xB4001C, 0, "Glass panel", "Sensor 1", "Sensor 2", 0x00, ""},
        {0xB4001E, 0, "Glass panel", "Sensor 3", "Key", 0x00, ""},
        {0xB4001F, 0x02000800, "Glass panel with one key and display", "Key", "Rocker 1", 0x00, "Z9_B4_S11.bmp"},
    };
    // Each row builds its own panel, with three channels by default, and compares the whole set of
    // answers for that ID.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id);
        auto e = Panel(c.id);
        TTOLKObject* channel = e->ObjectOfIndex(0);
        // Stops the test before the pointer is used below. It has to be present for every row,
        // even for 0xB4001C and 0xB4001E, whose display code is 0.
        ASSERT_TRUE(e->ChannelSens(channel));
        EXPECT_EQ(e->ChannelSens(channel)->SensType, c.displayCode);
        EXPECT_EQ(e->ChannelSens(channel)->LngPath, "Base/Sens/");
        EXPECT_EQ(e->Nazev(63, true, false, false), c.type);
        EXPECT_EQ(e->Nazev(0, false, false, false), c.channel0);
        EXPECT_EQ(e->Nazev(1, false, false, false), c.channel1);
        EXPECT_EQ(e->PictureFile(), *c.picture ? Picture(c.picture) : "");

        TTOLKTxRec* record = NewRecord();
        EXPECT_EQ(e->ZapisSnimacData(channel, record), 1);
        // Channel 0 adds nothing to the ID, so byte 2 is its low byte, such as 0x10. Byte 4 is
        // 0x0F cut down to the variant's buttons: 0x0C for 0xB40010 with code 0x02000C00. It has
        // its own column because 0xB4001F shows code 0x02000800 but starts with 0x00.
        const std::vector<uint8_t> expected = {0xB4, 0x00, static_cast<uint8_t>(c.id), 0xA0, c.newByte4, 0xFF, 0xFF};
        EXPECT_EQ(TxHalf(record), expected) << "unacknowledged push buttons";
    }
}

// Channel names come from the language by variant and not from stored labels. Either of the last
// two flags puts the device's label in front; without them the name stands alone, and -1 gives
// just the label.
TEST_F(GlazoRFTest, ChannelNamesFollowThePanelsEntries) {
    auto e = Panel(0xB40024);
    e->NastavNazev(-1, "Kitchen");
    EXPECT_EQ(e->Nazev(0, false, false, false), "Key 1");
    EXPECT_EQ(e->Nazev(2, false, false, false), "Key 3");
    EXPECT_EQ(e->Nazev(2, false, false, true), "Kitchen - Key 3");
    EXPECT_EQ(e->Nazev(2, false, true, false), "Kitchen - Key 3");
    EXPECT_EQ(e->Nazev(255, false, false, false), "Glass touch panel with three single keys") << "the variant's info";
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Kitchen");

    // A key missing from the language shows the channel's index.
    Ctx().lngDocument = LanguageDocument::FromText(
        R"(<Language code="EN"><TGlazo><Info><ChName4>Left</ChName4><DeviceDescDef4>Info</DeviceDescDef4>)"
        R"(</Info></TGlazo></Language>)");
    // The ID 0xB40024 ends in 4, which is the number in both remaining keys. The new document has
    // a name for channel 0 only, so channels 1 and 2 fall back to "1" and "2".
    EXPECT_EQ(e->Nazev(0, false, false, false), "Left");
    EXPECT_EQ(e->Nazev(1, false, false, false), "1");
    EXPECT_EQ(e->Nazev(2, false, false, false), "2");
    EXPECT_EQ(e->Nazev(255, false, false, false), "Info");
}

TEST_F(GlazoRFTest, OnlyTheDeviceLabelIsKept) {
    auto e = Panel(0xB40010);
    e->NastavNazev(-1, "Hall");
    // Set by hand so that a later change is visible: a refused label must leave it as it is, an
    // accepted one must turn it to msRead.
    e->MemOBJName.State = msChange;
    // The base class version shows the label stored beneath the panel's fixed channel name, which
    // would otherwise hide a label that had been kept after all.
    const std::string channel0 = e->TTOLKElement::Nazev(0, false, false, false);
    EXPECT_EQ(e->NastavNazev(0, "Lamp"), -1);
    EXPECT_EQ(e->NastavNazev(2, "Lamp"), -1);
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Hall");
    EXPECT_EQ(e->TTOLKElement::Nazev(0, false, false, false), channel0);
    EXPECT_EQ(e->MemOBJName.State, msChange) << "a refused label changes nothing";

    EXPECT_GT(e->NastavNazev(-1, "Stairs"), 0);
    // The label stays in the project and is not marked as a change to send, unlike the labels of
    // devices that keep msChange.
    EXPECT_EQ(e->MemOBJName.State, msRead);

    TTOLKPlace place;
    place.Enabled = true;
    place.Floor = 4;
    e->MemOBJName.State = msChange;
    // Given for channel 2 but read back through -1 below; the last check compares the pointers, so
    // both indexes share one placement.
    EXPECT_GE(e->NastavUmisteni(2, place), 0);
    EXPECT_EQ(e->MemOBJName.State, msRead);
    EXPECT_EQ(e->GetUmisteni(-1, false)->Floor, 4) << "a channel's placement is the device's";
    EXPECT_EQ(e->GetUmisteni(2, false), e->GetUmisteni(-1, false));
}

TEST_F(GlazoRFTest, MessageTypeIsTheChannelsConfiguredOne) {
    auto e = Panel(0xB40013, 1);
    TTOLKObject* channel = e->ObjectOfIndex(0);
    EXPECT_EQ(e->DejTyp(channel, true), 0) << "unconfigured";
    // DejTyp takes the first configuration byte, 0x60, as the message type. Before this line the
    // configuration gives 0, which differs from the -1 for a missing channel.
    channel->MemConfig = {0x60, 0xD0, 0x00, 0x0F};
    EXPECT_EQ(e->DejTyp(channel, true), 0x60);
    EXPECT_EQ(e->DejTyp(channel, false), 0);
    EXPECT_EQ(e->DejTyp(nullptr, true), -1);
    EXPECT_EQ(e->DejTyp(nullptr, false), -1);
}

// PictureOfID needs no device. The variant's shared picture is added first and found; then a file
// named after the full ID in hex is added and wins although the shared one still exists.
TEST_F(GlazoRFTest, PictureOfTheIDComesFirst) {
    AddPicture("Z9_B4_S22.bmp");
    EXPECT_EQ(TTOLKElementGlazoRF::PictureOfID(0xB40029), Picture("Z9_B4_S22.bmp"));
    const std::string own = AddPicture("ID/B40029.bmp");
    EXPECT_EQ(TTOLKElementGlazoRF::PictureOfID(0xB40029), own);
    EXPECT_EQ(TTOLKElementGlazoRF::PictureOfID(0xB4002B), "") << "variant 10's picture is missing";
}

TEST_F(GlazoRFTest, PanelShowsTheChannelsButtons) {
    FakeSensPanelPort& panels = InstallFakeSensPanels();
    AddPicture("Z9_B4_W31.bmp");
    auto e = Panel(0xB40014);
    // The last of the three channels, showing that code and picture follow the panel's variant and
    // not just channel 0.
    TTOLKObject* channel = e->ObjectOfIndex(2);
    TTOLKTxRec* record = NewRecord();
    ASSERT_EQ(e->GenerujSnimacPanel(nullptr, channel, record, 0), 1);
    EXPECT_EQ(panels.lastSetup.SensType, 0x02000800);
    EXPECT_EQ(panels.lastSetup.LngPath, "Base/Sens/");
    EXPECT_EQ(panels.lastSetup.PictureFile, Picture("Z9_B4_W31.bmp"));
    EXPECT_EQ(panels.lastSetup.Aspect100, 100);
    EXPECT_EQ(e->DejVstupPopis(nullptr, record), "?");
    // Fills the record for this channel first, so that both texts below are made from the same
    // prepared link.
    TUniSensGrafika::TxRecNew(channel, record);
    EXPECT_EQ(e->DejVstupPopis(channel, record),
              TUniSensGrafika::DejVstupPopis(channel, record, 0x02000800, "Base/Sens/"));
}

}  // namespace

}  // namespace VORNA_UNITY_ID
