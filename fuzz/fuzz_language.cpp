// The language loader: the input is the English language file in the program's lang folder,
// loaded as the program loads it; then texts are looked up by the element paths the file
// holds and by words taken from the input ("@@@" redirections followed).
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "core/model/language.h"
#include "fuzz/fuzz_env.h"

namespace {

constexpr size_t kMaxKeys = 200;
constexpr size_t kMaxWordBytes = 120;
constexpr int kMaxDepth = 4;

// "a/b/c" for an element and up to kMaxDepth - 1 of its ancestors.
std::string PathKey(pugi::xml_node node) {
    std::string key = node.name();
    pugi::xml_node up = node.parent();
    for (int depth = 1; depth < kMaxDepth && up && up.type() == pugi::node_element; ++depth, up = up.parent())
        key = std::string(up.name()) + "/" + key;
    return key;
}

std::vector<std::string> KeysOf(const LanguageDocument* doc, std::string_view text) {
    std::vector<std::string> keys;
    // The elements in document order, without recursion: the file may nest deeply.
    pugi::xml_node node = doc ? doc->DocumentElement() : pugi::xml_node();
    while (node && keys.size() < kMaxKeys / 2) {
        if (node.type() == pugi::node_element) keys.push_back(PathKey(node));
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && !node.next_sibling()) node = node.parent();
        if (node) node = node.next_sibling();
    }
    size_t start = 0;
    while (keys.size() < kMaxKeys && start < text.size()) {
        const size_t end = text.find_first_of(" \t\r\n<>\"'=", start);
        const size_t stop = end == std::string_view::npos ? text.size() : end;
        if (stop > start) keys.emplace_back(text.substr(start, std::min(stop - start, kMaxWordBytes)));
        start = stop + 1;
    }
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEnv& env = FuzzBegin();
    env.context.lngDocument.reset();
    env.context.lngPercentTexts.reset();
    const std::string_view text = FuzzText(data, size);
    FuzzWriteFile("lang/EN.lng", text);
    if (LoadLngFile(kLngCodeEnglish) == 0) return 0;

    const LanguageDocument* doc = LngDocument();
    for (const std::string& key : KeysOf(doc, text)) {
        LngGetText(nullptr, key);
        LngGetTextAlt(nullptr, key, "Messages/" + key);
        LngGetTextRepl(nullptr, key, "%s", "x");
    }
    for (int i = 0; i < 8; ++i) LngChannelName(i);
    LngMinutesText(90, true);
    LngDayName(3, false);
    LngPercentText(50, 0);
    return 0;
}
