#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "core/platform/date_time.h"
#include "core/radio/z9_frame.h"

// Register mirror indexes -1..23: entry -1 is the read-all count (values) or the read-all
// request (requests); 0..23 the transceiver's registers.
inline constexpr int32_t kRegisterCount = 24;
inline constexpr int32_t kReadAllEntry = -1;
inline constexpr int32_t kRegisterUnknown = -16;
inline constexpr int32_t kRequestNone = -128;
inline constexpr int32_t kRequestRead = -1;

inline constexpr size_t kComLogSize = 256;

// Why the last open of a network interface failed, beyond its error code: the user is told
// which of the two it was.
inline constexpr int32_t kOpenFailNone = 0;
inline constexpr int32_t kOpenFailRefused = 1;   // the host answered: nothing listens at the port
inline constexpr int32_t kOpenFailNoAnswer = 2;  // no answer in time, or the host is unknown

// Write attempts of a frame placed in a slot.
inline constexpr int32_t kFrameAttempts = 5;
// Values of register 4 in sniffer mode.
inline constexpr int32_t kSnifferModeT = 84;
inline constexpr int32_t kSnifferModeU = 85;

// One entry per register -1..23, indexed by register number.
class TRegisterArray {
public:
    std::atomic<int32_t>& operator[](int32_t reg) { return values_[static_cast<size_t>(reg + 1)]; }
    const std::atomic<int32_t>& operator[](int32_t reg) const {
        return values_[static_cast<size_t>(reg + 1)];
    }

private:
    std::array<std::atomic<int32_t>, kRegisterCount + 1> values_{};
};

// The record shared by the communication kernel (user-interface thread) and the driver
// thread. Everything the two threads hand over is atomic (states with release/acquire);
// the slot texts are touched under FrameLock, which also serialises the dispatch of
// received frames, whichever thread runs it. RxBuf belongs to the driver thread alone;
// DrvSetupString is written only while no driver is open.
struct TRF868ComDrvData {
    std::atomic<int32_t> DrvType{-1};
    std::string DrvSetupString;
    std::atomic<bool> OnlyIdentifyDevice{false};
    std::atomic<bool> GoOpen{false};
    std::atomic<bool> GoClose{false};
    std::atomic<bool> GoReopen{false};
    // Connections the reopen rule closed and that were identified again; never reset, so that
    // whoever shows the connection compares it with the count it saw last.
    std::atomic<uint32_t> Reopens{0};
    std::atomic<bool> GoSnifferMode{false};
    std::atomic<bool> DisableControlFrame{false};
    std::atomic<char> AddFillers{0};
    std::atomic<uint8_t> DrvState{dstNone};
    std::atomic<int32_t> ErrCode{0};
    std::atomic<int32_t> OpenFailure{kOpenFailNone};
    std::atomic<TDateTime> OpenTime{0.0};
    std::atomic<uint32_t> LockTime{0};
    std::atomic<uint32_t> SniffTime{0};
    // Slots 1..7; entry 0 is not used.
    std::array<Z9Frame, kFrameSlotCount + 1> FramesBuff;
    std::atomic<uint32_t> TxDisabledTime{0};
    std::string RxBuf;
    std::atomic<TDateTime> LastRxFrameTime{0.0};
    std::atomic<int32_t> RxFrameCount{0};
    std::atomic<uint32_t> TxLatency{0};
    std::atomic<uint32_t> TxLatencyMin{0};
    std::atomic<uint32_t> TxLatencyMax{0};
    std::atomic<uint32_t> TxLatencyHWMax{0};
    std::atomic<uint32_t> TxLatencyCount{0};
    std::atomic<uint32_t> TxLatencyFloatSUM{0};
    std::atomic<uint32_t> TxLatencyFloatAVR{0};
    TRegisterArray SetBuff;
    TRegisterArray SetBuffRq;
    std::atomic<uint32_t> Loops{0};
    std::atomic<bool> ComLogEnabled{false};
    // Single-producer ring: the driver writes a line, then publishes ComLogWrIndex; the
    // reader takes a line, then publishes ComLogRdIndex.
    std::array<std::string, kComLogSize> ComLogStrings;
    std::atomic<int32_t> ComLogWrIndex{0};
    std::atomic<int32_t> ComLogRdIndex{0};

    // Guards the slot texts and the dispatch of received frames.
    std::mutex FrameLock;
};
