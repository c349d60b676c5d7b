#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/sens_panel_slot.h"
#include "core/model/element.h"

class TPanelHost;

// The floor-heating regulator: a relay (object 0) switched by the device's own thermostat, and
// temperature and humidity objects that transmit analog values. Only the device carries a label
// and a placement; the objects are named by the firmware generation.
class TTOLKElementFervo : public TTOLKElement {
public:
    explicit TTOLKElementFervo(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    // Language path of the transmitter panel's and the condition texts.
    static constexpr char kSensPath[] = "FERVO/Sens/";

    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    int32_t NastavNazev(int32_t LabelID, const std::string& InNazev) override;
    TTOLKPlace* GetUmisteni(int32_t LabelID, bool DecodeData) override;
    int32_t NastavUmisteni(int32_t LabelID, const TTOLKPlace& InPlace) override;
    TTOLKTxRec* NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) override;
    int32_t SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) override;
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

    // The setup's settings: base bytes 27 and 29-31; the relay's regulator parameters.
    TSettingMap MemSettings(int32_t MemID) const override;
    TSettingMap ConfigSettings(const TTOLKObject& Kanal) const override;

    // The transmitter panel of a link dialog open on one of this device's objects.
    TSensPanelSlot SensGrafika;
};
