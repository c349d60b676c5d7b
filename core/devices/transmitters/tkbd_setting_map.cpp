#include "core/devices/transmitters/element_tkbd.h"
#include "core/model/setting_map.h"

namespace {

// The byte the setup records the keypad's mode in (105 single keys, 106 codes).
constexpr size_t kModeByte = 0;

}  // namespace

TSettingMap TTOLKElementTKBD::ConfigSettings(const TTOLKObject&) const {
    TSettingMap map;
    map.Bytes(kModeByte, 1);
    return map;
}
