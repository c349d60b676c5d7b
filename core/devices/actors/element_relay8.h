#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/sens_panel_slot.h"
#include "core/model/element.h"

class TPanelHost;

// The switching relays with one to eight channels (object type 1, index 0..7, bit n of a link's
// output mask). Two families behave apart: 0xBC, whose new links drive both channels, and 0xA1,
// whose channels measure their load and, when configured so, also transmit it as a power value;
// for these the element supplies the transmitter side of a link (panel, input and state texts).
class TTOLKElementRelay8 : public TTOLKElement {
public:
    explicit TTOLKElementRelay8(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    static constexpr int32_t kFamilyPowerMeter = 0xA1;
    static constexpr int32_t kFamilyTwoChannel = 0xBC;
    // Display code of a power channel as a transmitter: analog value (group 6) of a transmitter
    // that supports acknowledged and secured links; the path of its texts.
    static constexpr int32_t kPowerSensType = 0x03000C06;
    static constexpr char kPowerLngPath[] = "Relay/Sens/";

    uint32_t GetFWParams(bool UpdateData) override;
    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    TTOLKTxRec* NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) override;
    int32_t SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) override;
    // The relay setup dialog once the common checks pass (their code when they fail).
    int32_t Nastaveni(bool Online, int32_t ObjIndex) override;
    int32_t DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                      std::string& PopisFunkce) override;
    std::string DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) override;
    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override;
    std::string DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                    int32_t DataLength) override;
    // Buttons, percent and analog values and states may drive a relay.
    bool KompatibilniTyp(TTOLKObject* Kanal, TTOLKObject* InKanal) override;
    int32_t GenerujSnimacPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                               int32_t UserLevel) override;
    int32_t UvolniSnimacPanel() override;
    int32_t ZapisSnimacData(TTOLKObject* ASensObj, TTOLKTxRec* ATxRec) override;
    // Where the setup keeps its settings (relay8_setting_map.cpp).
    TSettingMap MemSettings(int32_t MemID) const override;
    TSettingMap ConfigSettings(const TTOLKObject& Kanal) const override;

    // Family code: bits 16-23 of the device ID, whatever bit 15.
    int32_t Family() const { return GetFC(0xFF8000) >> 16; }
    // Whether the channel transmits its power (family 0xA1, configuration byte 1 bits 7 and 4).
    bool IsPowerChannel(const TTOLKObject* Kanal) const;

    // The panel of a power channel while a link dialog shows it, apart from the base's SensGraphics.
    TSensPanelSlot SensGrafika;
};
