#pragma once
#include <cstdint>
#include <string>

#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "core/platform/date_time.h"

// The gateway clock's controls in the IP gateway dialog, without the window: what they show
// and which of them are visible, from the map and the clock values of the last read.

// Colour of the difference text.
enum class GatixRTCColour { WindowText, Blue, Red };

struct GatixRTCView {
    // The year and second registers exist and lie exactly 5 apart.
    bool available = false;
    // Available, and the map has "LockRTC".
    bool settable = false;
    // The gateway time was read (RTC_DeviceTime positive).
    bool deviceTimeKnown = false;
    std::string labelText;      // RTCLabel
    std::string setButtonText;  // RTCResetButton
    std::string setButtonHint;
    // The gateway time run on to now; 0 when neither clock value is set.
    TDateTime gatewayTime = 0;
    // "HH:mm:ss d.M.yyyy" of gatewayTime; "--:--:-- --.--.----" before a read; the unknown-date
    // text when the gateway's clock registers held no valid date.
    std::string pickerText;
    // Gateway minus PC in whole seconds (0 when unknown).
    int64_t differenceSeconds = 0;
    std::string deltaText;
    GatixRTCColour deltaColour = GatixRTCColour::WindowText;
    bool labelVisible = false;
    bool pickerVisible = false;
    bool readButtonVisible = false;
    bool setButtonVisible = false;
    bool deltaVisible = false;
};

// The map has the clock block (year and second registers exactly 5 apart).
bool GatixRTCAvailable(const TZ9GatixCfgRegMap& map);
// The clock block and "LockRTC".
bool GatixRTCSettable(const TZ9GatixCfgRegMap& map);
// The clock controls at the PC time now, from the clock values RTC_DeviceTime and
// RTC_LocalTime (0 = unknown).
GatixRTCView MakeRTCView(const TZ9GatixCfgRegMap& map, TDateTime deviceTime, TDateTime localTime, TDateTime now);
