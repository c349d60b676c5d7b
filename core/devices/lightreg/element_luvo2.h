#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/sens_panel_slot.h"
#include "core/model/element.h"

class TPanelHost;

// The second-generation presence and light regulators: a PIR (object 0, type 67), a light sensor
// (1, type 83) and up to five constant-light regulators (2..6, type 19, or 20 as applications of
// a DALI application controller, type 8, at index 4 or 6 on some types).
class TTOLKElementLuvo2 : public TTOLKElement {
public:
    explicit TTOLKElementLuvo2(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    // Object types of the family.
    static constexpr int32_t kObjPir = 67;
    static constexpr int32_t kObjLight = 83;
    static constexpr int32_t kObjRegulator = 19;
    static constexpr int32_t kObjDaliRegulator = 20;
    static constexpr int32_t kObjDaliController = 8;

    // Link editors the gui registers for the family's outputs.
    static constexpr char kRegulatorLinkEditor[] = "TLuvo2RegliSensForm";
    static constexpr char kPirLinkEditor[] = "TLuvo2SensForm";

    uint32_t GetFWParams(bool UpdateData) override;
    std::string GetDebugCFGMEMString() override;
    uint32_t GetTreeDeviceType() override;
    void BaseMemNumbersUpdate() override;
    std::string ObjDefName(int32_t LabelID, const std::string& rdName) override;
    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    TTOLKPlace* GetUmisteni(int32_t LabelID, bool DecodeData) override;
    int32_t GetPopupCmdForObj(TTOLKPopupObjCmd& poc, TTOLKObject* selObject) override;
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
    // Where the setups keep their settings (luvo2_setting_map.cpp); the four-channel variant's too.
    TSettingMap MemSettings(int32_t MemID) const override;
    TSettingMap ConfigSettings(const TTOLKObject& Kanal) const override;

    // The family's transmitter panel while a link dialog shows it.
    TSensPanelSlot SensGrafika;

protected:
    // The transmitter panel of one of the device's objects; DALI regulators (type 20) get the
    // given display code.
    int32_t BuildSensPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec, int32_t UserLevel,
                           int32_t daliRegulatorSensType);
    // Opens the link editor of the record's first output object; regulator outputs only when
    // regulators is set. -1 when no editor fits or the record cannot be edited.
    int32_t OpenLinkEditor(TTOLKTxRec* TxRec, TTOLKObject* SensObj, bool regulators);
};
