/*
 * Interprets the diagnostic log memory of a device and prepares the command that configures it.
 * The readers take header fields, live values and ring samples out of DiagLogMem by fixed byte
 * offsets. DiagLogCmd is a separate buffer with the same layout for its first 16 bytes, followed
 * by a command word; it is filled value by value, from the log memory or from a template. Samples
 * can be trusted to be complete only when RingRead holds, since the header alone tells how large
 * the ring is.
 */
#include "core/radio/diag_log_data.h"

#include <algorithm>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/number_format.h"
#include "core/radio/diag_log_texts.h"

namespace {

// Period words from here up are not milliseconds; their low byte names a synchronised mode.
constexpr int32_t kPeriodNone = 0xFF00;
constexpr int32_t kPeriodPirTimer = 0xFF08;
constexpr int32_t kPirTimerMs = 20;
// The word at offset 10 is shared: the low 12 bits are the sample count, at most 4095, and the top
// four the filter.
constexpr int32_t kCountMask = 0x0FFF;
constexpr int32_t kCmdWordAt = 16;
constexpr int32_t kLiveValuesAt = 32;

struct ProgramTemplate {
    int32_t id;
    const char* hex;
};
// Configuration and command word (bytes 0-19) of the templates this program holds.
constexpr ProgramTemplate kTemplates[] = {
    {0xC001, "1410124041424344 640008FF 1400FF71 0000FD00"},
    {0xC002, "4142434400000000 640008FF 1400FF71 0000FD00"},
    {0xC003, "4041484900000000 08FF96C1 FF00FF00 9501FE20"},
    {0xC004, ""},
};

// The -1 for other characters lets the template reader skip the blanks between groups.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A positive remainder.
int64_t Mod(int64_t a, int64_t m) { return ((a % m) + m) % m; }

}  // namespace

// A null element is accepted and gives device ID 0. DLM gets the address of this object's own
// DiagLogMem, so the two belong together.
TTolkDiagLogData::TTolkDiagLogData(TTOLKElement* AElement) : Element(AElement), DLM(&DiagLogMem) {
    DevID = AElement ? AElement->ID : 0;
    DLM.Init(kMemDiagLog, 0, kMemDiagLog, 0);
}

uint32_t TTolkDiagLogData::GetValue(int32_t offset, int32_t size) const {
    if (size < 1 || size > 4) return 0;
    // Size 2 gives the mask 0xFFFF. Size 4 is handled apart because shifting a 32-bit value by 32
    // is undefined.
    const uint32_t mask = size == 4 ? 0xFFFFFFFFu : (1u << (8 * size)) - 1;
    // Little-endian reads take their width from the mask and check every byte is inside.
    return MemBytesValue(DiagLogMem.Mem, offset, 0, mask);
}
uint32_t TTolkDiagLogData::GetValueByte(int32_t offset) const { return GetValue(offset, 1); }
uint32_t TTolkDiagLogData::GetValueWord(int32_t offset) const { return GetValue(offset, 2); }

// With -1 it counts the sources up to the first zero byte. Each source takes one byte in a sample,
// so the callers use this count as the sample size too.
int32_t TTolkDiagLogData::GetSourceType(int32_t iSrc) const {
    if (iSrc == -1) {
        int32_t n = 0;
        while (n < kSources && GetValueByte(n) != 0) ++n;
        return n;
    }
    if (iSrc < 0 || iSrc >= kSources) return 0;
    return static_cast<int32_t>(GetValueByte(iSrc));
}

int32_t TTolkDiagLogData::GetSamplePeriod() const { return static_cast<int32_t>(GetValueWord(8)); }

// Just the PIR timer mode is turned into milliseconds; other synchronised modes come back as their
// raw word.
int32_t TTolkDiagLogData::GetSamplePeriodExt() const {
    const int32_t p = GetSamplePeriod();
    return p == kPeriodPirTimer ? kPirTimerMs : p;
}

// 0xFF08 gives 8, while a plain period such as 100 gives -1.
int32_t TTolkDiagLogData::GetSampleSync() const {
    const int32_t p = GetSamplePeriod();
    return p < kPeriodNone ? -1 : p & 0xFF;
}

int32_t TTolkDiagLogData::GetSampleCountMax() const { return static_cast<int32_t>(GetValueWord(10)) & kCountMask; }
int32_t TTolkDiagLogData::GetdbgUsart2Filter() const { return static_cast<int32_t>(GetValueWord(10)) >> 12; }
int32_t TTolkDiagLogData::GetTriggerDelay() const { return static_cast<int32_t>(GetValueByte(12)); }
int32_t TTolkDiagLogData::GetTriggerMin() const { return static_cast<int32_t>(GetValueByte(13)); }
int32_t TTolkDiagLogData::GetTriggerMax() const { return static_cast<int32_t>(GetValueByte(14)); }
int32_t TTolkDiagLogData::GetTriggerType() const { return static_cast<int32_t>(GetValueByte(15)); }
int32_t TTolkDiagLogData::GetResultCount() const { return static_cast<int32_t>(GetValueWord(16)); }
int32_t TTolkDiagLogData::GetState() const { return static_cast<int32_t>(GetValueByte(19)); }
uint32_t TTolkDiagLogData::GetAgeTime() const { return GetValue(20, 4); }
int32_t TTolkDiagLogData::GetSamplingTimer() const { return static_cast<int32_t>(GetValueWord(24)); }
int32_t TTolkDiagLogData::GetSampleMemSize() const { return static_cast<int32_t>(GetValueWord(26)); }
int32_t TTolkDiagLogData::GetSampleWriteOffset() const { return static_cast<int32_t>(GetValueWord(28)); }
int32_t TTolkDiagLogData::GetSampleTriggerOffset() const { return static_cast<int32_t>(GetValueWord(30)); }

// Both the finished read size and the buffer itself must cover header and ring. The header length
// is tested as well, because the ring size used here comes from the header.
bool TTolkDiagLogData::RingRead() const {
    const int32_t end = kHeaderSize + GetSampleMemSize();
    return DiagLogMem.ByteCount() >= kHeaderSize && FinMemSize >= end && DiagLogMem.ByteCount() >= end;
}

// Whole samples only: a ring of 100 bytes with three sources holds 33. No sources gives 0 and
// avoids the division.
int32_t TTolkDiagLogData::RingSamples() const {
    const int32_t size = GetSourceType(-1);
    return size > 0 ? GetSampleMemSize() / size : 0;
}

int32_t TTolkDiagLogData::GetResultCountRead() const {
    if (!RingRead()) return 0;
    // The device's count is capped at what fits into the ring, so callers do not run over the same
    // samples twice.
    return std::min(GetResultCount(), RingSamples());
}

uint8_t TTolkDiagLogData::CmdByte(int32_t offset) const {
    return offset >= 0 && offset < kCmdSize ? DiagLogCmd[static_cast<size_t>(offset)] : 0;
}

// Offsets 8 and 10 are words with the low byte first, and 10 comes without its filter bits; the
// other offsets give single bytes. The same offsets serve both the log memory and the command
// buffer.
int32_t TTolkDiagLogData::GetConfigValue(int32_t valOffset, bool fromDiagLogMem) const {
    auto byteAt = [&](int32_t at) -> int32_t {
        return fromDiagLogMem ? static_cast<int32_t>(GetValueByte(at)) : CmdByte(at);
    };
    if (valOffset < 0 || valOffset > 15) return 0;
    if (valOffset == 8) return byteAt(8) | byteAt(9) << 8;
    if (valOffset == 10) return (byteAt(10) | byteAt(11) << 8) & kCountMask;
    return byteAt(valOffset);
}

void TTolkDiagLogData::SetConfigValue(int32_t valOffset, int32_t newValue) {
    if (valOffset < 0 || valOffset > 15) return;
    auto& c = DiagLogCmd;
    const auto at = static_cast<size_t>(valOffset);
    if (valOffset == 8) {
        c[8] = static_cast<uint8_t>(newValue);
        c[9] = static_cast<uint8_t>(newValue >> 8);
    } else if (valOffset == 10) {
        c[10] = static_cast<uint8_t>(newValue);
        // The upper half of byte 11 holds the filter and must survive: a count of 0x123 with byte
        // 11 at 0x50 gives 0x23 in byte 10 and 0x51 in byte 11.
        c[11] = static_cast<uint8_t>((c[11] & 0xF0) | ((newValue >> 8) & 0x0F));
    } else {
        c[at] = static_cast<uint8_t>(newValue);
    }
}

uint32_t TTolkDiagLogData::GetCmdValue() const {
    uint32_t v = 0;
    // Runs from the highest byte down so that byte 16 ends up lowest, matching the order
    // SetCmdValue writes.
    for (int32_t i = 3; i >= 0; --i) v = v << 8 | CmdByte(kCmdWordAt + i);
    return v;
}

// 0x0000C001 is stored as 01 C0 00 00.
void TTolkDiagLogData::SetCmdValue(uint32_t value) {
    for (size_t i = 0; i < 4; ++i) DiagLogCmd[kCmdWordAt + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Takes over the configuration alone; the command word at offset 16 keeps its value.
void TTolkDiagLogData::ConfigToCmd() {
    for (int32_t i = 0; i < 16; ++i) DiagLogCmd[static_cast<size_t>(i)] = static_cast<uint8_t>(GetValueByte(i));
}

// Digits are paired across blanks, so the grouping in the template text has no meaning. An unknown
// ID returns false and leaves the command untouched.
bool TTolkDiagLogData::CreateCmdByTemplate(int32_t templateID) {
    for (const ProgramTemplate& t : kTemplates) {
        if (t.id != templateID) continue;
        size_t at = 0;
        int high = -1;
        // The bound on at keeps a longer text from writing beyond the command word.
        for (const char* p = t.hex; *p && at < kCmdWordAt + 4; ++p) {
            const int d = HexDigit(*p);
            if (d < 0) continue;
            if (high < 0) {
                high = d;
            } else {
                DiagLogCmd[at++] = static_cast<uint8_t>(high << 4 | d);
                high = -1;
            }
        }
        return true;
    }
    return false;
}

// With -1 the count and the sample size come from the command being prepared, not from the log
// last read. A sample size out of range counts as 0, which leaves the header alone.
int32_t TTolkDiagLogData::GetMemoryRequirement(int32_t aSampleCount, int32_t aSampleSize) const {
    if (aSampleCount == -1) aSampleCount = GetConfigValue(10, false);
    if (aSampleSize == -1) {
        aSampleSize = 0;
        while (aSampleSize < kSources && CmdByte(aSampleSize) != 0) ++aSampleSize;
    }
    if (aSampleCount < 0) aSampleCount = 0;
    if (aSampleSize < 0 || aSampleSize > kSources) aSampleSize = 0;
    const int32_t bytes = aSampleCount * aSampleSize + kHeaderSize;
    // Rounds up to a multiple of 8: 345 becomes 352, and 352 stays.
    return (bytes + 7) / 8 * 8;
}

// The counterpart of GetMemoryRequirement, but its -1 defaults come from the log memory. Memory no
// larger than the header holds no samples.
int32_t TTolkDiagLogData::GetSampleCapacity(int32_t usedMemSize, int32_t aSampleSize) const {
    if (usedMemSize == -1) usedMemSize = DiagLogMem.Length;
    if (aSampleSize == -1) aSampleSize = GetSourceType(-1);
    if (aSampleSize <= 0 || aSampleSize > kSources || usedMemSize <= kHeaderSize) return 0;
    return (usedMemSize - kHeaderSize) / aSampleSize;
}

// actValue is expected in the form GetConfigValue returns for the same offset, such as the count
// without filter bits for offset 10.
std::string TTolkDiagLogData::GetConfigString(int32_t valOffset, int32_t actValue) const {
    if (valOffset >= 0 && valOffset < kSources) return DiagLogSourceText(actValue);
    switch (valOffset) {
    case 8:
        if (actValue < kPeriodNone) return std::to_string(actValue) + " ms";
        if (actValue == kPeriodNone) return "----";
        if (actValue == 0xFF01) return "1 ";
        if (actValue == 0xFF02) return "2 ";
        if (actValue == kPeriodPirTimer) return "8 PirTms (cca 20ms)";
        return {};
    case 10: return std::to_string(actValue) + "x";
    case 12:
    case 13:
    case 14: return std::to_string(actValue);
    case 15: return DiagLogTriggerText(actValue);
    default: return {};
    }
}

std::string TTolkDiagLogData::GetStateString(bool advance) const {
    const int32_t state = GetState();
    std::string text = DiagLogStateName(state);
    const int32_t ring = GetSampleMemSize();
    // The ring size test also protects the division for the percentage below.
    if (advance && state < dlsRunning && ring > 0 && !RingRead()) {
        // FinMemSize includes the header, so that is taken off first: 50 of 200 ring bytes show as
        // 25%.
        const int32_t done = std::clamp(FinMemSize - kHeaderSize, 0, ring);
        text += " (Read " + std::to_string(done * 100 / ring) + "%)";
    }
    return text;
}

int32_t TTolkDiagLogData::GetSampleValue(int32_t iSample, int32_t iSrc, bool checkRead) const {
    if (iSrc < 0 || iSrc >= kSources) return 0;
    // A negative sample index asks for the live value, which lies outside the ring and so needs no
    // ring to be read.
    if (iSample < 0) return static_cast<int32_t>(GetValueByte(kLiveValuesAt + iSrc));
    if (checkRead && !RingRead()) return 0;
    const int64_t ring = GetSampleMemSize();
    const int64_t size = GetSourceType(-1);
    // A header with no ring or no sources holds no samples (and nothing to divide by).
    if (ring == 0 || size == 0 || iSrc >= size) return 0;
    const bool full = GetSampleCountMax() > 0 && GetResultCount() >= GetSampleCountMax();
    // Sample 0 lies at the write offset once the count has reached its maximum, and at the trigger
    // offset before that.
    int64_t start = full ? GetSampleWriteOffset() : GetSampleTriggerOffset();
    // The trigger delay moves the start back by that many samples. In a ring of 60 bytes with 3
    // sources, start 6 and delay 4 give 6 - 12 = -6, which Mod turns into 54; a bare % would stay
    // negative.
    if (GetTriggerDelay() > 0) start = Mod(start - static_cast<int64_t>(GetTriggerDelay()) * size, ring);
    // Samples wrap at the ring's end: from start 54, sample 3 is at 54 + 9 = 63, so at ring byte
    // 3.
    const int64_t at = kHeaderSize + Mod(start + static_cast<int64_t>(iSample) * size, ring) + iSrc;
    return static_cast<int32_t>(GetValueByte(static_cast<int32_t>(at)));
}

// Source types from 256 up are shown as on or off. Types 0x10 and 0x11 are signed bytes, so 0xF6
// reads -10; type 0x12 is scaled, so 200 stands for 3.2.
std::string TTolkDiagLogData::GetSampleValueString(int32_t srcType, int32_t actValue) {
    if (srcType >= 256) return actValue != 0 ? "1" : "0";
    if (srcType == 0x10 || srcType == 0x11) return std::to_string(static_cast<int8_t>(actValue & 0xFF));
    if (srcType == 0x12) return FloatToAutoStr((actValue & 0xFF) * 0.016);
    return "0x" + IntToHexStrAnsi(static_cast<uint32_t>(actValue & 0xFF), 2);
}

// The scale gets coarser in three ranges: 1 ms a step up to 100, 10 ms up to 1000, then 500 ms.
// 500 ms gives 140 and 3000 ms gives 194; 319 is the last position for a plain period.
int32_t DiagLogPeriodToTrackPos(int32_t period) {
    if (period >= kPeriodNone) return 320;
    if (period <= 100) return std::max(period, 0);
    if (period <= 1000) return 100 + (period - 100) / 10;
    return std::min(319, 190 + (period - 1000) / 500);
}

// Reverses the ranges of DiagLogPeriodToTrackPos: 140 gives 500 and 194 gives 97000 - 94000 =
// 3000. Position 320 yields the PIR timer mode, although every period from 0xFF00 up maps to it.
int32_t DiagLogTrackPosToPeriod(int32_t position) {
    if (position < 101) return std::max(position, 0);
    if (position < 191) return position * 10 - 900;
    // The top step would run into the synchronised modes ($FF00 and above): the longest plain period.
    if (position < 320) return std::min(position * 500 - 94000, kPeriodNone - 1);
    return kPeriodPirTimer;
}

// The values are whole command words. The last four carry the IDs of kTemplates, so a change to
// those IDs has to be made in both tables.
const TDiagLogPreset kDiagLogPresets[12] = {
    {"Trigger Now", 0x80000000},
    {"Stop Now", 0x00400000},
    {"Start Now", 0x00800000},
    {"Write all in Cmd", 0x00FC0000},
    {"Dev. template  0 - DEFAULT", 0x00008000},
    {"Dev. template  1 - PIR", 0x00008001},
    {"Dev. template  2 - DALI", 0x00008002},
    {"Dev. template FF - TEMPERATURE", 0x000080FF},
    {"#C001 Mereni  - Temp,Vdd,PIR1-PIR4 ", 0x0000C001},
    {"#C002 Mereni  - PIR1-PIR4", 0x0000C002},
    {"#C003 Mereni  - PIR1+delty", 0x0000C003},
    {"#C004 Mereni  - ", 0x0000C004},
};
