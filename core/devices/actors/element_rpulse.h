#pragma once
#include <cstdint>
#include <string>

#include "core/model/element.h"

// The two-channel pulse relay (family 0x2C): a link closes an output (object 0 or 1, bit n of the
// link's output mask) for a pulse width after a delay, each given in the link or taken from the
// channel's configuration.
class TTOLKElementRPulse : public TTOLKElement {
public:
    explicit TTOLKElementRPulse(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    static constexpr uint8_t kPulseFnc = 0x2C;
    // The longest pulse when the device does not tell it: 5.0 s.
    static constexpr int32_t kDefaultPulseMaxTime = 50;
    // The setup dialog has no channel to start on.
    static constexpr int32_t kNoStartChannel = -1;

    // The base's texts below 256; every object info text (256 and above) is the pulse output's.
    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    // A pulse of the chosen output, width and delay taken from the channel's configuration.
    TTOLKTxRec* NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) override;
    int32_t SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) override;
    // The setup dialog once the common checks pass (their code when they fail).
    int32_t Nastaveni(bool Online, int32_t ObjIndex) override;
    int32_t DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                      std::string& PopisFunkce) override;
    // Transmitter channels of message types 0..7 may drive a pulse output.
    bool KompatibilniTyp(TTOLKObject* Kanal, TTOLKObject* InKanal) override;
    // Where the setup keeps its settings (rpulse_setting_map.cpp).
    TSettingMap MemSettings(int32_t MemID) const override;
    TSettingMap ConfigSettings(const TTOLKObject& Kanal) const override;
};

// The device's longest pulse in tenths of a second: configuration memory bytes 0-2 (big-endian)
// when the image holds more than 2 bytes, else (and without a device) kDefaultPulseMaxTime. A
// maximum of 0 is none known yet (a memory no device has filled): no pulse could be set below it,
// so it is kDefaultPulseMaxTime too.
int32_t PulseMaxTime(const TTOLKElement* Prvek);
