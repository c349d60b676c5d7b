#pragma once
#include <cstdint>
#include <string>

#include "core/model/element.h"

// The shutter and venetian-blind drives with one channel (family 0x24) or four (family 0x3C).
// Channel n is object index n-1 and bit n-1 of a link's output mask; links move the channels by
// time or to positions (actions 0x30..0x3E), edited by the shared shutter link editor.
class TTOLKElementRoll6 : public TTOLKElement {
public:
    explicit TTOLKElementRoll6(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    static constexpr int32_t kFamilyOneChannel = 0x24;

    // The one-channel family names its type by the variant in base memory byte 13.
    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    TTOLKTxRec* NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) override;
    int32_t SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) override;
    // The shutter setup dialog on channel ObjIndex once the common checks pass (their code when not).
    int32_t Nastaveni(bool Online, int32_t ObjIndex) override;
    int32_t DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                      std::string& PopisFunkce) override;
    // Where the setup keeps its settings (roll6_setting_map.cpp).
    TSettingMap MemSettings(int32_t MemID) const override;
    TSettingMap ConfigSettings(const TTOLKObject& Kanal) const override;

    // The device type name of the one-channel family (key "FCS/FC24", "8" for ID bit 15, and the
    // variant).
    std::string TypeName24();
};
