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

// Param bits of the first-generation dimmer actions: which time, level and ramp fields an action uses.
inline constexpr int32_t kDimmParamTimer = 0x001;
inline constexpr int32_t kDimmParamDelay = 0x002;
inline constexpr int32_t kDimmParamMaxTime = 0x004;
inline constexpr int32_t kDimmParamAddTime = 0x008;
inline constexpr int32_t kDimmParamLevel = 0x010;       // editable, at least 1
inline constexpr int32_t kDimmParamLevel2 = 0x020;      // the reduced level after the timer
inline constexpr int32_t kDimmParamPresetRamp = 0x040;  // the channel's own ramp
inline constexpr int32_t kDimmParamUserRamp = 0x080;    // a ramp of the link's own
inline constexpr int32_t kDimmParamLevelKept = 0x100;   // written as it stands, not edited

// The link editor of first-generation dimmers and gateways without its controls: which outputs a
// link drives, the action, its level, timer or delay (maximum and added time for the ADDTIMER
// actions), the reduced level after the timer, the ramp, and the link flags (record bytes 3 and
// 7-15). Levels count 0.5 %, times tenths of a second. The dialog mirrors the fields into its
// controls and calls the handlers; every rule lives here.
class TDimmSensModel {
public:
    static constexpr int kItems = 12;
    static constexpr int kOutputs = 4;
    static constexpr int kRampCodes = 16;
    static constexpr int32_t kMaxLevel = 200;
    static constexpr int32_t kMaxTimer = 0x3FFFFF;  // 22 bits
    static constexpr int32_t kMax16 = 0xFFFF;
    static constexpr int32_t kMinMaxTime = 100;
    static constexpr int32_t kMinAddTime = 20;
    static constexpr int32_t kDefaultTimer = 1800;
    static constexpr int32_t kDefaultMaxTime = 36000;
    static constexpr int32_t kDefaultAddTime = 9000;
    static constexpr int32_t kDefaultLevel2 = 40;
    // The input kinds and presses assumed until the transmitter's panel reports.
    static constexpr int32_t kStartInputType = 0x7F00FFFF;
    static constexpr int32_t kStartBtns = 15;

    static const std::array<TSensSet, kItems>& Actions();
    // The action of a code, null when no action has it.
    static const TSensSet* ActionOfCode(int32_t code);
    // The language key of an item's caption ("ObjDimm/TxFnc/TxFnc" and the code in two hex digits).
    static std::string CaptionKey(int item);
    // A level as text: 0.5 % steps with one decimal ("75.0 %").
    static std::string LevelText(int32_t level);
    // The reduced level's text: "- %" for none.
    static std::string Level2Text(int32_t level);
    // A time field's text: seconds with one decimal, no unit.
    static std::string TimeText(int32_t tenths);
    // The ramp lists' entry of a rise or decay code 0..15 ("<0,5" .. "5:00", seconds without a unit).
    static std::string RampText(int code);

    // The output boxes of the record's owner, the channel's ramp and low-level time, then the
    // record's flags, outputs, action, level, times, reduced level and ramp.
    void Load(TTOLKElement& Prvek, const TTOLKTxRec& TxRec);
    // The transmitter panel reported its input kinds and presses.
    void SensChanged(int32_t ASensInputType, int32_t ASensBtns);
    // An action radio or an output box was clicked (Selected and the boxes hold the new values).
    void UpdateActions();
    bool CanApply() const;

    // Takes a typed time field (timer or maximum time; delay or added time, as the action says),
    // rounded to tenths: a time beyond what the field holds is kept at the nearest and said, a
    // text that is no time leaves it; a disabled field is not taken. The times are shown again.
    TTypedOutcome TakeTimer(std::string_view text);
    TTypedOutcome TakeDelay(std::string_view text);
    void TimeSpin(bool up);
    void DelaySpin(bool up);
    void LevelBarChange(int32_t position);
    void Level2BarChange(int32_t position);
    void Level2CheckBoxClick(bool checked);
    // The preset (false) or user ramp radio was chosen.
    void RampRadioClick(bool user);
    // An entry of the rise or decay list was chosen.
    void RiseChange(int code);
    void DecayChange(int code);

    // Writes bytes 3 (flags) and 7-15 of a 16-byte record's data; an action must be chosen.
    void Write(uint8_t* data) const;

    // ---- the action and the outputs ----
    std::array<bool, kItems> ItemEnabled{};
    int Selected = -1;  // the checked item, -1 none
    const TSensSet* CurSensSet = nullptr;
    std::array<TLinkFlagBox, kOutputs> Outputs{};
    std::array<std::string, kOutputs> OutputNames{};
    TLinkEditorFlags Flags;
    int32_t SensInputType = kStartInputType;
    int32_t SensBtns = kStartBtns;

    // ---- the values ----
    int32_t TimeIndex = 0;
    int32_t DelayIndex = 0;
    int32_t MaxTimeIndex = 0;
    int32_t AddTimeIndex = 0;
    int32_t Time2Index = 0;  // the channel's low-level time, shown only
    int32_t RiseIndex = 0;
    int32_t DecayIndex = 0;
    int32_t Level2Index = 0;
    int32_t LevelRemembered = 0;  // the level last chosen, taken again when an action wants one
    // The channel's own ramp (first channel's configuration byte 3: rise high, decay low).
    int32_t PresetRise = 0;
    int32_t PresetDecay = 0;

    // ---- what the controls show ----
    struct TEditView {
        bool Enabled = false;
        std::string Text;
        const char* CaptionKey = "";
    };
    TEditView TimerEdit, DelayEdit;
    int32_t LevelPosition = 0;
    bool LevelEnabled = false;
    bool Level2Checked = false;
    bool Level2BoxEnabled = false;
    int32_t Level2Position = 0;
    bool Level2Enabled = false;  // the reduced-level bar, its labels and the low-time label
    std::string Time2Text = "-";
    bool UserRamp = false;     // the user ramp radio is chosen
    bool PresetRamp = false;   // the preset ramp radio is chosen (neither: the record's layout is foreign)
    bool PresetRampEnabled = false;
    bool UserRampEnabled = false;
    bool RampListsEnabled = false;
    int32_t RiseShown = 0;
    int32_t DecayShown = 0;
    bool OKEnabled = false;

private:
    int32_t Param() const { return CurSensSet ? CurSensSet->Param : 0; }
    bool Has(int32_t bit) const { return (Param() & bit) != 0; }
    void ShowTimes();
    void ShowLevel();
    // The reduced level, the ramp radios and the ramp lists as the action and the tick allow.
    void ShowLevel2AndRamps();
    void ShowRamps();
};
