/*
 * Brings the level and time lists of the link editor into the state a plan describes. Each call
 * first rebuilds the list if its key changed, then sets visibility and selection with signals
 * blocked, so filling does not look like a user's choice. For levels the track bar is then set
 * from the same plan value.
 */
#include "gui/devices/actors/dimm_link_combos.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QSlider>
#include <QVariant>

#include "core/devices/actors/dimm2_link_lists.h"
#include "core/devices/actors/dimm2_link_panel.h"
#include "gui/common/combo_data.h"

namespace {

// The key of the current contents is stored on the combo itself, so each list remembers its own
// state.
constexpr const char* kListKeyProperty = "dimmLinkListKey";
constexpr int kMaxLevel = 200;

// Rebuilds the list from items() when its key differs; the lists are long, and most of the
// panel's redraws keep them.
template <class Items>
void Rebuild(QComboBox* combo, const QString& key, Items items) {
    // A combo that was never filled has an empty key, while the built keys contain a slash, so the
    // first call does fill it.
    if (combo->property(kListKeyProperty).toString() == key) return;
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const auto& item : items()) combo->addItem(QString::fromStdString(item.text), item.data);
    // Adding the first item to an empty combo selects it, so the selection is cleared here.
    combo->setCurrentIndex(-1);
    combo->setProperty(kListKeyProperty, key);
}

void Unselect(QComboBox* combo) {
    const QSignalBlocker blocker(combo);
    combo->setCurrentIndex(-1);
}

}  // namespace

void FillDimmLinkLevelCombo(QComboBox* combo, QSlider* trackBar, const TDimm2LevelPlan& plan, bool colour) {
    const QString key = QString("%1/%2").arg(plan.Flags).arg(colour);
    Rebuild(combo, key, [&] { return Dimm2LinkLevelItems(plan.Flags, colour); });
    combo->setVisible(plan.Visible);
    combo->setEnabled(plan.Enabled);
    int index = -1;
    if (plan.Value >= 0) {
        const int data = Dimm2LinkLevelData(plan.Value, plan.Flags, colour);
        index = combo->findData(data);
        // An added level stays in the list until the key changes, so later calls find it with
        // findData.
        if (index < 0 && (plan.Flags & kD2LevelAddMissing)) {
            const QSignalBlocker blocker(combo);
            combo->addItem(QString::fromStdString(Dimm2LinkLevelText(data, colour)), data);
            index = combo->count() - 1;
        }
    }
    {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(index);
    }
    if (!trackBar) return;
    const QSignalBlocker blocker(trackBar);
    trackBar->setRange(0, kMaxLevel);
    // With OFF coding, bits 8 and 9 hold the mode and 1 means a level: 0x164 keeps the track bar
    // at 100, while 0x264 has mode 2 and hides it.
    const bool offMode = (plan.Flags & kD2LevelOffCoding) && plan.Value >= 0 && ((plan.Value >> 8) & 3) != 1;
    trackBar->setVisible(plan.Visible && index >= 0 && !offMode);
    trackBar->setEnabled(plan.Enabled);
    if (index >= 0) {
        const int level = plan.Value & 0xFF;
        // The low byte can reach 255 but the bar ends at 200, so 0xFF is shown as 200.
        trackBar->setValue(level <= kMaxLevel ? level : kMaxLevel);
    }
}

void FillDimmLinkTimeCombo(QComboBox* combo, const TDimm2TimePlan& plan) {
    // Everything the item list is built from must be part of the key, or a change of it would
    // leave old items standing.
    const QString key = QString("%1/%2/%3/%4")
                            .arg(plan.Mode)
                            .arg(QString::fromStdString(plan.ExtraText), QString::fromStdString(plan.FromSetupText))
                            .arg(plan.Largest);
    Rebuild(combo, key, [&] { return Dimm2LinkTimeItems(plan.Mode, plan.ExtraText, plan.FromSetupText, plan.Largest); });
    combo->setVisible(plan.Visible);
    combo->setEnabled(plan.Enabled);
    if (plan.Value < 0) {
        Unselect(combo);
        return;
    }
    const QSignalBlocker blocker(combo);
    ComboSelectOrInsertData(combo, plan.Value, QString::fromStdString(Dimm2LinkTimeText(plan.Value)));
}
