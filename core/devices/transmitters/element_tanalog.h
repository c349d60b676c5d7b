#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/transmitter_element.h"

// The analog input transmitter: two channels that measure a voltage, a current or a
// resistance. Objects 0 and 1 send the channels' values (object type 84), objects 2 and 3
// their percentages (object type 88). Labels 0-2 are kept as the common element keeps them;
// the percent objects are named after their channels. A gateway's destination object may
// drive the device's objects through its link memory.
class TTOLKElementTANALOG : public TTOLKTransmitterElement {
public:
    explicit TTOLKElementTANALOG(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    // The common capabilities without priorities and USMTX.
    uint32_t GetFWParams(bool UpdateData) override;
    // Channels 0 and 1 with "Input 1" and "Input 2" where they have no label; labels 2-7 the
    // name of label LabelID - 2, " - " and the percent text.
    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    // Label 3 has the placement of label 1; labels from 4 on have none.
    TTOLKPlace* GetUmisteni(int32_t LabelID, bool DecodeData) override;
    int32_t NastavUmisteni(int32_t LabelID, const TTOLKPlace& InPlace) override;
    // A record of this device's link memory for a destination object (type 77) that drives
    // Vystup; none for another transmitter or without room.
    TTOLKTxRec* NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) override;
    // The common checks first; their reason when they refuse, else the family's dialog.
    int32_t Nastaveni(bool Online, int32_t ObjIndex) override;
    // A record the common text cannot tell is named by its input description and " -> ".
    int32_t DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                      std::string& PopisFunkce) override;
    std::string DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) override;
    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override;
    std::string DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                    int32_t DataLength) override;
    bool KompatibilniTyp(TTOLKObject* Kanal, TTOLKObject* InKanal) override;
    // 255 for an object without a panel.
    int32_t GenerujSnimacPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                               int32_t UserLevel) override;

    std::optional<TTxChannelSens> ChannelSens(const TTOLKObject* Kanal) override;
    // The value panel names the unit of the object's configuration byte 9.
    std::optional<TSensPanelSetup> SensPanelSetup(TTOLKObject* ASensObj) override;
    int32_t LabelIndex(int32_t LabelID) const override { return LabelID > 2 ? kLabelRefused : LabelID; }
    bool LabelsStayInProject() const override { return false; }

    static constexpr int32_t kGatewayDestinationObjType = 77;

    // The setup's settings: base bytes 27 and 29-31; of the configuration memory each conversion
    // table (as long as its count) and each parameter number; of the value and percent objects
    // each control's field and what the presets write besides.
    TSettingMap MemSettings(int32_t MemID) const override;
    TSettingMap ConfigSettings(const TTOLKObject& Kanal) const override;
};
