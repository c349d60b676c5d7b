#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/transmitter_element.h"

// The kind under which the gui registers the pair link editor.
inline constexpr const char* kDyadSensPairEditor = "TDyadSensPairForm";

// The two-in-two-out device: two contact inputs (objects 0 and 1) that transmit like other
// contact transmitters, and two relay outputs (objects 2 and 3). An input of one device can
// also drive an output of another directly through a pair of object-link records. Unlike the
// pure transmitters, each object keeps its own label, handled as by any device.
class TTOLKElementDyad : public TTOLKTransmitterElement {
public:
    explicit TTOLKElementDyad(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);

    int32_t PriorityAble(int32_t ObjIndex) override;
    // A described label of an object: its stored label, else the default name of the object.
    std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) override;
    // The pair record of this device for its object Vystup and the partner object Vstup; null
    // unless one is an input and the other an output and neither is paired otherwise.
    TTOLKTxRec* NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) override;
    // The pair link editor for a record of this device; -1 without record or channel.
    int32_t SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) override;
    // The base checks (object states not needed) before the setup dialog.
    int32_t Nastaveni(bool Online, int32_t ObjIndex) override;
    // A pair record as "object link (source/destination)" with its route; other records as the base.
    int32_t DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal, std::string& PopisFunkce) override;
    std::string DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) override;
    int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) override;
    std::string DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                    int32_t DataLength) override;
    // An output takes as ordinary links only contact channels of the families $84 to $86.
    bool KompatibilniTyp(TTOLKObject* Kanal, TTOLKObject* InKanal) override;
    int32_t GenerujSnimacPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                               int32_t UserLevel) override;
    // The transmitter half of an input's record; a pair record is never touched by the panel.
    int32_t ZapisSnimacData(TTOLKObject* ASensObj, TTOLKTxRec* ATxRec) override;

    // Labels and placements of the device and of each object, written to the device as any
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

    std::optional<TTxChannelSens> ChannelSens(const TTOLKObject* Kanal) override;
    std::optional<TSensPanelSetup> SensPanelSetup(TTOLKObject* ASensObj) override;

    // The setup's settings: base bytes 27 and 29-31; each object's flags of configuration byte 1.
    TSettingMap MemSettings(int32_t MemID) const override;
    TSettingMap ConfigSettings(const TTOLKObject& Kanal) const override;

private:
    // Whether the panel now built was built for a pair record.
    bool panelOnPairRecord_ = false;
};
