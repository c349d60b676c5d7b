// The device password flows of the main window: entering the password a device has, so
// that the session kernel can log in, and giving the device a new one.
#include <string>

#include "core/app/utf16_text_cut.h"
#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/mode_flags.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/pass_setup_options.h"

namespace {

// The session kernel's change type for a device whose session state changed.
constexpr int32_t kSessionStateChanged = 1;

// The master-key offer keeps its own texts, with the device's macros.
constexpr const char* kMasterKeyQuery =
    " The application will attempt to log in to the device %id using a temporary special password. If "
    "successful, set a new device password or cancel it. Start this feature?";
constexpr const char* kMasterKeyTitle = " MK special function at %td (ID: %id)";

}  // namespace

bool TMainWindowCore::ElementPasswordEdit(TTOLKElement* element, bool setMode, bool clearBadPass) {
    if (!element) return false;
    const std::string current = element->Heslo;
    // The dialog never shows the stored text, only how long it is.
    const std::string mask(Utf16Length(current), '*');
    const std::string caption = element->GetFormCaption(
        nullptr, setMode ? "PopupMenu/PassSetTitle" : "PopupMenu/PassChangeTitle", true, true, true, " - ");
    std::string entry = mask;
    const int mode = setMode ? kPassSetupEnterMode : kPassSetupChangeMode;
    if (passSetup_->ShowPassSetupForm(caption, entry, mode) != mrOk || entry == mask || entry == current) return false;
    // The dialog refuses such a text; a password is never kept in a form the project cannot hold.
    if (!PassEntryStorable(entry)) return false;

    // A refused login is tried again at once with what was entered; what the session then
    // does ends with its line, and the failure the status bar told is over.
    const auto restartSession = [&](bool failed) {
        const bool again = clearBadPass && failed;
        if (again) element->CMDIState = stCMDIOff;
        FollowDeviceWork(*element);
        if (again) RFKernelChange(*RFKernel, kSessionStateChanged, element);
    };
    if (!setMode) {
        RFKernel->ChangePass(element, current, StoredPassText(entry));
        element->ZmenaZobrazeni = true;
        restartSession(element->CMDIState > stCMDIConnect);
        return true;
    }
    const bool masterKey = element->UseMasterKey(entry, false, false) && (BetaFcnOn() || DbgFcnOn());
    if (!masterKey) {
        element->Heslo = StoredPassText(entry);
    } else {
        if (!element->LngMessageBoxYesNo(kMasterKeyQuery, kMasterKeyTitle, nullptr)) return false;
        element->UseMasterKey(entry, true, true);
    }
    element->ZmenaZobrazeni = true;
    restartSession(element->CMDIState == stCMDIBadPass);
    return true;
}
