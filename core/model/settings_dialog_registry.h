#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

class TTOLKElement;
class TTOLKObject;
class TTOLKTxRec;

// Opens a device family's settings dialog for a device; returns the dialog's result.
using TSettingsDialogOpener = std::function<int32_t(TTOLKElement& element, bool Online, int32_t ObjIndex)>;

// Opens a link editor for one link record of Prvek, driven by the transmitter channel
// SensObj; returns the dialog's modal result.
using TLinkEditorOpener = std::function<int32_t(TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject& SensObj)>;

// The dialogs of the device families that the core opens without knowing the gui: settings
// dialogs keyed by element class type, link editors keyed by the editor's kind (a name the
// family's element and the gui agree on, such as the form's class name). The gui fills it at
// start-up; a family's settings and link-edit operations open their dialogs through it.
class TSettingsDialogRegistry {
public:
    void Register(int32_t classType, TSettingsDialogOpener opener) { openers_[classType] = std::move(opener); }
    bool Has(int32_t classType) const { return openers_.count(classType) != 0; }
    // Opens the dialog of the element's class type; its result, -1 when none is registered.
    int32_t Open(TTOLKElement& element, bool Online, int32_t ObjIndex) const;

    void RegisterLinkEditor(const std::string& kind, TLinkEditorOpener opener) {
        linkEditors_[kind] = std::move(opener);
    }
    bool HasLinkEditor(const std::string& kind) const { return linkEditors_.count(kind) != 0; }
    // Opens the link editor of that kind; its result, -1 when none is registered.
    int32_t OpenLinkEditor(const std::string& kind, TTOLKElement& Prvek, TTOLKTxRec& TxRec,
                           TTOLKObject& SensObj) const;

private:
    std::map<int32_t, TSettingsDialogOpener> openers_;
    std::map<std::string, TLinkEditorOpener> linkEditors_;
};
