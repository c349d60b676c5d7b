#pragma once
#include <cstdint>
#include <string>

#include "core/model/element.h"

// The valve drive for thermo-electric heads: each channel (up to four) drives its valve at an
// output level by a slow pulse-width modulation. Its links set a level, with timers and a reduced
// level taken when a timer runs out.
class TTOLKElementValve : public TTOLKElement {
public:
    explicit TTOLKElementValve(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    // A new link at full level; a percent transmitter sets the level directly, the two-press
    // transmitters of types 5 and 6 get their presses and ON+OFF.
    TTOLKTxRec* NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) override;
    int32_t SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) override;
    // The valve setup dialog once the common checks pass (their code when they fail).
    int32_t Nastaveni(bool Online, int32_t ObjIndex) override;
    // Input text, " -> " and the action's name; no times.
    int32_t DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                      std::string& PopisFunkce) override;
    // Buttons, percent and analog values and states may drive a valve.
    bool KompatibilniTyp(TTOLKObject* Kanal, TTOLKObject* InKanal) override;
    // Where the setup keeps its settings (valve_setting_map.cpp).
    TSettingMap MemSettings(int32_t MemID) const override;
    TSettingMap ConfigSettings(const TTOLKObject& Kanal) const override;
};
