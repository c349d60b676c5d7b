#pragma once
#include <array>
#include <cstdint>
#include <string>

class TTolkDiagLogData;

// A cursor over the samples of one device's logger data, for the table and the chart: rows
// are samples, columns the sources. Rows not read show "?".
class TTolkDiagLogShow {
public:
    explicit TTolkDiagLogShow(const TTolkDiagLogData* ADLD = nullptr) : DLD(ADLD) {}

    // Takes the sizes from the data and moves to row 0, column 0.
    void Update();
    void Update(const TTolkDiagLogData* ADLD) {
        DLD = ADLD;
        Update();
    }
    // Moves to a sample and source column; row x 100 + column, or -1 outside the data.
    int32_t MoveTo(int32_t nRow, int32_t nCol);
    // The next column, then the next row; -1 past the ring.
    int32_t NextValue();
    int32_t NextCol();
    int32_t NextRow();
    // Axis limits in ms relative to the trigger: the start (nMax false) or the end of the ring.
    int32_t GetTimeLimit(bool nMax) const;

    const TTolkDiagLogData* DLD = nullptr;
    int32_t ValueRAWCount = 0;
    int32_t ValueColCount = 0;
    int32_t ValueRowCount = 0;
    int32_t ValueRowMax = 0;
    int32_t TriggerRow = 0;
    int32_t DeltaRowTime = 0;
    // Per column: source index in bits 0-7, source code in bits 8-15.
    std::array<int32_t, 8> ValueSourceType{};
    std::array<std::string, 8> ValueSourceName{};

    int32_t actSrc = -1;
    int32_t actCol = -1;
    int32_t actRow = -1;
    bool actRowRead = false;
    int32_t actTime = 0;
    std::string actTimeStr = "!";
    int32_t actSrcVal = 0;
    std::string actValRAWStr = "?";
    std::string actValStr = "?";

private:
    void Invalidate();
};
