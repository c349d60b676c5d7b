#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The item lists of the two standard combo boxes of device values: durations of
// the device time codes, and dimmer levels. Each item carries an integer.

struct ComboListItem {
    std::string text;
    int data = 0;
};

// A duration of `tenths` as the time combo box shows it ("1:30.0", "45.0 s").
std::string TimeComboText(int32_t tenths);

// Durations of the time codes in tenths of a second, longest first: with a
// non-zero mode the long codes 254..192, the table codes 127..1, with a mode
// above 1 the codes 191..129; none above `maxTenths` (no limit when it is 0 or
// less); `extraText`, when given, last with data 0.
std::vector<ComboListItem> TimeCodeComboItems(int mode, std::string_view extraText, int32_t maxTenths);

// Flag bits of the dimmer level combo box.
enum DimLevelComboFlags : int {
    dlfLevel0 = 0x0001,      // a level 0 item
    dlfLevels = 0x0002,      // the levels 200..1
    dlfReg = 0x0004,         // a REG item
    dlfAct = 0x0008,         // an ACT item
    dlfAddMissing = 0x0010,  // a value not in the list is added
    dlfKindMask = 0x00C0,    // level kind of the texts
    dlfOffset = 0x0100,      // items carry level + 256, REG 764, ACT 1022
    dlfPwrOnBox = 0x1000,    // power-on list: the "box" item (512)
    dlfPwrOn200 = 0x2000,    // power-on list: level 200 (456)
    dlfPwrOnLevels = 0x4000, // power-on list: levels 199..1 and level 0
    dlfPwrOnPrefix = 0x8000, // power-on list: level texts prefixed
    dlfPwrOnMask = 0xF000,
};

// The items of the dimmer level combo box for the flags.
std::vector<ComboListItem> DimLevelComboItems(int flags);
// The item data that stands for a value: the offset list reads bits 8-9 of the
// value, the power-on list its bit 9; else the value itself.
int DimLevelComboData(int value, int flags);
// The text of an item added for a value missing from the list.
std::string DimLevelComboText(int data, int flags);
