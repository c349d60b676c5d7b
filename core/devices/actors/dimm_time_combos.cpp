/*
 * Works out what the time lists of a dimmer channel should show, without touching any control. The
 * two plan functions return items, selection and visibility; texts and items are filled in only
 * when the cache key differs from the caller's shownKey, while the selection follows the current
 * value. In a ramp byte, values up to 15 can be one fade code, and larger ones are a rise code in
 * the high half and a decay code in the low half. DimmRampComboValue turns a chosen item back into
 * that byte.
 */
#include "core/devices/actors/dimm_time_combos.h"

#include "core/devices/actors/dimm_time_lists.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"

namespace {

// Cache keys stay clear of the tags dialogs use for their own purposes.
constexpr int kCacheKeyBase = 123456;
// Larger than the four flag bits in the key, so keys with and without it cannot coincide.
constexpr int kManualShortCodeKey = 100;
constexpr int kManualShortCodes = 4;
constexpr int kLastCode = kDimmRampCodes - 1;
// Bits 8 to 15 of an item's data tell which bits of the old ramp byte survive: 0xF00 keeps the low
// half (decay), 0xF000 the high half (rise).
constexpr int kRiseItem = 0xF00;
constexpr int kDecayItem = 0xF000;
constexpr int kPresetRamp = 0x33;
// On a colour channel the shortest codes are for developers (or kept when in use).
constexpr int kShortColourCodes = 2;

bool DeveloperView() { return DbgFcnOn() || GetDbgMode() != 0; }

int LowestManualCode(int Flags) {
    // Tested first, so a device that can fade is not offered code 0 even when the short codes are
    // flagged.
    if (Flags & kDimmManualCanFade) return DbgFcnOn() ? 1 : BetaFcnOn() ? 2 : 4;
    return (Flags & kDimmManualShortCodes) ? 0 : 4;
}

int LowestRampCode(int Flags) {
    if (Flags & kDimmRampFade) return DbgFcnOn() ? 1 : 2;
    return (Flags & kDimmRampShortest) ? 0 : 1;
}

// Rise or decay codes from 15 down; `inUse` is the code Value holds, -1 when Value holds none.
std::vector<ComboListItem> RampItems(int lowest, bool colour, int inUse, int firstData, int step) {
    std::vector<ComboListItem> items;
    for (int i = kLastCode; i >= lowest; --i) {
        // The code in use stays in the list, otherwise the current setting could not be shown as
        // selected.
        if (colour && i <= kShortColourCodes && !DeveloperView() && i != inUse) continue;
        // Rise code 5 gets data 0xF00 + 5 * 16 = 0xF50, decay code 5 gets 0xF000 + 5 = 0xF005.
        items.push_back({DimmRampTimeText(i), firstData + i * step});
    }
    return items;
}

bool HoldsUnofferedAuto(int Value, int Flags) {
    return Value == 0 && (Flags & kDimmRampFade) && !(Flags & kDimmRampShortest);
}

std::vector<ComboListItem> FadeItems(int Value, int Flags) {
    const bool colour = (Flags & kDimmRampColour) != 0;
    std::vector<ComboListItem> items;
    if (Flags & kDimmRampRiseDecay) items.push_back({"_/~~\\_", kDimmRampPresetItem});
    // Stops at 1 because code 0 has its own item, whose text depends on the flags.
    for (int code = kDimmFadeCodes - 1; code >= 1; --code) {
        if (colour && code <= kShortColourCodes && !DeveloperView() && code != Value) continue;
        items.push_back({DimmFadeTimeText(code), code});
    }
    if (Flags & kDimmRampShortest) items.push_back({(Flags & kDimmRampFade) ? "Auto" : "-", 0});
    // A device that holds code 0 where the list does not offer it shows it as read, in
    // parentheses as the manual list shows its codes kept, never as an empty box.
    else if (HoldsUnofferedAuto(Value, Flags)) items.push_back({"(Auto)", 0});
    return items;
}

}  // namespace

TDimmManualTimePlan PlanDimmManualTimeCombo(int Code, int Flags, int shownKey, bool comboVisible, bool labelVisible) {
    TDimmManualTimePlan plan;
    plan.cacheKey = kCacheKeyBase + (Flags & 15) + (Code < kManualShortCodes ? kManualShortCodeKey : 0);
    plan.refill = plan.cacheKey != shownKey;
    plan.list.visible = comboVisible;
    if (plan.refill) {
        plan.list.labelText = LngText(nullptr, "Dimm/Config/Manual");
        plan.list.hint = LngText(nullptr, (Flags & kDimmManualColour) ? "Dimm/Config/ManualColorHint"
                                                                       : "Dimm/Config/ManualPowerHint");
        const int lowest = LowestManualCode(Flags);
        // The code in use is added even below the lowest one offered: with code 2 and a limit of 4
        // the list holds 15 to 4 and then 2.
        for (int i = kLastCode; i >= 0; --i)
            if (i == Code || i >= lowest) plan.list.items.push_back({DimmManualTimeText(i), i});
    }
    if ((Flags & kDimmManualSelect) && comboVisible) plan.list.select = Code < 0 ? -1 : Code;
    if (Flags & kDimmManualApplyEnabled) plan.enabled = (Flags & kDimmManualEnabled) != 0 && labelVisible;
    return plan;
}

TDimmRampPlan PlanDimmRampCombos(int Value, int Flags, int shownKey) {
    TDimmRampPlan plan;
    plan.cacheKey = kCacheKeyBase + (Flags & 15) + (HoldsUnofferedAuto(Value, Flags) ? kManualShortCodeKey : 0);
    plan.refill = plan.cacheKey != shownKey;
    // Without the fade flag a small value is still a pair, such as 0x05 for rise 0 and decay 5.
    const bool fadeCode = (Flags & kDimmRampFade) && Value <= kLastCode;
    if (plan.refill) {
        const bool colour = (Flags & kDimmRampColour) != 0;
        const int lowest = LowestRampCode(Flags);
        const bool pair = Value > kLastCode;
        plan.rise.labelText = LngText(nullptr, "Dimm/Config/Rise");
        plan.decay.labelText = LngText(nullptr, "Dimm/Config/Decay");
        plan.fade.labelText = LngText(nullptr, "Dimm/Config/FadeTime");
        plan.fade.hint = LngText(nullptr, "Dimm/Config/FadeTimeHint");
        plan.rise.items = RampItems(lowest, colour, pair ? (Value >> 4) & 0xF : -1, kRiseItem, 16);
        plan.decay.items = RampItems(lowest, colour, pair ? Value & 0xF : -1, kDecayItem, 1);
        plan.fade.items = FadeItems(Value, Flags);
    }
    plan.fade.visible = (Flags & kDimmRampFade) != 0;
    // A pair has no fade time of its own, so the fade list then stands on the preset item and the
    // rise and decay lists show the codes.
    if (plan.fade.visible) plan.fade.select = fadeCode ? Value : kDimmRampPresetItem;
    plan.rise.visible = plan.decay.visible = (Flags & kDimmRampRiseDecay) != 0 && !fadeCode;
    if (plan.rise.visible) {
        // Rebuilds the data given by RampItems: 0x35 selects 0xF30 for rise and 0xF005 for decay.
        plan.rise.select = Value < 0 ? -1 : (Value & 0xF0) | kRiseItem;
        plan.decay.select = Value < 0 ? -1 : (Value & 0x0F) | kDecayItem;
    }
    if (Flags & kDimmRampApplyEnabled) plan.enabled = (Flags & kDimmRampEnabled) != 0;
    return plan;
}

int DimmRampComboValue(int OldValue, int itemData) {
    if (itemData < 0) return -1;
    if (itemData == kDimmRampPresetItem) return kPresetRamp;
    // With the old value 0x35, rise item 0xF70 keeps 0x05 and gives 0x75, and decay item 0xF002
    // keeps 0x30 and gives 0x32. A fade code has no upper bits, so it replaces the whole byte.
    return ((OldValue & (itemData >> 8)) | itemData) & 0xFF;
}
