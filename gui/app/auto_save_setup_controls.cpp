/*
 * Moves the autosave mode and period between the settings and two combo boxes. The core supplies
 * texts, values and selected indexes, and each value is stored as item data beside its text. On
 * the way back the data of the selected item is read, so the settings do not depend on the wording
 * of the items.
 */
#include "gui/app/auto_save_setup_controls.h"

#include <QComboBox>
#include <QLabel>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/app/project_file.h"
#include "gui/common/combo_data.h"

namespace {

void FillCombo(QComboBox* combo, const std::vector<std::pair<std::string, int32_t>>& items, int selected) {
    combo->clear();
    for (const auto& [text, value] : items) combo->addItem(QString::fromStdString(text), value);
    // Qt selects the first item added to an empty combo, so the index is set after filling; -1
    // leaves nothing selected.
    combo->setCurrentIndex(selected);
}

// An empty result means no selection, which keeps it apart from an item whose value is 0.
std::optional<int32_t> SelectedData(const QComboBox* combo) {
    const int index = combo->currentIndex();
    if (index < 0) return std::nullopt;
    return ComboItemData(combo, index);
}

}  // namespace

void AutoSaveSetupToGr(QLabel* aModeLabel, QLabel* aTimeLabel, QComboBox* aModeCombo, QComboBox* aTimeCombo) {
    const TAutoSaveSetupGroup group = TTOLKProjectFile::AutoSaveSetupToGr();
    aModeLabel->setText(QString::fromStdString(group.modeLabel));
    aTimeLabel->setText(QString::fromStdString(group.timeLabel));
    aTimeLabel->setToolTip(QString::fromStdString(group.timeHint));
    FillCombo(aModeCombo, group.modeItems, group.modeIndex);
    FillCombo(aTimeCombo, group.timeItems, group.timeIndex);
}

bool AutoSaveSetupFromGr(QLabel* /*aModeLabel*/, QLabel* /*aTimeLabel*/, QComboBox* aModeCombo,
                         QComboBox* aTimeCombo) {
    return TTOLKProjectFile::AutoSaveSetupFromGr(SelectedData(aModeCombo), SelectedData(aTimeCombo));
}
