/*
 * Keeps a variable apart from its record while it is edited and writes it back on request.
 * FromRecord moves the decoded enumeration into List, where placeholders may stand among the
 * values; StoreTo filters them out, cuts the name to the space left and encodes the result. The
 * list methods share Items and Selected, and those that add, remove or set an item finish through
 * Normalize to keep both consistent.
 */
#include "core/devices/datanode/datix_var_edit.h"

#include <algorithm>
#include <utility>

#include "core/devices/datanode/datix_ansi_text.h"
#include "core/devices/datanode/datix_var_values.h"
#include "core/model/cfg_record.h"

namespace {

constexpr int32_t kMaxListItems = kDatixMaxEnumCount;
constexpr uint8_t kMsgByteMask = 0xFF;

// The bytes a name may take in the record beside everything else the variable writes.
int32_t NameRoom(TDatixVariable var) {
    // Encoding the variable without a name into a scratch record shows what the rest takes; -1
    // means that even this does not fit.
    var.Name.clear();
    TTOLKCfgRecord probe;
    if (!DatixEncodeVariable(var, probe)) return -1;
    return TTOLKCfgRecord::kMaxRecLen - (probe.GetHeaderLen() + 1 + static_cast<int32_t>(probe.iData.size()));
}

}  // namespace

uint32_t DatixEnumMsgValue(uint32_t value) {
    // The sign is tested before masking: 0xFFFFFFFF gives 0 and not 255, while 300 gives 44.
    if (static_cast<int32_t>(value) < 0) return 0;
    return value & kMsgByteMask;
}

TDatixVarEdit TDatixVarEdit::FromRecord(const TTOLKCfgRecord& rec) {
    TDatixVarEdit edit;
    edit.Var = DatixDecodeVariable(rec);
    // Must be read before the move below takes the entries away.
    edit.EnumChecked = !edit.Var.Enum.empty();
    edit.List.Items = std::move(edit.Var.Enum);
    edit.Var.Enum.clear();
    return edit;
}

void TDatixVarEdit::SetType(int32_t varType) {
    Var.VarType = varType;
    Var.InitValue = DatixVarPresetValue(varType, kDatixPresetInit);
    Var.MinValue = DatixVarPresetValue(varType, kDatixPresetMin);
    Var.MaxValue = DatixVarPresetValue(varType, kDatixPresetMax);
}

bool TDatixVarEdit::EnumShown(int32_t deviceFw) const {
    return DatixVarIsNumeric(Var.VarType) && deviceFw > kDatixEnumMinFw;
}

bool TDatixVarEdit::StoreTo(TTOLKCfgRecord& rec, int32_t deviceFw) const {
    TDatixVariable out = Var;
    out.Enum.clear();
    if (EnumActive(deviceFw)) {
        for (uint32_t v : List.Entries()) {
            if (static_cast<int32_t>(out.Enum.size()) == kDatixMaxEnumCount) break;
            out.Enum.push_back(Var.VarType == kDatixVarMSGID ? DatixEnumMsgValue(v) : v);
        }
    }
    // Measured once the enumeration is in place, since its bytes shorten the room for the name.
    const int32_t room = NameRoom(out);
    if (room < 0) return false;
    // The cut is made on the ANSI bytes because the record's limit counts those, not the
    // characters of the program text.
    std::string bytes = DatixTextToAnsi(out.Name);
    if (static_cast<int32_t>(bytes.size()) > room) {
        bytes.resize(static_cast<size_t>(room));
        out.Name = DatixAnsiToText(bytes);
    }
    if (!DatixEncodeVariable(out, rec)) return false;
    // Read back from the record, so the note also lacks leading characters that the encoder
    // dropped.
    rec.Note = DatixVarName(rec);
    return true;
}

// ---- the enumeration list ----

bool TDatixEnumList::IsPlaceholder(int32_t i) const {
    return i >= 0 && i < Count() && Items[static_cast<size_t>(i)] == kDatixEnumPlaceholder;
}

std::vector<uint32_t> TDatixEnumList::Entries() const {
    std::vector<uint32_t> entries;
    for (uint32_t v : Items)
        if (v != kDatixEnumPlaceholder) entries.push_back(v);
    return entries;
}

void TDatixEnumList::Normalize() {
    // At 31 items this changes nothing and the list may end in a real entry. An empty list gets a
    // placeholder, so the clamp below has at least one item.
    if (Count() > kMaxListItems - 1) Items.resize(kMaxListItems);
    else if (!IsTrailing(Count() - 1)) Items.push_back(kDatixEnumPlaceholder);
    Selected = std::clamp(Selected, 0, Count() - 1);
}

void TDatixEnumList::Insert() {
    if (!CanInsert()) return;
    // The selection lands on the new placeholder and the old item moves down; in a list of 31 the
    // last item drops out.
    Items.insert(Items.begin() + Selected, kDatixEnumPlaceholder);
    Normalize();
}

void TDatixEnumList::MoveUp() {
    if (!CanMoveUp()) return;
    std::swap(Items[static_cast<size_t>(Selected)], Items[static_cast<size_t>(Selected - 1)]);
    --Selected;
}

void TDatixEnumList::MoveDown() {
    if (!CanMoveDown()) return;
    std::swap(Items[static_cast<size_t>(Selected)], Items[static_cast<size_t>(Selected + 1)]);
    ++Selected;
}

void TDatixEnumList::Delete() {
    if (!CanDelete()) return;
    Items.erase(Items.begin() + Selected);
    Normalize();
}

void TDatixEnumList::SetSelectedValue(uint32_t value) {
    if (Selected < 0 || Selected >= Count()) return;
    // Noted before the write, because afterwards the item no longer counts as a placeholder.
    const bool trailing = IsTrailing(Selected);
    Items[static_cast<size_t>(Selected)] = value;
    Normalize();
    if (trailing) Selected = Count() - 1;
}

bool TDatixEnumList::DoubleClick() {
    if (IsReal(Selected)) return true;
    if (!IsTrailing(Selected)) return false;
    uint32_t value = 0;
    // Placeholders in between are skipped: after 5 and an open entry the new value is 6.
    for (int32_t i = Selected - 1; i >= 0; --i)
        if (IsReal(i)) {
            value = Items[static_cast<size_t>(i)] + 1;
            break;
        }
    Items.insert(Items.begin() + Selected, value);
    // Follows the placeholder that the insertion pushed down; if Normalize cuts it off at 31
    // items, the new last entry is selected instead.
    ++Selected;
    Normalize();
    return false;
}

void TDatixEnumList::SelectNext() {
    if (Selected < Count() - 1) ++Selected;
}
