#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/sens_panel_slot.h"
#include "core/model/element.h"

// How the texts and the panel of one channel are told: the display code (message-type group
// and its options) and the language key path, with the unit the panel shows where one applies.
struct TTxChannelSens {
    int32_t SensType = 0;
    std::string LngPath;
    std::optional<std::string> UnitText;
};

// The shared behaviour of the simple transmitters: labels kept in the project only, the setup
// dialog of the family's class type, the texts of link conditions and of channel states told
// by the transmitter panel class, and the panel a link dialog shows for a channel.
//
// A family states its own values through the extension points below and overrides Nazev and
// DejTyp; an operation it answers otherwise it overrides as a whole.
class TTOLKTransmitterElement : public TTOLKElement {
public:
    using TTOLKElement::TTOLKElement;

    static constexpr int32_t kLabelRefused = -2;

    // Label and placement of LabelIndex(LabelID); a refused index stores nothing and gives -1.
    // Unless the family keeps the common rule, the name memory then stays read (state 8):
    // the labels live in the project and are never queued for writing to the device.
    int32_t NastavNazev(int32_t LabelID, const std::string& InNazev) override;
    TTOLKPlace* GetUmisteni(int32_t LabelID, bool DecodeData) override;
    int32_t NastavUmisteni(int32_t LabelID, const TTOLKPlace& InPlace) override;
    // Opens the dialog registered for the element's class type; its modal result.
    int32_t Nastaveni(bool Online, int32_t ObjIndex) override;
    // The panel class's texts with the channel's display code and path; "?" for a channel
    // the family tells nothing of.
    std::string DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) override;
    std::string DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                    int32_t DataLength) override;
    // Builds the family's panel for the channel (SensPanelSetup); 1, or -1 when the family has
    // no panel for the channel.
    int32_t GenerujSnimacPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                               int32_t UserLevel) override;
    // The base's panel first, then the family's: 1 when the family's was freed, else the base's
    // result; -1 when freeing fails.
    int32_t UvolniSnimacPanel() override;
    // With a panel, its edited condition goes into the record it was built for, whatever is
    // passed; without, a new transmitter half for the channel with the family's adjustments. 1.
    int32_t ZapisSnimacData(TTOLKObject* ASensObj, TTOLKTxRec* ATxRec) override;

    // ---- extension points ----
    // The device picture by the family's rule (the setup dialog and the panel show it); the
    // default picture of the device ID, empty when there is none.
    virtual std::string PictureFile();
    // Display code, path and unit of a channel; none for a channel the family has no texts for.
    virtual std::optional<TTxChannelSens> ChannelSens(const TTOLKObject* Kanal) = 0;
    // What the panel of a channel gets: ChannelSens with PictureFile at aspect 100. A family
    // adds group codes or another aspect; none means no panel for the channel.
    virtual std::optional<TSensPanelSetup> SensPanelSetup(TTOLKObject* ASensObj);
    // The family's changes to a new transmitter half (bytes 0-6) that TxRecNew filled.
    virtual void AdjustNewTxRec(TTOLKObject* /*ASensObj*/, TTOLKTxRec& /*ATxRec*/) {}
    // Where the label and placement of LabelID are kept: -1 the device (the default, whatever
    // is given), a channel index, or kLabelRefused (a placement asked for then is the device's).
    virtual int32_t LabelIndex(int32_t /*LabelID*/) const { return -1; }
    // False for a family that keeps the common rule (labels queued for writing to the device).
    virtual bool LabelsStayInProject() const { return true; }
    // True for a family whose setup leaves the name memory read whatever its dialog did.
    virtual bool NamesReadAfterSetup() const { return false; }

    // The family's panel, apart from the base's SensGraphics.
    TSensPanelSlot SensGrafika;

protected:
    // The channel text with the device name and " - " in front when PreEn or PreAuto is set.
    std::string WithDevicePrefix(const std::string& text, bool Popis, bool PreEn, bool PreAuto);
    // A text of the element's language document (null: the program's current one).
    std::string TextDef(const std::string& key, const std::string& defaultText) const;
    // The name memory stays read: nothing of it is queued for the device.
    void MarkNamesRead() { MemOBJName.State = msRead; }

    // Recurring adjustments of a new transmitter half.
    static void ClearAckFlag(TTOLKTxRec& ATxRec);
    static void ClearButtonBits(TTOLKTxRec& ATxRec);
    // Byte 4 := 0, for channels whose condition has no buttons at all.
    static void ClearByte4(TTOLKTxRec& ATxRec);
};
