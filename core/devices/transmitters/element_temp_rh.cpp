/*
 * Names the channels of a temperature and humidity transmitter and finds each channel's row of
 * sensor data. The two follow different keys: a name depends on the device's family code and the
 * channel's position, the row on the object's own type. No state is kept here beyond what the base
 * class holds.
 */
#include "core/devices/transmitters/element_temp_rh.h"

#include <array>

#include "core/devices/transmitters/sensor_channel_types.h"
#include "core/model/language.h"
#include "core/model/object.h"

namespace {

constexpr const char* kTemp = "TTempRH/Info/ObjTypeTemp";
constexpr const char* kTempCR = "TTempRH/Info/ObjTypeTempCR";
constexpr const char* kRH = "TTempRH/Info/ObjTypeRH";
constexpr const char* kRegRH = "TTempRH/Info/ObjTypeRegRH";

// The channel names of a family by index; null past the family's channels.
const char* ChannelKey(int32_t family, int32_t index) {
    static constexpr std::array<const char*, 3> kTwoTemps{kTemp, kTempCR, nullptr};
    static constexpr std::array<const char*, 3> kTwoTempsRH{kTemp, kTempCR, kRH};
    static constexpr std::array<const char*, 3> kRegulator{kTemp, kRH, kRegRH};
    // Nazev lets label 3 through as a channel; it ends here and is shown as "?".
    if (index < 0 || index > 2) return nullptr;
    switch (family) {
    case 0x830000: return kTwoTemps[static_cast<size_t>(index)];
    case 0xA60000:
    case 0xA30000: return kTwoTempsRH[static_cast<size_t>(index)];
    // A family not listed above counts as one with a regulator, so index 1 is humidity there, not
    // the second temperature.
    default: return kRegulator[static_cast<size_t>(index)];
    }
}

}  // namespace

TTOLKElementTempRH::TTOLKElementTempRH(const LanguageDocument* AlngSoubor, int32_t nEct)
    : TSensorTransmitterElement(AlngSoubor, nEct) {}

std::string TTOLKElementTempRH::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    const bool channel = LabelID >= 0 && LabelID <= 3;
    if (!channel && LabelID < 256) return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
    // Labels 1 and 257 both ask for index 1; they differ in the prefix handling below.
    const char* key = ChannelKey(GetFC(0xFF8000), channel ? LabelID : LabelID - 256);
    if (!key) return "?";
    // The channel's info text (256 on) goes without the device name.
    return channel ? WithDevicePrefix(LngText(lngSoubor, key), Popis, PreEn, PreAuto) : LngText(lngSoubor, key);
}

const TSensorChannelType* TTOLKElementTempRH::ChannelRow(const TTOLKObject& Kanal) const {
    switch (Kanal.ObjType) {
    case kObjTypeTemp:
    case kObjTypeRH:
    case kObjTypeRegRH: return SensorChannelType(Kanal.ObjType);
    default: return nullptr;
    }
}
