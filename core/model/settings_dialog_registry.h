#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

class TTOLKElement;
class TTOLKObject;
class TTOLKTxRec;

// Opens a device family's settings dialog for a device; returns the dialog's result.
using TSettingsDialogOpener = std::function<int32_t(TTOLKElement& element, bool Online, int32_t ObjIndex)>;

// Opens a link editor for one link record of Prvek, driven by the transmitter channel
// SensObj; returns the dialog's modal result.
using TLinkEditorOpener = std::function<int32_t(TTOLKElement& Prvek, TTOLKTxRec& TxRec, TTOLKObject& SensObj)>;

// One of several setup dialogs of a class type (the devices of one class may need different
// dialogs), and the layout switches the dialog is opened with.
struct TSetupDialogKind {
    std::string name;
    bool DefV2 = false;
    bool DefV3 = false;
};

// Opens the setup dialog of a kind for a device; returns the dialog's result.
using TSetupKindOpener =
    std::function<int32_t(TTOLKElement& element, bool Online, int32_t ObjIndex, const TSetupDialogKind& kind)>;

// The dialogs of the device families that the core opens without knowing the gui: settings
// dialogs keyed by element class type, link editors keyed by the editor's kind (a name the
// family's element and the gui agree on, such as the form's class name). The gui fills it at
// start-up; a family's settings and link-edit operations open their dialogs through it.
class TSettingsDialogRegistry {
public:
    void Register(int32_t classType, TSettingsDialogOpener opener) { openers_[classType] = std::move(opener); }
    bool Has(int32_t classType) const { return openers_.count(classType) != 0; }
    // Opens the dialog of the element's class type; its result, -1 when none is registered (the
    // user is told so).
    int32_t Open(TTOLKElement& element, bool Online, int32_t ObjIndex) const;
    // Opens the dialog of another class type for the element (a family that hands its setup on).
    int32_t Open(int32_t classType, TTOLKElement& element, bool Online, int32_t ObjIndex) const;

    // Setup dialogs keyed by class type and kind name.
    void RegisterKind(int32_t classType, const std::string& kind, TSetupKindOpener opener) {
        kindOpeners_[{classType, kind}] = std::move(opener);
    }
    bool HasKind(int32_t classType, const std::string& kind) const {
        return kindOpeners_.count({classType, kind}) != 0;
    }
    // Opens the dialog of that kind for the element's class type; its result, -1 when none is registered.
    int32_t Open(TTOLKElement& element, bool Online, int32_t ObjIndex, const TSetupDialogKind& kind) const;

    void RegisterLinkEditor(const std::string& kind, TLinkEditorOpener opener) {
        linkEditors_[kind] = std::move(opener);
    }
    bool HasLinkEditor(const std::string& kind) const { return linkEditors_.count(kind) != 0; }
    // Opens the link editor of that kind; its result, -1 when none is registered.
    int32_t OpenLinkEditor(const std::string& kind, TTOLKElement& Prvek, TTOLKTxRec& TxRec,
                           TTOLKObject& SensObj) const;

    // Told before a device's setup dialog opens (true) and after it closed (false), also around
    // a dialog another one opens: the gui marks the dialog of a device whose settings were never
    // read from it.
    std::function<void(TTOLKElement& element, bool opening)> OpenNotice;

private:
    int32_t Opened(TTOLKElement& element, const std::function<int32_t()>& open) const;

    std::map<int32_t, TSettingsDialogOpener> openers_;
    std::map<std::pair<int32_t, std::string>, TSetupKindOpener> kindOpeners_;
    std::map<std::string, TLinkEditorOpener> linkEditors_;
};
