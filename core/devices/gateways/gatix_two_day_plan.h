#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/devices/gateways/gatix_day_plan.h"

// Seconds of a picked time of day as a day plan stores them. With seconds shown they go to a
// multiple of 5 (remainders 1 and 2 up, 3 and 4 down); with seconds hidden to a whole minute
// (31..59 down, 1..30 up, but down to the whole hour within an hour's last minute). Never
// beyond the day's last 5-second step.
uint32_t DayPlanSnapSeconds(uint32_t seconds, bool secondsShown);

// The levels a two-day plan's stamp can take, as its value lists offer them: n from 255 down to
// 0 whose text is not empty: the light curves 210..230 by the description `curveName` gives
// for the curve's index (empty for a curve the gateway lacks), 201 automatic and 200..0 in
// half percent.
std::vector<TDayPlanComboItem> TwoDayPlanLevelItems(const std::function<std::string(int32_t curve)>& curveName);

// What the two-day editor shows in the row of one stamp.
struct TTwoDayStampView {
    bool Enabled = false;        // the first stamp, a set one, or the one after the last set one
    uint16_t Time = 0;           // 5-second units: the stamp's own, or the last set time of the day
    uint16_t Value = 0;          // level: the stamp's own, or the last set level of the day
    bool HasSeconds = false;     // the shown time is no whole minute
    bool ToggleToAuto = false;   // the toggle shows "A" (its level is 0), else "0"
    bool DeleteEnabled = false;  // a set stamp other than the day's first
};

// A developer preset of the two-day editor: its entry and its data.
struct TTwoDayDevPreset {
    const char* Text;
    int32_t Data;
};

// The two-day level plan as its editor keeps it: 16-bit times in 5-second units and 16-bit
// levels (0..200 half percent, 201 automatic, 210..230 light curve), day-major. A time above
// 23:59:55 marks an empty stamp. The plan object's words hold the same stamps without a
// marker: a day that uses fewer stamps repeats its last one.
class TGatixTwoDayPlan {
public:
    static constexpr uint16_t kEmptyTime = 0xFFFF;
    static constexpr uint16_t kLastTime = 17279;
    static constexpr uint16_t kTimeStep = 5;
    static constexpr uint16_t kLevelAuto = 201;

    std::vector<uint16_t> DayPlanEditTime;
    std::vector<uint16_t> DayPlanEditValue;
    int32_t DayCount = 0;
    int32_t StampsCount = 0;

    // Stamps from the plan object's words (mode 1: nDayCount·S times, then as many levels); a
    // day's repeated stamps become empty. The number of stamps; -1 for zero counts, words too
    // few for them or a mode other than 1 (the editor then shows nothing new).
    int32_t ImportData(int32_t mode, std::span<const uint16_t> pData, int32_t nDayCount, int32_t nStampsCount);
    // Stamps into the words, an empty one as a repetition of the one before it in its day. The
    // number of stamps; -1 for fewer than 2 words, words too few for the plan or a mode other
    // than 1 (nothing is written then).
    int32_t ExportData(int32_t mode, std::span<uint16_t> pData) const;

    int32_t StampIndex(int32_t day, int32_t stamp) const { return day * StampsCount + stamp; }
    bool ValidStamp(int32_t day, int32_t stamp) const;
    bool StampIsSet(int32_t day, int32_t stamp) const;
    // The rows of a day as the editor shows them.
    std::vector<TTwoDayStampView> DayView(int32_t day) const;

    // A time picked for a stamp (seconds of the day, snapped; the day's first stamp stays at
    // midnight), then the stamp moved into order within its day. Its new place in the day.
    int32_t SetStampTime(int32_t day, int32_t stamp, uint32_t pickedSeconds, bool secondsShown);
    void SetStampValue(int32_t day, int32_t stamp, uint16_t value);
    // Off for a row showing a level, automatic for a row showing off.
    void ToggleStamp(int32_t day, int32_t stamp);
    // The stamp becomes empty at the end of its day; the day's first stamp cannot go.
    void DeleteStamp(int32_t day, int32_t stamp);
    void CopyDay(int32_t fromDay, int32_t toDay);

    static std::span<const TTwoDayDevPreset> DevPresets();
    // Clears both days and writes the preset's rows into the first, at most S stamps; false
    // (nothing changed) for data that names no preset.
    bool ApplyDevPreset(int32_t data);

private:
    // The last set time and level of the day before the stamp (0 and 0 at the day's start).
    void LastSetBefore(int32_t day, int32_t stamp, uint16_t& time, uint16_t& value) const;
    void SwapStamps(int32_t a, int32_t b);
};
