#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/transmitter_element.h"

// The two-contact transmitter: channel 0 reports both contacts as a pair of buttons, channels
// 1 and 2 report contact 1 and contact 2 as contact states. Every channel keeps its own label.
class TTOLKElementBiko : public TTOLKTransmitterElement {
public:
    explicit TTOLKElementBiko(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override;
    // The common element's text: the contacts' states have no text of their own.
    std::string DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                    int32_t DataLength) override;

    // Contact states for a channel whose full ID has bit 0 or 1 set, else two buttons.
    std::optional<TTxChannelSens> ChannelSens(const TTOLKObject* Kanal) override;
    // No button bits and no acknowledgement in a new link.
    void AdjustNewTxRec(TTOLKObject* ASensObj, TTOLKTxRec& ATxRec) override;
    int32_t LabelIndex(int32_t LabelID) const override { return LabelID; }
};
