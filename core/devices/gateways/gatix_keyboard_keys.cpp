/*
 * Edits a list of keyboard keys in memory and converts the emulator state to and from its data
 * word. Rows are loaded from the element's object 1, completed with codes and addresses from the
 * register map, changed by the add, delete and set methods, and written back in one go by Apply. A
 * code below 0 marks a free row, which is filled before the list grows and skipped on writing.
 * Codes are looked up before rows are added, so these methods do not create a second row for a
 * code.
 */
#include "core/devices/gateways/gatix_keyboard_keys.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/object.h"
#include "core/model/sub_channel.h"
#include "core/setup/typed_count.h"

namespace {

constexpr int32_t kKeyboardObjectIndex = 1;
constexpr int32_t kMaxCodeModbus = 19;
constexpr int32_t kMaxCode = 65535;
// The address column of a freshly added key until the map's addresses are put in.
constexpr int32_t kAddedAddressBase = 8000;
// The position is the combo item, so the order must stay one to four buttons although 104 is the
// lowest value.
constexpr std::array<int32_t, 4> kItemTypes = {kGatixKey1Button, kGatixKey2Buttons, kGatixKey3Buttons,
                                               kGatixKey4Buttons};

// A whole decimal number of the text; none for anything else.
std::optional<int64_t> Number(const std::string& text) {
    int64_t value = 0;
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "12a"; leading blanks fail as well.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

const TZ9GatixMBECfg& Emulators(const TZ9GatixCfgRegMap& map) { return map.MBObj[kGatixKeyboardObjType]; }

}  // namespace

void GatixKeyboardKeys::FillFromObject(const TTOLKObject* object1) {
    if (!object1) return;
    for (const TTOLKSubChannel* sub = object1->SubChannel.get(); sub; sub = sub->Next()) {
        if (sub->Code < 0) continue;
        // Rows whose code the object lacks stay as they are. If two sub-channels share a code, the
        // later one overwrites the row.
        const std::optional<size_t> found = FindCode(sub->Code);
        GatixKeyRow& row = found ? Rows[*found] : Rows.emplace_back();
        row.Code = sub->Code;
        row.Type = sub->Value();
        row.Desc = sub->Text();
        row.Addr.clear();
    }
}

// Addresses are set in a second pass, after the missing rows exist, so new and old rows are
// treated alike. With DataOffset 2000 and DataStep 4, code 3 gets "2012".
void GatixKeyboardKeys::UpdateKeyboardRows(const TZ9GatixCfgRegMap& map) {
    const TZ9GatixMBECfg& emulators = Emulators(map);
    for (int32_t code = 0; code < emulators.Count; ++code) {
        if (FindCode(code)) continue;
        GatixKeyRow* row = nullptr;
        for (GatixKeyRow& free : Rows) {
            if (free.Code < 0) {
                row = &free;
                break;
            }
        }
        // The pointer is used up before the next round, because a later emplace_back may move the
        // rows.
        if (!row) row = &Rows.emplace_back();
        *row = GatixKeyRow{code, kGatixKey4Buttons, "Z9EKBD_" + std::to_string(code + 1), {}};
    }
    for (GatixKeyRow& row : Rows) {
        row.Addr = row.Code < 0 || row.Code >= emulators.Count
                       ? "-"
                       : std::to_string(int64_t{emulators.DataOffset} + int64_t{row.Code} * emulators.DataStep);
    }
}

std::string GatixKeyboardKeys::ButtonsText(int32_t type) {
    // 105 gives 108 mod 4 = 0, so "1"; 104 gives 107 mod 4 = 3, so "4". Bits above the low byte do
    // not alter the result, and the unsigned cast keeps the remainder from going negative.
    return std::to_string(((static_cast<uint32_t>(type) + 3) % 4) + 1);
}

int32_t GatixKeyboardKeys::TypeItem(int32_t type) {
    for (size_t item = 0; item < kItemTypes.size(); ++item)
        if ((type & 0xFF) == kItemTypes[item]) return static_cast<int32_t>(item);
    return -1;
}

int32_t GatixKeyboardKeys::TypeOfItem(int32_t type, int32_t item) {
    if (item < 0 || item >= static_cast<int32_t>(kItemTypes.size())) return type;
    // Only the low byte is exchanged: 0x0268 with item 1 becomes 0x026A. TypeItem compares the
    // same byte, so it finds the item again.
    return (type & ~0xFF) + kItemTypes[static_cast<size_t>(item)];
}

std::array<std::string, 5> GatixKeyboardKeys::Cells(size_t r) const {
    if (r >= Rows.size()) return {};
    const GatixKeyRow& row = Rows[r];
    // A free row shows no code, hex or button cell, since its type is only a default.
    if (row.Code < 0) return {{{}, {}, {}, row.Desc, row.Addr}};
    return {std::to_string(row.Code), "#" + IntToHexStrAnsi(static_cast<uint32_t>(row.Code), 4), ButtonsText(row.Type),
            row.Desc, row.Addr};
}

std::optional<size_t> GatixKeyboardKeys::FindCode(int32_t code) const {
    for (size_t r = 0; r < Rows.size(); ++r)
        if (Rows[r].Code == code) return r;
    return std::nullopt;
}

int32_t GatixKeyboardKeys::MaxCode(bool modbusMode) { return modbusMode ? kMaxCodeModbus : kMaxCode; }

TTypedOutcome GatixKeyboardKeys::TakeCode(const std::string& typed, bool modbusMode, int32_t& code) {
    // Starts from the present code, so that it comes back unchanged when the text yields no
    // number. The limits of 0 to 65535 make the cast back lossless.
    int64_t taken = code;
    const TTypedOutcome outcome = TakeTypedCount(typed, 0, MaxCode(modbusMode), taken);
    code = static_cast<int32_t>(taken);
    return outcome;
}

// The code's range is not checked here; TakeCode is what limits it.
GatixKeyboardKeys::AddResult GatixKeyboardKeys::Add(int32_t code, const std::string& defName) {
    if (const std::optional<size_t> found = FindCode(code)) return AddResult{*found, false};
    // After the last row that holds a key.
    size_t at = 0;
    // Free rows between keys are passed over: codes 0, -1, 4, -1 give index 3, and that free row
    // is reused. Without a free row there the key goes to the end.
    for (size_t r = 0; r < Rows.size(); ++r)
        if (Rows[r].Code >= 0) at = r + 1;
    GatixKeyRow row{code, kGatixKey4Buttons, defName.empty() ? defName : defName + " " + std::to_string(code),
                    std::to_string(code + kAddedAddressBase)};
    if (at < Rows.size() && Rows[at].Code < 0) Rows[at] = std::move(row);
    else Rows.insert(Rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
    return AddResult{at, true};
}

std::optional<size_t> GatixKeyboardKeys::Delete(size_t r) {
    // An index out of range removes nothing and selects the last row.
    if (r >= Rows.size()) return Rows.empty() ? std::nullopt : std::optional<size_t>(Rows.size() - 1);
    Rows.erase(Rows.begin() + static_cast<std::ptrdiff_t>(r));
    if (Rows.empty()) return std::nullopt;
    return std::min(r, Rows.size() - 1);
}

bool GatixKeyboardKeys::Deletable(size_t r, bool modbusMode, const TZ9GatixCfgRegMap& map) const {
    if (r >= Rows.size()) return false;
    // In the Modbus mode UpdateKeyboardRows would create a row again for any code that has an
    // emulator, so deleting one would not last.
    return !modbusMode || Rows[r].Code >= Emulators(map).Count;
}

void GatixKeyboardKeys::SetType(size_t r, int32_t item) {
    if (r < Rows.size()) Rows[r].Type = TypeOfItem(Rows[r].Type, item);
}

void GatixKeyboardKeys::SetDesc(size_t r, const std::string& text) {
    if (r < Rows.size()) Rows[r].Desc = text;
}

bool GatixKeyboardKeys::Apply(TTOLKElement& element) const {
    TTOLKObject* object1 = element.ObjectOfIndex(kKeyboardObjectIndex);
    if (!object1) return false;
    // The object is looked up first, so a failure leaves the element untouched. Clearing before
    // writing is what makes deleted keys disappear from it.
    object1->ClearSubChannel();
    for (const GatixKeyRow& row : Rows)
        if (row.Code >= 0) object1->SetSubChannel(row.Code, row.Type, row.Desc);
    return true;
}

int32_t GatixKeyboardKeys::DataAddress(size_t r, bool addressColumn, const TZ9GatixCfgRegMap& map) const {
    if (r >= Rows.size()) return -1;
    const GatixKeyRow& row = Rows[r];
    if (row.Code < 0 || row.Code >= Emulators(map).Count) return -1;
    if (!addressColumn) return 0;
    const std::optional<int64_t> address = Number(row.Addr);
    // The number is the one the row shows, so it is only as current as the last address update. An
    // empty column, as FillFromObject leaves it, gives -1.
    return address && *address >= INT32_MIN && *address <= INT32_MAX ? static_cast<int32_t>(*address) : -1;
}

uint16_t GatixEkbdWord(const GatixEkbdState& state) {
    uint16_t word = 0;
    // Bits[0] is the 8 and Bits[3] the 1: with bits 8 and 2 set and Init on, the word is 0x1A.
    for (size_t i = 0; i < state.Bits.size(); ++i)
        if (state.Bits[i]) word = static_cast<uint16_t>(word | (8u >> i));
    if (state.Init) word |= 0x10;
    return word;
}

// Reverses GatixEkbdWord for the low five bits. Higher bits are dropped, so 0x3A comes back as
// 0x1A after a round trip.
GatixEkbdState GatixEkbdStateOf(uint16_t word) {
    GatixEkbdState state;
    for (size_t i = 0; i < state.Bits.size(); ++i) state.Bits[i] = (word & (8u >> i)) != 0;
    state.Init = (word & 0x10) != 0;
    return state;
}
