#pragma once
#include "gui/devices/transmitters/tx_label_setup_form.h"

class QLabel;
class QLineEdit;

// The label dialog of the four-group remote: the device label and a label per group A to D,
// captioned with the device's info text, with the remote's picture.
class TRemo4x8SetupForm final : public TTxLabelSetupForm {
    Q_OBJECT
public:
    TRemo4x8SetupForm(QWidget* owner, TTOLKElement& element);

    QLabel* LabelA = nullptr;
    QLabel* LabelB = nullptr;
    QLabel* LabelC = nullptr;
    QLabel* LabelD = nullptr;
    QLineEdit* LabelAEdit = nullptr;
    QLineEdit* LabelBEdit = nullptr;
    QLineEdit* LabelCEdit = nullptr;
    QLineEdit* LabelDEdit = nullptr;

protected:
    std::string WindowCaption() override;
    // The remote's picture file of the program where the device is one of the family's,
    // else the picture drawn by the program.
    void LoadPicture() override;
    void ShowMore() override;
};
