// Every device the program makes from an ID shows an English type name and info text: the
// device-type and search views, the info view and the setup dialogs' captions show them.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/app/app_setup_record.h"
#include "core/app/init_element.h"
#include "core/model/eio_class.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/language_document.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/model/registry_row_ids.h"
#include "tests/support/english_language.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kDeviceType = 63;
constexpr int32_t kDeviceInfo = 255;
constexpr int32_t kDeviceTypeGroup = 0x108;  // a tree node grouping devices by type
constexpr uint32_t kDebugBit15Ids = 0x20;  // debug flag that admits IDs with bit 15

// What the program shows for a type the language file does not name, e.g. "(2E)" or "(530)".
bool IsFallback(const std::string& name) {
    static const std::regex fallback(R"(\([0-9A-F]{2,3}(V[0-9A-F]+)?\))");
    return std::regex_match(name, fallback);
}

std::string Hex6(int32_t id) { return IntToHexStrAnsi(static_cast<uint32_t>(id), 6); }

class DeviceTypeNames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        FillBuiltInRows();
    }

    // Makes the device of an ID as the program does; checks its names when one is made.
    static bool ExpectNamed(int32_t id, uint32_t word) {
        const std::unique_ptr<TTOLKElement> device = TTOLKInitElement::NewElement(id, word);
        if (!device) return false;
        const std::string type = device->Nazev(kDeviceType, false, false, false);
        const std::string info = device->Nazev(kDeviceInfo, false, false, false);
        const std::string where = "ID " + Hex6(id) + " word " + IntToHexStrAnsi(word, 8);
        EXPECT_FALSE(type.empty()) << where;
        EXPECT_FALSE(IsFallback(type)) << where << ": " << type;
        EXPECT_EQ(type.find("???"), std::string::npos) << where << ": " << type;
        EXPECT_FALSE(info.empty()) << where << " (type " << type << ")";
        EXPECT_EQ(info.find("???"), std::string::npos) << where << ": " << info;
        // The trees' type group of the device: its family's name, not the bare number.
        TTOLKObjectInfo group;
        group.EIOValue = kDeviceTypeGroup;
        group.TreeCacheType = device->GetTreeDeviceType();
        int32_t image = 0;
        const std::string caption = group.TreeCacheGenText(image);
        static const std::regex bareNumber("[0-9A-F]{3}");
        EXPECT_FALSE(std::regex_match(caption, bareNumber)) << where << " (" << type << "): type group " << caption;
        return true;
    }
};

TEST_F(DeviceTypeNames, EveryBuiltInRowsDevicesAreNamed) {
    std::vector<const TTOLKInitElement*> rows;
    for (const TTOLKInitElement* row = TTOLKInitElement::FirstInitElement(); row; row = row->Dalsi.get())
        rows.push_back(row);
    ASSERT_EQ(rows.size(), 132u);

    for (const TTOLKInitElement* row : rows) {
        // A row made for IDs with bit 15 serves them only with that debug flag on.
        const bool ownBit15 = (row->IDbits & 0x8000) != 0;
        Ctx().appSetup.DbgFcnEn = ownBit15 ? kDebugBit15Ids : 0;
        int made = 0;
        for (const int32_t id : RegistryRowIds(*row)) made += ExpectNamed(id, row->TempVarVerBuild()) ? 1 : 0;
        EXPECT_GT(made, 0) << "no device made for the row of " << Hex6(row->IDbits);
    }
}

TEST_F(DeviceTypeNames, EveryFamilyTheFactoryFallsBackOnIsNamed) {
    int fallbacks = 0;
    for (int32_t family = 0; family <= 0xFF; ++family) {
        for (int32_t block = 0; block < 8; ++block) {
            const int32_t id = family << 16 | block << 12 | 0x120;
            TTOLKInitParam param;
            param.ID = id;
            const TTOLKInitElement* row = TTOLKInitElement::SearchInit(param, false);
            if (!row || !row->ElementCreatedByID) continue;
            fallbacks += ExpectNamed(id, 0) ? 1 : 0;
        }
    }
    // Families such as $14, $29, $2B, $2D, $BC, $9A, $E1, $FE have no built-in row.
    EXPECT_GT(fallbacks, 10);
}

// What a device made from a row has: the counts a type name may state.
struct TRowCounts {
    int objects = 0;
    int outputs = 0;       // every object but a DALI application controller (type 8)
    int buttonChannels = 0;  // push-button channels (types $60..$6F)
    int buttons = 0;       // set bits of their button masks (configuration byte 3)
    std::vector<int> buttonsPerChannel;
    int contacts = 0;      // contact inputs (type $41)
    int temperatures = 0;  // temperature sensors (type $50)
    int regulators = 0;    // objects after the PIR and the light sensor, less a DALI controller
};

TRowCounts CountsOf(const TTOLKElement& device) {
    TRowCounts c;
    for (const TTOLKObject* o = device.Objects.get(); o; o = o->Next()) {
        ++c.objects;
        if (o->ObjType != 8) ++c.outputs;
        if (o->ObjType == 0x41) ++c.contacts;
        if (o->ObjType == 0x50) ++c.temperatures;
        if (o->ObjType >= 0x60 && o->ObjType <= 0x6F && o->MemConfig.size() >= 4) {
            const int n = std::popcount(static_cast<unsigned>(o->MemConfig[3]));
            ++c.buttonChannels;
            c.buttons += n;
            c.buttonsPerChannel.push_back(n);
        }
    }
    const bool withController = c.objects == 5 || c.objects == 7;
    c.regulators = std::max(0, c.objects - 2 - (withController ? 1 : 0));
    return c;
}

// A count word of an English type name: 1..8 as a word or as digits; -1 for none.
int CountWord(std::string word) {
    static const std::map<std::string, int> words = {{"single", 1}, {"one", 1},  {"two", 2},   {"three", 3},
                                                     {"four", 4},   {"five", 5}, {"six", 6},   {"seven", 7},
                                                     {"eight", 8}};
    if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) return std::stoi(word);
    for (char& ch : word) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const auto found = words.find(word);
    return found == words.end() ? -1 : found->second;
}

// The rule a count in a type name keeps (an installer buys and wires by it):
// - receivers count what a link can switch: "N-channel" is the row's output objects, never a
//   dimmer's DALI application controller; "N regulators" the regulator objects after the PIR
//   and the light sensor;
// - transmitters count what a hand presses or what senses: "N-button" and "with N keys" are
//   the buttons of the row's push-button channels as their button masks define them (a rocker
//   is two buttons, one channel object), "with N rockers" or "with N single buttons" the
//   push-button channels, "N-button fields" the buttons of each channel; "N-group" and
//   "N-input" count channel objects, "N-contact" contact inputs, "N-temperature" temperature
//   sensors and "N-in-M-out" all objects.
// A name is checked for the row's own ID; names that further ID bits choose belong to
// sub-types the row only stands in for until the device is read.
TEST_F(DeviceTypeNames, CountsInTypeNamesAgreeWithTheRows) {
    // Rows whose objects do not yet hold what the name counts, with the reason.
    const std::map<int32_t, const char*> notYet = {
        {0x1C0000, "the regulator channels come with the device's first read"},
        {0x1C4000, "the regulator channels come with the device's first read"}};
    // Phrases with a count word that count nothing of the device.
    const std::regex noCount(R"(single-board|push-button|colour-temperature)", std::regex::icase);
    int checked = 0;
    for (const TTOLKInitElement* row = TTOLKInitElement::FirstInitElement(); row; row = row->Dalsi.get()) {
        Ctx().appSetup.DbgFcnEn = (row->IDbits & 0x8000) != 0 ? kDebugBit15Ids : 0;
        const int32_t id = RegistryRowIds(*row).front();
        const std::unique_ptr<TTOLKElement> device = TTOLKInitElement::NewElement(id, row->TempVarVerBuild());
        if (!device) continue;
        const std::string shown = device->Nazev(kDeviceType, false, false, false);
        std::string name = std::regex_replace(shown, noCount, "");
        const TRowCounts have = CountsOf(*device);
        const std::string where = "ID " + Hex6(id) + " \"" + shown + "\"";
        const auto claim = [&](const char* pattern, const std::function<void(int, int)>& check) {
            const std::regex re(pattern, std::regex::icase);
            std::smatch m;
            while (std::regex_search(name, m, re)) {
                const int n = CountWord(m[1].str());
                const int second = m.size() > 2 && m[2].matched ? CountWord(m[2].str()) : 0;
                EXPECT_GT(n, 0) << where << ": no count in \"" << m[0].str() << "\"";
                if (n > 0 && !notYet.contains(row->IDbits)) check(n, second);
                name.replace(static_cast<size_t>(m.position(0)), static_cast<size_t>(m.length(0)), " ");
                ++checked;
            }
        };
        claim(R"(with (\w+) (?:rockers?|single buttons?|(\w+)-button fields?))", [&](int n, int perChannel) {
            EXPECT_EQ(have.buttonChannels, n) << where;
            for (const int b : have.buttonsPerChannel) {
                if (perChannel > 0) {
                    EXPECT_EQ(b, perChannel) << where;
                }
            }
        });
        claim(R"(with (\w+) keys?)", [&](int n, int) { EXPECT_EQ(have.buttons, n) << where; });
        claim(R"((\w+)-button)", [&](int n, int) { EXPECT_EQ(have.buttons, n) << where; });
        claim(R"((\w+)-channel)", [&](int n, int) { EXPECT_EQ(have.outputs, n) << where; });
        claim(R"((\w+) regulators)", [&](int n, int) { EXPECT_EQ(have.regulators, n) << where; });
        claim(R"((\w+)-(?:group|input))", [&](int n, int) { EXPECT_EQ(have.objects, n) << where; });
        claim(R"((\w+)-contact)", [&](int n, int) { EXPECT_EQ(have.contacts, n) << where; });
        claim(R"((\w+)-temperature)", [&](int n, int) { EXPECT_EQ(have.temperatures, n) << where; });
        claim(R"((\w+)-in-(\w+)-out)", [&](int n, int m) { EXPECT_EQ(have.objects, n + m) << where; });
        // A count this walk does not know how to check is a new kind of name: teach it here.
        std::smatch left;
        static const std::regex anyCount(R"(\b(single|one|two|three|four|five|six|seven|eight|[0-9]+)\b)",
                                         std::regex::icase);
        EXPECT_FALSE(std::regex_search(name, left, anyCount)) << where << ": unchecked count \"" << left[0] << "\"";
    }
    EXPECT_GT(checked, 40) << "the walk finds the counts of the names";
}

TEST(DeviceTypeNameKeys, AreWellFormed) {
    std::string error;
    const auto english = EnglishLanguageFile(error);
    ASSERT_NE(english, nullptr) << error;
    const pugi::xml_node root = english->DocumentElement();
    // A second section would be one the look-up never reads.
    ASSERT_EQ(TopSectionCount(*english, "FCS"), 1);

    // Family, "8" for ID bit 15, a sub-type digit, a firmware variant, "info" for the info text.
    const std::regex key(R"(FC[0-9A-F]{2}8?[0-7]?(V[0-9A-F]{2})?(info)?)");
    std::set<std::string> seen;
    int infos = 0;
    for (const pugi::xml_node entry : root.child("FCS").children()) {
        const std::string name = entry.name();
        const std::string text = entry.text().get();
        EXPECT_EQ(entry.type(), pugi::node_element) << name;
        EXPECT_TRUE(std::regex_match(name, key)) << name;
        EXPECT_TRUE(seen.insert(name).second) << name << " twice; the second text is never shown";
        EXPECT_FALSE(text.empty()) << name;
        EXPECT_EQ(text.find_first_of("\r\n\t"), std::string::npos) << name;
        if (!text.empty()) {
            EXPECT_TRUE(text.front() != ' ' && text.back() != ' ') << name;
        }
        const bool info = name.size() > 4 && name.ends_with("info");
        infos += info ? 1 : 0;
        // Type names stand in narrow columns and captions.
        if (!info) {
            EXPECT_LT(text.size(), 45u) << name << ": " << text;
        }
    }
    EXPECT_GT(infos, 100);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
