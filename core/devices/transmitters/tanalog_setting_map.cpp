#include <algorithm>
#include <array>
#include <optional>

#include "core/devices/change_sides.h"
#include "core/devices/device_setup_bytes.h"
#include "core/devices/setting_probe.h"
#include "core/devices/transmitters/element_tanalog.h"
#include "core/devices/transmitters/tanalog_codes.h"
#include "core/devices/transmitters/tanalog_config_memory.h"
#include "core/devices/transmitters/tanalog_object_config.h"
#include "core/devices/transmitters/tanalog_presets.h"
#include "core/devices/transmitters/tanalog_setup.h"
#include "core/devices/transmitters/tanalog_setup_shadow.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"

namespace {

constexpr int32_t kPointBytes = 6;
constexpr int32_t kParams = 6;
constexpr int32_t kParamBytes = 4;
constexpr float kProbeValue = -1.2345678e-3F;  // a single none of whose bytes is zero

using TObjBytes = std::array<uint8_t, TTAnalogObjConfig::kSize>;

// The bits the input types' presets write into a channel's value and percent objects.
struct TPresetBits {
    TObjBytes Value{};
    TObjBytes Percent{};
};

TPresetBits PresetBits() {
    TPresetBits bits;
    for (const TTAnalogCodeName& type : TAnalogInputTypes()) {
        const TTAnalogPreset* preset = TAnalogPresetOf(type.Code);
        if (!preset) continue;
        for (const uint8_t fill : {uint8_t{0x00}, uint8_t{0xFF}}) {
            TTAnalogSetupShadow shadow;
            for (TTAnalogObjConfig& c : shadow.ObjConfig) c.Bytes.fill(fill);
            ApplyTAnalogPreset(shadow, 0, *preset);
            for (size_t i = 0; i < bits.Value.size(); ++i) {
                bits.Value[i] |= shadow.ObjConfig[0].Bytes[i] ^ fill;
                bits.Percent[i] |= shadow.ObjConfig[kTAnalogChannelCount].Bytes[i] ^ fill;
            }
        }
    }
    return bits;
}

TSetting AsSetting(const TObjBytes& bits) {
    TSetting setting;
    for (size_t i = 0; i < bits.size(); ++i)
        if (bits[i] != 0) setting.parts.push_back({i, bits[i]});
    return setting;
}

// Each list, box and number of a channel's page writes its own bits; what a preset writes
// besides (the channel switch, the mode bits no list shows) is the presets' alone.
TSettingMap ValueSettings() {
    using V = TTAnalogValueConfig;
    TSettingMap map;
    // The input type's code is byte 2 with part of byte 3: the list sets it whole, dropping a
    // resistance transform where the type is no resistance.
    map.Control(TSettingControl(
           [](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
               return V(TTAnalogObjConfig::FromBytes(bytes)).InputType() & 0xFF;
           },
           [](std::vector<uint8_t>& bytes, int64_t code) {
               V config(TTAnalogObjConfig::FromBytes(bytes));
               ChooseTAnalogInputType(config, static_cast<int32_t>(code));
               config.StoreTo(bytes);
           },
           true))
        .Add(WrittenBy<V>([](V& c, bool high) { c.SetInverted(high); }))
        .Add(WrittenBy<V>([](V& c, bool high) { c.SetTransform(high ? 0x0F : 0); }))
        .Add(WrittenBy<V>([](V& c, bool high) { c.SetPeriodCode(high ? 0x0F : 0); }))
        .Add(WrittenBy<V>([](V& c, bool high) { c.SetTxMode(high ? 0xFFFF : 0); }))
        .Add(WrittenBy<V>([](V& c, bool high) { c.SetCorrection(high ? kProbeValue : 0.0F); }))
        .Add(WrittenBy<V>([](V& c, bool high) { c.SetUnitPrefix(high ? 0xFF : 0); }))
        .Add(WrittenBy<V>([](V& c, bool high) { c.SetUnit(high ? 0xFF : 0); }));
    AddUnheldBits(map, AsSetting(PresetBits().Value), map);
    return map;
}

TSettingMap PercentSettings() {
    using P = TTAnalogPercentConfig;
    TSettingMap map;
    map.Add(WrittenBy<P>([](P& c, bool high) { c.SetTxMode(high ? 0xFFFF : 0); }))
        .Add(WrittenBy<P>([](P& c, bool high) { c.SetPeriodCode(high ? 0x0F : 0); }))
        .Add(WrittenBy<P>([](P& c, bool high) { c.SetLow(high ? kProbeValue : 0.0F); }))
        .Add(WrittenBy<P>([](P& c, bool high) { c.SetTop(high ? kProbeValue : 0.0F); }));
    AddUnheldBits(map, AsSetting(PresetBits().Percent), map);
    return map;
}

// The header bytes the table editor writes for a table of `count` points, asked of the header
// routine itself, and the points it writes.
TSetting TableOf(int32_t t, int32_t count) {
    TSetting header = WrittenBy<TTAnalogCfgMem>([t, count](TTAnalogCfgMem& mem, bool high) {
        mem.SetTableHeader(t, count, high ? 0xFF : 0x00);
    });
    TSetting table;
    for (const TSettingPart& part : header.parts) table.parts.push_back({part.at, 0xFF});
    for (int32_t i = 0; i < count; ++i) {
        const int32_t at = TTAnalogCfgMem::PointOffset(t, i);
        if (at < 0) continue;
        for (int32_t b = 0; b < kPointBytes; ++b) table.parts.push_back({static_cast<size_t>(at + b), 0xFF});
    }
    return table;
}

// A table is one value, as long as the change made it: laid point by point over the device's
// own table it would become a table of points of both. Table 1 beyond eight points takes table
// 2's header bytes and points along; the points beyond a table's count are no part of it.
TSettingMap TableSettings(const std::vector<uint8_t>& made) {
    const TTAnalogCfgMem mem = TTAnalogCfgMem::FromBytes(made);
    TSettingMap map;
    map.Add(TableOf(0, std::min(mem.TableCount(0), TTAnalogCfgMem::kTable1MaxPoints)));
    if (mem.Table2Usable()) map.Add(TableOf(1, std::min(mem.TableCount(1), TTAnalogCfgMem::kTable2MaxPoints)));
    return map;
}

}  // namespace

TSettingMap TTOLKElementTANALOG::MemSettings(int32_t MemID) const {
    if (MemID == kMemBase) return BaseSetupSettings();
    if (MemID != kMemConfig) return {};
    TSettingMap map = TableSettings(MadeSide(MemConfig.Unread, MemConfig.Mem));
    for (int32_t ch = 0; ch < kTAnalogChannelCount; ++ch)
        for (int32_t p = 0; p < kParams; ++p)
            map.Bytes(static_cast<size_t>(TTAnalogCfgMem::ParamOffset(ch, p)), kParamBytes);
    return map;
}

TSettingMap TTOLKElementTANALOG::ConfigSettings(const TTOLKObject& Kanal) const {
    if (Kanal.Index >= 0 && Kanal.Index < kTAnalogChannelCount) return ValueSettings();
    if (Kanal.Index >= kTAnalogChannelCount && Kanal.Index < 2 * kTAnalogChannelCount) return PercentSettings();
    return {};
}
