#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/devices/transmitter_element.h"

// The wall push-button transmitters: one to four button channels (single buttons, rockers,
// up/down/stop sets, glass and acknowledged variants). Display codes, message types, the
// picture and the channel names follow from the device ID; the only label is the device's.
class TTOLKElementButton4 : public TTOLKTransmitterElement {
public:
    explicit TTOLKElementButton4(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override;

    // First of: the default picture of the ID, the sub-type's own picture, the picture of the
    // unacknowledged family for $60-$67; else none.
    std::string PictureFile() override;
    std::optional<TTxChannelSens> ChannelSens(const TTOLKObject* Kanal) override;
    // The acknowledge flag stays only for acknowledged channels; the button bits are cleared.
    void AdjustNewTxRec(TTOLKObject* ASensObj, TTOLKTxRec& ATxRec) override;

private:
    std::string DeviceTypeText(bool Popis, bool PreEn, bool PreAuto);
    std::string ChannelText(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto);
};
