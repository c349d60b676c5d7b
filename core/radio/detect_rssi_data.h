#pragma once
#include <array>
#include <cstdint>

#include "core/model/radio_message.h"
#include "core/platform/date_time.h"

// Signal-strength markers of the detection table; measured values are -120..127.
inline constexpr int kRssiUnknown = -128;
inline constexpr int kRssiHeard = -127;
inline constexpr int kRssiHeardOnRoute = -126;

// The radio-range detection: the interface (index 0) and up to four devices, a 5 x 5 table
// of the strengths with which each receiver (row) hears each transmitter (column), and the
// route the detection message takes through the devices.
struct TDetectRssiData {
    std::array<int32_t, 5> ID{};
    // Cell rx * 5 + tx.
    std::array<int8_t, 25> DetectRssi{};
    // 0 idle, 1 started, 2 waiting for the reply, 100 after a detection search, -1 failed.
    // Nothing in the program sets 100 or SearchUsedNow (with it, search replies would feed the
    // table): the radio range view starts a detection only through StartDetectRssi and lets it
    // end by its time-out, so search replies heard meanwhile leave the table as it is.
    int32_t State = 0;
    bool SearchUsedNow = false;
    // Attempts left and consecutive send failures.
    int32_t Pokusu = 5;
    int32_t ErrCount = 0;
    // Sequence number of the detection message.
    uint8_t CPPI = 0;
    // Up to four nibbles, each an index 1..4 into ID; the first hop in the lowest nibble.
    int32_t CPPImapID = 0;
    // Entry 0 the sequence number the route was built for (-1 none); 1..4 the route's IDs.
    std::array<int32_t, 5> CPPIshadowID{};
    TDateTime TimeOut = 0;
    TTOLKMessage Msg;

    TDetectRssiData();

    // Stores a strength for a receiver and a transmitter: markers never overwrite what is
    // better known, a measured value is averaged with a measured one.
    void RxTxRssiSet(int32_t rxID, int32_t txID, int nRssi);
    int RxTxRssi(int rxIndex, int txIndex) const;
    int RxTxRssiByID(int32_t rxID, int32_t txID) const;
    bool RxTxExists(int32_t rxID, int32_t txID) const;
    int GetIDindex(int32_t aID) const;
    int GetIDcount() const;
    int RssiIndex(int rxIndex, int txIndex) const;
    // How far the detection message got along its route (the devices 1..4 in order): the last
    // index whose station shows in the table, by what it heard (its row) or by being heard (its
    // column); 0, the interface, when no device does.
    int LastReachedIndex() const;
    // Takes the route map (nibbles of indexes into ID) apart, cut at the first nibble that
    // names no device; a changed route (or incCPPI) gets a new sequence number.
    void UpdateCPPI(int32_t nCPPImapID, bool incCPPI);
    // Hops of a cut route map.
    static int HopsOfMap(int32_t map);

    void ClearIDs();
    void ClearRssi();
    void ClearCPPI();
    void Init();

private:
    // Index of an ID for the table; the interface also by the network byte of the message.
    int TableIndexOf(int32_t aID) const;
};
