/*
 * Follows a search for one device from Start to a single closing line. Heard notes an answer while
 * the run goes on, and Step reports the end once the search state is 0. A deviceID_ of 0 means
 * that no run is going on.
 */
#include "core/workspace/research_run.h"

#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/rssi_texts.h"
#include "core/model/text_helpers.h"
#include "core/radio/search_params.h"
#include "core/workspace/search_view_input.h"

namespace {

std::string Filled(const char* key, const std::string& device) { return LngGetTextRepl(nullptr, key, "%n", device); }

}  // namespace

// Forgets the answer of an earlier run. The name is built even when the search did not start, as
// that message needs it too.
std::string TResearchRun::Start(int32_t deviceID, const std::string& deviceName, bool started) {
    name_ = IntToHexStrAnsi(static_cast<uint32_t>(deviceID) & 0xFFFFFF, 6);
    if (!deviceName.empty()) name_ += " " + deviceName;
    answered_ = false;
    rssi_ = -128;
    if (!started) {
        deviceID_ = 0;
        return Filled("PopupMenu/ResearchNotStarted", name_);
    }
    deviceID_ = deviceID;
    return StrReplace(Filled("PopupMenu/ResearchRunning", name_), "%p", "0", true);
}

void TResearchRun::Heard(int32_t id, int32_t rssi) {
    if (!Running() || id != deviceID_) return;
    answered_ = true;
    // A repeated answer replaces the signal, so the closing line tells the last one heard.
    rssi_ = rssi;
}

std::string TResearchRun::ProgressText(const TSearchParams& search) const {
    return StrReplace(Filled("PopupMenu/ResearchRunning", name_), "%p", std::to_string(SearchProgressPercent(search)),
                      true);
}

std::optional<std::string> TResearchRun::Step(const TSearchParams& search) {
    if (!Running() || search.State != 0) return std::nullopt;
    // Cleared before the texts are built, so the closing line is given only once; name_ stays for
    // them.
    deviceID_ = 0;
    if (!answered_) return Filled("PopupMenu/ResearchNoAnswer", name_);
    const std::string signal = RssiToText(rssi_, true, true);
    return StrReplace(Filled("PopupMenu/ResearchAnswered", name_), "%r", signal.empty() ? "?" : signal, true);
}
