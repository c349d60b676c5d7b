#include "core/devices/transmitters/element_drena.h"

#include "core/devices/transmitters/sensor_channel_types.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/object.h"

TTOLKElementDrena::TTOLKElementDrena(const LanguageDocument* AlngSoubor, int32_t nEct)
    : TTOLKTransmitterElement(AlngSoubor, nEct) {}

std::string TTOLKElementDrena::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    if (LabelID == 0) return WithDevicePrefix(LngText(lngSoubor, "TDrena/Info/Obj0Name"), Popis, PreEn, PreAuto);
    if (LabelID == 1) return WithDevicePrefix(LngText(lngSoubor, "TDrena/Info/Obj1Name"), Popis, PreEn, PreAuto);
    return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
}

// Keyed by index, not by object type: channel 0 floods, channel 1 is its own temperature.
const TSensorChannelType* TTOLKElementDrena::RowOf(const TTOLKObject* Kanal) {
    switch (Kanal->Index) {
    case 0: return SensorChannelType(kObjTypeFlood);
    case 1: return &FloodTemperatureRow();
    default: return nullptr;
    }
}

int32_t TTOLKElementDrena::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal) return -1;
    return SensorChannelDejTyp(RowOf(Kanal), ObjMsgType);
}

std::optional<TTxChannelSens> TTOLKElementDrena::ChannelSens(const TTOLKObject* Kanal) {
    const TSensorChannelType* row = Kanal ? RowOf(Kanal) : nullptr;
    if (!row) return std::nullopt;
    return SensorChannelSens(*row);
}

void TTOLKElementDrena::AdjustNewTxRec(TTOLKObject* ASensObj, TTOLKTxRec& ATxRec) {
    if (const TSensorChannelType* row = RowOf(ASensObj); row && row->ClearsByte4) ClearByte4(ATxRec);
    ClearAckFlag(ATxRec);
}
