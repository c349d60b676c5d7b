/*
 * Builds the serial data node's names, links, state texts and transmitter panel on top of the base
 * element. For data objects the centre is GenerujCfgProGrafiku: it turns configuration bytes 6 and
 * 7 into a panel code, DejTyp takes the message type from the low byte of that code, and the text
 * and panel methods hand the code to TUniSensGrafika. The panel methods share SensGrafika:
 * GenerujSnimacPanel builds it, ZapisSnimacData writes through it while a panel is there, and
 * UvolniSnimacPanel releases it.
 */
#include "core/devices/datanode/element_datix.h"

#include <exception>
#include <span>

#include "core/devices/actor_link_editors.h"
#include "core/devices/actor_link_text.h"
#include "core/devices/actor_new_link.h"
#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_obj_cfg.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/link_record_state.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"
#include "core/model/text_helpers.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

// Object indexes that carry this class's names.
constexpr int32_t kLastNamedObject = 7;
// Firmware from which the node takes the flag below.
constexpr int32_t kFwExtendedLinks = 0x0102;
constexpr uint32_t kFlagExtendedLinks = 0x800000;
// Records of the node's configuration memory sit in a record memory whose free bytes are 0xFF.
constexpr int32_t kRecordMemoryAlloc = 511;
constexpr int32_t kFirstRecordAlloc = 256;
// CheckAdvanceFnc event after which the object list follows the object count.
constexpr int32_t kEvObjectCount = 3;

// Data-channel functions whose link text tells the variable and the message.
constexpr uint32_t kFirstDataFnc = 0x80;
constexpr uint32_t kLastDataFnc = 0x8E;

// Panel codes of a data object's source.
constexpr int32_t kCodeTemplateData = 0x0313200E;
// The template codes equal those of a variable of type 19 (0x13), the highest type the variable
// codes take.
constexpr int32_t kCodeTemplateText = 0x03132009;
// Bits 16 to 23 are zero here because GenerujCfgProGrafiku puts the variable's type there.
constexpr int32_t kCodeVarData = 0x0300200E;
constexpr int32_t kCodeVarText = 0x03002009;
constexpr int32_t kCodeValue5 = 0x03000005;
constexpr int32_t kCodeValue6 = 0x03000006;
// Leaves bits 6 and 7 of configuration byte 7, so a selection is 0, 0x40, 0x80 or 0xC0.
constexpr int32_t kSelectionMask = 0xC0;

bool IsDataObject(int32_t type) { return type == kDatixObjData || type == kDatixObjDataTx; }

// An input type of -1, the answer for an object that sends nothing, matches no range and is
// refused by each output. Types 9 and 14 are the low bytes of the text and data panel codes, which
// is why the data channel takes them and a relay does not.
bool AcceptedBy(int32_t outputType, int32_t inputType) {
    const bool basic = (inputType >= 0 && inputType <= 7) || inputType == 13;
    switch (outputType) {
    case kDatixObjRelay: return basic;
    case kDatixObjData: return basic || inputType == 9 || inputType == 14;
    default: return inputType == 13;
    }
}

// " (V: v, M: m)" of a data-channel link, empty when neither is set.
std::string VariableAndMessage(const TTOLKTxRec& rec) {
    const uint32_t b15 = rec.GetRecData(15, 0xFF);
    // Bit 7 of byte 15 narrows the variable number from six bits to five: 0x25 gives 37, but 0xA5
    // gives 5.
    const uint32_t v = b15 & ((b15 & 0x80) ? 0x1F : 0x3F);
    const uint32_t m = rec.GetRecData(9, 0xFF);
    if (v == 0 && m == 0) return {};
    std::string text = " (";
    if (v != 0) text += "V: " + std::to_string(v);
    if (v != 0 && m != 0) text += ", ";
    if (m != 0) text += "M: " + std::to_string(m);
    return text + ")";
}

}  // namespace

TTOLKElementDatix::TTOLKElementDatix(const LanguageDocument* AlngSoubor, int32_t nEct) : TTOLKElement(AlngSoubor, nEct) {}

uint32_t TTOLKElementDatix::GetFWParams(bool UpdateData) {
    uint32_t flags = TTOLKElement::GetFWParams(UpdateData);
    if (FWVer >= kFwExtendedLinks) flags |= kFlagExtendedLinks;
    // The combined flags are stored as well as returned, so the member holds the added flag too.
    FWAbleFnc = flags;
    return flags;
}

// A stored label wins over the name made from the object type. Without a label, and with Popis
// off, the text stays "?".
std::string TTOLKElementDatix::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    if (LabelID < 0 || LabelID > kLastNamedObject) return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
    if (PreAuto) PreEn = true;
    const int32_t type = DejTypIndex(LabelID, true);
    std::string text = "?";
    // The label is read with the prefix switched off, because the prefix is added once at the end.
    const std::string label = TTOLKElement::Nazev(LabelID, false, false, false);
    if (!label.empty()) {
        text = label;
    } else if (Popis) {
        switch (type) {
        case kDatixObjRelay:
            text = LngText(lngSoubor, "DATIX/Info/ObjTypeRelay");
            // The first relay sits at index 4; the second and later ones are numbered.
            if (LabelID >= 5) text += " " + std::to_string(LabelID - 3);
            break;
        case kDatixObjData: text = LngText(lngSoubor, "DATIX/Info/ObjTypeData"); break;
        case kDatixObjDataTx:
            // Numbers follow the object index plus one: the object at index 1 is shown as 2.
            text = StrReplace(LngText(lngSoubor, "DATIX/Info/ObjTypeDataTx"), "%i", std::to_string(LabelID + 1), false);
            break;
        default: text = TTOLKElement::Nazev(LabelID, Popis, false, false); break;
        }
    }
    if (PreEn) text = TTOLKElement::Nazev(-1, Popis, PreEn, PreAuto) + " - " + text;
    return text;
}

TTOLKTxRec* TTOLKElementDatix::NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) {
    TTOLKTxRec* record = NewActorTxRec(*this, Vystup, Vstup);
    if (!record) return nullptr;
    uint8_t* d = record->Data();
    // The length test covers byte 15 too, which the link text later reads for the variable. Links
    // on a relay keep what NewActorTxRec gave them.
    if (d && record->Length() >= 16 && Vystup->ObjType == kDatixObjData) {
        d[8] = 0x80;  // the first data-channel function
        d[9] = 0;
        d[10] = d[11] = d[12] = 0xFF;  // delay, count and repeat time as the template says
    }
    return record;
}

int32_t TTOLKElementDatix::SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) {
    if (!TxRec || !SensObj || !TxRec->Prvek || TxRec->State == trsDELE || TxRec->State == trsTOER) return -1;
    // Byte 7 is a bit mask of outputs by object index: 0x30 means objects 4 and 5. If both are
    // relays, the relay editor opens; if no object matches, the type stays -1 and no editor does.
    const uint32_t outputs = TxRec->GetRecData(7, 0xFF);
    int32_t type = -1;
    for (const TTOLKObject* o = TxRec->Prvek->Objects.get(); o; o = o->Next()) {
        // The index range is tested before the shift, which keeps the shift count between 0 and 7.
        if (o->Index < 0 || o->Index > kLastNamedObject || ((outputs >> o->Index) & 1) == 0) continue;
        // One editor edits one kind of output: a record on mixed outputs has none.
        if (type >= 0 && o->ObjType != type) return -1;
        type = o->ObjType;
    }
    const char* kind = type == kDatixObjRelay ? kRelayLinkEditor : type == kDatixObjData ? kDataLinkEditor : nullptr;
    if (!kind) return -1;
    return Ctx().settingsDialogs.OpenLinkEditor(kind, *TxRec->Prvek, *TxRec, *SensObj);
}

int32_t TTOLKElementDatix::CheckAdvanceFnc(int32_t events, int32_t EvIndex) {
    TTOLKElement::CheckAdvanceFnc(events, EvIndex);
    // Runs after the base class, so a type it left below 256 is replaced as well; 256 and above
    // stay as they are.
    if (MemConfig.DataAllocType < kFirstRecordAlloc) MemConfig.DataAllocType = kRecordMemoryAlloc;
    if (events == kEvObjectCount) CheckObjectCount(true, false, false);
    return 0;
}

int32_t TTOLKElementDatix::Nastaveni(bool Online, int32_t ObjIndex) {
    // A nonzero answer is passed on to the caller and no dialog opens.
    const int32_t refused = NastaveniEx(Online, false);
    if (refused != 0) return refused;
    return Ctx().settingsDialogs.Open(*this, Online, ObjIndex);
}

int32_t TTOLKElementDatix::DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                                     std::string& PopisFunkce) {
    return ActorLinkText(*this, Snimac, SnimacOBJ, Kanal, PopisFunkce, [this](const TTOLKTxRec& rec) {
        // Byte 8 selects the language text and also decides on the suffix, so a data function
        // without a text can still show its variable and message after the "?".
        const uint32_t fnc = rec.GetRecData(8, 0xFF);
        std::string text = LngTextDef(lngSoubor, "TxFnc" + IntToHexStrAnsi(fnc, 2), "?");
        if (fnc >= kFirstDataFnc && fnc <= kLastDataFnc) text += VariableAndMessage(rec);
        return text;
    });
}

std::string TTOLKElementDatix::DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) {
    if (!Kanal || !ATxRec) return "?";
    if (Kanal->Index < kLFBIndexLimit) return TTOLKElement::DejVstupPopis(Kanal, ATxRec);
    try {
        const int32_t code = GenerujCfgProGrafiku(Kanal);
        // Relays end here too, since the code is -1 for anything but a data object.
        if (code <= 0 || !IsDataObject(Kanal->ObjType)) return "?";
        return TUniSensGrafika::DejVstupPopis(Kanal, ATxRec, code, kSensPath);
    } catch (const std::exception&) {
        return "?";
    }
}

// Answers two questions. With ObjMsgType it gives the object's own type, or 0 for one this class
// does not know; without it, the type of message the object sends, or -1 when it sends none.
int32_t TTOLKElementDatix::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal) return -1;
    if (Kanal->Index < kLFBIndexLimit) return TTOLKElement::DejTyp(Kanal, ObjMsgType);
    const int32_t type = Kanal->ObjType;
    if (ObjMsgType) return type == kDatixObjRelay || IsDataObject(type) ? type : 0;
    if (!IsDataObject(type)) return -1;
    const int32_t code = GenerujCfgProGrafiku(Kanal);
    // For example, code 0x0305200E gives message type 14.
    const int32_t msgType = code & 0xFF;
    return code >= 0 && msgType >= 1 && msgType <= 15 ? msgType : -1;
}

std::string TTOLKElementDatix::DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                                   int32_t DataLength) {
    // Data transmit channels get no state text, although they have a panel code.
    if (!Kanal || Kanal->ObjType != kDatixObjData) return "?";
    try {
        const int32_t code = GenerujCfgProGrafiku(Kanal);
        if (code < 0) return "?";
        // The panel class reads a copy of its own and only reads the channel.
        const std::vector<uint8_t> message = LastMsgData;
        return TUniSensGrafika::DejPopisStavuKanalu(const_cast<TTOLKObject*>(Kanal), std::span(message), DataLength,
                                                    code, kSensPath);
    } catch (const std::exception&) {
        return "?";
    }
}

bool TTOLKElementDatix::KompatibilniTyp(TTOLKObject* Kanal, TTOLKObject* InKanal) {
    if (!Kanal || !InKanal) return false;
    // The input may belong to another kind of device, so its own element is asked for the message
    // type; an object without a parent answers for itself.
    const int32_t inputType = InKanal->Parent ? InKanal->Parent->DejTyp(InKanal, false) : InKanal->DejTyp(false);
    return AcceptedBy(Kanal->ObjType, inputType);
}

int32_t TTOLKElementDatix::GenerujSnimacPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                                              int32_t UserLevel) {
    if (!ASensObj) return -1;
    if (ASensObj->Index < kLFBIndexLimit) return TTOLKElement::GenerujSnimacPanel(PPanel, ASensObj, ATxRec, UserLevel);
    try {
        TSensPanelSetup setup;
        setup.PictureFile = TUniSensGrafika::GetDefImgFile(ID, false, 0);
        if (!IsDataObject(ASensObj->ObjType)) return -1;
        // A data object that sends nothing has no condition to edit.
        setup.SensType = GenerujCfgProGrafiku(ASensObj);
        if (setup.SensType < 0) return -1;
        setup.LngPath = kSensPath;
        setup.Aspect100 = 100;
        SensGrafika.Build(PPanel, ASensObj, ATxRec, setup);
        return 1;
    } catch (const std::exception&) {
        return -1;
    }
}

int32_t TTOLKElementDatix::UvolniSnimacPanel() { return ReleaseSensPanels(*this, SensGrafika); }

int32_t TTOLKElementDatix::ZapisSnimacData(TTOLKObject* ASensObj, TTOLKTxRec* ATxRec) {
    // An open panel updates the record from its own state; without one the static TxRecNew sets
    // the record up.
    if (ISensPanel* panel = SensGrafika.Panel()) panel->TxRecUpdate(ASensObj, ATxRec);
    else TUniSensGrafika::TxRecNew(ASensObj, ATxRec);
    return 1;
}

int32_t TTOLKElementDatix::GenerujCfgProGrafiku(const TTOLKObject* Kanal) const {
    // Bytes 6 and 7 are read below, so a configuration shorter than 8 bytes counts as sending
    // nothing.
    if (!Kanal || !IsDataObject(Kanal->ObjType) || Kanal->MemConfig.size() < 8) return -1;
    const int32_t source = Kanal->MemConfig[6];
    const int32_t selection = Kanal->MemConfig[7] & kSelectionMask;
    // 255 has to be sorted out before the next test, which would take it for a source above the
    // template value.
    if (source == kDatixTxSourceNone || source == kDatixTxSourceTemplate || source == 255) return -1;
    if (source > kDatixTxSourceTemplate) return selection != 0 ? kCodeTemplateData : kCodeTemplateText;
    int32_t varType = 0;
    try {
        // A source below the template value is a variable number, and the message depends on the
        // type that variable has in the node. If the type cannot be read, the object counts as
        // sending nothing.
        varType = DatixReadVarType(this, source);
    } catch (const std::exception&) {
        return -1;
    }
    // Selection 0xC0 overrides the variable's type, but only once that type could be read.
    if (selection == kSelectionMask) return kCodeTemplateData;
    // Type 5 with selection 0x80 gives 0x0305200E, message type 14; with selection 0 it gives
    // 0x03052009, message type 9.
    if (varType >= 1 && varType <= 19) return (varType << 16) | (selection != 0 ? kCodeVarData : kCodeVarText);
    // For types 28 to 30 selection 0x40 means message type 6 and the others 5; type 31 has the two
    // the other way round.
    if (varType >= 28 && varType <= 30) return selection == 0x40 ? kCodeValue6 : kCodeValue5;
    if (varType == 31) return selection == 0x40 ? kCodeValue5 : kCodeValue6;
    return -1;
}
