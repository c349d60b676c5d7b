#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "core/devices/transmitter_element.h"

// A transmitter without a family class of its own: each channel tells in its configuration
// image what it sends (byte 0 the message type, byte 2 the message-type group), and the group
// selects the display code. Every channel keeps its own label, queued as the common element's.
class TTOLKElementUniSens : public TTOLKTransmitterElement {
public:
    explicit TTOLKElementUniSens(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    // Display code of a message-type group; 0 for a group without one.
    static int32_t GenerujCfgProGrafiku(int32_t aMsgType);

    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    // Only after the common checks (memories and object states loaded, no communication going
    // on); the dialog then leaves the name memory read.
    int32_t Nastaveni(bool Online, int32_t ObjIndex) override;
    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override;

    // The picture of the ID file of the device: Img/ID_ + six hex digits + .bmp.
    std::string PictureFile() override;
    // None for a channel without a group.
    std::optional<TTxChannelSens> ChannelSens(const TTOLKObject* Kanal) override;
    // Also for a channel without a group: the panel then has no condition to edit.
    std::optional<TSensPanelSetup> SensPanelSetup(TTOLKObject* ASensObj) override;
    void AdjustNewTxRec(TTOLKObject* ASensObj, TTOLKTxRec& ATxRec) override;
    int32_t LabelIndex(int32_t LabelID) const override { return LabelID; }
    bool LabelsStayInProject() const override { return false; }

private:
    std::string GroupText(int32_t ObjIndex);
};
