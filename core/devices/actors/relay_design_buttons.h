#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/devices/actors/design_buttons_common.h"
#include "core/setup/typed_value.h"

// The two push-button functions of a design-frame relay without their controls. Each function is
// a 16-byte record in the relay link layout (configuration bytes 0-15 and 16-31); the dialog shows
// one of them at a time, mirrors the fields below into its controls and calls the handlers.
// A function the user did not change is kept byte for byte: re-encoding it would map codes the
// controls cannot show onto others and change what the device does.
class TSettingMap;

class TRelayDesignButtons {
public:
    static constexpr int kButtons = design_buttons::kButtons;
    static constexpr int kRecordBytes = design_buttons::kRecordBytes;
    static constexpr size_t kConfigBytes = design_buttons::kConfigBytes;
    static constexpr int kItems = 12;  // relay actions 0x20..0x2B
    static constexpr int32_t kMaxTimer = 0xFFFFFF;
    static constexpr int32_t kMaxDelay = 0xFFFF;
    static constexpr int kDelayChars = 4;
    static constexpr uint32_t kParseDelayMs = 3000;
    // Items that need both the ON and the OFF press: ON+OFF, OFF+ON, TIMER+OFF.
    static bool TwoPressItem(int item) { return item == 1 || item == 2 || item == 8; }
    // The time text of the dialog's edits ("1:30", "1:00:00", "0").
    static std::string TimeText(int32_t tenths, char separator);

    // Copies the functions out of a configuration image; false (nothing offered) below 32 bytes.
    // Shows the first function.
    bool Load(const std::vector<uint8_t>& config);
    // A tab was chosen: stores the shown function first and shows the chosen one; false when the
    // shown function is invalid: the dialog then stays on TxI, showing it as stored, and reports it.
    bool TxButtonTabControlChange(int tab);
    // The action radio, an ON, OFF or active box, an output box was clicked; the fields hold the
    // new values. Each marks the function changed and applies the action rules; an output click
    // also stores the function at once.
    void ActionGroupClick();
    void BSBoxClick();
    void OutReleBox1Click();
    // Whether the shown function may be stored: inactive, or ON or OFF ticked with an enabled action.
    bool Valid() const;
    // Stores the shown function into TxButton; false (nothing stored) when it is invalid.
    bool StoreShown();

    // Typing in a time edit: the texts are read kParseDelayMs after the last change.
    void TimeEditChange(uint32_t now) { parseDue_ = now + kParseDelayMs; }
    bool ParsePending() const { return parseDue_.has_value(); }
    bool ParseDue(uint32_t now) const;
    // What became of the texts of the two time edits.
    struct TTimesRead {
        TTypedOutcome Timer;
        TTypedOutcome Delay;
        bool Read() const { return Timer.Read() && Delay.Read(); }
    };
    // Reads both edits into the shown function's times, whole tenths; a time outside its record
    // field (a negative one, or one too long) keeps the nearest the field holds, an unreadable edit
    // keeps its value. Ends the pending read.
    TTimesRead ReadTimes(std::string_view timerText, std::string_view delayText);
    // Reads one of them, as ReadTimes does; either ends the pending read (a field still typed is
    // taken when it is left).
    TTypedOutcome TakeTimer(std::string_view text);
    TTypedOutcome TakeDelay(std::string_view text);
    void TimerSpin(bool up);
    void DelaySpin(bool up);
    std::string TimerText(char separator) const { return TimeText(TimeIndex, separator); }
    std::string DelayText(char separator) const { return TimeText(DelayIndex, separator); }

    // Where the functions lie in the configuration memory: each is one setting, the bytes a stored
    // function writes (what it does depends on its action, so no part of it stands alone).
    static TSettingMap FunctionSettings();

    // Copies the functions into the first 32 bytes of a configuration image of that size or more.
    void Write(std::vector<uint8_t>& config) const;

    bool Visible = false;
    int TxI = 0;
    std::array<std::array<uint8_t, kRecordBytes>, kButtons> TxButton{};

    // The shown function as its controls show it.
    bool Active = false;
    bool OnBox = false;
    bool OffBox = false;
    int ConvertMode = 0;  // bits 4-5 of byte 4, carried (its selector stays hidden)
    int Selected = -1;    // action item, -1 none
    bool Out1 = false;
    bool Out2 = false;
    int32_t TimeIndex = 0;
    int32_t DelayIndex = 0;
    std::array<bool, kItems> ItemEnabled{};
    bool TimerEnabled = false;
    bool DelayEnabled = false;
    const char* TimerLabelKey = "Control/TimeSettings/Timer";
    const char* DelayLabelKey = "Control/TimeSettings/Delay";

    bool ChangeConfig = false;

private:
    void ShowButton();
    void UpdateActions();
    void Touch();
    TTypedOutcome TakeTime(std::string_view text, int32_t max, int32_t& index);

    bool touched_ = false;  // the shown function's controls changed since it was shown
    std::optional<uint32_t> parseDue_;
};
