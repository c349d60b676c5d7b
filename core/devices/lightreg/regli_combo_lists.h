#pragma once
#include <cstdint>
#include <vector>

#include "core/model/combo_lists.h"

// The level and automatic-time lists of the regulator dialogs, as items (text, item data)
// that the gui puts into its combo boxes (gui/devices/lightreg/regli_combo.h).

// Level items. Flags bit 0 clears Box first; bit 3 the extended and plain curves, bit 2
// the outputs, one pair per regulator the capabilities offer (none without R29); bit 1
// the levels 200 down to 0.
void FillRegliLevelCombo(std::vector<ComboListItem>& Box, int32_t Flags, uint32_t Features);

// Time items, Box cleared first. Flags bit 6 code 255, bit 5 codes 254..195 (both only
// with Ext), bit 4 codes 127..10, bit 3 codes 9..1, bit 2 code 0; bits 0-1 and 8-15
// select the bits the items carry above the code and add the three "set" items.
void FillRegliTimeCombo(std::vector<ComboListItem>& Box, int32_t Flags, bool Ext);

// Source's items with their selector bits (8-15) moved to those of Mask, when Mask has any.
std::vector<ComboListItem> CopyRegliTimeCombo(const std::vector<ComboListItem>& Source, int32_t Mask);
