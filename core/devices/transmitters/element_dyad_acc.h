#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/transmitter_element.h"

// The access variant of the two-in-two-out family: a transmitter with two single-button
// channels, each with its own label; a label above channel 1 is refused.
class TTOLKElementDyadAcc : public TTOLKTransmitterElement {
public:
    explicit TTOLKElementDyadAcc(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    // The placement of the index asked for, even where a label there would be refused.
    TTOLKPlace* GetUmisteni(int32_t LabelID, bool DecodeData) override;
    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override;
    // The common element's text.
    std::string DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                    int32_t DataLength) override;

    // One button for every channel.
    std::optional<TTxChannelSens> ChannelSens(const TTOLKObject* Kanal) override;
    // No button bits and no acknowledgement in a new link.
    void AdjustNewTxRec(TTOLKObject* ASensObj, TTOLKTxRec& ATxRec) override;
    int32_t LabelIndex(int32_t LabelID) const override { return LabelID > 1 ? kLabelRefused : LabelID; }
};
