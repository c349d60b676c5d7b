/*
 * Keeps a list of timed lines that is created by the first LogTime call. LogTime stores plain
 * texts with their offset from the start tick, and LogTimeFin adds a closing line and writes the
 * times into the texts. Since that rewriting adds a prefix at each call, FinishForDisplay checks
 * for it first. The lines can then be joined into one text or shown as a message.
 */
#include "core/model/debug_log_timer.h"

#include <cstdio>

#include "core/model/program_context.h"

TDEBUGLOGTIMER::TDEBUGLOGTIMER() : LogTimeStartTick(Ctx().clock().TickMs()) {}

uint32_t TDEBUGLOGTIMER::GetActLogTime() const { return TickElapsed(Ctx().clock().TickMs(), LogTimeStartTick); }

void TDEBUGLOGTIMER::ReinitLogTime() {
    if (LogTimeList) LogTimeList->clear();
    LogTimeStartTick = Ctx().clock().TickMs();
}

void TDEBUGLOGTIMER::LogTime(const std::string& aLogStr, bool nRestartLog) {
    bool restart = nRestartLog;
    if (!LogTimeList) {
        LogTimeList.emplace();
        restart = true;
    }
    // Only a restart replaces an empty text; other empty texts are logged as they are.
    const std::string text = restart && aLogStr.empty() ? std::string("Start") : aLogStr;
    // Read before ReinitLogTime moves the start tick: taken at 100 with a new start at 102, the
    // line gets -2.
    const uint32_t taken = Ctx().clock().TickMs();
    if (restart) ReinitLogTime();
    // The restart line was taken just before the new start, so it may lie a little below 0.
    LogTimeList->push_back({text, static_cast<int32_t>(taken - LogTimeStartTick)});
}

int32_t TDEBUGLOGTIMER::LogTimeFin(const std::string& aLogStr, std::string_view gap) {
    // Finishing does not create a log, whereas LogTime would.
    if (!LogTimeList) return 0;
    LogTime(aLogStr.empty() ? std::string("Hotovo") : aLogStr, false);
    int32_t previous = 0;
    // Each step is measured from the line before, the first from 0. Lines at 12 and 15 ms become
    // "[12 ms] +12 ms >> a" and "[15 ms] +3 ms >> b" with a gap of one space.
    for (LogLine& line : *LogTimeList) {
        char elapsed[32];
        char step[32];
        std::snprintf(elapsed, sizeof elapsed, "[%d ms]", line.elapsedMs);
        std::snprintf(step, sizeof step, "+%d ms >> ", line.elapsedMs - previous);
        previous = line.elapsedMs;
        line.text = std::string(elapsed) + std::string(gap) + step + line.text;
    }
    return LogTimeList->back().elapsedMs;
}

std::string TDEBUGLOGTIMER::LogTimeToStr(const std::string& firstLine, int /*aMode*/) const {
    std::string text = firstLine;
    for (const LogLine& line : Lines()) text += "\r\n" + line.text;
    return text;
}

void TDEBUGLOGTIMER::LogTimeShowMessage(const std::string& firstLine, int aMode) const {
    MessageRequest request;
    request.text = LogTimeToStr(firstLine, aMode);
    request.centreOnScreen = true;
    Ctx().messagePort().ShowMessage(request);
}

void TDEBUGLOGTIMER::FinishForDisplay() {
    if (!LogTimeList) return;
    // A leading bracket on the first line is the sign that LogTimeFin has run. The list can exist
    // and be empty after ReinitLogTime.
    if (LogTimeList->empty() || !LogTimeList->front().text.starts_with("[")) LogTimeFin("");
}

const std::vector<TDEBUGLOGTIMER::LogLine>& TDEBUGLOGTIMER::Lines() const {
    // Static, so that the returned reference stays valid when there is no log.
    static const std::vector<LogLine> kNone;
    return LogTimeList ? *LogTimeList : kNone;
}
