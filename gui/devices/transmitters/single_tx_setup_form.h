#pragma once
#include <string>

#include "gui/devices/transmitters/tx_label_setup_form.h"

// The label dialog of the transmitters with nothing else to set (push buttons, motion, climate,
// flood and CO2 transmitters): the device label, also passed as the label of object 0, and the
// picture the opener chose.
class TSingleTxSetupForm final : public TTxLabelSetupForm {
    Q_OBJECT
public:
    TSingleTxSetupForm(QWidget* owner, TTOLKElement& element);

    // The picture file chosen by the opener; shown when it exists.
    std::string ImageFile;

protected:
    void LoadPicture() override { LoadImage(ImageFile); }
};
