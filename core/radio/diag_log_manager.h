#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/radio/diag_log_data.h"

class TTOLKElement;
struct TTOLKMem;

// The program's manager of the devices' diagnostic data loggers (memory 9): the list of the
// devices' logger data (newest first), the active one, and the hooks the session kernel
// calls while it reads or writes memory 9. The kernel creates it and puts it on the program
// context. Every hook acts only for the active device's data.
class TTolkDiagLog {
public:
    TTolkDiagLog() = default;
    TTolkDiagLog(const TTolkDiagLog&) = delete;
    TTolkDiagLog& operator=(const TTolkDiagLog&) = delete;

    // ---- kernel hooks ----
    // The logger image of the device when it is the active one; null otherwise.
    TTOLKMem* GetMemPtr(const TTOLKElement* APrvek);
    // The state of that image, 0 without one.
    int32_t GetMemState(const TTOLKElement* APrvek);
    // Byte of the command block written into memory 9; 0 beyond byte 24 or for another device.
    uint8_t GetCmdByte(const TTOLKElement* APrvek, int32_t ByteIndex);
    // Used size of a memory 9 image: 32 for a command, 40 + the ring for samples asked of a
    // stopped logger, else the 40-byte header.
    int32_t DiagLogMemUsageSize(const TTOLKMem* aMemX);
    // Called after each stored segment of memory 9.
    void OnMemDataRead(const TTOLKElement* APrvek, const TTOLKMem* aMemX);

    // ---- the list ----
    // New data for a device at the head of the list, made active.
    TTolkDiagLogData* DiagLogDataAdd(TTOLKElement* Element);
    // Makes the device's data active (adding it when asked); null when it has none.
    TTolkDiagLogData* DiagLogDataSwitchTo(TTOLKElement* Element, bool AddWhenNotExist);
    TTolkDiagLogData* DiagLogDataSwitch(int32_t nIndex);
    TTolkDiagLogData* DiagLogDataGet(int32_t nIndex) const;
    TTolkDiagLogData* DiagLogDataSearch(const TTOLKElement* Element) const;
    // Removes the data at nIndex; its neighbour becomes active.
    void DiagLogDataDelete(int32_t nIndex);
    // Drops all data of a device about to be freed (no pointer to it may stay); the neighbour
    // of active data becomes active.
    void DiagLogDataForget(const TTOLKElement* Element);
    // New active data for the parent's device holding a copy of its image.
    TTolkDiagLogData* DiagLogDataClone(const TTolkDiagLogData* Parent);
    int32_t Count() const { return static_cast<int32_t>(DLDList.size()); }

    // ---- window requests ----
    // Asks for the header (readOnlyState 1) or the header and the samples.
    void ReadData(int32_t readOnlyState);
    // Sends a command word (or one of the program's templates); always -1.
    int32_t SendCommand(uint32_t nCmd);
    // Takes a finished read or command into the command block; whether the window must redraw.
    bool Processing();
    std::string GetDebugString() const;

    bool fEnabled = false;
    std::vector<std::unique_ptr<TTolkDiagLogData>> DLDList;
    TTolkDiagLogData* DLD = nullptr;
    // The diagnostic window must redraw.
    bool Change = false;

private:
    void Renumber();
    bool IsActive(const TTOLKElement* APrvek) const { return DLD && APrvek && DLD->Element == APrvek; }
};
