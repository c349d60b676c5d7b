#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/transmitter_element.h"

class TTOLKObject;

// The two-input pulse counter: objects 0 (input IN1) and 1 (IN2) of type $55 each report
// their input's state or count pulses, converted into a quantity by a ratio and a unit.
// Labels are kept as any device keeps them; placements are the device's for every label.
class TTOLKElementCounter : public TTOLKTransmitterElement {
public:
    explicit TTOLKElementCounter(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    // Channels 0 and 1 with a description fall back to "Channel 1"/"Channel 2"; 256 and 257
    // name the object's kind (contact or counter).
    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    int32_t NastavNazev(int32_t LabelID, const std::string& InNazev) override {
        return TTOLKElement::NastavNazev(LabelID, InNazev);
    }
    bool LabelsStayInProject() const override { return false; }
    // The common checks; their reason when they refuse, else the family's setup dialog.
    int32_t Nastaveni(bool Online, int32_t ObjIndex) override;
    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override;
    // The panel's state text with the input condition flags of message byte 6 in braces.
    std::string DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                    int32_t DataLength) override;

    std::optional<TTxChannelSens> ChannelSens(const TTOLKObject* Kanal) override;
    // The value panel names the unit of configuration byte 7.
    std::optional<TSensPanelSetup> SensPanelSetup(TTOLKObject* ASensObj) override;
    void AdjustNewTxRec(TTOLKObject* /*ASensObj*/, TTOLKTxRec& ATxRec) override { ClearAckFlag(ATxRec); }

    // The setup's settings: base bytes 27 and 29-31 and the template word of bytes 38-39; of a
    // counter object each control's field of its configuration.
    TSettingMap MemSettings(int32_t MemID) const override;
    TSettingMap ConfigSettings(const TTOLKObject& Kanal) const override;
};

// The display code of a counter object for the transmitter panel: 0 unless it is a counter
// object with a configuration of nine bytes or more.
int32_t CntSensType(const TTOLKObject* obj);
