#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/model/memory_image.h"

class TTOLKElement;

// Window requests for a device's logger data (AState).
inline constexpr int32_t dlaReadHeader = 1;
inline constexpr int32_t dlaReadSamples = 4;
inline constexpr int32_t dlaDone = 8;
inline constexpr int32_t dlaCommandSent = 32;

// Logger states (header byte 19); 16 and above: the logger runs.
inline constexpr int32_t dlsRunning = 16;

// The diagnostic data logger of one device: its memory 9 image (a 40-byte header followed by
// the sample ring, words least significant byte first) and the 32-byte command block the
// program writes into memory 9. Every read outside the image or the block gives 0.
class TTolkDiagLogData {
public:
    static constexpr int32_t kHeaderSize = 40;
    static constexpr int32_t kCmdSize = 32;
    static constexpr int32_t kSources = 8;
    // Command words.
    static constexpr uint32_t kCmdTrigger = 0x80000000;
    static constexpr uint32_t kCmdStop = 0x00400000;
    static constexpr uint32_t kCmdStart = 0x00800000;
    static constexpr uint32_t kCmdWriteAll = 0x00FC0000;
    static constexpr uint32_t kCmdWriteConfig = 0x00FE0000;

    explicit TTolkDiagLogData(TTOLKElement* AElement);
    TTolkDiagLogData(const TTolkDiagLogData&) = delete;
    TTolkDiagLogData& operator=(const TTolkDiagLogData&) = delete;

    int32_t DevID = 0;
    TTOLKElement* Element = nullptr;
    int32_t Index = 0;
    TTOLKMem DiagLogMem;
    // Highest address read so far.
    int32_t FinMemSize = 0;
    TOLKMEM DLM;
    std::array<uint8_t, kCmdSize> DiagLogCmd{};
    int32_t AState = 0;
    std::string TabCaption;

    // ---- header fields ----
    // Source code of channel iSrc (0..7); with -1 the sample size (leading non-zero codes).
    int32_t GetSourceType(int32_t iSrc) const;
    int32_t GetSamplePeriod() const;
    // Milliseconds between samples: the period, 20 for the motion-sensor timer mode $FF08.
    int32_t GetSamplePeriodExt() const;
    // -1 for a plain period, else the synchronisation number.
    int32_t GetSampleSync() const;
    int32_t GetSampleCountMax() const;
    int32_t GetdbgUsart2Filter() const;
    int32_t GetTriggerDelay() const;
    int32_t GetTriggerMin() const;
    int32_t GetTriggerMax() const;
    int32_t GetTriggerType() const;
    int32_t GetResultCount() const;
    // Samples that can be shown: 0 until the whole ring has been read.
    int32_t GetResultCountRead() const;
    int32_t GetState() const;
    uint32_t GetAgeTime() const;
    int32_t GetSamplingTimer() const;
    int32_t GetSampleMemSize() const;
    int32_t GetSampleWriteOffset() const;
    int32_t GetSampleTriggerOffset() const;
    // Whether the image holds the whole ring.
    bool RingRead() const;
    // Ring size in samples (0 without a sample size).
    int32_t RingSamples() const;

    // Little-endian values of the image; 0 outside it.
    uint32_t GetValueByte(int32_t offset) const;
    uint32_t GetValueWord(int32_t offset) const;
    uint32_t GetValue(int32_t offset, int32_t size) const;

    // ---- configuration (header bytes 0-15) ----
    // A field of the configuration: bytes 0-7 and 12-15, the words at 8 and 10 (the count
    // without the filter bits); from the image or the command block.
    int32_t GetConfigValue(int32_t valOffset, bool fromDiagLogMem) const;
    // Writes a field into the command block; byte 11 keeps its upper four bits.
    void SetConfigValue(int32_t valOffset, int32_t newValue);
    uint32_t GetCmdValue() const;
    void SetCmdValue(uint32_t value);
    // The image's configuration into the command block.
    void ConfigToCmd();
    // Fills the command block from one of the program's templates ($C001-$C004); false for others.
    bool CreateCmdByTemplate(int32_t templateID);
    // Bytes of memory 9 needed: count x size + 40, rounded up to 8; -1 takes the configured value.
    int32_t GetMemoryRequirement(int32_t aSampleCount, int32_t aSampleSize) const;
    // Samples held by usedMemSize bytes of memory 9; -1 takes the image's length or sample size.
    int32_t GetSampleCapacity(int32_t usedMemSize, int32_t aSampleSize) const;

    // ---- texts ----
    std::string GetConfigString(int32_t valOffset, int32_t actValue) const;
    // State name, with the read progress while a stopped log is not fully read.
    std::string GetStateString(bool advance) const;
    // Byte of source iSrc of sample iSample (negative: the live value); 0 when not read.
    int32_t GetSampleValue(int32_t iSample, int32_t iSrc, bool checkRead) const;
    static std::string GetSampleValueString(int32_t srcType, int32_t actValue);

private:
    uint8_t CmdByte(int32_t offset) const;
};

// The window's period track bar (0..320): position of a period word, and the period word of a
// position (1 ms steps to 100, 10 ms to 1000, 500 ms above, the motion-sensor timer at 320).
int32_t DiagLogPeriodToTrackPos(int32_t period);
int32_t DiagLogTrackPosToPeriod(int32_t position);
// Entries of the window's command presets: text and command word.
struct TDiagLogPreset {
    const char* text;
    uint32_t word;
};
extern const TDiagLogPreset kDiagLogPresets[12];
