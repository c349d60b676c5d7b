#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/sens_panel_slot.h"
#include "core/model/element.h"

class TPanelHost;

// The first-generation presence and light sensor with one constant-light regulator (families
// 0x94 to 0x97): a PIR (object 0, type 67), a light sensor (1, type 83) and the regulator (2,
// type 19). The PIR and the regulator are link targets; all three can drive links of other devices.
class TTOLKElementLuvo : public TTOLKElement {
public:
    explicit TTOLKElementLuvo(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    // Object types of the family.
    static constexpr int32_t kObjPir = 67;
    static constexpr int32_t kObjLight = 83;
    static constexpr int32_t kObjRegulator = 19;

    // Link editors the gui registers for the family's two link targets.
    static constexpr char kRegulatorLinkEditor[] = "TLuvoRegliSensForm";
    static constexpr char kPirLinkEditor[] = "TLuvoSensForm";

    uint32_t GetFWParams(bool UpdateData) override;
    void BaseMemNumbersUpdate() override;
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
    // Where the setup keeps its settings (luvo_setting_map.cpp).
    TSettingMap MemSettings(int32_t MemID) const override;
    TSettingMap ConfigSettings(const TTOLKObject& Kanal) const override;

    // The family's transmitter panel while a link dialog shows it.
    TSensPanelSlot SensGrafika;
};
