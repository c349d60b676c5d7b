#pragma once
#include <QAbstractListModel>

#include "core/setup/retr_choice.h"

class QCheckBox;
class QComboBox;

// The repeater list of a setup dialog as a list model over a TRetrChoice, so a combo box shows
// its thousands of entries without adding them one by one.
class TRetrChoiceModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TRetrChoiceModel(const TRetrChoice& choice, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The choice's list was changed: every view reloads it.
    void Reload();

private:
    const TRetrChoice& choice_;
};

// Shows what a repeater click left: the list reloaded when the choice changed it, the box, the
// selected entry and whether the list can be used. The caller keeps its change handlers quiet.
void ShowRetrChoiceView(TRetrChoiceModel& listModel, TRetrChoice& choice, const TRetrChoice::View& view,
                        QCheckBox& box, QComboBox& list);
