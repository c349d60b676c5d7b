#pragma once
#include <cstdint>
#include <string>

#include "core/model/element.h"

class TTOLKPopupObjCmd;

// Dimmers and radio-to-DALI gateways of both generations. The element decides which generation
// of dialogs a device gets, names its channels and its DALI application-controller object,
// describes and prepares its links, derives the dimmer firmware flags and offers the manual
// commands of a channel in the device trees.
class TTOLKElementDimm1 : public TTOLKElement {
public:
    explicit TTOLKElementDimm1(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    // The two setup dialogs (kinds of the settings-dialog registry under ectDimm1).
    static constexpr char kSetupForm[] = "TDimmSetupForm";
    static constexpr char kSetup2Form[] = "TDimmSetup2Form";
    // Object type of the DALI application-controller object; 3, 4 and 5 are output channels.
    static constexpr int32_t kDaliControllerType = 8;

    uint32_t GetFWParams(bool UpdateData) override;
    std::string GetDebugCFGMEMString() override;
    uint32_t GetTreeDeviceType() override;
    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    int32_t GetPopupCmdForObj(TTOLKPopupObjCmd& poc, TTOLKObject* selObject) override;
    TTOLKTxRec* NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) override;
    int32_t SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) override;
    int32_t CheckAdvanceFnc(int32_t events, int32_t EvIndex) override;
    int32_t Nastaveni(bool Online, int32_t ObjIndex) override;
    int32_t DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                      std::string& PopisFunkce) override;
    bool KompatibilniTyp(TTOLKObject* Kanal, TTOLKObject* InKanal) override;
    // Where the setups keep their settings (dimm1_setting_map.cpp).
    TSettingMap MemSettings(int32_t MemID) const override;
    TSettingMap ConfigSettings(const TTOLKObject& Kanal) const override;

    // Whether the device uses the second-generation layout and dialogs (firmware 5.00 and up of
    // the families that have one).
    bool isDimmDefineV3() const;
    // Whether its setup is the second-generation dialog: second-generation devices and the
    // single-output families without ID bit 15.
    bool OpensSetup2() const;

    // Family code: bits 16-23 of the device ID.
    int32_t Family() const { return GetFC(0xFF0000) >> 16; }

private:
    // Whether the family's channels are named and described as in a multi-channel dimmer.
    bool NamesItsChannels() const;
    std::string ChannelName(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto);
    std::string UnlabelledChannelName(int32_t LabelID, bool PreAuto);
};
