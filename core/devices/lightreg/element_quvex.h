#pragma once
#include <cstdint>
#include <string>

#include "core/devices/lightreg/element_luvo2.h"

// The presence and light regulator with up to four regulator channels and a DALI output. It
// shares the objects, link texts, transmitter panel and capability word of the second
// generation; names, firmware flags, links and message types are its own, and the slots the
// second generation changes beyond those keep the common element's behaviour.
class TTOLKElementQuvex : public TTOLKElementLuvo2 {
public:
    explicit TTOLKElementQuvex(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    // The result of the own setup dialog that hands the setup on to the second-generation dialog.
    static constexpr int32_t kOpenLuvo2Setup = 87654;

    // IDs of the family 0x1C (bit 15 kept, the low 12 bits cleared).
    bool IsFourChannel() const;

    uint32_t GetFWParams(bool UpdateData) override;
    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    TTOLKTxRec* NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) override;
    int32_t SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) override;
    int32_t Nastaveni(bool Online, int32_t ObjIndex) override;
    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override;
    bool KompatibilniTyp(TTOLKObject* Kanal, TTOLKObject* InKanal) override;
    int32_t GenerujSnimacPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                               int32_t UserLevel) override;

    // The common element's behaviour.
    std::string GetDebugCFGMEMString() override;
    uint32_t GetTreeDeviceType() override;
    void BaseMemNumbersUpdate() override;
    std::string ObjDefName(int32_t LabelID, const std::string& rdName) override;
    TTOLKPlace* GetUmisteni(int32_t LabelID, bool DecodeData) override;
    int32_t GetPopupCmdForObj(TTOLKPopupObjCmd& poc, TTOLKObject* selObject) override;
    int32_t CheckAdvanceFnc(int32_t events, int32_t EvIndex) override;
};
