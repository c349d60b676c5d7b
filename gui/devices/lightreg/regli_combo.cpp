/*
 * Rewrites a combo box's items from a list and reads them back into one, keeping the selection by
 * item data rather than by position.
 */
#include "gui/devices/lightreg/regli_combo.h"

#include <QComboBox>

#include "gui/common/combo_data.h"

void PutRegliComboItems(QComboBox* Box, const std::vector<ComboListItem>& Items) {
    if (!Box) return;
    // Read before the items are rewritten, because afterwards the same index may hold other data.
    const int selected = Box->currentIndex() >= 0 ? ComboItemData(Box, Box->currentIndex()) : -1;
    const bool hadSelection = Box->currentIndex() >= 0;
    int pos = 0;
    for (const ComboListItem& item : Items) ComboPutItem(Box, pos, QString::fromStdString(item.text), item.data);
    ComboTrimItems(Box, pos);
    if (hadSelection) ComboSelectData(Box, selected);
}

std::vector<ComboListItem> RegliComboItems(const QComboBox* Box) {
    std::vector<ComboListItem> items;
    if (!Box) return items;
    items.reserve(static_cast<size_t>(Box->count()));
    for (int i = 0; i < Box->count(); ++i) items.push_back({Box->itemText(i).toStdString(), ComboItemData(Box, i)});
    return items;
}
