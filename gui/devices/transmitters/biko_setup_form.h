#pragma once
#include "gui/devices/transmitters/tx_label_setup_form.h"

class QLabel;
class QLineEdit;

// The label dialog of the two-contact transmitter: the device label and a label for both
// contacts together and for each contact, with the device's default picture.
class TBikoSetupForm final : public TTxLabelSetupForm {
    Q_OBJECT
public:
    TBikoSetupForm(QWidget* owner, TTOLKElement& element);

    QLabel* LabelA = nullptr;
    QLabel* LabelB = nullptr;
    QLabel* LabelC = nullptr;
    QLineEdit* LabelAEdit = nullptr;
    QLineEdit* LabelBEdit = nullptr;
    QLineEdit* LabelCEdit = nullptr;

protected:
    void LoadPicture() override;
};
