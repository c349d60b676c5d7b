#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/transmitter_element.h"

// The eight-input contact transmitter: objects 0..7 are contact inputs (object type $41), each
// sending a contact state or button presses by its own configuration (TTOLKContactConfig).
// Special objects (index -1000 and below) are served as by any device. The family has no relay
// outputs, so it takes no links itself.
class TTOLKElementOctin : public TTOLKTransmitterElement {
public:
    static constexpr int32_t kContactInputType = 0x41;

    explicit TTOLKElementOctin(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    // The common capabilities; the family $86 lacks the bits $400, $800, $8000 and $800000.
    uint32_t GetFWParams(bool UpdateData) override;
    // Nothing while the device has no relay outputs (always in this family).
    TTOLKTxRec* NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) override;
    int32_t SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) override;
    // The common checks; their reason when they refuse, else the family's setup dialog.
    int32_t Nastaveni(bool Online, int32_t ObjIndex) override;
    // A record the common text cannot tell: its input description, " -> " and its function.
    int32_t DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                      std::string& PopisFunkce) override;
    std::string DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) override;
    // A contact input offers a message type only while it exists and transmits.
    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override;
    std::string DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                    int32_t DataLength) override;
    bool KompatibilniTyp(TTOLKObject* Kanal, TTOLKObject* InKanal) override;
    // The contact panel for an input, the common panel for a special object, else -1.
    int32_t GenerujSnimacPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                               int32_t UserLevel) override;

    // The transmitter panel's display code of a contact input by its mode and send type, with
    // the language path of its texts; 0 and an empty path for any other object.
    int32_t GetSensType(const TTOLKObject* ASensObj, std::string& aLngPath) const;

    std::optional<TTxChannelSens> ChannelSens(const TTOLKObject* Kanal) override;
    // Without a panel a new transmitter half has no button bits.
    void AdjustNewTxRec(TTOLKObject* /*ASensObj*/, TTOLKTxRec& ATxRec) override { ClearByte4(ATxRec); }
    // Labels and placements of the device and of each input, written to the device as any
    // device's are.
    int32_t NastavNazev(int32_t LabelID, const std::string& InNazev) override {
        return TTOLKElement::NastavNazev(LabelID, InNazev);
    }
    TTOLKPlace* GetUmisteni(int32_t LabelID, bool DecodeData) override {
        return TTOLKElement::GetUmisteni(LabelID, DecodeData);
    }
    int32_t NastavUmisteni(int32_t LabelID, const TTOLKPlace& InPlace) override {
        return TTOLKElement::NastavUmisteni(LabelID, InPlace);
    }

    // The setup's settings: base bytes 27 and 29-31, the analyser word of the configuration
    // memory; of a contact input each field of its configuration, its mode with the fields a new
    // mode starts afresh.
    TSettingMap MemSettings(int32_t MemID) const override;
    TSettingMap ConfigSettings(const TTOLKObject& Kanal) const override;

    int32_t ContactNum = 0;
    int32_t RelayNum = 0;
    int32_t RLCSFirstSOI = 0;
};
