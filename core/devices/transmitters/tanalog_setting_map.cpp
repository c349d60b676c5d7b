#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <optional>
#include <vector>

#include "core/devices/change_sides.h"
#include "core/devices/device_setup_bytes.h"
#include "core/devices/setting_probe.h"
#include "core/devices/transmitters/element_tanalog.h"
#include "core/devices/transmitters/tanalog_codes.h"
#include "core/devices/transmitters/tanalog_config_memory.h"
#include "core/devices/transmitters/tanalog_numbers.h"
#include "core/devices/transmitters/tanalog_object_config.h"
#include "core/devices/transmitters/tanalog_presets.h"
#include "core/devices/transmitters/tanalog_setup.h"
#include "core/devices/transmitters/tanalog_setup_shadow.h"
#include "core/devices/transmitters/tanalog_table_editor.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"

// What an edit of the analog input setup makes of a channel's numbers, of a conversion table and
// of a preset follows the channel's input type and transform, kept in the channel's value object:
// a number is kept at the nearest value the channel's output holds, a table records the type of
// the channel that converts by it, a preset is the one of the type the channel has after the
// choice. A map laying one memory or object reads the others as the element holds them then, and
// only where they are the device's (read, or their change met already): where they are not yet,
// a setting that needs them is left out of the map, so that a change of it waits.

namespace {

constexpr int32_t kPointBytes = 6;
constexpr int32_t kParams = 6;
constexpr int32_t kParamBytes = 4;
constexpr int32_t kChannels = kTAnalogChannelCount;
constexpr float kProbeValue = -1.2345678e-3F;  // a single none of whose bytes is zero

using TBytes = std::vector<uint8_t>;
using TObjBytes = std::array<uint8_t, TTAnalogObjConfig::kSize>;
using V = TTAnalogValueConfig;
using P = TTAnalogPercentConfig;

const TTOLKObject* ObjectAt(const TTOLKElement& e, int32_t index) {
    for (const TTOLKObject* o = e.Objects.get(); o; o = o->Next())
        if (o->Index == index) return o;
    return nullptr;
}

// Bytes that are the device's as they stand: read from it, or a change made before the read met
// with them already. Not the bytes a change was made on that the read has yet to bring, nor a
// change the read could not lay.
bool DevicesBytes(const TUnreadChange& change, const TBytes& bytes) {
    return !bytes.empty() && change.base.empty() && change.made.empty() && !change.unmet;
}

bool DevicesChannel(const TTOLKElement& e, int32_t ch) {
    const TTOLKObject* o = ObjectAt(e, ch);
    return o && DevicesBytes(o->ConfigUnread, o->MemConfig);
}

bool DevicesConfigMemory(const TTOLKElement& e) { return DevicesBytes(e.MemConfig.Unread, e.MemConfig.Mem); }

// The setup's shadows of the element as it stands.
TTAnalogSetupShadow ShadowOf(const TTOLKElement& e) {
    TTAnalogSetupShadow shadow;
    for (int32_t i = 0; i < TTAnalogSetupShadow::kObjects; ++i)
        if (const TTOLKObject* o = ObjectAt(e, i))
            shadow.ObjConfig[static_cast<size_t>(i)] = TTAnalogObjConfig::FromBytes(o->MemConfig);
    shadow.CfgMem = TTAnalogCfgMem::FromBytes(e.MemConfig.Mem);
    return shadow;
}

TTAnalogObjConfig Obj(const TBytes& bytes) { return TTAnalogObjConfig::FromBytes(bytes); }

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
                bits.Percent[i] |= shadow.ObjConfig[kChannels].Bytes[i] ^ fill;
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

// The shadows with `preset` written into channel `ch`, as the setup writes it.
TTAnalogSetupShadow WithPreset(TTAnalogSetupShadow shadow, int32_t ch, const TTAnalogPreset& preset) {
    ApplyTAnalogPreset(shadow, ch, preset);
    return shadow;
}

// A number field of a channel, picked as the setup takes the number typed: kept as it is where
// the bytes hold it already, else kept at the nearest value the field holds with the bytes' other
// settings (`range`).
TSettingControl NumberControl(std::function<float(const TBytes&)> get, std::function<void(TBytes&, float)> set,
                              std::function<TTAnalogNumberRange(const TBytes&)> range) {
    return TSettingControl(
        [get](const TBytes& bytes) -> std::optional<int64_t> { return std::bit_cast<uint32_t>(get(bytes)); },
        [get, set = std::move(set), range = std::move(range)](TBytes& bytes, int64_t value) {
            const auto bits = static_cast<uint32_t>(value);
            if (std::bit_cast<uint32_t>(get(bytes)) == bits) return;
            set(bytes, TAnalogNumberHeld(std::bit_cast<float>(bits), range(bytes)));
        });
}

// A setting of several bytes that is the change's whole value or not: where the bytes hold
// `value` (1) or not (0). What setting it is written the setup's way is `picks`.
TSettingControl WholeControl(std::function<bool(const TBytes&)> holds, TSettingControl::TPicks picks) {
    return TSettingControl(
        [holds = std::move(holds)](const TBytes& bytes) -> std::optional<int64_t> { return holds(bytes) ? 1 : 0; },
        std::move(picks), true);
}

// The input type chosen from the channel's list: its code is byte 2 with part of byte 3, set
// whole, dropping a resistance transform where the type is no resistance.
TSettingControl InputTypeControl() {
    return TSettingControl(
        [](const TBytes& bytes) -> std::optional<int64_t> { return V(Obj(bytes)).InputType() & 0xFF; },
        [](TBytes& bytes, int64_t code) {
            V config(Obj(bytes));
            ChooseTAnalogInputType(config, static_cast<int32_t>(code));
            config.StoreTo(bytes);
        },
        true);
}

// The input type `code` chosen on the value object's bytes, with the preset of the type the
// channel then has where `preset` is asked and the type has one.
TTAnalogObjConfig Chosen(const TBytes& bytes, int32_t ch, int32_t code, bool preset) {
    V config(Obj(bytes));
    ChooseTAnalogInputType(config, code);
    if (!preset) return config;
    const TTAnalogPreset* p = TAnalogPresetOf(config.InputType());
    if (!p) return config;
    TTAnalogSetupShadow shadow;
    shadow.ObjConfig[static_cast<size_t>(ch)] = config;
    return WithPreset(shadow, ch, *p).ObjConfig[static_cast<size_t>(ch)];
}

// How a change of the value object's input type reads: the type alone, the type with its preset
// (the list's question answered yes), or either (the bytes the change was made on held the
// preset's form already, and the percent object cannot tell).
enum class TTypeReading { Alone, WithPreset, Either };

TTypeReading ReadTypeChange(const TTOLKElement& e, int32_t ch, const TBytes& base, const TBytes& made) {
    const int32_t code = V(Obj(made)).InputType();
    const TTAnalogPreset* preset = TAnalogPresetOf(code);
    if (!preset || base == made || Chosen(made, ch, code, true).Bytes != Obj(made).Bytes) return TTypeReading::Alone;
    // The type alone does not make what the change made: the preset did.
    if (Chosen(base, ch, code, false).Bytes != Obj(made).Bytes) return TTypeReading::WithPreset;
    // The preset also writes the channel's percent object: whether the change wrote it there.
    const TTOLKObject* percent = ObjectAt(e, ch + kChannels);
    if (!percent || percent->ConfigUnread.base.empty()) return TTypeReading::Either;
    const TBytes& percentBase = percent->ConfigUnread.base;
    const TBytes& percentMade = MadeSide(percent->ConfigUnread, percent->MemConfig);
    TTAnalogSetupShadow shadow;
    shadow.ObjConfig[static_cast<size_t>(ch + kChannels)] = Obj(percentBase);
    const TTAnalogObjConfig presetPercent =
        WithPreset(shadow, ch, *preset).ObjConfig[static_cast<size_t>(ch + kChannels)];
    if (presetPercent.Bytes == Obj(percentMade).Bytes && percentBase != percentMade) return TTypeReading::WithPreset;
    if (presetPercent.Bytes != Obj(percentBase).Bytes) return TTypeReading::Alone;
    return TTypeReading::Either;
}

// Each list, box and number of a channel's page writes its own bits; what a preset writes
// besides (the channel switch, the mode bits no list shows) is the presets' alone. `now`: the
// device's bytes the change is laid over.
TSettingMap ValueSettings(const TTOLKElement& e, int32_t ch, const TBytes& base, const TBytes& made,
                          const TBytes& now) {
    const TTypeReading reading = ReadTypeChange(e, ch, base, made);
    const int32_t code = V(Obj(made)).InputType();
    if (reading == TTypeReading::Either && Chosen(now, ch, code, false).Bytes != Chosen(now, ch, code, true).Bytes)
        return {};  // the two readings differ on the device's bytes: the change waits
    TSettingMap map;
    if (reading == TTypeReading::WithPreset) {
        // The type with its preset, as the setup writes it on the device's bytes: where the
        // device's transform leaves the type no preset, the type alone.
        return map.Control(TSettingControl(
            [](const TBytes& bytes) -> std::optional<int64_t> { return V(Obj(bytes)).InputType() & 0xFF; },
            [ch, code](TBytes& bytes, int64_t) { Chosen(bytes, ch, code, true).StoreTo(bytes); }, true));
    }
    map.Control(InputTypeControl())
        .Add(WrittenBy<V>([](V& c, bool high) { c.SetInverted(high); }))
        .Add(WrittenBy<V>([](V& c, bool high) { c.SetTransform(high ? 0x0F : 0); }))
        .Add(WrittenBy<V>([](V& c, bool high) { c.SetPeriodCode(high ? 0x0F : 0); }))
        .Add(WrittenBy<V>([](V& c, bool high) { c.SetTxMode(high ? 0xFFFF : 0); }))
        .Add(WrittenBy<V>([](V& c, bool high) { c.SetUnitPrefix(high ? 0xFF : 0); }))
        .Add(WrittenBy<V>([](V& c, bool high) { c.SetUnit(high ? 0xFF : 0); }));
    TSettingMap held = map;
    held.Add(WrittenBy<V>([](V& c, bool high) { c.SetCorrection(high ? kProbeValue : 0.0F); }));
    // The correction's field follows the output the channel gives: by A and B or a table, the
    // configuration memory's, which must be the device's.
    const auto readsMemory = [&e, ch](const TBytes& bytes) {
        TTAnalogSetupShadow shadow = ShadowOf(e);
        shadow.ObjConfig[static_cast<size_t>(ch)] = Obj(bytes);
        return TAnalogOutputRangeReadsConfigMemory(shadow, ch);
    };
    if (DevicesConfigMemory(e) || (!readsMemory(now) && !readsMemory(made))) {
        const TTOLKElement* element = &e;
        map.Control(NumberControl([](const TBytes& bytes) { return V(Obj(bytes)).Correction(); },
                                  [](TBytes& bytes, float value) {
                                      V config(Obj(bytes));
                                      config.SetCorrection(value);
                                      config.StoreTo(bytes);
                                  },
                                  [element, ch](const TBytes& bytes) {
                                      TTAnalogSetupShadow shadow = ShadowOf(*element);
                                      shadow.ObjConfig[static_cast<size_t>(ch)] = Obj(bytes);
                                      return TAnalogNumberRange(shadow, ch, anCorrection);
                                  }));
    }
    AddUnheldBits(map, AsSetting(PresetBits().Value), held);
    return map;
}

// The preset the device's channel `ch` takes as it stands (after the read laid its type), if any.
const TTAnalogPreset* DevicesPreset(const TTOLKElement& e, int32_t ch) {
    const TTAnalogSetupShadow shadow = ShadowOf(e);
    return TAnalogPresetOf(V(shadow.ObjConfig[static_cast<size_t>(ch)]).InputType());
}

// `loaded`: the setup loaded a preset into the percent object, which the bytes it was made on may
// have held already.
TSettingMap PercentSettings(const TTOLKElement& e, int32_t ch, const TBytes& base, const TBytes& made, bool loaded) {
    const bool channel = DevicesChannel(e, ch);
    TSettingMap map;
    // A preset's percent object: where the change made the percent form of a preset, it is the
    // preset of the type the device's channel has after the choice, whole, or the change waits.
    if (base != made || loaded) {
        const TTAnalogObjConfig madeConfig = Obj(made);
        for (const TTAnalogCodeName& type : TAnalogInputTypes()) {
            const TTAnalogPreset* preset = TAnalogPresetOf(type.Code);
            if (!preset) continue;
            TTAnalogSetupShadow shadow;
            shadow.ObjConfig[static_cast<size_t>(ch + kChannels)] = madeConfig;
            if (WithPreset(shadow, ch, *preset).ObjConfig[static_cast<size_t>(ch + kChannels)].Bytes !=
                madeConfig.Bytes)
                continue;
            if (!channel) return {};
            const TTOLKElement* element = &e;
            TSetting whole;
            whole.always = loaded;
            // A preset loaded where the program's bytes held it asks nothing of a device's channel
            // that takes none.
            const bool asksNothing = loaded && base == made && !DevicesPreset(e, ch);
            whole.control =
                WholeControl([form = madeConfig.Bytes, asksNothing](
                                 const TBytes& bytes) { return asksNothing || Obj(bytes).Bytes == form; },
                             [element, ch, form = madeConfig.Bytes](TBytes& bytes, int64_t) {
                                 TTAnalogSetupShadow shadow = ShadowOf(*element);
                                 const TTAnalogPreset* own =
                                     TAnalogPresetOf(V(shadow.ObjConfig[static_cast<size_t>(ch)]).InputType());
                                 if (!own) return;
                                 shadow.ObjConfig[static_cast<size_t>(ch + kChannels)] = Obj(bytes);
                                 const TTAnalogObjConfig laid =
                                     WithPreset(shadow, ch, *own).ObjConfig[static_cast<size_t>(ch + kChannels)];
                                 if (laid.Bytes == form) laid.StoreTo(bytes);
                             });
            return map.Add(std::move(whole));
        }
    }
    map.Add(WrittenBy<P>([](P& c, bool high) { c.SetTxMode(high ? 0xFFFF : 0); }))
        .Add(WrittenBy<P>([](P& c, bool high) { c.SetPeriodCode(high ? 0x0F : 0); }));
    TSettingMap held = map;
    held.Add(WrittenBy<P>([](P& c, bool high) { c.SetLow(high ? kProbeValue : 0.0F); }))
        .Add(WrittenBy<P>([](P& c, bool high) { c.SetTop(high ? kProbeValue : 0.0F); }));
    // The range lies within the output the channel's value object gives (and A and B or a table).
    TTAnalogSetupShadow shadow = ShadowOf(e);
    if (channel && (DevicesConfigMemory(e) || !TAnalogOutputRangeReadsConfigMemory(shadow, ch))) {
        const TTOLKElement* element = &e;
        const auto range = [element, ch](TTAnalogNumber n) {
            return [element, ch, n](const TBytes&) { return TAnalogNumberRange(ShadowOf(*element), ch, n); };
        };
        map.Control(NumberControl([](const TBytes& bytes) { return P(Obj(bytes)).Low(); },
                                  [](TBytes& bytes, float value) {
                                      P config(Obj(bytes));
                                      config.SetLow(value);
                                      config.StoreTo(bytes);
                                  },
                                  range(anPercLow)))
            .Control(NumberControl([](const TBytes& bytes) { return P(Obj(bytes)).Top(); },
                                   [](TBytes& bytes, float value) {
                                       P config(Obj(bytes));
                                       config.SetTop(value);
                                       config.StoreTo(bytes);
                                   },
                                   range(anPercTop)));
    }
    AddUnheldBits(map, AsSetting(PresetBits().Percent), held);
    return map;
}

// The header bytes the table editor writes for a table of `count` points, asked of the header
// routine itself, and the points it writes.
TSetting TableOf(int32_t t, int32_t count) {
    TSetting header = WrittenBy<TTAnalogCfgMem>(
        [t, count](TTAnalogCfgMem& mem, bool high) { mem.SetTableHeader(t, count, high ? 0xFF : 0x00); });
    TSetting table;
    for (const TSettingPart& part : header.parts) table.parts.push_back({part.at, 0xFF});
    for (int32_t i = 0; i < count; ++i) {
        const int32_t at = TTAnalogCfgMem::PointOffset(t, i);
        if (at < 0) continue;
        for (int32_t b = 0; b < kPointBytes; ++b) table.parts.push_back({static_cast<size_t>(at + b), 0xFF});
    }
    return table;
}

bool SameParts(const TSetting& setting, const TBytes& a, const TBytes& b) {
    for (const TSettingPart& part : setting.parts)
        if (part.at >= a.size() || part.at >= b.size() || a[part.at] != b[part.at]) return false;
    return true;
}

// The channel whose table editor writes table t on the device: the channel converting by it, all
// such of one input type; none where the channels are not the device's yet.
std::optional<int32_t> TableChannel(const TTOLKElement& e, int32_t t) {
    std::optional<int32_t> channel;
    for (int32_t ch = 0; ch < kChannels; ++ch) {
        if (!DevicesChannel(e, ch)) return std::nullopt;
        const V config(Obj(ObjectAt(e, ch)->MemConfig));
        if (config.Transform() != atrTable1 + t) continue;
        if (channel && (V(Obj(ObjectAt(e, *channel)->MemConfig)).InputType() & 0xFF) != (config.InputType() & 0xFF))
            return std::nullopt;
        if (!channel) channel = ch;
    }
    return channel;
}

// A table is one value, as long as the change made it: laid point by point over the device's own
// table it would become a table of points of both. The table editor writes it on the device's
// bytes, recording the type of the device's channel that converts by it (and dropping a
// continuation table 1 no longer has). Table 1 beyond eight points takes table 2's header bytes
// and points along; the points beyond a table's count are no part of it.
void AddTables(TSettingMap& map, const TTOLKElement& e, const TBytes& base, const TBytes& made) {
    const TTAnalogCfgMem mem = TTAnalogCfgMem::FromBytes(made);
    for (int32_t t = 0; t < 2; ++t) {
        if (t == 1 && !mem.Table2Usable()) break;
        const TSetting table = TableOf(t, std::min(mem.TableCount(t), t == 0 ? TTAnalogCfgMem::kTable1MaxPoints
                                                                             : TTAnalogCfgMem::kTable2MaxPoints));
        if (SameParts(table, base, made)) {
            map.Add(table);
            continue;
        }
        const std::optional<int32_t> channel = TableChannel(e, t);
        if (!channel) continue;  // no channel to record: the change waits
        const TTOLKElement* element = &e;
        map.Control(WholeControl([table, made](const TBytes& bytes) { return SameParts(table, bytes, made); },
                                 [element, table, made, ch = *channel](TBytes& bytes, int64_t) {
                                     for (const TSettingPart& part : table.parts)
                                         if (part.at < bytes.size() && part.at < made.size())
                                             bytes[part.at] = made[part.at];
                                     TTAnalogSetupShadow shadow = ShadowOf(*element);
                                     shadow.CfgMem = TTAnalogCfgMem::FromBytes(bytes);
                                     TTAnalogTableEditor editor;
                                     editor.Load(&shadow, ch);
                                     editor.WriteBack();
                                     shadow.CfgMem.StoreTo(bytes);
                                 }));
    }
}

TSetting ParamsOf(int32_t ch) {
    TSetting setting;
    for (int32_t p = 0; p < kParams; ++p)
        for (int32_t b = 0; b < kParamBytes; ++b)
            setting.parts.push_back({static_cast<size_t>(TTAnalogCfgMem::ParamOffset(ch, p) + b), 0xFF});
    return setting;
}

// A channel's parameter numbers: A, B and the reserved one as they are; the hysteresis and the
// comparator levels kept within the output of the device's channel; the preset's six, where the
// change made a preset's, the preset of the type the device's channel has, or the change waits.
void AddParams(TSettingMap& map, const TTOLKElement& e, int32_t ch, const TBytes& base, const TBytes& made) {
    const bool channel = DevicesChannel(e, ch);
    const TSetting params = ParamsOf(ch);
    const TTOLKElement* element = &e;
    // The setup loaded the channel's preset, which the bytes the change was made on may have held.
    const std::vector<uint8_t>& forced = e.MemConfig.Unread.forced;
    const bool loaded = std::any_of(params.parts.begin(), params.parts.end(), [&forced](const TSettingPart& part) {
        return part.at < forced.size() && forced[part.at] != 0;
    });
    if (!SameParts(params, base, made) || loaded) {
        for (const TTAnalogCodeName& type : TAnalogInputTypes()) {
            const TTAnalogPreset* preset = TAnalogPresetOf(type.Code);
            if (!preset) continue;
            TTAnalogSetupShadow shadow;
            shadow.CfgMem = TTAnalogCfgMem::FromBytes(made);
            TBytes written = made;
            WithPreset(shadow, ch, *preset).CfgMem.StoreTo(written);
            if (!SameParts(params, written, made)) continue;
            if (!channel) return;  // which preset the device's channel takes is not known yet
            TSetting whole;
            whole.always = loaded;
            const bool asksNothing = loaded && SameParts(params, base, made) && !DevicesPreset(e, ch);
            whole.control = WholeControl([params, made, asksNothing](
                                             const TBytes& bytes) { return asksNothing || SameParts(params, bytes, made); },
                                         [element, ch, params, made](TBytes& bytes, int64_t) {
                                             TTAnalogSetupShadow own = ShadowOf(*element);
                                             const TTAnalogPreset* p =
                                                 TAnalogPresetOf(V(own.ObjConfig[static_cast<size_t>(ch)]).InputType());
                                             if (!p) return;
                                             own.CfgMem = TTAnalogCfgMem::FromBytes(bytes);
                                             TBytes laid = bytes;
                                             WithPreset(own, ch, *p).CfgMem.StoreTo(laid);
                                             if (SameParts(params, laid, made)) bytes = std::move(laid);
                                         });
            map.Add(std::move(whole));
            return;
        }
    }
    for (const int32_t p : {apMultiplierA, apAddendB})
        map.Bytes(static_cast<size_t>(TTAnalogCfgMem::ParamOffset(ch, p)), kParamBytes);
    if (channel) {
        for (const auto& number :
             {std::pair{apHysteresis, anHysteresis}, std::pair{apCmpLow, anCmpLow}, std::pair{apCmpHigh, anCmpHigh}}) {
            const int32_t p = number.first;
            const TTAnalogNumber n = number.second;
            map.Control(
                NumberControl([ch, p](const TBytes& bytes) { return TTAnalogCfgMem::FromBytes(bytes).Param(ch, p); },
                              [ch, p](TBytes& bytes, float value) {
                                  TTAnalogCfgMem mem = TTAnalogCfgMem::FromBytes(bytes);
                                  mem.SetParam(ch, p, value);
                                  mem.StoreTo(bytes);
                              },
                              [element, ch, n](const TBytes& bytes) {
                                  TTAnalogSetupShadow shadow = ShadowOf(*element);
                                  shadow.CfgMem = TTAnalogCfgMem::FromBytes(bytes);
                                  return TAnalogNumberRange(shadow, ch, n);
                              }));
        }
    }
    map.Bytes(static_cast<size_t>(TTAnalogCfgMem::ParamOffset(ch, apReserved)), kParamBytes);
}

}  // namespace

TSettingMap TTOLKElementTANALOG::MemSettings(int32_t MemID) const {
    if (MemID == kMemBase) return BaseSetupSettings();
    if (MemID != kMemConfig) return {};
    const TBytes& base = BaseSide(MemConfig.Unread, MemConfig.Mem);
    const TBytes& made = MadeSide(MemConfig.Unread, MemConfig.Mem);
    TSettingMap map;
    AddTables(map, *this, base, made);
    for (int32_t ch = 0; ch < kChannels; ++ch) AddParams(map, *this, ch, base, made);
    return map;
}

TSettingMap TTOLKElementTANALOG::ConfigSettings(const TTOLKObject& Kanal) const {
    const TBytes& base = BaseSide(Kanal.ConfigUnread, Kanal.MemConfig);
    const TBytes& made = MadeSide(Kanal.ConfigUnread, Kanal.MemConfig);
    if (Kanal.Index >= 0 && Kanal.Index < kChannels)
        return ValueSettings(*this, Kanal.Index, base, made, Kanal.MemConfig);
    if (Kanal.Index >= kChannels && Kanal.Index < 2 * kChannels)
        return PercentSettings(*this, Kanal.Index - kChannels, base, made, Kanal.ConfigUnread.preset);
    return {};
}
