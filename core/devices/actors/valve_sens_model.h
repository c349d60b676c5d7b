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

// Param bits of the valve actions: which level and time fields an action uses.
inline constexpr int32_t kValveParamLevel = 0x01;
inline constexpr int32_t kValveParamTimer = 0x02;
inline constexpr int32_t kValveParamDelay = 0x04;
inline constexpr int32_t kValveParamLevelStep = 0x08;
inline constexpr int32_t kValveParamMaxTimer = 0x10;
inline constexpr int32_t kValveParamAddTime = 0x20;
inline constexpr int32_t kValveParamLevel2 = 0x40;      // the reduced level after the timer
inline constexpr int32_t kValveParamLevel2Time = 0x80;  // the reduced level has its own duration

// The valve link editor without its controls: which outputs a link drives, the action, the output
// level (or level step), the timer, delay or added time, the reduced level taken when the timer
// runs out and its duration, and the link flags (record bytes 3 and 7-15). Levels count 0.5 %,
// times tenths of a second. The dialog mirrors the fields into its controls and calls the
// handlers; every rule lives here.
class TValveSensModel {
public:
    static constexpr int kItems = 15;
    static constexpr int kOutputs = 4;
    static constexpr int32_t kMaxLevel = 200;
    static constexpr int32_t kMaxTimer = 0x3FFFFF;  // 22 bits
    static constexpr int32_t kMax16 = 0xFFFF;
    static constexpr int32_t kMinMaxTimer = 100;
    static constexpr int32_t kMinAddTime = 20;
    static constexpr int32_t kMinTime2 = 10;
    static constexpr int32_t kDefaultTimer = 6000;
    static constexpr int32_t kDefaultMaxTimer = 36000;
    static constexpr int32_t kDefaultAddTime = 9000;
    static constexpr int32_t kDefaultLevel2 = 100;
    static constexpr int32_t kDefaultLevelStep = 20;
    // The input kinds and presses assumed until the transmitter's panel reports.
    static constexpr int32_t kStartInputType = 0x7F00FFFF;
    static constexpr int32_t kStartBtns = 15;

    static const std::array<TSensSet, kItems>& Actions();
    // The action of a code, null when no action has it.
    static const TSensSet* ActionOfCode(int32_t code);
    // The language key of an item's caption ("TxFnc" and the code in two hexadecimal digits).
    static std::string CaptionKey(int item);
    // A level as text: 0.5 % steps with one decimal ("75.0 %").
    static std::string LevelText(int32_t level);
    // A time field's text: seconds with one decimal, no unit.
    static std::string TimeText(int32_t tenths);

    // Before the transmitter panel: the output boxes of the record's owner and channel 1's level
    // limits; then the record's flags, outputs, action, levels and times.
    void Load(TTOLKElement& Prvek, const TTOLKTxRec& TxRec);
    // The record is loaded and the panel built: the parameter fields are shown from now on.
    void EndLoad() {
        ParamsTag = 0;
        ShowParams();
    }
    // The transmitter panel reported its input kinds and presses.
    void SensChanged(int32_t ASensInputType, int32_t ASensBtns);
    // An action radio or an output box was clicked (Selected and the boxes hold the new values).
    void UpdateActions();
    bool CanApply() const;
    // Refreshes what the parameter fields show; nothing while the dialog fills them.
    void ShowParams();

    // Takes a typed time field (timer or maximum time; delay or added time; the reduced level's
    // time, as the action says), rounded to tenths: a time beyond what the field holds is kept at
    // the nearest and said, a text that is no time leaves the value (the text stays for the user
    // to mend). A disabled field, or one taken while the dialog fills them, is not taken.
    TTypedOutcome TakeTimer(std::string_view text);
    TTypedOutcome TakeDelay(std::string_view text);
    TTypedOutcome TakeTime2(std::string_view text);
    void TimerSpin(bool up);
    void DelaySpin(bool up);
    void Time2Spin(bool up);
    void LevelBarChange(int32_t position);
    void Level2BarChange(int32_t position);
    void Level2CheckBoxClick(bool checked);
    void Level2notimeCheckBoxClick(bool checked);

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
    int32_t MinLevel = 0;
    int32_t MaxLevel = kMaxLevel;

    // ---- the values ----
    int32_t LevelIndex = kMaxLevel;
    int32_t LevelDeltaIndex = kDefaultLevelStep;
    int32_t Level2Index = kDefaultLevel2;
    bool Level2Used = false;
    bool Timer2Used = true;
    int32_t TimeIndex = kDefaultTimer;
    int32_t MaxTimeIndex = kDefaultMaxTimer;
    int32_t DelayIndex = 0;
    int32_t AddTimeIndex = kDefaultAddTime;
    int32_t Time2Index = kDefaultTimer;

    // ---- what the parameter fields show (ShowParams) ----
    // The guard of the parameter group: above 0 while the dialog fills it, its handlers idle.
    int32_t ParamsTag = 0;
    struct TEditView {
        bool Enabled = false;
        bool Visible = false;
        std::string Text;
        const char* CaptionKey = "";
    };
    int32_t LevelBarPosition = 0;
    bool LevelBarEnabled = false;
    bool LevelRangeMarked = true;
    const char* LevelCaptionKey = "Valve/Control/Level";
    TEditView TimerEdit, DelayEdit, Time2Edit;
    bool DelaySpinVisible = false;
    bool Level2UseVisible = false;
    bool Level2KeepVisible = false;
    bool Level2KeepEnabled = false;
    bool Level2KeepChecked = false;
    bool Level2PanelVisible = false;
    bool OKEnabled = false;

private:
    int32_t Param() const { return CurSensSet ? CurSensSet->Param : 0; }
    bool Has(int32_t bit) const { return (Param() & bit) != 0; }
    bool Level2InUse() const { return Has(kValveParamLevel2) && Level2Used; }
    bool DelayIsDelay() const { return Has(kValveParamDelay) && !Level2InUse(); }
};
