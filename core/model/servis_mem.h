#pragma once
#include <array>
#include <cstdint>
#include <string>

class TTOLKElement;
struct TTOLKMem;

// Decodes the service memory of one element (its operating statistics: starts, temperatures,
// running times, output timers and application counters) and renders it as texts. Every text
// operation decodes the current image first.
//
// The reading operations take a byte offset into the image or a negative selector code; the
// text operations take a value, or a selector code whose value is read first.
class TTOLKServisMem {
public:
    explicit TTOLKServisMem(TTOLKElement* nElement);
    ~TTOLKServisMem();
    TTOLKServisMem(const TTOLKServisMem&) = delete;
    TTOLKServisMem& operator=(const TTOLKServisMem&) = delete;

    int32_t Update();

    std::string Counter2Str(int32_t aCnt, int32_t show);
    std::string Temperature2Str(int32_t aTemp, int32_t show);
    std::string Timer2Str(int32_t aTime, int32_t show);
    static std::string TimerH2Str(int32_t aTime, int32_t show);
    std::string GetStartCounterString(int32_t aMode);
    std::string GetStatusString(int32_t aMode);

    // 2-byte counter, -1 when it cannot be read.
    int32_t GetCounter(int32_t aSelector) const;
    // Signed 1-byte temperature, 0 when it cannot be read.
    int32_t GetTemperature(int32_t aSelector) const;
    // 3-byte timer in minutes, -1 past the image, 0 for an unknown selector.
    int32_t GetTimer(int32_t aSelector) const;

    TTOLKElement* Element = nullptr;
    TTOLKMem* pMem = nullptr;
    int32_t actMemSize = 0;
    uint8_t ServisHeaderSize = 0;
    uint8_t ServisStaticSize = 0;
    int32_t firstDynamicIndex = 0;
    int32_t UsedSize = 0;
    uint8_t ServisVer = 0;
    uint8_t ServisAOTC = 0;
    uint8_t ServisACC = 0;
    std::array<uint8_t, 8> ServisHeaderDef{};

private:
    uint32_t ReadLE(int32_t offset, int32_t size) const;
    bool Inside(int32_t offset, int32_t size) const;
    std::string ServiceLines();
    std::string BaseMemLines() const;
};
