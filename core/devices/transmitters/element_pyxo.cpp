/*
 * Narrows the sensor transmitter to motion: ChannelRow gives the same row for every channel, and a
 * new link record loses its acknowledge flag and button bits. Texts come from the common element,
 * except for the labels of the channel itself.
 */
#include "core/devices/transmitters/element_pyxo.h"

#include "core/devices/transmitters/sensor_channel_types.h"
#include "core/model/language.h"

TTOLKElementPyxo::TTOLKElementPyxo(const LanguageDocument* AlngSoubor, int32_t nEct)
    : TSensorTransmitterElement(AlngSoubor, nEct) {}

std::string TTOLKElementPyxo::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    // Label -1 leaves here, so the call with -1 below ends after one step.
    if (LabelID < 0 || LabelID > 3) return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
    // The one channel is the device: with a prefix asked for, the device name stands alone.
    if (PreEn || PreAuto) return Nazev(-1, Popis, false, false);
    return LngText(lngSoubor, "Luvo/Info/ObjTypePir");
}

std::string TTOLKElementPyxo::DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                                  int32_t DataLength) {
    return TTOLKElement::DejPopisStavuKanalu(Kanal, LastMsgData, DataLength);
}

const TSensorChannelType* TTOLKElementPyxo::ChannelRow(const TTOLKObject& /*Kanal*/) const {
    return SensorChannelType(kObjTypeMotion);
}

void TTOLKElementPyxo::AdjustNewTxRec(TTOLKObject* /*ASensObj*/, TTOLKTxRec& ATxRec) {
    ClearAckFlag(ATxRec);
    ClearButtonBits(ATxRec);
}
