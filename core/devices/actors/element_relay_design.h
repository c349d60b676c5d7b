#pragma once
#include <cstdint>
#include <string>

#include "core/model/element.h"

// The two-channel relay built into a wall-switch design frame. Its links from transmitters are
// relay links; its own two push buttons work like link records kept in the configuration memory,
// which its setup dialog edits beside the relay settings.
class TTOLKElementRelayDesign : public TTOLKElement {
public:
    explicit TTOLKElementRelayDesign(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    // Base byte 14 from which a device also takes percent, analog and state messages.
    static constexpr int32_t kMajorVersionAllTypes = 4;

    TTOLKTxRec* NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) override;
    int32_t SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) override;
    // The design-frame setup dialog once the common checks pass (their code when they fail).
    int32_t Nastaveni(bool Online, int32_t ObjIndex) override;
    // Input text, " -> " and the plain action name of codes 32..43; no times.
    int32_t DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                      std::string& PopisFunkce) override;
    // Buttons always; percent, analog and state messages only from firmware 4 on.
    bool KompatibilniTyp(TTOLKObject* Kanal, TTOLKObject* InKanal) override;
    // Where the setup keeps its settings (relay_design_setting_map.cpp).
    TSettingMap MemSettings(int32_t MemID) const override;
    TSettingMap ConfigSettings(const TTOLKObject& Kanal) const override;

    // The plain name of a relay action code 32..43, "" for any other code.
    static std::string ActionName(int32_t code);
};
