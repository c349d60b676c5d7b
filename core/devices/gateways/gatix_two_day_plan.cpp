/*
 * Holds a level plan in two parallel arrays, one of times and one of levels, and edits it stamp by
 * stamp. Importing sizes the arrays and turns repeated stamps into empty ones; exporting fills the
 * gaps with repetitions again. In between, the editing methods keep a day's set stamps in time
 * order with the empty ones behind them, relying on the empty marker being larger than a valid
 * time. The row view and the edits share one convention: an empty row shows the last set stamp
 * before it, and an edit starts from what is shown.
 */
#include "core/devices/gateways/gatix_two_day_plan.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/devices/gateways/gatix_level_texts.h"

namespace {

// 17279 steps of 5 seconds are 86395 seconds, which is 23:59:55.
constexpr uint32_t kLastStepSeconds = TGatixTwoDayPlan::kLastTime * TGatixTwoDayPlan::kTimeStep;

struct PresetRow {
    int h, m;
    uint16_t level;
};

// Each preset's first day after midnight (the day's first stamp stays 0:00 at level 0).
constexpr PresetRow kMorningShift[] = {{5, 45, 201}, {14, 30, 0}};
constexpr PresetRow kTwoShifts[] = {{5, 30, 201}, {22, 30, 0}};
constexpr PresetRow kBlinking[] = {{6, 30, 100}, {7, 0, 200},  {7, 1, 100},  {7, 2, 50},   {7, 3, 0},
                                   {7, 4, 201},  {8, 0, 100},  {8, 15, 20},  {8, 30, 200}, {8, 45, 40},
                                   {9, 0, 150},  {10, 0, 10},  {11, 0, 201}, {12, 0, 200}, {16, 30, 0}};

// The data numbers must match the cases in PresetRows; an entry without a case there would be
// offered but refused when applied.
constexpr std::array<TTwoDayDevPreset, 3> kDevPresets{{
    {"Ranni smena", 1000},
    {"Ranni a odpoledni smena", 1001},
    {"Vyvoj blikani", 1002},
}};

std::span<const PresetRow> PresetRows(int32_t data) {
    switch (data) {
        case 1000: return kMorningShift;
        case 1001: return kTwoShifts;
        case 1002: return kBlinking;
        default: return {};
    }
}

bool IsSetTime(uint16_t time) { return time <= TGatixTwoDayPlan::kLastTime; }

}  // namespace

uint32_t DayPlanSnapSeconds(uint32_t seconds, bool secondsShown) {
    if (secondsShown) {
        // A remainder of 2 goes up and one of 3 goes down: 12:00:07 becomes 12:00:10 and 12:00:08
        // becomes 12:00:05.
        const uint32_t r = seconds % 5;
        if (r >= 3) seconds -= r;
        else if (r > 0 && seconds % 60 >= 58) seconds -= seconds % 60;
        else if (r > 0) seconds += 5 - r;
    } else {
        // The order of the tests matters: 10:20:30 becomes 10:21:00 and 10:20:31 becomes 10:20:00.
        // 10:59:20 goes down to 10:00:00, but 10:59:40 is caught by the first test and becomes
        // 10:59:00.
        const uint32_t r = seconds % 60;
        if (r >= 31) seconds -= r;
        else if (r > 0 && seconds % 3600 > 3540) seconds -= seconds % 3600;
        else if (r > 0) seconds += 60 - r;
    }
    // 23:59:56 would go up to midnight of the next day, which no plan can hold.
    return std::min(seconds, kLastStepSeconds);
}

std::vector<TDayPlanComboItem> TwoDayPlanLevelItems(const std::function<std::string(int32_t curve)>& curveName) {
    std::vector<TDayPlanComboItem> items;
    for (int32_t n = 255; n >= 0; --n) {
        if (std::string text = GatixPlanLevelText(n, curveName); !text.empty())
            items.push_back({std::move(text), static_cast<uint32_t>(n)});
    }
    return items;
}

int32_t TGatixTwoDayPlan::ImportData(int32_t mode, std::span<const uint16_t> pData, int32_t nDayCount,
                                     int32_t nStampsCount) {
    if (nDayCount <= 0 || nStampsCount <= 0 || pData.empty()) return -1;
    // The words hold a time and a level per stamp; fewer words cannot hold the plan.
    const int64_t stamps = int64_t{nDayCount} * nStampsCount;
    // The product is formed in 64 bits, so huge counts are rejected here before the arrays are
    // sized by them.
    if (2 * stamps > static_cast<int64_t>(pData.size())) return -1;
    DayCount = nDayCount;
    StampsCount = nStampsCount;
    DayPlanEditTime.assign(static_cast<size_t>(stamps), 0);
    DayPlanEditValue.assign(static_cast<size_t>(stamps), 0);
    if (mode != 1) return -1;
    const auto n = static_cast<size_t>(stamps);
    for (size_t i = 0; i < n; ++i) {
        DayPlanEditTime[i] = pData[i];
        DayPlanEditValue[i] = pData[n + i];
    }
    for (int32_t d = 0; d < DayCount; ++d) {
        // Runs backwards so that a stamp is compared with a neighbour not yet emptied. Times 0,
        // 100, 100, 100 at equal levels for the last three become 0, 100, empty, empty; going
        // forwards, the last one would meet the empty marker and stay. The day's first stamp is
        // never emptied.
        for (int32_t k = StampsCount - 1; k >= 1; --k) {
            const auto i = static_cast<size_t>(StampIndex(d, k));
            if (DayPlanEditTime[i] == DayPlanEditTime[i - 1] && DayPlanEditValue[i] == DayPlanEditValue[i - 1])
                DayPlanEditTime[i] = kEmptyTime;
        }
    }
    return static_cast<int32_t>(stamps);
}

int32_t TGatixTwoDayPlan::ExportData(int32_t mode, std::span<uint16_t> pData) const {
    if (pData.size() < 2 || mode != 1) return -1;
    const size_t n = std::min(DayPlanEditTime.size(), DayPlanEditValue.size());
    if (2 * n > pData.size()) return -1;
    for (int32_t d = 0; d < DayCount; ++d) {
        // Starts afresh for each day, so a repetition never carries over from the day before.
        uint16_t time = 0, value = 0;
        for (int32_t k = 0; k < StampsCount; ++k) {
            const auto i = static_cast<size_t>(StampIndex(d, k));
            if (i >= n) return -1;
            // The words have no empty marker: an empty stamp repeats the one before it.
            if (IsSetTime(DayPlanEditTime[i])) {
                time = DayPlanEditTime[i];
                value = DayPlanEditValue[i];
            }
            pData[i] = time;
            // Levels follow after all the times, so stamp i has its time at i and its level at n +
            // i.
            pData[n + i] = value;
        }
    }
    return static_cast<int32_t>(n);
}

bool TGatixTwoDayPlan::ValidStamp(int32_t day, int32_t stamp) const {
    if (day < 0 || day >= DayCount || stamp < 0 || stamp >= StampsCount) return false;
    const auto i = static_cast<size_t>(StampIndex(day, stamp));
    // The arrays and counts are public and can be changed separately, so the counts alone do not
    // prove that the index exists.
    return i < DayPlanEditTime.size() && i < DayPlanEditValue.size();
}

bool TGatixTwoDayPlan::StampIsSet(int32_t day, int32_t stamp) const {
    return ValidStamp(day, stamp) && IsSetTime(DayPlanEditTime[static_cast<size_t>(StampIndex(day, stamp))]);
}

std::vector<TTwoDayStampView> TGatixTwoDayPlan::DayView(int32_t day) const {
    std::vector<TTwoDayStampView> rows;
    if (!ValidStamp(day, 0)) return rows;
    uint16_t lastTime = 0, lastValue = 0;
    for (int32_t k = 0; k < StampsCount && ValidStamp(day, k); ++k) {
        const auto i = static_cast<size_t>(StampIndex(day, k));
        const bool set = StampIsSet(day, k);
        if (set) {
            lastTime = DayPlanEditTime[i];
            lastValue = DayPlanEditValue[i];
        }
        TTwoDayStampView row;
        // Besides the set rows this opens just the empty row directly behind a set one, so new
        // stamps are added without gaps.
        row.Enabled = k == 0 || set || StampIsSet(day, k - 1);
        row.Time = lastTime;
        row.Value = lastValue;
        // The product is computed as int and does not wrap at 16 bits. Time 4140 is 20700 seconds,
        // or 5:45, with no seconds; 4141 is 5:45:05.
        row.HasSeconds = lastTime * kTimeStep % 60 != 0;
        row.ToggleToAuto = lastValue == 0;
        row.DeleteEnabled = set && k > 0 && row.Enabled;
        rows.push_back(row);
    }
    return rows;
}

void TGatixTwoDayPlan::LastSetBefore(int32_t day, int32_t stamp, uint16_t& time, uint16_t& value) const {
    time = 0;
    value = 0;
    for (int32_t k = stamp - 1; k >= 0; --k) {
        if (StampIsSet(day, k)) {
            const auto i = static_cast<size_t>(StampIndex(day, k));
            time = DayPlanEditTime[i];
            value = DayPlanEditValue[i];
            return;
        }
    }
}

void TGatixTwoDayPlan::SwapStamps(int32_t a, int32_t b) {
    std::swap(DayPlanEditTime[static_cast<size_t>(a)], DayPlanEditTime[static_cast<size_t>(b)]);
    std::swap(DayPlanEditValue[static_cast<size_t>(a)], DayPlanEditValue[static_cast<size_t>(b)]);
}

int32_t TGatixTwoDayPlan::SetStampTime(int32_t day, int32_t stamp, uint32_t pickedSeconds, bool secondsShown) {
    if (!ValidStamp(day, stamp)) return stamp;
    // The first stamp is held at midnight whatever was picked, so each level of the day has a
    // defined start.
    const uint32_t seconds = stamp == 0 ? 0 : DayPlanSnapSeconds(pickedSeconds, secondsShown);
    const int32_t start = StampIndex(day, 0);
    int32_t i = StampIndex(day, stamp);
    if (!StampIsSet(day, stamp)) {
        // An empty row shows the level before it; that level is what the new stamp starts with.
        uint16_t time = 0, value = 0;
        LastSetBefore(day, stamp, time, value);
        DayPlanEditValue[static_cast<size_t>(i)] = value;
    }
    DayPlanEditTime[static_cast<size_t>(i)] = static_cast<uint16_t>(seconds / kTimeStep);
    const auto timeAt = [this](int32_t at) { return DayPlanEditTime[static_cast<size_t>(at)]; };
    // Moves the stamp, time and level together, towards the start but never ahead of the first
    // one. With times 0, 1000, 2000, 3000, setting stamp 3 to 2500 seconds gives time 500, and two
    // swaps bring it to place 1. Equal times are not swapped.
    while (i > start + 1 && timeAt(i) < timeAt(i - 1)) {
        SwapStamps(i, i - 1);
        --i;
    }
    const int32_t last = start + StampsCount - 1;
    // The empty marker exceeds a set time, so the move towards the end stops at the first empty
    // stamp.
    while (i < last && timeAt(i + 1) < timeAt(i)) {
        SwapStamps(i, i + 1);
        ++i;
    }
    // The stamp may have moved, so a caller that goes on editing it needs this place and not the
    // one it passed in.
    return i - start;
}

void TGatixTwoDayPlan::SetStampValue(int32_t day, int32_t stamp, uint16_t value) {
    if (!ValidStamp(day, stamp)) return;
    const auto i = static_cast<size_t>(StampIndex(day, stamp));
    // Writing a level alone would leave the row empty, so it also takes the time before it. If the
    // level equals the previous one too, a later import sees a repetition and empties the stamp
    // again.
    if (!StampIsSet(day, stamp)) {
        uint16_t time = 0, lastValue = 0;
        LastSetBefore(day, stamp, time, lastValue);
        DayPlanEditTime[i] = time;
    }
    DayPlanEditValue[i] = value;
}

void TGatixTwoDayPlan::ToggleStamp(int32_t day, int32_t stamp) {
    if (!ValidStamp(day, stamp)) return;
    // The toggle acts on the level the row shows, which for an empty row is the one before it.
    uint16_t time = 0, shown = 0;
    // The stamp + 1 includes the row itself in the search, so a set row yields its own level and
    // an empty one the level before it.
    LastSetBefore(day, stamp + 1, time, shown);
    SetStampValue(day, stamp, shown == 0 ? kLevelAuto : 0);
}

void TGatixTwoDayPlan::DeleteStamp(int32_t day, int32_t stamp) {
    if (!ValidStamp(day, stamp) || stamp == 0) return;
    int32_t i = StampIndex(day, stamp);
    DayPlanEditTime[static_cast<size_t>(i)] = kEmptyTime;
    DayPlanEditValue[static_cast<size_t>(i)] = 0;
    // Swapping the emptied stamp to the end closes the gap: A, B, C, empty with B deleted becomes
    // A, C, empty, empty.
    for (const int32_t last = StampIndex(day, StampsCount - 1); i < last; ++i) SwapStamps(i, i + 1);
}

void TGatixTwoDayPlan::CopyDay(int32_t fromDay, int32_t toDay) {
    if (fromDay == toDay) return;
    for (int32_t k = 0; k < StampsCount; ++k) {
        // With a day outside the plan the first pass already returns and nothing is copied. Empty
        // stamps are copied like set ones.
        if (!ValidStamp(fromDay, k) || !ValidStamp(toDay, k)) return;
        const auto from = static_cast<size_t>(StampIndex(fromDay, k));
        const auto to = static_cast<size_t>(StampIndex(toDay, k));
        DayPlanEditTime[to] = DayPlanEditTime[from];
        DayPlanEditValue[to] = DayPlanEditValue[from];
    }
}

std::span<const TTwoDayDevPreset> TGatixTwoDayPlan::DevPresets() { return kDevPresets; }

bool TGatixTwoDayPlan::ApplyDevPreset(int32_t data) {
    const std::span<const PresetRow> rows = PresetRows(data);
    // Checked before anything is cleared, so unknown data leaves the plan as it was.
    if (rows.empty()) return false;
    std::fill(DayPlanEditTime.begin(), DayPlanEditTime.end(), kEmptyTime);
    std::fill(DayPlanEditValue.begin(), DayPlanEditValue.end(), 0);
    for (int32_t d = 0; d < DayCount; ++d)
        if (ValidStamp(d, 0)) DayPlanEditTime[static_cast<size_t>(StampIndex(d, 0))] = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        const auto stamp = static_cast<int32_t>(r) + 1;
        // Rows beyond the day's capacity are dropped: a plan of 8 stamps takes the first 7 of the
        // 15 rows of preset 1002, since stamp 0 stays at midnight.
        if (!ValidStamp(0, stamp)) break;
        // In the first day the index equals the stamp number. 5:45 is 20700 seconds and is stored
        // as 4140.
        DayPlanEditTime[static_cast<size_t>(stamp)] = static_cast<uint16_t>((rows[r].h * 3600 + rows[r].m * 60) / kTimeStep);
        DayPlanEditValue[static_cast<size_t>(stamp)] = rows[r].level;
    }
    return true;
}
