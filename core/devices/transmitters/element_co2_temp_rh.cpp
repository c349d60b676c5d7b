/*
 * Names the four channels of a combined sensor and picks the table row that describes each. Nazev
 * goes by label number and ChannelRow by object type, so neither relies on the other's order.
 */
#include "core/devices/transmitters/element_co2_temp_rh.h"

#include <array>

#include "core/devices/transmitters/sensor_channel_types.h"
#include "core/model/language.h"
#include "core/model/object.h"

namespace {

// Indexed directly by label ID, so the order must stay that of the channels: label 2 reads the
// temperature text.
constexpr std::array<const char*, 4> kChannelKeys{"OBJTypes/OBJType52info", "OBJTypes/OBJType45info",
                                                  "TTempRH/Info/ObjTypeTemp", "TTempRH/Info/ObjTypeRH"};

}  // namespace

TTOLKElementCO2TempRH::TTOLKElementCO2TempRH(const LanguageDocument* AlngSoubor, int32_t nEct)
    : TSensorTransmitterElement(AlngSoubor, nEct) {}

std::string TTOLKElementCO2TempRH::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    if (LabelID < 0 || LabelID > 3) return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
    return WithDevicePrefix(LngText(lngSoubor, kChannelKeys[static_cast<size_t>(LabelID)]), Popis, PreEn, PreAuto);
}

// Only the five types listed reach SensorChannelType; an object of another type gets null.
const TSensorChannelType* TTOLKElementCO2TempRH::ChannelRow(const TTOLKObject& Kanal) const {
    switch (Kanal.ObjType) {
    case kObjTypeCO2:
    case kObjTypeRegCO2:
    case kObjTypeTemp:
    case kObjTypeRH:
    case kObjTypeRegRH: return SensorChannelType(Kanal.ObjType);
    default: return nullptr;
    }
}
