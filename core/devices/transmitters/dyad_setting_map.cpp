#include "core/devices/device_setup_bytes.h"
#include "core/devices/transmitters/element_dyad.h"
#include "core/model/memory_image.h"
#include "core/model/setting_map.h"

// The setup dialog writes base bytes 27 and 29-31, and of every object the flags of
// configuration byte 1 its boxes show (the outputs carry the hidden send-state bit along).
TSettingMap TTOLKElementDyad::MemSettings(int32_t MemID) const {
    return MemID == kMemBase ? BaseSetupSettings() : TSettingMap{};
}

TSettingMap TTOLKElementDyad::ConfigSettings(const TTOLKObject&) const {
    TSettingMap map;
    map.Flags(1, kObjCfgRepeat | kObjCfgAck | kObjCfgSendState | kObjCfgKeepOutput);
    return map;
}
