/*
 * Maps an object type to a constant row that tells what the channel sends, where its texts lie and
 * which unit it has. SensorChannelType finds the row, and SensorChannelSens and
 * SensorChannelDejTyp derive their answers from it. The rows have static storage, so returned
 * pointers and references stay valid.
 */
#include "core/devices/transmitters/sensor_channel_types.h"

#include <array>

#include "core/model/value_texts.h"

namespace {

// Unit codes of the value texts.
constexpr int32_t kUnitPercent = 2;
constexpr int32_t kUnitCelsius = 4;
constexpr int32_t kUnitPpm = 19;
constexpr int32_t kNoUnit = -1;

// Each object type may appear once, because the lookup stops at the first match.
constexpr std::array<TSensorChannelType, 7> kRows{{
    {kObjTypeTemp, 80, 6, 0x02020F06, "Temp/Sens/", kUnitCelsius, false},
    {kObjTypeRH, 81, 6, 0x02030F06, "TxRH/Sens/", kUnitPercent, false},
    {kObjTypeCO2, 82, 6, 0x02040F06, "CO2/Sens/", kUnitPpm, false},
    {kObjTypeRegRH, 68, 2, 0x02024C02, "RegRH/Sens/", kNoUnit, true},
    {kObjTypeRegCO2, 69, 2, 0x02024C02, "RegCO2/Sens/", kNoUnit, true},
    {kObjTypeFlood, 65, 2, 0x02020C02, "TDrena/Flood/Sens/", kNoUnit, true},
    {kObjTypeMotion, 66, 2, 0x02000C02, "RxPir/Sens/", kNoUnit, false},
}};

// It shares object type 80 with the common temperature row, so the lookup could not tell them
// apart; a caller has to ask for it by name.
constexpr TSensorChannelType kFloodTemperature{kObjTypeTemp, 80, 6, 0x02020006, "TDrena/Temp/Sens/", kUnitCelsius,
                                               false};

// The unit with its decimal prefix (none in these codes).
constexpr int32_t kUnitFlags = kUnitTextUnit | kUnitTextPrefix;

}  // namespace

const TSensorChannelType* SensorChannelType(int32_t ObjType) {
    for (const TSensorChannelType& row : kRows)
        if (row.ObjType == ObjType) return &row;
    return nullptr;
}

const TSensorChannelType& FloodTemperatureRow() { return kFloodTemperature; }

TTxChannelSens SensorChannelSens(const TSensorChannelType& row) {
    TTxChannelSens sens{row.SensType, row.LngPath, std::nullopt};
    // kNoUnit is negative and leaves the unit text unset.
    if (row.UnitCode >= 0) sens.UnitText = UnitCodeToStr(row.UnitCode, kUnitFlags);
    return sens;
}

int32_t SensorChannelDejTyp(const TSensorChannelType* row, bool ObjMsgType) {
    // With a temperature row the answers are 80 for the type and 6 for the group.
    if (!row) return ObjMsgType ? 0 : -1;
    return ObjMsgType ? row->MsgType : row->MsgGroup;
}
