/*
 * Asks the device for its name first, because the caption call must be told whether there is one.
 */
#include "core/setup/link_dialog_caption.h"

#include <cstdint>

#include "core/model/element.h"

namespace {

constexpr int32_t kLabelDevice = -1;

}  // namespace

std::string LinkDialogCaption(TTOLKElement& device) {
    const bool named = !device.Nazev(kLabelDevice, false, false, false).empty();
    return device.GetFormCaption(device.lngSoubor, "", true, named, true, "");
}
