/*
 * Checks the sentence that DejVstupPopis writes for the condition bytes of a transmitter record.
 * Three inputs have to agree on the group: the channel's MemConfig, the low half of record byte 3
 * and the low byte of the display code. Bytes 0-2 must also carry the channel's ID. The fixture's
 * helper lines these up and then varies bytes 4-6, so the tables compare wording alone. Later
 * tests break the agreement one part at a time, go through the device's own call, and feed in
 * random records.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/setup/uni_sens_grafika.h"
#include "tests/core/setup/sens_test_device.h"

namespace VORNA_UNITY_ID {

namespace {

// The calls within one test share the channel and the record, so MemConfig and the names set by
// one call are still there for the next. The device must stay the first member, because channel
// and record are obtained from it during initialisation.
class SensConditionTexts : public SensTexts {
protected:
    std::unique_ptr<SensTestDevice> device = MakeSensDevice(1);
    TTOLKObject* channel = device->ObjectOfIndex(0);
    TTOLKTxRec* record = device->NewTxRec(16, 0);

    // The condition text of a record of the channel's group with bytes 4-6.
    std::string Text(int group, int32_t sensType, uint8_t b4, uint8_t b5, uint8_t b6,
                     const std::string& path = "Base/Sens/") {
        // The group is set before TxRecNew because the record is built for the channel's current
        // group; a record left over from another group would give the collision text.
        channel->MemConfig = {static_cast<uint8_t>(group), 0x90};
        TUniSensGrafika::TxRecNew(channel, record);
        // The condition is written after TxRecNew, which puts its own default there and would
        // overwrite these bytes.
        record->Data()[4] = b4;
        record->Data()[5] = b5;
        record->Data()[6] = b6;
        return TUniSensGrafika::DejVstupPopis(channel, record, sensType, path);
    }
};

// In group 0 the high half of byte 4 picks the sentence: 0x1A puts the character \x12 in front,
// 0x29 starts with the BS/When text, and 0x39 gives nothing. Group 4 follows the same pattern with
// its own numbers: 0x59 is a list joined by commas, 0x65 a When list joined by plus signs.
TEST_F(SensConditionTexts, ByGroupAndKind) {
    auto k = BaseSens;
    const struct {
        int group;
        int32_t sensType;
        // What bytes 5 and 6 mean depends on the group. In group 4 they are half percents, 101
        // giving 50,5 %, and the low half of byte 4 decides between number and dash: 0x04 shows
        // the first value alone. In group 5 they form a signed 16-bit number scaled by a power of
        // two from the low half of byte 4: 0xFFF6 is -10, and 0x82 multiplies it by 4 to give -40.
        uint8_t b4, b5, b6;
        // Group 9 counts data bytes from 1 and group 14 from 0, so byte value 2 reads B2 in one
        // and B3 in the other. Index 0xC2 keeps its low 6 bits and is 2 again. A mask with a
        // single bit names that bit, 0x08 being B2.3, while other masks, zero included, are drawn
        // as a pattern.
        std::string text;
    } cases[] = {
        {0, 0x4F00, 0x1A, 0, 0, "\x12 " + k("BS/TopHalf")},
        {0, 0x4F00, 0x29, 0, 0, k("BS/When") + " " + k("BS/TopLeft") + "," + k("BS/BottomRight")},
        {0, 0x4F00, 0x39, 0, 0, ""},
        {0, 0xC04F00, 0x08, 0x12, 0x34, k("BS/TopLeft")},  // group 0 never shows a group code
        {1, 0x404F01, 0x08, 0xAB, 0xCD, "[#ABCD] " + k("BS/TopLeft")},
        {3, 0x2F03, 0x0A, 0, 0, k("BS/CSOn12")},
        {4, 0x8F04, 0x0F, 101, 200, k("P0/Convert2") + " (50,5 %; 100,0 %)"},
        {4, 0x8F04, 0x00, 101, 200, k("P0/Convert2") + " (-; -)"},
        {4, 0x8F04, 0x04, 3, 0, k("P0/Convert2") + " (1,5 %; -)"},
        {4, 0x7F04, 0x4A, 0, 0, k("P0/State") + ": " + k("P0/CSOn12") + "," + k("P0/CSOn1") + "," + k("P0/CSOn2")},
        {4, 0x3F04, 0x59, 0, 0, "\x12 " + k("P0/CSOff12") + "," + k("P0/CSOff2") + "," + k("P0/CSOn12") + "," + k("P0/CSOn1")},
        {4, 0x3F04, 0x65, 0, 0, k("BS/When") + " " + k("P0/CSOff12") + "+" + k("P0/CSOff1") + "+" + k("P0/CSOff2")},
        {4, 0x0F04, 0xC0, 0, 0, k("P0/SecondVal") + "," + k("P0/FirstVal")},
        {4, 0x0F04, 0xB0, 0, 0, k("P0/FirstVal") + "," + k("P0/SecondVal")},
        {4, 0x0F04, 0x70, 0, 0, ""},
        {7, 0xC08F07, 0xC0, 0x12, 0x34, "[#1234] " + k("P0/SecondVal") + "," + k("P0/FirstVal")},
        {7, 0xC08F07, 0x30, 0x12, 0x34, "[#1234] "},
        {5, 0x0F05, 0x82, 0xFF, 0xF6, k("AV/ConvBoxMax") + " -40"},
        {5, 0x0F05, 0x9F, 0x80, 0x00, k("AV/ConvBoxMin") + " -1073741824"},
        {5, 0x0F05, 0x00, 0, 0, k("AV/Value")},
        {5, 0x0005, 0x4F, 0, 0, ""},
        {6, 0x3F06, 0x53, 0, 0, k("AV/CSOff12") + "," + k("AV/CSOff2") + "," + k("AV/CSOn12") + "," + k("AV/CSOn2")},
        {6, 0x0F06, 0x30, 0, 0, ""},
        {9, 0x112E009, 0xF0, 0, 0, k("DATA/Sens0")},
        {9, 0x112E009, 0x00, 2, 7, k("DATA/Sens1") + " B2 (7)"},
        {9, 0x112E009, 0x10, 0xC2, 255, k("DATA/Sens1") + " B2 (255)"},  // the byte index is 6 bits
        {9, 0x112E009, 0x20, 2, 0x08, k("DATA/Sens2One") + " B2.3"},
        {9, 0x112E009, 0x30, 2, 0x0A, k("DATA/Sens2More") + " B2 (xxxx1x1xb)"},
        {9, 0x112E009, 0x20, 2, 0x00, k("DATA/Sens2More") + " B2 (xxxxxxxxb)"},
        {9, 0x112E009, 0x40, 0, 0, "?"},
        {9, 0x112E009, 0xE0, 0, 0, "?"},
        {14, 0x113E00E, 0x00, 2, 1, k("DATA/Sens1") + " B3 (1)"},
        {14, 0x113E00E, 0x00, 0x3F, 1, k("DATA/Sens1") + "  (1)"},  // byte 64 is past the channel's bytes
        {13, 0x0D, 0x00, 0, 0, ""},
        {8, 0x08, 0x00, 0, 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(c.group, c.sensType, c.b4, c.b5, c.b6), c.text)
            << "group " << c.group << " " << std::hex << c.sensType << " b4 " << int(c.b4);
}

// A name stored on the channel wins over the language text, and the B2 form is the last resort.
TEST_F(SensConditionTexts, DataConditionsUseTheChannelsNames) {
    channel->SetSubChannel(2, 0, "Pump");
    // Bit names are stored under byte * 256 + bit, here 515 for bit 3 of byte 2, which is the bit
    // that mask 0x08 tests.
    channel->SetSubChannel(2 * 256 + 3, 0, "Alarm");
    EXPECT_EQ(Text(9, 0x112E009, 0x00, 2, 7), BaseSens("DATA/Sens1") + " Pump (7)");
    EXPECT_EQ(Text(9, 0x112E009, 0x20, 2, 0x08), BaseSens("DATA/Sens2One") + " Alarm");
    // Mask 0x06 has two bits, so the byte's name is used with a pattern; Pump hides the name Flow
    // that this path offers.
    EXPECT_EQ(Text(9, 0x112E009, 0x20, 2, 0x06, "Test/Sens/"), BaseSens("DATA/Sens2More") + " Pump (xxxxx11xb)");
    channel->ClearSubChannel();
    EXPECT_EQ(Text(9, 0x112E009, 0x20, 2, 0x06, "Test/Sens/"), BaseSens("DATA/Sens2More") + " Flow (xxxxx11xb)");
    EXPECT_EQ(Text(9, 0x112E009, 0x20, 2, 0x02, "Test/Sens/"), BaseSens("DATA/Sens2One") + " Flag")
        << "the family's language names bit 1 of byte 2";
}

// A group mismatch gives the collision text, whereas a wrong transmitter, a null argument, a
// missing group or a short record gives an empty string.
TEST_F(SensConditionTexts, MismatchesGiveEmptyOrCollision) {
    const std::string collision = "!!!Kolize!!!Collision!!!";
    EXPECT_EQ(Text(3, 0x4F01, 0x0F, 0, 0), collision) << "display code of another group";
    // The low half of 0x13 is 3 and would match group 3, so this fails if the comparison is ever
    // narrowed to four bits.
    EXPECT_EQ(Text(3, 0x4F13, 0x0F, 0, 0), collision) << "the whole low byte counts";
    channel->MemConfig = {0, 0x90};
    TUniSensGrafika::TxRecNew(channel, record);
    record->Data()[3] = 0xB2;
    EXPECT_EQ(TUniSensGrafika::DejVstupPopis(channel, record, 0x4F00, "Base/Sens/"), collision)
        << "the record's group differs";
    // The group is put back first, so that the empty text below can come from the changed ID
    // alone.
    record->Data()[3] = 0xB0;
    record->Data()[2] ^= 1;
    EXPECT_EQ(TUniSensGrafika::DejVstupPopis(channel, record, 0x4F00, "Base/Sens/"), "") << "another transmitter";
    EXPECT_EQ(TUniSensGrafika::DejVstupPopis(nullptr, record, 0x4F00, "Base/Sens/"), "");
    EXPECT_EQ(TUniSensGrafika::DejVstupPopis(channel, nullptr, 0x4F00, "Base/Sens/"), "");
    EXPECT_EQ(Text(15, 0x0F, 0x00, 0, 0), "");
    channel->MemConfig.clear();
    EXPECT_EQ(TUniSensGrafika::DejVstupPopis(channel, record, 0x4F00, "Base/Sens/"), "") << "no group";
    TTOLKTxRec shortRecord;
    shortRecord.SetOwnData({0x9A, 0x12, 0x30, 0xB0});
    // MemConfig was cleared above; with the group restored, the record ending before byte 4 is
    // what is left to cause the empty text.
    channel->MemConfig = {0, 0x90};
    EXPECT_EQ(TUniSensGrafika::DejVstupPopis(channel, &shortRecord, 0x4F00, "Base/Sens/"), "");
}

TEST_F(SensConditionTexts, TheDevicesOwnLFBObject) {
    // The element's base text of its pseudo transmitter goes through the same condition texts.
    TTOLKObject* lfb = device->AddLFBObject(0x0000, 97, 0x8008FFFF);
    TTOLKTxRec* r = device->NewTxRec(16, 0);
    ASSERT_EQ(TUniSensGrafika::TxRecNew(lfb, r), 0);
    EXPECT_EQ(r->Data()[4], 0x08);
    // No display code is passed here: the device has to find it for the object itself.
    EXPECT_EQ(device->DejVstupPopis(lfb, r), BaseSens("BS/Single"));
    r->Data()[4] = 0x0C;
    EXPECT_EQ(device->DejVstupPopis(lfb, r), BaseSens("BS/AllButtons"));
}

// The fixed seed makes a failure repeatable. Each round draws length, bytes, group and display
// code in turn, so an extra draw changes every later round.
TEST_F(SensConditionTexts, RandomRecordsStayInsideTheirBytes) {
    std::mt19937 rng(40);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 3000; ++round) {
        const auto length = static_cast<size_t>(byte(rng) % 20);
        std::vector<uint8_t> bytes(length);
        for (auto& b : bytes) b = static_cast<uint8_t>(byte(rng));
        const int group = byte(rng) % 17 - 1;  // -1: no group
        channel->MemConfig = group < 0 ? std::vector<uint8_t>{} : std::vector<uint8_t>{static_cast<uint8_t>(group)};
        if (length >= 3 && round % 2) {  // half of them are the channel's own records
            bytes[0] = static_cast<uint8_t>(channel->ID >> 16);
            bytes[1] = static_cast<uint8_t>(channel->ID >> 8);
            bytes[2] = static_cast<uint8_t>(channel->ID);
        }
        // One round in four also gets the channel's group, which lets it past the collision check
        // into the wording; the other odd rounds stay mismatched unless chance makes them agree.
        if (length >= 4 && round % 4 == 1) bytes[3] = static_cast<uint8_t>((bytes[3] & 0xF0) | (group & 0xF));
        TTOLKTxRec r;
        r.SetOwnData(bytes);
        // The low byte repeats the group so that the display code itself does not cause a
        // collision; bits 8 to 25 stay random.
        const int32_t sensType = (static_cast<int32_t>(rng()) & 0x03FFFF00) | (group & 0xFF);
        const std::string text = TUniSensGrafika::DejVstupPopis(channel, &r, sensType, "Base/Sens/");
        EXPECT_EQ(text.find("???"), std::string::npos) << "a key without text: " << text;
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
