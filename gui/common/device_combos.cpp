/*
 * Fills combo boxes with device values and selects the item for the current one. A key stored on
 * the combo box tells whether its list can stay, so repeated calls normally go straight to the
 * selection. A value the list lacks is added or, for dim levels without dlfAddMissing, leaves
 * nothing selected. The dim level function also keeps a track bar and a label in step with the
 * combo box.
 */
#include "gui/common/device_combos.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QVariant>
#include <vector>

#include "core/model/combo_lists.h"
#include "core/model/time_codes.h"
#include "gui/common/combo_data.h"

namespace {

// What the combo box's current list was built for; kept apart from the tag, which
// the dialogs use to find their controls.
constexpr const char* kListKeyProperty = "listKey";
constexpr int kMaxLevel = 200;


void FillList(QComboBox* combo, const std::vector<ComboListItem>& items) {
    // Clearing and filling would otherwise report index changes nobody made. The blocker ends with
    // this function, so the selection made afterwards does send its signals.
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const auto& item : items) combo->addItem(QString::fromStdString(item.text), item.data);
    // A fresh list has nothing chosen yet (Qt would select its first item).
    combo->setCurrentIndex(-1);
}

bool ListBuiltFor(const QComboBox* combo, int key) {
    const QVariant built = combo->property(kListKeyProperty);
    // The validity test keeps a combo box that was never filled apart from one built for key 0,
    // since both would convert to 0.
    return built.isValid() && built.toInt() == key;
}

void SelectAt(QComboBox* combo, int index) {
    if (!ComboDroppedDown(combo)) combo->setCurrentIndex(index);
}

}  // namespace

int FillTimeCodeCombo(QComboBox* combo, int mode, const QString& extraText, int max, int value) {
    if (combo == nullptr) return -1;
    // Bit 7 is removed before the conversions because they take the bare mode: 0x83 becomes 3.
    // From here on value and max are both in tenths.
    if (mode & 0x80) {
        mode &= 0x7F;
        value = TimeCodeToTenths(static_cast<uint8_t>(value & 0xFF), mode, 0);
        if (max > 0) max = TimeCodeToTenths(static_cast<uint8_t>(max & 0xFF), mode, 0);
    }
    const int key = mode + 10 * static_cast<int>(extraText.length());
    if (!ListBuiltFor(combo, key)) {
        FillList(combo, TimeCodeComboItems(mode, extraText.toStdString(), max));
        combo->setProperty(kListKeyProperty, key);
    }
    if (ComboSelectData(combo, value) < 0) {
        // Qt appends when the position is past the end, so in an empty list the item lands at 0,
        // and the smaller index chosen below selects it there.
        combo->insertItem(1, QString::fromStdString(TimeComboText(value)), value);
        SelectAt(combo, std::min(1, combo->count() - 1));
    }
    // While the list is dropped down this is the user's present choice, which need not be the item
    // for value.
    return combo->currentIndex();
}

int FillDimLevelCombo(QComboBox* combo, QSlider* trackBar, QLabel* label, bool visible, bool enabled, int value,
                      int flags) {
    if (combo == nullptr) return -1;
    combo->setEnabled(enabled);
    if (label != nullptr) label->setEnabled(enabled);
    combo->setVisible(visible);
    if (trackBar != nullptr) {
        // With dlfOffset the track bar stays only when bits 8 and 9 of value read 1: 0x0132 keeps
        // it, 0x0032 hides it.
        if ((flags & dlfOffset) && ((value >> 8) & 3) != 1) {
            trackBar->setVisible(false);
            trackBar->setEnabled(false);
        } else {
            trackBar->setVisible(visible);
            trackBar->setEnabled(enabled);
            trackBar->setMinimum((flags & dlfLevel0) ? 0 : 1);
        }
    }
    // Visibility and enabling are already applied here; the list, the selection and the track
    // bar's position stay as they were while the combo box is hidden.
    if (!visible) return -2;

    if (!ListBuiltFor(combo, flags)) {
        FillList(combo, DimLevelComboItems(flags));
        combo->setProperty(kListKeyProperty, flags);
    }
    const int data = DimLevelComboData(value, flags);
    int index = ComboSelectData(combo, data);
    if (index < 0 && (flags & dlfAddMissing)) {
        combo->addItem(QString::fromStdString(DimLevelComboText(data, flags)), data);
        index = combo->count() - 1;
        SelectAt(combo, index);
    } else if (index < 0) {
        // A level the list does not hold must not show as the one chosen before.
        SelectAt(combo, -1);
    }

    if (trackBar != nullptr) {
        // The maximum has to be raised before the position is set, because a slider clamps its
        // value to the range and Qt's default ends at 99.
        trackBar->setMaximum(kMaxLevel);
        if (combo->currentIndex() < 0) {
            trackBar->setValue(0);
            trackBar->setVisible(false);
        } else {
            // Only the low byte gives the position. A byte of 150 is used as it is, while 255
            // exceeds 200 and puts the bar in the middle, at 100.
            const int low = value & 0xFF;
            trackBar->setValue(low <= kMaxLevel ? low : kMaxLevel / 2);
        }
    }
    return index;
}
