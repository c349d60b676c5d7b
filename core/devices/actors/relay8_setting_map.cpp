// Where the relay setup keeps the settings it edits.
#include <functional>
#include <optional>
#include <vector>

#include "core/devices/actors/element_relay8.h"
#include "core/devices/actors/relay_setup_model.h"
#include "core/devices/change_sides.h"
#include "core/devices/device_setting_maps.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/setting_map.h"

namespace {

using M = TRelaySetupModel;
using TBytes = std::vector<uint8_t>;

constexpr auto kAt = static_cast<size_t>(M::kCfgByte);

// A control of the options byte as the channel's boxes show it. A channel whose options may not
// be changed shows what the change made: the setup's OK leaves such a channel as it is, so a
// change laid over it lays nothing of it.
TSettingControl Option(uint8_t made, std::function<std::optional<int64_t>(uint8_t cfg)> shows,
                       std::function<void(uint8_t& cfg, int64_t value)> picks) {
    return TSettingControl(
        [made, shows](const TBytes& bytes) -> std::optional<int64_t> {
            if (bytes.size() <= kAt) return std::nullopt;
            return shows(RelayOptionsEditable(bytes[kAt]) ? bytes[kAt] : made);
        },
        [picks](TBytes& bytes, int64_t value) {
            if (bytes.size() > kAt && RelayOptionsEditable(bytes[kAt])) picks(bytes[kAt], value);
        });
}

int32_t WdtOf(uint8_t cfg) { return RelayWdtTicked(cfg) ? cfg & M::kCfgWdt : 0; }

}  // namespace

TSettingMap TTOLKElementRelay8::MemSettings(int32_t MemID) const {
    return MemID == kMemBase ? ActorDevicePageSettings() : TSettingMap{};
}

TSettingMap TTOLKElementRelay8::ConfigSettings(const TTOLKObject& Kanal) const {
    TSettingMap map;
    if (Kanal.Index < 0 || Kanal.Index >= M::kChannels) return map;
    const uint8_t made = SideByte(MadeSide(Kanal.ConfigUnread, Kanal.MemConfig), kAt);
    // The watchdog box, then the one list's value where the box is ticked (a watchdog of 1 shows
    // as off, and the setup writes every box it shows so). The value chosen for the ticked
    // channels leaves a channel the device keeps without a watchdog without one.
    const auto pwrOn = [](uint8_t cfg) { return (cfg & M::kCfgPwrOn) != 0; };
    map.Control(Option(
        made, [](uint8_t cfg) -> std::optional<int64_t> { return RelayWdtTicked(cfg) ? 1 : 0; },
        [made, pwrOn](uint8_t& cfg, int64_t ticked) {
            const int32_t wdt = ticked == 0 ? 0 : RelayWdtTicked(cfg) ? WdtOf(cfg) : WdtOf(made);
            cfg = RelayChannelOptions(cfg, pwrOn(cfg), wdt);
        }));
    const auto setWdt = [pwrOn](uint8_t& cfg, int64_t value) {
        cfg = RelayChannelOptions(cfg, pwrOn(cfg), RelayWdtTicked(cfg) ? static_cast<int32_t>(value) : 0);
    };
    if (const std::optional<int64_t> shared = Kanal.ConfigUnread.shared) {
        // The list's value the change chose goes wherever the device's channel has a watchdog.
        TSetting setting;
        setting.control = Option(
            made, [shared](uint8_t cfg) -> std::optional<int64_t> { return RelayWdtTicked(cfg) ? WdtOf(cfg) : *shared; },
            setWdt);
        setting.always = true;
        map.Add(std::move(setting));
    } else {
        map.Control(Option(
            made,
            [made](uint8_t cfg) -> std::optional<int64_t> {
                if (RelayWdtTicked(cfg)) return WdtOf(cfg);
                if (RelayOptionsEditable(made) && RelayWdtTicked(made)) return WdtOf(made);
                return std::nullopt;
            },
            setWdt));
    }
    map.Control(Option(
        made, [pwrOn](uint8_t cfg) -> std::optional<int64_t> { return pwrOn(cfg) ? 1 : 0; },
        [](uint8_t& cfg, int64_t on) { cfg = RelayChannelOptions(cfg, on != 0, WdtOf(cfg)); }));
    return map;
}
