#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "core/model/memory_image.h"
#include "core/model/retranslator_value.h"

class TSettingMap;

// How the setup dialogs of the transmitter families read and write the device settings kept in
// the configuration byte 1 of an object and in base memory bytes 27 and 29-31.

// Bits of an object's configuration byte 1.
inline constexpr uint8_t kObjCfgRepeat = 0x04;     // inputs: send each message twice
inline constexpr uint8_t kObjCfgAck = 0x08;        // inputs: ask for an acknowledgement
inline constexpr uint8_t kObjCfgSendState = 0x10;  // send state changes
inline constexpr uint8_t kObjCfgKeepOutput = 0x20; // outputs: keep the state over a power failure

// Base memory bytes of the device settings.
inline constexpr int32_t kBaseModeByte = 27;
inline constexpr int32_t kBaseRetrActiveByte = 29;
inline constexpr int32_t kBaseRetrGroupByte = 30;
inline constexpr int32_t kBaseRetrSlotByte = 31;

// Items of the search visibility list: visible permanently, invisible, visible temporarily.
inline constexpr int32_t kSearchItems = 3;

// A base memory byte; 0 when the image does not hold it (a device may report a base memory
// shorter than the settings bytes).
uint8_t BaseByte(const TTOLKMem& base, int32_t index);
// Writes a base memory byte the image holds; false (nothing changed) when it holds none there.
bool SetBaseByte(TTOLKMem& base, int32_t index, uint8_t value);

// Byte 27: manual control in bits 0-1 and manual programming in bits 2-3 (1 on, 2 off), the
// search visibility item + 1 in bits 6-7.
struct TModeByte {
    bool ManualControl = true;
    bool ManualProg = true;
    // 0 to kSearchItems - 1; -1 when the byte holds none (bits 6-7 zero).
    int32_t SearchItem = 0;
};
TModeByte DecodeModeByte(uint8_t value);
// Always with manual control on, as the setup dialogs write it; search item -1 (none chosen)
// leaves bits 6-7 zero.
uint8_t EncodeModeByte(bool manualProg, int32_t searchItem);
// With manual control as given and bits 4-5 zero; search item -1 (none chosen) leaves bits 6-7 zero.
uint8_t EncodeModeByte(bool manualControl, bool manualProg, int32_t searchItem);

// Byte 29: the repeater on ($42) or off ($82).
bool DecodeRetrActive(uint8_t value);
uint8_t EncodeRetrActive(bool active);


// The device settings of base bytes 27 and 29-31 together.
struct TBaseSetup {
    TModeByte Mode;
    bool RetrActive = false;
    // None: automatic.
    std::optional<TRetrSetting> Retr;
};
TBaseSetup ReadBaseSetup(const TTOLKMem& base);
// Writes bytes 27 and 29-31 as far as the image holds them and marks the image changed where its
// bytes changed (an image without byte 27 is left alone). An option shown as it was loaded keeps
// its bits (KeepOptionsLeft).
void WriteBaseSetup(TTOLKMem& base, bool manualProg, int32_t searchItem, bool retrActive,
                    const std::optional<TRetrSetting>& retr);
// After a setup wrote bytes 27 and 29-31 over the bytes it loaded (`before`): the options left
// as they were keep their bytes (KeepOptionsLeft), and the memory is marked changed where the
// setup changed any byte; an OK that changes nothing marks nothing.
void MarkBaseSetupWritten(TTOLKMem& base, const std::vector<uint8_t>& before);

// How a setup writes the repeater of bytes 29-31.
enum class TRetrWrite {
    // Byte 29 whole as on or off, bytes 30-31 as the group and repeater chosen.
    Whole,
    // Through the repeater box and list, each setting its own bits of the three bytes.
    Choice,
};

// How a setup writes the options of bytes 27 and 29-31.
enum class TOptionsWrite {
    // All options in its own form, then each option that still reads as loaded gets its bits
    // back (KeepOptionsLeft): manual control and programming read from one bit each.
    KeepingOthers,
    // Each control writes its own field whole as it is clicked (manual control and programming
    // checked only as 01) and leaves the rest.
    FieldAsClicked,
};

// Byte 27's settings as the setups read and write them: manual control, manual programming,
// bits 4-5 and the search item.
TSettingMap BaseModeSettings(TOptionsWrite how = TOptionsWrite::KeepingOthers);
// Where the setups keep these settings, each one setting: byte 27's (BaseModeSettings); the
// repeater switch and its entry (automatic when bytes 30-31 are both zero), as the setup writes
// them.
TSettingMap BaseSetupSettings(TRetrWrite retr = TRetrWrite::Whole, TOptionsWrite how = TOptionsWrite::KeepingOthers);
