#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class TSensSetupBox;
class TTOLKElement;
class TTOLKObject;
class TTOLKTxRec;

// The destination link dialog: only the flags of a destination record; acknowledge can be
// switched on here but not off. The opener sets Prvek, TxRec and SensObj before showing it.
class TSensDestForm final : public QDialog {
    Q_OBJECT
public:
    explicit TSensDestForm(QWidget* parent);

    // The device owning the record, the record, and the transmitter object it names (not owned).
    TTOLKElement* Prvek = nullptr;
    TTOLKTxRec* TxRec = nullptr;
    TTOLKObject* SensObj = nullptr;

    // Fills the texts and the boxes from the record (done when the dialog is shown).
    void FormShow();
    void OKButtonClick();
    void ACKBoxClick();

    QLabel* SensLabel = nullptr;
    TSensSetupBox* SensSetupBox = nullptr;
    QLabel* FncLabel = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool shown_ = false;
};

// Shows the dialog modally on a record; mrOk when confirmed, else mrCancel.
int ShowSensDestForm(QWidget* parent, TTOLKElement& owner, TTOLKTxRec& record, TTOLKObject* sensObj);
