#include "core/model/settings_dialog_registry.h"

#include "core/model/element.h"

int32_t TSettingsDialogRegistry::Open(TTOLKElement& element, bool Online, int32_t ObjIndex) const {
    const auto it = openers_.find(element.ElementClassType);
    return it == openers_.end() ? -1 : it->second(element, Online, ObjIndex);
}
