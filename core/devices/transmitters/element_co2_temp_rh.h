#pragma once
#include <cstdint>
#include <string>

#include "core/devices/transmitters/sensor_transmitter_element.h"

// The CO2, temperature and humidity transmitter with a CO2 regulator channel: each
// channel's texts and panel follow from its object type; the only label is the device's.
class TTOLKElementCO2TempRH : public TSensorTransmitterElement {
public:
    explicit TTOLKElementCO2TempRH(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;

protected:
    const TSensorChannelType* ChannelRow(const TTOLKObject& Kanal) const override;
};
