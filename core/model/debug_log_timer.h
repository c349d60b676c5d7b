#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A millisecond timing log: texts with the time elapsed since the log started,
// read from the program clock.
class TDEBUGLOGTIMER {
public:
    struct LogLine {
        std::string text;
        int32_t elapsedMs = 0;
    };

    TDEBUGLOGTIMER();

    uint32_t LogTimeStartTick = 0;

    // Milliseconds since LogTimeStartTick.
    uint32_t GetActLogTime() const;
    // Appends a line; a restart (or the first line) clears the log and starts it anew.
    void LogTime(const std::string& aLogStr, bool nRestartLog);
    // Closes the log with a last line and rewrites every line with its times; the
    // elapsed milliseconds of the last line (0 without a log). `gap` stands between the
    // elapsed time and the step time ("[12 ms]" gap "+3 ms >> text").
    int32_t LogTimeFin(const std::string& aLogStr, std::string_view gap = " ");
    void ReinitLogTime();
    std::string LogTimeToStr(const std::string& firstLine, int aMode) const;
    void LogTimeShowMessage(const std::string& firstLine, int aMode) const;
    // Finishes the log unless that was done already (used before the lines are shown).
    void FinishForDisplay();

    bool HasList() const { return LogTimeList.has_value(); }
    const std::vector<LogLine>& Lines() const;

private:
    std::optional<std::vector<LogLine>> LogTimeList;  // created on first use
};
