#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/devices/gateways/sbcgate_chain.h"

// One node of an openHAB sitemap. A sitemap is a tree kept as one list in depth-first
// order: a node's subtree is the run of following nodes with a greater Level, its parent
// the nearest node before it with a smaller Level. The first node (the root) is owned by
// whoever made it and owns the nodes after it.
class TOPENHABSITEMAP : public TSbcgateLinks<TOPENHABSITEMAP> {
public:
    // A root: "sitemap" "bexgate", Level 0, Index 0.
    TOPENHABSITEMAP() = default;

    int32_t Level = 0;  // depth, 0 for the root
    int32_t Index = 0;  // 1-based position among its siblings
    bool Enabled = false;
    std::string ItemType = "sitemap";
    std::string ItemName = "bexgate";
    std::string LabelText;
    std::string Icon;
    std::string Visibility;
    std::string LabelColor;
    std::string ValueColor;
    std::string ExtConfig;

    void ClearConfig();
    void SetConfig(bool nEnabled, std::string_view nItemType, std::string_view nItemName, std::string_view nLabelText,
                   std::string_view nIcon, std::string_view nVisibility, std::string_view nLabelColor,
                   std::string_view nValueColor, std::string_view nExtConfig);

    TOPENHABSITEMAP* GetFirstElement();
    // The number of nodes before this one.
    int32_t GetArrayPos() const;
    // The node's parent; nullptr for a root.
    TOPENHABSITEMAP* Parent() const;

    // A new empty node placed as Move(this, nIndex) places a node; nullptr when it cannot
    // be placed there or the tree already has kSbcgateWalkLimit nodes.
    TOPENHABSITEMAP* AddNewElement(int32_t nIndex);
    // Moves the node with its subtree under nParent: nIndex below 0 after nParent's last
    // child, 1 or more before its first child with that Index or a higher one (at the end
    // when none has), 0 right after the sibling nParent. Later siblings at the old place
    // move up an Index, at the new place down one; the subtree moves with its node, levels
    // shifted alike. Returns the node's position in its list; 0 for a root (it is not
    // moved) and -1 when there is no parent to go under, nParent lies in the moved subtree
    // or the target tree is full (then nothing changes).
    int32_t Move(TOPENHABSITEMAP* nParent, int32_t nIndex);
    // Frees the node and its subtree, later siblings moving up an Index. A root frees every
    // node after it and is itself freed by its owner. Returns nullptr.
    TOPENHABSITEMAP* Delete();

    // "OHSM": the line, returns its field count; any other kind an empty line and -1.
    int32_t EncodeTSVLine(std::string& tsvline, std::string_view tsvtype) const;
    // Reads Enabled and the texts from an "OHSM" line; returns its Level x 1000 + Index
    // (the node keeps its own). -1 for another kind.
    int32_t DecodeTSVLine(std::string_view tsvLine);

private:
    // The number of nodes of the node's tree (at most the walk limit).
    int32_t TreeSize() const;
    TOPENHABSITEMAP* SubtreeEnd();
    bool InSubtree(const TOPENHABSITEMAP* node);
    // Unlinks the node with its subtree (ending at `last`), later siblings moving up.
    std::unique_ptr<TOPENHABSITEMAP> CutOut(TOPENHABSITEMAP& last);
    // Links the block of this node (ending at `last`) in under nParent at nIndex.
    void PlaceUnder(std::unique_ptr<TOPENHABSITEMAP> block, TOPENHABSITEMAP& last, TOPENHABSITEMAP& nParent,
                    int32_t nIndex);
};
