#pragma once
#include "gui/devices/transmitters/tx_label_setup_form.h"

// The label dialog of the universal transmitter: the device label, also passed as the label of
// object 0, captioned with the device's info text and showing the device's own picture.
class TUniSensSetupForm final : public TTxLabelSetupForm {
    Q_OBJECT
public:
    TUniSensSetupForm(QWidget* owner, TTOLKElement& element);

protected:
    std::string WindowCaption() override;
    // The climate picture for family $80, else the picture of the device's ID.
    void LoadPicture() override;
};
