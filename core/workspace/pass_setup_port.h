#pragma once
#include <string>

#include "core/model/message_port.h"

// Dialog values of the device password flows.
inline constexpr int kPassSetupEnterMode = 64;   // poDeviceSetPassword: the password the device has
inline constexpr int kPassSetupChangeMode = 128;  // poDeviceChangePassword: a new password, twice

// The device password dialog, as the main window reaches it. The default is a dialog the
// user cancels, for runs without a window.
class IPassSetupPort {
public:
    virtual ~IPassSetupPort() = default;
    // Shows the dialog with a caption and a mode (the dialog's option set); returns the
    // modal result (mrOk = 1) and on OK the typed password in entry, else an empty entry.
    virtual int ShowPassSetupForm(const std::string& /*caption*/, std::string& entry, int /*mode*/) {
        entry.clear();
        return mrCancel;
    }
};
