#pragma once
#include <array>
#include <cstdint>

#include "core/platform/date_time.h"

// One entry of a device's history of received signal strengths.
struct TTOLKRssiRec {
    int8_t Rssi = 0;     // dBm; 0 = empty entry
    TDateTime Time = 0;  // time of reception
    int32_t TID = 0;     // transmitter that was heard; 0 none
};

// Entries: 0 direct reply, 1 reply over repeaters (as heard from the first one), 2 direct
// signal-diagnosis reply, 3 one over repeaters, 4 and 5 plain transmitter messages.
inline constexpr int kRssiSlots = 6;
using TTOLKRssiArray = std::array<TTOLKRssiRec, kRssiSlots>;

// Age of a time in whole milliseconds, held within one day either way.
int64_t RssiAgeMs(TDateTime now, TDateTime time);
// Age of a time as one hexadecimal digit's value: whole minutes (halves to even), 15 for
// anything older; a time in the future counts as age 0.
int RssiAgeDigit(TDateTime now, TDateTime time);
// The base the text form counts ages back from when it is read (1 January 2020 00:00).
TDateTime RssiImportBaseTime();
