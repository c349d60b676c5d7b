#pragma once
#include "gui/devices/transmitters/tx_label_setup_form.h"

class QLabel;
class QLineEdit;

// The label dialog of the access transmitter: the device label and a label per channel, with
// the device's default picture; without a picture the dialog leaves the picture's room out.
class TDyadAccSetupForm final : public TTxLabelSetupForm {
    Q_OBJECT
public:
    TDyadAccSetupForm(QWidget* owner, TTOLKElement& element);

    QLabel* LabelA = nullptr;
    QLabel* LabelB = nullptr;
    QLineEdit* LabelAEdit = nullptr;
    QLineEdit* LabelBEdit = nullptr;

protected:
    void LoadPicture() override;
};
