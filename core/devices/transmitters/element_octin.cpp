/*
 * Describes contact inputs from their configuration bytes and tells them from special objects,
 * which mostly go to the common element. Most methods first sort the object with IsSpecial and
 * IsContactInput, then either delegate or answer with "?", -1 or nothing. The delegated texts and
 * panels depend on the display code that GetSensType works out and ChannelSens hands on.
 * GetFWParams sets the contact and relay counts, and NewSens makes a link only when the relay
 * count is not 0.
 */
#include "core/devices/transmitters/element_octin.h"

#include <exception>

#include "core/devices/actor_new_link.h"
#include "core/devices/transmitters/contact_config.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/object.h"

namespace {

// Both tests accept null and answer false, so callers can use them before any other check of the
// object.
bool IsSpecial(const TTOLKObject* o) { return o && o->Index < kLFBIndexLimit; }
bool IsContactInput(const TTOLKObject* o) { return o && o->ObjType == TTOLKElementOctin::kContactInputType; }

// Configuration bytes 0..3 of an object, most significant first; 0 when too short.
uint32_t ConfigWord(const TTOLKObject& o) {
    const std::vector<uint8_t>& c = o.MemConfig;
    if (c.size() < 4) return 0;
    return (uint32_t{c[0]} << 24) | (uint32_t{c[1]} << 16) | (uint32_t{c[2]} << 8) | c[3];
}

constexpr int32_t kFamilyCode = 0x86;
// The capabilities the family's devices lack: $400, $800, $8000 and $800000.
constexpr uint32_t kFamilyCapabilityMask = 0xFF7F73FF;
// Configuration byte 1: E and T.
constexpr uint8_t kExistsAndTransmits = 0x90;

}  // namespace

TTOLKElementOctin::TTOLKElementOctin(const LanguageDocument* AlngSoubor, int32_t nEct)
    : TTOLKTransmitterElement(AlngSoubor, nEct) {}

uint32_t TTOLKElementOctin::GetFWParams(bool UpdateData) {
    uint32_t flags = TTOLKElement::GetFWParams(UpdateData);
    // The shift drops the low 16 bits, so bit 15, though named in the mask, has no part in the
    // comparison with the family code.
    if (GetFC(0xFF8000) >> 16 == kFamilyCode) flags &= kFamilyCapabilityMask;
    RLCSFirstSOI = 0;
    ContactNum = ObjNum;
    RelayNum = 0;
    FWAbleFnc = flags;
    return flags;
}

TTOLKTxRec* TTOLKElementOctin::NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup) {
    if (RelayNum == 0) return nullptr;
    return NewActorTxRec(*this, Vystup, Vstup);
}

int32_t TTOLKElementOctin::SensEdit(TTOLKTxRec* /*TxRec*/, TTOLKObject* /*SensObj*/) { return -1; }

int32_t TTOLKElementOctin::Nastaveni(bool Online, int32_t ObjIndex) {
    bool online = Online;
    // Any nonzero answer is returned as it is and no dialog opens.
    if (const int32_t refused = NastaveniEx(online, false)) return refused;
    return TTOLKTransmitterElement::Nastaveni(online, ObjIndex);
}

int32_t TTOLKElementOctin::DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                                     std::string& PopisFunkce) {
    const int32_t result = TTOLKElement::DejSnimac(Snimac, SnimacOBJ, Kanal, PopisFunkce);
    // A result of 0 or more means the common element has already told the record, and its text
    // stays. A null record leaves nothing to describe.
    if (result >= 0 || !Snimac) return result;
    PopisFunkce = SnimacOBJ ? (SnimacOBJ->Parent ? SnimacOBJ->Parent : this)->DejVstupPopis(SnimacOBJ, Snimac)
                            : TTOLKElement::DejVstupPopis(nullptr, Snimac);
    const uint32_t function = Snimac->GetRecData(8, 0xFF);
    // The function byte becomes two hex digits of the text key: function 10 looks up "TxFnc0A".
    PopisFunkce += " -> " + LngTextDef(lngSoubor, "TxFnc" + IntToHexStrAnsi(function, 2), "?");
    if (!Kanal) return 0;
    const uint32_t outputs = Snimac->GetRecData(7, 0xFF);
    // Each bit of the outputs byte stands for one channel, and the result is one-based: outputs
    // $04 match index 2 and give 3. The index is checked before the shift, since shifting by a
    // negative or too large count is undefined.
    if (Kanal->Index >= 0 && Kanal->Index < 8 && (outputs >> Kanal->Index) & 1) return Kanal->Index + 1;
    return result;
}

std::string TTOLKElementOctin::DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) {
    if (IsSpecial(Kanal)) return TTOLKElement::DejVstupPopis(Kanal, ATxRec);
    if (!IsContactInput(Kanal)) return "?";
    // An exception while the text is built ends here as "?", so one bad record does not stop the
    // caller.
    try {
        return TTOLKTransmitterElement::DejVstupPopis(Kanal, ATxRec);
    } catch (const std::exception&) {
        return "?";
    }
}

int32_t TTOLKElementOctin::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal) return -1;
    if (ObjMsgType) return Kanal->ObjType;
    if (IsContactInput(Kanal)) {
        const std::vector<uint8_t>& c = Kanal->MemConfig;
        // Both bits must be set: a byte 1 of $80 or $10 alone gives -1, as does a configuration
        // shorter than three bytes.
        if (c.size() < 3 || (c[1] & kExistsAndTransmits) != kExistsAndTransmits) return -1;
        // The low two bits of byte 2 choose the message type: 0 gives type 0, while 1, 2 and 3
        // give type 2.
        return (c[2] & 3) == 0 ? 0 : 2;
    }
    // For a special object configuration byte 2 is itself the message type.
    if (IsSpecial(Kanal) && Kanal->MemConfig.size() >= 3) return Kanal->MemConfig[2];
    return -1;
}

std::string TTOLKElementOctin::DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                                   int32_t DataLength) {
    if (!IsContactInput(Kanal)) return "?";
    try {
        return TTOLKTransmitterElement::DejPopisStavuKanalu(Kanal, LastMsgData, DataLength);
    } catch (const std::exception&) {
        return "?";
    }
}

bool TTOLKElementOctin::KompatibilniTyp(TTOLKObject* Kanal, TTOLKObject* InKanal) {
    if (!Kanal || !InKanal) return false;
    const int32_t messageType = InKanal->Parent ? InKanal->Parent->DejTyp(InKanal, false) : InKanal->DejTyp(false);
    // Message types 0-7 fit only a channel of object type 1; type 13 fits a channel of any type.
    return (Kanal->ObjType == 1 && messageType >= 0 && messageType <= 7) || messageType == 13;
}

int32_t TTOLKElementOctin::GenerujSnimacPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                                              int32_t UserLevel) {
    if (IsSpecial(ASensObj)) return TTOLKElement::GenerujSnimacPanel(PPanel, ASensObj, ATxRec, UserLevel);
    if (!IsContactInput(ASensObj)) return -1;
    return TTOLKTransmitterElement::GenerujSnimacPanel(PPanel, ASensObj, ATxRec, UserLevel);
}

int32_t TTOLKElementOctin::GetSensType(const TTOLKObject* ASensObj, std::string& aLngPath) const {
    aLngPath.clear();
    if (!IsContactInput(ASensObj)) return 0;
    TTOLKContactConfig cfg;
    // The upper half of byte 0 is cut off before the fields are read: $A1900200 becomes $01900200.
    cfg.Cfg0123 = ConfigWord(*ASensObj) & 0x0FFFFFFF;
    // This mode returns before the path is set, so its code goes with an empty path.
    if (cfg.TXTYPE() == 0) return cfg.isSHAREDST() ? 0x03020C00 : 0x03020800;
    int32_t code = cfg.TXTYPE() == 3 ? 0x03020F02 : 0x03020C02;
    aLngPath = "aXX/Sens/";
    // Send type 1 turns both $03020F02 and $03020C02 into $03020402. Send type 2 clears a single
    // bit and keeps them apart, as $03020B02 and $03020802.
    if (cfg.STYPE() == 1) code &= ~0x3B00;
    else if (cfg.STYPE() == 2) code &= ~0x400;
    return code;
}

std::optional<TTxChannelSens> TTOLKElementOctin::ChannelSens(const TTOLKObject* Kanal) {
    if (!IsContactInput(Kanal)) return std::nullopt;
    TTxChannelSens sens;
    // One call fills both members: the code is returned, the path is written through the
    // reference.
    sens.SensType = GetSensType(Kanal, sens.LngPath);
    return sens;
}
