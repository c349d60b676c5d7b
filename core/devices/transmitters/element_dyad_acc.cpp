/*
 * Presents channels 0 and 1 as single buttons and hands names, placements and state texts straight
 * to the common element. New link records lose byte 4 and the acknowledge flag.
 */
#include "core/devices/transmitters/element_dyad_acc.h"

#include "core/model/object.h"

namespace {

constexpr const char* kSensPath = "Base/Sens/";
constexpr int32_t kOneButton = 0x02000800;

bool IsButtonChannel(const TTOLKObject& Kanal) { return Kanal.Index == 0 || Kanal.Index == 1; }

}  // namespace

TTOLKElementDyadAcc::TTOLKElementDyadAcc(const LanguageDocument* AlngSoubor, int32_t nEct)
    : TTOLKTransmitterElement(AlngSoubor, nEct) {}

std::string TTOLKElementDyadAcc::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    // The qualified call passes over TTOLKTransmitterElement; without this override that class
    // would decide the name.
    return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
}

TTOLKPlace* TTOLKElementDyadAcc::GetUmisteni(int32_t LabelID, bool DecodeData) {
    return TTOLKElement::GetUmisteni(LabelID, DecodeData);
}

int32_t TTOLKElementDyadAcc::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal) return -1;
    // An index outside 0 and 1 is answered differently by question: index 2 gives 0 when
    // ObjMsgType is set and -1 when it is not, where 0 is the valid answer for a button.
    if (ObjMsgType) return IsButtonChannel(*Kanal) ? 97 : 0;
    return IsButtonChannel(*Kanal) ? 0 : -1;
}

std::string TTOLKElementDyadAcc::DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                                     int32_t DataLength) {
    return TTOLKElement::DejPopisStavuKanalu(Kanal, LastMsgData, DataLength);
}

std::optional<TTxChannelSens> TTOLKElementDyadAcc::ChannelSens(const TTOLKObject* Kanal) {
    if (!Kanal) return std::nullopt;
    return TTxChannelSens{kOneButton, kSensPath, std::nullopt};
}

void TTOLKElementDyadAcc::AdjustNewTxRec(TTOLKObject* /*ASensObj*/, TTOLKTxRec& ATxRec) {
    ClearByte4(ATxRec);
    ClearAckFlag(ATxRec);
}
