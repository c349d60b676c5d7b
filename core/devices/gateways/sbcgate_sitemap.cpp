/*
 * Holds an openHAB sitemap tree as one flat chain, where each node is followed by its subtree and
 * Level alone tells the nesting. A node is owned by the link of the one before it, so a subtree is
 * moved or freed by cutting a run out of the chain. Adding and moving share PlaceUnder, moving and
 * deleting share CutOut, and these two keep the Index of later siblings in step. Adding and moving
 * refuse to grow a tree past the walk limit.
 */
#include "core/devices/gateways/sbcgate_sitemap.h"

#include <algorithm>
#include <limits>

#include "core/devices/gateways/sbcgate_tsv.h"

namespace {

using Chain = TSbcgateChain<TOPENHABSITEMAP>;
constexpr std::string_view kKindOHSM = "OHSM";

// Levels and indexes move by small steps; they never wrap, whatever numbers a line gave.
int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Walks the nodes after `from` while their Level is above parentLevel, calling
// visit(node, isChild); visit returns false to stop. A node is a child (of the node of
// parentLevel) when no node between that parent and it has a smaller Level; `lowest` is the
// smallest Level met since the parent up to `from`. Gives the last node visited, `from` when none.
template <typename Visit>
TOPENHABSITEMAP* WalkUnder(TOPENHABSITEMAP& from, int32_t parentLevel, int32_t lowest, Visit&& visit) {
    TOPENHABSITEMAP* last = &from;
    int32_t visited = 0;
    for (TOPENHABSITEMAP* node = from.Next(); node && node->Level > parentLevel && visited < kSbcgateWalkLimit;
         node = node->Next(), ++visited) {
        last = node;
        // With levels 3, 2, 3, 2 under a parent of level 1, the first, second and fourth nodes are
        // its children; the third is deeper than the 2 before it and belongs to that node.
        const bool child = node->Level <= lowest;
        lowest = std::min(lowest, node->Level);
        if (!visit(node, child)) break;
    }
    return last;
}

int32_t ChainLength(const TOPENHABSITEMAP* from, const TOPENHABSITEMAP* to) {
    int32_t count = 0;
    // Both ends are counted; with a null end the count runs to the end of the chain.
    for (const TOPENHABSITEMAP* node = from; node && count < kSbcgateWalkLimit; node = node->Next()) {
        ++count;
        if (node == to) break;
    }
    return count;
}

}  // namespace

void TOPENHABSITEMAP::ClearConfig() {
    Enabled = false;
    for (std::string* text :
         {&ItemType, &ItemName, &LabelText, &Icon, &Visibility, &LabelColor, &ValueColor, &ExtConfig})
        text->clear();
}

void TOPENHABSITEMAP::SetConfig(bool nEnabled, std::string_view nItemType, std::string_view nItemName,
                                std::string_view nLabelText, std::string_view nIcon, std::string_view nVisibility,
                                std::string_view nLabelColor, std::string_view nValueColor,
                                std::string_view nExtConfig) {
    Enabled = nEnabled;
    ItemType = nItemType;
    ItemName = nItemName;
    LabelText = nLabelText;
    Icon = nIcon;
    Visibility = nVisibility;
    LabelColor = nLabelColor;
    ValueColor = nValueColor;
    ExtConfig = nExtConfig;
}

TOPENHABSITEMAP* TOPENHABSITEMAP::GetFirstElement() {
    TOPENHABSITEMAP* node = this;
    for (int32_t visited = 0; node->Prev() && visited < kSbcgateWalkLimit; ++visited) node = node->Prev();
    return node;
}

int32_t TOPENHABSITEMAP::GetArrayPos() const {
    int32_t pos = 0;
    for (const TOPENHABSITEMAP* node = Prev(); node && pos < kSbcgateWalkLimit; node = node->Prev()) ++pos;
    return pos;
}

int32_t TOPENHABSITEMAP::TreeSize() const { return GetArrayPos() + ChainLength(this, nullptr); }

TOPENHABSITEMAP* TOPENHABSITEMAP::Parent() const {
    int32_t visited = 0;
    for (TOPENHABSITEMAP* node = Prev(); node && visited < kSbcgateWalkLimit; node = node->Prev(), ++visited) {
        // Levels may skip numbers, so the nearest earlier node with any smaller Level is the
        // parent, not just one exactly a level up.
        if (node->Level < Level) return node;
    }
    return nullptr;
}

TOPENHABSITEMAP* TOPENHABSITEMAP::SubtreeEnd() {
    // A node without children is its own subtree end.
    return WalkUnder(*this, Level, std::numeric_limits<int32_t>::max(), [](TOPENHABSITEMAP*, bool) { return true; });
}

bool TOPENHABSITEMAP::InSubtree(const TOPENHABSITEMAP* node) {
    const TOPENHABSITEMAP* const last = SubtreeEnd();
    for (const TOPENHABSITEMAP* n = this; n; n = n->Next()) {
        if (n == node) return true;
        if (n == last) break;
    }
    return false;
}

std::unique_ptr<TOPENHABSITEMAP> TOPENHABSITEMAP::CutOut(TOPENHABSITEMAP& last) {
    const TOPENHABSITEMAP* parent = Parent();
    // Without a parent the smallest number is used, so the walk does not stop at a low Level and
    // reaches later siblings.
    const int32_t parentLevel = parent ? parent->Level : std::numeric_limits<int32_t>::min();
    // Must run before the cut, as it starts from the node that still follows the block. Of
    // siblings 1, 2, 3, cutting the second turns 3 into 2.
    WalkUnder(last, parentLevel, Level, [](TOPENHABSITEMAP* node, bool sibling) {
        if (sibling) node->Index = Saturated(int64_t{node->Index} - 1);
        return true;
    });
    // The previous node's link owns this one, so Prev() must not be null; Move and Delete deal
    // with a root before they get here.
    return Chain::Cut(Chain::NextLink(*Prev()), last);
}

void TOPENHABSITEMAP::PlaceUnder(std::unique_ptr<TOPENHABSITEMAP> block, TOPENHABSITEMAP& last,
                                 TOPENHABSITEMAP& nParent, int32_t nIndex) {
    // One walk finds the parent's last child and subtree end, or its first child at nIndex or later.
    TOPENHABSITEMAP* lastChild = nullptr;
    TOPENHABSITEMAP* before = nullptr;
    TOPENHABSITEMAP* end = WalkUnder(nParent, nParent.Level, std::numeric_limits<int32_t>::max(),
                                     [&](TOPENHABSITEMAP* node, bool child) {
                                         if (!child) return true;
                                         // For children 1, 2, 3 and nIndex 2, the second child
                                         // ends the walk and the block goes in front of it. A
                                         // negative nIndex never matches, so the walk goes on to
                                         // the last child.
                                         if (nIndex >= 0 && node->Index >= nIndex) {
                                             before = node;
                                             return false;
                                         }
                                         lastChild = node;
                                         return true;
                                     });
    // A negative nIndex continues the count, 4 after 3, or starts at 1. An nIndex past the last
    // child, such as 7 after 3, is kept and leaves a gap.
    const int32_t newIndex = nIndex >= 0 ? nIndex : lastChild ? Saturated(int64_t{lastChild->Index} + 1) : 1;
    Chain::SpliceAfter(before ? *before->Prev() : *end, std::move(block), last);

    const int32_t newLevel = Saturated(int64_t{nParent.Level} + 1);
    // Taken before the loop overwrites Level. A block with levels 3 and 4 put under a parent of
    // level 0 shifts by -2 and gets 1 and 2.
    const int64_t shift = int64_t{newLevel} - Level;
    for (TOPENHABSITEMAP* node = this; node; node = node->Next()) {
        node->Level = Saturated(node->Level + shift);
        if (node == &last) break;
    }
    Index = newIndex;
    if (!before) return;
    // Makes room for the new index: with 2 inserted, the former 2 and 3 become 3 and 4. Starting
    // behind the block keeps its own nodes out of the renumbering.
    WalkUnder(last, nParent.Level, newLevel, [newIndex](TOPENHABSITEMAP* node, bool sibling) {
        if (sibling && node->Index >= newIndex) node->Index = Saturated(int64_t{node->Index} + 1);
        return true;
    });
}

TOPENHABSITEMAP* TOPENHABSITEMAP::AddNewElement(int32_t nIndex) {
    TOPENHABSITEMAP* parent = this;
    if (nIndex == 0) {
        // Zero asks for a sibling behind this node. A root has no parent, so the call then gives
        // nullptr.
        parent = Parent();
        nIndex = Saturated(int64_t{Index} + 1);
    }
    if (!parent || TreeSize() >= kSbcgateWalkLimit) return nullptr;
    auto node = std::make_unique<TOPENHABSITEMAP>();
    node->ClearConfig();
    TOPENHABSITEMAP* const made = node.get();
    made->PlaceUnder(std::move(node), *made, *parent, nIndex);
    return made;
}

int32_t TOPENHABSITEMAP::Move(TOPENHABSITEMAP* nParent, int32_t nIndex) {
    if (!Prev()) return 0;  // a root stays with its owner
    TOPENHABSITEMAP* parent = nParent;
    TOPENHABSITEMAP* sibling = nullptr;
    if (nIndex == 0 && nParent) {
        sibling = nParent;
        parent = sibling->Parent();
    }
    // Checked before anything is unlinked, so a refused move loses no node.
    if (!parent || InSubtree(parent) || (sibling && InSubtree(sibling))) return -1;
    TOPENHABSITEMAP& last = *SubtreeEnd();
    // Moving within one tree does not change its size, so only a move into another tree is
    // measured against the limit.
    if (parent->GetFirstElement() != GetFirstElement() &&
        parent->TreeSize() + ChainLength(this, &last) > kSbcgateWalkLimit)
        return -1;

    std::unique_ptr<TOPENHABSITEMAP> block = CutOut(last);
    // Read after the cut, which may have lowered the sibling's Index: moving A of A1, B2, C3
    // behind C first leaves B1, C2, so A gets 3 rather than 4.
    if (sibling) nIndex = Saturated(int64_t{sibling->Index} + 1);
    PlaceUnder(std::move(block), last, *parent, nIndex);
    return GetArrayPos();
}

TOPENHABSITEMAP* TOPENHABSITEMAP::Delete() {
    if (!Prev()) {
        // Frees everything behind the root, while the root itself stays with its owner.
        Chain::NextLink(*this).reset();
        return nullptr;
    }
    std::unique_ptr<TOPENHABSITEMAP> block = CutOut(*SubtreeEnd());
    block.reset();  // frees this node too: nothing of it is used after this line
    return nullptr;
}

int32_t TOPENHABSITEMAP::EncodeTSVLine(std::string& tsvline, std::string_view tsvtype) const {
    tsvline.clear();
    if (tsvtype != kKindOHSM) return -1;
    TSVLineStart(tsvline, kKindOHSM, kSbcgateDelim);
    TSVSetIntField(tsvline, 1, Level, kSbcgateDelim);
    TSVSetIntField(tsvline, 2, Index, kSbcgateDelim);
    TSVSetIntField(tsvline, 3, Enabled ? 1 : 0, kSbcgateDelim);
    int32_t index = 4;
    for (const std::string* text :
         {&ItemType, &ItemName, &LabelText, &Icon, &Visibility, &LabelColor, &ValueColor, &ExtConfig})
        TSVSetField(tsvline, index++, *text, kSbcgateDelim);
    return TSVFieldCount(tsvline, kSbcgateDelim);
}

int32_t TOPENHABSITEMAP::DecodeTSVLine(std::string_view tsvLine) {
    if (TSVGetField(tsvLine, 0, "", kSbcgateDelim) != kKindOHSM) return -1;
    Enabled = TSVGetIntField(tsvLine, 3, 0, kSbcgateDelim) != 0;
    int32_t index = 4;
    for (std::string* text :
         {&ItemType, &ItemName, &LabelText, &Icon, &Visibility, &LabelColor, &ValueColor, &ExtConfig})
        *text = TSVGetField(tsvLine, index++, "", kSbcgateDelim);
    // Level and Index are not stored in the node but packed into the result for the caller: level
    // 2 and index 3 give 2003. The 64-bit product cannot overflow before it is clamped.
    const int64_t level = TSVGetIntField(tsvLine, 1, 0, kSbcgateDelim);
    return Saturated(level * 1000 + TSVGetIntField(tsvLine, 2, 0, kSbcgateDelim));
}
