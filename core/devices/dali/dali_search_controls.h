#pragma once
#include <array>
#include <cstdint>
#include <string>

class TDALISEARCH;

// The search panel's controls by the engine's action code, which is also their Tag and their bit
// in the visibility word (bit n visible, bit n + 16 enabled).
enum TDaliSearchControl : int32_t {
    dscLock = 0,
    dscStop = 1,
    dscUnlock = 2,
    dscShort = 3,  // the three re-addressing buttons of a driver without address cache
    dscNew = 4,
    dscReAddress = 5,
    dscShortRead = 6,  // ... and of a driver with one
    dscScan = 7,
    dscClearAllAddr = 8,
    dscAdvance = 9,
    dscEraseLost = 10,
    dscWrite = 11,
    dscDiscard = 12,
    dscRepair = 13,
    dscCount = 14
};
// The diagnostic read of the advance menu's developer submenu.
inline constexpr int32_t kDaliReadDiagTag = 50;
// Bit 31 of the word: the gateway cannot be reached, the reconnect banner shows.
inline constexpr uint32_t kDaliSearchConnectionLost = 0x80000000u;

// What stops the dialog from reaching the gateway.
enum class TDaliReconnect { None, Interface, Device };

// The search panel's state after a refresh: the visibility-and-enable word, whether the engine
// works (the busy cursor), the reconnect banner to show, and whether the device has no DALI
// object at all (nothing can be searched then).
struct TDaliSearchState {
    uint32_t word = 0;
    bool busy = false;
    TDaliReconnect reconnect = TDaliReconnect::None;
    bool noChannel = false;
};

// Computes the word from the transceiver, the device's command session and the engine: no DALI
// object shows nothing; a closed interface or a device given up shows only the banner; an engine
// still reading its driver's state nothing (busy); a working engine only Stop; an idle one the
// repairs, the write-back of pending changes, or lock/unlock with the searches, and the advance
// button when more than one of its items would stand in the panel.
TDaliSearchState DaliSearchControlWord(const TDALISEARCH& engine);

struct TDaliControlLook {
    bool visible = false;
    bool enabled = false;
};

// How every control of the search panel looks for a word: the buttons by Tag (a variable button
// by the Tag it carries), the advance menu's items by Tag (a variable item by either of its two
// Tags; stop, advance, write and discard have no item). Repair, erase lost, unlock and lock
// share one place in this order: only the first whose bit is set is shown.
struct TDaliSearchLook {
    std::array<TDaliControlLook, dscCount> buttons{};
    std::array<TDaliControlLook, dscCount> menu{};
};
TDaliSearchLook DaliSearchLook(uint32_t word);

// Caption key and Tag of the three variable buttons (slot 0, 1, 2), chosen once by whether the
// gateway's driver keeps an address cache.
struct TDaliVariableButton {
    int32_t tag = 0;
    const char* captionKey = "";
};
TDaliVariableButton DaliVariableButton(int32_t slot, bool withAddressCache);

// The language key of a fixed search control's caption; empty for the variable ones.
std::string DaliSearchCaptionKey(int32_t tag);
