/*
 * Counts a lamp-error scan down in 200 ms state-timer ticks and words the rescan button from the
 * same counter, Tag, which is above 0 while a scan runs.
 */
#include "core/devices/lightreg/luvo2_lamp_errors.h"

#include "core/devices/dali_ac.h"
#include "core/model/language.h"

namespace {

constexpr int32_t kScanDriver = 3;
constexpr int32_t kTallFrom = 200;

}  // namespace

bool TLuvo2LampErrors::RescanVisible(bool online, const TDALIAC* ac) {
    return online && ac && ac->IsDaliDevice(kScanDriver);
}

int32_t TLuvo2LampErrors::ToggledHeight(int32_t height) { return height >= kTallFrom ? kFoldedHeight : kFullHeight; }

bool TLuvo2LampErrors::StartCountdown(int32_t durationMs) {
    if (durationMs <= 0) return false;
    // Whole ticks count: 1100 ms gives 5, and anything under 200 ms gives 0, which is answered as
    // a scan that did not start.
    Tag = durationMs / kTickMs;
    return Tag > 0;
}

TLuvo2LampErrors::TPress TLuvo2LampErrors::ReadEarly(bool readAvailable) {
    if (!readAvailable) return TPress::Nothing;
    Tag = 0;
    return TPress::ReadNow;
}

bool TLuvo2LampErrors::Tick() {
    if (Tag <= 0) return false;
    if (Tag > 1) {
        --Tag;
        return false;
    }
    Tag = 0;
    return true;
}

std::string TLuvo2LampErrors::ButtonText(const LanguageDocument* lng) const {
    // Rounds up to seconds: 6 ticks are 1200 ms and read as 2 s.
    if (Running()) return std::to_string((Tag * kTickMs + 999) / 1000) + " s";
    return LngText(lng, "Dimm/Config/LampErrStart");
}

std::string TLuvo2LampErrors::ButtonHint(const LanguageDocument* lng) const {
    return Running() ? std::string() : LngText(lng, "Dimm/Config/LampErrStartHint");
}
