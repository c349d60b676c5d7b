#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class TTOLKElement;

// Layout of the 32-byte label slots of a device's name memory: byte 0 flags, with a
// placement bytes 1-7 the placement and the text area from byte 8, else the text area
// from byte 1; with the code-page flag the text area starts with the code-page byte.
inline constexpr int kNameSlotSize = 32;
inline constexpr uint8_t kNameFlagPlace = 0x20;
inline constexpr uint8_t kNameFlagCodePage = 0x02;
// Code-page byte values: 1 UTF-8, 226..234 the Windows code pages 1250..1258.
inline constexpr uint8_t kCodePageByteUtf8 = 1;
inline constexpr int kCodePageByteOffset = 1024;
// Bytes a slot's text area holds (code-page byte included): without and behind a placement.
inline constexpr int kLabelRoom = kNameSlotSize - 1;
inline constexpr int kLabelRoomWithPlace = kNameSlotSize - 8;

// A label in the form stored in a slot.
struct EncodedLabel {
    uint8_t codePageByte = 0;  // 0: no code-page byte, the bytes are in the system code page
    std::string bytes;
};

// Chooses the code page a label is stored in and converts it: the first of the Windows
// code pages 1250..1257 that holds the text unchanged (and needs no $FF byte, which would
// end the label), else UTF-8. Windows-1250 on a system whose code page it is, and an
// empty text, get no code-page byte.
EncodedLabel EncodeLabel(std::string_view utf8);

// Bytes a label takes in a text area as it is stored: its code-page byte and its text.
size_t LabelStoredSize(std::string_view utf8);

// The label of a text area (from the code-page byte when hasCodePageByte, else from the
// first label byte up to the slot end) as UTF-8. The label ends at a 0 or $FF byte.
std::string DecodeLabel(std::span<const uint8_t> textArea, bool hasCodePageByte);

// The longest prefix of `bytes` (at most maxLen) that does not end inside a UTF-8
// character; for other code pages simply min(size, maxLen).
size_t LabelCutLength(std::span<const uint8_t> bytes, size_t maxLen, bool utf8);

// The iconv name of a code-page byte; the system code page for 0 and unknown values.
std::string CodePageOfByte(uint8_t codePageByte);

// The bytes of the text area of the element's slot for LabelID (-1 the device, 0.. an
// object): kLabelRoom without a placement, kLabelRoomWithPlace with one; -1 when the element has
// no usable slot (its name memory not read).
int32_t LabelRoom(const TTOLKElement& element, int32_t LabelID);

// The longest start of a label, in whole characters, that a text area of `room` bytes keeps
// as the label is stored (encoded as EncodeLabel chooses, its code-page byte counted). Broken
// UTF-8 comes back with '?' for each bad byte.
std::string LabelKeptPart(std::string_view utf8, int32_t room);

// Why the label cannot be stored whole as the element's label LabelID (a text for the user);
// empty when it can.
std::string LabelRefusal(const TTOLKElement& element, int32_t LabelID, std::string_view utf8);
