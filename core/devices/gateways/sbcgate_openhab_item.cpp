/*
 * Converts one openHAB item between its fields, the gateway's "OHI" line and the text openHAB
 * reads from an items file. Encoding as "OHILINE" replaces a "*" in the name or actions with text
 * made of the PIDs, while "OHI" keeps the "*" as it is. Decoding picks its path by the line's
 * kind; the items-file path scans free text with a small cursor and leaves both PIDs as they were.
 */
#include "core/devices/gateways/sbcgate_openhab_item.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "core/devices/gateways/sbcgate_tsv.h"

namespace {

constexpr std::string_view kKindOHI = "OHI";
constexpr std::string_view kKindOHILine = "OHILINE";
constexpr size_t kItemsLineMaxChars = 1000;
// The gateway's command tool, as the exec binding of an item calls it.
constexpr std::string_view kQzcmd = "/etc/bexgate/qzcmd@@";

// A PID read from a line: 0 (none) unless the field holds a 16-bit number.
uint16_t PIDField(std::string_view line, int32_t index) {
    const int32_t value = TSVGetIntField(line, index, 0, kSbcgateDelim);
    // The range is checked before narrowing, as 65537 would otherwise become PID 1.
    return value >= 0 && value <= 0xFFFF ? static_cast<uint16_t>(value) : 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads the parts of an items-file line from a position on.
class ItemLineReader {
public:
    explicit ItemLineReader(std::string_view text) : text_(text) {}

    // Skips blanks before it answers, so it comes before each Word or Peek. Peek reads its
    // character unchecked and needs a false result from here first.
    bool AtEnd() {
        while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
        return pos_ >= text_.size();
    }
    char Peek() const { return text_[pos_]; }
    std::string Word() {
        // Only a blank ends a word, so a quote or bracket touching the name becomes part of the
        // name.
        const size_t start = pos_;
        while (pos_ < text_.size() && !IsBlank(text_[pos_])) ++pos_;
        return std::string(text_.substr(start, pos_ - start));
    }
    // The text up to the closing character (to the end when it is missing).
    std::string Enclosed(char close) {
        // The cursor stands on the opening character and steps over it first. Nesting is not
        // followed: "(a(b)c)" gives "a(b" and leaves the cursor on "c".
        const size_t start = ++pos_;
        size_t end = text_.find(close, start);
        if (end == std::string_view::npos) end = text_.size();
        pos_ = end < text_.size() ? end + 1 : end;
        return std::string(text_.substr(start, end - start));
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

}  // namespace

// Enabled and the PIDs stay untouched; DecodeItemsFileLine relies on this, as it sets Enabled
// before the call.
void TOPENHABITEM::Init() {
    ItemType.clear();
    Name.clear();
    Text.clear();
    Icon.clear();
    Groups.clear();
    Actions.clear();
}

void TOPENHABITEM::Config(bool nEnabled, uint16_t nPIDRD, uint16_t nPIDWR, std::string_view nItemType,
                          std::string_view nName, std::string_view nText, std::string_view nIcon,
                          std::string_view nGroups, std::string_view nActions) {
    Enabled = nEnabled;
    PIDRD = nPIDRD;
    PIDWR = nPIDWR;
    ItemType = nItemType;
    Name = nName;
    Text = nText;
    Icon = nIcon;
    Groups = nGroups;
    Actions = nActions;
}

int32_t TOPENHABITEM::EncodeTSVLine(std::string& tsvline, std::string_view tsvtype) const {
    tsvline.clear();
    if (tsvtype == kKindOHILine) {
        tsvline = std::string(kKindOHILine) + kSbcgateDelim + TSVOneLine(ItemsFileText());
        return -1;
    }
    if (tsvtype != kKindOHI) return -1;
    TSVLineStart(tsvline, kKindOHI, kSbcgateDelim);
    TSVSetIntField(tsvline, 1, Enabled ? 1 : 0, kSbcgateDelim);
    TSVSetIntField(tsvline, 2, PIDRD, kSbcgateDelim);
    TSVSetIntField(tsvline, 3, PIDWR, kSbcgateDelim);
    TSVSetField(tsvline, 4, ItemType, kSbcgateDelim);
    TSVSetField(tsvline, 5, Name, kSbcgateDelim);
    TSVSetField(tsvline, 6, Text, kSbcgateDelim);
    TSVSetField(tsvline, 7, Icon, kSbcgateDelim);
    TSVSetField(tsvline, 8, Groups, kSbcgateDelim);
    TSVSetField(tsvline, 9, Actions, kSbcgateDelim);
    return TSVFieldCount(tsvline, kSbcgateDelim);
}

std::string TOPENHABITEM::ItemsFileName() const {
    // With "*" and PIDRD 10001 alone the name is "PID10001R"; with both PIDs set it is
    // "PID10001RW", where the number is the read PID even if the two differ.
    if (Name != "*") return Name;
    if (PIDRD != 0 && PIDWR != 0) return "PID" + std::to_string(PIDRD) + "RW";
    if (PIDRD != 0) return "PID" + std::to_string(PIDRD) + "R";
    if (PIDWR != 0) return "PID" + std::to_string(PIDWR) + "W";
    return ItemType + "x";
}

std::string TOPENHABITEM::ItemsFileText() const {
    std::string item = ItemType + "  " + ItemsFileName();
    if (!Text.empty()) item += "       \"" + Text + "\"";
    if (!Icon.empty()) item += "  <" + Icon + ">";
    if (!Groups.empty()) item += "  (" + Groups + ")";
    if (Actions == "*") {
        std::string binding;
        if (PIDRD != 0) binding = "<[" + std::string(kQzcmd) + "-bRrP@@" + std::to_string(PIDRD) + ":10000:]";
        if (PIDWR != 0 && ItemType == "Switch") {
            const std::string write = std::string(kQzcmd) + "-bWwP@@" + std::to_string(PIDWR) + "@@-V@@";
            binding += ", >[ON:" + write + "1:10000:]";
            binding += ", >[OFF:" + write + "0:10000:]";
        }
        if (!binding.empty()) item += "  {exec=\"" + binding + "\"}";
    } else if (!Actions.empty()) {
        item += "  {" + Actions + "}";
    }
    // An item that is disabled or lacks its type or name is still written, but inside a comment,
    // so DecodeItemsFileLine can read its parts back as a disabled item.
    if (Enabled && !ItemType.empty() && !Name.empty()) return item;
    return "/*" + item + "*/";  // an openHAB comment
}

int32_t TOPENHABITEM::DecodeTSVLine(std::string_view tsvLine) {
    const std::string kind = TSVGetField(tsvLine, 0, "", kSbcgateDelim);
    if (kind == kKindOHILine) return DecodeItemsFileLine(tsvLine);
    if (kind != kKindOHI) return -1;
    const int32_t enabled = TSVGetIntField(tsvLine, 1, -1, kSbcgateDelim);
    if (enabled != 0 && enabled != 1) return -1;
    Enabled = enabled == 1;
    PIDRD = PIDField(tsvLine, 2);
    PIDWR = PIDField(tsvLine, 3);
    ItemType = TSVGetField(tsvLine, 4, "//", kSbcgateDelim);
    Name = TSVGetField(tsvLine, 5, "", kSbcgateDelim);
    Text = TSVGetField(tsvLine, 6, "", kSbcgateDelim);
    Icon = TSVGetField(tsvLine, 7, "", kSbcgateDelim);
    Groups = TSVGetField(tsvLine, 8, "", kSbcgateDelim);
    Actions = TSVGetField(tsvLine, 9, "", kSbcgateDelim);
    return PIDRD;
}

int32_t TOPENHABITEM::DecodeItemsFileLine(std::string_view tsvLine) {
    const size_t prefix = kKindOHILine.size() + 1;
    // The item below is a view into this copy, which must live until the last part is read. The
    // length is cut before parsing, so parts past the limit are lost.
    const std::string whole = TSVLeftChars(tsvLine.size() > prefix ? tsvLine.substr(prefix) : "", kItemsLineMaxChars);
    std::string_view item = whole;
    while (!item.empty() && IsBlank(item.front())) item.remove_prefix(1);
    Enabled = true;
    if (item.starts_with("/*")) {
        Enabled = false;
        item.remove_prefix(2);
        const size_t close = item.rfind("*/");
        if (close != std::string_view::npos) item = item.substr(0, close);
    } else if (item.starts_with("//")) {
        Enabled = false;
        item.remove_prefix(2);
    }
    Init();
    ItemLineReader reader(item);
    int32_t parts = 0;
    if (!reader.AtEnd()) {
        ItemType = reader.Word();
        ++parts;
    }
    if (!reader.AtEnd()) {
        Name = reader.Word();
        ++parts;
    }
    while (!reader.AtEnd()) {
        // Parts are told apart by their opening character, so they may come in any order; a
        // repeated part replaces the earlier one.
        const struct {
            char open;
            char close;
            std::string* part;
        } kinds[] = {{'"', '"', &Text}, {'<', '>', &Icon}, {'(', ')', &Groups}, {'{', '}', &Actions}};
        const char open = reader.Peek();
        const auto* kind =
            std::find_if(std::begin(kinds), std::end(kinds), [open](const auto& k) { return k.open == open; });
        if (kind == std::end(kinds)) break;  // not a part of an item
        *kind->part = reader.Enclosed(kind->close);
        ++parts;
    }
    // An empty item gives -1, a type alone 0, and Switch Lamp <bulb> with its three parts 2.
    return parts - 1;
}
