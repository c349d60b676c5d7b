/*
 * Names the editable settings of the element's base memory and of its relay's configuration; any
 * other memory or object gets an empty map.
 */
#include "core/devices/datanode/element_fervo.h"
#include "core/devices/datanode/fervo_reg_params.h"
#include "core/devices/datanode/fervo_tables.h"
#include "core/devices/device_setup_bytes.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"

namespace {

// The relay reads as type 0 from the device, or as its own type.
bool IsRelay(const TTOLKObject& o) { return o.ObjType == 0 || o.ObjType == kFervoObjRelay; }

}  // namespace

TSettingMap TTOLKElementFervo::MemSettings(int32_t MemID) const {
    // Choice takes the repeater through its box and list, as the setup dialog does with
    // TRetrChoice.
    return MemID == kMemBase ? BaseSetupSettings(TRetrWrite::Choice) : TSettingMap{};
}

TSettingMap TTOLKElementFervo::ConfigSettings(const TTOLKObject& Kanal) const {
    return IsRelay(Kanal) ? TFervoRegParams::Settings() : TSettingMap{};
}
