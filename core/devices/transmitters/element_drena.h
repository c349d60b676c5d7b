#pragma once
#include <cstdint>
#include <string>

#include "core/devices/transmitters/sensor_transmitter_element.h"

// The flood detector: channel 0 floods, channel 1 tells the temperature; the only label is
// the device's, a label for any other index is refused.
class TTOLKElementDrena : public TSensorTransmitterElement {
public:
    explicit TTOLKElementDrena(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    int32_t LabelIndex(int32_t LabelID) const override { return LabelID == -1 ? -1 : kLabelRefused; }

protected:
    const TSensorChannelType* ChannelRow(const TTOLKObject& Kanal) const override;
};
