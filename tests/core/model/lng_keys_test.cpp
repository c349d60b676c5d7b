// Every language key that the program's sources pass as a string literal must
// exist in lang/EN.lng.
//
// Accepted call shapes (whitespace and line breaks anywhere between tokens):
//   LngText(doc, "A/B")            LngGetText, LngTextDef, LngGetTextDef,
//                                  LngGetTextRepl, LngGetTextJoin: key is argument 2
//   LngTextAlt(doc, "A/B", "A/C")  LngGetTextAlt: keys are arguments 2 and 3
//   LngMsgBox(insert, "A/B", "A/C", flags), LngQueryYesNo(insert, "A/B", "A/C")
//   cache.AddFromLngDef(id, "A/B", "default"): key is argument 2
//   eio.LngMessageBox("A/B", "A/C", flags, other), LngMessageBoxYesNo("A/B", "A/C", other)
//   rows of the main window's text table: LngCaption(control, "A/B", ...), LngCaptionDef,
//   LngHint: key is argument 2; LngCaptionAlt(control, "A/B", "A/C"): arguments 2 and 3;
//   LngLabel(control, part, "A/B"), LngHeading and LngCell(control, column, "A/B"): argument 3
// An argument is a key only when it is one plain string literal; keys built at
// run time, keys containing a blank and keys ending in "/" (returned as they
// stand) are not checked. Comments are ignored.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/model/language_document.h"
#include "core/model/xml_node.h"
#include "tests/support/english_language.h"
#include "tests/support/source_paths.h"

namespace VORNA_UNITY_ID {

namespace {

namespace fs = std::filesystem;

struct KeyUse {
    std::string key;
    std::string file;
};

const std::map<std::string, std::vector<size_t>> kKeyArguments = {
    {"LngText", {1}},       {"LngGetText", {1}},    {"LngTextDef", {1}},     {"LngGetTextDef", {1}},
    {"LngGetTextRepl", {1}}, {"LngGetTextJoin", {1}}, {"LngTextAlt", {1, 2}},  {"LngGetTextAlt", {1, 2}},
    {"LngMsgBox", {1, 2}},  {"LngQueryYesNo", {1, 2}}, {"AddFromLngDef", {1}},
    {"LngMessageBox", {0, 1}}, {"LngMessageBoxYesNo", {0, 1}},
    {"LngCaption", {1}},    {"LngCaptionDef", {1}},  {"LngHint", {1}},       {"LngCaptionAlt", {1, 2}},
    {"LngLabel", {2}},      {"LngHeading", {2}},     {"LngCell", {2}},
};

// Copies the text with comments blanked out, keeping string and character literals.
std::string WithoutComments(const std::string& src) {
    std::string out;
    out.reserve(src.size());
    for (size_t i = 0; i < src.size(); ++i) {
        const char c = src[i];
        if (c == '"' || c == '\'') {
            const size_t start = i;
            for (++i; i < src.size() && src[i] != c && src[i] != '\n'; ++i) {
                if (src[i] == '\\') ++i;
            }
            out.append(src, start, i - start + 1);
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
            while (i < src.size() && src[i] != '\n') ++i;
            out.push_back('\n');
        } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
            const size_t end = src.find("*/", i + 2);
            i = end == std::string::npos ? src.size() : end + 1;
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// The top-level arguments of the call whose "(" is at `open`.
std::vector<std::string> Arguments(const std::string& src, size_t open) {
    std::vector<std::string> args(1);
    int depth = 0;
    for (size_t i = open + 1; i < src.size(); ++i) {
        const char c = src[i];
        if (c == '"' || c == '\'') {
            const size_t start = i;
            for (++i; i < src.size() && src[i] != c; ++i) {
                if (src[i] == '\\') ++i;
            }
            args.back().append(src, start, i - start + 1);
            continue;
        }
        if (c == '(' || c == '[' || c == '{') ++depth;
        if (c == ')' || c == ']' || c == '}') {
            if (depth == 0) return args;
            --depth;
        }
        if (c == ',' && depth == 0) {
            args.emplace_back();
            continue;
        }
        args.back().push_back(c);
    }
    return {};
}

std::vector<KeyUse> KeysIn(const fs::path& file, const std::string& shownName) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    const std::string src = WithoutComments(buffer.str());

    static const std::regex call(R"(\b(\w+)\s*\()");
    static const std::regex literal(R"re(^\s*"((?:[^"\\]|\\.)*)"\s*$)re");
    std::vector<KeyUse> uses;
    for (auto it = std::sregex_iterator(src.begin(), src.end(), call); it != std::sregex_iterator(); ++it) {
        const auto positions = kKeyArguments.find((*it)[1].str());
        if (positions == kKeyArguments.end()) continue;
        const std::vector<std::string> args =
            Arguments(src, static_cast<size_t>(it->position(0) + it->length(0) - 1));
        for (size_t pos : positions->second) {
            std::smatch m;
            if (pos >= args.size() || !std::regex_match(args[pos], m, literal)) continue;
            const std::string key = m[1].str();
            if (key.empty() || key.find(' ') != std::string::npos || key.back() == '/') continue;
            uses.push_back({key, shownName});
        }
    }
    return uses;
}

std::vector<KeyUse> KeysOfTheProgram() {
    std::vector<KeyUse> uses;
    const fs::path root = SourceDir();
    for (const char* folder : {"core", "gui", "app"}) {
        if (!fs::exists(root / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h" && ext != ".hpp")) continue;
            for (KeyUse& use : KeysIn(entry.path(), fs::relative(entry.path(), root).string())) {
                uses.push_back(std::move(use));
            }
        }
    }
    return uses;
}

bool HasKey(const LanguageDocument& doc, const std::string& key) {
    if (const auto indexed = doc.FindIndexed(key)) return static_cast<bool>(*indexed);
    return static_cast<bool>(XmlSelectNode(doc.DocumentElement(), "//" + key));
}

}  // namespace

TEST(LanguageKeys, EveryLiteralKeyIsInTheEnglishFile) {
    std::string error;
    const auto english = EnglishLanguageFile(error);
    ASSERT_NE(english, nullptr) << "lang/EN.lng: " << error;

    const std::vector<KeyUse> uses = KeysOfTheProgram();
    // The scan must see the keys it is known to meet, or it checks nothing.
    bool sawCaption = false;
    bool sawChannel = false;
    bool sawWindowTable = false;
    for (const KeyUse& use : uses) {
        sawCaption |= use.key == "MainForm/Caption";
        sawChannel |= use.key == "Base/Config/Channel";
        sawWindowTable |= use.key == "PopupMenu/WriteSens";
        EXPECT_TRUE(HasKey(*english, use.key)) << "key \"" << use.key << "\" used in " << use.file
                                               << " is missing from lang/EN.lng";
    }
    EXPECT_TRUE(sawCaption);
    EXPECT_TRUE(sawChannel);
    EXPECT_TRUE(sawWindowTable);
}

// A key is an element with text or an element of keys, never both: a text holding elements (a
// block of keys pasted inside another key's text) loses those keys and garbles the text.
TEST(LanguageKeys, NoTextOfTheEnglishFileHoldsKeys) {
    pugi::xml_document file;
    const pugi::xml_parse_result parsed = file.load_file((fs::path(SourceDir()) / "lang" / "EN.lng").c_str());
    ASSERT_TRUE(parsed) << parsed.description();
    int texts = 0;
    std::vector<std::string> mixed;
    const std::function<void(const pugi::xml_node&, const std::string&)> walk = [&](const pugi::xml_node& node,
                                                                                   const std::string& path) {
        bool text = false;
        bool keys = false;
        for (const pugi::xml_node& child : node.children()) {
            if (child.type() == pugi::node_element) {
                keys = true;
                walk(child, path + "/" + child.name());
            } else if (child.type() == pugi::node_pcdata &&
                       std::string(child.value()).find_first_not_of(" \t\r\n") != std::string::npos) {
                text = true;
            }
        }
        texts += text ? 1 : 0;
        if (text && keys) mixed.push_back(path);
    };
    walk(file.document_element(), "");
    EXPECT_GT(texts, 1000) << "the walk reads the file's texts";
    EXPECT_TRUE(mixed.empty()) << "texts holding keys: " << ::testing::PrintToString(mixed);
}

}  // namespace VORNA_UNITY_ID
