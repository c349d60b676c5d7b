#pragma once
#include <cstdint>
#include <functional>
#include <map>

class TTOLKElement;

// Opens a device family's settings dialog for a device; returns the dialog's result.
using TSettingsDialogOpener = std::function<int32_t(TTOLKElement& element, bool Online, int32_t ObjIndex)>;

// The settings dialogs of the device families, keyed by element class type. The gui fills
// it at start-up; a family's settings operation opens its dialog through it.
class TSettingsDialogRegistry {
public:
    void Register(int32_t classType, TSettingsDialogOpener opener) { openers_[classType] = std::move(opener); }
    bool Has(int32_t classType) const { return openers_.count(classType) != 0; }
    // Opens the dialog of the element's class type; its result, -1 when none is registered.
    int32_t Open(TTOLKElement& element, bool Online, int32_t ObjIndex) const;

private:
    std::map<int32_t, TSettingsDialogOpener> openers_;
};
