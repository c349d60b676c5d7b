/*
 * Opens the password dialog without a prompt, taking the low 16 bits of mode as options.
 */
#include "gui/main/qt_pass_setup_port.h"

#include "gui/main/pass_setup_form.h"

int TQtPassSetupPort::ShowPassSetupForm(const std::string& caption, std::string& entry, int mode) {
    return PassSetupDialog(&owner_, caption, {}, entry, TPassOptions(static_cast<uint16_t>(mode)));
}
