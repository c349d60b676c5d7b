// The popup's password, repeater, ATSO and search commands.
#include "core/model/element.h"
#include "core/radio/com_kernel.h"
#include "core/radio/sniffer_kernel.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/tree_popup_commands.h"

namespace {
// The repeater on with the device's own number kept: group word $42.
constexpr int32_t kRetrOnMask = 0xFFFF;
constexpr int32_t kRetrOnBits = 0x420000;
// The ATSO function toggled, writing its default value.
constexpr int32_t kATSOToggle = 4;
}  // namespace

void TTreePopupCommands::PassSetClick() {
    TTOLKElement* e = core_.PopupElement;
    if (!e) return;
    const std::string before = e->Heslo;
    core_.ElementPasswordEdit(e, true, core_.KomKernel->Opened());
    // The password the device has is kept in the project.
    if (e->Heslo != before) ProjectChanged(e);
    RefreshRequest();
}

void TTreePopupCommands::PassEditClick() {
    if (TTOLKElement* e = Available()) core_.ElementPasswordEdit(e, false, true);
}

void TTreePopupCommands::PassDeleteClick() {
    TTOLKElement* e = Available();
    if (!e) return;
    // Removed in the next step of the device's service connection.
    ChangePass(e, e->Heslo, "");
    e->ZmenaZobrazeni = true;
    const bool failed = e->CMDIState >= stCMDILost;
    if (failed) e->CMDIState = stCMDIOff;
    // The session that removes it ends with its line.
    core_.FollowDeviceWork(*e);
    if (failed) ChangeNotice(e);
}

void TTreePopupCommands::RetrDisableClick() {
    TTOLKElement* e = core_.PopupElement;
    if (!e) return;
    const int32_t before = e->RetrConfigGet(false);
    e->RetrConfigDisable(false);
    if (e->RetrConfigGet(false) != before) ProjectChanged(e);
}

void TTreePopupCommands::RetrEnabledClick() {
    TTOLKElement* e = core_.PopupElement;
    if (!e) return;
    const int32_t before = e->RetrConfigGet(false);
    e->RetrConfigSet((before & kRetrOnMask) | kRetrOnBits);
    if (e->RetrConfigGet(false) != before) ProjectChanged(e);
}

void TTreePopupCommands::RetrSetupClick() {
    TTOLKElement* e = core_.PopupElement;
    if (e) OpenSetup(*e, false, -1);
}

void TTreePopupCommands::ATSOClick() {
    TTOLKElement* e = core_.PopupElement;
    if (!e || core_.PopupObject) return;
    const int32_t before = e->ATSOConfig(0, -1);
    e->ATSOConfig(kATSOToggle, -1);
    if (e->ATSOConfig(0, -1) != before) ProjectChanged(e);
}

void TTreePopupCommands::ResearchClick() {
    if (TTOLKElement* e = Available()) core_.ResearchStart(*e);
}
