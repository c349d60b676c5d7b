#include "core/model/setting_map.h"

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

TSettingMap& TSettingMap::Append(const TSettingMap& other, size_t offset) {
    for (TSetting setting : other.settings_) {
        for (TSettingPart& part : setting.parts) part.at += offset;
        settings_.push_back(std::move(setting));
    }
    return *this;
}

TSettingMap& TSettingMap::InOrder(size_t low, size_t high) {
    orders_.emplace_back(low, high);
    return *this;
}

namespace {

bool Inside(const TSetting& setting, size_t length) {
    for (const TSettingPart& part : setting.parts)
        if (part.at >= length) return false;
    return true;
}

bool Ordered(const std::vector<uint8_t>& bytes, const std::pair<size_t, size_t>& order) {
    return order.first >= bytes.size() || order.second >= bytes.size() || bytes[order.first] <= bytes[order.second];
}

bool ChangedBy(const TSetting& setting, const std::vector<uint8_t>& base, const std::vector<uint8_t>& made) {
    for (const TSettingPart& part : setting.parts)
        if (((base[part.at] ^ made[part.at]) & part.mask) != 0) return true;
    return false;
}

}  // namespace

std::optional<std::vector<uint8_t>> LaySettingsOver(const std::vector<uint8_t>& device, const std::vector<uint8_t>& base,
                                                    const std::vector<uint8_t>& made, const TSettingMap& map) {
    if (device.size() != base.size() || made.size() != base.size()) return std::nullopt;
    std::vector<uint8_t> laid = device;
    // The bits of each byte some setting holds: a change anywhere else has no setting to go by.
    std::vector<uint8_t> held(base.size(), 0);
    for (const TSetting& setting : map.Settings()) {
        if (!Inside(setting, base.size())) continue;
        for (const TSettingPart& part : setting.parts) held[part.at] |= part.mask;
        if (!ChangedBy(setting, base, made)) continue;
        for (const TSettingPart& part : setting.parts)
            laid[part.at] = static_cast<uint8_t>((laid[part.at] & ~part.mask) | (made[part.at] & part.mask));
    }
    for (size_t i = 0; i < base.size(); ++i)
        if (((base[i] ^ made[i]) & ~held[i]) != 0) return std::nullopt;
    for (const auto& order : map.Orders())
        if (Ordered(device, order) && !Ordered(laid, order)) return std::nullopt;
    return laid;
}
