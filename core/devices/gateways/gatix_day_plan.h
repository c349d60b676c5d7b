#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TZ9GatixCfgRegMap;
class TGatixElement;
class IDayPlanChart;

// One entry of a day plan's combo box: its text and the value it stands for.
struct TDayPlanComboItem {
    std::string text;
    uint32_t value = 0;
};

// The editing model of one day plan of the IP gateway: the two-day level plan (object type
// 13, times in 5-second units, 16-bit levels) or the seven-day plan (type 14, times in
// seconds, values as 32-bit float patterns), with the send settings of its day plan send
// object (type 15). Stamps are held day-major; an empty stamp has time kDPUnusedTime and
// the value of the stamp before it. The attached objects belong to the dialog.
class TTOLKWexaDayPlan {
public:
    static constexpr uint32_t kDPUnusedTime = 0x7FFFFFFF;
    static constexpr uint32_t kDPLastSecond = 86399;

    TTOLKWexaDayPlan(const TZ9GatixCfgRegMap& MBConfigMap, TGatixElement* nElm);

    int32_t DSZ9Type = 0;
    int32_t DPCount = 0;
    int32_t DayCount = 0;
    int32_t DayStampCount = 0;
    uint16_t TimeStep = 1;
    int32_t HasSendPeriod = 0;
    int32_t DayPlanEditMode = 0;
    int32_t Z9EPercCount = 0;
    std::string Z9EPercName;
    TGatixElement* iElm = nullptr;
    TGatixElement* iDPSend = nullptr;
    int32_t DPIndex = -1;
    std::string DPRegNamePrefix = "-";
    uint32_t DPSendPeriod = 0;
    uint16_t DPSendOnOff = 0;
    uint16_t DPSendValType = 0;
    std::vector<uint32_t> DPEditTime;
    std::vector<uint32_t> DPEditValue;
    int32_t DayIndex = 0;
    uint32_t StampTempValue = 0;

    // Geometry and percent emulators from the map; resets the value type, keeps the arrays.
    void CfgRegMapUpdate(const TZ9GatixCfgRegMap& MBConfigMap);
    int32_t DPGetType(int32_t& vDPCount, int32_t& vDayCount, int32_t& vDayStampCount) const;
    int32_t DPAllStampCount() const { return DayCount * DayStampCount; }

    void DPSet(TGatixElement* nElm, TGatixElement* nDPSend, bool bReadData);
    void DPSetBy(const TTOLKWexaDayPlan& source);
    void DPReadFromElm();
    void DPWriteToElm();

    uint32_t TimeByHM(int32_t nH, int32_t nM, bool bEditTimeResult) const;
    bool DayIsValidIndex(int32_t aDayIndex) const { return aDayIndex >= 0 && aDayIndex < DayCount; }
    int32_t DayGetActIndex(int32_t aDayIndex) const;
    int32_t StampArrayIndex(int32_t aDayIndex, int32_t aStampIndex) const;

    uint32_t StampGetTime(int32_t aIndex, bool bEditTimeResult) const;
    uint32_t StampGetValueLW(int32_t aIndex) const;
    double StampGetValueF(int32_t aIndex) const;
    bool StampIsSet(int32_t aIndex) const;
    bool StampIsValueChange(int32_t aIndex) const;
    bool StampGetFXY(int32_t aIndex, float& vTime, float& vValue) const;
    double StampGetFLimit(bool bMax) const;

    void StampSetByTLW(int32_t aIndex, uint32_t nTime, uint32_t nValue);
    void StampSetByHMLW(int32_t aIndex, int32_t nH, int32_t nM, uint32_t nValue);
    void StampSetByHMF(int32_t aIndex, int32_t nH, int32_t nM, float nValue);
    void StampSetUnused(int32_t aIndex, bool bToNextInSameDay = false);
    void StampSetNewValue(int32_t aIndex, uint32_t nValue);
    // The stamp's new position within its day.
    int32_t StampSetNewTime(int32_t aIndex, uint32_t nTime, bool bMs);

    std::string StampToString(int32_t aDayIndex, int32_t aStampIndex, int32_t aMode) const;
    std::string DPTimeToString(uint32_t aTime, int32_t aMode) const;
    std::string DPValueToString(uint32_t aValue, int32_t aMode) const;
    std::string DPValueUnit(bool sqBrackets) const;
    std::string DPZ9PercentString(int32_t aValue, int32_t aMode) const;
    std::string DPConfigToString(int32_t aCfgType, int32_t iDP, int64_t aValue) const;

    bool DPValuePreset(uint32_t& vValue, int32_t aPresetIndex) const;
    bool DPValueNext(uint32_t& vValue) const;
    std::vector<TDayPlanComboItem> DPValueComboItems() const;
    std::vector<TDayPlanComboItem> DPConfigComboItems(int32_t aCfgType, int32_t iDP) const;

    // Stamps written from the preset's rows into the day (day 1000 is a dry run); 0 when the
    // value type has no such preset.
    int32_t DayPreset(int32_t aDayIndex, int32_t nPresetIndex);
    // Caption of a preset; empty when the value type has none.
    std::string DayPresetAvailable(int32_t nPresetIndex, bool bAllDayPlan = false);
    bool DPPreset(int32_t nDPSendValType, int32_t nPresetIndex);
    void DayCopy(int32_t aSrcDayIndex, int32_t aDestDayIndex);
    bool DPConfigChangeValType(uint16_t nDPSendValType, int32_t nPresetIndex);

    bool DPChartUpdate(IDayPlanChart* DayPlanChart, int32_t aMode) const;

    static uint32_t F2LW(float nSingleValue);
    static float LW2F(uint32_t nLongWordValue);

private:
    bool ValidIndex(int32_t aIndex) const;
    int32_t DayStartOf(int32_t aIndex) const;
};
