#include "core/devices/transmitters/element_co2_temp_rh.h"

#include <array>

#include "core/devices/transmitters/sensor_channel_types.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/object.h"

namespace {

constexpr std::array<const char*, 4> kChannelKeys{"OBJTypes/OBJType52info", "OBJTypes/OBJType45info",
                                                  "TTempRH/Info/ObjTypeTemp", "TTempRH/Info/ObjTypeRH"};

}  // namespace

TTOLKElementCO2TempRH::TTOLKElementCO2TempRH(const LanguageDocument* AlngSoubor, int32_t nEct)
    : TTOLKTransmitterElement(AlngSoubor, nEct) {}

std::string TTOLKElementCO2TempRH::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto) {
    if (LabelID < 0 || LabelID > 3) return TTOLKElement::Nazev(LabelID, Popis, PreEn, PreAuto);
    return WithDevicePrefix(LngText(lngSoubor, kChannelKeys[static_cast<size_t>(LabelID)]), Popis, PreEn, PreAuto);
}

const TSensorChannelType* TTOLKElementCO2TempRH::RowOf(const TTOLKObject* Kanal) {
    switch (Kanal->ObjType) {
    case kObjTypeCO2:
    case kObjTypeRegCO2:
    case kObjTypeTemp:
    case kObjTypeRH:
    case kObjTypeRegRH: return SensorChannelType(Kanal->ObjType);
    default: return nullptr;
    }
}

int32_t TTOLKElementCO2TempRH::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal) return -1;
    return SensorChannelDejTyp(RowOf(Kanal), ObjMsgType);
}

std::optional<TTxChannelSens> TTOLKElementCO2TempRH::ChannelSens(const TTOLKObject* Kanal) {
    const TSensorChannelType* row = Kanal ? RowOf(Kanal) : nullptr;
    if (!row) return std::nullopt;
    return SensorChannelSens(*row);
}

void TTOLKElementCO2TempRH::AdjustNewTxRec(TTOLKObject* ASensObj, TTOLKTxRec& ATxRec) {
    if (const TSensorChannelType* row = RowOf(ASensObj); row && row->ClearsByte4) ClearByte4(ATxRec);
    ClearAckFlag(ATxRec);
}
