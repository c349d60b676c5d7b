#pragma once
#include <QString>

class QComboBox;
class QWidget;

// Combo boxes whose items carry an integer (the item data, in Qt::UserRole).
// A combo box whose list is dropped down keeps its selection: the user is choosing.

// The item data of the selected item, the (negative) index when nothing is
// selected; -1 for anything but exactly a combo box.
int ComboSelectedData(const QWidget* control);
// Selects the item with the data; its index or -1.
int ComboSelectData(QComboBox* combo, int data);
// Selects the item with the data; inserts it first, when missing, before the first
// item with smaller data (the list runs by descending data). Its index.
int ComboSelectOrInsertData(QComboBox* combo, int data, const QString& text);
// The text of the item with the data, else `defaultText`.
QString ComboTextOfData(const QComboBox* combo, int data, const QString& defaultText);
// Refills a combo box item by item: an item with the data before `pos` is kept (its
// index returned, pos unchanged); otherwise the item at pos is overwritten or one
// appended, its index returned and pos advanced. A negative pos counts as 0.
int ComboPutItem(QComboBox* combo, int& pos, const QString& text, int data);
// Deletes the items from index `count` on; clears the combo box for a count of 0 or less.
void ComboTrimItems(QComboBox* combo, int count);

// The item data of an item.
int ComboItemData(const QComboBox* combo, int index);
// True while the combo box's list is dropped down.
bool ComboDroppedDown(const QComboBox* combo);
