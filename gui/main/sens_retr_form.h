#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QGroupBox;
class TSensSetupBox;
class TTOLKElement;
class TTOLKObject;
class TTOLKTxRec;

// The retransmission link dialog: the flags of a retransmission record and its repeater,
// assigned by the device itself (automatic) or chosen here (manual, a developer's choice).
// The opener sets Prvek, TxRec and SensObj before showing it.
class TSensRetrForm final : public QDialog {
    Q_OBJECT
public:
    explicit TSensRetrForm(QWidget* parent);

    // The device owning the record, the record, and the transmitter object it names (not owned).
    TTOLKElement* Prvek = nullptr;
    TTOLKTxRec* TxRec = nullptr;
    TTOLKObject* SensObj = nullptr;

    // Fills the texts and the controls from the record (done when the dialog is shown).
    void FormShow();
    void OKButtonClick();
    // Either mode button: the manual controls follow the buttons.
    void RetrManualButtonClick();
    void AdvanceBitBtnClick();

    QGroupBox* RetrGroup = nullptr;
    QToolButton* RetrAutoButton = nullptr;
    QToolButton* RetrManualButton = nullptr;
    QLabel* RetrGroupLabel = nullptr;
    QSpinBox* RetrGroupEdit = nullptr;
    QRadioButton* RetrI1Radio = nullptr;
    QRadioButton* RetrI2Radio = nullptr;
    QRadioButton* RetrI3Radio = nullptr;
    TSensSetupBox* SensSetupBox = nullptr;
    QLabel* SensLabel = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* AdvanceBitBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    // The dialog's size follows the controls shown.
    void FitToControls();
    bool shown_ = false;
};

// Shows the dialog modally on a record; mrOk when confirmed, else mrCancel.
int ShowSensRetrForm(QWidget* parent, TTOLKElement& owner, TTOLKTxRec& record, TTOLKObject* sensObj);
