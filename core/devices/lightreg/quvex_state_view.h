#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/devices/lightreg/luvo2_state_texts.h"

class TQuvexSetupModel;
class TTOLKObject;

// What the four-channel regulator's state group shows of the live states of its PIR (object
// index 0) and light sensor (index 1). The states are the objects' state images as the session
// kernel left them; the light sensor's choice comes from the object's own configuration.

// The illuminance from which the value is only said to be above it.
inline constexpr double kQuvexLightTextMax = 32000;
// The light track: 8-bit light codes 0..248.
inline constexpr int32_t kQuvexLightTrackMax = 248;

struct TQuvexPirStateView {
    bool Valid = false;  // the state has at least 2 bytes
    TLuvo2StateColour PirColour = TLuvo2StateColour::Normal;
    std::string PirText;
    TLuvo2StateColour LightColour = TLuvo2StateColour::Normal;
    std::string LightText;
    // One label per PIR element in error (byte 1 bits 4..6); each shows on its own.
    std::array<bool, 3> ElementError{};
    // No sensor (byte 1 bit 7): the light sensor's error label shows too.
    bool SensorFault = false;
    // The switch-off countdown: shown with a time left, online and without the first element's
    // error.
    bool TimerShown = false;
    int32_t TimerValue = 0;
    std::string TimerHint;
};
TQuvexPirStateView QuvexPirStateView(const TQuvexSetupModel& m, const TTOLKObject* pir);

// The smallest light code 0..248 whose illuminance is not below lux; 248 above them all.
int32_t QuvexLightTrack(double lux);

struct TQuvexLightStateView {
    bool Valid = false;  // the state has more than 4 bytes
    // The status byte (byte 0): no sensor (bit 7), one flag per sensor 0..2 (bits 4..6) and the
    // state code (bits 0..3). Bytes 1..3 are the illuminance, so they cannot carry it.
    uint8_t StatusByte = 0;
    bool NoSensor = false;
    int32_t StateCode = 0;
    // The error label: no sensor here or at the PIR.
    bool ErrorShown = false;
    double Value = 0;
    std::string ValueText;  // "388 lx", "> 32000 lx"
    bool TrackShown = false;
    int32_t Track = 0;
    std::string SensorText;  // "LS0".."LS2" for a chosen sensor of a second-generation device
};
// pirFault: the PIR's state reported no sensor in this refresh.
TQuvexLightStateView QuvexLightStateView(const TQuvexSetupModel& m, const TTOLKObject* light, bool pirFault);
