/*
 * Walks a cursor over the samples, with rows as samples and columns as sources. Update copies
 * sizes and timing from the data, and the moves work on these copies, so it must be called again
 * after more data was read. Each move fills the act fields with time, raw value and text, or
 * resets them all when it leaves the data.
 */
#include "core/radio/diag_log_show.h"

#include "core/radio/diag_log_data.h"
#include "core/radio/diag_log_texts.h"

void TTolkDiagLogShow::Update() {
    ValueSourceType.fill(0);
    ValueSourceName.fill(std::string());
    if (!DLD) {
        ValueRAWCount = ValueColCount = ValueRowCount = ValueRowMax = TriggerRow = DeltaRowTime = 0;
        Invalidate();
        return;
    }
    ValueRAWCount = DLD->GetSourceType(-1);
    ValueColCount = ValueRAWCount;
    // A header with no ring or no sources has no rows (rather than a division by zero).
    ValueRowMax = DLD->RingSamples();
    ValueRowCount = DLD->GetResultCountRead();
    TriggerRow = DLD->GetTriggerDelay();
    DeltaRowTime = DLD->GetSamplePeriodExt();
    for (int32_t c = 0; c < ValueColCount; ++c) {
        const int32_t code = DLD->GetSourceType(c);
        // Column 2 with source code 5 gives 0x0502.
        ValueSourceType[static_cast<size_t>(c)] = c | code << 8;
        ValueSourceName[static_cast<size_t>(c)] = DiagLogSourceText(code);
    }
    // Forgetting the row makes MoveTo recompute time and read flag even if the cursor already
    // stood on row 0.
    actRow = actCol = -1;
    MoveTo(0, 0);
}

void TTolkDiagLogShow::Invalidate() {
    actSrc = actCol = actRow = -1;
    actRowRead = false;
    actTime = 0;
    actTimeStr = "!";
    actSrcVal = 0;
    actValRAWStr = actValStr = "?";
}

int32_t TTolkDiagLogShow::MoveTo(int32_t nRow, int32_t nCol) {
    // The limit is the ring size, not the rows read, so unread rows can be reached.
    if (!DLD || nRow < 0 || nRow >= ValueRowMax || nCol < 0 || nCol >= ValueColCount) {
        Invalidate();
        return -1;
    }
    if (nRow != actRow) {
        actRow = nRow;
        // With the trigger at row 10 and 20 ms per row, row 4 lies at -120 ms.
        actTime = (nRow - TriggerRow) * DeltaRowTime;
        actTimeStr = std::to_string(actTime);
        actRowRead = nRow < ValueRowCount;
    }
    const int32_t type = ValueSourceType[static_cast<size_t>(nCol)];
    const int32_t src = type & 0xFF;
    if (src >= ValueRAWCount) {
        Invalidate();
        return -1;
    }
    actCol = nCol;
    actSrc = src;
    if (actRowRead) {
        actSrcVal = DLD->GetSampleValue(nRow, src, true);
        actValRAWStr = std::to_string(actSrcVal);
        actValStr = TTolkDiagLogData::GetSampleValueString((type >> 8) & 0xFF, actSrcVal);
    } else {
        actSrcVal = 0;
        actValRAWStr = actValStr = "?";
    }
    return nRow * 100 + nCol;
}

int32_t TTolkDiagLogShow::NextValue() {
    if (actRow < 0) return -1;
    if (actCol + 1 < ValueColCount) return MoveTo(actRow, actCol + 1);
    // Past the last row MoveTo resets the cursor, so this call and later ones return -1 and a loop
    // ends.
    return MoveTo(actRow + 1, 0);
}

int32_t TTolkDiagLogShow::NextCol() { return actRow < 0 ? -1 : MoveTo(actRow, actCol + 1); }

int32_t TTolkDiagLogShow::NextRow() { return actRow < 0 ? -1 : MoveTo(actRow + 1, 0); }

int32_t TTolkDiagLogShow::GetTimeLimit(bool nMax) const {
    if (!DLD) return 0;
    // With 100 samples, trigger row 10 and 20 ms the limits are -200 and 1800.
    const int32_t count = nMax ? DLD->GetSampleCountMax() : 0;
    return (count - TriggerRow) * DeltaRowTime;
}
