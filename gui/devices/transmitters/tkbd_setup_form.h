#pragma once
#include "gui/devices/transmitters/tx_label_setup_form.h"

class QButtonGroup;
class QGroupBox;
class QRadioButton;

// The label dialog of the code keypad, with the mode the installer chose on the device
// (single keys or codes). The mode is only recorded in the channel's configuration: the
// dialog sends nothing and queues nothing for the device.
class TTKBDSetupForm final : public TTxLabelSetupForm {
    Q_OBJECT
public:
    TTKBDSetupForm(QWidget* owner, TTOLKElement& element);

    QGroupBox* ModeGroup = nullptr;
    QRadioButton* ModeRadio0 = nullptr;
    QRadioButton* ModeRadio1 = nullptr;
    // The two modes as one choice; the id is the item index.
    QButtonGroup* ModeButtons = nullptr;
    // Set by a click on a mode, never by filling the choice.
    bool ModeChanged = false;

protected:
    // "Config/Setting" text, " - ", the device type name and the ID.
    std::string WindowCaption() override;
    void LoadPicture() override;
    // Selects the recorded mode.
    void ShowMore() override;
    // After a click: byte 0 of object 0's configuration becomes the chosen mode's message type.
    void StoreMore() override;
};
