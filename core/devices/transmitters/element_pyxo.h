#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/transmitters/sensor_transmitter_element.h"

// The PIR motion transmitter: every channel reports motion; the only label is the device's.
class TTOLKElementPyxo : public TSensorTransmitterElement {
public:
    explicit TTOLKElementPyxo(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    // The common element's text.
    std::string DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                    int32_t DataLength) override;
    // Its display code asks for no acknowledgement; no button bits.
    void AdjustNewTxRec(TTOLKObject* ASensObj, TTOLKTxRec& ATxRec) override;

protected:
    // Motion, whatever the channel.
    const TSensorChannelType* ChannelRow(const TTOLKObject& Kanal) const override;
};
