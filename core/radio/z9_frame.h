#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/platform/date_time.h"

// Driver state of a transceiver driver.
enum TDRVSTATE : uint8_t {
    dstNone = 0,
    dstCreated = 1,
    dstOpening = 2,
    dstIdentifying = 3,
    dstOpened = 4,
    dstClosing = 5,
    dstClosed = 6,
    dstError = 7,
    dstTerminated = 8,
};

std::string DrvStateToStr(int32_t state);

// Frame slots 1..7 and their type characters, in slot order.
inline constexpr int32_t kFrameSlotCount = 7;
inline constexpr std::string_view kFrameTypes = "SM*#<>}";
inline constexpr int32_t kRegisterSlot = 1;
inline constexpr int32_t kRadioSlot = 3;

// Type character of slot 1..7 ('?' otherwise) and the slot of a type character (0 when unknown).
char FrameTypeOfSlot(int32_t slot);
int32_t FrameSlotOfType(char type);

// Out-slot states; the in side uses kFrameFree, kFrameRx and kFrameOff.
inline constexpr int32_t kFrameOff = -1;
inline constexpr int32_t kFrameFree = 0;
inline constexpr int32_t kFrameWait = 1;
inline constexpr int32_t kFrameSend = 2;
inline constexpr int32_t kFrameBusy = 3;
inline constexpr int32_t kFrameLock = 4;
inline constexpr int32_t kFrameRx = 10;

// One frame slot. The state fields hand the slot from one thread to the other: the side
// that fills the slot writes its payload first and publishes the state last (release); the
// other side reads the state (acquire) before the payload. The text fields are only touched
// under the record's FrameLock or by the side that holds the slot.
struct Z9Frame {
    std::string OutFrameData;
    std::atomic<int32_t> OutFrameState{kFrameFree};
    std::atomic<uint32_t> OutFrameLastChange{0};
    std::atomic<uint32_t> OutFrameRxTime{0};
    std::atomic<int32_t> OutFrameCounter{0};
    std::atomic<int32_t> OutFrameTag{0};
    std::atomic<int32_t> OutReplyTimeMax{0};
    std::atomic<int32_t> OutReplyTimeMin{0};
    std::atomic<int32_t> OutReplyTimeLast{0};
    std::string InFrameData;
    std::atomic<int32_t> InFrameState{kFrameFree};
    std::atomic<uint32_t> InFrameLastChange{0};
    std::atomic<uint32_t> InFrameRxTime{0};
    std::string InFrameNextData;
    std::atomic<TDateTime> ControlRqTime{0.0};
    std::atomic<char> ControlFrame{' '};
    std::atomic<int32_t> ControlCounter{0};
};

// Frame syntax shared by the program and the transceiver.
inline constexpr char kFrameStart = ':';
inline constexpr char kFrameEnd = '\r';
inline constexpr size_t kMaxPayloadDigits = 250;

// Value of the hex pair at `pos`, or -1 when either character is not a hex digit or missing.
int32_t HexPairValue(std::string_view text, size_t pos);
// Two upper-case hex digits of the low byte of `value`.
std::string HexByte(uint32_t value);

// Checks a payload to be written: 0 when it is 2..250 hex digits, even in number;
// -2 for a wrong length, -3 for a pair that is not hex.
int32_t CheckPayload(std::string_view payload);
// The checksum byte of a payload (two's complement of the byte sum); the payload must be valid.
uint8_t PayloadChecksum(std::string_view payload);
// ':' type payload checksum CR for a valid payload (see CheckPayload).
std::string ComposeDataFrame(char type, std::string_view payload);
// ':' type control CR.
std::string ComposeControlFrame(char type, char control);

// Validates the first `length` characters of `frame` (length counts the CR). 0 valid data
// frame; -1 bad hex or checksum; -2 length 5; -3 no ':' first; -4 too short; the control
// character for '!', '.', '?' or '@'; another control character + 256; the type
// character + 512 for an even length.
int32_t ValidateFrame(std::string_view frame, int32_t length);
