#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/devices/gateways/sbcgate_openhab_item.h"
#include "core/devices/gateways/sbcgate_pid.h"
#include "core/devices/gateways/sbcgate_sitemap.h"
#include "core/devices/gateways/sbcgate_tsv.h"
#include "core/devices/gateways/sbcgate_z9ch.h"

namespace VORNA_UNITY_ID {

namespace {

// Lines of every shape the configuration file could hold after a hand edit or a bad copy:
// each decoder reads them without reading past the line, and refuses what is no line of
// its kind with -1.
TEST(SbcgateLinesTest, DecodersTakeLinesOfAnyShape) {
    const std::vector<std::string> pieces = {
        "",       "z9ch",   "PID",  "OHI",        "OHILINE", "OHSM",      "0x",         "0xFFFFFFFFF", "$",
        "$7FFF",  "-1",     "90",   "7",          "1",       "65536",     "2147483648", "=",           "=x",
        "/*",     "*/",     "//",   "\"",         "<",       "{",         "(",          "Osvětlení",   "\xC4",
        "\xF0\x9F", " ",    "\r",   std::string(1200, 'w'),  std::string(300, '\xC3'),
    };
    std::mt19937 random(20240611);
    std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 16);
    std::uniform_int_distribution<int> joint(0, 3);
    for (int round = 0; round < 3000; ++round) {
        std::string line;
        const int parts = length(random);
        for (int i = 0; i < parts; ++i) {
            line += pieces[pick(random)];
            if (joint(random) > 0) line += kSbcgateDelim;
        }
        // Copies of the line's bytes on the heap, so that a read past its end is caught.
        const std::vector<char> bytes(line.begin(), line.end());
        const std::string_view view(bytes.data(), bytes.size());

        TSBCGATEZ9CH z9;
        const int32_t address = z9.DecodeTSVLine(view);
        EXPECT_TRUE(address == -1 || (address >= 0 && address <= 0x0FFFFFFF)) << line;
        if (!view.starts_with("z9ch")) {
            EXPECT_EQ(address, -1) << line;
        }

        TSBCGATEPID point;
        const int32_t type = point.DecodeTSVLine(view);
        EXPECT_TRUE(type == -1 || (type >= 1 && type <= 255)) << line;

        TOPENHABITEM item;
        const int32_t itemResult = item.DecodeTSVLine(view);
        if (!view.starts_with("OHI")) {
            EXPECT_EQ(itemResult, -1) << line;
        }
        EXPECT_LE(item.Name.size(), 4000u) << "at most 1000 characters of an item are read";

        TOPENHABSITEMAP node;
        const int32_t place = node.DecodeTSVLine(view);
        if (!view.starts_with("OHSM")) {
            EXPECT_EQ(place, -1) << line;
        }

        for (int32_t index = -1; index < 20; ++index) {
            TSVGetField(view, index, "", kSbcgateDelim);
            TSVGetIntField(view, index, 0, kSbcgateDelim);
        }
    }
}

}  // namespace

}  // namespace VORNA_UNITY_ID
