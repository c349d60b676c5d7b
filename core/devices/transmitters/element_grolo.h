#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/transmitter_element.h"

// A group of a gateway: a destination object that receivers address (index 0) and a keyboard
// emulator (index 1) that sends the key codes of its sub-channels like a push-button
// transmitter. It has no setup dialog; its one label is the device's.
class TTOLKElementGrolo : public TTOLKTransmitterElement {
public:
    explicit TTOLKElementGrolo(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    static constexpr int32_t kObjTypeDestination = 77;
    static constexpr int32_t kObjTypeKeyboard = 104;

    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    // The placement of the index asked for, as the common element keeps it.
    TTOLKPlace* GetUmisteni(int32_t LabelID, bool DecodeData) override;
    int32_t NastavUmisteni(int32_t LabelID, const TTOLKPlace& InPlace) override;
    // Nothing to set: no dialog, and no mrOk.
    int32_t Nastaveni(bool Online, int32_t ObjIndex) override;
    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override;
    // "DEST" for the destination; for the emulator the key code's sub-channel text in brackets
    // before the condition.
    std::string DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) override;
    // The common element's text.
    std::string DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                    int32_t DataLength) override;

    // The emulator's group-code condition; none for the destination.
    std::optional<TTxChannelSens> ChannelSens(const TTOLKObject* Kanal) override;
    // The emulator's panel: its sub-channels as the codes to choose from.
    std::optional<TSensPanelSetup> SensPanelSetup(TTOLKObject* ASensObj) override;
};
