/*
 * Checks an index of name paths against XPath, which defines the right answer. A lookup has three
 * outcomes: an empty optional means the index does not handle the key and XPath must be asked, a
 * null node means nothing matches, and otherwise the node is the first match in document order. A
 * random tree compares both ways key by key, and the other tests cover keys and documents the
 * index declines.
 */
#include "core/model/lng_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/model/language.h"
#include "core/model/language_document.h"
#include "core/model/program_context.h"
#include "core/model/xml_node.h"

namespace VORNA_UNITY_ID {

namespace {

// Repeated short names create many matches per key; the hyphen, the underscore and the non-ASCII
// bytes test which characters a plain name may hold.
const char* const kNames[] = {"a", "b", "c", "Caption", "Hint", "x-1", "_u", "\xC5\xA1"};

// A random tree whose few names repeat at every depth, so that one key matches
// many elements and document order decides.
void Grow(pugi::xml_node parent, int depth, int& budget) {
    const int children = 1 + static_cast<int>(Ctx().Random(4));
    for (int i = 0; i < children && budget > 0; ++i) {
        // The budget is passed by reference, so it limits the whole tree and not one branch.
        --budget;
        pugi::xml_node child = parent.append_child(kNames[Ctx().Random(std::size(kNames))]);
        child.text().set(("t" + std::to_string(budget)).c_str());
        if (depth < 7 && Ctx().Random(3) != 0) Grow(child, depth + 1, budget);
    }
}

std::string GeneratedXml() {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("a");
    // Grow adds at least one element while budget remains, so the loop ends after 1500 elements
    // below the root.
    int budget = 1500;
    while (budget > 0) Grow(root, 1, budget);
    std::ostringstream out;
    doc.save(out);
    return out.str();
}

// Every name path that ends at some element, up to the root, plus the same with
// one segment changed (mostly missing paths).
std::set<std::string> KeysOf(const pugi::xml_document& doc) {
    std::set<std::string> keys;
    for (pugi::xpath_node n : doc.select_nodes("//*")) {
        std::string key;
        // Climbing stops at the document node, which is not an element. For c inside b inside a,
        // this yields "c", "b/c" and "a/b/c".
        for (pugi::xml_node e = n.node(); e.type() == pugi::node_element; e = e.parent()) {
            key = key.empty() ? std::string(e.name()) : std::string(e.name()) + "/" + key;
            keys.insert(key);
            keys.insert("b/" + key);
            keys.insert(key + "/Caption");
        }
    }
    return keys;
}

}  // namespace

TEST(LngIndex, AnswersWhatXPathSelects) {
    const auto doc = LanguageDocument::FromText(GeneratedXml());
    ASSERT_NE(doc, nullptr);
    const std::set<std::string> keys = KeysOf(doc->Document());
    ASSERT_GT(keys.size(), 2000u);
    size_t found = 0;
    for (const std::string& key : keys) {
        const std::optional<pugi::xml_node> indexed = doc->FindIndexed(key);
        bool failed = false;
        const pugi::xml_node selected = XmlSelectNode(doc->DocumentElement(), "//" + key, &failed);
        ASSERT_FALSE(failed) << key;
        ASSERT_TRUE(indexed.has_value()) << key;
        // Node equality means the same element in the tree, not equal text, so picking a later
        // match fails. Two null nodes also compare equal, which is why matches are counted
        // separately.
        ASSERT_EQ(*indexed, selected) << key;
        if (selected) ++found;
    }
    EXPECT_GT(found, 500u);
}

TEST(LngIndex, LeavesOtherKeysToXPath) {
    const auto doc = LanguageDocument::FromText("<r><a><b>1</b></a><p:q>2</p:q></r>");
    ASSERT_NE(doc, nullptr);
    for (const char* key : {"a/*", "a/b[1]", "1a", "p:q", "", "a//b", "/a", "a/", ".", "a/..", "a/b/text()"}) {
        EXPECT_FALSE(doc->FindIndexed(key).has_value()) << key;
    }
    EXPECT_TRUE(doc->FindIndexed("a/b").has_value());
    EXPECT_TRUE(doc->FindIndexed("r").has_value());
    // The index accepts this key, so the optional is filled, but the node in it is null.
    EXPECT_FALSE(*doc->FindIndexed("z"));
    // Starting with one segment and adding kMaxSegments more gives a key exactly one segment over
    // the limit.
    std::string deepKey = "a";
    for (size_t i = 1; i <= LngIndex::kMaxSegments; ++i) deepKey += "/a";
    EXPECT_FALSE(doc->FindIndexed(deepKey).has_value());
    EXPECT_EQ(LngGetText(doc.get(), deepKey), "???");
    EXPECT_EQ(LngGetText(doc.get(), "a/b/text()"), "1");
    EXPECT_EQ(LngGetText(doc.get(), "p:q"), "2");
}

TEST(LngIndex, DeepDocumentsStillAnswerCorrectly) {
    // A long chain of distinct names would make the index grow with depth times
    // size; it is given up and XPath answers.
    std::string xml;
    const int depth = 30000;
    for (int i = 0; i < depth; ++i) xml += "<n" + std::to_string(i) + ">";
    xml += "deep";
    for (int i = depth - 1; i >= 0; --i) xml += "</n" + std::to_string(i) + ">";
    const auto doc = LanguageDocument::FromText(xml);
    ASSERT_NE(doc, nullptr);
    // Once the index is given up, even a single-segment key gets no answer from it.
    EXPECT_FALSE(doc->FindIndexed("n29999").has_value());
    EXPECT_EQ(LngGetText(doc.get(), "n29998/n29999"), "deep");
    EXPECT_EQ(LngGetText(doc.get(), "n29999/n29998"), "???");
}

}  // namespace VORNA_UNITY_ID
