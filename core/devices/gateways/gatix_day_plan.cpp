/*
 * Edits the day plans of a gateway object: lists of stamps, each a time and the value that holds
 * from then on, for two or seven days. CfgRegMapUpdate picks the layout from the register map,
 * DPReadFromElm unpacks the object's configuration words into DPEditTime and DPEditValue, the edit
 * methods change these arrays, and DPWriteToElm packs them back; until then the object is
 * untouched. Both arrays hold the days one after the other, DayStampCount entries each. An unused
 * stamp has the time kDPUnusedTime and carries the value of the stamp before it, a rule the edit
 * methods have to keep. DPSendValType decides how a value is read, shown, preset and drawn.
 */
#include "core/devices/gateways/gatix_day_plan.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <span>
#include <utility>

#include "core/devices/gateways/day_plan_chart_port.h"
#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "core/devices/gateways/gatix_element.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/number_format.h"
#include "core/model/text_helpers.h"

namespace {

// Values of this type are level numbers, not packed singles, and the type has no value list, so
// ListQuantity gives -1 for it.
constexpr uint16_t kLevelPlanType = 1011;
// A day so high that its indexes lie beyond the arrays: DayPreset then goes through all its steps
// without changing a stamp.
constexpr int32_t kDryRunDay = 1000;

// The quantity of a value type: 0 kelvin, 1 percent, 2 lux; -1 for a type without a value list.
int32_t ListQuantity(uint16_t valType) {
    switch (valType) {
        case 0: case 1: return 0;
        case 10: case 11: return 1;
        case 20: case 21: return 2;
        default: return -1;
    }
}

// What the editor offers for one quantity: entries are the values to choose from, fixed the low,
// middle and high value of the constant presets, and the axis limits leave some room around the
// entries in the chart.
struct ValueList {
    std::span<const float> entries;
    float fixed[3];
    float axisMin, axisMax;
};

constexpr std::array<float, 5> kKelvinList{2700, 3500, 4500, 5500, 6500};
constexpr std::array<float, 7> kPercentList{0, 10, 25, 50, 75, 90, 100};
constexpr std::array<float, 8> kLuxList{0, 10, 100, 250, 300, 500, 800, 2000};

const ValueList* ListOf(uint16_t valType) {
    // Indexed by the result of ListQuantity, so the order has to stay kelvin, percent, lux. Being
    // static, the lists outlive the returned pointer.
    static const ValueList lists[] = {
        {kKelvinList, {2700, 4500, 6500}, 2500, 7000},
        {kPercentList, {0, 50, 100}, -10, 110},
        {kLuxList, {0, 250, 500}, -100, 2100},
    };
    const int32_t q = ListQuantity(valType);
    return q < 0 ? nullptr : &lists[q];
}

struct PresetRow {
    int h, m;
    float value;
};

// In the preset tables the first row is at midnight, because a day's first stamp has to stay
// there, and times rise from row to row, because DayPreset stores them without sorting.
constexpr PresetRow kKelvin1[] = {{0, 0, 2700}, {7, 0, 2700}, {10, 0, 6500}, {15, 0, 6500}, {18, 0, 4220}, {22, 0, 2700}};
constexpr PresetRow kKelvin2[] = {{0, 0, 2700}, {6, 0, 2700}, {9, 0, 6500}, {16, 0, 6500}, {21, 0, 2700}};
constexpr PresetRow kKelvin3[] = {{0, 0, 2700},  {10, 0, 2700}, {12, 0, 6000}, {14, 0, 6500}, {15, 0, 6500},
                                  {17, 0, 6000}, {18, 0, 5000}, {19, 0, 4000}, {21, 0, 2700}};
constexpr PresetRow kKelvin4[] = {{0, 0, 2700},  {7, 0, 2700},  {8, 0, 3500},  {9, 0, 3500},
                                  {10, 0, 4500}, {11, 0, 6500}, {13, 0, 6500}, {14, 0, 4500},
                                  {15, 0, 3500}, {17, 0, 3500}, {18, 0, 2700}};
constexpr PresetRow kPercent1[] = {{0, 0, 55}, {1, 0, 55}, {4, 0, 68}, {7, 0, 100}, {18, 0, 100}, {22, 0, 68}, {23, 0, 55}};
constexpr PresetRow kPercent2[] = {{0, 0, 40},  {3, 0, 40}, {4, 0, 100},  {6, 0, 100},  {8, 0, 50},
                                   {9, 0, 0},   {15, 0, 0}, {16, 0, 50}, {18, 0, 100}, {23, 0, 40}};
constexpr PresetRow kLux1[] = {{0, 0, 80},   {5, 0, 80},  {5, 30, 500}, {6, 0, 500},
                               {16, 30, 500}, {17, 0, 200}, {19, 0, 200}, {19, 10, 80}};

// The rows of a preset for a value type; empty when the type has no such preset.
std::vector<PresetRow> PresetRows(uint16_t valType, int32_t preset) {
    const ValueList* list = ListOf(valType);
    if (!list) return {};
    // These presets hold one value all day and exist for each quantity: preset 14 gives 4500 K, 50
    // % or 250 lux.
    if (preset >= 13 && preset <= 15) return {{0, 0, list->fixed[preset - 13]}};
    const auto rows = [](std::span<const PresetRow> r) { return std::vector<PresetRow>(r.begin(), r.end()); };
    switch (ListQuantity(valType)) {
        case 0:
            if (preset == 1) return rows(kKelvin1);
            if (preset == 2) return rows(kKelvin2);
            if (preset == 3) return rows(kKelvin3);
            if (preset == 4) return rows(kKelvin4);
            break;
        case 1:
            if (preset == 1) return rows(kPercent1);
            if (preset == 2) return rows(kPercent2);
            break;
        case 2:
            if (preset == 1) return rows(kLux1);
            break;
    }
    return {};
}

std::string TwoDigits(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u", v);
    return text;
}

}  // namespace

TTOLKWexaDayPlan::TTOLKWexaDayPlan(const TZ9GatixCfgRegMap& MBConfigMap, TGatixElement* nElm) {
    // The layout has to be known first, since the arrays are sized from it.
    CfgRegMapUpdate(MBConfigMap);
    DPEditTime.assign(static_cast<size_t>(DPAllStampCount()), 0);
    DPEditValue.assign(static_cast<size_t>(DPAllStampCount()), 0);
    DPSet(nElm, nullptr, true);
}

// Entries 9 and 13 to 15 of MBObj are accessed without a check, so the map must hold at least 16.
// When both plan types have objects, the seven-day type 14 wins over the two-day type 13.
void TTOLKWexaDayPlan::CfgRegMapUpdate(const TZ9GatixCfgRegMap& map) {
    const TZ9GatixMBECfg& plan7 = map.MBObj[14];
    const TZ9GatixMBECfg& plan2 = map.MBObj[13];
    const TZ9GatixMBECfg& send = map.MBObj[15];
    if (plan7.Count > 0) {
        DSZ9Type = 14;
        DPCount = plan7.Count;
        DayCount = 7;
        DayPlanEditMode = 2;
        TimeStep = 1;
        // One stamp takes 2 time words and 2 value words on each of 7 days, 28 registers in all: a
        // block of 280 holds 10 stamps a day.
        DayStampCount = std::max(0, plan7.ConfigStep / 28);
        // The number of send settings available: none, the period alone, or period, on/off and
        // value type. The other methods test it with >, so each setting is used only where its
        // register exists.
        HasSendPeriod = send.Count == 0 ? 0 : (send.ConfigStep < 3 ? 1 : 3);
        DPSendValType = 0;
    } else if (plan2.Count > 0) {
        DSZ9Type = 13;
        DPCount = plan2.Count;
        DayCount = 2;
        DayPlanEditMode = 1;
        // Times are kept in units of 5 seconds so that they fit one 16-bit register: 22:00 is
        // 79200 seconds, too much for a word, but 15840 units.
        TimeStep = 5;
        // Here a stamp takes one time word and one value word on each of 2 days, so a block of 80
        // registers holds 20 stamps a day.
        DayStampCount = std::max(0, plan2.ConfigStep / 4);
        HasSendPeriod = 0;
        DPSendValType = kLevelPlanType;
    } else {
        DSZ9Type = 0;
        DPCount = 0;
        DayCount = 0;
        DayPlanEditMode = 0;
        TimeStep = 1;
        DayStampCount = 0;
        HasSendPeriod = 0;
        DPSendValType = 0;
    }
    Z9EPercCount = std::max(0, map.MBObj[9].Count);
    Z9EPercName = Z9EPercCount > 0 ? map.MBObj[9].DSObjName : std::string();
}

int32_t TTOLKWexaDayPlan::DPGetType(int32_t& vDPCount, int32_t& vDayCount, int32_t& vDayStampCount) const {
    vDPCount = DPCount;
    vDayCount = DayCount;
    vDayStampCount = DayStampCount;
    return DSZ9Type;
}

// Both pointers are kept and used by later reads and writes, so the elements must stay alive while
// they are set. Without bReadData the arrays keep their former contents.
void TTOLKWexaDayPlan::DPSet(TGatixElement* nElm, TGatixElement* nDPSend, bool bReadData) {
    iElm = nElm;
    iDPSend = nDPSend;
    DPIndex = nElm ? nElm->MBIndex : -1;
    DPRegNamePrefix = nElm ? "DP" + std::to_string(int64_t{DPIndex} + 1) : "-";
    DayIndex = 0;
    if (bReadData) DPReadFromElm();
}

// Takes over the source's elements and reads from them again, so edits the source has not yet
// written are not copied.
void TTOLKWexaDayPlan::DPSetBy(const TTOLKWexaDayPlan& source) { DPSet(source.iElm, source.iDPSend, true); }

void TTOLKWexaDayPlan::DPReadFromElm() {
    const int32_t n = DPAllStampCount();
    DPEditTime.resize(static_cast<size_t>(n));
    DPEditValue.resize(static_cast<size_t>(n));
    const int32_t s = DayStampCount;
    if (iElm) {
        // Words outside the object's block read as 0 through the node's accessor.
        const auto word = [this](int64_t i) -> uint32_t {
            return i > INT32_MAX ? 0u : static_cast<uint16_t>(iElm->GetMBConfigReg(static_cast<int32_t>(i), 2));
        };
        for (int32_t i = 0; i < n; ++i) {
            const auto k = static_cast<size_t>(i);
            if (DayPlanEditMode == 1) {
                // In this mode all times come first and then all values, one word each: with 40
                // stamps, stamp 3 has its time in word 3 and its value in word 43.
                DPEditTime[k] = word(i);
                DPEditValue[k] = word(int64_t{n} + i);
            } else if (DayPlanEditMode == 2) {
                // Here times and values take two words each, high word first, again with all times
                // before all values. With 70 stamps, stamp 3 has its time in words 6 and 7 and its
                // value in words 146 and 147.
                DPEditTime[k] = (word(2 * int64_t{i}) << 16) | word(2 * int64_t{i} + 1);
                DPEditValue[k] = (word(2 * int64_t{n} + 2 * i) << 16) | word(2 * int64_t{n} + 2 * i + 1);
            }
            // The registers repeat the last stamp where a day has fewer: back to empty stamps.
            if (s > 0 && (i + 1) % s == 0) {
                int32_t j = i;
                // Walks back from the end of the day for at most s - 1 steps, so the first stamp
                // is never emptied. Only the entry just compared is overwritten, which leaves the
                // earlier ones intact for the next comparison. Times 0, 25200, 25200, 25200 with
                // equal values in the last three become 0, 25200, empty, empty.
                for (int32_t steps = 0; steps < s - 1; ++steps, --j) {
                    const auto c = static_cast<size_t>(j);
                    // Both time and value must repeat; two stamps at the same time with different
                    // values are a real step and stay.
                    if (DPEditTime[c] != DPEditTime[c - 1] || DPEditValue[c] != DPEditValue[c - 1]) break;
                    DPEditTime[c] = kDPUnusedTime;
                }
            }
        }
    }
    if (iDPSend) {
        DPSendPeriod = (static_cast<uint32_t>(static_cast<uint16_t>(iDPSend->GetMBConfigReg(0, 2))) << 16) |
                       static_cast<uint16_t>(iDPSend->GetMBConfigReg(1, 2));
        DPSendOnOff = HasSendPeriod >= 2 ? static_cast<uint16_t>(iDPSend->GetMBConfigReg(2, 2)) : 0;
        // With fewer settings the type chosen earlier stays, since there is no register to read it
        // from.
        if (HasSendPeriod > 2) DPSendValType = static_cast<uint16_t>(iDPSend->GetMBConfigReg(3, 2));
    } else {
        DPSendPeriod = 0;
        DPSendOnOff = 0;
    }
}

void TTOLKWexaDayPlan::DPWriteToElm() {
    const int32_t all = DPAllStampCount();
    // The loop stays within the arrays, while the value words are placed by the full stamp count,
    // because the register layout depends on that and not on the array sizes.
    const int32_t n = std::min<int32_t>(all, static_cast<int32_t>(std::min(DPEditTime.size(), DPEditValue.size())));
    if (iElm) {
        // The last set pair is not reset between days. That is right as long as each day's first
        // stamp is set; an empty one would repeat the last stamp of the day before.
        uint32_t lastTime = 0, lastValue = 0;
        const auto put = [this](int64_t i, uint32_t v) {
            if (i <= INT32_MAX) iElm->SetMBConfigReg(static_cast<int32_t>(i), 2, static_cast<int32_t>(v & 0xFFFF));
        };
        for (int32_t i = 0; i < n; ++i) {
            const auto k = static_cast<size_t>(i);
            // Registers have no empty marker: an empty stamp repeats the one written before it.
            if (DPEditTime[k] < kDPUnusedTime) {
                lastTime = DPEditTime[k];
                lastValue = DPEditValue[k];
            }
            if (DayPlanEditMode == 1) {
                put(i, lastTime);
                put(int64_t{all} + i, lastValue);
            } else if (DayPlanEditMode == 2) {
                put(2 * int64_t{i}, lastTime >> 16);
                // put keeps only the low 16 bits, so the low word needs no mask here.
                put(2 * int64_t{i} + 1, lastTime);
                put(2 * int64_t{all} + 2 * i, lastValue >> 16);
                put(2 * int64_t{all} + 2 * i + 1, lastValue);
            }
        }
    }
    if (iDPSend && HasSendPeriod > 0) {
        iDPSend->SetMBConfigReg(0, 2, static_cast<int32_t>(DPSendPeriod >> 16));
        iDPSend->SetMBConfigReg(1, 2, static_cast<int32_t>(DPSendPeriod & 0xFFFF));
        if (HasSendPeriod > 1) iDPSend->SetMBConfigReg(2, 2, DPSendOnOff);
        if (HasSendPeriod > 2) iDPSend->SetMBConfigReg(3, 2, DPSendValType);
    }
}

uint32_t TTOLKWexaDayPlan::TimeByHM(int32_t nH, int32_t nM, bool bEditTimeResult) const {
    // Times before midnight become 0 and times past the end of the day become kDPLastSecond. With
    // bEditTimeResult the seconds are divided down to the array's unit: 7:00 is 25200 seconds, or
    // 5040 at a step of 5.
    const int64_t seconds = std::clamp<int64_t>(int64_t{nH} * 3600 + int64_t{nM} * 60, 0, kDPLastSecond);
    auto result = static_cast<uint32_t>(seconds);
    if (bEditTimeResult && TimeStep > 1) result /= TimeStep;
    return result;
}

int32_t TTOLKWexaDayPlan::DayGetActIndex(int32_t aDayIndex) const {
    const int32_t day = aDayIndex == -1 ? DayIndex : aDayIndex;
    // -1 stands for the current day. A day past the end is limited to the last one, but other
    // negative days are not caught here; ValidIndex refuses the negative index they lead to.
    return std::min(day, DayCount - 1);
}

int32_t TTOLKWexaDayPlan::StampArrayIndex(int32_t aDayIndex, int32_t aStampIndex) const {
    // With 10 stamps a day, stamp 3 of day 2 is entry 23.
    return DayGetActIndex(aDayIndex) * DayStampCount + aStampIndex;
}

bool TTOLKWexaDayPlan::ValidIndex(int32_t aIndex) const {
    return aIndex >= 0 && static_cast<size_t>(aIndex) < DPEditTime.size() &&
           static_cast<size_t>(aIndex) < DPEditValue.size();
}

int32_t TTOLKWexaDayPlan::DayStartOf(int32_t aIndex) const {
    // With 10 stamps a day, entry 23 belongs to the day that starts at 20. The test keeps a plan
    // without stamps from dividing by zero.
    return DayStampCount > 0 ? aIndex - aIndex % DayStampCount : aIndex;
}

uint32_t TTOLKWexaDayPlan::StampGetTime(int32_t aIndex, bool bEditTimeResult) const {
    if (!ValidIndex(aIndex)) return 0;
    // An empty stamp takes the time of the nearest set stamp before it. The search does not stop
    // at the start of the day, so it relies on each day's first stamp being set; if nothing is set
    // down to entry 0, the time is 0.
    int32_t i = aIndex;
    while (i > 0 && DPEditTime[static_cast<size_t>(i)] >= kDPUnusedTime) --i;
    uint32_t raw = DPEditTime[static_cast<size_t>(i)];
    if (raw >= kDPUnusedTime) raw = 0;
    return bEditTimeResult ? raw : raw * TimeStep;
}

uint32_t TTOLKWexaDayPlan::StampGetValueLW(int32_t aIndex) const {
    return ValidIndex(aIndex) ? DPEditValue[static_cast<size_t>(aIndex)] : 0;
}

double TTOLKWexaDayPlan::StampGetValueF(int32_t aIndex) const {
    const uint32_t v = StampGetValueLW(aIndex);
    // In mode 2 the word holds the bits of a single; in mode 1 it counts half percents, so 200
    // gives 100.
    if (DayPlanEditMode == 2) return LW2F(v);
    if (DayPlanEditMode == 1) return v * 0.5;
    return v;
}

bool TTOLKWexaDayPlan::StampIsSet(int32_t aIndex) const {
    return ValidIndex(aIndex) && DPEditTime[static_cast<size_t>(aIndex)] < kDPUnusedTime;
}

bool TTOLKWexaDayPlan::StampIsValueChange(int32_t aIndex) const {
    // The first stamp of a day has no predecessor of its own; comparing it would look at the last
    // stamp of the day before.
    if (!ValidIndex(aIndex) || aIndex == DayStartOf(aIndex)) return false;
    return DPEditValue[static_cast<size_t>(aIndex)] != DPEditValue[static_cast<size_t>(aIndex) - 1];
}

bool TTOLKWexaDayPlan::StampGetFXY(int32_t aIndex, float& vTime, float& vValue) const {
    // The time as a decimal hour, the chart's unit: 16:30 gives 16.5. The coordinates are filled
    // in every case, and the result only tells whether the value differs from that of the stamp
    // before.
    vTime = static_cast<float>(StampGetTime(aIndex, false) / 3600.0);
    vValue = static_cast<float>(StampGetValueF(aIndex));
    return StampIsValueChange(aIndex);
}

double TTOLKWexaDayPlan::StampGetFLimit(bool bMax) const {
    // This type has no value list, so its limits are given here. Any other type without a list
    // falls through to 0 and 10000.
    if (DPSendValType == kLevelPlanType) return bMax ? 110 : 0;
    uint32_t v = 0;
    if (DayPlanEditMode == 2 && DPValuePreset(v, bMax ? 201 : 200)) return LW2F(v);
    return bMax ? 10000 : 0;
}

void TTOLKWexaDayPlan::StampSetByTLW(int32_t aIndex, uint32_t nTime, uint32_t nValue) {
    // Noted before the index is checked, so that DayPresetAvailable can pick up a preset's value
    // from a run that changes no stamp.
    StampTempValue = nValue;
    if (!ValidIndex(aIndex)) return;
    DPEditTime[static_cast<size_t>(aIndex)] = nTime;
    DPEditValue[static_cast<size_t>(aIndex)] = nValue;
}

void TTOLKWexaDayPlan::StampSetByHMLW(int32_t aIndex, int32_t nH, int32_t nM, uint32_t nValue) {
    StampSetByTLW(aIndex, TimeByHM(nH, nM, true), nValue);
}

void TTOLKWexaDayPlan::StampSetByHMF(int32_t aIndex, int32_t nH, int32_t nM, float nValue) {
    StampSetByTLW(aIndex, TimeByHM(nH, nM, true), F2LW(nValue));
}

void TTOLKWexaDayPlan::StampSetUnused(int32_t aIndex, bool /*bToNextInSameDay*/) {
    if (!ValidIndex(aIndex)) return;
    const auto k = static_cast<size_t>(aIndex);
    if (aIndex != DayStartOf(aIndex)) {
        DPEditTime[k] = kDPUnusedTime;
        // An empty stamp has to carry the value before it. When several are emptied, this must go
        // in ascending order so that the value is handed on.
        DPEditValue[k] = DPEditValue[k - 1];
        return;
    }
    // The first stamp of a day stays set: at midnight with the list's first value.
    DPEditTime[k] = 0;
    DPEditValue[k] = 0;
    uint32_t first = 0;
    if (DPValuePreset(first, 0)) DPEditValue[k] = first;
}

void TTOLKWexaDayPlan::StampSetNewValue(int32_t aIndex, uint32_t nValue) {
    if (!ValidIndex(aIndex)) return;
    const auto k = static_cast<size_t>(aIndex);
    // Giving an empty stamp a value turns it into a set one, at the time of the set stamp before
    // it, so the order of times is kept.
    if (DPEditTime[k] >= kDPUnusedTime) DPEditTime[k] = StampGetTime(aIndex, true);
    DPEditValue[k] = nValue;
    const int32_t dayEnd = DayStartOf(aIndex) + DayStampCount;
    // Hands the new value on to the empty stamps that follow, up to the next set stamp or the end
    // of the day.
    for (int32_t i = aIndex + 1; i < dayEnd && ValidIndex(i) && !StampIsSet(i); ++i)
        DPEditValue[static_cast<size_t>(i)] = nValue;
}

// Sets, moves or, with kDPUnusedTime, deletes a stamp and keeps the day sorted. Returns the
// stamp's place within its day after the change, so that a caller can follow it, or -1 for an
// invalid index.
int32_t TTOLKWexaDayPlan::StampSetNewTime(int32_t aIndex, uint32_t nTime, bool bMs) {
    if (!ValidIndex(aIndex) || DayStampCount <= 0) return -1;
    // bMs asks for nTime to be divided by TimeStep, into the array's unit. The marker for deleting
    // must not be divided, or it would no longer be recognised below.
    if (bMs && nTime != kDPUnusedTime) nTime /= TimeStep;
    const int32_t start = DayStartOf(aIndex);
    const int32_t last = std::min(start + DayStampCount, static_cast<int32_t>(DPEditTime.size())) - 1;
    int32_t pos = aIndex;
    auto time = [this](int32_t i) -> uint32_t& { return DPEditTime[static_cast<size_t>(i)]; };
    auto value = [this](int32_t i) -> uint32_t& { return DPEditValue[static_cast<size_t>(i)]; };
    // Also covers deleting a stamp that is already empty.
    if (nTime == time(pos)) return pos - start;
    if (nTime == kDPUnusedTime) {
        // The first stamp of a day cannot be deleted: a day always starts at midnight.
        if (pos == start) return 0;
        // Later stamps move up by one place, and carried is the value that holds at the place
        // being filled. Deleting the second of 0:00 A, 7:00 B, 10:00 C, empty C gives 0:00 A,
        // 10:00 C, empty C, empty C. Deleting the last set stamp instead leaves empty stamps with
        // the value before it.
        uint32_t carried = value(pos - 1);
        for (int32_t i = pos; i < last; ++i) {
            if (time(i + 1) < kDPUnusedTime) {
                time(i) = time(i + 1);
                carried = value(i + 1);
            } else {
                time(i) = kDPUnusedTime;
            }
            value(i) = carried;
        }
        time(last) = kDPUnusedTime;
        value(last) = carried;
        return pos - start;
    }
    const uint32_t old = time(pos);
    // A stamp that stood at the last second of the day takes the value before it when it gets a
    // new time, instead of bringing its own along.
    if (old == kDPLastSecond && pos > start) value(pos) = value(pos - 1);
    time(pos) = nTime;
    const auto swapWith = [&](int32_t other) {
        std::swap(time(pos), time(other));
        std::swap(value(pos), value(other));
        pos = other;
    };
    // Only one stamp is out of place, so it is enough to swap it in one direction. The empty
    // marker counts as the largest time, so a newly set stamp moves ahead of the empty ones.
    // Moving 7:00 in 0:00, 7:00, 10:00, 15:00 to 12:00 gives 0:00, 10:00, 12:00, 15:00 and returns
    // 2. The strict comparisons leave equal times in their order, and a stamp moving forward stops
    // behind the day's first.
    if (old == kDPLastSecond || nTime <= old) {
        while (pos > start + 1 && time(pos - 1) > time(pos)) swapWith(pos - 1);
    } else {
        while (pos < last && time(pos + 1) < time(pos)) swapWith(pos + 1);
    }
    // Empty stamps carry the value that holds at their place, also when the day's last set
    // stamp has just moved before another: else the chart and the rows show a stale value.
    for (int32_t i = start + 1; i <= last; ++i)
        if (time(i) >= kDPUnusedTime) value(i) = value(i - 1);
    return pos - start;
}

std::string TTOLKWexaDayPlan::StampToString(int32_t aDayIndex, int32_t aStampIndex, int32_t aMode) const {
    const int32_t i = StampArrayIndex(aDayIndex, aStampIndex);
    std::string text;
    // The high byte of aMode holds the flags for the time and the low byte those for the value; a
    // part whose byte is 0 is left out. The time is passed in the array's unit, so 0x100 is needed
    // to turn it into seconds.
    if ((aMode & 0xFF00) != 0) text += DPTimeToString(StampGetTime(i, true), aMode & 0xFF00);
    if ((aMode & 0xFF) != 0) text += DPValueToString(StampGetValueLW(i), aMode & 0xFF);
    return text;
}

std::string TTOLKWexaDayPlan::DPTimeToString(uint32_t aTime, int32_t aMode) const {
    uint64_t t = aTime;
    // Multiplied in 64 bits, so a large marker value cannot wrap round into a valid time of day.
    if (aMode & 0x100) t *= TimeStep;
    std::string text;
    // An unused or impossible time is shown as its number between exclamation marks rather than as
    // a wrong clock time.
    if (t > kDPLastSecond) {
        text = "!" + std::to_string(t) + "!";
    } else {
        const auto seconds = static_cast<uint32_t>(t);
        text = TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60);
        // Seconds appear when they are not zero or when 0x200 asks for them: 19:10, but 19:10:05.
        if (seconds % 60 != 0 || (aMode & 0x200)) text += ":" + TwoDigits(seconds % 60);
    }
    if (aMode & 0x8000) text += " -> ";
    return text;
}

std::string TTOLKWexaDayPlan::DPValueToString(uint32_t aValue, int32_t aMode) const {
    if (DPSendValType == kLevelPlanType) {
        // Up to 200 the number is a level; above that only 201 and 210 to 230 have a text, and the
        // others give an empty one.
        if (aValue <= 200) return LevelToPercentText(static_cast<int>(aValue));
        if (aValue == 201) return LngText(nullptr, "Gatix/Config/ZoneLRSheet/DayPlanAuto");
        if (aValue >= 210 && aValue <= 230) return "Curve_" + std::to_string(aValue);
        return {};
    }
    const float v = LW2F(aValue);
    switch (ListQuantity(DPSendValType)) {
        case 0: {
            std::string text = FloatToAutoStr(v);
            if (aMode & 2) text += " K";
            // Flag 4 adds the colour temperature in mired, one million divided by the kelvin
            // value: 2700 K gives 370. The limit of 2000 also keeps 0 out of the division.
            if ((aMode & 4) && v > 2000)
                text += " (" + std::to_string(DelphiRound(1000000.0 / v)) + " " + MiredUnitText() + ")";
            return text;
        }
        case 1: return FloatToAutoStr(v) + ((aMode & 2) ? " %" : "");
        case 2: return FloatToAutoStr(v) + ((aMode & 2) ? " lux" : "");
        default: return {};
    }
}

std::string TTOLKWexaDayPlan::DPValueUnit(bool sqBrackets) const {
    std::string unit;
    switch (ListQuantity(DPSendValType)) {
        case 0: unit = "K"; break;
        case 1: unit = "%"; break;
        case 2: unit = "lux"; break;
        default: if (DPSendValType == kLevelPlanType) unit = "%";
    }
    if (unit.empty()) return {};
    return sqBrackets ? " [" + unit + "]" : " " + unit;
}

// Mode 0 shows what a level from 0 to 200 means for the current quantity, for example level 50 as
// 500 lux. Mode 1 returns the conversion formula as text to display; nothing is calculated from
// it.
std::string TTOLKWexaDayPlan::DPZ9PercentString(int32_t aValue, int32_t aMode) const {
    const int32_t q = ListQuantity(DPSendValType);
    if (aMode == 0) {
        switch (q) {
            case 0: return LevelToPercentText(aValue) + " (" + LevelToText(aValue, 0xC0) + ")";
            case 1: return LevelToPercentText(aValue);
            case 2: return LevelToPercentText(aValue) + " (" + FloatToAutoStrFine(aValue * 10.0) + " lux)";
            default: return {};
        }
    }
    if (aMode == 1) {
        switch (q) {
            case 0: return "_Perc = Trunc(((1000000/DayPlan)-141)/1.27734375)";
            case 1: return "_Perc = Trunc(DayPlan*2 + 0.5)";
            case 2: return "_Perc = Trunc(DayPlan/10 + 0.5)";
            default: return {};
        }
    }
    return {};
}

// Types 0, 2 and 3 give the text of a send setting's value, 10, 12 and 13 the setting's label, and
// 100 a level. A value whose setting the gateway lacks leaves the switch and gives "-"; the labels
// are then empty.
std::string TTOLKWexaDayPlan::DPConfigToString(int32_t aCfgType, int32_t /*iDP*/, int64_t aValue) const {
    switch (aCfgType) {
        case 0:
            if (HasSendPeriod <= 0 || aValue == 0) break;
            // The largest unit that divides evenly is used, but below 5 seconds always
            // milliseconds: 4000 gives "4000 ms", 90000 "90 s" and 120000 "2 min".
            if (aValue % 1000 != 0 || aValue < 5000) return std::to_string(aValue) + " ms";
            if (aValue % 60000 != 0) return std::to_string(aValue / 1000) + " s";
            return std::to_string(aValue / 60000) + " min";
        case 2:
            if (HasSendPeriod <= 1) break;
            if (aValue == 0) return " Off";
            // Numbers from 1 to Z9EPercCount name an object of type 9; a higher number has no such
            // object and is shown as " On" with the number.
            if (aValue >= 1 && aValue <= Z9EPercCount) return ">> " + Z9EPercName + "_" + std::to_string(aValue);
            return " On" + std::to_string(aValue);
        case 3: {
            if (HasSendPeriod < 3) break;
            std::string text;
            if (aValue == 0 || aValue == 1)
                text = LngTextDef(nullptr, "Gatix/Config/DayPlanSheet/DPValTypeCCT", " CCT [K]");
            else if (aValue == 10 || aValue == 11 || aValue == kLevelPlanType)
                text = LngTextDef(nullptr, "Gatix/Config/DayPlanSheet/DPValTypePerc", " Power [%]");
            else if (aValue == 20 || aValue == 21)
                text = LngTextDef(nullptr, "Gatix/Config/DayPlanSheet/DPValTypeLight", " Light level [lux]");
            else
                text = "(" + std::to_string(aValue) + ")";
            // Types ending in 0 are the interpolated ones, and DPChartUpdate draws those ending in
            // 1 as steps.
            if (aValue % 10 == 0)
                text += " " + LngTextDef(nullptr, "Gatix/Config/DayPlanSheet/DPValTypeLinInterpol", "(+LI)");
            return text;
        }
        case 10: return HasSendPeriod > 0 ? " DPSend_Period" : "";
        case 12: return HasSendPeriod > 1 ? " DPSend_On_Off  " : "";
        case 13: return HasSendPeriod > 2 ? " DPSend_ValType   " : "";
        case 100: {
            // Limited before narrowing, so a large value cannot turn into some other level.
            const auto level = static_cast<int>(std::clamp<int64_t>(aValue, INT32_MIN, INT32_MAX));
            return LevelToPercentText(level) + " (" + LevelToText(level, 0xC0) + ")";
        }
        default: break;
    }
    return "-";
}

// aPresetIndex selects what is returned: an entry of the list from 0 on, 100 to 102 the fixed
// values, 200 and 201 the axis limits, -1 the number of entries as a plain integer and -2 the
// entry after vValue. All but -1 give a packed single. On false vValue is unchanged.
bool TTOLKWexaDayPlan::DPValuePreset(uint32_t& vValue, int32_t aPresetIndex) const {
    const ValueList* list = ListOf(DPSendValType);
    if (!list) return false;
    const auto count = static_cast<int32_t>(list->entries.size());
    if (aPresetIndex == -1) {
        vValue = static_cast<uint32_t>(count);
        return true;
    }
    if (aPresetIndex == -2) return DPValueNext(vValue);
    float v;
    if (aPresetIndex >= 0 && aPresetIndex < count) v = list->entries[static_cast<size_t>(aPresetIndex)];
    else if (aPresetIndex >= 100 && aPresetIndex <= 102) v = list->fixed[aPresetIndex - 100];
    else if (aPresetIndex == 200) v = list->axisMin;
    else if (aPresetIndex == 201) v = list->axisMax;
    else return false;
    vValue = F2LW(v);
    return true;
}

bool TTOLKWexaDayPlan::DPValueNext(uint32_t& vValue) const {
    const ValueList* list = ListOf(DPSendValType);
    if (!list) return false;
    if (list->entries.size() > 1) {
        for (const float entry : list->entries) {
            // Compares the packed bits as integers, which for singles that are not negative gives
            // the same order as the numbers. From 4500 K the next is 5500, from 5000 also 5500,
            // and from 6500 the search finds nothing and starts over at 2700.
            if (F2LW(entry) > vValue) {
                vValue = F2LW(entry);
                return true;
            }
        }
    }
    vValue = F2LW(list->entries.front());
    return true;
}

std::vector<TDayPlanComboItem> TTOLKWexaDayPlan::DPValueComboItems() const {
    std::vector<TDayPlanComboItem> items;
    const auto add = [&](float v) {
        const uint32_t packed = F2LW(v);
        items.push_back({DPValueToString(packed, 3), packed});
    };
    switch (ListQuantity(DPSendValType)) {
        case 0:
            for (int32_t i = 1; i <= 200; ++i) {
                // One entry for each level, in whole mired and not below 143: level 1 gives 142,
                // raised to 143, and level 200 gives 396.
                const int32_t mired = std::max((327 * i + 36224) / 256, 143);
                // Integer division with rounding to the nearest kelvin: 143 mired gives 6993 and
                // 396 gives 2525.
                add(static_cast<float>((10000000 / mired + 5) / 10));
            }
            break;
        case 1:
            // Half-percent steps from 100 down to 0, as many as there are levels.
            for (int32_t n = 200; n >= 0; --n) add(static_cast<float>(n * 0.5));
            break;
        case 2:
            for (int32_t n = 200; n >= 0; --n) add(static_cast<float>(n * 10));
            break;
        default: break;
    }
    return items;
}

std::vector<TDayPlanComboItem> TTOLKWexaDayPlan::DPConfigComboItems(int32_t aCfgType, int32_t iDP) const {
    std::vector<TDayPlanComboItem> items;
    const auto add = [&](uint32_t v) { items.push_back({DPConfigToString(aCfgType, iDP, v), v}); };
    if (aCfgType == 0 && HasSendPeriod > 0) {
        // From 120 minutes down to 1 minute, then from 59 seconds down to 5, so the list falls
        // without a gap in order or a duplicate.
        for (uint32_t n = 120; n >= 1; --n) add(n * 60000);
        for (uint32_t n = 59; n >= 5; --n) add(n * 1000);
    } else if (aCfgType == 2 && HasSendPeriod > 1) {
        add(0);
        for (int32_t n = 1; n <= Z9EPercCount; ++n) add(static_cast<uint32_t>(n));
    } else if (aCfgType == 3 && HasSendPeriod > 2) {
        for (const uint32_t type : {0u, 1u, 10u, 11u, 20u, 21u}) add(type);
    }
    return items;
}

// Fills one day from a preset of the current value type and returns the number of stamps set, 0
// when there is no such preset. Rows beyond DayStampCount are dropped.
int32_t TTOLKWexaDayPlan::DayPreset(int32_t aDayIndex, int32_t nPresetIndex) {
    const std::vector<PresetRow> rows = PresetRows(DPSendValType, nPresetIndex);
    if (rows.empty() || DayStampCount <= 0) return 0;
    // Indexes are computed without limiting the day, so the dry-run day 1000 lies beyond the arrays.
    const int64_t day = aDayIndex == -1 ? DayIndex : aDayIndex;
    const int64_t first = day * DayStampCount;
    const auto at = [&](int32_t stamp) {
        const int64_t i = first + stamp;
        // An index that does not fit becomes -1, which the stamp methods refuse.
        return i >= 0 && i <= INT32_MAX ? static_cast<int32_t>(i) : -1;
    };
    const int32_t used = std::min<int32_t>(static_cast<int32_t>(rows.size()), DayStampCount);
    for (int32_t r = 0; r < used; ++r) {
        const PresetRow& row = rows[static_cast<size_t>(r)];
        StampSetByHMF(at(r), row.h, row.m, row.value);
    }
    // Must follow the rows and run upwards: each emptied stamp copies the value before it, which
    // carries the last row's value to the end of the day.
    for (int32_t r = used; r < DayStampCount; ++r) StampSetUnused(at(r));
    return used;
}

std::string TTOLKWexaDayPlan::DayPresetAvailable(int32_t nPresetIndex, bool /*bAllDayPlan*/) {
    // Tries the preset on a day that does not exist; only StampTempValue changes. Of the numbers 8
    // to 15 only 13 to 15 have rows, and each has a single one, so StampTempValue then holds
    // exactly the value to show.
    if (DayPreset(kDryRunDay, nPresetIndex) == 0) return {};
    if (nPresetIndex >= 8 && nPresetIndex <= 15) {
        return StrReplace(LngText(nullptr, "Gatix/Config/DayPlanSheet/DPPresetFixValue"), "%v",
                          DPValueToString(StampTempValue, 3), true);
    }
    // The text is a pattern with the digit 1 in it, which is replaced by the preset's number.
    return StrReplace(LngTextDef(nullptr, "DayPlanSheet/DPPreset1", "Preset 1"), "1",
                      std::to_string(nPresetIndex), false);
}

bool TTOLKWexaDayPlan::DPPreset(int32_t nDPSendValType, int32_t nPresetIndex) {
    // A negative type keeps the current one. The type must be set before the days are filled,
    // because DayPreset chooses its rows by it.
    if (nDPSendValType >= 0) DPSendValType = static_cast<uint16_t>(nDPSendValType);
    bool written = false;
    // DayPreset stands on the left of || so that it runs for every day; the other way round the
    // loop would stop filling after the first success.
    for (int32_t d = 0; d < DayCount; ++d) written = DayPreset(d, nPresetIndex) > 0 || written;
    return written;
}

void TTOLKWexaDayPlan::DayCopy(int32_t aSrcDayIndex, int32_t aDestDayIndex) {
    // An invalid day or a copy onto itself changes nothing.
    if (!DayIsValidIndex(aSrcDayIndex) || !DayIsValidIndex(aDestDayIndex) || aSrcDayIndex == aDestDayIndex) return;
    for (int32_t s = 0; s < DayStampCount; ++s) {
        const int32_t from = aSrcDayIndex * DayStampCount + s;
        const int32_t to = aDestDayIndex * DayStampCount + s;
        if (!ValidIndex(from) || !ValidIndex(to)) return;
        DPEditTime[static_cast<size_t>(to)] = DPEditTime[static_cast<size_t>(from)];
        DPEditValue[static_cast<size_t>(to)] = DPEditValue[static_cast<size_t>(from)];
    }
}

// Returns whether the type changed. With a positive preset the plan is filled from it, with a
// negative one the stamps stay as they are, and with 0 the values are converted to the new
// quantity.
bool TTOLKWexaDayPlan::DPConfigChangeValType(uint16_t nDPSendValType, int32_t nPresetIndex) {
    if (nDPSendValType == DPSendValType) return false;
    const uint16_t oldType = DPSendValType;
    DPSendValType = nDPSendValType;
    // Types such as 10 and 11 share their unit and differ only in interpolation, so the stamps
    // stay valid.
    if (oldType / 10 == nDPSendValType / 10) return true;
    if (nPresetIndex > 0) {
        DPPreset(-1, nPresetIndex);
        return true;
    }
    if (nPresetIndex < 0) return true;
    const int32_t from = ListQuantity(oldType), to = ListQuantity(nDPSendValType);
    // new = a + b * old, in single precision as the gateway computes it.
    float a = 0, b = 1;
    if (to < 0 || from == to) return true;
    if (to == 0) {
        a = 2700.0f;
        // Maps 0 to 100 % and 0 to 2000 lux onto 2700 to 6500 K: 50 % and 1000 lux both give 4600
        // K.
        b = from == 1 ? 38.0f : from == 2 ? 1.9f : 1.0f;
    } else if (to == 1) {
        // The inverse mapping; a uses the b just set, so the order matters. 4600 K gives 50 %.
        if (from == 0) b = 1.0f / 38.0f, a = -b * 2700.0f;
        else if (from == 2) b = 0.05f;
        else return true;
    } else {
        if (from == 0) b = 1.0f / 1.9f, a = -b * 2700.0f;
        else if (from == 1) b = 20.0f;
        else return true;
    }
    const auto n = std::min(static_cast<size_t>(std::max(0, DPAllStampCount())), DPEditValue.size());
    // Empty stamps are converted too, so they keep matching the stamp whose value they carry.
    for (size_t i = 0; i < n; ++i) {
        const float converted = a + b * LW2F(DPEditValue[i]);
        // Values under the new scale's start are raised to 0: 2500 K would otherwise become about
        // -5 %.
        DPEditValue[i] = F2LW(converted < 0.0f ? 0.0f : converted);
    }
    return true;
}

bool TTOLKWexaDayPlan::DPChartUpdate(IDayPlanChart* chart, int32_t aMode) const {
    if (!chart || DayCount == 0 || DSZ9Type != 14) return false;
    // Put below every maximum StampGetFLimit can return, so that the axis is never upside down
    // while its limits are being changed; the real minimum follows.
    chart->SetLeftAxisMin(-1000);
    chart->SetLeftAxisMax(StampGetFLimit(true));
    chart->SetLeftAxisMin(StampGetFLimit(false));
    chart->SetLeftAxisTitle(DPValueUnit(true));
    const bool step = DPSendValType % 10 == 1;
    for (int32_t d = 0; d < DayCount; ++d) {
        chart->ClearSeries(d);
        // Plan days run Monday to Sunday; the language numbers Sunday 0 (and 7).
        const std::string dayName = LngDayName(d + 1, false);
        chart->SetSeriesTitle(d, (aMode & 1) ? "DP" + std::to_string(int64_t{DPIndex} + 1) + "_Day" + std::to_string(d + 1) + "  " + dayName
                                            : dayName);
        float x = 0, y = 0, previous = 0;
        for (int32_t s = 0; s < DayStampCount; ++s) {
            const int32_t i = d * DayStampCount + s;
            // StampGetFXY has to come first in the condition, since it also fills x and y. For a
            // stepped type, a change gets an extra point at the same time with the old value,
            // which draws a vertical edge: from 40 to 100 at 7:00 gives the points (7, 40) and (7,
            // 100). Interpolated types get the sloping line.
            if (StampGetFXY(i, x, y) && step) chart->AddPoint(d, x, previous);
            chart->AddPoint(d, x, y);
            previous = y;
        }
        // The last value holds until midnight, so the line is drawn on to the end of the day.
        chart->AddPoint(d, 24, previous);
        chart->SetSeriesActive(d, true);
    }
    return true;
}

// Copies the bits rather than converting the number, so LW2F gives back exactly the same single;
// 2700 becomes 0x4528C000.
uint32_t TTOLKWexaDayPlan::F2LW(float nSingleValue) {
    uint32_t bits;
    std::memcpy(&bits, &nSingleValue, sizeof bits);
    return bits;
}

float TTOLKWexaDayPlan::LW2F(uint32_t nLongWordValue) {
    float value;
    std::memcpy(&value, &nLongWordValue, sizeof value);
    return value;
}
