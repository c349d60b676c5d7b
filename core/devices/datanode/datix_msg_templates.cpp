/*
 * Offers ready-made message templates as list items and writes a chosen one into a record. The
 * content travels inside the item's text: adding an item appends header and data as hex behind a
 * mark, and applying it finds the mark and decodes what follows. The wide gap of blanks separates
 * the caption from that hidden part. Adding and applying must therefore agree on the mark and the
 * "#" separators.
 */
#include "core/devices/datanode/datix_msg_templates.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "core/devices/datanode/datix_ansi_text.h"
#include "core/model/cfg_record.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"

namespace {

constexpr std::string_view kItemMark = "#WD:";
constexpr size_t kCaptionGap = 36;
// 250 hex digits make 125 bytes, the size of the buffer in BytesOf.
constexpr size_t kMaxDataHexChars = 250;
// The header length counts one byte besides the header data, hence the 1 taken off here and added
// again before SetHeaderLen.
constexpr int32_t kMaxHeaderBytes = TTOLKCfgRecord::kMaxHeaderLen - 1;
constexpr int32_t kMaxDataBytes = static_cast<int32_t>(kMaxDataHexChars / 2);

struct BuiltIn {
    int32_t key;
    std::string_view caption;  // empty: the "none" entry's language text
    std::string_view data;
};

// Keys 1 and 2 are texts; the projector commands are hex ("#...") or ASCII with CR/LF.
constexpr std::array<BuiltIn, 12> kBuiltIns = {{
    {kDatixMsgTemplateNone, "", ""},
    {kDatixMsgTemplateHello, "Hello World!", "Hello World!"},
    {kDatixMsgTemplateCzech, "(CZ)", "(CZ)Příliš žluťoučký kůň úpěl ďábelské ódy."},
    {kDatixMsgTemplateNec, "- NEC", "#039400000097"},
    {10002, "- SONY", "#A90113010000139A"},
    {10003, "- HITACHI", "#BEEF030600C2FF020090100000"},
    {kDatixMsgTemplateEpson, "- EPSON", "LAMP?\r\n"},
    {10005, "- PANASONIC", "#0241445A5A3B5124313A3103"},
    {10006, "- CANON", "GET=LAMPCOUNTER\r"},
    {10007, "- BENQ", "\r*Itim=?#\r"},
    {10008, "- OPTOMA", "#7E303031303820320D"},
    {10009, "- VIVITEK", "#7E714C0D"},
}};
// Counts from the front of kBuiltIns, so the entries for receive templates must stay first in the
// table.
constexpr size_t kRxBuiltIns = 3;

// "#0394" passes as "0394", while "GET" is converted to "474554".
std::string HexOf(std::string_view text) {
    if (!text.empty() && text[0] == '#') return std::string(text.substr(1));
    return BytesToHexAnsiAll(DatixTextToAnsi(text), "");
}

// The bytes of the hex pairs, at most `maxBytes`.
std::string BytesOf(std::string_view hex, int32_t maxBytes) {
    std::array<uint8_t, kMaxDataBytes> buf{};
    // The smaller limit keeps the decoding inside buf whatever the caller asks for.
    const int n = HexTextToBytes(hex, buf, false, std::min(maxBytes, kMaxDataBytes));
    return std::string(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(std::max(n, 0)));
}

// The pointer leads into the vector and holds only until the list changes; null means the key is
// absent.
const ComboListItem* ItemOf(const std::vector<ComboListItem>& items, int32_t key) {
    const auto found = std::find_if(items.begin(), items.end(), [&](const ComboListItem& i) { return i.data == key; });
    return found == items.end() ? nullptr : &*found;
}

}  // namespace

// With an empty header, "Hello" as data ends the item's text with "#WD:##48656C6C6F". An existing
// key keeps its position in the list and only its text changes.
int32_t AddMsgTemplateItem(std::vector<ComboListItem>& items, int32_t key, std::string_view caption,
                           std::string_view dataText, std::string_view headerText) {
    std::string text(caption);
    text.append(kCaptionGap, ' ');
    text += std::string(kItemMark) + "#" + HexOf(headerText) + "#" + HexOf(dataText);
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].data != key) continue;
        items[i].text = std::move(text);
        return static_cast<int32_t>(i);
    }
    items.push_back({std::move(text), key});
    return static_cast<int32_t>(items.size()) - 1;
}

int32_t ApplyMsgTemplateItem(const std::vector<ComboListItem>& items, int32_t key, TTOLKCfgRecord* rec) {
    const ComboListItem* item = ItemOf(items, key);
    if (!rec || !item) return -1;
    // The first mark counts, so a caption must not contain "#WD:" itself.
    const size_t mark = item->text.find(kItemMark);
    if (mark == std::string::npos) return -1;
    const std::string_view rest = std::string_view(item->text).substr(mark + kItemMark.size());
    // The part after the mark opens with its own "#"; the next one ends the header.
    const size_t from = !rest.empty() && rest[0] == '#' ? 1 : 0;
    // Searching from behind the opening "#" lets an empty header work: in "##4865" the split is at
    // 1, the header is empty and the data is "4865".
    const size_t split = rest.find('#', from);
    if (split == std::string_view::npos) return -1;
    const std::string header = BytesOf(rest.substr(from, split - from), kMaxHeaderBytes);
    const std::string data = BytesOf(rest.substr(split + 1, kMaxDataHexChars), kMaxDataBytes);
    // The data first: the new header always fits beside it, the old one might not.
    const auto* dataBytes = reinterpret_cast<const uint8_t*>(data.data());
    if (!rec->WriteData(std::span<const uint8_t>(dataBytes, data.size()), static_cast<int32_t>(data.size())))
        return -1;
    if (!rec->SetHeaderLen(1 + static_cast<int32_t>(header.size()))) return -1;
    // The header bytes go in after SetHeaderLen has made room for them.
    for (size_t i = 0; i < header.size(); ++i) rec->SetHeaderData(static_cast<int32_t>(i), static_cast<uint8_t>(header[i]));
    return rec->iRecLen;
}

// The "none" entry also passes through AddMsgTemplateItem, so it carries a mark with empty header
// and data, and applying it writes an empty template.
std::vector<ComboListItem> DatixMsgTemplateItems(const LanguageDocument* doc, bool forTx) {
    std::vector<ComboListItem> items;
    const size_t count = forTx ? kBuiltIns.size() : kRxBuiltIns;
    for (size_t i = 0; i < count; ++i) {
        const BuiltIn& b = kBuiltIns[i];
        const std::string caption =
            b.caption.empty() ? LngText(doc, "ObjData/Msgs/AddTempNone") : std::string(b.caption);
        AddMsgTemplateItem(items, b.key, caption, b.data, "");
    }
    return items;
}
