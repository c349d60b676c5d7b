#pragma once
#include <cstdint>

#include "core/platform/date_time.h"

class TTOLKObject;

// The diagnostic records of a gateway's DALI driver as the channel object keeps them in its
// MemSlaveData: record 0xD0 + r at r * 16, bytes 0-7 the time of reception (the day count,
// least significant byte first; 0 = never received), bytes 8-15 the record's eight data bytes.
inline constexpr int32_t kDiagRecordFirst = 0xD0;
inline constexpr int32_t kDiagRecordCount = 16;
inline constexpr int32_t kDiagRecordBytes = 16;
inline constexpr int32_t kDiagRecordDataAt = 8;
inline constexpr int32_t kDiagAreaBytes = kDiagRecordCount * kDiagRecordBytes;

// Stores the record that the object's driver reply (MemSlaveState: r0 r1 r2, the record code,
// eight data bytes) carries, stamped `now`, when its code is a diagnostic one and the area
// holds that record's slot; anything else is left alone.
void StoreDriverDiagRecord(TTOLKObject& obj, TDateTime now);
