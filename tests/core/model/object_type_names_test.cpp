// Every object of every device the program makes from its built-in device types shows a type
// name and an info text: the info view's description column, the tree's type groups and the
// channel-type filter read them through the object-type texts of the language file.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "tests/core/model/registry_row_ids.h"
#include "tests/support/english_language.h"
#include "tests/support/test_context.h"

namespace VORNA_UNITY_ID {

namespace {

constexpr int32_t kObjectTypeName = 64;
constexpr int32_t kObjectInfo = 256;
constexpr uint32_t kDebugBit15Ids = 0x20;  // debug flag that admits IDs with bit 15

std::string Hex2(int32_t v) { return IntToHexStrAnsi(static_cast<uint32_t>(v) & 0x7F, 2); }
std::string Hex6(int32_t id) { return IntToHexStrAnsi(static_cast<uint32_t>(id), 6); }

// The object-type key an object's texts are looked up under: its message type as the device reports it.
std::string TypeKey(TTOLKElement& device, const TTOLKObject& object) {
    return "OBJTypes/OBJType" + Hex2(device.DejTyp(&object, true));
}

// Families that answer an object label by a rule of their own instead of the object-type texts.
struct FamilyRule {
    int32_t family;
    bool ownTypeName;  // the type name is the family's "?"
    bool ownInfo;      // the info text is the DALI address that serves the channel, none in a new device
};
constexpr FamilyRule kFamilyRules[] = {
    {0x10, true, false}, {0xED, true, false}, {0xE0, true, false}, {0xE1, true, false},  // gateways
    {0x28, false, true}, {0x32, false, true}, {0x33, false, true}, {0x38, false, true},  // dimmers
    {0x39, false, true}, {0x3A, false, true}, {0x3B, false, true},
};

const FamilyRule* RuleOf(int32_t family) {
    const auto* rule = std::find_if(std::begin(kFamilyRules), std::end(kFamilyRules),
                                    [family](const FamilyRule& r) { return r.family == family; });
    return rule == std::end(kFamilyRules) ? nullptr : rule;
}

class ObjectTypeNames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(LoadLngFile(kLngCodeEnglish), kLngCodeEnglish);
        TTOLKInitElement::FillInitElements();
    }

    // The texts of one object: the keys its look-ups ask for exist, and its labels show them.
    static void ExpectNamed(TTOLKElement& device, TTOLKObject& object) {
        const int32_t family = (device.ID >> 16) & 0xFF;
        const int32_t type = device.DejTyp(&object, true) & 0x7F;
        const std::string where = "ID " + Hex6(device.ID) + " object " + std::to_string(object.Index) + " type " +
                                  Hex2(type) + " (" + device.Nazev(63, false, false, false) + ")";
        const std::string key = TypeKey(device, object);
        EXPECT_FALSE(LngTextDef(nullptr, key, "").empty()) << where << ": " << key;
        EXPECT_FALSE(LngTextDef(nullptr, key + "info", "").empty()) << where << ": " << key << "info";

        const FamilyRule* rule = RuleOf(family);
        const std::string name = device.Nazev(kObjectTypeName + object.Index, false, false, false);
        const std::string info = device.Nazev(kObjectInfo + object.Index, false, false, false);
        if (rule && rule->ownTypeName) {
            EXPECT_EQ(name, "?") << where;
        } else {
            EXPECT_FALSE(name.empty()) << where;
            EXPECT_NE(name, Hex2(type)) << where << ": the bare type number stands for a missing name";
        }
        if (!rule || !rule->ownInfo) {
            EXPECT_FALSE(info.empty()) << where << " (type name " << name << ")";
            EXPECT_EQ(info.find("???"), std::string::npos) << where << ": " << info;
        }
    }
};

TEST_F(ObjectTypeNames, EveryObjectOfEveryBuiltInRowIsNamed) {
    int objects = 0;
    for (const TTOLKInitElement* row = TTOLKInitElement::FirstInitElement(); row; row = row->Dalsi.get()) {
        Ctx().appSetup.DbgFcnEn = (row->IDbits & 0x8000) ? kDebugBit15Ids : 0;
        for (const int32_t id : RegistryRowIds(*row)) {
            const std::unique_ptr<TTOLKElement> device = TTOLKInitElement::NewElement(id, row->TempVarVerBuild());
            if (!device) continue;
            for (TTOLKObject* o = device->Objects.get(); o; o = o->Next()) {
                ExpectNamed(*device, *o);
                ++objects;
            }
        }
    }
    EXPECT_GT(objects, 1000);
}

// Devices report their objects' own types once read: those types are named too.
TEST_F(ObjectTypeNames, TypesReadFromDevicesAreNamed) {
    struct Case {
        int32_t id;
        int32_t index;
        int32_t objType;
        const char* key;
    };
    const Case cases[] = {
        {0x990120, 0, 67, "OBJType43"},  // presence sensor of a light regulator
        {0x990120, 1, 83, "OBJType53"},  // its light sensor
        {0x990120, 2, 19, "OBJType13"},  // a first-layout regulator
        {0x990120, 3, 20, "OBJType14"},  // a second-layout regulator
        {0x8C0120, 0, 84, "OBJType54"},  // analog value of the analog input transmitter
        {0x8C0120, 2, 88, "OBJType58"},  // its percent value
        {0xAE0120, 1, 24, "OBJType18"},  // serial data channel of the data node
        {0xAE0120, 2, 25, "OBJType19"},  // its data transmit channel
        {0xAE0120, 4, 1, "OBJType01"},   // its relay
    };
    for (const Case& c : cases) {
        Ctx().appSetup.DbgFcnEn = 0;
        const std::unique_ptr<TTOLKElement> device = TTOLKInitElement::NewElement(c.id, 0);
        ASSERT_NE(device, nullptr) << Hex6(c.id);
        TTOLKObject* o = device->ObjectOfIndex(c.index);
        ASSERT_NE(o, nullptr) << Hex6(c.id) << " object " << c.index;
        o->ObjType = c.objType;
        if (!o->MemConfig.empty()) o->MemConfig[0] = static_cast<uint8_t>(c.objType);
        const std::string where = Hex6(c.id) + " object type " + std::to_string(c.objType);
        EXPECT_EQ(TypeKey(*device, *o), std::string("OBJTypes/") + c.key) << where;
        ExpectNamed(*device, *o);
        EXPECT_EQ(device->Nazev(kObjectTypeName + c.index, false, false, false),
                  LngText(nullptr, std::string("OBJTypes/") + c.key))
            << where;
    }
}

TEST(ObjectTypeNameKeys, AreWellFormedAndComeInPairs) {
    std::string error;
    const auto english = EnglishLanguageFile(error);
    ASSERT_NE(english, nullptr) << error;
    const pugi::xml_node root = english->DocumentElement();
    ASSERT_EQ(TopSectionCount(*english, "OBJTypes"), 1) << "a second section is one the look-up never reads";

    // Two hex digits of the message type; "name" for the controller's channel name, "p" for the
    // pulse relay's output, "info" for the info text.
    const std::regex key(R"(OBJType([0-9A-F]{2})(name|p?info)?)");
    std::set<std::string> seen;
    std::set<std::string> names;
    std::set<std::string> infos;
    for (const pugi::xml_node entry : root.child("OBJTypes").children()) {
        const std::string name = entry.name();
        const std::string text = entry.text().get();
        std::smatch parts;
        EXPECT_EQ(entry.type(), pugi::node_element) << name;
        EXPECT_TRUE(std::regex_match(name, parts, key)) << name;
        EXPECT_TRUE(seen.insert(name).second) << name << " twice; the second text is never shown";
        EXPECT_FALSE(text.empty()) << name;
        EXPECT_EQ(text.find_first_of("\r\n\t"), std::string::npos) << name;
        if (!text.empty()) {
            EXPECT_TRUE(text.front() != ' ' && text.back() != ' ') << name;
        }
        if (parts.empty()) continue;
        const std::string suffix = parts[2];
        if (suffix.empty()) {
            names.insert(parts[1]);
            // Type names stand in tree groups and filter lists.
            EXPECT_LT(text.size(), 30u) << name << ": " << text;
        }
        if (suffix == "info") infos.insert(parts[1]);
    }
    // A type is looked up both by its name and by its info text.
    EXPECT_EQ(names, infos);
    EXPECT_GT(names.size(), 30u);
}

}  // namespace

}  // namespace VORNA_UNITY_ID
