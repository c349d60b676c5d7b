/*
 * Names the two channels of a flood detector and supplies the row that describes each, both by
 * channel number. Other labels go to the common element, and other channels have no row.
 */
#include "core/devices/transmitters/element_drena.h"

#include "core/devices/transmitters/sensor_channel_types.h"
#include "core/model/language.h"
#include "core/model/object.h"

TTOLKElementDrena::TTOLKElementDrena(const LanguageDocument* AlngSoubor, int32_t nEct)
    : TSensorTransmitterElement(AlngSoubor, nEct) {}

std::string TTOLKElementDrena::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    if (LabelID == 0) return WithDevicePrefix(LngText(lngSoubor, "TDrena/Info/Obj0Name"), Popis, PreEn, PreAuto);
    if (LabelID == 1) return WithDevicePrefix(LngText(lngSoubor, "TDrena/Info/Obj1Name"), Popis, PreEn, PreAuto);
    return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
}

// Keyed by index, not by object type: channel 0 floods, channel 1 is its own temperature.
const TSensorChannelType* TTOLKElementDrena::ChannelRow(const TTOLKObject& Kanal) const {
    switch (Kanal.Index) {
    case 0: return SensorChannelType(kObjTypeFlood);
    // The row is handed out by address, so it must outlive this call; the caller does not own it.
    case 1: return &FloodTemperatureRow();
    default: return nullptr;
    }
}
