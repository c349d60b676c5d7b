// The two-contact transmitter and the access variant: what their channels send, the new links
// they make, the labels they keep and the state texts they leave to the common element.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devices/transmitters/element_biko.h"
#include "core/devices/transmitters/element_dyad_acc.h"
#include "core/setup/uni_sens_grafika.h"
#include "tests/core/devices/transmitters/transmitter_family_fixture.h"
#include "tests/support/fake_ports.h"

namespace VORNA_UNITY_ID {

namespace {

// Checks two transmitters side by side, biko with three channels and acc with two, both built anew
// for each test. The tests follow a channel from its message type and display code to the link
// record written for it, then to its labels, state text and panel. Where the elements hand work to
// TUniSensGrafika, the expected text comes from calling that class directly with the same code and
// path. The label tests share MemOBJName.State: they set it to msChange beforehand, so that a
// later check shows whether the call itself changed it.
class ContactTransmitterTest : public TransmitterFamilyTest {
protected:
    std::unique_ptr<TTOLKElementBiko> biko = Device<TTOLKElementBiko>(0x880010, 3, ectBiko);
    std::unique_ptr<TTOLKElementDyadAcc> acc = Device<TTOLKElementDyadAcc>(0xAC0020, 2, ectDyadAcc);
};

TEST_F(ContactTransmitterTest, ChannelsSendTheirTypesAndMakeUnacknowledgedLinks) {
    const struct {
        TTOLKTransmitterElement* device;
        int index;
        int32_t msgType;
        // What DejTyp returns when its second argument is false. The same number is the low byte
        // of the display code and the low bits of byte 3 in the new record: group 2 goes with
        // 0x02000C02 and 0xA2, group 0 with 0x02000C00 and 0xA0.
        int32_t group;
        int32_t displayCode;
        // The first three bytes are the channel's ID, which is the device ID plus the channel
        // index: channel 2 of 0x880010 gives 88 00 12.
        std::vector<uint8_t> newTxHalf;
    } cases[] = {
        {biko.get(), 0, 98, 0, 0x02000C00, {0x88, 0x00, 0x10, 0xA0, 0x00, 0xFF, 0xFF}},
        {biko.get(), 1, 65, 2, 0x02000C02, {0x88, 0x00, 0x11, 0xA2, 0x00, 0xFF, 0xFF}},
        {biko.get(), 2, 65, 2, 0x02000C02, {0x88, 0x00, 0x12, 0xA2, 0x00, 0xFF, 0xFF}},
        {acc.get(), 0, 97, 0, 0x02000800, {0xAC, 0x00, 0x20, 0xA0, 0x00, 0xFF, 0xFF}},
        {acc.get(), 1, 97, 0, 0x02000800, {0xAC, 0x00, 0x21, 0xA0, 0x00, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.device->ID << " channel " << c.index);
        TTOLKObject* channel = c.device->ObjectOfIndex(c.index);
        EXPECT_EQ(c.device->DejTyp(channel, true), c.msgType);
        EXPECT_EQ(c.device->DejTyp(channel, false), c.group);
        ASSERT_TRUE(c.device->ChannelSens(channel));
        EXPECT_EQ(c.device->ChannelSens(channel)->SensType, c.displayCode);
        EXPECT_EQ(c.device->ChannelSens(channel)->LngPath, "Base/Sens/");

        TTOLKTxRec* record = NewRecord();
        EXPECT_EQ(c.device->ZapisSnimacData(channel, record), 1);
        EXPECT_EQ(TxHalf(record), c.newTxHalf) << "no acknowledgement, no button bits";
        EXPECT_EQ(c.device->DejVstupPopis(channel, record),
                  TUniSensGrafika::DejVstupPopis(channel, record, c.displayCode, "Base/Sens/"));
    }
    // A channel the access variant does not have.
    TTOLKObject stray;
    // Both real channels of acc have index 0 or 1, so index 2 is the first one out of range. The
    // type then comes back as 0, but the group as -1, because 0 is a valid group. A null channel
    // gives -1 instead.
    stray.Index = 2;
    EXPECT_EQ(acc->DejTyp(&stray, true), 0);
    EXPECT_EQ(acc->DejTyp(&stray, false), -1);
    EXPECT_EQ(acc->DejTyp(nullptr, true), -1);
    EXPECT_EQ(biko->DejTyp(nullptr, false), -1);
}

TEST_F(ContactTransmitterTest, EveryChannelKeepsItsLabelInTheProject) {
    EXPECT_GE(biko->NastavNazev(-1, "Door"), 0);
    EXPECT_GE(biko->NastavNazev(2, "Window"), 0);
    EXPECT_EQ(biko->Nazev(-1, false, false, false), "Door");
    EXPECT_EQ(biko->Nazev(2, false, false, false), "Window");
    EXPECT_NE(biko->Nazev(1, false, false, false), "Window");
    // msRead after storing two labels means that nothing is left waiting to be written to the
    // device.
    EXPECT_EQ(biko->MemOBJName.State, msRead);

    TTOLKPlace place;
    place.Floor = 2;
    place.Enabled = true;
    // Setting msChange first makes the check after NastavUmisteni meaningful: the state was
    // already msRead, so without this line a call that never touched it would pass too.
    biko->MemOBJName.State = msChange;
    EXPECT_GE(biko->NastavUmisteni(1, place), 0);
    EXPECT_EQ(biko->MemOBJName.State, msRead);
    ASSERT_TRUE(biko->GetUmisteni(1, true));
    EXPECT_EQ(biko->GetUmisteni(1, true)->Floor, 2);
    EXPECT_NE(biko->GetUmisteni(-1, true)->Floor, 2) << "a channel's placement is its own";
}

TEST_F(ContactTransmitterTest, AccessVariantRefusesLabelsAboveChannelOne) {
    EXPECT_GE(acc->NastavNazev(1, "Reader"), 0);
    EXPECT_EQ(acc->Nazev(1, false, false, false), "Reader");
    EXPECT_EQ(acc->MemOBJName.State, msRead);

    acc->MemOBJName.State = msChange;
    // Copied after the accepted label "Reader", so the comparison below covers that label as well
    // as the refused ones.
    const std::vector<uint8_t> names = acc->MemOBJName.Mem;
    EXPECT_EQ(acc->NastavNazev(2, "Gate"), -1);
    TTOLKPlace place;
    place.Floor = 3;
    EXPECT_EQ(acc->NastavUmisteni(2, place), -1);
    EXPECT_EQ(acc->MemOBJName.Mem, names) << "nothing stored";
    EXPECT_EQ(acc->MemOBJName.State, msChange) << "nothing touched";
}

TEST_F(ContactTransmitterTest, StateTextsAreTheCommonElements) {
    // A contact-state message the transmitter panel would tell as a state.
    const std::vector<uint8_t> message = {0x08, 0x02, 0x41, 0x88, 0x00, 0x11, 0x01, 0x00, 0x00};
    TTOLKObject* contact = biko->ObjectOfIndex(1);
    // This is the control: the panel class does find a text for this message. Without it, the "?"
    // expected from the elements could just mean that the message is unreadable.
    ASSERT_NE(TUniSensGrafika::DejPopisStavuKanalu(contact, message, 9, 0x02000C02, "Base/Sens/"), "?");
    EXPECT_EQ(biko->DejPopisStavuKanalu(contact, message, 9), "?");
    EXPECT_EQ(acc->DejPopisStavuKanalu(acc->ObjectOfIndex(0), message, 9), "?");
}

TEST_F(ContactTransmitterTest, PanelShowsTheChannelsCondition) {
    FakeSensPanelPort& panels = InstallFakeSensPanels();
    // The file name is the device ID in hex, and the panel setup must carry the path returned
    // here.
    const std::string picture = AddPicture("ID/880010.bmp");
    TTOLKTxRec* record = NewRecord();
    ASSERT_EQ(biko->GenerujSnimacPanel(nullptr, biko->ObjectOfIndex(2), record, 0), 1);
    EXPECT_EQ(panels.lastSetup.SensType, 0x02000C02);
    EXPECT_EQ(panels.lastSetup.LngPath, "Base/Sens/");
    EXPECT_EQ(panels.lastSetup.PictureFile, picture);
    EXPECT_EQ(panels.lastSetup.Aspect100, 100);
    EXPECT_EQ(biko->UvolniSnimacPanel(), 1);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
