// Where the dimmer setups (both generations) keep the settings they edit.
#include "core/devices/actors/dimm1_setup_model.h"
#include "core/devices/actors/dimm_channel_layout.h"
#include "core/devices/actors/element_dimm1.h"
#include "core/devices/device_setting_maps.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"

namespace {

using namespace dimm_cfg;

// Allocation kind from which the configuration memory holds a list of configuration records.
constexpr int32_t kConfigRecordMemory = 256;

bool IsController(const TTOLKObject& o) { return o.DejTyp(true) == TTOLKElementDimm1::kDaliControllerType; }

bool HasController(const TTOLKElement& e) {
    for (const TTOLKObject* o = e.Objects.get(); o; o = o->Next())
        if (IsController(*o)) return true;
    return false;
}

// The second-generation layout of the channel configurations: the second generation, or any
// channel configuration longer than the older layout (as the second-generation setup decides).
bool SecondGenerationLayout(const TTOLKElementDimm1& e) {
    if (e.isDimmDefineV3()) return true;
    for (const TTOLKObject* o = e.Objects.get(); o; o = o->Next())
        if (o->Index >= 0 && o->Index < TDimm1SetupModel::kChannels && !IsController(*o) &&
            o->MemConfig.size() > kOlderLayoutBytes)
            return true;
    return false;
}

// The ramp byte: on a channel that can fade (the second-generation setup of a DALI output or of a
// device with a DALI controller) a fade-time code or the rise and decay pair, one value; otherwise
// rise and decay apart.
void Ramp(TSettingMap& map, bool fades) {
    if (fades) {
        map.Bytes(kRampByte, 1);
        return;
    }
    map.Bits(kRampByte, kRiseMask).Bits(kRampByte, kDecayMask);
}

TSettingMap ChannelSettings(const TTOLKElementDimm1& e, const TTOLKObject& channel) {
    TSettingMap map;
    const int32_t kind = channel.MemConfig.empty() ? 0 : channel.MemConfig[kKindByte] & kKindMask;
    map.Bits(kFlagsByte, kEnabled | kEnabledAlso).Bits(kFlagsByte, kKeepState);
    map.Bits(kModeByte, kManualTimeMask).Flags(kModeByte, kModeBits);
    const bool setup2 = e.OpensSetup2();
    Ramp(map, setup2 && (kind == kKindDali || HasController(e)));
    map.Bytes(kMinLevelByte, 1);
    if (setup2 && SecondGenerationLayout(e)) {
        // Bit 4 of byte 2 says whether the power-on level of byte 7 holds: one value with it.
        map.Add(TSetting{{TSettingPart{kModeByte, kOptionBit}, TSettingPart{kPwrOnLevelByte, 0xFF}}});
        map.Bytes(kMaxLevelByte, 1).Bytes(kLowLevelCodeByte, 1);
        map.InOrder(kMinLevelByte, kMaxLevelByte);
    } else {
        map.Bits(kModeByte, kOptionBit);
        map.Bytes(kLowLevelTimeByte, kLowLevelTimeBytes);
    }
    return map;
}

TSettingMap BaseSettings(const TTOLKElementDimm1& e) {
    TSettingMap map = ActorDevicePageSettings();
    const auto at = static_cast<size_t>(kOptionBaseByte);
    if (e.Family() == kFamilyPwm) map.Bytes(at, 1);
    else map.Bits(at, kPowerOnActionBits).Bits(at, kSlowStepMask);
    return map;
}

// The DALI channels' flags and addresses of the older gateways. A memory of configuration records
// (curves of the second generation) holds records of their own lengths: no setting by setting.
TSettingMap ConfigMemorySettings(const TTOLKElementDimm1& e) {
    TSettingMap map;
    if (e.MemConfig.DataAllocType >= kConfigRecordMemory) return map;
    for (int32_t n = 0; n < TDimm1SetupModel::kChannels; ++n) {
        map.Bits(static_cast<size_t>(TDimm1SetupModel::DaliFlagsByte(n)), kDaliChannelOn);
        map.Bytes(static_cast<size_t>(TDimm1SetupModel::DaliAddressByte(n)), 1);
    }
    return map;
}

}  // namespace

TSettingMap TTOLKElementDimm1::MemSettings(int32_t MemID) const {
    switch (MemID) {
    case kMemBase: return BaseSettings(*this);
    case kMemConfig: return ConfigMemorySettings(*this);
    default: return {};
    }
}

TSettingMap TTOLKElementDimm1::ConfigSettings(const TTOLKObject& Kanal) const {
    if (IsController(Kanal)) return DaliAcConfigSettings();
    if (Kanal.Index < 0 || Kanal.Index >= TDimm1SetupModel::kChannels) return {};
    return ChannelSettings(*this, Kanal);
}
