/*
 * Holds the working copy behind the lamp editor, so the engine's lamps stay untouched until Apply.
 * FormShow fills the copy and picks the first focus from the opening command; name, group and
 * address choices then change the copy alone. Apply compares it with the lamp and passes on the
 * differences, the address change first because it decides which slot receives the rest.
 */
#include "core/devices/dali/dali_lamp_edit.h"

#include <algorithm>

#include "core/devices/dali/dali_address_texts.h"
#include "core/devices/dali/dali_search.h"
#include "core/platform/code_page.h"

namespace {

constexpr uint32_t kTypeMask = 0x7F000000;
constexpr uint32_t kCmdMove = 0x04000000;
constexpr uint32_t kCmdReplace = 0x05000000;
constexpr uint32_t kCmdRename = 0x06000000;
constexpr uint32_t kCmdConfigure = 0x07000000;
constexpr uint32_t kCmdGroups = 0x02000000;
constexpr int32_t kGroups = 16;

// At most `units` UTF-16 code units, never half a character.
std::string CutName(const std::string& text, int32_t units) {
    std::u16string u = Utf8ToUtf16(text);
    if (static_cast<int32_t>(u.size()) <= units) return text;
    u.resize(static_cast<size_t>(units));
    // A cut may fall inside a surrogate pair; a leading half left at the end is dropped, making
    // the name one unit shorter.
    if (!u.empty() && u.back() >= 0xD800 && u.back() <= 0xDBFF) u.pop_back();
    return Utf16ToUtf8(u);
}

}  // namespace

TDaliLampEdit::TDaliLampEdit(TDALISEARCH& engine, int32_t lampIndex, uint32_t openingCmd)
    : EditLampIndex(lampIndex), LampConfigCmd(openingCmd), engine_(engine) {}

bool TDaliLampEdit::Known(int32_t i) const {
    const TDaliLamp* lamp = i >= 0 && i < kDaliLampGroup0 ? engine_.Lamp(i) : nullptr;
    return lamp && lamp->ConfigState != 0;
}

void TDaliLampEdit::LoadLampShadow() {
    shadowName.clear();
    shadowGroup = 0;
    shadowLock = false;
    // -1 means no address change is offered, 0 offered but nothing chosen, 1 move, 2 replace.
    shadowNewSAType = -1;
    shadowNewSAIndex = shadowNewSAIndex2 = -1;
    showGroups = false;
    EditSAAble = false;
    comboItems_.clear();
    const TDaliLamp* lamp = EditLampIndex >= 0 && EditLampIndex < kDaliLampGroup0 ? engine_.Lamp(EditLampIndex) : nullptr;
    if (!lamp) return;
    if (lamp->OldShortAddrValid()) {
        // A move into this slot is pending: the old address is shown and stays as it is.
        shadowNewSAType = 1;
        shadowSA = lamp->OldShortAddr;
        shadowNewSAIndex = EditLampIndex;
    } else {
        shadowSA = lamp->ShortAddr;
        // Stays false while a move is pending, which keeps Apply from sending another one.
        EditSAAble = true;
    }
    lamp->GetName(false, false, shadowName);
    shadowLock = lamp->LockShort;
    shadowGroup = static_cast<uint16_t>(lamp->Groups >> 8);
    for (int32_t i = 0; i < kDaliLampGroup0; ++i) {
        // The lamp's own slot is no useful target, but it stays listed when a pending move has it
        // selected.
        if (i == EditLampIndex && i != shadowNewSAIndex) continue;
        TComboItem item{i, {}};
        engine_.Lamp(i)->GetName(true, false, item.text);
        comboItems_.push_back(std::move(item));
    }
}

TDaliLampEdit::TFocus TDaliLampEdit::FormShow() {
    LoadLampShadow();
    switch (LampConfigCmd & kTypeMask) {
    case kCmdRename: return TFocus::Name;
    case kCmdConfigure: showGroups = true; return TFocus::Name;
    case kCmdMove:
    case kCmdReplace:
        showGroups = true;
        // A pending move has already set 1, which must not be reset.
        if (shadowNewSAType < 0) shadowNewSAType = 0;
        return TFocus::Address;
    default: return TFocus::Name;
    }
}

// A stored name longer than the usual limit raises the limit, so editing does not force it to be
// shortened.
int32_t TDaliLampEdit::NameLength() const {
    const TDaliLamp* lamp = engine_.Lamp(EditLampIndex);
    const auto stored = lamp ? static_cast<int32_t>(Utf8ToUtf16(lamp->Name).size()) : 0;
    return std::max(kNameLength, stored);
}

void TDaliLampEdit::SetName(const std::string& text) { shadowName = CutName(text, NameLength()); }

void TDaliLampEdit::OfferAddressChange() {
    showGroups = true;
    if (shadowNewSAType < 0) shadowNewSAType = 0;
}

void TDaliLampEdit::GroupClick(int32_t group) {
    // Replaces the whole mask, so a click leaves the lamp in exactly one group.
    if (group >= 0 && group < kGroups) shadowGroup = static_cast<uint16_t>(1u << group);
}

void TDaliLampEdit::ChooseAddress(int32_t index) {
    // Reset before the range check, so an invalid index withdraws an earlier choice.
    shadowNewSAType = 0;
    shadowNewSAIndex = shadowNewSAIndex2 = -1;
    if (index < 0 || index >= kDaliLampGroup0) return;
    shadowNewSAIndex = index;
    // The gear now at the chosen address needs a free one.
    shadowNewSAIndex2 = engine_.Lamp(index)->ConfigState > 1 ? engine_.GetFreeLampIndex(0, 2 * index + 1) : -1;
    shadowNewSAType = 1;
}

// Copies the name and groups of the gear being replaced. The engine leaves these in the target
// slot, so Apply finds no difference there unless they are edited afterwards.
void TDaliLampEdit::ReplaceClick() {
    if (!Known(shadowNewSAIndex)) return;
    const TDaliLamp& known = *engine_.Lamp(shadowNewSAIndex);
    known.GetName(false, false, shadowName);
    shadowGroup = known.GetGroups(false);
    shadowNewSAType = 2;
}

bool TDaliLampEdit::ReplaceVisible() const { return shadowNewSAType == 1 && Known(shadowNewSAIndex); }

bool TDaliLampEdit::GroupDrivesChannel(int32_t group) const {
    // DALI group addresses start at 0x80 in steps of two: group 3 is 0x86.
    return engine_.DaliACMB2 && engine_.DaliACMB2->GetLocalIDbyAddr(0x80 + 2 * group, true, true) != 0;
}

std::string TDaliLampEdit::Caption() const { return "Setup for control gear A" + std::to_string(EditLampIndex); }

std::string TDaliLampEdit::AddressText() const { return DaliAddrByteToText(shadowSA); }

std::string TDaliLampEdit::WarningText() const {
    std::string text;
    // Warns only if the chosen address has gear to displace and a slot was found for it, for
    // example "CG A5 >> A7".
    if (shadowNewSAType > 0 && shadowNewSAIndex >= 0 && shadowNewSAIndex2 >= 0) {
        text = "CG A" + std::to_string(shadowNewSAIndex) + " >> A" + std::to_string(shadowNewSAIndex2);
        if (shadowNewSAType == 2) text += " and clear name";
    }
    return text + "  ";
}

void TDaliLampEdit::Apply(bool withFlag) {
    if (!engine_.Lamp(EditLampIndex) || EditLampIndex >= kDaliLampGroup0) return;
    int32_t target = EditLampIndex;
    if (EditSAAble && shadowNewSAType > 0 && shadowNewSAIndex >= 0) {
        uint32_t word = 2 * static_cast<uint32_t>(shadowNewSAIndex) + 1;
        // Packs the second slot as an address byte in bits 8-15, with 0x100 as its low bit. Target
        // 5 and second slot 7 give 0x0F0B; without that bit the engine would ignore the
        // suggestion.
        if (shadowNewSAIndex2 >= 0) word |= 0x100 + (static_cast<uint32_t>(shadowNewSAIndex2) << 9);
        engine_.LampConfigCmd(EditLampIndex, word + (shadowNewSAType == 2 ? kCmdReplace : kCmdMove));
        // The lamp's data now lives in the target slot, so groups, name and lock must be compared
        // and set there.
        target = shadowNewSAIndex;
    }
    TDaliLamp& lamp = *engine_.Lamp(target);
    // Compared first, so an unchanged group sends no command; the factor 256 moves the mask to
    // bits 8-23.
    if (shadowGroup != lamp.GetGroups(false))
        engine_.LampConfigCmd(target, static_cast<uint32_t>(shadowGroup) * 256 + kCmdGroups);
    if (lamp.Name != shadowName) {
        lamp.SetName(shadowName);
        engine_.LampsChanged = true;
    }
    // withFlag forces the lock on; otherwise the loaded lock state is applied.
    if (withFlag) shadowLock = true;
    if (lamp.LockShort != shadowLock) {
        lamp.LockShort = shadowLock;
        engine_.LampsChanged = true;
    }
}
