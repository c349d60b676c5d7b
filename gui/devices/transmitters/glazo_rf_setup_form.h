#pragma once
#include "gui/devices/transmitters/tx_label_setup_form.h"

// The label dialog of the glass touch panels: the device label, also passed as the label of
// object 0, and the picture of the panel's variant.
class TGlazoRFSetupForm final : public TTxLabelSetupForm {
    Q_OBJECT
public:
    TGlazoRFSetupForm(QWidget* owner, TTOLKElement& element);

protected:
    void LoadPicture() override;
};
