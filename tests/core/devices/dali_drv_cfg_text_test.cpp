/*
 * Checks the text that DaliDrvCfgMemDebugStr appends for a gateway's configuration memory, and
 * that it appends nothing for memory it does not recognize. The tests start from one good image,
 * change a byte or the length, and pass it through a helper that loads it into a new element, so
 * no state is carried between calls. The text starts as a fixed prefix, which shows both that
 * earlier text is kept and that refused memory adds nothing. The later tests concern the channel
 * words, which are limited by the channel count, the configuration's length and the end of the
 * image.
 */
#include "core/devices/dali_drv_cfg_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/model/element.h"

namespace VORNA_UNITY_ID {

namespace {

// A gateway's configuration memory: driver version 0x0612, four channels.
std::vector<uint8_t> FourChannelImage() {
    // Bytes 0 and 1 must be 0x20 and 0x04 for the memory to be accepted. The version in bytes 2
    // and 3 has its high byte first, but the channel words from byte 16 have the low byte first,
    // so 0x34, 0x12 is shown as 0x1234. The 0xEE bytes lie past the fourth channel and must not
    // show up in the text.
    return {0x20, 0x04, 0x06, 0x12, 0x04, 0x15, 0x0C, 0x3A, 0x05, 0x02, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06,
            0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A, 0xF0, 0xDE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
}

std::string DebugText(const std::vector<uint8_t>& image) {
    TTOLKElement element;
    element.MemConfig.Mem = image;
    std::string text = "base|";
    DaliDrvCfgMemDebugStr(element, text);
    return text;
}

TEST(DaliDrvCfgText, FullText) {
    EXPECT_EQ(DebugText(FourChannelImage()),
              "base|DALIDRV_VER:0612; 4xDDIMM; DSAvailable:[RCACHE][RCF6-10][RCFLASH];\r\n"
              " >> DaliState:[Ready][On]; AS:0x3A; RAS:0x05; RCacheType:2; "
              "DaliCFGM10-15:0x01,0x02,0x03,0x04,0x05,0x06;\r\n"
              "  >> DALIDIMM:DD0(0x1234); DD1(0x5678); DD2(0x9ABC); DD3(0xDEF0); ");
}

// Sixteen bytes are the least that is accepted. With no channel to show, the text ends after the
// last M value, without the separator and line break that lead into the channels.
TEST(DaliDrvCfgText, NoChannelsNoDimmerSection) {
    std::vector<uint8_t> image = FourChannelImage();
    image[4] = 0;
    image.resize(16);
    EXPECT_EQ(DebugText(image),
              "base|DALIDRV_VER:0612; 0xDDIMM; DSAvailable:[RCACHE][RCF6-10][RCFLASH];\r\n"
              " >> DaliState:[Ready][On]; AS:0x3A; RAS:0x05; RCacheType:2; "
              "DaliCFGM10-15:0x01,0x02,0x03,0x04,0x05,0x06");
}

TEST(DaliDrvCfgText, OtherMemoriesLeaveTheTextUnchanged) {
    struct Case {
        const char* name;
        size_t index;
        uint8_t value;
        size_t size;
    };
    // Each row spoils one thing in a good image. The last one writes the value already there, so
    // only the length of 15 makes the difference.
    const std::vector<Case> cases = {
        {"version below 0x0600", 2, 0x05, 32},  {"first byte not 0x20", 0, 0x21, 32},
        {"second byte not 4", 1, 0x03, 32},     {"version above 0x6FFF", 2, 0x70, 32},
        {"fewer than 16 bytes", 0, 0x20, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> image = FourChannelImage();
        image[c.index] = c.value;
        image.resize(c.size);
        EXPECT_EQ(DebugText(image), "base|");
    }
    EXPECT_EQ(DebugText({}), "base|");
}

// Both ends of the version range, 0x0600 and 0x6FFF, belong to it.
TEST(DaliDrvCfgText, VersionEdgesAreTaken) {
    std::vector<uint8_t> image = FourChannelImage();
    image[2] = 0x06;
    image[3] = 0x00;
    EXPECT_NE(DebugText(image).find("DALIDRV_VER:0600; "), std::string::npos);
    image[2] = 0x6F;
    image[3] = 0xFF;
    EXPECT_NE(DebugText(image).find("DALIDRV_VER:6FFF; "), std::string::npos);
}

// The configuration's length allows eight channels, the image holds two.
TEST(DaliDrvCfgText, ShortImageStopsAtItsEnd) {
    // Twenty bytes leave four after the first 16, which is two channel words.
    std::vector<uint8_t> image = FourChannelImage();
    image[4] = 8;
    image.resize(20);
    const std::string text = DebugText(image);
    EXPECT_TRUE(text.ends_with("  >> DALIDIMM:DD0(0x1234); DD1(0x5678); ")) << text;

    image.resize(21);  // the third channel's high byte is missing
    EXPECT_TRUE(DebugText(image).ends_with("DD1(0x5678); "));
}

// Every channel count over images of every size: only channels whose word is inside both
// the configuration's length (32 bytes) and the image are shown. A fresh element holds an
// image of exactly its size, so a read past it is caught by the address sanitizer.
TEST(DaliDrvCfgText, AnyImageStaysInside) {
    // The first resize to 16 drops the sample channel words, so as the image grows each of them is
    // 0xABAB. Their text has no "DD" in it, which the count below depends on.
    std::vector<uint8_t> image = FourChannelImage();
    for (size_t size = 16; size <= 40; ++size) {
        image.resize(size, 0xAB);
        for (int channels = 0; channels < 256; channels += 3) {
            SCOPED_TRACE(testing::Message() << "size " << size << ", channels " << channels);
            image[4] = static_cast<uint8_t>(channels);
            const std::string text = DebugText(image);
            ASSERT_TRUE(text.starts_with("base|DALIDRV_VER:0612; "));
            size_t shown = 0;
            // Counts the channel labels by looking for "DD" behind the prefix. The one in "xDDIMM"
            // is left out by its next two letters.
            for (size_t at = text.find("DD", 5); at != std::string::npos; at = text.find("DD", at + 2))
                if (text.compare(at, 4, "DDIM") != 0) ++shown;
            // A word counts only when both its bytes are there, so the division rounds down: size
            // 21 holds two. From size 32 on it stays at eight.
            const size_t held = (std::min<size_t>(size, 32) - 16) / 2;
            ASSERT_EQ(shown, std::min<size_t>(static_cast<size_t>(channels), held));
        }
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
