// Every device the program makes from an ID shows an English type name and info text: the
// device-type and search views, the info view and the setup dialogs' captions show them.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/app/app_setup_record.h"
#include "core/app/init_element.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/language_document.h"
#include "core/model/program_context.h"
#include "tests/core/model/registry_row_ids.h"
#include "tests/support/english_language.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kDeviceType = 63;
constexpr int32_t kDeviceInfo = 255;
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
        TTOLKInitElement::FillInitElements();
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
