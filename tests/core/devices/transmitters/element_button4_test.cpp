// The push-button family: what each family code and sub-type gives its channels, pictures and
// names, and the new link records of its channels.
#include <gtest/gtest.h>

#include <string>

#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/setup/uni_sens_grafika.h"
#include "tests/core/devices/transmitters/button4_fixture.h"

namespace VORNA_UNITY_ID {

namespace {

// Runs the push-button element over many device IDs and checks what it derives from the ID alone:
// display code, message type, picture, channel names and type name. The top byte of the ID picks
// the family, and in families such as 0x53 and 0x73 bits below it pick a sub-type. A channel's own
// configuration overrides the message type derived this way. The last test follows the channel
// into a link record made on a second device, where the family decides whether the acknowledgement
// flag stays.
TEST_F(Button4Test, FamilyCodesAndSubTypes) {
    const struct {
        int32_t id;
        // Display code and message type are separate results. The 0x53 rows change the code with
        // the sub-type (0x0F00, 0x0800, 0x0C00) while the message type stays 96, so neither can be
        // worked out from the other.
        int32_t displayCode;
        int32_t messageType;  // channel without configuration
        // 0x731005 is the row whose picture is named after the full ID; the other pictures listed
        // belong to a family or sub-type.
        const char* picture;  // under Img; "" none
        const char* channel0;
        // The expected name when a prefix is asked for. In some families the device label replaces
        // the channel text ("Hall"), in others it goes in front ("Hall - Key 1"). The channel text
        // does not decide this: "Push button" gives "Hall" for 0x5D0000 but "Hall - Push button"
        // for 0x735000.
        const char* channel0Prefixed;
    } cases[] = {
        {0x400000, 0x02000F00, 96, "Z9_40.bmp", "Push button", "Hall"},
        {0x410000, 0x02000C00, 98, "Z9_41.bmp", "Push button", "Hall"},
        {0x420000, 0x02001A00, 99, "", "Push button", "Hall"},
        {0x4E8000, 0x02000F00, 96, "", "Push button", "Hall"},
        {0x500000, 0x02040C00, 98, "", "Push button", "Hall"},
        {0x530000, 0x02060F00, 96, "Z9_530.bmp", "Push button", "Hall"},
        {0x532000, 0x02060800, 96, "", "Push button", "Hall"},
        {0x534000, 0x02060C00, 96, "Z9_534.bmp", "Push button", "Hall"},
        {0x536000, 0x02060F00, 96, "", "Push button", "Hall"},
        {0x540000, 0x02000800, 97, "", "Push button", "Hall"},
        {0x560000, 0x02081A00, 99, "", "Push button", "Hall"},
        {0x570000, 0x02080F00, 96, "", "Push button", "Hall"},
        {0x5C0000, 0x02000800, 97, "", "Push button", "Hall"},
        {0x5D0000, 0x02000C00, 98, "", "Push button", "Hall"},
        {0x600000, 0x03000F00, 96, "Z9_40.bmp", "Push button", "Hall"},
        {0x610000, 0x03000C00, 98, "Z9_41.bmp", "Push button", "Hall"},
        {0x620000, 0x03001A00, 99, "", "Push button", "Hall"},
        {0x6D0000, 0x02000C00, 98, "", "Rocker 1", "Hall - Rocker 1"},
        {0x6E0000, 0x02000800, 97, "", "Key 1", "Hall - Key 1"},
        {0x700000, 0x03060F00, 96, "", "Push button", "Hall"},
        {0x730000, 0x02000C00, 98, "Z9_730.bmp", "Push button 1", "Hall - Push button 1"},
        {0x731005, 0x02000C00, 98, "ID/731005.bmp", "Keys", "Hall - Keys"},
        {0x732000, 0x02000C00, 98, "", "Rocker 1", "Hall - Rocker 1"},
        {0x734000, 0x02000800, 97, "", "Key 1", "Hall - Key 1"},
        {0x735000, 0x02000800, 97, "", "Push button", "Hall - Push button"},
        {0x736000, 0x02000800, 97, "Z9_731.bmp", "Key 1", "Hall - Key 1"},
        {0x737000, 0x020A1A00, 99, "Z9_737.bmp", "Push button", "Hall - Push button"},
        {0xB60000, 0x02060F00, 96, "", "Push button", "Hall"},
        {0xB70000, 0x02060F00, 96, "", "Rocker 1", "Hall - Rocker 1"},
        {0xFF0000, 0x02000F00, 0, "", "Push button", "Hall"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id);
        auto e = Button(c.id);
        // The device needs its label before the prefixed names are read, since "Hall" is part of
        // each expected text.
        e->NastavNazev(-1, "Hall");
        TTOLKObject* channel = e->ObjectOfIndex(0);
        ASSERT_NE(channel, nullptr);
        ASSERT_TRUE(e->ChannelSens(channel));
        EXPECT_EQ(e->ChannelSens(channel)->SensType, c.displayCode);
        EXPECT_EQ(e->ChannelSens(channel)->LngPath, "Base/Sens/");
        EXPECT_EQ(e->DejTyp(channel, true), c.messageType);
        EXPECT_EQ(e->DejTyp(channel, false), 0);
        EXPECT_EQ(e->PictureFile(), *c.picture ? Picture(c.picture) : "");
        EXPECT_EQ(e->Nazev(0, false, false, false), c.channel0);
        EXPECT_EQ(e->Nazev(0, false, false, true), c.channel0Prefixed) << "PreAuto alone asks for the prefix";
        EXPECT_EQ(e->Nazev(0, false, true, false), c.channel0Prefixed);
        // A configured message type wins whatever the family.
        channel->MemConfig = {0x60, 0xD0, 0x00, 0x0F};
        // 0x60 is 96, so the row 0x410000 drops from 98 to 96 and 0xFF0000 rises from 0 to 96.
        // Rows that already gave 96 cannot show the difference. This check stays last in the loop
        // because it changes the channel's configuration.
        EXPECT_EQ(e->DejTyp(channel, true), 0x60);
    }
}

TEST_F(Button4Test, ChannelNamesOfSubTypesAndGlassFamilies) {
    const struct {
        int32_t id;
        // A channel index counted from 0. Numbered names do not simply add one: channel 1 of
        // 0x732000 is "Rocker 3", as each rocker takes two numbers. Channels beyond a sub-type's
        // own names fall back to "Push button", as channel 2 of 0x736000 does.
        int32_t labelID;
        const char* text;
    } cases[] = {
        {0x730000, 3, "Push button 4"}, {0x732000, 1, "Rocker 3"},    {0x732000, 2, "Push button"},
        {0x733000, 2, "Push button 3"}, {0x733000, 3, "Push button"}, {0x734000, 3, "Key 4"},
        {0x736000, 1, "Key 2"},         {0x736000, 2, "Push button"}, {0xB70000, 3, "Key 2"},
        {0x6D0000, 3, "Keys"},          {0x6E0000, 3, "Key"},         {0x410000, 2, "Push button"},
    };
    for (const auto& c : cases) {
        auto e = Button(c.id);
        EXPECT_EQ(e->Nazev(c.labelID, false, false, false), c.text) << std::hex << c.id << " " << c.labelID;
    }
    // A key missing from the language shows the channel's index.
    Ctx().lngDocument = LanguageDocument::FromText(R"(<Language code="EN"><Base/></Language>)");
    EXPECT_EQ(Button(0xB70000)->Nazev(2, false, false, false), "2");
    // This sub-type falls back to a letter rather than a number: channel 0 gives "A", not "0".
    EXPECT_EQ(Button(0x731000)->Nazev(0, false, false, false), "A");
}

TEST_F(Button4Test, DeviceTypeNames) {
    // Builds a plain common element with the same ID, so the expectations below state only what
    // the button class adds to the common type name.
    const auto baseText = [](int32_t id) {
        TTOLKElement plain(nullptr, ectButton4);
        plain.ID = id;
        return plain.Nazev(63, true, false, false);
    };
    EXPECT_EQ(Button(0x5D0600)->Nazev(63, true, false, false), baseText(0x5D0600)) << "no variant suffix";
    // The two families split in opposite directions. In 0x5D the suffix is there at 0x05FF and
    // gone from 0x0600; in 0x5F it is missing at 0x02FF and there at 0x0300. Each pair sits right
    // at its limit, so a comparison off by one fails here.
    EXPECT_EQ(Button(0x5D05FF)->Nazev(63, true, false, false), baseText(0x5D05FF) + " - Variant 4");
    EXPECT_EQ(Button(0x5F0300)->Nazev(63, true, false, false), baseText(0x5F0300) + " - Variant 4");
    EXPECT_EQ(Button(0x5F02FF)->Nazev(63, true, false, false), baseText(0x5F02FF));
    EXPECT_EQ(Button(0x737000)->Nazev(63, true, false, false), "Push-button transmitter up/down/stop");
    EXPECT_EQ(Button(0x735000)->Nazev(63, true, false, false), "Push-button transmitter") << "the family's fallback";
    // The mask 0x6000 selects the sub-type bits: 0x532000 & 0x6000 is 0x2000, which is 1 after
    // shifting right by 13.
    EXPECT_EQ(Button(0x532000)->Nazev(63, true, false, false), TTOLKElement::NazevLngFCIdVar(true, 0x532000, 0x6000, -1, ""));
    EXPECT_EQ(Button(0x532000)->Nazev(63, true, false, false), "Single-button transmitter") << "ID bits 13-14 = 1";
    EXPECT_EQ(Button(0x410000)->Nazev(63, true, false, false), baseText(0x410000));
    // Other labels are the common element's.
    auto e = Button(0x410000);
    e->NastavNazev(-1, "Hall");
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Hall");
}

TEST_F(Button4Test, NewLinkRecordKeepsTheAckFlagOnlyForAcknowledgedChannels) {
    const struct {
        int32_t id;
        bool ack;
    } cases[] = {{0x610000, true}, {0x410000, false}, {0x700000, true}, {0x735000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id);
        auto e = Button(c.id);
        TTOLKObject* channel = e->ObjectOfIndex(1);
        // A second device holds the record, so the ID checked below must come from the sending
        // channel. It stays in a variable because the record is used through a raw pointer.
        auto receiver = Button(0x400100);
        TTOLKTxRec* record = receiver->NewTxRec(16, 0);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(e->ZapisSnimacData(channel, record), 1);
        const uint8_t* d = record->Data();
        EXPECT_EQ(d[0] << 16 | d[1] << 8 | d[2], channel->ID);
        EXPECT_EQ((d[3] & 0x10) != 0, c.ack);
        // 0xEF masks out bit 0x10, which the line above has checked. The whole byte is therefore
        // 0xB0 for 0x610000 and 0xA0 for 0x410000.
        EXPECT_EQ(d[3] & 0xEF, 0xA0) << "enabled, secured, group 0";
        EXPECT_EQ(d[4] & 0x0F, 0) << "no button chosen yet";
    }
    auto e = Button(0x410000);
    // A null record counts as success here, whereas a null channel makes DejTyp return -1.
    EXPECT_EQ(e->ZapisSnimacData(e->ObjectOfIndex(0), nullptr), 1) << "nothing to write into";
    EXPECT_EQ(e->DejTyp(nullptr, true), -1);
    EXPECT_EQ(e->DejTyp(nullptr, false), -1);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
