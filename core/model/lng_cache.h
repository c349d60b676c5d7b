#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One cached text: a numeric text ID and its text.
struct TLngRec {
    uint32_t TextID = 0;
    std::string Text;
};

// A small cache of texts by numeric ID, kept sorted by ID, for the device trees.
// Once full it stores nothing more (not even new texts for IDs it holds).
// Invariant: the used entries are sorted by ascending TextID, unique, never 0.
class TLngCache {
public:
    // Capacity nTotalItemsCount, or 100 when it is negative.
    explicit TLngCache(int nTotalItemsCount);
    ~TLngCache();
    TLngCache(const TLngCache&) = delete;
    TLngCache& operator=(const TLngCache&) = delete;

    void Clear();
    // The cached text, empty when not cached.
    std::string GetText(uint32_t aTextID) const;
    // The text at index aIndex of the used entries, empty past them.
    std::string GetTextByIndex(int aIndex) const;
    // False when the ID is cached (nText receives its text); true when the text
    // still has to be fetched (nText untouched).
    bool TryGetText(uint32_t aTextID, std::string& nText) const;
    // Stores a text; its index, or -1 when nothing was stored (full, or ID 0).
    int AddText(uint32_t aTextID, std::string_view nText);
    // AddText, returning nText.
    std::string AddTextStr(uint32_t aTextID, std::string_view nText);
    // The language text of Cesta (DefText when missing), stored under aTextID.
    std::string AddFromLngDef(uint32_t aTextID, std::string_view Cesta, std::string_view DefText);

    std::vector<TLngRec> Items;
    uint32_t itCount = 0;
    uint32_t itUsed = 0;
    uint32_t itMinID = 0x7FFFFFFF;
    uint32_t itMaxID = 0;

private:
    // Index of the used entry with the ID, -1 when none.
    int Find(uint32_t aTextID) const;
};
