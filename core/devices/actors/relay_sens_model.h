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

// What OK does to the times of an action of the relay link editor.
enum class TRelayTimesOnOK {
    ZeroTimer,              // timer := 0
    ZeroTimerAndDelay,      // timer := 0, delay := 0
    DefaultTimer,           // a zero timer becomes 600 s
    ZeroDelayDefaultTimer,  // delay := 0, a zero timer becomes 600 s
    FixedDelay1300,         // delay := 0x1300
    FixedDelay4402,         // delay := 0x4402, extension := 0xFF02
};

// Param bits of the relay actions.
inline constexpr int32_t kRelayParamTimer = 1;
inline constexpr int32_t kRelayParamDelay = 2;
inline constexpr int32_t kRelayParamAddTimer = 4;  // the timer is the maximum, the delay the added time

// One action of the relay link editor.
struct TRelayAction {
    TSensSet Set;
    TRelayTimesOnOK OnOK;
};

// The relay link editor without its controls: which outputs a link switches, the action, its
// timer and delay, and the link flags (record bytes 3 and 7-15). The dialog shows the fields and
// calls the handlers; the rules live here.
class TRelaySensModel {
public:
    static constexpr int kItemsAlways = 12;  // items 0-11 on every device
    static constexpr int kItemsMax = 15;     // items 12-14 only on family 0xBC
    static constexpr int32_t kFamilyWithExtraItems = 0xBC;
    static constexpr int32_t kMaxTimer = 0xFFFFFE;
    static constexpr int32_t kMaxDelay = 0xFFFE;
    static constexpr int32_t kDefaultTimer = 6000;  // 600 s

    static const std::array<TRelayAction, kItemsMax>& Actions();
    // The language key of an item's caption ("Action/A<n>").
    static std::string CaptionKey(int item);
    // Whether a device shows the only-hold box: its ID masked with 0xFF8000 and its firmware.
    static bool OnlyHoldShown(int32_t maskedID, int32_t FWVer);

    // Before the transmitter panel: the items, the only-hold box and the output boxes of the
    // record's owner (its firmware parameters refreshed).
    void Prepare(TTOLKElement& Prvek);
    // After the panel's first report: flags, times, action and outputs from the record; then the
    // action rules and the OK rule.
    void Load(const TTOLKTxRec& TxRec);
    // The transmitter panel reported its input kinds and presses.
    void SensChanged(int32_t ASensInputType, int32_t ASensBtns);
    // The action group or an output box was clicked.
    void ActionGroupClick() { UpdateActions(); }
    void UpdateActions();
    bool CanApply() const;

    // Texts of the time edits.
    std::string TimerText() const;
    std::string DelayText() const;
    // Takes a typed timer or delay: its tenths, truncated towards zero; a time beyond the field's
    // range is kept at the nearest it holds and said, a text that is no time leaves it. Where OK
    // turns a zero timer into the default one, a zero (or less) typed is kept as that default.
    TTypedOutcome TakeTimer(std::string_view text);
    // Whether OK of the selected action stores the default timer for a zero one.
    bool ZeroTimerIsDefault() const;
    // The lowest timer a step reaches.
    int32_t ShortestTimer() const;
    TTypedOutcome TakeDelay(std::string_view text);
    void TimerSpin(bool up);
    void DelaySpin(bool up);

    // Writes bytes 3 (flags) and 7-15 of a 16-byte record's data; the selected action must exist.
    void Write(uint8_t* data);

    int ItemCount = kItemsAlways;
    std::array<bool, kItemsMax> ItemEnabled{};
    int Selected = -1;  // the selected item, -1 none
    bool TimerEnabled = false;
    bool DelayEnabled = false;
    const char* TimerLabelKey = "Control/TimeSettings/Timer";
    const char* DelayLabelKey = "Control/TimeSettings/Delay";
    bool OKEnabled = false;

    TLinkEditorFlags Flags;
    std::array<TLinkFlagBox, 8> Outputs{};
    std::array<std::string, 8> OutputNames{};
    TLinkFlagBox OnlyHoldBox;

    int32_t TimeIndex = 0;
    int32_t DelayIndex = 0;
    int32_t ExtIndex = 0;
    int32_t SensInputType = 0;
    int32_t SensBtns = 0;
};
