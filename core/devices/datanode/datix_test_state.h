#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TTOLKObject;

// What a data node tells about itself: the state image of its data channel, the reply image
// in which it answers a variable read or write or a frame send, and its relays' states. The
// decoders read the images as the session kernel left them on the objects and never past
// their ends; what an image lacks is shown as "?".

// Texts of the data channel's state image (its MemState). The statistics (bytes 7 to 11) are
// sent by firmware 0x0112 and later.
struct TDatixStateTexts {
    std::string Valid;         // byte 0 bits 4-5: "VALID", "INVALID", "INVALID+VALID", "-"
    std::string ObjState;      // byte 0 bits 0-3
    std::string TxFree;        // bytes 1 and 2, free bytes of the transmit buffer
    std::string LastSent;      // template byte 3 with its time byte 5: "3 (1,2 s)", "3 (> 25 s)"
    std::string LastReceived;  // template byte 4 with its time byte 6
    std::string SentBytes;     // bytes 7 and 8 with " bytes"
    std::string ReceivedBytes; // bytes 9 and 10 with " bytes"
    std::string Lock;          // byte 11: "-", "Locked (0,5 s)", "Locked (> 25,5 s)"
    // The same bytes as plain numbers, as the debug rows of older firmware show them.
    std::string LastSentNumber, LastReceivedNumber, TxTimer, RxTimer;
};
TDatixStateTexts DatixStateTexts(std::span<const uint8_t> state);
// Whether the data channel holds a state read from the device: state 8, more than 6 bytes and
// byte 0 bit 7 clear (a set bit 7 marks a reply, not a state).
bool DatixStateValid(const TTOLKObject& data);
// A debug label: the label ("Data.State[]= ", "Data.Cmd[]= " ...), the bytes in hex separated
// by blanks, and " ?" when they are not `known` (a state not read, a command not to be sent).
std::string DatixDebugText(std::string_view label, std::span<const uint8_t> bytes, bool known);

// The reply image of the data channel (its MemSlaveState): byte 1 the variable number (255: a
// frame), byte 2 bits 0-4 the variable type, bytes 3 and 4 the age of the value in tenths of a
// second, the value or frame from byte 5.
struct TDatixReply {
    int32_t Number = 0;
    int32_t VarType = 0;
    int32_t Age = 0;
    std::vector<uint8_t> Value;
    bool IsFrame() const;
};
// The reply of a data channel in state 8 whose reply image has more than 4 bytes.
std::optional<TDatixReply> DatixDecodeReply(const TTOLKObject& data);
// The value as the read edit shows it: DatixVarValueToText in C escapes (codes above 127
// escaped too), "?" when the bytes are fewer than the type needs.
std::string DatixReplyValueText(const TDatixReply& reply);
// The value bytes in hex separated by blanks.
std::string DatixReplyHexText(const TDatixReply& reply);
// "Frame: \"", the frame as escaped text, "\"", CR LF and the frame in hex.
std::string DatixFrameReplyText(const TDatixReply& reply);
// "Oldtime: " and the age with " x 0,1s".
std::string DatixReplyAgeText(const TDatixReply& reply);
// A hex text shortened to `maxChars` characters (the full text goes into the hint).
std::string DatixShortHex(const std::string& hex, size_t maxChars);
inline constexpr size_t kDatixHexLabelChars = 38;
inline constexpr size_t kDatixFrameHexChars = 56;

// A relay's state: bit 0 of byte 0, when the relay is read (state 8) and the image has more
// than one byte.
std::optional<bool> DatixRelayOn(const TTOLKObject& relay);
