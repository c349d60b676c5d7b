#include <bit>
#include <optional>

#include "core/devices/change_sides.h"
#include "core/devices/device_setup_bytes.h"
#include "core/devices/transmitters/contact_config.h"
#include "core/devices/transmitters/element_octin.h"
#include "core/devices/transmitters/octin_setup.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"

namespace {

using C = TTOLKContactConfig;

// Configuration bytes 1, 2 and 3 hold bits 16-23, 8-15 and 0-7 of the record's word; the
// extension word follows in bytes 4 and 5.
constexpr size_t kFlagsByte = 1;
constexpr size_t kModeByte = 2;
constexpr size_t kPeriodByte = 3;
constexpr size_t kExtensionByte = 4;

constexpr uint8_t Flags(uint32_t mask) { return static_cast<uint8_t>(mask >> 16); }
constexpr uint8_t Mode(uint32_t mask) { return static_cast<uint8_t>(mask >> 8); }
constexpr uint8_t Period(uint32_t mask) { return static_cast<uint8_t>(mask); }

// A new mode starts these afresh: pairing, repetition, transmission, send and event type, the
// period byte and the extension word. NC and acknowledgement stay.
constexpr uint8_t kModeRestartsFlags = Flags(C::kShareDst | C::kShareSrc | C::kRepeatTx | C::kTxEn);
constexpr uint8_t kModeRestartsMode = Mode(C::kTxTypeMask | C::kSTypeMask | C::kIcsTypeMask);

TSettingMap ContactInputSettings(const TTOLKObject& input) {
    const std::vector<uint8_t>& base = BaseSide(input.ConfigUnread, input.MemConfig);
    const std::vector<uint8_t>& made = MadeSide(input.ConfigUnread, input.MemConfig);
    TSettingMap map;
    map.Bits(kFlagsByte, Flags(C::kAck)).Bits(kModeByte, Mode(C::kNeg));
    const uint8_t txType = Mode(C::kTxTypeMask);
    if (((SideByte(base, kModeByte) ^ SideByte(made, kModeByte)) & txType) != 0) {
        // Another mode is one value with everything it starts afresh: laid field by field over
        // the device's, its start values would meet fields of the device's own mode.
        TSetting mode;
        mode.parts = {{kFlagsByte, kModeRestartsFlags}, {kModeByte, kModeRestartsMode}, {kPeriodByte, 0xFF},
                      {kExtensionByte, 0xFF}, {kExtensionByte + 1, 0xFF}};
        return map.Add(mode);
    }
    map.Flags(kFlagsByte, Flags(C::kShareDst | C::kShareSrc | C::kRepeatTx | C::kTxEn))
        .Bits(kModeByte, Mode(C::kSTypeMask))
        .Bits(kPeriodByte, Period(C::kTxPeriodMask))
        .Bits(kPeriodByte, static_cast<uint8_t>(~Period(C::kTxPeriodMask)));
    // An event type below 2 has no extension word: chosen, it clears the word with it.
    const uint8_t event = Mode(C::kIcsTypeMask);
    const bool eventChanged = ((SideByte(base, kModeByte) ^ SideByte(made, kModeByte)) & event) != 0;
    const int32_t madeEvent = (SideByte(made, kModeByte) & event) >> std::countr_zero(unsigned{event});
    if (eventChanged && madeEvent < C::kIcsWithExtension) {
        TSetting noExtension;
        noExtension.parts = {{kModeByte, event}, {kExtensionByte, 0xFF}, {kExtensionByte + 1, 0xFF}};
        return map.Add(noExtension);
    }
    return map.Bits(kModeByte, event).Bytes(kExtensionByte, 2);
}

// One of the analyser's four times, as its track bar shows and sets it: a filter above its long
// time takes the long time up with it, a long time below its filter the filter down.
TSettingControl AnalyserTime(int32_t param) {
    constexpr auto at = static_cast<size_t>(TInpAnalyseCfg::kAddress);
    constexpr auto count = static_cast<size_t>(TInpAnalyseCfg::kBytes);
    const auto word = [](const std::vector<uint8_t>& bytes) {
        TInpAnalyseCfg cfg;
        for (size_t k = 0; k < count; ++k) cfg.Value |= uint32_t{bytes[at + k]} << (8 * k);
        return cfg;
    };
    return TSettingControl(
        [param, word](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            if (bytes.size() < at + count) return std::nullopt;
            return word(bytes).GetCfgValX(param);
        },
        [param, word](std::vector<uint8_t>& bytes, int64_t value) {
            if (bytes.size() < at + count) return;
            TInpAnalyseCfg cfg = word(bytes);
            cfg.SetCfgValX(param, static_cast<int32_t>(value));
            for (size_t k = 0; k < count; ++k) bytes[at + k] = static_cast<uint8_t>(cfg.Value >> (8 * k));
        },
        true);
}

}  // namespace

TSettingMap TTOLKElementOctin::MemSettings(int32_t MemID) const {
    if (MemID == kMemBase) return BaseSetupSettings(TRetrWrite::Choice, TOptionsWrite::FieldAsClicked);
    TSettingMap map;
    if (MemID != kMemConfig) return map;
    // The four times of the analyser, filters before long times. A time the change's earlier
    // times moved to its new value (a long time a filter took up with it) is no choice of its own:
    // over the device's times it moves, or not, as the setup moves it there.
    const std::vector<uint8_t>& base = BaseSide(MemConfig.Unread, MemConfig.Mem);
    const std::vector<uint8_t>& made = MadeSide(MemConfig.Unread, MemConfig.Mem);
    std::vector<uint8_t> replayed = base;
    for (int32_t param = 0; param < TInpAnalyseCfg::kBytes; ++param) {
        const TSettingControl time = AnalyserTime(param);
        const std::optional<int64_t> wanted = time.shows(made);
        const bool reached = time.shows(replayed) == wanted;
        if (wanted && reached && time.shows(base) != wanted) continue;
        if (wanted && !reached) time.picks(replayed, *wanted);
        map.Control(time);
    }
    return map;
}

TSettingMap TTOLKElementOctin::ConfigSettings(const TTOLKObject& Kanal) const {
    if (Kanal.ObjType != kContactInputType || Kanal.Index < 0) return {};
    return ContactInputSettings(Kanal);
}
