#pragma once
#include <QDialog>

#include <array>

#include "core/workspace/priority_record_model.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QWidget;
class TPanelHost;
class TTOLKElement;
class TTOLKObject;
class TTOLKTxRec;

// The priority record dialog: edits a link record of a receiving device that sets or clears the
// access priority of chosen output channels, or applies a variable set. It hosts the
// transmitter's panel while open and is that device's change receiver meanwhile.
class TSensPriorityForm : public QDialog {
    Q_OBJECT
public:
    // Prvek owns TxRec; SensObj is the transmitter object named by the record (may be null).
    TSensPriorityForm(TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject* SensObj, QWidget* parent = nullptr);
    ~TSensPriorityForm() override;

    void done(int result) override;
    void OKButtonClick();
    TSensPriorityModel& Model() { return model_; }

    TPanelHost* SensPanel = nullptr;
    QCheckBox *EnableBox = nullptr, *LockBox = nullptr, *SecurityBox = nullptr, *ACKBox = nullptr;
    QSpinBox* TxPriorityEdit = nullptr;
    QSpinBox* RxPriorityEdit = nullptr;
    QLabel* RxPriorityLabel = nullptr;
    QCheckBox *RxPrioritySetBox = nullptr, *RxPriorityClrBox = nullptr, *RxPrioritySetClrBox = nullptr,
              *RxPriorityMultiBox = nullptr;
    QWidget* RxPriorityMultiPanel = nullptr;
    QComboBox* RxPriorityMultiCombo = nullptr;
    std::array<QLabel*, 4> MultiInputStateLabel{};   // slots 8, 4, 2, 1
    std::array<QComboBox*, 4> MultiSetPriorityCombo{};
    std::array<QComboBox*, 4> MultiSetOutputCombo{};
    QLabel* OutputColumnLabel = nullptr;
    QGroupBox* OutBox = nullptr;
    std::array<QCheckBox*, 8> CurReleBox{};
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void RxPriorityBoxClick(TSensPrioritySender sender, int slot = -1);
    void PriorityEditChange();
    void ToModel();
    void FromModel();
    void FreePanel();

    TSensPriorityModel model_;
    TTOLKElement& prvek_;
    TTOLKTxRec& txRec_;
    TTOLKObject* sensObj_ = nullptr;
    TTOLKElement* sensDevice_ = nullptr;
    bool showing_ = false;  // re-entrancy guard while values are shown in the controls
};

// Opens the priority record dialog modally and gives its result (QDialog::Accepted after OK).
int ShowSensPriorityForm(TTOLKElement* Prvek, TTOLKTxRec* TxRec, TTOLKObject* SensObj, QWidget* owner = nullptr);
