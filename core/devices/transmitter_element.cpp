/*
 * Answers label, setup, text and panel calls for transmitters, with virtual hooks supplying what
 * differs between families. Labels and placements pass through LabelIndex before they reach the
 * base class. Texts and panels start from ChannelSens, and a channel without it gets "?" or no
 * panel. While SensGrafika holds a panel, ZapisSnimacData writes through it; otherwise it fills a
 * new transmitter half and lets the family adjust it.
 */
#include "core/devices/transmitter_element.h"

#include <span>

#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/program_context.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

// Bytes of the transmitter half of a link record.
constexpr int32_t kTxHalfLength = 7;

// Null for a record shorter than seven bytes, which turns the Clear helpers into no-ops instead of
// letting them write past the end.
uint8_t* TxHalf(TTOLKTxRec& record) { return record.Length() >= kTxHalfLength ? record.Data() : nullptr; }

}  // namespace

int32_t TTOLKTransmitterElement::NastavNazev(int32_t LabelID, const std::string& InNazev) {
    const int32_t index = LabelIndex(LabelID);
    if (index == kLabelRefused) return -1;
    const int32_t result = TTOLKElement::NastavNazev(index, InNazev);
    // Must follow the base call, so that the read state replaces whatever state that call left.
    if (LabelsStayInProject()) MarkNamesRead();
    return result;
}

TTOLKPlace* TTOLKTransmitterElement::GetUmisteni(int32_t LabelID, bool DecodeData) {
    const int32_t index = LabelIndex(LabelID);
    // Unlike the setters, a refused label is not an error here: index -1 gives the device's own
    // placement.
    return TTOLKElement::GetUmisteni(index == kLabelRefused ? -1 : index, DecodeData);
}

int32_t TTOLKTransmitterElement::NastavUmisteni(int32_t LabelID, const TTOLKPlace& InPlace) {
    const int32_t index = LabelIndex(LabelID);
    if (index == kLabelRefused) return -1;
    const int32_t result = TTOLKElement::NastavUmisteni(index, InPlace);
    if (LabelsStayInProject()) MarkNamesRead();
    return result;
}

int32_t TTOLKTransmitterElement::Nastaveni(bool Online, int32_t ObjIndex) {
    const int32_t result = Ctx().settingsDialogs.Open(*this, Online, ObjIndex);
    if (NamesReadAfterSetup()) MarkNamesRead();
    return result;
}

std::string TTOLKTransmitterElement::DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) {
    const std::optional<TTxChannelSens> sens = ChannelSens(Kanal);
    if (!sens) return "?";
    return TUniSensGrafika::DejVstupPopis(Kanal, ATxRec, sens->SensType, sens->LngPath);
}

std::string TTOLKTransmitterElement::DejPopisStavuKanalu(const TTOLKObject* Kanal,
                                                         const std::vector<uint8_t>& LastMsgData,
                                                         int32_t DataLength) {
    const std::optional<TTxChannelSens> sens = ChannelSens(Kanal);
    if (!sens) return "?";
    // The panel class reads a copy of its own, never the caller's message.
    const std::vector<uint8_t> message = LastMsgData;
    // The panel's texts only read the channel.
    return TUniSensGrafika::DejPopisStavuKanalu(const_cast<TTOLKObject*>(Kanal), std::span(message), DataLength,
                                                sens->SensType, sens->LngPath);
}

int32_t TTOLKTransmitterElement::GenerujSnimacPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                                                    int32_t /*UserLevel*/) {
    const std::optional<TSensPanelSetup> setup = SensPanelSetup(ASensObj);
    if (!setup) return -1;
    // The result is not passed on: 1 says the family has a setup for the channel, and the slot
    // itself tells whether a panel exists.
    SensGrafika.Build(PPanel, ASensObj, ATxRec, *setup);
    return 1;
}

int32_t TTOLKTransmitterElement::UvolniSnimacPanel() { return ReleaseSensPanels(*this, SensGrafika); }

int32_t TTOLKTransmitterElement::ZapisSnimacData(TTOLKObject* ASensObj, TTOLKTxRec* ATxRec) {
    // The panel keeps the record it was built for, so both arguments are ignored on this path.
    if (SensGrafika.WriteBack()) return 1;
    // Without the transmitter half written there is nothing to adjust.
    if (TUniSensGrafika::TxRecNew(ASensObj, ATxRec) != -2) AdjustNewTxRec(ASensObj, *ATxRec);
    return 1;
}

std::string TTOLKTransmitterElement::PictureFile() { return TUniSensGrafika::GetDefImgFile(ID, false, 0); }

std::optional<TSensPanelSetup> TTOLKTransmitterElement::SensPanelSetup(TTOLKObject* ASensObj) {
    const std::optional<TTxChannelSens> sens = ChannelSens(ASensObj);
    if (!sens) return std::nullopt;
    TSensPanelSetup setup;
    setup.SensType = sens->SensType;
    setup.LngPath = sens->LngPath;
    setup.PictureFile = PictureFile();
    setup.UnitText = sens->UnitText;
    return setup;
}

std::string TTOLKTransmitterElement::WithDevicePrefix(const std::string& text, bool Popis, bool PreEn, bool PreAuto) {
    if (!PreEn && !PreAuto) return text;
    // Both prefix flags are false in this call, so an override of Nazev that uses this helper
    // returns at the check above instead of recursing.
    return Nazev(-1, Popis, false, false) + " - " + text;
}

std::string TTOLKTransmitterElement::TextDef(const std::string& key, const std::string& defaultText) const {
    return LngTextDef(lngSoubor, key, defaultText);
}

void TTOLKTransmitterElement::ClearAckFlag(TTOLKTxRec& ATxRec) {
    // Clears bit 4 alone: 0x35 becomes 0x25.
    if (uint8_t* d = TxHalf(ATxRec)) d[3] &= 0xEF;
}

void TTOLKTransmitterElement::ClearButtonBits(TTOLKTxRec& ATxRec) {
    // Clears the low four bits and keeps the high ones: 0xA7 becomes 0xA0.
    if (uint8_t* d = TxHalf(ATxRec)) d[4] &= 0xF0;
}

void TTOLKTransmitterElement::ClearByte4(TTOLKTxRec& ATxRec) {
    if (uint8_t* d = TxHalf(ATxRec)) d[4] = 0;
}
