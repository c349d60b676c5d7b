// Where the shutter setup keeps the settings it edits.
#include "core/devices/actors/element_roll6.h"
#include "core/devices/actors/shutter_setup_model.h"
#include "core/devices/device_setting_maps.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"

TSettingMap TTOLKElementRoll6::MemSettings(int32_t MemID) const {
    return MemID == kMemBase ? ActorDevicePageSettings() : TSettingMap{};
}

TSettingMap TTOLKElementRoll6::ConfigSettings(const TTOLKObject& Kanal) const {
    using M = TRollSetupModel;
    TSettingMap map;
    if (Kanal.Index < 0 || Kanal.Index >= M::kSlots) return map;
    const auto at = [](int32_t byte) { return static_cast<size_t>(byte); };
    map.Bits(at(M::kSwapByte), M::kSwapRelays).Bits(at(M::kSwapByte), M::kRunMask);
    map.Bits(at(M::kInclHystByte), M::kInclHystMask);
    map.EachByte(at(M::kInclScaleByte), at(M::kStepMaxByte) - at(M::kInclScaleByte) + 1);
    map.Bits(at(M::kPriorityByte), M::kModeMask).Bits(at(M::kPriorityByte), M::kPriorityMask);
    // Only the first four channels get a tab (no setup changes another), and only where in use:
    // over a channel the device does not use, a change waits.
    if (Kanal.Index >= M::kTabChannels) return map;
    return OnlyWhereShown(map, [](const std::vector<uint8_t>& bytes) { return RollChannelInUse(bytes); });
}
