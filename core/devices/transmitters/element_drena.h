#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/devices/transmitters/transmitter_element.h"

struct TSensorChannelType;

// The flood detector: channel 0 floods, channel 1 tells the temperature; the only label is
// the device's, a label for any other index is refused.
class TTOLKElementDrena : public TTOLKTransmitterElement {
public:
    explicit TTOLKElementDrena(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override;
    int32_t LabelIndex(int32_t LabelID) const override { return LabelID == -1 ? -1 : kLabelRefused; }

    std::optional<TTxChannelSens> ChannelSens(const TTOLKObject* Kanal) override;
    // No acknowledgement; a switching condition has no button bits.
    void AdjustNewTxRec(TTOLKObject* ASensObj, TTOLKTxRec& ATxRec) override;

private:
    // The row of the channel; none for a channel the device does not handle.
    static const TSensorChannelType* RowOf(const TTOLKObject* Kanal);
};
