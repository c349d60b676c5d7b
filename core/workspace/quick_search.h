#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TDeviceTree;
class TEIOClass;
class TTreeNode;

// One searchable node of a tree: its text and the device or channel it shows. The data is kept
// (not the node's position) because the tree may be rebuilt while the search is open; it is only
// compared, never used.
struct TQuickSearchEntry {
    std::string Text;
    const TEIOClass* Data = nullptr;
};

// The entry text of a device or channel node; empty for any other node.
std::string QuickSearchEntryText(const TTreeNode& node);
// Lower case of the ASCII letters.
std::string QuickSearchLower(std::string_view text);
// At most four words of the lower-case search text; a word opened by a double quote runs to the
// next one (the rest when none), "" gives no word, other words end at a blank.
std::vector<std::string> QuickSearchWords(std::string_view text);
// True when the lower-case entry text contains every word.
bool QuickSearchMatch(std::string_view lowerText, const std::vector<std::string>& words);
// The format with its first two integer directives (%d, %i, %u) filled in order; everything
// else, other directives included, stays as written ("%%" gives "%").
std::string FillTwoIntegers(std::string_view format, int64_t first, int64_t second);

// The quick search over one tree: the entries taken at opening, the results of the last text.
class TQuickSearch {
public:
    static constexpr int kMaxRows = 10;

    // Takes every device and channel node of the tree, sorted by text; the next filtering is forced.
    void Open(const TDeviceTree& tree);
    // Filters by the text; false (nothing rebuilt) when its lower case equals the last one.
    bool Filter(std::string_view text);
    int32_t ResultCount() const { return static_cast<int32_t>(results_.size()); }
    int32_t EntryCount() const { return static_cast<int32_t>(entries_.size()); }
    // Rows the panel shows: at most kMaxRows.
    int32_t VisibleRows() const { return ResultCount() < kMaxRows ? ResultCount() : kMaxRows; }
    const TQuickSearchEntry& Result(int32_t i) const { return entries_[static_cast<size_t>(results_[static_cast<size_t>(i)])]; }
    // The node in the tree (as it stands now) of result i; null when it is gone or i is out of range.
    TTreeNode* ResultNode(const TDeviceTree& tree, int32_t i) const;
    const std::string& KeyWord() const { return keyWord_; }

private:
    std::vector<TQuickSearchEntry> entries_;
    std::vector<int32_t> results_;
    std::string keyWord_;
    bool forced_ = true;
};
