#pragma once
#include <cstdint>
#include <optional>

#include "core/devices/transmitter_element.h"

// Object types of the channels of the motion, climate, flood and CO2 transmitters.
inline constexpr int32_t kObjTypeFlood = 65;
inline constexpr int32_t kObjTypeMotion = 66;
inline constexpr int32_t kObjTypeRegRH = 68;
inline constexpr int32_t kObjTypeRegCO2 = 69;
inline constexpr int32_t kObjTypeTemp = 80;
inline constexpr int32_t kObjTypeRH = 81;
inline constexpr int32_t kObjTypeCO2 = 82;

// What one sensor value or switching condition sends and how its texts and panel are told.
struct TSensorChannelType {
    int32_t ObjType;
    int32_t MsgType;
    int32_t MsgGroup;
    int32_t SensType;
    const char* LngPath;
    // Unit code of the panel's value unit; -1 none.
    int32_t UnitCode;
    // A new link of a switching condition has no button bits.
    bool ClearsByte4;
};

// The row of an object type; none for a type that is no sensor channel. The flood detector's
// own temperature row is FloodTemperatureRow.
const TSensorChannelType* SensorChannelType(int32_t ObjType);
// The flood detector's temperature channel: other display code and path than the common one.
const TSensorChannelType& FloodTemperatureRow();

// The texts and panel values of a row, its unit as the panel shows it.
TTxChannelSens SensorChannelSens(const TSensorChannelType& row);
// DejTyp of a channel of that row: message type or message-type group; for none 0 / -1.
int32_t SensorChannelDejTyp(const TSensorChannelType* row, bool ObjMsgType);
