#pragma once
#include <cstdint>
#include <span>
#include <string>

class TSettingMap;
class TTOLKElement;
class TTOLKObject;

// What the setup dialogs of the presence and light regulators (second generation and the
// four-channel variant) share: object shadows, the device box of base byte 27, the repeater word
// of base bytes 29-31, base byte 39 and the warnings about unexpected configuration lengths.

// Object types by DejTyp(object, true).
inline constexpr int32_t kRegliTypeDimm = 4;
inline constexpr int32_t kRegliTypeDaliAC = 8;
inline constexpr int32_t kRegliTypeRegli1 = 19;
inline constexpr int32_t kRegliTypeRegli2 = 20;
inline constexpr int32_t kRegliTypePir = 67;
inline constexpr int32_t kRegliTypeLight = 83;

inline constexpr int32_t kRegliModeByte = 27;
inline constexpr int32_t kRegliRetrByte = 29;  // 29..31, most significant first
inline constexpr int32_t kRegliBM39Byte = 39;

// Length and as many configuration bytes as the shadow holds (shadow[k] = configuration byte
// k - 1); the length byte saturates at 255.
void RegliShadowIn(const TTOLKObject& obj, std::span<uint8_t> shadow);
// Configuration bytes 1..last from the shadow, as far as the object's configuration and the
// shadow go; byte 0, the message type, stays. The object is marked to write.
void RegliShadowOut(std::span<const uint8_t> shadow, int32_t last, TTOLKObject& obj);

// The caption key of the warning an object of this type and configuration length gives, empty
// when the length is expected (dimmer output, both regulator layouts, PIR, light sensor).
std::string RegliCfgLengthWarning(int32_t type, int32_t length);
// Whether the base, configuration or link memory has not been read as it stands in the device.
bool RegliMemoriesDiffer(const TTOLKElement& element);
// A base-memory byte, `missing` beyond the memory.
uint8_t RegliBaseByte(const TTOLKElement& element, int32_t index, uint8_t missing);

// The device box of base byte 27: manual programming (bits 3..2), manual control (bits 1..0)
// and the visibility index (bits 7..6 minus 1; -1 when none).
struct TRegliDeviceBox {
    bool ManProg = false;
    bool ManControl = false;
    int32_t SearchMode = -1;
};
TRegliDeviceBox RegliDeviceBoxOf(uint8_t modeByte);
// Byte 27 as OK writes it: each switch as 01 (on) or 10 (off), the visibility index plus 1 on top.
uint8_t RegliModeByte(const TRegliDeviceBox& box);
// Base bytes 29..31 read big-endian into bits 23..0 (0 where missing).
int32_t RegliRetrWord(const TTOLKElement& element);
// Writes byte 27 and the repeater word into bytes 29..31 (as far as the base memory goes) and
// marks the base memory to write when an option changed: options that read as they were keep
// their bytes (KeepOptionsLeft).
void RegliWriteDeviceBox(TTOLKElement& element, uint8_t modeByte, int32_t retrWord);
// The repeater list's factory entry: the device's own repeater text and the "factory" word.
std::string RegliRetrFactoryText(TTOLKElement& element);

// Base byte 39: bit 6 kept from the old byte, bits 0..5 the PIR off-time index (-1: none
// selected), bit 7 when the LED is not prolonged after start.
uint8_t RegliBM39Value(uint8_t oldByte, int32_t offTimeIndex, bool ledStartOff);
// Where the device box, the repeater word and byte 39 lie in the base memory: byte 27's three
// options, the repeater switch of byte 29 (bits 7-6 with bits 1-0), the repeater group and choice
// of bytes 30-31, and byte 39's off time and LED option as the dialog reads the off time
// (`offTimeIndex`, -1 none) and writes the byte back.
TSettingMap RegliDeviceBoxSettings(int32_t (*offTimeIndex)(uint8_t byte39));

// Writes byte 39 and marks the base memory, only when the base memory holds it.
void RegliWriteBM39(TTOLKElement& element, uint8_t value);

// A warning box of a regulator dialog. Each argument is a language key unless it begins with a
// blank; an empty caption gives the dialog's caption, an empty text "!".
void RegliShowWarning(const TTOLKElement* element, const std::string& formCaption, const std::string& captionKey,
                      const std::string& textKey);
