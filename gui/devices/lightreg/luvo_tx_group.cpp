/*
 * Three check boxes stacked in one group box, moved as a whole: Show puts a view's values and
 * enabled states into them, and Boxes reads the current ticks back.
 */
#include "gui/devices/lightreg/luvo_tx_group.h"

#include <QCheckBox>
#include <QVBoxLayout>

TLuvoTxGroup::TLuvoTxGroup(QWidget* parent) : QGroupBox(parent) {
    auto* tx = new QVBoxLayout(this);
    TxBox = new QCheckBox(this);
    RepeatBox = new QCheckBox(this);
    AckBox = new QCheckBox(this);
    tx->addWidget(TxBox);
    tx->addWidget(RepeatBox);
    tx->addWidget(AckBox);
}

void TLuvoTxGroup::SetTexts(const QString& title, const QString& tx, const QString& repeat, const QString& ack) {
    setTitle(title);
    TxBox->setText(tx);
    RepeatBox->setText(repeat);
    AckBox->setText(ack);
}

// Repeat and Ack share one enabled flag. setChecked emits toggled for each box whose value
// changes, so listeners hear Show too.
void TLuvoTxGroup::Show(const TLuvoTxView& view) {
    TxBox->setChecked(view.Boxes.Tx);
    RepeatBox->setChecked(view.Boxes.Repeat);
    AckBox->setChecked(view.Boxes.Ack);
    TxBox->setEnabled(view.TxEnabled);
    RepeatBox->setEnabled(view.RepeatAckEnabled);
    AckBox->setEnabled(view.RepeatAckEnabled);
}

TLuvoTxBoxes TLuvoTxGroup::Boxes() const { return {TxBox->isChecked(), RepeatBox->isChecked(), AckBox->isChecked()}; }
