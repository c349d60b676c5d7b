/*
 * Lets a combo box read the entries of a TRetrChoice in place. The model keeps a reference and no
 * copy, so the choice must outlive it, and Reload must follow a change of the list.
 */
#include "gui/setup/retr_choice_model.h"

#include <QCheckBox>
#include <QComboBox>

TRetrChoiceModel::TRetrChoiceModel(const TRetrChoice& choice, QObject* parent)
    : QAbstractListModel(parent), choice_(choice) {}

int TRetrChoiceModel::rowCount(const QModelIndex& parent) const {
    // The list is flat: an entry has no children, so a valid parent gives 0 rows.
    return parent.isValid() ? 0 : static_cast<int>(choice_.Entries().size());
}

QVariant TRetrChoiceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || static_cast<size_t>(index.row()) >= choice_.Entries().size())
        return {};
    const TRetrChoice::Entry& entry = choice_.Entries()[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole) return QString::fromStdString(entry.text);
    if (role == Qt::UserRole) return entry.value;
    return {};
}

void TRetrChoiceModel::Reload() {
    beginResetModel();
    endResetModel();
}

void ShowRetrChoiceView(TRetrChoiceModel& listModel, TRetrChoice& choice, const TRetrChoice::View& view,
                        QCheckBox& box, QComboBox& list) {
    // Reload before selecting: a model reset clears the combo's current index.
    if (choice.TakeListChanged()) listModel.Reload();
    box.setChecked(view.active);
    list.setCurrentIndex(view.selected);
    list.setEnabled(view.listEnabled);
}
