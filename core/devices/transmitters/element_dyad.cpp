/*
 * Handles two kinds of link in one device: ordinary transmitter records for contact inputs, and
 * object-link records that tie an input to a partner's output. NewSens looks for conflicting
 * pairings before it creates and fills a record, and DejSnimac turns such a record back into text
 * and a channel number. GenerujSnimacPanel notes in panelOnPairRecord_ which kind the panel
 * serves, and ZapisSnimacData relies on that note, so the panel has to be built before its data
 * are written.
 */
#include "core/devices/transmitters/element_dyad.h"

#include <array>

#include "core/devices/transmitters/dyad_pair_record.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/settings_dialog_registry.h"

namespace {

constexpr int32_t kInputGroup = 2;  // contact states
constexpr int32_t kSensTextCode = 0x02000C02;
constexpr int32_t kSensPanelCode = 0x03000C02;
constexpr const char* kSensPath = "Base/Sens/";
// Families whose contact channels an output takes as ordinary links.
constexpr int32_t kFirstLinkFamily = 0x840000;
constexpr int32_t kLastLinkFamily = 0x860000;
// The transmitter half of an input's ordinary record: enabled, security, contact states.
constexpr uint8_t kInputTxFlags = 0xA2;
constexpr uint8_t kInputTxMask = 0x0F;

constexpr std::array<const char*, 4> kObjectNameKeys = {"Dyad/Config/Input1", "Dyad/Config/Input2",
                                                        "Dyad/Config/Output1", "Dyad/Config/Output2"};

bool IsInput(const TTOLKObject& object) { return object.Index >= 0 && object.Index <= 1; }

// Bit 7 of the object type is dropped, so a type compares equal with or without it.
int32_t TypeOf(const TTOLKObject& object) { return object.ObjType & 0x7F; }

// An object-link record that is not deleted.
bool PairRecordLive(const TTOLKTxRec& r) { return r.State != trsDELE && r.GetMsgType() == kPairMsgType; }

std::string HexID(uint32_t id) { return IntToHexStrAnsi(id, 6); }

}  // namespace

TTOLKElementDyad::TTOLKElementDyad(const LanguageDocument* AlngSoubor, int32_t nEct)
    : TTOLKTransmitterElement(AlngSoubor, nEct) {}

int32_t TTOLKElementDyad::PriorityAble(int32_t /*ObjIndex*/) { return -1; }

std::string TTOLKElementDyad::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    if (!Popis || LabelID < 0 || LabelID >= static_cast<int32_t>(kObjectNameKeys.size()))
        return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
    // Asked for without description or prefix, so that an empty answer can be told apart and
    // replaced by the default name.
    const std::string stored = TTOLKElement::Nazev(LabelID, false, false, false);
    return stored.empty() ? LngText(lngSoubor, kObjectNameKeys[static_cast<size_t>(LabelID)]) : stored;
}

TTOLKTxRec* TTOLKElementDyad::NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) {
    if (!Vystup || !Vstup || !Vstup->Parent) return nullptr;
    // Vystup is this device's object and Vstup the partner's. With source set, this device holds
    // the input end; two inputs or two outputs set neither flag and are refused.
    const bool source = TypeOf(*Vystup) == kPairInputType && TypeOf(*Vstup) == kPairOutputType;
    const bool dest = TypeOf(*Vystup) == kPairOutputType && TypeOf(*Vstup) == kPairInputType;
    if (!source && !dest) return nullptr;
    TTOLKElement& partner = *Vstup->Parent;
    for (const TTOLKTxRec* r = FirstTxRec(); r; r = r->Next()) {
        if (!PairRecordLive(*r)) continue;
        // The low six bits of byte 5 are the index of this device's own object, which may take
        // part in one live pair only.
        if (static_cast<int32_t>(r->GetRecData(5, 0x3F)) == Vystup->Index) return nullptr;
        // Byte 4 holds the partner's object index. If input 0 is already linked to output 2 of
        // this partner, input 1 cannot take that output too.
        if (r->GetID() == partner.ID && static_cast<int32_t>(r->GetRecData(4, 0x3F)) == Vstup->Index) return nullptr;
    }
    // The partner output may already be paired, but only with this input.
    if (source) {
        for (const TTOLKTxRec* r = partner.FirstTxRec(); r; r = r->Next()) {
            // The whole byte is compared here, not just its low six bits, so a record with a
            // higher bit set does not count: 0x82 does not match output 2.
            if (!PairRecordLive(*r) || static_cast<int32_t>(r->GetRecData(5, 0xFF)) != Vstup->Index) continue;
            if (r->GetID() != ID || static_cast<int32_t>(r->GetRecData(4, 0x3F)) != Vystup->Index) return nullptr;
        }
    }
    // The conflict checks all come before this call, so a pairing they refuse creates no record.
    TTOLKTxRec* record = NewTxRec(kPairRecordLength, 0);
    if (!record) return nullptr;
    const TDyadPairEnd partnerEnd{partner.ID, Vstup->Index, partner.DejTyp(Vstup, true)};
    if (!FillNewPairRecord(*record, partnerEnd, Vystup->Index, source)) return nullptr;
    record->State = trsNEWx;
    return record;
}

int32_t TTOLKElementDyad::SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj) {
    if (!TxRec || !SensObj) return -1;
    // The element named in the record is the one passed to the editor; this element stands in only
    // when the record names none.
    TTOLKElement& owner = TxRec->Prvek ? *TxRec->Prvek : *this;
    return Ctx().settingsDialogs.OpenLinkEditor(kDyadSensPairEditor, owner, *TxRec, *SensObj);
}

int32_t TTOLKElementDyad::Nastaveni(bool Online, int32_t ObjIndex) {
    bool online = Online;
    // The checks and the base dialog are given the same local variable, so a change the checks
    // made to it would carry over.
    if (const int32_t refused = NastaveniEx(online, false)) return refused;
    return TTOLKTransmitterElement::Nastaveni(online, ObjIndex);
}

int32_t TTOLKElementDyad::DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                                    std::string& PopisFunkce) {
    if (!Snimac) return -1;
    if (!IsPairRecord(*Snimac)) return TTOLKTransmitterElement::DejSnimac(Snimac, SnimacOBJ, Kanal, PopisFunkce);
    // Byte 5 carries the side bit together with the index of the local object in its low six bits.
    const uint32_t side = Snimac->GetRecData(5, 0xFF);
    PopisFunkce = LngText(lngSoubor, "Base/Control/Object") + " (" +
                  LngText(lngSoubor, side & kPairSourceSide ? "Base/Control/Source" : "Base/Control/Dest") + ")";
    // The route is read as two 24-bit IDs at offsets 9 and 12, and zero means no entry. With
    // 0x123456 and 0 the text ends in "Route: 123456".
    const uint32_t first = Snimac->GetRecDataLongWord(9, false, 0xFFFFFF);
    const uint32_t second = Snimac->GetRecDataLongWord(12, false, 0xFFFFFF);
    if (first != 0) PopisFunkce += "   Route: " + HexID(first);
    if (second != 0) PopisFunkce += "," + HexID(second);
    // Without a channel only the text is wanted and the result is 0. Otherwise it is the channel
    // number counted from 1: object index 2 in the record gives 3 for channel 2 and -1 for a
    // different channel.
    if (!Kanal) return 0;
    return static_cast<int32_t>(side & 0x3F) == Kanal->Index ? Kanal->Index + 1 : -1;
}

std::string TTOLKElementDyad::DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) {
    // Channels without a transmitter display code, such as the outputs, take the common element's
    // text.
    if (!ChannelSens(Kanal)) return TTOLKElement::DejVstupPopis(Kanal, ATxRec);
    return TTOLKTransmitterElement::DejVstupPopis(Kanal, ATxRec);
}

int32_t TTOLKElementDyad::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal || Kanal->Index < 0) return TTOLKElement::DejTyp(Kanal, ObjMsgType);
    if (IsInput(*Kanal)) return ObjMsgType ? kPairInputType : kInputGroup;
    // An index of 2 or more counts as an output.
    return ObjMsgType ? kPairOutputType : kPairMsgType;
}

std::string TTOLKElementDyad::DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                                  int32_t DataLength) {
    return TTOLKElement::DejPopisStavuKanalu(Kanal, LastMsgData, DataLength);
}

bool TTOLKElementDyad::KompatibilniTyp(TTOLKObject* /*Kanal*/, TTOLKObject* InKanal) {
    if (!InKanal) return false;
    // The parent device is preferred because its own DejTyp decides the group; an object without a
    // parent answers for itself.
    const int32_t group = InKanal->Parent ? InKanal->Parent->DejTyp(InKanal, false) : InKanal->DejTyp(false);
    const int32_t family = InKanal->GetFC(0xFF0000);
    // The low 16 bits are already masked off, so both limits cover whole families: 0x861234
    // compares as 0x860000 and passes, 0x870000 does not.
    return group == kInputGroup && family >= kFirstLinkFamily && family <= kLastLinkFamily;
}

int32_t TTOLKElementDyad::GenerujSnimacPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                                             int32_t UserLevel) {
    // Kept in a field because the later write-back may be called with a different record or none.
    panelOnPairRecord_ = ATxRec && IsPairRecord(*ATxRec);
    return TTOLKTransmitterElement::GenerujSnimacPanel(PPanel, ASensObj, ATxRec, UserLevel);
}

int32_t TTOLKElementDyad::ZapisSnimacData(TTOLKObject* ASensObj, TTOLKTxRec* ATxRec) {
    if (SensGrafika) {
        // Either sign of a pair record, the note from the build or the record passed now, stops
        // the write-back. Bytes 4 and 5 of a pair record are object indexes, not transmitter
        // flags.
        if (!panelOnPairRecord_ && !(ATxRec && IsPairRecord(*ATxRec))) SensGrafika.WriteBack();
        return 1;
    }
    // Seven bytes is the shortest record in which d[6] exists. A shorter or missing one is left
    // untouched, and the result is 1 all the same.
    uint8_t* d = ATxRec && ATxRec->Length() >= 7 ? ATxRec->Data() : nullptr;
    if (!d || !ASensObj) return 1;
    ATxRec->SetID(ASensObj->ID);
    d[3] = kInputTxFlags;
    d[4] = kInputTxMask;
    d[5] = 0;
    d[6] = 0;
    return 1;
}

std::optional<TTxChannelSens> TTOLKElementDyad::ChannelSens(const TTOLKObject* Kanal) {
    if (!Kanal || Kanal->ObjType != kPairInputType) return std::nullopt;
    return TTxChannelSens{kSensTextCode, kSensPath, std::nullopt};
}

std::optional<TSensPanelSetup> TTOLKElementDyad::SensPanelSetup(TTOLKObject* /*ASensObj*/) {
    TSensPanelSetup setup;
    // Nothing here depends on the object, so a null one is accepted.
    setup.SensType = kSensPanelCode;
    setup.LngPath = kSensPath;
    setup.PictureFile = PictureFile();
    return setup;
}
