#pragma once
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

// The register debug panel of the IP gateway dialog's log page: a register and a value with
// their typed history, the width (one or two registers), the read and write buttons, the
// value read back, and a read repeated every 5 s. Enter in the register clicks Read, Enter in
// the value clicks Write (each when enabled). The dialog handles the buttons' clicks.
class TPCBDebugPanel final : public QWidget {
    Q_OBJECT
public:
    explicit TPCBDebugPanel(QWidget* parent);

    // The texts from the language (when the dialog is shown).
    void SetTexts();
    // The typed text goes first in the combo's history; equal entries further down go.
    static void PutFirstInHistory(QComboBox* combo);

    QLabel* ModbusDebugAddrLabel = nullptr;
    QComboBox* ModbusDebugAddrCombo = nullptr;
    QLabel* ModbusDebugWrDataLabel = nullptr;
    QComboBox* ModbusDebugWrDataCombo = nullptr;
    QRadioButton* ModbusDebugTypeWordRadio = nullptr;
    QRadioButton* ModbusDebugTypeLongRadio = nullptr;
    QPushButton* ModbusDebugReadBtn = nullptr;
    QPushButton* ModbusDebugWriteBtn = nullptr;
    QLabel* ModbusDebugRdDataLabel = nullptr;
    QLabel* ModbusDebugRdDataDecLabel = nullptr;
    QCheckBox* ModbusDebugRepeatReadBox = nullptr;
    QTimer* ModbusDebugRepeatReadTimer = nullptr;

private:
    void ModbusDebugRepeatReadBoxClick();
    void ModbusDebugRepeatReadTimerTimer();
};
