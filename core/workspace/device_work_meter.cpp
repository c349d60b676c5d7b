/*
 * Turns the session kernel's successive progress reports into a steady share of one device's work
 * and a line of text about it. Follow takes the reports in order and keeps the latest one, the
 * largest number of parts left and the highest share reached; StepText formats its line from that
 * state. WorkBarPosition stands apart from the meter and maps a fractional count of finished
 * devices onto the bar.
 */
#include "core/workspace/device_work_meter.h"

#include <algorithm>
#include <cmath>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/text_helpers.h"

namespace {

// The device's share stays below whole until its session is over.
constexpr double kShareInSession = 0.99;
constexpr double kPercent = 100.0;

std::string WhatIsDone(const TSessionProgress& p) {
    if (p.loggingIn) return LngText(nullptr, "ReadAll/StepLogin");
    if (p.memId >= 0 && p.memTotal > 0) {
        std::string text = LngGetTextRepl(nullptr, "ReadAll/StepMemoryBytes", "%m", std::to_string(p.memId));
        text = StrReplace(text, "%b", std::to_string(p.memDone), true);
        return StrReplace(text, "%t", std::to_string(p.memTotal), true);
    }
    if (p.memId >= 0) return LngGetTextRepl(nullptr, "ReadAll/StepMemory", "%m", std::to_string(p.memId));
    if (p.objectIndex >= 0) return LngGetTextRepl(nullptr, "ReadAll/StepObject", "%o", std::to_string(p.objectIndex));
    return {};
}

}  // namespace

int32_t WorkBarPosition(double doneDevices, size_t devices) {
    if (devices == 0) return 0;
    const double share = std::clamp(doneDevices / static_cast<double>(devices), 0.0, 1.0);
    // Rounding down keeps the bar short of its end: 2.99 of 3 devices gives 98, and 99 needs all
    // three.
    return static_cast<int32_t>(std::floor(share * kWorkBarMax));
}

void TDeviceWorkMeter::Follow(const TSessionProgress& progress) {
    if (!progress.device) {
        // Only the first report without a device settles this; later ones find now_.device already
        // null and leave finished_ alone.
        if (now_.device) finished_ = now_.partsLeft == 0;
        now_ = progress;
        return;
    }
    // A session that broke off with parts left carries on with its old share when the same device
    // returns.
    if (progress.device != device_ || (!now_.device && finished_)) {
        device_ = progress.device;
        mostParts_ = 0;
        share_ = 0;
        finished_ = false;
    }
    now_ = progress;
    mostParts_ = std::max(mostParts_, progress.partsLeft);
    if (mostParts_ == 0) return;
    // The memory under way is one of the parts left; its bytes done count as its share.
    const double memShare =
        progress.memTotal > 0 && progress.partsLeft > 0 ? double(progress.memDone) / progress.memTotal : 0.0;
    // With 4 parts at most, 3 left and 128 of 512 bytes done, this is (4 - 3 + 0.25) / 4 = 0.3125,
    // told as 31 percent.
    const double done = (mostParts_ - progress.partsLeft + memShare) / mostParts_;
    share_ = std::max(share_, std::min(done, kShareInSession));
}

std::string TDeviceWorkMeter::StepText() const {
    if (!now_.device) return {};
    const std::string id = now_.device->IDhexStr(1);
    const std::string percent = std::to_string(static_cast<int>(std::floor(share_ * kPercent)));
    const std::string what = WhatIsDone(now_);
    std::string text = LngGetTextRepl(nullptr, what.empty() ? "ReadAll/StepShare" : "ReadAll/Step", "%i", id);
    text = StrReplace(text, "%p", percent, true);
    return StrReplace(text, "%w", what, true);
}
