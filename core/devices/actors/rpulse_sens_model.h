#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/setup/link_editor_flags.h"
#include "core/setup/link_editor_sens_set.h"
#include "core/setup/typed_value.h"

class TTOLKElement;
class TTOLKTxRec;

// Param bits of the pulse action.
inline constexpr int32_t kRPulseParamTime = 1;   // bytes 9-11
inline constexpr int32_t kRPulseParamDelay = 2;  // bytes 12-13

// The pulse relay's link editor without its controls: which of the two outputs a link pulses,
// the pulse time and the delay (each typed in tenths of a second or taken from the channel's
// configuration), the only-hold option and the link flags (record bytes 3, 7-13 and the high
// nibble of 15). The dialog shows the fields and calls the handlers; the rules live here.
class TRPulseSensModel {
public:
    static constexpr int kOutputs = 2;
    static constexpr int32_t kMaxDelay = 0xFFFE;
    static constexpr int32_t kAllTime = 0xFFFFFF;  // bytes 9-11: the channel's pulse width
    static constexpr int32_t kAllDelay = 0xFFFF;   // bytes 12-13: the channel's delay
    // The time a link that takes the channel's width starts from when the user clears the preset.
    static constexpr int32_t kDefaultTime = 10;
    // Firmware from which the devices know the only-hold option.
    static constexpr int32_t kOnlyHoldFirmware = 278;
    // The spin buttons step in units of a second of this many counts.
    static constexpr uint32_t kTenthsPerSecond = 10;

    // The one action: the pulse.
    static const TSensSet& Action();
    static std::string CaptionKey() { return "RPulse/Control/Action/A" + std::to_string(Action().Index); }

    // The owner's firmware (refreshed), the output boxes with their names and the configured
    // widths and delays, and the longest pulse; then the record's action, outputs, flags, times
    // and only-hold option.
    void Load(TTOLKElement& Prvek, const TTOLKTxRec& TxRec);
    // The transmitter panel reported its input kinds and presses.
    void SensChanged(int32_t ASensInputType, int32_t ASensBtns);
    // The action item or an output box was clicked (their new states already in the fields).
    void ActionGroupClick() { UpdateActions(); }
    void UpdateActions();
    bool CanApply() const;
    // The preset boxes were clicked: their states are kept.
    void PresetClick(bool timePreset, bool delayPreset);

    // Which outputs the link pulses: 0 output 1 only, 1 output 2 only, 2 both, -1 none.
    int ChosenOutputs() const;
    // Refreshes the views of the time and delay controls.
    void ShowTimes();

    // Takes the typed pulse time (rounded to tenths within 1..TimerMaxIndex) or delay (within
    // 0..kMaxDelay): a time beyond its field's range is kept at the nearest and said, a text that
    // is no time leaves it. A field that is disabled (a preset, no action) is not taken.
    TTypedOutcome TakeTime(std::string_view text);
    TTypedOutcome TakeDelay(std::string_view text);
    void TimeSpin(bool up);
    void DelaySpin(bool up);

    // Writes bytes 3 and 7-13 of a 16-byte record's data, and the high nibble of byte 15 on
    // firmware that knows it; byte 14 and the low nibble of 15 stay. An action must be chosen.
    void Write(uint8_t* data) const;

    // What the dialog shows of the pulse time or the delay.
    struct TTimeView {
        bool PresetEnabled = false;
        bool EditEnabled = false;  // also the label and the spin buttons
        std::string Text;          // empty: no value
    };
    TTimeView TimeView, DelayView;

    TLinkEditorFlags Flags;
    std::array<TLinkFlagBox, kOutputs> Outputs{{{false, false, false}, {false, false, false}}};
    std::array<std::string, kOutputs> OutputNames{};
    TLinkFlagBox OnlyHoldBox{false, true, false};
    bool ItemEnabled = false;
    bool Selected = false;  // the action item
    bool OKEnabled = false;

    const TSensSet* CurSensSet = nullptr;
    bool TimePreset = false;
    bool DelayPreset = false;
    int32_t TimeIndex = kDefaultTime;
    int32_t DelayIndex = 0;
    int32_t TimerMaxIndex = 0;
    // Configured pulse width and delay of output 1, of output 2, and the value common to both
    // (-1 where there is none).
    std::array<int32_t, 3> TimeCfgIndex{-1, -1, -1};
    std::array<int32_t, 3> DelayCfgIndex{-1, -1, -1};
    int32_t FWVer = 0;
    int32_t SensInputType = 0;
    int32_t SensBtns = 0;
};
