/*
 * Keeps texts in an array of fixed size whose first itUsed slots form a table sorted by ID.
 * AddText keeps that order and widens the itMinID and itMaxID bounds, and Find relies on both: it
 * rejects IDs outside the bounds, then searches the sorted part. The other lookups and stores go
 * through these two, except GetTextByIndex, which reads a slot directly.
 */
#include "core/model/lng_cache.h"

#include <algorithm>
#include <iterator>

#include "core/model/language.h"

// itCount takes its value from Items.size(), which works only because the class declares Items
// before itCount.
TLngCache::TLngCache(int nTotalItemsCount)
    : Items(nTotalItemsCount < 0 ? 100u : static_cast<uint32_t>(nTotalItemsCount)),
      itCount(static_cast<uint32_t>(Items.size())) {
    Clear();
}

TLngCache::~TLngCache() {
    Clear();
    itCount = 0;
    Items.clear();
}

void TLngCache::Clear() {
    itUsed = 0;
    // The bounds start crossed over, so the std::min and std::max in AddText take them from the
    // first stored ID.
    itMinID = 0x7FFFFFFF;
    itMaxID = 0;
    for (TLngRec& rec : Items) rec = TLngRec{};
}

int TLngCache::Find(uint32_t aTextID) const {
    if (itUsed == 0 || aTextID < itMinID || aTextID > itMaxID) return -1;
    // The used entries are sorted, so a binary search finds what a walk would.
    const auto end = Items.begin() + itUsed;
    const auto it = std::lower_bound(Items.begin(), end, aTextID,
                                     [](const TLngRec& rec, uint32_t id) { return rec.TextID < id; });
    if (it == end || it->TextID != aTextID) return -1;
    return static_cast<int>(std::distance(Items.begin(), it));
}

std::string TLngCache::GetText(uint32_t aTextID) const {
    const int i = Find(aTextID);
    return i < 0 ? std::string() : Items[static_cast<size_t>(i)].Text;
}

std::string TLngCache::GetTextByIndex(int aIndex) const {
    if (aIndex < 0 || static_cast<uint32_t>(aIndex) >= itUsed) return {};
    return Items[static_cast<size_t>(aIndex)].Text;
}

bool TLngCache::TryGetText(uint32_t aTextID, std::string& nText) const {
    const int i = Find(aTextID);
    if (i < 0) return true;
    nText = Items[static_cast<size_t>(i)].Text;
    return false;
}

int TLngCache::AddText(uint32_t aTextID, std::string_view nText) {
    if (itUsed >= itCount || aTextID == 0) return -1;
    uint32_t at = 0;
    while (at < itUsed && Items[at].TextID < aTextID) ++at;
    if (at < itUsed && Items[at].TextID == aTextID) {
        // A known ID only gets its text replaced; the count, the order and the bounds stay valid.
        Items[at].Text = nText;
        return static_cast<int>(at);
    }
    // Insert before the first larger ID (or append): move the rest one place up.
    std::move_backward(Items.begin() + at, Items.begin() + itUsed, Items.begin() + itUsed + 1);
    // With IDs 10 and 30 held, adding 20 gives at = 1: 30 has moved to slot 2 and 20 takes slot 1.
    // The move needs a free slot behind the used ones, which the itUsed >= itCount test
    // guarantees.
    Items[at] = TLngRec{aTextID, std::string(nText)};
    ++itUsed;
    itMinID = std::min(itMinID, aTextID);
    itMaxID = std::max(itMaxID, aTextID);
    return static_cast<int>(at);
}

std::string TLngCache::AddTextStr(uint32_t aTextID, std::string_view nText) {
    // The result is ignored on purpose of the contract: the caller gets its text even when the
    // cache is full.
    AddText(aTextID, nText);
    return std::string(nText);
}

std::string TLngCache::AddFromLngDef(uint32_t aTextID, std::string_view Cesta, std::string_view DefText) {
    std::string text = LngGetTextDef(nullptr, Cesta, DefText);
    AddText(aTextID, text);
    return text;
}
