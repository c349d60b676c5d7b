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

// Param bits of the shutter actions: which parts of a link the action uses.
inline constexpr int32_t kRollParamDelay = 0x01;      // bytes 10-11
inline constexpr int32_t kRollParamSteps = 0x02;      // initial stepping allowed
inline constexpr int32_t kRollParamByTime = 0x04;     // control by time allowed
inline constexpr int32_t kRollParamTime = 0x08;       // travel time, bytes 12-13
inline constexpr int32_t kRollParamRevers = 0x10;     // reverse run, byte 14
inline constexpr int32_t kRollParamByPos = 0x20;      // control by position allowed
inline constexpr int32_t kRollParamOpen = 0x40;       // open position and tilt, bytes 12-13
inline constexpr int32_t kRollParamClose = 0x80;      // close position and tilt, bytes 14-15

// The shutter link editor without its controls: which channels a link moves, the action, by
// time (delay, travel time, reverse run, initial stepping) or to positions (open and close
// position and tilt), and the link flags (record bytes 3 and 7-15). Times are counts of 0.05 s,
// positions and tilts counts of 0.5 % (200 = fully open). The dialog shows the fields and calls
// the handlers; the rules live here.
class TRollSensModel {
public:
    static constexpr int kItems = 13;
    static constexpr int kOutputs = 4;
    static constexpr int32_t kMaxTime = 65535;
    static constexpr int32_t kMaxRevers = 255;
    static constexpr int32_t kMaxLevel = 200;
    static constexpr int32_t kDefaultTime = 3600;  // 180 s

    // The action table, item by item.
    static const std::array<TSensSet, kItems>& Actions();
    // The entry of an action code, null when no action has it.
    static const TSensSet* ActionOfCode(uint8_t code);
    // The language key of the caption of an item ("ObjRoll/TxFnc/TxFnc" + the code in hex).
    static std::string CaptionKey(int item);

    // The values the dialog edits, each in an edit with spin buttons.
    enum class TParam { Time, ReversTime, Delay, OpenPos, OpenIncl, ClosePos, CloseIncl };
    static constexpr int kParams = 7;

    // Before the transmitter panel: the output boxes of the record's owner.
    void Prepare(TTOLKElement& Prvek);
    // The record's flags, action, outputs and values (defaults where the record has none).
    void Load(const TTOLKTxRec& TxRec);
    // The transmitter panel reported its input kinds and presses.
    void SensChanged(int32_t ASensInputType, int32_t ASensBtns);
    // Enables the items the transmitter allows; the selected item, when enabled, becomes the action.
    void UpdateActions();
    void ActionGroupClick(int item);
    bool CanApply() const;
    // Which tabs, groups and edits the action shows, and OK.
    void ShowParams();

    // Whether an edit (with its spin buttons or bar) is shown and enabled.
    bool ParamUsed(TParam p) const;
    int32_t Value(TParam p) const;
    // The edit's text: times with hundredths and no unit, positions and tilts as percent with one
    // decimal (the user's decimal separator).
    std::string ParamText(TParam p) const;
    // Takes a typed value: times in counts of 0.05 s (the travel time at least one), positions
    // and tilts as percent in half percents; a value beyond what the field holds is kept at the
    // nearest and said, a text that cannot be read leaves the value.
    TTypedOutcome TakeParam(TParam p, std::string_view text);
    void Spin(TParam p, bool up);
    // A track bar stands at 200 minus its value.
    int32_t BarPosition(TParam p) const { return kMaxLevel - Value(p); }
    void BarChanged(TParam p, int32_t position);
    void TabChanged(int tabIndex);
    void OutputClick(int box, bool checked);

    // Writes bytes 3 (flags) and 7-15 of a 16-byte record's data; an action must be chosen.
    void Write(uint8_t* data) const;

    // ---- what the dialog shows ----
    std::array<bool, kItems> ItemEnabled{};
    int Selected = -1;  // the selected item, -1 none
    const TSensSet* CurSensSet = nullptr;
    std::array<TLinkFlagBox, kOutputs> Outputs{};
    std::array<std::string, kOutputs> OutputNames{};
    int ChCount = 0;
    bool OneObject = false;
    TLinkEditorFlags Flags;
    TLinkFlagBox StartStepBox;
    bool TabsVisible = false;
    int TabCount = 0;
    int TabTag = 0;  // 0: the first tab is by time; 1: the only tab is by position
    int TabIndex = 0;
    bool TimeGroupVisible = false;
    bool OpenGroupVisible = false;
    bool CloseGroupVisible = false;
    bool OKEnabled = false;

    // ---- the values ----
    int32_t DelayIndex = 0;
    int32_t TimeIndex = kDefaultTime;
    int32_t ReversTimeIndex = 0;
    int32_t OpenPos = kMaxLevel, OpenIncl = kMaxLevel, ClosePos = 0, CloseIncl = 0;
    bool ZadaniPolohou = false;  // control by position
    int32_t SensInputType = 0x7F00FFFF;
    int32_t SensBtns = 15;

private:
    int32_t Param() const { return CurSensSet ? CurSensSet->Param : 0; }
    int32_t& Ref(TParam p);
};
