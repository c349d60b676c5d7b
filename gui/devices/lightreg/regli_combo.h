#pragma once
#include <vector>

#include "core/model/combo_lists.h"

class QComboBox;

// Puts the items of a regulator level or time list (core/devices/lightreg/regli_combo_lists.h)
// into a combo box; the item that was selected stays selected when the new list has its data.
void PutRegliComboItems(QComboBox* Box, const std::vector<ComboListItem>& Items);

// The items a combo box holds, to extend or copy them.
std::vector<ComboListItem> RegliComboItems(const QComboBox* Box);
