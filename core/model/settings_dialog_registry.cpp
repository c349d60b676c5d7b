#include "core/model/settings_dialog_registry.h"

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/model/unread_change.h"

namespace {

// A device family whose dialog this build lacks: the user hears why the command did nothing.
int32_t NoDialog() {
    Ctx().messagePort().ShowMessage(
        MessageRequestFromFlags(LngText(nullptr, "Messages/NoDeviceDialog"), "", MB_OK | MB_ICONINFORMATION));
    return -1;
}

}  // namespace

int32_t TSettingsDialogRegistry::Open(TTOLKElement& element, bool Online, int32_t ObjIndex) const {
    return Open(element.ElementClassType, element, Online, ObjIndex);
}

int32_t TSettingsDialogRegistry::Open(int32_t classType, TTOLKElement& element, bool Online, int32_t ObjIndex) const {
    const auto it = openers_.find(classType);
    if (it == openers_.end()) return NoDialog();
    return Opened(element, [&] { return it->second(element, Online, ObjIndex); });
}

int32_t TSettingsDialogRegistry::Opened(TTOLKElement& element, const std::function<int32_t()>& open) const {
    // What the setup changes in settings never read is laid over the device's own when they are read.
    KeepUnreadBases(element);
    // Its settings never read are not read while it is open (also when the dialog ends by an exception).
    struct SetupOpen {
        TTOLKElement& element;
        explicit SetupOpen(TTOLKElement& e) : element(e) { ++element.SetupsOpen; }
        ~SetupOpen() { --element.SetupsOpen; }
        SetupOpen(const SetupOpen&) = delete;
        SetupOpen& operator=(const SetupOpen&) = delete;
    };
    const SetupOpen setupOpen(element);
    if (!OpenNotice) return open();
    // Told closed also when the dialog ends by an exception, or the gui's mark would stay armed.
    struct Closing {
        const std::function<void(TTOLKElement&, bool)>& notice;
        TTOLKElement& element;
        ~Closing() { notice(element, false); }
    };
    OpenNotice(element, true);
    const Closing closing{OpenNotice, element};
    return open();
}

int32_t TSettingsDialogRegistry::Open(TTOLKElement& element, bool Online, int32_t ObjIndex,
                                      const TSetupDialogKind& kind) const {
    const auto it = kindOpeners_.find({element.ElementClassType, kind.name});
    if (it == kindOpeners_.end()) return NoDialog();
    return Opened(element, [&] { return it->second(element, Online, ObjIndex, kind); });
}

int32_t TSettingsDialogRegistry::OpenLinkEditor(const std::string& kind, TTOLKElement& Prvek, TTOLKTxRec& TxRec,
                                                TTOLKObject& SensObj) const {
    const auto it = linkEditors_.find(kind);
    return it == linkEditors_.end() ? NoDialog() : it->second(Prvek, TxRec, SensObj);
}
