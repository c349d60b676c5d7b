/*
 * Answers what the transmitter base class asks about a two-contact device: the type of each
 * channel, the states it can be linked by and the bytes of a new link. DejTyp tells channel 0
 * apart by its index, while ChannelSens goes by the channel's full ID.
 */
#include "core/devices/transmitters/element_biko.h"

#include "core/model/object.h"

namespace {

constexpr const char* kSensPath = "Base/Sens/";
// Differs from kTwoButtons only in bit 1.
constexpr int32_t kContactStates = 0x02000C02;
constexpr int32_t kTwoButtons = 0x02000C00;

}  // namespace

TTOLKElementBiko::TTOLKElementBiko(const LanguageDocument* AlngSoubor, int32_t nEct)
    : TTOLKTransmitterElement(AlngSoubor, nEct) {}

// Calls TTOLKElement directly, passing over any version in TTOLKTransmitterElement.
std::string TTOLKElementBiko::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
}

int32_t TTOLKElementBiko::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal) return -1;
    const bool pair = Kanal->Index == 0;
    if (ObjMsgType) return pair ? 98 : 65;
    return pair ? 0 : 2;
}

std::string TTOLKElementBiko::DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                                  int32_t DataLength) {
    return TTOLKElement::DejPopisStavuKanalu(Kanal, LastMsgData, DataLength);
}

std::optional<TTxChannelSens> TTOLKElementBiko::ChannelSens(const TTOLKObject* Kanal) {
    if (!Kanal) return std::nullopt;
    // The ID is converted first because the two low bits are tested on the full ID.
    const bool contact = (ConvertVirtualIDtoFull(Kanal->ID) & 3) != 0;
    return TTxChannelSens{contact ? kContactStates : kTwoButtons, kSensPath, std::nullopt};
}

void TTOLKElementBiko::AdjustNewTxRec(TTOLKObject* /*ASensObj*/, TTOLKTxRec& ATxRec) {
    ClearByte4(ATxRec);
    ClearAckFlag(ATxRec);
}
