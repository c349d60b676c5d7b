#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/devices/transmitters/transmitter_element.h"

struct TSensorChannelType;

// The temperature and humidity transmitter, optionally with a humidity regulator channel:
// each channel's texts and panel follow from its object type; the only label is the device's.
class TTOLKElementTempRH : public TTOLKTransmitterElement {
public:
    explicit TTOLKElementTempRH(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override;

    std::optional<TTxChannelSens> ChannelSens(const TTOLKObject* Kanal) override;
    // No acknowledgement; a switching condition has no button bits.
    void AdjustNewTxRec(TTOLKObject* ASensObj, TTOLKTxRec& ATxRec) override;

private:
    // The row of the channel; none for a channel the device does not handle.
    static const TSensorChannelType* RowOf(const TTOLKObject* Kanal);
};
