#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/devices/transmitter_element.h"

// The glass touch-panel transmitters. The low four bits of the device ID are the panel's
// variant (how many touch channels, with one, two or four buttons each); names, display
// codes, pictures and new links follow from it. The only label is the device's.
class TTOLKElementGlazoRF : public TTOLKTransmitterElement {
public:
    explicit TTOLKElementGlazoRF(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    // The picture of a panel: its default picture, else the picture of its variant; empty
    // when no such file exists.
    static std::string PictureOfID(int32_t nID);
    // Display code of a channel by the low four bits of its ID.
    static int32_t DisplayCodeOfID(int32_t nID);

    // 63 and 255 the variant's type and info texts; 0-3 the channel names of the panel's
    // entries in one table of sixteen.
    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    // Only the device label (-1) is kept; any other index gives -1 and stores nothing.
    int32_t NastavNazev(int32_t LabelID, const std::string& InNazev) override;
    // Push buttons; the message type is the channel's configured one (0 when unconfigured).
    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override;

    std::string PictureFile() override { return PictureOfID(ID); }
    // The label dialog leaves the names in the project.
    bool NamesReadAfterSetup() const override { return true; }
    std::optional<TTxChannelSens> ChannelSens(const TTOLKObject* Kanal) override;
    // Unacknowledged; the buttons the panel's variant lacks are cleared.
    void AdjustNewTxRec(TTOLKObject* ASensObj, TTOLKTxRec& ATxRec) override;
};
