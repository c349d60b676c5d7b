/*
 * Converts the message filter between its stored lists of numbers and the hexadecimal texts a
 * dialog edits. Towards the dialog, lists are joined with ";"; on the way back each text is split
 * and read item by item, and values are paired with masks by position. Items that do not read keep
 * an empty place, which is what keeps later pairs aligned. The device lists are applied before the
 * message type lists, so a refusal of the latter leaves the former written.
 */
#include "core/workspace/message_filter_edit.h"

#include "core/model/hex_texts.h"
#include "core/model/view_filter.h"

namespace {

bool ReadHexItem(std::string_view item, uint32_t& value) {
    // Eight digits fill 32 bits exactly; a ninth would push the first one out.
    if (item.empty() || item.size() > 8) return false;
    uint32_t v = 0;
    for (char c : item) {
        uint32_t d = 0;
        if (c >= '0' && c <= '9') d = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') d = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') d = static_cast<uint32_t>(c - 'A' + 10);
        else return false;
        // Each digit moves the earlier ones up four bits: "1F" gives 1, then 0x1F.
        v = (v << 4) | d;
    }
    value = v;
    return true;
}

// The mask drops the sign bits that the cast of a negative value brings in: -1 with 0xFFFFFF and 6
// digits gives "FFFFFF".
template <typename T>
std::string JoinHex(const std::vector<T>& values, int digits, uint32_t mask) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ';';
        out += IntToHexStrAnsi(static_cast<uint32_t>(values[i]) & mask, digits);
    }
    return out;
}

// The values and masks that pair up at their places; false when a value read has no mask read.
template <typename T>
bool PairUp(const THexListRead& values, const THexListRead& masks, std::vector<T>& pairedValues,
            std::vector<T>& pairedMasks) {
    pairedValues.clear();
    pairedMasks.clear();
    for (size_t i = 0; i < values.Items.size(); ++i) {
        if (!values.Items[i]) continue;
        // Only places with a readable value need a mask. Values "A1;B2" with masks "FF" fail at
        // the second place, while masks "FF;FF;0F" pass and the third is dropped.
        if (i >= masks.Items.size() || !masks.Items[i]) return false;
        pairedValues.push_back(static_cast<T>(*values.Items[i]));
        pairedMasks.push_back(static_cast<T>(*masks.Items[i]));
    }
    return true;
}

}  // namespace

THexListRead ReadHexList(std::string_view text, uint32_t valueMask) {
    THexListRead result;
    std::vector<std::string_view> items;
    if (!text.empty() && text.front() == ';') {
        items.push_back(text);
    } else {
        // Empty items in the middle are kept: "A;;B" yields three, the second unreadable, so B
        // still pairs with the third mask.
        while (!text.empty()) {
            const size_t p = text.find(';');
            items.push_back(text.substr(0, p));
            if (p == std::string_view::npos) break;
            text.remove_prefix(p + 1);
        }
    }
    for (std::string_view item : items) {
        uint32_t v = 0;
        if (ReadHexItem(item, v)) {
            // Extra high digits are cut off, not refused: "1234567" with 0xFFFFFF is read as
            // 0x234567.
            result.Values.push_back(v & valueMask);
            result.Items.emplace_back(v & valueMask);
        } else {
            result.Bad.emplace_back(item);
            result.Items.emplace_back();
        }
    }
    return result;
}

TMessageFilterFields MessageFilterFieldsFrom(const TTOLKFilter& filter) {
    TMessageFilterFields f;
    f.Enabled = filter.Enabled;
    f.RefreshFilter = filter.RefreshFilter;
    f.CFGI_Enabled = filter.CFGI_Enabled;
    f.CFGI = filter.CFGI;
    f.DevID = JoinHex(filter.DevID, 6, 0xFFFFFF);
    f.DevIDMask = JoinHex(filter.DevIDMask, 6, 0xFFFFFF);
    f.DevID_Enabled = filter.DevID_Enabled;
    f.MsgType = JoinHex(filter.MsgType, 2, 0xFF);
    f.MsgTypeMask = JoinHex(filter.MsgTypeMask, 2, 0xFF);
    f.MsgType_Enabled = filter.MsgType_Enabled;
    f.WhiteBlack_Enabled = filter.WhiteBlack_Enabled;
    f.WhiteList = filter.WhiteList;
    f.BlackList = filter.BlackList;
    return f;
}

// The cast and mask bring negatives down to two digits: -1 gives "0xFF".
std::string CfgiHexLabel(int32_t value) { return "0x" + IntToHexStrAnsi(static_cast<uint32_t>(value) & 0xFF, 2); }

std::string ApplyMessageFilterFields(const TMessageFilterFields& fields, TTOLKFilter& filter,
                                     std::vector<std::string>& messages) {
    filter.Enabled = fields.Enabled;
    filter.CFGI = fields.CFGI;
    filter.CFGI_Enabled = fields.CFGI_Enabled;
    filter.RefreshFilter = fields.RefreshFilter;

    // The log filter and the settings file walk the values and their masks in step: a value
    // without a mask would be dropped from the filter unseen.
    const THexListRead ids = ReadHexList(fields.DevID, 0xFFFFFF);
    const THexListRead idMasks = ReadHexList(fields.DevIDMask, 0xFFFFFF);
    // Reported before pairing, so the messages are there even when the step is then refused.
    for (const std::string& bad : ids.Bad) messages.push_back("Neplatne ID : " + bad);
    for (const std::string& bad : idMasks.Bad) messages.push_back("Neplatna maska ID : " + bad);
    std::vector<int32_t> devIds;
    std::vector<int32_t> devIdMasks;
    // Pairing fills local lists, so returning here leaves both filter lists untouched.
    if (!PairUp(ids, idMasks, devIds, devIdMasks)) return "Rozdilna delka ID a Masky.";
    filter.DevID = std::move(devIds);
    filter.DevIDMask = std::move(devIdMasks);
    // An empty list switches this test off even when the field has it on.
    filter.DevID_Enabled = fields.DevID_Enabled && !filter.DevID.empty();

    // Cut to 8 bits here, so the later cast to uint8_t loses nothing.
    const THexListRead types = ReadHexList(fields.MsgType, 0xFF);
    const THexListRead typeMasks = ReadHexList(fields.MsgTypeMask, 0xFF);
    for (const std::string& bad : types.Bad) messages.push_back("Neplatny MsgType : " + bad);
    for (const std::string& bad : typeMasks.Bad) messages.push_back("Neplatny MsgType Mask : " + bad);
    std::vector<uint8_t> msgTypes;
    std::vector<uint8_t> msgTypeMasks;
    if (!PairUp(types, typeMasks, msgTypes, msgTypeMasks)) return "Rozdilna delka MsgType a Masky.";
    filter.MsgType = std::move(msgTypes);
    filter.MsgTypeMask = std::move(msgTypeMasks);
    filter.MsgType_Enabled = fields.MsgType_Enabled && !filter.MsgType.empty();

    filter.WhiteBlack_Enabled = fields.WhiteBlack_Enabled;
    filter.WhiteList = fields.WhiteList;
    filter.BlackList = fields.BlackList;
    return {};
}
