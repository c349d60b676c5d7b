#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/model/combo_lists.h"

// What the dimmer dialogs' time lists show: the manual-time list and the three lists of a ramp
// byte (rise and decay codes, or a DALI fade time). The gui's fillers apply the result to their
// combo boxes and labels; a list is refilled only when its cache key (kept on a label) changes.

// Flags of the manual-time list.
inline constexpr int kDimmManualShortCodes = 0x01;  // offer the shortest codes
inline constexpr int kDimmManualSelect = 0x02;      // select the current code
inline constexpr int kDimmManualCanFade = 0x04;     // the device fades: debug and beta rules
inline constexpr int kDimmManualColour = 0x08;      // a colour-temperature channel
inline constexpr int kDimmManualEnabled = 0x10;
inline constexpr int kDimmManualApplyEnabled = 0x20;

// Flags of the ramp lists.
inline constexpr int kDimmRampShortest = 0x01;  // the shortest code and "Auto"
inline constexpr int kDimmRampRiseDecay = 0x02; // rise and decay codes (and the "_/~~\_" item)
inline constexpr int kDimmRampFade = 0x04;      // fade times
inline constexpr int kDimmRampColour = 0x08;    // a colour-temperature channel
inline constexpr int kDimmRampEnabled = 0x10;
inline constexpr int kDimmRampApplyEnabled = 0x20;

// Item data of the fade list's "_/~~\_" item: the ramp byte of rise and decay 2 s.
inline constexpr int kDimmRampPresetItem = 16;

// A label with its list. `items` and the texts are set only when the list is refilled.
struct TDimmListPlan {
    std::string labelText;
    std::string hint;
    std::vector<ComboListItem> items;
    bool visible = false;
    std::optional<int> select;  // item data to select; -1 selects nothing
};

// The manual-time list of a channel. What the dialog shows now: the combo's and label's
// visibility and the cache key kept on the label.
struct TDimmManualTimePlan {
    int cacheKey = 0;
    bool refill = false;
    TDimmListPlan list;            // `visible` is left as the dialog has it
    std::optional<bool> enabled;   // label and combo
};
TDimmManualTimePlan PlanDimmManualTimeCombo(int Code, int Flags, int shownKey, bool comboVisible, bool labelVisible);

// The rise, decay and fade lists of a ramp byte Value (a fade code 0..15 when fading is
// offered, else rise code in bits 4-7 and decay code in bits 0-3).
struct TDimmRampPlan {
    int cacheKey = 0;
    bool refill = false;
    TDimmListPlan rise;
    TDimmListPlan decay;
    TDimmListPlan fade;
    std::optional<bool> enabled;   // every visible control
};
TDimmRampPlan PlanDimmRampCombos(int Value, int Flags, int shownKey);

// The ramp byte after the user chose the item with `itemData` in one of the three lists
// (negative: nothing chosen, -1). A rise item keeps the old decay code, a decay item the old rise
// code; a fade item gives its code, the "_/~~\_" item 0x33.
int DimmRampComboValue(int OldValue, int itemData);
