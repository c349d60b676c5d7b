#pragma once
#include <QGroupBox>

#include "core/devices/lightreg/luvo_tx_boxes.h"

class QCheckBox;

// The transmit group of the first-generation sensor's pages: Tx, Repeat and Ack of one object.
class TLuvoTxGroup final : public QGroupBox {
    Q_OBJECT
public:
    explicit TLuvoTxGroup(QWidget* parent);

    // The three texts.
    void SetTexts(const QString& title, const QString& tx, const QString& repeat, const QString& ack);
    void Show(const TLuvoTxView& view);
    TLuvoTxBoxes Boxes() const;

    QCheckBox* TxBox = nullptr;
    QCheckBox* RepeatBox = nullptr;
    QCheckBox* AckBox = nullptr;
};
