#pragma once
#include <array>
#include <cstdint>

#include "core/model/route_ids.h"
#include "core/platform/date_time.h"

// The device search of the message layer: what is searched, which round runs and until when.
struct TSearchParams {
    // 0 idle, 1 search command sent, 2 echo heard and replies collected.
    int32_t State = 0;
    // End of the current wait.
    TDateTime EndTime = 0;
    int32_t SearchRound = 0;
    // 0 any device, 1 new devices, 2 one device (or the interface), 3 nobody answers.
    int32_t SearchMode = 0;
    int32_t SearchRoundCount = 0;
    // The interface asked for itself in the last round; 0 for none.
    int32_t SearchInterfaceID = 0;
    // Timing of the reply window: 2^(RSIB+1) slots of RSTIME ms after StartTime ms.
    uint8_t RSIB = 6;
    uint8_t StartTime = 20;
    // Devices pick their slot at random; found devices show themselves again.
    bool bRNDSI = true;
    bool bCLRHIDE = true;
    uint8_t RSTIME = 10;
    // ID mask and ID bits: a device answers when its ID matches the bits under the mask.
    int32_t IDA = 0;
    int32_t IDB = 0;
    uint8_t RQDG = 0;
    TTOLKROUTEIDS RID;
};

// One entry of the listen-mode memory: a device, when it was last heard and what it sent.
struct TSearchBLEntry {
    int32_t ID = 0;
    TDateTime Time = 0;
    int32_t Value = 0;
};

using TSearchBL = std::array<TSearchBLEntry, 7>;
