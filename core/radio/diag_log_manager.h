#pragma once
#include <cstdint>

class TTOLKElement;
struct TTOLKMem;

// The program's manager of the devices' diagnostic data loggers (memory 9). The session
// kernel creates it and asks it for the logger image and command bytes of a device. This
// form holds no logger data yet: every device answers as one without a logger.
class TTolkDiagLog {
public:
    TTolkDiagLog() = default;
    TTolkDiagLog(const TTolkDiagLog&) = delete;
    TTolkDiagLog& operator=(const TTolkDiagLog&) = delete;

    // The logger image of the device when it is the active one; null otherwise.
    TTOLKMem* GetMemPtr(const TTOLKElement* APrvek);
    // The state of that image, 0 without one.
    int32_t GetMemState(const TTOLKElement* APrvek);
    // Byte of the command block written into memory 9; 0 beyond the block or for another device.
    uint8_t GetCmdByte(const TTOLKElement* APrvek, int32_t ByteIndex);
    // Used size of a memory 9 image: the 40-byte header unless the active data say more.
    int32_t DiagLogMemUsageSize(const TTOLKMem* aMemX);
    // Called after each stored segment of memory 9.
    void OnMemDataRead(const TTOLKElement* APrvek, const TTOLKMem* aMemX);

    bool fEnabled = false;
    // The diagnostic window must redraw.
    bool Change = false;
};
