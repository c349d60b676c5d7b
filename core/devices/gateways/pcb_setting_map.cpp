#include "core/devices/gateways/element_pcb.h"
#include "core/devices/gateways/gatix_emulator_channels.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"

namespace {

// Configuration byte 1: whether the register map has channels of the object's kind.
constexpr size_t kChannelsByte = 1;

}  // namespace

TSettingMap TTOLKElementPCB::ConfigSettings(const TTOLKObject& Kanal) const {
    TSettingMap map;
    if (Kanal.ObjType == kGatixPercentEmulators.ObjType || Kanal.ObjType == kGatixTransmittedData.ObjType)
        map.Bytes(kChannelsByte, 1);
    return map;
}
