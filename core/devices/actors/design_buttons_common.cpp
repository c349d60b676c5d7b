#include "core/devices/actors/design_buttons_common.h"

namespace design_buttons {

namespace {

// Whole units of at most two digits get a leading "0" after another part.
void AddPart(std::string& text, int64_t value) {
    if (!text.empty() && value < 10) text += '0';
    text += std::to_string(value);
}

}  // namespace

std::string ClockText(int64_t hundredths, char separator) {
    if (hundredths < 0) hundredths = 0;
    std::string text;
    const int64_t hours = hundredths / 360000;
    hundredths -= hours * 360000;
    if (hours > 0) text = std::to_string(hours) + ":";
    const int64_t minutes = hundredths / 6000;
    hundredths -= minutes * 6000;
    if (minutes > 0) {
        AddPart(text, minutes);
        text += ":";
    } else if (!text.empty()) {
        text += "00:";
    }
    if (hundredths > 0) {
        // The seconds in the general format: no fraction when it is whole, no trailing zero.
        AddPart(text, hundredths / 100);
        const int64_t fraction = hundredths % 100;
        if (fraction != 0) {
            text += separator;
            text += static_cast<char>('0' + fraction / 10);
            if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
        }
    } else {
        text += text.empty() ? "0" : "00";
    }
    return text;
}

}  // namespace design_buttons
