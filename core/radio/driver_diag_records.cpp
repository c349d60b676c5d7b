/*
 * Files the diagnostic record in a driver reply into its slot of the object's MemSlaveData, behind
 * the time of reception.
 */
#include "core/radio/driver_diag_records.h"

#include <algorithm>
#include <cstring>

#include "core/model/object.h"

void StoreDriverDiagRecord(TTOLKObject& obj, TDateTime now) {
    const std::vector<uint8_t>& r = obj.MemSlaveState;
    constexpr size_t kCodeAt = 3;
    // The size test must come first, since it covers both the code and the data bytes. Refusing
    // codes below 0xD0 keeps the subtraction from going negative; 0xD3 then lands at offset 48.
    if (r.size() < kCodeAt + 1 + 8 || r[kCodeAt] < kDiagRecordFirst) return;
    const auto slot = static_cast<size_t>(r[kCodeAt] - kDiagRecordFirst) * kDiagRecordBytes;
    if (slot + kDiagRecordBytes > obj.MemSlaveData.size()) return;
    uint8_t stamp[8];
    static_assert(sizeof now == sizeof stamp);
    std::memcpy(stamp, &now, sizeof stamp);  // the day count goes least significant byte first
    auto at = obj.MemSlaveData.begin() + static_cast<std::ptrdiff_t>(slot);
    std::copy(std::begin(stamp), std::end(stamp), at);
    std::copy(r.begin() + kCodeAt + 1, r.begin() + kCodeAt + 1 + 8, at + kDiagRecordDataAt);
}
