/*
 * Finds, selects and rewrites combo box items by the integer in their user-role data. The lookups
 * share one linear search, so among items with equal data the lowest index wins. Selecting
 * functions still return the index they found when a dropped-down list keeps them from changing
 * the selection. A refill can pass one running position through ComboPutItem and then hand it to
 * ComboTrimItems, which removes what is left of the longer old list.
 */
#include "gui/common/combo_data.h"

#include <QAbstractItemView>
#include <QComboBox>

#include "gui/common/control_tags.h"

namespace {

int IndexOfData(const QComboBox* combo, int data, int end) {
    for (int i = 0; i < end; ++i)
        if (ComboItemData(combo, i) == data) return i;
    return -1;
}

}  // namespace

int ComboItemData(const QComboBox* combo, int index) {
    // Data that is absent or not a number reads as 0 and cannot be told from a stored 0.
    return combo->itemData(index, Qt::UserRole).toInt();
}

bool ComboDroppedDown(const QComboBox* combo) {
    return combo->view() != nullptr && combo->view()->isVisible();
}

int ComboSelectedData(const QWidget* control) {
    if (!IsExactly<QComboBox>(control)) return -1;
    const auto* combo = static_cast<const QComboBox*>(control);
    const int index = combo->currentIndex();
    return index < 0 ? index : ComboItemData(combo, index);
}

int ComboSelectData(QComboBox* combo, int data) {
    if (combo == nullptr) return -1;
    const int index = IndexOfData(combo, data, combo->count());
    if (index >= 0 && !ComboDroppedDown(combo)) combo->setCurrentIndex(index);
    return index;
}

int ComboSelectOrInsertData(QComboBox* combo, int data, const QString& text) {
    if (combo == nullptr) return -1;
    int index = IndexOfData(combo, data, combo->count());
    if (index < 0) {
        // In a list holding 30, 20, 10, new data 15 passes 30 and 20 and goes in at index 2. The
        // walk stops at the first smaller value, so it needs the descending order to hold already.
        index = 0;
        while (index < combo->count() && ComboItemData(combo, index) >= data) ++index;
        combo->insertItem(index, text, data);
    }
    if (!ComboDroppedDown(combo)) combo->setCurrentIndex(index);
    return index;
}

QString ComboTextOfData(const QComboBox* combo, int data, const QString& defaultText) {
    if (combo == nullptr) return defaultText;
    const int index = IndexOfData(combo, data, combo->count());
    return index < 0 ? defaultText : combo->itemText(index);
}

int ComboPutItem(QComboBox* combo, int& pos, const QString& text, int data) {
    if (combo == nullptr) return -1;
    if (pos < 0) pos = 0;
    // Only items before pos count as placed in this refill. A match at or after pos is left over
    // from the old list and may be overwritten.
    const int existing = IndexOfData(combo, data, std::min(pos, combo->count()));
    if (existing >= 0) return existing;
    const int index = std::min(pos, combo->count());
    if (index < combo->count()) {
        combo->setItemText(index, text);
        combo->setItemData(index, data, Qt::UserRole);
    } else {
        combo->addItem(text, data);
    }
    pos = index + 1;
    return index;
}

void ComboTrimItems(QComboBox* combo, int count) {
    if (combo == nullptr) return;
    if (count <= 0) {
        combo->clear();
        return;
    }
    while (combo->count() > count) combo->removeItem(combo->count() - 1);
}
