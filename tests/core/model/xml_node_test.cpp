/*
 * Checks the XPath helpers that find one node or build a path that is partly missing. Searches
 * return a null node when nothing matches, and an optional flag tells a bad expression from an
 * empty result. Path creation is checked on the serialized document, which shows both what was
 * added and that refused paths changed nothing.
 */
#include "core/model/xml_node.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace VORNA_UNITY_ID {

namespace {

std::string Xml(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return out.str();
}

}  // namespace

TEST(XmlNode, SelectsTheFirstMatch) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<r><p><n>1</n></p><n a='x'>2</n><p><n>3</n></p></r>"));
    const pugi::xml_node root = doc.document_element();
    EXPECT_STREQ(XmlSelectNode(root, "//p/n").text().get(), "1");
    EXPECT_STREQ(XmlSelectNode(root.last_child(), "n").text().get(), "3");  // relative to the node
    EXPECT_FALSE(XmlSelectNode(root, "//q"));
    EXPECT_FALSE(XmlSelectNode(pugi::xml_node(), "//p"));

    bool failed = false;
    EXPECT_FALSE(XmlSelectNode(root, "//n/@a", &failed));  // an attribute is no node
    EXPECT_FALSE(failed);
    // Some of these do not parse; others, like count(//n), are valid but give a number or a truth
    // value and no nodes. Both kinds must set the flag.
    for (const char* bad : {"//p[", "//", "count(//n)", "//n = 2", "1x"}) {
        failed = false;
        EXPECT_FALSE(XmlSelectNode(root, bad, &failed)) << bad;
        EXPECT_TRUE(failed) << bad;
    }

    // The search goes through the parent element p, so it finds "1" and not the n directly below
    // the root, which holds "2".
    EXPECT_STREQ(XmlSelectSubNode(root, "n", "p").text().get(), "1");
    EXPECT_STREQ(XmlSelectSubNode(root, "p", "p").name(), "p");
    EXPECT_FALSE(XmlSelectSubNode(pugi::xml_node(), "n", "p"));
}

TEST(XmlNode, CreatesTheMissingTailOfAPath) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<r><Preset><A><B>b</B></A></Preset></r>"));
    const pugi::xml_node root = doc.document_element();

    EXPECT_STREQ(XmlSelectOrCreatePath(root, "A/B", "Preset").text().get(), "b");
    pugi::xml_node made = XmlSelectOrCreatePath(root, "A/C/D", "Preset");
    ASSERT_TRUE(made);
    made.text().set("d");
    EXPECT_EQ(Xml(doc), "<r><Preset><A><B>b</B><C><D>d</D></C></A></Preset></r>");
    // A second call finds the node made before and adds no duplicate.
    EXPECT_EQ(XmlSelectOrCreatePath(root, "A/C/D", "Preset"), made);

    // Nothing of the path exists: it grows below the start node, without a parent element.
    XmlSelectOrCreatePath(root, "X/Y", "Other");
    EXPECT_EQ(Xml(doc), "<r><Preset><A><B>b</B><C><D>d</D></C></A></Preset><X><Y/></X></r>");

    // The element A exists, yet the bad name behind it must stop the call before anything is
    // added.
    EXPECT_FALSE(XmlSelectOrCreatePath(root, "A/b c", "Preset"));
    EXPECT_FALSE(XmlSelectOrCreatePath(root, "A//E", "Preset"));
    EXPECT_FALSE(XmlSelectOrCreatePath(pugi::xml_node(), "A", "Preset"));
    EXPECT_EQ(Xml(doc), "<r><Preset><A><B>b</B><C><D>d</D></C></A></Preset><X><Y/></X></r>");
}

}  // namespace VORNA_UNITY_ID
