/*
 * Applies plans computed by the core to pairs of label and combo box. The key of the last fill is
 * read from a label's tag and handed to the planner, which answers whether texts and items must be
 * rebuilt. Selection, and for the ramp lists visibility, are applied on each call even without a
 * refill. The last function goes the other way and turns the user's choice into a new ramp byte.
 */
#include "gui/devices/actors/dimm_time_combos.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

#include "core/devices/actors/dimm_time_combos.h"
#include "gui/common/combo_data.h"
#include "gui/common/control_tags.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

void FillList(QComboBox* combo, const std::vector<ComboListItem>& items) {
    // Clearing and refilling move the current index, since the first item added to an empty combo
    // becomes current. Blocking the signals keeps listeners from taking that for a choice.
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const auto& item : items) combo->addItem(Q(item.text), item.data);
    combo->setCurrentIndex(-1);
}

// Selects the item with the data (nothing when no item has it), not while the user has the list open.
void Select(QComboBox* combo, int data) {
    if (combo == nullptr || ComboDroppedDown(combo)) return;
    const int index = combo->findData(data, Qt::UserRole);
    // Signals are not blocked here: a changed selection emits currentIndexChanged, though not
    // activated, which is kept for the user.
    if (combo->currentIndex() != index) combo->setCurrentIndex(index);
}

void ShowList(QLabel* label, QComboBox* combo, const TDimmListPlan& plan, bool refill) {
    if (refill) {
        if (label != nullptr) {
            label->setText(Q(plan.labelText));
            label->setToolTip(Q(plan.hint));
        }
        if (combo != nullptr) {
            combo->setToolTip(Q(plan.hint));
            FillList(combo, plan.items);
        }
    }
    if (label != nullptr) label->setVisible(plan.visible);
    if (combo != nullptr) combo->setVisible(plan.visible);
    if (plan.select) Select(combo, *plan.select);
}

// Whether the control is shown when its dialog is (whether or not the dialog is on the screen).
bool ShownInDialog(const QWidget* control) {
    // isVisible would be false for everything before the dialog is shown. isVisibleTo the parent
    // asks only whether the control itself was hidden.
    const QWidget* parent = control->parentWidget();
    return parent != nullptr ? control->isVisibleTo(parent) : !control->isHidden();
}

void EnableShown(QWidget* control, bool shown, std::optional<bool> enabled) {
    // A plan without an enabled value leaves the control as it is, and so does a hidden list.
    if (control != nullptr && shown && enabled) control->setEnabled(*enabled);
}

}  // namespace

void FillDimmManualTimeCombo(int Code, int Flags, QLabel* Label, QComboBox* Combo) {
    if (Label == nullptr || Combo == nullptr) return;
    // Visibility is only an input here; unlike the ramp lists, this pair is never shown or hidden
    // by the plan.
    const TDimmManualTimePlan plan =
        PlanDimmManualTimeCombo(Code, Flags, ControlTag(Label), ShownInDialog(Combo), ShownInDialog(Label));
    if (plan.refill) {
        SetControlTag(Label, plan.cacheKey);
        Label->setText(Q(plan.list.labelText));
        Label->setToolTip(Q(plan.list.hint));
        FillList(Combo, plan.list.items);
    }
    if (plan.list.select) Select(Combo, *plan.list.select);
    if (plan.enabled) {
        Label->setEnabled(*plan.enabled);
        Combo->setEnabled(*plan.enabled);
    }
}

void FillDimmRampCombos(int Value, int Flags, QLabel* FadeLabel, QComboBox* DecayCombo, QComboBox* RiseCombo,
                        QComboBox* FadeCombo, QLabel* DecayLabel, QLabel* RiseLabel) {
    // This label's tag keeps the key for all three lists, so it is required, while the other
    // controls may be null.
    if (FadeLabel == nullptr) return;
    const TDimmRampPlan plan = PlanDimmRampCombos(Value, Flags, ControlTag(FadeLabel));
    if (plan.refill) SetControlTag(FadeLabel, plan.cacheKey);
    ShowList(FadeLabel, FadeCombo, plan.fade, plan.refill);
    ShowList(RiseLabel, RiseCombo, plan.rise, plan.refill);
    ShowList(DecayLabel, DecayCombo, plan.decay, plan.refill);
    for (QWidget* control : {static_cast<QWidget*>(FadeLabel), static_cast<QWidget*>(FadeCombo)})
        EnableShown(control, plan.fade.visible, plan.enabled);
    // The decay controls follow rise.visible as well: rise and decay are enabled as one pair.
    for (QWidget* control : {static_cast<QWidget*>(RiseLabel), static_cast<QWidget*>(RiseCombo),
                             static_cast<QWidget*>(DecayLabel), static_cast<QWidget*>(DecayCombo)})
        EnableShown(control, plan.rise.visible, plan.enabled);
}

int DimmRampComboValue(int OldValue, const QObject* Sender, const QComboBox* FadeCombo, const QComboBox* RiseCombo,
                       const QComboBox* DecayCombo) {
    // The comparison also makes the cast below valid. Null is excluded first because a null Sender
    // would match a list that was passed as null.
    if (Sender == nullptr || (Sender != FadeCombo && Sender != RiseCombo && Sender != DecayCombo)) return -1;
    const auto* combo = static_cast<const QComboBox*>(Sender);
    // Calls the core overload with two numbers, not this function; -1 stands for no selection.
    return DimmRampComboValue(OldValue, combo->currentIndex() < 0 ? -1 : ComboItemData(combo, combo->currentIndex()));
}
