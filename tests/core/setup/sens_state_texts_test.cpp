/*
 * Checks the texts that TUniSensGrafika makes from channel messages, data byte indexes and contact
 * masks. The fixture builds a device with one channel; its Text method stores the group in the
 * channel's configuration, where the device's DejTyp reads it, and then asks for the text. A
 * message has the count of following bytes in byte 0, its type in byte 1 and its data from byte 6
 * on, so many checks cut the length just before a byte that is needed. The debug switch and the
 * language are shared through Ctx().
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/app/app_setup_record.h"
#include "core/model/level_texts.h"
#include "core/model/object.h"
#include "core/model/value_texts.h"
#include "core/setup/uni_sens_grafika.h"
#include "tests/core/setup/sens_test_device.h"

namespace VORNA_UNITY_ID {

namespace {

using Bytes = std::vector<uint8_t>;

class SensStateTexts : public SensTexts {
protected:
    std::unique_ptr<SensTestDevice> device = MakeSensDevice(1);
    // Looked up in device, which must therefore be declared first: members are initialised in the
    // order of their declaration.
    TTOLKObject* channel = device->ObjectOfIndex(0);

    // A length of -1 leaves the length to byte 0 of the message. The group is rewritten on each
    // call, so the channel agrees with sensType and only the message can be foreign.
    std::string Text(const Bytes& msg, int32_t length, int32_t sensType, const std::string& path = "Base/Sens/") {
        channel->MemConfig = {static_cast<uint8_t>(sensType & 0xF), 0x90};
        return TUniSensGrafika::DejPopisStavuKanalu(channel, msg, length, sensType, path);
    }
};

TEST_F(SensStateTexts, ShortForeignAndButtonMessages) {
    const Bytes button = {6, 0x00, 0, 0, 0, 0, 0x09};
    EXPECT_EQ(Text(button, -1, 0x4F00), BaseSens("BS/TopLeft") + "," + BaseSens("BS/BottomRight"));
    // Byte 0 says 6 bytes follow, so the whole message has 7 and an explicit 7 must give the same
    // text as -1.
    EXPECT_EQ(Text(button, 7, 0x4F00), Text(button, -1, 0x4F00));
    EXPECT_EQ(Text(button, 6, 0x4F00), "?") << "the mask byte is not there";
    EXPECT_EQ(Text(button, 5, 0x4F00), "?");
    EXPECT_EQ(Text(button, 0, 0x4F00), "?");
    EXPECT_EQ(Text(button, -7, 0x4F00), "?");
    EXPECT_EQ(Text(Bytes{}, -1, 0x4F00), "?");
    EXPECT_EQ(Text({5, 0x00, 0, 0, 0, 0, 0x09}, -1, 0x4F00), "?") << "byte 0 says five bytes follow";
    EXPECT_EQ(Text({200, 0x00, 0, 0, 0, 0, 0x09}, -1, 0x4F00), Text(button, -1, 0x4F00)) << "never past the data";
    EXPECT_EQ(Text({6, 0x80, 0, 0, 0, 0, 0x09}, -1, 0x4F00), "?") << "bit 7 of the type";
    EXPECT_EQ(Text({6, 0x01, 0, 0, 0, 0, 0x09}, -1, 0x4F00), "?") << "another group";
    EXPECT_EQ(TUniSensGrafika::DejPopisStavuKanalu(nullptr, button, -1, 0x4F00, "Base/Sens/"), "");
}

TEST_F(SensStateTexts, PercentMessages) {
    const Bytes msg = {8, 0x04, 0, 0, 0, 0, 0x0F, 101, 200};
    const std::string levels = LevelToPercentText(101) + "; " + LevelToPercentText(200) + ";  ";
    EXPECT_EQ(Text(msg, -1, 0x8F04, "Test/Sens/"), levels + "Every state");
    EXPECT_EQ(Text(msg, -1, 0x8F04, "Fam/Sens/"),
              levels + BaseSens("P0/CSOn1") + "," + BaseSens("P0/CSOn2") + "," + BaseSens("P0/CSOff1") + "," +
                  BaseSens("P0/CSOff2"))
        << "without the family's text every item is named";
    // Bits 12 and 13 of the type add the paired items, each named before its single ones.
    EXPECT_EQ(Text(msg, -1, 0xBF04, "Fam/Sens/"),
              levels + BaseSens("P0/CSOn12") + "," + BaseSens("P0/CSOn1") + "," + BaseSens("P0/CSOn2") + "," +
                  BaseSens("P0/CSOff12") + "," + BaseSens("P0/CSOff1") + "," + BaseSens("P0/CSOff2"));
    EXPECT_EQ(Text(msg, -1, 0x0004), LevelToPercentText(101) + ";  ") << "one value, no items";
    // Length 8 ends with byte 7, the first value. That is enough while the type lacks bit 15; with
    // it byte 8 is needed too.
    EXPECT_EQ(Text(msg, 8, 0x0004), LevelToPercentText(101) + ";  ");
    EXPECT_EQ(Text(msg, 8, 0x8004), "?") << "the second value is not there";
    EXPECT_EQ(Text(msg, 7, 0x0004), "?") << "the first value is not there";
}

TEST_F(SensStateTexts, AnalogMessages) {
    // Bytes 7 to 10 are the value, high byte first (0xFFFFFFD6), and byte 11 is the unit. In byte
    // 6, 0x28 is the invalid mark 0x20 plus the contact mask 8.
    const Bytes msg = {11, 0x05, 0, 0, 0, 0, 0x28, 0xFF, 0xFF, 0xFF, 0xD6, 0x21};
    const std::string value = AnalogValueToStr(0xFFFFFFD6u, 5) + " " + UnitCodeToStr(0x21, 3) + "; ";
    EXPECT_EQ(Text(msg, -1, 0x3F05),
              BaseSens("AV/InvalidValue") + " " + value + BaseSens("AV/CSOn12") + "," + BaseSens("AV/CSOn1"));
    Bytes valid = msg;
    valid[6] = 0x08;
    EXPECT_EQ(Text(valid, -1, 0x0005), value);
    EXPECT_EQ(Text(valid, 11, 0x0005), "?") << "the unit is not there";
}

TEST_F(SensStateTexts, StateMessagesNameTheOtherDevice) {
    const std::string title = LngText(nullptr, "Info/MsgType0D");
    // Bytes 6 to 8 give the address 123456, byte 9 the 7 behind the slash and byte 10 the
    // direction, with 0xC0 expected as << and 0x40 as >>.
    const Bytes msg = {10, 0x0D, 0, 0, 0, 0, 0x12, 0x34, 0x56, 7, 0xC0};
    EXPECT_EQ(Text(msg, -1, 0x0D), title + " << [123456/7]");
    EXPECT_EQ(Text({10, 0x0D, 0, 0, 0, 0, 0, 0, 0, 7, 0x40}, -1, 0x0D), title + " >> ?");
    EXPECT_EQ(Text(msg, 10, 0x0D), title) << "the direction byte is not there";
    EXPECT_EQ(Text(msg, 6, 0x0D), title);
    device->ArrayIdent = 0;
    EXPECT_EQ(Text(msg, -1, 0x0D), title) << "a device outside the project";
}

TEST_F(SensStateTexts, OtherMessagesOnlyForDevelopers) {
    const Bytes msg = {7, 0x09, 0, 0, 0, 0, 0xAB, 0xCD};
    EXPECT_EQ(Text(msg, -1, 0x112E009), "");
    Ctx().appSetup.DbgFcnEn = 1;
    EXPECT_EQ(Text(msg, -1, 0x112E009), "(ABCD)");
    // Length 6 ends before the first data byte, so only the brackets remain.
    EXPECT_EQ(Text(msg, 6, 0x112E009), "()");
}

TEST_F(SensStateTexts, DataNames) {
    channel->SetSubChannel(2, 0, "Pump");
    channel->SetSubChannel(2 * 256 + 3, 0, "Alarm");
    const int32_t four = 0x40009;  // four data bytes
    // A plain index is a byte number; byte * 256 + bit names a bit, so 2 * 256 + 3 is bit 3 of
    // byte 2. In mode, 1 asks for the name, 0x1000 for the byte and 0x100 adds the bit number.
    // Mode 1 without a name falls back to "B2.3".
    const struct {
        int32_t index, mode;
        TTOLKObject* object;
        int32_t sensType;
        std::string path, text;
    } cases[] = {
        {3 * 256 + 5, 0x1111, channel, 0x2E009, "Base/Sens/", ""},  // byte 3 of two
        {2, 1, nullptr, four, "Base/Sens/", "B2"},
        {2 * 256 + 3, 1, nullptr, four, "Base/Sens/", "B2.3"},
        {2, 1, nullptr, four, "", "B2"},
        {2, 1, channel, four, "Base/Sens/", "Pump"},
        {2, 0x1111, channel, four, "Base/Sens/", "B2 - Pump"},
        {2 * 256 + 3, 0x1111, channel, four, "Base/Sens/", "B2.3 - Alarm"},
        {2 * 256 + 3, 0x1011, channel, four, "Base/Sens/", "B2 - Alarm"},
        {2, 1, nullptr, four, "Test/Sens/", "Flow"},
        {2 * 256 + 1, 0x1111, nullptr, four, "Test/Sens/", "B2.1 - Flag"},
        {2, 0, channel, four, "Base/Sens/", ""},
        {2, 0x1000, channel, four, "Base/Sens/", "B2"},
        {4, 1, nullptr, 0x4000E, "Base/Sens/", "B4"},
        {5, 1, nullptr, four, "Base/Sens/", ""},
        {0, 1, nullptr, four, "Base/Sens/", ""},
        {2 * 256 + 8, 1, nullptr, four, "Base/Sens/", ""},
        {2, 1, nullptr, 0x40005, "Base/Sens/", ""},
        {-1, 0x1111, channel, 0x3F0009, "Base/Sens/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TUniSensGrafika::GetDataName(c.index, c.mode, c.object, c.sensType, c.path), c.text)
            << std::hex << c.index << " mode " << c.mode;
}

TEST_F(SensStateTexts, BitMasksAndContactStates) {
    EXPECT_EQ(TUniSensGrafika::BitMaskToString(5, "1", "0"), "00000101b");
    EXPECT_EQ(TUniSensGrafika::BitMaskToString(0x1A0, "1", "x"), "1x1xxxxxb") << "bits 7..0 only";
    auto p0 = [](const char* item) { return BaseSens(std::string("P0/") + item); };
    EXPECT_EQ(TUniSensGrafika::PxStateString(0, 0xA), p0("CSOn12") + ",");
    EXPECT_EQ(TUniSensGrafika::PxStateString(2, -1), p0("State"));
    EXPECT_EQ(TUniSensGrafika::PxStateString(2, 0x1F), p0("CSAll"));
    // 9 is 8 + 1, on 1 and off 2. Each item is followed by a comma, the last one too.
    EXPECT_EQ(TUniSensGrafika::PxStateString(2, 9), p0("CSOn1") + "," + p0("CSOff2") + ",");
    EXPECT_EQ(TUniSensGrafika::PxStateString(-1, 7), p0("CSOn2") + "," + p0("CSOff12") + ",");
    EXPECT_EQ(TUniSensGrafika::PxStateString(1, 0), "");
}

TEST_F(SensStateTexts, RandomMessagesStayInsideTheirBytes) {
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 rng(40);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 20000; ++round) {
        Bytes msg(static_cast<size_t>(byte(rng) % 61));  // exactly as long as given: ASan sees any overread
        for (auto& b : msg) b = static_cast<uint8_t>(byte(rng));
        if (msg.size() > 1 && round % 2) msg[1] &= 0x0F;  // half of them pass the type checks
        // From -1 to 60 and independent of the size, so lengths shorter and longer than the data
        // both occur.
        const int32_t length = byte(rng) % 62 - 1;
        const int32_t group = msg.size() > 1 ? msg[1] & 0x0F : byte(rng) & 0x0F;
        // Bits 8 to 25 are random, while the group matches byte 1 so that the odd rounds get past
        // the type check.
        const int32_t sensType = (static_cast<int32_t>(rng()) & 0x03FFFF00) | group;
        Ctx().appSetup.DbgFcnEn = round % 3 == 0 ? 1 : 0;
        channel->MemConfig = {static_cast<uint8_t>(group)};
        TTOLKObject* kanal = round % 5 ? channel : nullptr;
        // The text is not compared: a round passes if the call returns without reading outside the
        // message.
        TUniSensGrafika::DejPopisStavuKanalu(kanal, msg, length, sensType, "Base/Sens/");
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
