/*
 * Reads and builds the packed retranslator setting of a device, as text, as group and repeater, or
 * as its two bytes. EncodeRetrSetting and DecodeRetrSetting share one bit layout and must change
 * together.
 */
#include "core/model/retranslator_value.h"

#include <algorithm>

#include "core/model/language.h"

namespace {

// Low bits of byte 31 for the first, second and third repeater.
constexpr uint8_t kSlotCodes[] = {1, 10, 20};

}  // namespace

bool RetrIsOn(int32_t v) { return ((static_cast<uint32_t>(v) >> 22) & 3) == 1; }

bool RetrIsEmpty(int32_t v) {
    const uint32_t form = (static_cast<uint32_t>(v) >> 16) & 3;
    // The factory value 420000 hex passes: on, form 2, low word zero.
    return RetrIsOn(v) && (form == 1 || form == 2) && (v & 0xFFFF) == 0;
}

std::string RetrConfigToText(int32_t v, bool withNames) {
    const uint32_t u = static_cast<uint32_t>(v);
    if (!RetrIsOn(v) || (u & 0xFFFF) == 0) return {};
    const uint32_t number = (u >> 3) & 3;
    std::string text = std::to_string((u >> 5) & 0x7FF) + "/";
    // Numbers count from 1 in the text, and 3 (none) becomes 0.
    if (!withNames) return text + std::to_string((number + 1) & 3);
    switch (number) {
    case 0: return text + LngText(nullptr, "RetrSens/Retr1");
    case 1: return text + LngText(nullptr, "RetrSens/Retr2");
    case 2: return text + LngText(nullptr, "RetrSens/Retr3");
    default: return text + "-";
    }
}

std::optional<TRetrSetting> DecodeRetrSetting(uint8_t group, uint8_t slot) {
    if (group == 0 && slot == 0) return std::nullopt;
    TRetrSetting s;
    // The group spans both bytes: 01 2A hex gives 1 * 8 + 1 = 9, repeater 1.
    s.Group = group * 8 + (slot >> 5);
    const int32_t code = (slot >> 3) & 3;
    s.Repeater = code == 3 ? 0 : code;
    return s;
}

TRetrBytes EncodeRetrSetting(const std::optional<TRetrSetting>& setting) {
    if (!setting) return {};
    const int32_t group = std::clamp(setting->Group, kRetrGroupMin, kRetrGroupMax);
    const int32_t repeater = std::clamp(setting->Repeater, 0, 2);
    // The mask keeps the group's low three bits: group 9, repeater 1 gives 01 and 32 + 10 = 2A
    // hex.
    return {static_cast<uint8_t>(group >> 3),
            static_cast<uint8_t>(((group * 32) & 0xFF) + kSlotCodes[repeater])};
}

TRetrSetting AutoRetrSetting(int32_t deviceId) {
    TRetrSetting s;
    // ID 0B0005 hex gives group 5 * 8 + 3 = 43, repeater 1.
    s.Group = (deviceId & 0xFF) * 8 + ((deviceId >> 16) & 7);
    s.Repeater = std::min((deviceId >> 19) & 3, 2);
    return s;
}
