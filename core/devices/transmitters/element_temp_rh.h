#pragma once
#include <cstdint>
#include <string>

#include "core/devices/transmitters/sensor_transmitter_element.h"

// The temperature and humidity transmitter, optionally with a humidity regulator channel:
// each channel's texts and panel follow from its object type; the only label is the device's.
class TTOLKElementTempRH : public TSensorTransmitterElement {
public:
    explicit TTOLKElementTempRH(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;

protected:
    const TSensorChannelType* ChannelRow(const TTOLKObject& Kanal) const override;
};
