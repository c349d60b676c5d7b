#include "core/workspace/session_failure_line.h"

#include <cstdint>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/workspace/device_state_text.h"

namespace {

// The service state text that says what went wrong, with its detail.
constexpr int32_t kFailureTextMode = 0x101;
constexpr int32_t kLabelDeviceType = 63;

}  // namespace

std::string SessionFailureReason(TTOLKElement& device, const char* notReachedKey) {
    std::string reason = device.GetCMDIStateString(kFailureTextMode);
    // A device the session never reached has no failed session to tell of.
    if (reason.empty()) reason = LngText(nullptr, notReachedKey);
    const size_t start = reason.find_first_not_of(' ');
    return start == std::string::npos ? reason : reason.substr(start);
}

std::string SessionFailureLine(TTOLKElement& device, const char* notReachedKey) {
    return DeviceFailureLine(device, SessionFailureReason(device, notReachedKey));
}

std::string DeviceFailureLine(TTOLKElement& device, const std::string& reason) {
    const std::string id = device.IDhexStr(1);
    std::string name = id + " " + device.Nazev(kLabelDeviceType, false, false, false);
    // A device without a name of its own is named by its ID, which the line begins with.
    if (const std::string label = device.Nazev(-1, true, false, false); !label.empty() && label != id)
        name += " " + label;
    std::string line = name + ": " + reason;
    if (const std::string more = SessionFailureExplanation(device); !more.empty()) line += " - " + more;
    return line;
}
