#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/platform/date_time.h"

class IClock;
class TEIOClass;
class TTOLKObject;
struct TTOLKMessage;

// One transmitter heard while identifying.
struct TIdentRec {
    int32_t Row = 0;  // display row 1..16; used entries take the first rows
    int32_t DevID = 0;  // 0: free
    int32_t TxArrayIdent = -1;
    std::string TxName;
    std::string TxType;
    TDateTime LastMsgTime = 0;
    TDateTime LastNewMsgTime = 0;
    int32_t MsgIDCount = 0;
    int32_t MsgCount = 0;
    bool ACKUsed = false;
    bool TreeNotFound = false;
    bool InitLock = false;
    TDateTime LastIniMsgTime = 0;
    // Per reception path: byte 1 shl 24, byte 2 shl 16 and the retranslation data.
    std::array<int32_t, 8> B12RT{};
    std::array<int32_t, 8> Rssi{};
    std::array<uint8_t, 51> StateData{};
    std::string State = "?";
    bool Change = false;
};

// "Config" option bits of the identification window.
inline constexpr int32_t kIdentIniTop = 1;
inline constexpr int32_t kIdentSortLastMsg = 2;
inline constexpr int32_t kIdentAutoSetLeftTree = 4;
inline constexpr int32_t kIdentAutoClose = 8;
inline constexpr int32_t kIdentAddNonIni = 16;
inline constexpr int32_t kIdentAutoErase = 32;
inline constexpr int32_t kIdentConfigDefault = kIdentIniTop | kIdentAutoErase;

// Filter tabs: project devices, new devices, all, none.
inline constexpr int32_t kIdentTabProject = 0;
inline constexpr int32_t kIdentTabNew = 1;
inline constexpr int32_t kIdentTabAll = 2;
inline constexpr int32_t kIdentTabNone = 3;

// Reception path of a message: 4 for a message without acknowledge request (byte 2 bit 3),
// plus the retranslator index of the hop that reached us, 3 for a direct one.
int32_t IdentPathIndex(const TTOLKMessage& msg);
// Byte 1 shl 24, byte 2 shl 16 and the retranslation data the path came through.
int32_t IdentPathValue(const TTOLKMessage& msg);
// Retranslator groups once each, then the marks "[1]" "[2]" "[3]" and "[-]".
std::string IdentRetrText(const std::array<int32_t, 8>& paths);
// Strength icon of a signal: 7 weakest .. 4 strongest, -1 none.
int32_t IdentRssiIcon(int32_t rssi);
// Hex text of data bytes 6 to the length byte, never past the stored data.
std::string IdentStateHex(const std::array<uint8_t, 51>& data);

// The transmitter object a tree entry dropped on the window stands for: an object with a
// type, or a device's first such object; null for anything else.
TTOLKObject* IdentDropObject(TEIOClass* entry);

enum class TIdentRowColour { None, Init, Fresh, Stale };
TIdentRowColour IdentRowColour(const TIdentRec& rec, TDateTime now);

// What the table needs of the main window.
struct TIdentTableHooks {
    std::function<TTOLKObject*(int32_t)> FindID;          // the project's object of an ID
    std::function<bool(int32_t)> SelectInLeftTree;        // true when found
    std::function<void()> CloseWindow;                    // auto-select has done its work
    std::function<void()> TopRowSelected;                 // an entry moved to row 1
};

// The table of transmitters; it outlives the window and is emptied when it closes.
class TIdentTable {
public:
    static constexpr int kEntries = 16;
    explicit TIdentTable(const IClock& clock);

    // Processes a radio message of a transmitter object, or adds the object without one.
    // -1 when nothing was done.
    int32_t ProcessMessage(const TTOLKMessage* msg, TTOLKObject* obj, bool aNew);
    // Full clear of one entry (the row is kept).
    static void ClearEntry(TIdentRec& rec);
    // Clears entry i and closes the gap in the rows.
    void ClearAndRenumber(int i);
    void Renumber(int32_t clearedRow);
    void ClearAll();
    // Renews names and list bits; entries whose transmitter has gone are dropped.
    void RefreshNames();

    TIdentRec* EntryAtRow(int32_t row);
    const TIdentRec* EntryAtRow(int32_t row) const;
    int32_t HighestRow() const;
    bool Empty() const { return HighestRow() == 0; }

    std::array<TIdentRec, kEntries> Entries;
    TIdentTableHooks Hooks;
    bool Listening = false;
    bool Waiting = false;
    bool AutoSelectClose = false;
    bool CloseAfterSelect = false;
    int32_t Config = kIdentConfigDefault;
    int32_t FilterTab = kIdentTabAll;

private:
    TIdentRec& TakeEntry(int32_t id);
    void FillNames(TIdentRec& rec, TTOLKObject& obj, bool withObjectInfo);
    void MoveToTop(TIdentRec& rec);
    bool SelectInTree(TIdentRec& rec);

    const IClock& clock_;
};
