/*
 * Searches a device tree by text. Open takes a sorted snapshot of the nodes that yield an entry
 * text, Filter turns the typed text into indexes into that snapshot, and ResultNode leads from a
 * result back to a live tree node. Open has to run again after the tree changes, as Filter never
 * looks at the tree.
 */
#include "core/workspace/quick_search.h"

#include <algorithm>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/object.h"
#include "core/workspace/device_tree.h"

namespace {

std::string Hex6(int32_t v) { return IntToHexStrAnsi(static_cast<uint32_t>(v) & 0xFFFFFF, 6); }

}  // namespace

std::string QuickSearchEntryText(const TTreeNode& node) {
    TEIOClass* data = node.Data();
    if (!data) return {};
    if (IsTypeObject(data)) {
        auto* obj = static_cast<TTOLKObject*>(data);
        std::string text = ">" + node.Text();
        if (obj->ID >= 1) text += "  [" + Hex6(obj->ID) + "]";
        else text += "  [" + Hex6(obj->Parent ? obj->Parent->ID : 0) + "/" + std::to_string(obj->Index) + "]";
        return text;
    }
    if (IsTypeElement(*data)) {
        auto* el = static_cast<TTOLKElement*>(data);
        std::string text = node.Text();
        if (el->ID > 0) text += "  [" + Hex6(el->ID) + "]";
        if (el->IsVirtualDevice()) {
            const int32_t real = el->RealID();
            if (real > 0) text += "(" + Hex6(real) + ")";
        }
        return text;
    }
    return {};
}

// Only A to Z change; other bytes, including those of accented letters, stay as they are.
std::string QuickSearchLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Splits at blanks and stops after four words. Quotes at the start of a word keep blanks inside
// it: "a b" c gives "a b" and "c". An unclosed quote runs to the end, and an empty pair adds
// nothing.
std::vector<std::string> QuickSearchWords(std::string_view text) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < text.size() && words.size() < 4) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        if (text[i] == '"') {
            const size_t close = text.find('"', i + 1);
            const size_t end = close == std::string_view::npos ? text.size() : close;
            if (end > i + 1) words.emplace_back(text.substr(i + 1, end - i - 1));
            i = close == std::string_view::npos ? text.size() : close + 1;
            continue;
        }
        const size_t blank = text.find(' ', i);
        const size_t end = blank == std::string_view::npos ? text.size() : blank;
        words.emplace_back(text.substr(i, end - i));
        i = end;
    }
    return words;
}

// The words must already be in lower case. An empty list matches every text, so an empty search
// shows all entries.
bool QuickSearchMatch(std::string_view lowerText, const std::vector<std::string>& words) {
    return std::all_of(words.begin(), words.end(),
                       [&](const std::string& w) { return lowerText.find(w) != std::string_view::npos; });
}

// "%d of %u, 5%%" with 3 and 12 gives "3 of 12, 5%". A third placeholder or an unknown letter is
// copied unchanged.
std::string FillTwoIntegers(std::string_view format, int64_t first, int64_t second) {
    std::string out;
    int filled = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            const char c = format[i + 1];
            if (c == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (filled < 2 && (c == 'd' || c == 'i' || c == 'u')) {
                out += std::to_string(filled == 0 ? first : second);
                ++filled;
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}

void TQuickSearch::Open(const TDeviceTree& tree) {
    entries_.clear();
    results_.clear();
    for (TTreeNode* node = tree.GetFirstNode(); node; node = node->GetNext()) {
        std::string text = QuickSearchEntryText(*node);
        if (!text.empty()) entries_.push_back({std::move(text), node->Data()});
    }
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const TQuickSearchEntry& a, const TQuickSearchEntry& b) { return a.Text < b.Text; });
    keyWord_.clear();
    // Makes the first Filter run even for an empty text, which would otherwise equal the empty
    // keyword.
    forced_ = true;
}

bool TQuickSearch::Filter(std::string_view text) {
    std::string lower = QuickSearchLower(text);
    if (!forced_ && lower == keyWord_) return false;
    forced_ = false;
    keyWord_ = std::move(lower);
    const std::vector<std::string> words = QuickSearchWords(keyWord_);
    results_.clear();
    for (size_t i = 0; i < entries_.size(); ++i)
        if (QuickSearchMatch(QuickSearchLower(entries_[i].Text), words)) results_.push_back(static_cast<int32_t>(i));
    return true;
}

TTreeNode* TQuickSearch::ResultNode(const TDeviceTree& tree, int32_t i) const {
    if (i < 0 || i >= ResultCount()) return nullptr;
    const TEIOClass* data = Result(i).Data;
    // The stored pointer is only compared, so an entry whose node has left the tree gives null.
    for (TTreeNode* node = tree.GetFirstNode(); node; node = node->GetNext())
        if (node->Data() == data && !QuickSearchEntryText(*node).empty()) return node;
    return nullptr;
}
