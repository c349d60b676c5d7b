/*
 * Serves analog inputs that exist as two kinds of object, a value and a percentage, by looking up
 * each object's display codes in one table. Types, condition texts, state texts and the link panel
 * all start from ObjSensOf, so an object type without a row gets the "nothing" answer of each
 * method. NewSens builds links from a gateway destination to an output of this device. Percentage
 * labels are derived from the input labels.
 */
#include "core/devices/transmitters/element_tanalog.h"

#include <algorithm>
#include <exception>

#include "core/devices/transmitters/tanalog_codes.h"
#include "core/model/firmware_flags.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "core/model/value_texts.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

// Display codes of an object: link-condition texts, state texts and the link panel.
struct TTAnalogObjSens {
    int32_t ObjType;
    // Given by DejTyp as the offered message type; the object type is its answer to the other
    // question.
    int32_t MsgGroup;
    int32_t InputCode;
    int32_t StateCode;
    int32_t PanelCode;
    // One path serves the input, state and panel codes of the row.
    const char* LngPath;
};

// The value row has one code for conditions and states; the percentage row needs a different code
// for each.
constexpr TTAnalogObjSens kObjSens[] = {
    {kTAnalogValueObjType, 6, 50400262, 50400262, 50334726, "Analog/Sens/"},
    {kTAnalogPercentObjType, 4, 50351108, 50367492, 50334724, "Percent/Sens/"},
};

const TTAnalogObjSens* ObjSensOf(const TTOLKObject* Kanal) {
    // Null and an unlisted object type both end as nullptr, so callers need a single test.
    if (!Kanal) return nullptr;
    for (const TTAnalogObjSens& sens : kObjSens)
        if (sens.ObjType == Kanal->ObjType) return &sens;
    return nullptr;
}

constexpr uint32_t kCapabilitiesNotOffered = fwPriority | fwPriorityS | fwUSMTX;
constexpr int32_t kUnitByte = 9;
constexpr int32_t kLastPercentLabel = 7;

}  // namespace

TTOLKElementTANALOG::TTOLKElementTANALOG(const LanguageDocument* AlngSoubor, int32_t nEct)
    : TTOLKTransmitterElement(AlngSoubor, nEct) {}

uint32_t TTOLKElementTANALOG::GetFWParams(bool UpdateData) {
    // The bits are cleared before the value is stored, so the field and the returned value agree.
    FWAbleFnc = TTOLKElement::GetFWParams(UpdateData) & ~kCapabilitiesNotOffered;
    return FWAbleFnc;
}

std::string TTOLKElementTANALOG::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    if (LabelID == 0 || LabelID == 1) {
        // The stored label alone first, so that a prefix never hides a missing one.
        std::string text = TTOLKElement::Nazev(LabelID, false, false, false);
        // The default applies only when Popis is set: label 0 then reads "Input 1". Otherwise a
        // missing label stays empty.
        if (text.empty() && Popis) {
            const std::string number = std::to_string(LabelID + 1);
            text = TextDef("Base/Config/Input" + number, "Input " + number);
        }
        // The device name is joined here, after the default is settled; the common lookup above
        // was made with its prefixes off.
        if (PreEn) text = Nazev(-1, Popis, false, false) + " - " + text;
        return text;
    }
    // The percentage label is built on the one two lower: label 3 takes the text of label 1,
    // prefix included, and adds the percentage text behind it.
    if (LabelID >= 2 && LabelID <= kLastPercentLabel)
        return Nazev(LabelID - 2, Popis, PreEn, PreAuto) + " - " + LngText(lngSoubor, "TANALOG/Info/ChPercent");
    return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
}

TTOLKPlace* TTOLKElementTANALOG::GetUmisteni(int32_t LabelID, bool DecodeData) {
    // Label 3 has no placement of its own and shares that of label 1. NastavUmisteni redirects it
    // in the same way, so what is written there is read back here.
    if (LabelID == 3) return TTOLKElement::GetUmisteni(1, DecodeData);
    if (LabelID >= 4) return nullptr;
    return TTOLKElement::GetUmisteni(LabelID, DecodeData);
}

int32_t TTOLKElementTANALOG::NastavUmisteni(int32_t LabelID, const TTOLKPlace& InPlace) {
    if (LabelID == 3) return TTOLKElement::NastavUmisteni(1, InPlace);
    // Nothing is stored from label 4 on, matching the null placement GetUmisteni gives for them.
    if (LabelID >= 4) return -1;
    return TTOLKElement::NastavUmisteni(LabelID, InPlace);
}

TTOLKTxRec* TTOLKElementTANALOG::NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) {
    // Without the output there is no channel bit to set.
    if (!Vystup || !Vstup || Vstup->ObjType != kGatewayDestinationObjType) return nullptr;
    // The writes below reach byte 15, so the record needs its 16 data bytes.
    TTOLKTxRec* rec = NewTxRec(16, 0);
    if (!rec) return nullptr;
    (Vstup->Parent ? Vstup->Parent : this)->ZapisSnimacData(Vstup, rec);
    // The sender has filled the record by now. Bytes 7 to 15 are overwritten afterwards, so this
    // order must stay, or the output and the cleared bytes could be lost.
    if (uint8_t* d = rec->Data()) {
        // The output is a bit of byte 7: index 2 gives $04. The mask with 31 keeps the shift count
        // in range.
        d[7] = static_cast<uint8_t>(1u << (Vystup->Index & 31));
        // The end pointer is exclusive, so bytes 8 to 15 are cleared.
        std::fill(d + 8, d + 16, 0);
    }
    rec->State = trsNEWx;
    return rec;
}

int32_t TTOLKElementTANALOG::Nastaveni(bool Online, int32_t ObjIndex) {
    bool online = Online;
    // A nonzero answer is passed on and the registered dialog is not opened.
    if (const int32_t refused = NastaveniEx(online, true); refused != 0) return refused;
    return Ctx().settingsDialogs.Open(*this, online, ObjIndex);
}

int32_t TTOLKElementTANALOG::DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                                       std::string& PopisFunkce) {
    const int32_t result = TTOLKElement::DejSnimac(Snimac, SnimacOBJ, Kanal, PopisFunkce);
    // Only a record the common element could not tell goes on; its negative result is still what
    // the caller gets at the end.
    if (result >= 0 || !Snimac) return result;
    // The sender's own device describes the condition, since the sender may belong to another
    // device than this one.
    if (SnimacOBJ) PopisFunkce = (SnimacOBJ->Parent ? SnimacOBJ->Parent : this)->DejVstupPopis(SnimacOBJ, Snimac);
    else PopisFunkce = TTOLKElement::DejVstupPopis(nullptr, Snimac);
    PopisFunkce += " -> ";
    return result;
}

std::string TTOLKElementTANALOG::DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) {
    if (!Kanal || !ATxRec) return "?";
    try {
        return TTOLKTransmitterElement::DejVstupPopis(Kanal, ATxRec);
    } catch (const std::exception&) {
        return "?";
    }
}

int32_t TTOLKElementTANALOG::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal) return -1;
    const TTAnalogObjSens* sens = ObjSensOf(Kanal);
    if (ObjMsgType) return sens ? sens->ObjType : 0;
    return sens ? sens->MsgGroup : -1;
}

std::string TTOLKElementTANALOG::DejPopisStavuKanalu(const TTOLKObject* Kanal,
                                                     const std::vector<uint8_t>& LastMsgData, int32_t DataLength) {
    // States are told with the row's StateCode, whereas ChannelSens gives the InputCode for
    // conditions; for a percentage object the two differ.
    const TTAnalogObjSens* sens = ObjSensOf(Kanal);
    if (!sens) return "?";
    try {
        const std::vector<uint8_t> message = LastMsgData;
        return TUniSensGrafika::DejPopisStavuKanalu(const_cast<TTOLKObject*>(Kanal), message, DataLength,
                                                    sens->StateCode, sens->LngPath);
    } catch (const std::exception&) {
        return "?";
    }
}

// No pair of channels is accepted here. NewSens does not ask this method and tests the sender's
// object type itself.
bool TTOLKElementTANALOG::KompatibilniTyp(TTOLKObject* /*Kanal*/, TTOLKObject* /*InKanal*/) { return false; }

int32_t TTOLKElementTANALOG::GenerujSnimacPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                                                int32_t UserLevel) {
    // An object without a row is answered with 255 before the base class is called.
    if (!ObjSensOf(ASensObj)) return 255;
    return TTOLKTransmitterElement::GenerujSnimacPanel(PPanel, ASensObj, ATxRec, UserLevel);
}

std::optional<TTxChannelSens> TTOLKElementTANALOG::ChannelSens(const TTOLKObject* Kanal) {
    const TTAnalogObjSens* sens = ObjSensOf(Kanal);
    if (!sens) return std::nullopt;
    return TTxChannelSens{sens->InputCode, sens->LngPath, std::nullopt};
}

std::optional<TSensPanelSetup> TTOLKElementTANALOG::SensPanelSetup(TTOLKObject* ASensObj) {
    const TTAnalogObjSens* sens = ObjSensOf(ASensObj);
    if (!sens) return std::nullopt;
    TSensPanelSetup setup;
    setup.SensType = sens->PanelCode;
    setup.LngPath = sens->LngPath;
    // ASensObj cannot be null here, because ObjSensOf gives no row for null.
    setup.PictureFile = TUniSensGrafika::GetDefImgFile(ASensObj->Parent ? ASensObj->Parent->ID : ID, false, 0);
    // Only the value object gets a unit text; the percentage object leaves UnitText as it was
    // created.
    if (sens->ObjType == kTAnalogValueObjType) {
        const std::vector<uint8_t>& cfg = ASensObj->MemConfig;
        // The unit is configuration byte 9, so at least ten bytes are needed; a shorter
        // configuration counts as unit code 0.
        setup.UnitText = UnitCodeToStr(cfg.size() > kUnitByte ? cfg[kUnitByte] : 0, kUnitTextUnit | kUnitTextPrefix);
    }
    return setup;
}
