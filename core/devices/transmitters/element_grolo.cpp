/*
 * Tells the two objects of a group apart by object type and gives each its texts and types: the
 * destination is shown as a fixed word, the keyboard emulator by the key code in its link record.
 * KeyCode reads that code, and the emulator's sub-channels turn it into a key text. SensPanelSetup
 * asks ChannelSens first, so an object without a condition gets no panel either. Placements and
 * state texts go straight to the common element.
 */
#include "core/devices/transmitters/element_grolo.h"

#include "core/model/device_id.h"
#include "core/model/link_record.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

constexpr const char* kSensPath = "Gatix/KBEmulator/Sens/";
// The emulator's condition: chosen in the code combo, told with or without its sub-channel.
constexpr int32_t kPanelCode = 0x03420F01;
constexpr int32_t kKnownCodeText = 0x03024F01;
constexpr int32_t kUnknownCodeText = 0x03424F01;
constexpr int32_t kWidePictureAspect = 151;

// Bytes 5-6 of a link record, big-endian; none for a record too short for them.
std::optional<int32_t> KeyCode(const TTOLKTxRec* ATxRec) {
    // Byte 6 is the last one read, so seven bytes are the least a record must have; a null record
    // gives no code either.
    if (!ATxRec || ATxRec->Length() < 7) return std::nullopt;
    const uint8_t* d = ATxRec->Data();
    // Bytes $01 and $23 give $0123, which is 291.
    return d[5] << 8 | d[6];
}

}  // namespace

TTOLKElementGrolo::TTOLKElementGrolo(const LanguageDocument* AlngSoubor, int32_t nEct)
    : TTOLKTransmitterElement(AlngSoubor, nEct) {}

std::string TTOLKElementGrolo::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    // Labels 0-3 are looked up 256 higher, so label 1 asks for 257. That call turns both prefixes
    // off, because the device prefix is put on afterwards and would otherwise be asked for twice.
    if (LabelID < 0 || LabelID > 3) return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
    // The channel's info text (the text of its message type).
    return WithDevicePrefix(TTOLKElement::Nazev(LabelID + 256, Popis, false, false), Popis, PreEn, PreAuto);
}

TTOLKPlace* TTOLKElementGrolo::GetUmisteni(int32_t LabelID, bool DecodeData) {
    return TTOLKElement::GetUmisteni(LabelID, DecodeData);
}

int32_t TTOLKElementGrolo::NastavUmisteni(int32_t LabelID, const TTOLKPlace& InPlace) {
    return TTOLKElement::NastavUmisteni(LabelID, InPlace);
}

int32_t TTOLKElementGrolo::Nastaveni(bool /*Online*/, int32_t /*ObjIndex*/) { return mrNone; }

int32_t TTOLKElementGrolo::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal) return -1;
    // The object's message type follows from its index, the offered message type below from its
    // object type.
    if (ObjMsgType) {
        switch (Kanal->Index) {
        case 0: return kObjTypeDestination;
        case 1: return kObjTypeKeyboard;
        default: return 96;
        }
    }
    switch (Kanal->ObjType) {
    case kObjTypeDestination: return 13;
    case kObjTypeKeyboard: return 1;
    default: return -1;
    }
}

std::string TTOLKElementGrolo::DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec) {
    if (!Kanal) return "?";
    if (Kanal->ObjType == kObjTypeDestination) return "DEST";
    if (Kanal->ObjType != kObjTypeKeyboard) return "?";
    const std::optional<int32_t> code = KeyCode(ATxRec);
    // Without a readable code there is no search, so a short record and a code no sub-channel has
    // both end in the unknown-code text.
    const TTOLKSubChannel* key = code ? TTOLKSubChannel::Find(Kanal->SubChannel, *code) : nullptr;
    if (!key) return TUniSensGrafika::DejVstupPopis(Kanal, ATxRec, kUnknownCodeText, kSensPath);
    return "[" + key->Popis + "] " + TUniSensGrafika::DejVstupPopis(Kanal, ATxRec, kKnownCodeText, kSensPath);
}

std::string TTOLKElementGrolo::DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                                   int32_t DataLength) {
    return TTOLKElement::DejPopisStavuKanalu(Kanal, LastMsgData, DataLength);
}

std::optional<TTxChannelSens> TTOLKElementGrolo::ChannelSens(const TTOLKObject* Kanal) {
    if (!Kanal || Kanal->ObjType != kObjTypeKeyboard) return std::nullopt;
    return TTxChannelSens{kPanelCode, kSensPath, std::nullopt};
}

std::optional<TSensPanelSetup> TTOLKElementGrolo::SensPanelSetup(TTOLKObject* ASensObj) {
    const std::optional<TTxChannelSens> sens = ChannelSens(ASensObj);
    if (!sens) return std::nullopt;
    // The object's own device decides the picture and the family; this element's ID serves only
    // for an object without a parent.
    const int32_t deviceID = ASensObj->Parent ? ASensObj->Parent->ID : ID;
    TSensPanelSetup setup;
    setup.SensType = sens->SensType;
    setup.LngPath = sens->LngPath;
    setup.PictureFile = TUniSensGrafika::GetDefImgFile(deviceID, false, 0);
    const int32_t family = FamilyCodeOf(deviceID);
    // Other families keep the aspect TSensPanelSetup starts with.
    if (family == 0xE0 || family == 0xE1) setup.Aspect100 = kWidePictureAspect;
    // An item holds the code in its low 16 bits and the object type above them: code $0123 with
    // type 1 becomes $00010123. The parts stay separable only while the code fits 16 bits.
    for (const TTOLKSubChannel* s = ASensObj->SubChannel.get(); s; s = s->Next())
        setup.CodeItems.push_back({s->Popis, s->Code | s->ObjType << 16});
    return setup;
}
