/*
 * Checks the site map tree, whose nodes form one chain through Next and Prev: each parent comes
 * first, then its whole subtree, then its next sibling. Level is the depth below the root and
 * Index the place among the siblings, counted from 1. Adding, moving and deleting must keep the
 * chain, both numbers and the parent links in step, so the tests turn the whole tree into text
 * with Tree and compare it. The last test covers the lines a node is written to and read from.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/devices/gateways/sbcgate_sitemap.h"

namespace VORNA_UNITY_ID {

namespace {

// "name:level.index" of every node from the root, checking the back links on the way.
std::string Tree(TOPENHABSITEMAP& root) {
    std::string text;
    // Starts at null, so the node passed in must be the first of its chain.
    const TOPENHABSITEMAP* prev = nullptr;
    for (const TOPENHABSITEMAP* node = &root; node; node = node->Next()) {
        EXPECT_EQ(node->Prev(), prev) << node->ItemName;
        prev = node;
        if (!text.empty()) text += ' ';
        text += node->ItemName + ":" + std::to_string(node->Level) + "." + std::to_string(node->Index);
    }
    return text;
}

TOPENHABSITEMAP* Add(TOPENHABSITEMAP& under, const char* name, int32_t index = -1) {
    TOPENHABSITEMAP* node = under.AddNewElement(index);
    // AddNewElement gives null when it refuses, for a full tree or a sibling of the root. The tree
    // owns the node; the returned pointer is only borrowed.
    if (node) node->ItemName = name;
    return node;
}

// bexgate
//   A (A1, A2 (A2a)), B, C (C1)
struct SiteMap {
    // Nodes are appended, so the order of these calls sets the indexes. The members below with
    // initialisers are ready before this body runs, so root can be used here.
    SiteMap() {
        a = Add(*root, "A");
        a1 = Add(*a, "A1");
        a2 = Add(*a, "A2");
        a2a = Add(*a2, "A2a");
        b = Add(*root, "B");
        c = Add(*root, "C");
        c1 = Add(*c, "C1");
    }
    std::unique_ptr<TOPENHABSITEMAP> root = std::make_unique<TOPENHABSITEMAP>();
    // The same node as root, but as a plain pointer, so that the table of moves can name it with
    // the same member pointer type as the other nodes.
    TOPENHABSITEMAP* top = root.get();
    TOPENHABSITEMAP *a, *a1, *a2, *a2a, *b, *c, *c1;
};

constexpr const char* kStart = "bexgate:0.0 A:1.1 A1:2.1 A2:2.2 A2a:3.1 B:1.2 C:1.3 C1:2.1";

// The index chooses the place: -1 appends a last child, 0 makes the next sibling, and a positive
// number is the place among the children.
TEST(SbcgateSitemapTest, NewNodesGoUnderTheirParent) {
    TOPENHABSITEMAP root;
    EXPECT_EQ(root.ItemType, "sitemap");
    EXPECT_EQ(root.ItemName, "bexgate");
    SiteMap map;
    EXPECT_EQ(Tree(*map.root), kStart);
    EXPECT_EQ(map.a->ItemType, "") << "a new node is empty";
    EXPECT_EQ(map.a2a->Parent(), map.a2);
    EXPECT_EQ(map.b->Parent(), map.root.get());
    EXPECT_EQ(map.root->Parent(), nullptr);
    EXPECT_EQ(map.c1->GetFirstElement(), map.root.get());
    // Positions count along the chain from the root at 0, so the eighth node has 7.
    EXPECT_EQ(map.c1->GetArrayPos(), 7);

    // S becomes the sibling after A and pushes B and C to 3 and 4. C0 takes place 1 and C1 goes to
    // 2. A9 keeps its 9 although A has only two other children.
    Add(*map.a, "S", 0);
    Add(*map.c, "C0", 1);
    Add(*map.a, "A9", 9);
    EXPECT_EQ(Tree(*map.root),
              "bexgate:0.0 A:1.1 A1:2.1 A2:2.2 A2a:3.1 A9:2.9 S:1.2 B:1.3 C:1.4 C0:2.1 C1:2.2");
    EXPECT_EQ(map.root->AddNewElement(0), nullptr) << "the root has no sibling place";
}

// Move returns the node's new position in the whole chain, not its index. B moved under C stands
// behind the root, A, A1, A2, A2a, C and C1, which gives 7. A subtree goes along and changes level
// with its top: A under C1 goes from level 1 to 3, and A2a from 3 to 5.
TEST(SbcgateSitemapTest, MovesKeepIndexesLevelsAndSubtrees) {
    const struct {
        const char* what;
        // Member pointers, as each case builds its own tree and the nodes don't exist yet when the
        // table is made.
        TOPENHABSITEMAP* SiteMap::*node;
        TOPENHABSITEMAP* SiteMap::*parent;
        int32_t index;
        int32_t result;
        const char* expected;
    } cases[] = {
        {"to the end of another parent", &SiteMap::b, &SiteMap::c, -1, 7,
         "bexgate:0.0 A:1.1 A1:2.1 A2:2.2 A2a:3.1 C:1.2 C1:2.1 B:2.2"},
        {"before a child", &SiteMap::c, &SiteMap::a, 2, 3,
         "bexgate:0.0 A:1.1 A1:2.1 C:2.2 C1:3.1 A2:2.3 A2a:3.1 B:1.2"},
        {"up with its subtree", &SiteMap::a2, &SiteMap::top, 1, 1,
         "bexgate:0.0 A2:1.1 A2a:2.1 A:1.2 A1:2.1 B:1.3 C:1.4 C1:2.1"},
        {"down with its subtree", &SiteMap::a, &SiteMap::c1, -1, 4,
         "bexgate:0.0 B:1.1 C:1.2 C1:2.1 A:3.1 A1:4.1 A2:4.2 A2a:5.1"},
        {"after a sibling", &SiteMap::a, &SiteMap::b, 0, 2,
         "bexgate:0.0 B:1.1 A:1.2 A1:2.1 A2:2.2 A2a:3.1 C:1.3 C1:2.1"},
        {"after a sibling of another parent", &SiteMap::c1, &SiteMap::a1, 0, 3,
         "bexgate:0.0 A:1.1 A1:2.1 C1:2.2 A2:2.3 A2a:3.1 B:1.2 C:1.3"},
        {"past the last child", &SiteMap::a1, &SiteMap::top, 7, 7,
         "bexgate:0.0 A:1.1 A2:2.1 A2a:3.1 B:1.2 C:1.3 C1:2.1 A1:1.7"},
        {"to its own place", &SiteMap::b, &SiteMap::top, 2, 5, kStart},
    };
    for (const auto& c : cases) {
        SiteMap map;
        EXPECT_EQ((map.*c.node)->Move(map.*c.parent, c.index), c.result) << c.what;
        EXPECT_EQ(Tree(*map.root), c.expected) << c.what;
    }
}

// A node put under itself or its own descendant would cut the branch off from the root as a loop,
// so Move checks this before it unlinks anything. A refusal is -1; the root instead reports its
// unchanged position 0.
TEST(SbcgateSitemapTest, RefusedMovesChangeNothing) {
    SiteMap map;
    EXPECT_EQ(map.a->Move(map.a2a, -1), -1) << "into its own subtree";
    EXPECT_EQ(map.a->Move(map.a, 1), -1) << "under itself";
    EXPECT_EQ(map.a->Move(map.a, 0), -1) << "after itself";
    EXPECT_EQ(map.a->Move(nullptr, 1), -1);
    EXPECT_EQ(map.a->Move(map.root.get(), 0), -1) << "the root has no parent to go under";
    EXPECT_EQ(map.root->Move(map.a, 1), 0) << "the root stays";
    EXPECT_EQ(Tree(*map.root), kStart);

    // A node moves from one tree to another, and its old tree closes the gap.
    TOPENHABSITEMAP other;
    other.ItemName = "other";
    // A2a goes along with A2, and B now follows A1 directly in the old chain.
    EXPECT_EQ(map.a2->Move(&other, -1), 1);
    EXPECT_EQ(Tree(other), "other:0.0 A2:1.1 A2a:2.1");
    EXPECT_EQ(Tree(*map.root), "bexgate:0.0 A:1.1 A1:2.1 B:1.2 C:1.3 C1:2.1");
}

// Later siblings move up to close the gap, so B goes from 2 to 1 when A is deleted. Pointers into
// the deleted branch, such as a1 here, must not be used afterwards.
TEST(SbcgateSitemapTest, DeleteFreesTheSubtree) {
    SiteMap map;
    EXPECT_EQ(map.a2->Delete(), nullptr);
    EXPECT_EQ(Tree(*map.root), "bexgate:0.0 A:1.1 A1:2.1 B:1.2 C:1.3 C1:2.1");
    EXPECT_EQ(map.a->Delete(), nullptr);
    EXPECT_EQ(Tree(*map.root), "bexgate:0.0 B:1.1 C:1.2 C1:2.1");
    EXPECT_EQ(map.c1->Delete(), nullptr);
    EXPECT_EQ(Tree(*map.root), "bexgate:0.0 B:1.1 C:1.2");
    EXPECT_EQ(map.root->Delete(), nullptr);
    EXPECT_EQ(Tree(*map.root), "bexgate:0.0") << "the root's owner frees the root";
}

TEST(SbcgateSitemapTest, ATreeStopsGrowingAtTheWalkLimit) {
    TOPENHABSITEMAP root;
    TOPENHABSITEMAP* last = &root;
    // The root counts as a node, so the loop starts at 1. It ends early on null, which the next
    // check reports.
    for (int32_t i = 1; i < kSbcgateWalkLimit && last; ++i) last = last->AddNewElement(-1);  // one deep branch
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Level, kSbcgateWalkLimit - 1);
    EXPECT_EQ(last->GetArrayPos(), kSbcgateWalkLimit - 1);
    EXPECT_EQ(last->AddNewElement(-1), nullptr);
    EXPECT_EQ(root.AddNewElement(-1), nullptr);

    TOPENHABSITEMAP other;
    TOPENHABSITEMAP* node = other.AddNewElement(-1);
    EXPECT_EQ(node->Move(&root, -1), -1) << "the full tree takes no node";
    EXPECT_EQ(node->Parent(), &other);
    // The new position is 2, behind the other root and node. The place left in the full tree can
    // be used again at once.
    EXPECT_EQ(last->Move(&other, -1), 2) << "a node may leave the full tree";
    EXPECT_NE(root.AddNewElement(-1), nullptr);
}

TEST(SbcgateSitemapTest, LinesOfANode) {
    TOPENHABSITEMAP root;
    TOPENHABSITEMAP* frame = root.AddNewElement(-1);
    frame->SetConfig(true, "Frame", "", "Bexgate - test", "", "", "", "", "");
    std::string line;
    // The line has 11 delimiters and so 12 fields, but the last is empty and its delimiter counts
    // as a closing one.
    EXPECT_EQ(frame->EncodeTSVLine(line, "OHSM"), 11) << "the closing delimiter is not counted";
    EXPECT_EQ(line, "OHSM\t1\t1\t1\tFrame\t\tBexgate - test\t\t\t\t\t");
    EXPECT_EQ(frame->EncodeTSVLine(line, "OHI"), -1);
    EXPECT_EQ(line, "");

    TOPENHABSITEMAP read;
    // The result packs the level and index read from the line as level * 1000 + index: 2 and 7
    // give 2007. The caller uses it to place the node, since decoding doesn't move it.
    EXPECT_EQ(read.DecodeTSVLine("OHSM\t2\t7\t1\tText\tname\tlabel\ticon\tvis\tred\tblue\tcfg"), 2007);
    EXPECT_EQ(read.Level, 0) << "the node keeps its place";
    EXPECT_EQ(read.Index, 0);
    EXPECT_TRUE(read.Enabled);
    EXPECT_EQ(read.ItemType + read.ItemName + read.LabelText + read.Icon + read.Visibility + read.LabelColor +
                  read.ValueColor + read.ExtConfig,
              "Textnamelabeliconvisredbluecfg");
    // 3000000 * 1000 + 2 doesn't fit in 32 bits, so the result stops at the largest int32_t.
    // Fields missing from the line clear what the earlier line set.
    EXPECT_EQ(read.DecodeTSVLine("OHSM\t3000000\t2"), 2147483647) << "no overflow";
    EXPECT_EQ(read.ItemType, "");
    EXPECT_FALSE(read.Enabled);
    for (const char* bad : {"", "OHS", "OHI\t1\t1", "\tOHSM"}) EXPECT_EQ(read.DecodeTSVLine(bad), -1) << bad;
}

}  // namespace

}  // namespace VORNA_UNITY_ID
