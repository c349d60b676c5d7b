#include "core/devices/gateways/gatix_rtc_view.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/model/language.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;
// Beyond this difference the gateway clock counts as not set at all.
constexpr int64_t kInvalidAboveSeconds = 2 * 3600;
// A smaller difference is not worth showing or correcting.
constexpr int64_t kNegligibleBelowSeconds = 10;
constexpr int64_t kRedAboveSeconds = 600;
constexpr int64_t kBlueAboveSeconds = 60;

// "HH:mm:ss"
std::string TimeText(const CalendarTime& c) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", c.hour, c.minute, c.second);
    return text;
}

// "HH:mm:ss d.M.yyyy"
std::string PickerText(TDateTime t) {
    const CalendarTime c = DateTimeToCalendar(t);
    char date[32];
    std::snprintf(date, sizeof date, " %d.%d.%04d", c.day, c.month, c.year);
    return TimeText(c) + date;
}

// "    (PC: HH:mm:ss)", what follows the difference text.
std::string PcTimeText(TDateTime now) { return "    (PC: " + TimeText(DateTimeToCalendar(now)) + ")"; }

// "- " when negative, hours " h " from an hour on, minutes " min ", seconds "s".
std::string DifferenceText(int64_t seconds) {
    const int64_t size = std::llabs(seconds);
    std::string text = seconds < 0 ? "- " : "";
    if (size >= 3600) text += std::to_string(size / 3600) + " h ";
    return text + std::to_string(size % 3600 / 60) + " min " + std::to_string(size % 60) + "s";
}

}  // namespace

bool GatixRTCAvailable(const TZ9GatixCfgRegMap& map) {
    const int32_t year = GetMBCfgRegAddr(map, rkYear);
    return year > 0 && GetMBCfgRegAddr(map, rkSecond) == year + 5;
}

bool GatixRTCSettable(const TZ9GatixCfgRegMap& map) {
    return GatixRTCAvailable(map) && GetMBCfgRegAddr(map, rkLockRTC) > 0;
}

GatixRTCView MakeRTCView(const TZ9GatixCfgRegMap& map, TDateTime deviceTime, TDateTime localTime, TDateTime now) {
    GatixRTCView view;
    view.available = GatixRTCAvailable(map);
    view.settable = GatixRTCSettable(map);
    view.labelText = LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusRTC");
    view.setButtonText = LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusRTCSetBtn");
    view.setButtonHint = LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusRTCSetBtnHint");
    if (!view.available) deviceTime = localTime = 0;
    view.deviceTimeKnown = deviceTime > 0;
    view.pickerText = "--:--:-- --.--.----";
    // The clock answered, but its registers held no date: say so, rather than run a zero
    // date on to some moment of 1899; such a clock is one to set.
    const bool readWithoutDate = deviceTime <= 0 && localTime > 0;
    if (readWithoutDate) {
        view.pickerText = LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusRTCUnknown");
        view.deltaText = LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusRTCInvalid") + PcTimeText(now);
        view.deltaColour = GatixRTCColour::Red;
    } else if (deviceTime > 0 || localTime > 0) {
        view.gatewayTime = now - localTime + deviceTime;
        view.pickerText = PickerText(view.gatewayTime);
        // The gateway time run on minus now is what the gateway was off at the read.
        view.differenceSeconds = static_cast<int64_t>(std::nearbyint((deviceTime - localTime) * kSecondsPerDay));
        const int64_t size = std::llabs(view.differenceSeconds);
        if (size > kInvalidAboveSeconds) {
            view.deltaText = LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusRTCInvalid");
            view.deltaColour = GatixRTCColour::Red;
        } else {
            if (size >= kNegligibleBelowSeconds) view.deltaText = DifferenceText(view.differenceSeconds);
            view.deltaColour = size > kRedAboveSeconds    ? GatixRTCColour::Red
                               : size > kBlueAboveSeconds ? GatixRTCColour::Blue
                                                          : GatixRTCColour::WindowText;
        }
        view.deltaText += PcTimeText(now);
    }
    view.labelVisible = view.pickerVisible = view.readButtonVisible = view.available;
    view.deltaVisible = view.settable && (view.deviceTimeKnown || readWithoutDate);
    view.setButtonVisible =
        view.deltaVisible && (readWithoutDate || std::llabs(view.differenceSeconds) > kNegligibleBelowSeconds);
    return view;
}
