/*
 * Reduces a widget to one integer, with the exact class deciding how it is read, so a derived
 * widget is treated as an unknown control. Item data comes from the combo box helpers or the list
 * item, while the other widgets use their tag as the data. GetControlByteValue accepts fewer
 * classes and replaces results outside a byte with the caller's default.
 */
#include "gui/common/control_values.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QToolButton>

#include "gui/common/caption_panel.h"
#include "gui/common/combo_data.h"
#include "gui/common/control_tags.h"

namespace {

int ListValue(const QListWidget* list, bool useData) {
    const int row = list->currentRow();
    // With no row selected, the -1 is passed on before the item is looked up, since there is no
    // item to read.
    if (!useData || row < 0) return row;
    return list->item(row)->data(Qt::UserRole).toInt();
}

}  // namespace

int GetControlValue(const QWidget* control, bool useData) {
    if (IsExactly<QComboBox>(control)) {
        return useData ? ComboSelectedData(control) : static_cast<const QComboBox*>(control)->currentIndex();
    }
    if (IsExactly<QListWidget>(control)) return ListValue(static_cast<const QListWidget*>(control), useData);
    if (IsExactly<QSlider>(control)) {
        const int position = static_cast<const QSlider*>(control)->value();
        // The tag acts as a scale: position 3 with tag 10 gives 30. A slider without a tag gives 0
        // at any position.
        return useData ? position * ControlTag(control) : position;
    }
    if (IsExactly<QCheckBox>(control) || IsExactly<QRadioButton>(control)) {
        if (!static_cast<const QAbstractButton*>(control)->isChecked()) return 0;
        return useData ? ControlTag(control) : 1;
    }
    if (IsExactly<QLabel>(control) || IsExactly<QPushButton>(control) || IsExactly<QToolButton>(control) ||
        IsExactly<QFrame>(control) || IsExactly<QWidget>(control) || IsExactly<CaptionPanel>(control)) {
        return useData ? ControlTag(control) : 1;
    }
    // A null control also ends here, because IsExactly is false for it.
    return -1;
}

int GetControlByteValue(const QWidget* control, int defaultValue) {
    int value = -1;
    if (IsExactly<QComboBox>(control)) value = ComboSelectedData(control);
    else if (IsExactly<QSlider>(control) || IsExactly<QScrollBar>(control))
        value = static_cast<const QAbstractSlider*>(control)->value();
    else return defaultValue;
    // An empty selection arrives as -1 and so takes the default, as does item data of 256 or more.
    return value >= 0 && value <= 255 ? value : defaultValue;
}
