/*
 * Turns a parameter key and the device context into the value list of a write link, and answers
 * where in that list a stored value or the "<" jump lands. Build collects the table rows that
 * match the key at the context's version, adds their measured and transmitter items in a first
 * pass and their plain values in a second. IndexOf and Rounder then work on that finished list.
 * They rely on the item data keeping the value in bits 7-0 and on the special items standing in
 * front.
 */
#include "core/devices/lightreg/regli_write_cfg_values.h"

#include <algorithm>

#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/regli_texts.h"
#include "core/model/device_floats.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/time_codes.h"

namespace {

// In both keys the write kind is 2 and the sub-index 0; the parameter addresses are 9 and 4.
constexpr uint32_t kMinLevelKey = 0x20090000;
constexpr uint32_t kAutoSetupKey = 0x20040000;
constexpr int32_t kFirmwareAutoDimm = 304;  // below it the automatic dimm setup is reserved
constexpr int32_t kPermanent = 255;
constexpr int32_t kLowestLuxCode = 16;
constexpr int32_t kHighestLuxCode = 248;

// Targets of the "<" jumps: the limit a target code at or above each threshold falls back to.
constexpr int32_t kTimeThresholds[] = {47, 65, 75, 95, 118};
// One entry more than the thresholds: entry 0 serves codes below the first threshold, entry i + 1
// repeats threshold i.
constexpr int32_t kTimeSteps[] = {0, 47, 65, 75, 95, 118};
constexpr int32_t kLuxThresholds[] = {84, 153, 160, 176, 192};
constexpr int32_t kLuxSteps[] = {0, 84, 153, 160, 176, 192};

std::string L(std::string_view key) { return LngText(nullptr, key); }

std::string LuxText(int32_t code) { return ByteFloatToStr(code) + " lx"; }

// The first light code whose value reaches the lux.
int32_t LuxCode(double lux) {
    // Scanning upwards makes the text round up to a code that reaches the lux; a lux that no code
    // reaches ends at 248.
    for (int32_t c = 0; c <= kHighestLuxCode; ++c)
        if (ByteFloatToFloat(c) >= lux) return c;
    return kHighestLuxCode;
}

std::string TimeText(int32_t value, uint32_t subType) {
    // Tested before the sub-type, so 255 reads as permanent in the linear scales too and is never
    // multiplied.
    if (value == kPermanent) return L("Regli/Config/TimePermanently");
    int32_t tenths;
    switch (subType) {
        // Everything is brought to tenths of a second: 90 in sub-type 0x2000 gives 900 (90 s), 5
        // in 0x3000 gives 3000 (5 min).
        case 0x2000: tenths = value * 10; break;
        case 0x3000: tenths = value * 600; break;
        default: tenths = TimeCodeToTenths(static_cast<uint8_t>(value), 1, 0); break;
    }
    // Durations below a minute have no unit of their own.
    return SecondsToTimeText(tenths / 10.0, tenths % 10 != 0 ? 1 : 0, false) + (tenths < 600 ? " s" : "");
}

std::string AutoSetupText(int32_t mode, int32_t fwVer) {
    static const char* const kModes[] = {"AutoFull", "AutoLeave", "AutoLeaveN", "AutoDimm",
                                         "AutoOff",  "AutoOffLow", "AutoOffNormal", "AutoOffDimm"};
    // Keeps the index inside kModes; a mode outside 0-7 shows as its bare number.
    if (mode < 0 || mode > 7) return std::to_string(mode);
    std::string text = L(std::string("Regli/Config/") + kModes[mode]);
    if (mode == 3 && fwVer < kFirmwareAutoDimm) text += " reserve";
    return std::to_string(mode) + ": " + text;
}

std::string SourceText(int32_t source, uint32_t subType, const TRegliWriteCfgContext& ctx) {
    // SensText may be unset, and calling an empty std::function throws, hence the test; an empty
    // text gets the general wording.
    std::string condition = ctx.SensText ? ctx.SensText(-1) : std::string();
    if (condition.empty()) condition = L("Regli/Control/SpecialWriteCfg/TxValue");
    std::string text = L("Regli/Control/SpecialWriteCfg/ValueFromTx") + " " + condition;
    // Source 3 is the transmitter's state as a whole, 2 and 1 the highest and lowest byte of its value.
    int32_t max = 255;
    if (source == 2) text += " - " + L("Base/Sens/AV/HighestByte");
    else if (source == 1) text += " - " + L("Base/Sens/AV/LowestByte");
    else if ((ctx.SensInputType & 0xF00) == 0) max = 15;
    text += " (0-" + std::to_string(max) + ")";
    // The suffix tells how the regulator scales the transmitted value, so a sub-type without
    // scaling adds nothing.
    switch (subType >> 12) {
        case 1: text += " >> x 10 lux"; break;
        case 2: text += " >> x 1 s"; break;
        case 3: text += " >> x 1 min"; break;
        case 5: text += " >> V-100 (-50%..+50%)"; break;
        default: break;
    }
    return text;
}

// Appends items but drops one whose data is already listed, so where rows overlap the first text
// added stays. It holds a reference, so the list must outlive it.
class TBuilder {
public:
    TBuilder(std::vector<ComboListItem>& items) : items_(items) {}
    void Add(std::string text, uint32_t data) {
        for (const ComboListItem& item : items_)
            if (static_cast<uint32_t>(item.data) == data) return;
        items_.push_back({std::move(text), static_cast<int>(data)});
    }

private:
    std::vector<ComboListItem>& items_;
};

// The plain values of one row.
void AddPlain(TBuilder& add, uint32_t key, const TRegliWriteCfgRow& row, const TRegliWriteCfgContext& ctx) {
    // Kind and sub-type go into every item's data, so equal values of rows that differ in them
    // stay separate items.
    const uint32_t bits = row.Flags & (rwcKindMask | rwcSubTypeMask);
    const uint32_t subType = row.Flags & rwcSubTypeMask;
    // Limits of 0x000A6400, for example, give the lowest value 10 and the highest 100.
    const int32_t highest = static_cast<int32_t>((row.Limits >> 8) & 0xFF);
    const int32_t lowest = static_cast<int32_t>((row.Limits >> 16) & 0xFF);
    const auto value = [&](std::string text, int32_t v) { add.Add(std::move(text), bits | static_cast<uint32_t>(v)); };
    switch (TRegliWriteCfgTable::RowType(row)) {
        case TRegliWriteCfgType::Curve: {
            // Each regulator has two curves. Six or more objects give four regulators, values 7 to
            // 0; five objects give two, listed as 2, 3, 0, 1 with the texts of levels 218, 219,
            // 216, 217.
            const int32_t count = ctx.ObjectCount < 5 ? 1 : ctx.ObjectCount == 5 ? 2 : 4;
            for (int32_t r = count; r >= 1; --r) {
                value(RegliOutLevelText(216 + 2 * r - 2, true), 2 * r - 2);
                value(RegliOutLevelText(216 + 2 * r - 1, true), 2 * r - 1);
            }
            break;
        }
        case TRegliWriteCfgType::OutLevel:
            // These levels lie outside the row's own range: 215 down to 208 with the
            // four-regulator feature, else 209 and 208. The minimum level parameter does not get
            // them.
            if (ctx.Regli29Used && (key & rwcKeyMask) != kMinLevelKey) {
                const int32_t top = (ctx.Features & lf2FourLR) != 0 ? 3 : 0;
                for (int32_t r = top; r >= 0; --r) {
                    value(RegliOutLevelText(209 + 2 * r, true), 209 + 2 * r);
                    value(RegliOutLevelText(208 + 2 * r, true), 208 + 2 * r);
                }
            }
            for (int32_t v = highest; v >= lowest; --v) value(LevelToPercentText(v), v);
            break;
        case TRegliWriteCfgType::Percent:
            for (int32_t v = highest; v >= lowest; --v) {
                if (subType == 0x4000) value(LevelToPercentText(v), v);
                else if (v > 127) value(LevelToPercentText((v & 0x7F) + 73), v);
                else value(std::to_string(v), v);
            }
            break;
        case TRegliWriteCfgType::Offset:
            // The row's limits are not used here. Bit 7 is the sign, so minus 50 is stored as 178;
            // +0 and -0 have different data and both stay listed.
            for (int32_t v = 100; v >= 0; --v) value("+" + LevelToPercentText(v), v);
            for (int32_t v = 0; v <= 100; ++v) value("-" + LevelToPercentText(v), v | 0x80);
            // 254 and 255 lie above the largest negative offset, 228, so they cannot collide with
            // one.
            if (ctx.Regli29Used) {
                value("Fix: " + L("Regli/Config/MinLevel"), 254);
                value("Fix: " + LevelToPercentText(0), 255);
            }
            break;
        case TRegliWriteCfgType::Time:
            for (int32_t v = highest; v >= lowest; --v) value(TimeText(v, subType), v);
            break;
        case TRegliWriteCfgType::Mode:
            // The mask drops the sub-index, so the mode names apply to every sub-index of the
            // automatic setup address.
            for (int32_t v = highest; v >= lowest; --v)
                value((key & 0xFFFF0000u) == kAutoSetupKey ? AutoSetupText(v, ctx.FWVer) : std::to_string(v), v);
            break;
        case TRegliWriteCfgType::Lux:
            // In this sub-type the value counts tens of lux: 5 is looked up as 50 lux for the
            // text, while the item still stores 5. Otherwise the value is itself a light code, and
            // the fixed range 16-248 replaces the row's limits.
            if (subType == 0x1000) {
                for (int32_t v = highest; v >= lowest; --v) value(LuxText(LuxCode(v * 10.0)), v);
            } else {
                for (int32_t v = kHighestLuxCode; v >= kLowestLuxCode; --v) value(LuxText(v), v);
            }
            break;
        case TRegliWriteCfgType::Number:
            for (int32_t v = highest; v >= lowest; --v) value(std::to_string(v), v);
            break;
    }
}

// The code of an item for the jumps.
int32_t Code(const ComboListItem& item) { return item.data & 0xFF; }

// The first item from `from` on whose code is not above the step of the target's code.
int StepDown(const std::vector<ComboListItem>& items, int from, int32_t targetCode, const int32_t (&thresholds)[5],
             const int32_t (&steps)[6]) {
    // For time code 117 the last threshold reached is 95, so the search stops at the first item
    // with code 95 or less. If none is that low, the last item is taken.
    int32_t limit = steps[0];
    for (size_t i = 0; i < 5; ++i)
        if (targetCode >= thresholds[i]) limit = steps[i + 1];
    for (int i = from; i < static_cast<int>(items.size()); ++i)
        if (Code(items[static_cast<size_t>(i)]) <= limit) return i;
    return static_cast<int>(items.size()) - 1;
}

}  // namespace

TRegliWriteCfgValues TRegliWriteCfgValues::Build(uint32_t key, const TRegliWriteCfgContext& ctx) {
    TRegliWriteCfgValues out;
    // Callers may pass a full write key; the bits that do not name the parameter would defeat the
    // comparison below.
    key &= rwcKeyMask;
    std::vector<const TRegliWriteCfgRow*> rows;
    // Key 0 is ruled out explicitly because the empty row 0 has that key too.
    for (const TRegliWriteCfgRow& row : TRegliWriteCfgTable::Rows())
        if (key != 0 && TRegliWriteCfgTable::RowVersion(row) <= ctx.SpecialVersion && TRegliWriteCfgTable::RowKey(row) == key)
            rows.push_back(&row);
    if (rows.empty()) return out;
    // The first row decides the type Rounder works with, while AddPlain follows the type of each
    // row.
    out.Type = TRegliWriteCfgTable::RowType(*rows.front());
    TBuilder add(out.Items);
    for (const TRegliWriteCfgRow* row : rows) {
        const uint32_t kind = row->Flags & rwcKindMask;
        const uint32_t subType = row->Flags & rwcSubTypeMask;
        if ((row->Flags & rwcApply) != 0) out.ApplyOffered = true;
        if ((row->Flags & rwcMeasured) != 0 && kind == 0x10000000)
            add.Add(L("Regli/Control/SpecialWriteCfg/MeasValue"), kind | rwcMeasured | subType);
        const int32_t sources = static_cast<int32_t>((row->Flags & rwcFromTxMask) >> 10);
        // Each source needs all its bits: a field of 3 offers sources 3, 2 and 1, a field of 2
        // only source 2.
        for (const int32_t source : {3, 2, 1})
            if ((sources & source) == source)
                add.Add(SourceText(source, subType, ctx), kind | subType | (static_cast<uint32_t>(source) << 10));
    }
    for (const TRegliWriteCfgRow* row : rows) AddPlain(add, key, *row, ctx);
    return out;
}

int TRegliWriteCfgValues::IndexOf(uint32_t key, int32_t value) const {
    // The address is not part of the item data, so the list must have been built for the same
    // parameter.
    const uint32_t bits = key & rwcValueKeyMask;
    // Measured and transmitter items carry no value of their own.
    const uint32_t data = IsPlain(static_cast<int32_t>(bits)) ? bits | (static_cast<uint32_t>(value) & 0xFF) : bits;
    for (size_t i = 0; i < Items.size(); ++i)
        if (static_cast<uint32_t>(Items[i].data) == data) return static_cast<int>(i);
    return -1;
}

int TRegliWriteCfgValues::Rounder(int chosen) const {
    const int count = static_cast<int>(Items.size());
    if (count == 0) return -1;
    // The jump starts from the item after the chosen one; with none chosen, or from the last item,
    // it wraps to the top.
    int target = chosen + 1;
    if (chosen < 0 || target >= count) target = 0;
    int firstPlain = -1;
    // Only items before the target are searched, so a target that is a special item or the first
    // plain value is returned unchanged.
    for (int i = 0; i < target; ++i)
        if (IsPlain(Items[static_cast<size_t>(i)].data)) {
            firstPlain = i;
            break;
        }
    if (firstPlain < 0) return target;
    const int32_t code = Code(Items[static_cast<size_t>(target)]);
    switch (Type) {
        case TRegliWriteCfgType::Time: return StepDown(Items, firstPlain, code, kTimeThresholds, kTimeSteps);
        case TRegliWriteCfgType::Lux: return StepDown(Items, firstPlain, code, kLuxThresholds, kLuxSteps);
        default: {
            // Jumps go by quarters of the plain values, rounded up to the next mark. With 101
            // plain items and no others, the step is 25, and index 0 leads to 25, then 50, 75 and
            // 100. The lower bound of 1 prevents a division by zero on short lists.
            const int step = std::max(1, (count - firstPlain) / 4);
            const int next = firstPlain + (target - firstPlain + step - 1) / step * step;
            return std::min(next, count - 1);
        }
    }
}
