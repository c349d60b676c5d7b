// The code keypad: the mode recorded in its channel's configuration, and how links, states
// and the link panel read in either mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/devices/transmitters/element_tkbd.h"
#include "core/setup/uni_sens_grafika.h"
#include "tests/core/devices/transmitters/transmitter_family_fixture.h"
#include "tests/support/fake_ports.h"

namespace VORNA_UNITY_ID {

namespace {

// The two values are also the message types in decimal: 0x69 is 105 for single keys and 0x6A is
// 106 for codes.
constexpr uint8_t kSingleKeys = 0x69;
constexpr uint8_t kCodes = 0x6A;

// One keypad with a single object. The channel pointer is taken from the device, so it must be
// declared after it.
class TKBDTest : public TransmitterFamilyTest {
protected:
    std::unique_ptr<TTOLKElementTKBD> e = Device<TTOLKElementTKBD>(0x750040, 1, ectTKBD);
    TTOLKObject* channel = e->ObjectOfIndex(0);

    // Only byte 0 differs between the modes; the other three are the same filler for both.
    void SetMode(uint8_t type) { channel->MemConfig = {type, 0xD0, 0x00, 0x0C}; }
    // A record of the keypad's channel with the condition in byte 4 and the code in 5-6.
    TTOLKTxRec* Record(uint8_t condition, int32_t code) {
        TTOLKTxRec* record = NewRecord();
        // This has to come first: it enters the channel's identity, without which DejVstupPopis
        // answers with an empty text, and the condition and code are then written over it. The
        // code goes high byte first, so 1234 (0x04D2) becomes 04 D2.
        TUniSensGrafika::TxRecNew(channel, record);
        record->Data()[4] = condition;
        record->Data()[5] = static_cast<uint8_t>(code >> 8);
        record->Data()[6] = static_cast<uint8_t>(code);
        return record;
    }
};

// Only byte 0x69 means single keys, with its top bit ignored: 0xE9 gives 105 as well. The other
// values tried, even 0x00 and 0x68, give 106.
TEST_F(TKBDTest, ModeIsRecordedInTheFirstConfigurationByte) {
    channel->MemConfig.clear();
    channel->MemConfigState = 0;
    // The group is asked for first, while the image is still empty, because the message type
    // question below creates a two-byte default image in the keypad's own channel.
    EXPECT_EQ(e->DejTyp(channel, false), 1);
    EXPECT_TRUE(channel->MemConfig.empty()) << "only the message type asks for the image";
    EXPECT_EQ(e->DejTyp(channel, true), 105);
    EXPECT_EQ(channel->MemConfig, (std::vector<uint8_t>{0x69, 0xD0}));
    EXPECT_EQ(channel->MemConfigState, 0) << "nothing is queued for the device";

    const struct {
        uint8_t byte0;
        int32_t type;
    } cases[] = {{0x69, 105}, {0xE9, 105}, {0x6A, 106}, {0xEA, 106}, {0x00, 106}, {0x68, 106}};
    for (const auto& c : cases) {
        SetMode(c.byte0);
        EXPECT_EQ(e->DejTyp(channel, true), c.type) << std::hex << int{c.byte0};
    }
    EXPECT_EQ(e->DejTyp(nullptr, true), 0);
    EXPECT_EQ(e->DejTyp(nullptr, false), 1);

    // Another device's object is read, never given an image.
    TTOLKObject foreign;
    // The answer is the same default, 105, but the image stays empty because the object does not
    // belong to this keypad.
    EXPECT_EQ(e->DejTyp(&foreign, true), 105);
    EXPECT_TRUE(foreign.MemConfig.empty());
}

// In single key mode the condition is checked before the key: 0x00 and 0x0C give "!" alone, while
// 0xF8 reads like 0x08. Keys 0 to 12 have texts. Both code bytes count: 0x0100 gives "?", though
// its low byte alone would be key 0.
TEST_F(TKBDTest, ConditionTextsOfBothModes) {
    // The expected tail of the code text is made by the shared function with the same record
    // bytes; code mode puts the number in brackets before it.
    const std::string codeCondition = [&] {
        SetMode(kCodes);
        TTOLKTxRec* record = Record(0x08, 1234);
        return TUniSensGrafika::DejVstupPopis(channel, record, 0x03020C01, "TKEYBOARD/Sens/");
    }();
    ASSERT_FALSE(codeCondition.empty());
    const struct {
        uint8_t mode;
        uint8_t condition;
        int32_t code;
        std::string text;
    } cases[] = {
        {kSingleKeys, 0x08, 0x000B, "\"OFF\""}, {kSingleKeys, 0x00, 0x000B, "!"},
        {kSingleKeys, 0x0C, 0x0000, "!"},       {kSingleKeys, 0x08, 0x0000, "\"0\""},
        {kSingleKeys, 0x08, 0x0009, "\"9\""},   {kSingleKeys, 0x08, 0x000A, "\"ON\""},
        {kSingleKeys, 0xF8, 0x000C, "\"ESC\""}, {kSingleKeys, 0x08, 0x000D, "?"},
        {kSingleKeys, 0x08, 0x0100, "?"},       {0xE9, 0x08, 0x0005, "\"5\""},
        {kCodes, 0x08, 1234, "[1234] + " + codeCondition},
    };
    for (const auto& c : cases) {
        SetMode(c.mode);
        TTOLKTxRec* record = Record(c.condition, c.code);
        EXPECT_EQ(e->DejVstupPopis(channel, record), c.text)
            << std::hex << int{c.mode} << " " << int{c.condition} << " " << c.code;
    }
    // An identity that does not match, a missing channel and a missing record all give an empty
    // text, unlike the "?" for an unknown key.
    TTOLKObject other;
    other.ID = 0x750041;
    EXPECT_EQ(e->DejVstupPopis(&other, Record(0x08, 1)), "") << "a record of another transmitter";
    EXPECT_EQ(e->DejVstupPopis(nullptr, Record(0x08, 1)), "");
    EXPECT_EQ(e->DejVstupPopis(channel, nullptr), "");
}

// The key or code is in bytes 7 and 8, high byte first: 00 0A is key 10, "ON", and 04 D2 is code
// 1234. At least nine bytes are therefore needed.
TEST_F(TKBDTest, StateTextReadsTheKeyOnlyFromALongEnoughMessage) {
    const std::vector<uint8_t> message = {0x08, 0x01, 0x69, 0x75, 0x00, 0x40, 0x08, 0x00, 0x0A};
    SetMode(kSingleKeys);
    const std::string single = TUniSensGrafika::DejPopisStavuKanalu(channel, message, 9, 0x03020801,
                                                                    "TKEYBOARD/SensSingle/");
    EXPECT_NE(single, "?");
    EXPECT_EQ(e->DejPopisStavuKanalu(channel, message, 9), "\"ON\"" + single);

    SetMode(kCodes);
    std::vector<uint8_t> code = message;
    code[7] = 0x04;
    code[8] = 0xD2;
    const std::string codeState = TUniSensGrafika::DejPopisStavuKanalu(channel, code, 9, 0x03020C01, "TKEYBOARD/Sens/");
    EXPECT_EQ(e->DejPopisStavuKanalu(channel, code, -1), "[1234] + " + codeState);

    // Both limits matter: here the length claims nine bytes but only eight exist, and in the next
    // check nine exist but the length allows eight. Either gives "?".
    const std::vector<uint8_t> withoutLowByte(message.begin(), message.begin() + 8);
    EXPECT_EQ(e->DejPopisStavuKanalu(channel, withoutLowByte, 9), "?") << "never read past the bytes given";
    EXPECT_EQ(e->DejPopisStavuKanalu(channel, message, 8), "?");
    EXPECT_EQ(e->DejPopisStavuKanalu(channel, {}, -1), "?");
    EXPECT_EQ(e->DejPopisStavuKanalu(nullptr, message, 9), "");
}

// Bytes 0 to 2 are the channel's id and the low digit of byte 3 is group 1. The condition and code
// that follow are zero in either mode.
TEST_F(TKBDTest, NewLinkWaitsForKeyZero) {
    for (uint8_t mode : {kSingleKeys, kCodes}) {
        SetMode(mode);
        TTOLKTxRec* record = NewRecord();
        EXPECT_EQ(e->ZapisSnimacData(channel, record), 1);
        EXPECT_EQ(TxHalf(record), (std::vector<uint8_t>{0x75, 0x00, 0x40, 0xB1, 0x00, 0x00, 0x00}));
    }
}

// The list's position equals the code value. Single keys give 13 entries, 0 to 12; code mode gives
// 10000, written without leading zeros. The panel codes are those of the texts with 0x00400000
// added.
TEST_F(TKBDTest, PanelListsTheKeysOrEveryCode) {
    FakeSensPanelPort& panels = InstallFakeSensPanels();
    // The picture must be in place before the panel is made; its name ends in 75, the first byte
    // of the keypad's id.
    const std::string picture = AddPicture("Z9_75.bmp");
    SetMode(kSingleKeys);
    ASSERT_EQ(e->GenerujSnimacPanel(nullptr, channel, Record(0x08, 11), 0), 1);
    EXPECT_EQ(panels.lastSetup.SensType, 0x03420801);
    EXPECT_EQ(panels.lastSetup.LngPath, "TKEYBOARD/SensSingle/");
    EXPECT_EQ(panels.lastSetup.Aspect100, 140);
    EXPECT_EQ(panels.lastSetup.PictureFile, picture);
    // This is a reference into lastSetup, the same list that codes refers to below, so the keys
    // have to be checked before the next panel is made.
    const std::vector<TSensItem>& keys = panels.lastSetup.CodeItems;
    ASSERT_EQ(keys.size(), 13u);
    EXPECT_EQ(keys[0], (TSensItem{"\"0\"", 0}));
    EXPECT_EQ(keys[10], (TSensItem{"\"ON\"", 10}));
    EXPECT_EQ(keys[12], (TSensItem{"\"ESC\"", 12}));

    SetMode(kCodes);
    ASSERT_EQ(e->GenerujSnimacPanel(nullptr, channel, Record(0x08, 1234), 0), 1);
    EXPECT_EQ(panels.lastSetup.SensType, 0x03420C01);
    EXPECT_EQ(panels.lastSetup.LngPath, "TKEYBOARD/Sens/");
    const std::vector<TSensItem>& codes = panels.lastSetup.CodeItems;
    ASSERT_EQ(codes.size(), 10000u);
    EXPECT_EQ(codes[0], (TSensItem{"0", 0}));
    EXPECT_EQ(codes[1234], (TSensItem{"1234", 1234}));
    EXPECT_EQ(codes[9999], (TSensItem{"9999", 9999}));
    EXPECT_EQ(e->UvolniSnimacPanel(), 1);
}

// With neither prefix flag a channel is named by its message type, even for label 3, which this
// one-channel keypad does not have. Either flag alone gives the device name in its place, not in
// front of it.
TEST_F(TKBDTest, ChannelNameIsTheMessageTypeOrTheDevice) {
    e->NastavNazev(-1, "Gate");
    EXPECT_EQ(e->Nazev(0, false, false, false), "Push button");
    EXPECT_EQ(e->Nazev(3, false, false, false), "Push button");
    EXPECT_EQ(e->Nazev(0, false, true, false), "Gate");
    EXPECT_EQ(e->Nazev(0, false, false, true), "Gate");
    EXPECT_EQ(e->Nazev(-1, false, false, false), "Gate");
}

}  // namespace

}  // namespace VORNA_UNITY_ID
