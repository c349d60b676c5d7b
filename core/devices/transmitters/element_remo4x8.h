#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/transmitter_element.h"

// The hand-held remote with four groups A to D: one channel per group, each sending one of
// the group's four codes; a link stores the code it reacts to in bytes 5-6. The device and
// each group keep a label of their own.
class TTOLKElementRemo4x8 : public TTOLKTransmitterElement {
public:
    explicit TTOLKElementRemo4x8(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    // The first code of the group of a channel ID (its low two bits): $A1, $B1, $C1 or $D1.
    static int32_t DejCODEzID(int32_t nID);

    // 256-259 the groups' info texts, empty from 260 on; a channel's label is asked for only
    // after every group object has its four code sub-channels.
    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override;
    // Only for a record of the channel itself: the code it reacts to in brackets, then the
    // condition; else empty.
    std::string DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) override;
    // The code the message carries (byte 8) in brackets, then the state; "?" for a message
    // too short for the code, empty without a channel.
    std::string DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                    int32_t DataLength) override;

    // The label dialog leaves the names in the project.
    bool NamesReadAfterSetup() const override { return true; }
    std::optional<TTxChannelSens> ChannelSens(const TTOLKObject* Kanal) override;
    // The group's four codes on the radio buttons, the picture of the channel's ID, narrow.
    std::optional<TSensPanelSetup> SensPanelSetup(TTOLKObject* ASensObj) override;
    // No button chosen, the group's first code.
    void AdjustNewTxRec(TTOLKObject* ASensObj, TTOLKTxRec& ATxRec) override;
    int32_t LabelIndex(int32_t LabelID) const override { return LabelID; }

private:
    // Gives every object without sub-channels the four codes of its group.
    void CreateCodeSubChannels();
};
