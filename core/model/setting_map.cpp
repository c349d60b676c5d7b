#include "core/model/setting_map.h"

#include <algorithm>
#include <cstddef>
#include <utility>

TSettingMap& TSettingMap::Bits(size_t at, uint8_t mask) {
    settings_.push_back(TSetting{{TSettingPart{at, mask}}});
    return *this;
}

TSettingMap& TSettingMap::Bytes(size_t at, size_t count) {
    TSetting setting;
    for (size_t i = 0; i < count; ++i) setting.parts.push_back(TSettingPart{at + i, 0xFF});
    settings_.push_back(std::move(setting));
    return *this;
}

TSettingMap& TSettingMap::Preset(size_t at, size_t count) {
    Bytes(at, count);
    settings_.back().always = true;
    return *this;
}

TSettingMap& TSettingMap::Forced(const std::vector<uint8_t>& mask) {
    for (size_t at = 0; at < mask.size(); ++at) {
        const uint8_t bits = mask[at];
        if (bits == 0) continue;
        // The setup's own consequence: the settings whose bits it sets move with it.
        TSetting setting;
        setting.control = TSettingControl(
            [at, bits](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
                if (at >= bytes.size()) return std::nullopt;
                return bytes[at] & bits;
            },
            [at, bits](std::vector<uint8_t>& bytes, int64_t value) {
                if (at < bytes.size()) bytes[at] = static_cast<uint8_t>((bytes[at] & ~bits) | (value & bits));
            },
            true);
        setting.always = true;
        settings_.push_back(std::move(setting));
    }
    return *this;
}

TSettingMap& TSettingMap::EachByte(size_t at, size_t count) {
    for (size_t i = 0; i < count; ++i) Bits(at + i, 0xFF);
    return *this;
}

TSettingMap& TSettingMap::Flags(size_t at, uint8_t mask) {
    for (int bit = 0; bit < 8; ++bit)
        if ((mask >> bit) & 1) Bits(at, static_cast<uint8_t>(1u << bit));
    return *this;
}

TSettingMap& TSettingMap::Add(TSetting setting) {
    settings_.push_back(std::move(setting));
    return *this;
}

TSettingMap& TSettingMap::Control(TSettingControl control) {
    TSetting setting;
    setting.control = std::move(control);
    settings_.push_back(std::move(setting));
    return *this;
}

TSettingMap& TSettingMap::Append(const TSettingMap& other, size_t offset, size_t length) {
    // A block laid over another's bytes cannot be laid within a larger image: it waits.
    if (other.over_) over_ = std::vector<uint8_t>{};
    for (TSetting setting : other.settings_) {
        for (TSettingPart& part : setting.parts) part.at += offset;
        if (setting.control.shows) setting.control = Shifted(std::move(setting.control), offset, length);
        settings_.push_back(std::move(setting));
    }
    return *this;
}

TSettingMap& TSettingMap::Over(std::vector<uint8_t> bytes) {
    over_ = std::move(bytes);
    return *this;
}

TSettingMap& TSettingMap::InOrder(size_t low, size_t high) {
    orders_.emplace_back(low, high);
    return *this;
}

namespace {

using TBytes = std::vector<uint8_t>;

bool IsControl(const TSetting& setting) { return static_cast<bool>(setting.control.shows); }

bool Inside(const TSetting& setting, size_t length) {
    for (const TSettingPart& part : setting.parts)
        if (part.at >= length) return false;
    return true;
}

bool Ordered(const TBytes& bytes, const std::pair<size_t, size_t>& order) {
    return order.first >= bytes.size() || order.second >= bytes.size() || bytes[order.first] <= bytes[order.second];
}

// A setting's value in the bytes: what its control shows, or its bits; nothing where the control
// shows none.
std::optional<std::vector<int64_t>> ValueOf(const TSetting& setting, const TBytes& bytes) {
    if (IsControl(setting)) {
        const std::optional<int64_t> shown = setting.control.shows(bytes);
        if (!shown) return std::nullopt;
        return std::vector<int64_t>{*shown};
    }
    std::vector<int64_t> value;
    for (const TSettingPart& part : setting.parts) value.push_back(bytes[part.at] & part.mask);
    return value;
}

// Sets the setting on `bytes` to its value in `from`, as its control would or bit for bit.
void SetFrom(const TSetting& setting, TBytes& bytes, const TBytes& from) {
    if (IsControl(setting)) {
        if (const std::optional<int64_t> value = setting.control.shows(from)) setting.control.picks(bytes, *value);
        return;
    }
    for (const TSettingPart& part : setting.parts)
        bytes[part.at] = static_cast<uint8_t>((bytes[part.at] & ~part.mask) | (from[part.at] & part.mask));
}

}  // namespace

TSettingControl Shifted(TSettingControl control, size_t offset, size_t length) {
    // The control reads and sets its own block, cut out of the image and put back.
    auto block = [offset, length](const TBytes& bytes) {
        if (offset > bytes.size()) return TBytes{};
        const size_t end = offset + std::min(length, bytes.size() - offset);
        return TBytes(bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.begin() + static_cast<std::ptrdiff_t>(end));
    };
    return TSettingControl(
        [shows = control.shows, block](const TBytes& bytes) { return shows(block(bytes)); },
        [picks = control.picks, block, offset](TBytes& bytes, int64_t value) {
            TBytes own = block(bytes);
            if (own.empty()) return;
            picks(own, value);
            std::copy(own.begin(), own.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
        },
        control.movesOthers);
}

std::optional<std::vector<uint8_t>> LaySettingsOver(const std::vector<uint8_t>& own, const std::vector<uint8_t>& base,
                                                    const std::vector<uint8_t>& made, const TSettingMap& map) {
    const std::vector<uint8_t>& device = map.Over() ? *map.Over() : own;
    if (device.size() != base.size() || made.size() != base.size() || own.size() != base.size()) return std::nullopt;
    std::vector<const TSetting*> settings, changed;
    for (const TSetting& setting : map.Settings()) {
        if (!Inside(setting, base.size())) continue;
        settings.push_back(&setting);
        if (setting.always || ValueOf(setting, base) != ValueOf(setting, made)) changed.push_back(&setting);
    }
    // The settings the change changed, set on the bytes it was made on, make what it made: else
    // it changed something no setting names.
    TBytes replayed = base;
    for (const TSetting* setting : changed) SetFrom(*setting, replayed, made);
    if (replayed != made) return std::nullopt;
    TBytes laid = device;
    for (const TSetting* setting : changed) SetFrom(*setting, laid, made);
    // Each setting holds what it should: the change's where it changed it, the device's elsewhere,
    // but for bits a changed setting of bits takes whole (a preset over the fields it sets) and
    // what the setup's own code moved.
    const bool moved = std::any_of(changed.begin(), changed.end(), [](const TSetting* s) { return s->control.movesOthers; });
    TBytes taken(base.size(), 0);
    for (const TSetting* setting : changed)
        if (!IsControl(*setting))
            for (const TSettingPart& part : setting->parts) taken[part.at] |= part.mask;
    for (const TSetting* setting : settings) {
        const bool mine = std::find(changed.begin(), changed.end(), setting) != changed.end();
        if (mine) {
            if (ValueOf(*setting, laid) != ValueOf(*setting, made)) return std::nullopt;
        } else if (IsControl(*setting)) {
            if (!moved && ValueOf(*setting, laid) != ValueOf(*setting, device)) return std::nullopt;
        } else if (!moved) {
            for (const TSettingPart& part : setting->parts)
                if (((laid[part.at] ^ device[part.at]) & part.mask & ~taken[part.at]) != 0) return std::nullopt;
        }
    }
    for (const auto& order : map.Orders())
        if (Ordered(device, order) && !Ordered(laid, order)) return std::nullopt;
    return laid;
}
