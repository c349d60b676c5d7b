#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/counter_formats.h"

class TTOLKElement;
class TTOLKObject;
struct TTOLKMem;

// The pulse counter setup dialog's own copies of the two object configurations, the changes
// its controls make in them, what its controls show, and how OK writes them back.

// One object's configuration as the dialog keeps it: at most 15 bytes.
struct TCounterRow {
    static constexpr size_t kMaxBytes = 15;
    uint8_t Length = 0;
    std::array<uint8_t, kMaxBytes> Cfg{};
    // A meter template was loaded into the row since it was taken from the configuration: every
    // setting of the row is then the template's or one chosen after it, whatever the row held.
    bool Preset = false;

    static TCounterRow Of(const std::vector<uint8_t>& cfg);
    std::vector<uint8_t> Bytes() const { return std::vector<uint8_t>(Cfg.begin(), Cfg.begin() + Length); }
    uint8_t At(int32_t i) const { return i >= 0 && i < Length ? Cfg[static_cast<size_t>(i)] : 0; }
    void Set(int32_t i, uint8_t v) {
        if (i >= 0 && i < Length) Cfg[static_cast<size_t>(i)] = v;
    }
    int32_t Mode() const { return Length > kCntCfgMode ? (Cfg[kCntCfgMode] >> kCntModeShift) & kCntModeBits : 0; }
    void SetMode(int32_t F) {
        constexpr int32_t bits = kCntModeBits << kCntModeShift;
        Set(kCntCfgMode, static_cast<uint8_t>((At(kCntCfgMode) & ~bits) | ((F & kCntModeBits) << kCntModeShift)));
    }
};
using TCounterRows = std::array<TCounterRow, 2>;

// Controls of an object's settings group by tag (the group tag adds 100 per object).
enum TCounterControl : int32_t {
    ccName = 10,
    ccMode = 20,
    ccGate = 21,
    ccOutput = 22,
    ccRatio = 23,
    ccPrefix = 24,
    ccUnit = 25,
    ccTransmission = 26,
    ccRepeat = 27,
    ccAck = 28,
};

// Lock bits of an object in the template word: bit 0 the mode, bit 1 the gate, bit 2 output
// and ratio, bit 3 prefix and unit.
inline int32_t CounterLockBits(uint16_t wizard, int32_t obj) { return (wizard >> (8 + 4 * obj)) & 0x0F; }

// The change a combo (its selected item's data `v`, negative for none) or a check box makes in
// the row. The ratio combo is not handled here (its text is parsed after a pause).
void ApplyCounterControl(TCounterRow& row, int32_t control, int32_t v, bool checked);

// "IN1" or "IN2": the input an object counts, and the gate input (the one it does not count).
std::string CounterInputName(int32_t input);
int32_t CounterOwnInput(int32_t obj);
int32_t CounterCountedInput(int32_t obj, int32_t F);
int32_t CounterGateInput(int32_t obj, int32_t F);

// What one combo or box of an object's settings group shows.
struct TCounterComboView {
    int32_t Data = -1;  // the item to select, -1 for none
    bool Enabled = false;
    bool Visible = true;
};
struct TCounterObjView {
    TCounterComboView Mode, Gate, Output, Ratio, Prefix, Unit, Transmission;
    bool Repeat = false;
    bool Ack = false;
    bool TxBoxesVisible = false;
    // The gate input (1 or 2) the gate items name; 0 while the object does not count.
    int32_t GateInput = 0;
    float RatioValue = 0;
};
TCounterObjView CounterObjView(int32_t obj, const TCounterRow& row, int32_t locks);

// Copies the row into the object's configuration: only the bytes the row holds, the further
// bytes of a longer configuration are kept. The configuration is then to be written (16). A
// template loaded into the row goes with a change a read lays over the device's configuration:
// there the template is loaded as well, also where the configuration it was made on held it.
void WriteCounterRow(TTOLKObject& object, const TCounterRow& row);

// Base memory bytes of the dialog: 27 (manual control and programming, search), 29-31 the
// repeater value (most significant first), 38-39 the template word (least significant first).
inline constexpr int32_t kCntBaseWizard = 38;
uint16_t ReadCounterWizard(const TTOLKMem& base);
int32_t ReadRetrCfgData(const TTOLKMem& base);
// With `templateLoaded` (a template was loaded into the rows), a base never read takes the template
// word whatever it holds, as the rows take the template's bytes.
void WriteCounterBase(TTOLKMem& base, bool manualControl, bool manualProg, int32_t searchItem, int32_t retrCfgData,
                      uint16_t wizard, bool templateLoaded);
