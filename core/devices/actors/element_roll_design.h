#pragma once
#include <cstdint>
#include <string>

#include "core/model/element.h"

// The one-channel shutter drive built into a wall-switch design frame (families 0x34 and 0x35).
// Its links are those of the shutter drives; its setup dialog also configures the frame's own
// two push buttons.
class TTOLKElementRollDesign : public TTOLKElement {
public:
    explicit TTOLKElementRollDesign(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    TTOLKTxRec* NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) override;
    int32_t SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) override;
    // The design frame's setup dialog once the common checks pass (their code when not); it has
    // no channel to start on, so it gets kNoStartChannel.
    int32_t Nastaveni(bool Online, int32_t ObjIndex) override;
    int32_t DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                      std::string& PopisFunkce) override;
    // Where the setup keeps its settings (roll_design_setting_map.cpp).
    TSettingMap MemSettings(int32_t MemID) const override;
    TSettingMap ConfigSettings(const TTOLKObject& Kanal) const override;

    static constexpr int32_t kNoStartChannel = -1;
};
