#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/sens_panel_slot.h"
#include "core/model/element.h"

class TPanelHost;

// The serial data node: relay outputs (object type 1), the serial data channel (24) and up to
// three data transmit channels (25). Its relays and its data channel take links; its data
// objects transmit and are the input side of other devices' links.
class TTOLKElementDatix : public TTOLKElement {
public:
    explicit TTOLKElementDatix(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    // The link editor the gui registers for links on the data channel.
    static constexpr char kDataLinkEditor[] = "TDatixSensForm";
    // Language path of the transmitter panel's and the condition texts.
    static constexpr char kSensPath[] = "DATIX/ObjData/Sens/";

    uint32_t GetFWParams(bool UpdateData) override;
    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    TTOLKTxRec* NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) override;
    int32_t SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) override;
    int32_t CheckAdvanceFnc(int32_t events, int32_t EvIndex) override;
    int32_t Nastaveni(bool Online, int32_t ObjIndex) override;
    int32_t DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                      std::string& PopisFunkce) override;
    std::string DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) override;
    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override;
    std::string DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                    int32_t DataLength) override;
    bool KompatibilniTyp(TTOLKObject* Kanal, TTOLKObject* InKanal) override;
    int32_t GenerujSnimacPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                               int32_t UserLevel) override;
    int32_t UvolniSnimacPanel() override;
    int32_t ZapisSnimacData(TTOLKObject* ASensObj, TTOLKTxRec* ATxRec) override;

    // Transmitter-panel code of a data object: bits 0-7 the message type it sends, bits 8-15
    // 0x20, bits 16-23 the length of a text value, bits 24-31 0x03; -1 when it sends nothing.
    int32_t GenerujCfgProGrafiku(const TTOLKObject* Kanal) const;

    // The setup's settings: base bytes 27 and 29-31; each serial and transmit setting of a data
    // object, a protocol preset as one; a relay's configuration as one (only templates write it).
    // The configuration memory is a chain of records: no map.
    TSettingMap MemSettings(int32_t MemID) const override;
    TSettingMap ConfigSettings(const TTOLKObject& Kanal) const override;

    // The transmitter panel of a link dialog open on one of this node's data objects.
    TSensPanelSlot SensGrafika;
};
