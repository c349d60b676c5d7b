#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/combo_lists.h"

// The item lists of the second-generation dimmer link editor's combo boxes: levels, times and
// the quick values of the level lists' pop-up menu.

// Flags of a link level list.
inline constexpr int kD2LevelZero = 0x001;     // level 0
inline constexpr int kD2LevelLevels = 0x002;   // the levels 200..1
inline constexpr int kD2LevelReg = 0x004;      // "REG"
inline constexpr int kD2LevelAct = 0x008;      // "ACT"
inline constexpr int kD2LevelAddMissing = 0x010;
inline constexpr int kD2LevelOffCoding = 0x100;  // OFF value: bits 8-9 the OFF mode

// The items of a level list (colour-temperature texts on a colour link).
std::vector<ComboListItem> Dimm2LinkLevelItems(int flags, bool colour);
// The item data that stands for a value; with the OFF coding, OFF mode 0 is level 0 (on a colour
// link the item of level 1), 2 "REG" and 3 "ACT".
int Dimm2LinkLevelData(int value, int flags, bool colour);
// The text of an item added for a value the list lacks.
std::string Dimm2LinkLevelText(int data, bool colour);

// The items of a time list, longest first, data in tenths: mode 1 or 2 adds the long codes,
// mode 2 the codes of direct tenths; none above `largest`, no duplicates; then `extraText`
// (data 0) when given and, when its text is given, the channel-setup item (data 0xFFFFFF).
std::vector<ComboListItem> Dimm2LinkTimeItems(int mode, const std::string& extraText, const std::string& fromSetupText,
                                              int32_t largest);
// The text of a time inserted into a list that lacks it.
std::string Dimm2LinkTimeText(int32_t tenths);

// The quick values of the level lists' pop-up menu, in menu order: OFF, 10, 50, X (colour link
// only), 100 and REG.
inline constexpr int kD2QuickItems = 6;
// For each quick item, the index of the first list item whose data's low byte is its level; -1
// hides the item.
std::array<int, kD2QuickItems> Dimm2QuickValueItems(const std::vector<int>& itemData, bool colour);
