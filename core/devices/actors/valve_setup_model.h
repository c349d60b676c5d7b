#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/devices/actor_device_page.h"

class TTOLKElement;

// The PWM period a valve output's configuration shows: the period code of byte 3 with slow PWM,
// else 0 (16 kHz).
int32_t ValvePwmPeriod(std::span<const uint8_t> config);
// The period list's choice `code` in a valve output's configuration: 0 (16 kHz) takes slow PWM and
// the low output mode off and leaves the period byte; another code sets slow PWM with its period.
// False, nothing changed, where the configuration does not hold the byte the choice sets.
bool ValveChoosePwmPeriod(std::span<uint8_t> config, int32_t code);

// Whether a channel's configuration is of an output in use, which gets a tab of its own.
bool ValveChannelInUse(std::span<const uint8_t> config);

// The minimum's or the maximum's bar moved to `position` in a channel's configuration: bound
// below the maximum or above the minimum where the limits were read from the device
// (`limitsKnown`; the program's never bound one another), as far as the configuration holds them.
void ValveChooseLimit(std::span<uint8_t> config, bool maximum, int32_t position, bool limitsKnown);

// One channel of the valve setup dialog: a working copy of the object's configuration (up to
// seven bytes) and its name.
struct TValveChannel {
    static constexpr int32_t kConfigBytes = 7;

    bool Exists = false;
    std::array<uint8_t, kConfigBytes> Config{};
    int32_t Size = 0;  // configuration bytes the object holds, at most 7
    std::string Name;
    bool ChangeObjConfig = false;
    // The limits were read from the device (the program's never bound one another).
    bool LimitsKnown = true;

    bool Holds(int32_t byte) const { return byte >= 0 && byte < Size; }
    int32_t Type() const { return Config[0] & 0x7F; }
    // The channel's output exists and is in use: it gets a tab.
    bool InUse() const { return ValveChannelInUse(Config); }
};

// What the channel group shows of the channel on the selected tab. A control whose byte the
// channel's configuration does not hold is disabled.
struct TValveChannelView {
    int32_t Channel = -1;  // the channel group's Tag: the channel shown, -1 none
    bool Changed = false;  // the channel's settings were changed in the dialog
    std::string Name;

    // Minimum level (byte 4) and what happens below it (byte 2 bits 3-2).
    int32_t MinLevel = 0;
    std::string MinText;  // the level text of the bar's label
    bool MinEnabled = false;
    int32_t MinRangeEnd = 0;  // the minimum bar marks 0..MinRangeEnd
    bool MinBoxesVisible = false;
    bool UsedZeroChecked = false;
    bool UsedZeroEnabled = false;
    bool ZeroEnabledChecked = false;
    bool ZeroEnabledEnabled = false;

    // Maximum level (byte 5) and what happens above it (byte 2 bits 1-0).
    int32_t MaxLevel = 0;
    std::string MaxText;
    bool MaxEnabled = false;
    int32_t MaxRangeStart = 0;  // the maximum bar marks MaxRangeStart..200
    bool MaxBoxesVisible = false;
    bool UsedFullChecked = false;
    bool UsedFullEnabled = false;
    bool HundredChecked = false;
    bool HundredEnabled = false;

    bool PwrOn = false;  // byte 1 bit 5
    bool PwrOnEnabled = false;

    // Thermo-electric valve output (type 7) only.
    bool ValveOutput = false;
    bool OutputModeVisible = false;
    int32_t OutputMode = 0;  // 0 full, 1 low (byte 2 bit 6)
    bool OutputModeEnabled = false;
    int32_t PwmCode = 0;  // the period in effect
    bool PwmEnabled = false;
    bool WdtVisible = false;
    bool WdtChecked = false;
    bool WdtEnabled = false;
    bool WdtRadiosVisible = false;
    int32_t WdtValue = 0;  // byte 1 bits 1-0: 1 user level, 2 0 %, 3 100 %
    bool LevelVisible = false;
    bool LevelIsWdtLevel = false;  // captioned as the watchdog's user level, else the active level
    int32_t Level = 0;             // byte 6
    std::string LevelText;
    bool LevelEnabled = false;
};

// The settings side of the valve setup dialog without its controls: a tab per channel in use,
// each channel's limits, below-minimum and above-maximum behaviour, power-on, PWM period,
// output mode, output watchdog and its level, the names and the device page. The dialog mirrors
// the view into its controls and calls the handlers; the element changes only on Write, and
// only the channels changed in the dialog are written.
class TValveSetupModel {
public:
    static constexpr int32_t kChannels = 4;
    static constexpr int32_t kAllStatesTab = -1;
    static constexpr int32_t kValveOutput = 7;
    static constexpr int32_t kMaxLevel = 200;

    // Configuration bytes.
    static constexpr int32_t kFlagsByte = 1;  // bit 7 in use, bit 5 power-on, bits 1-0 watchdog
    static constexpr int32_t kModeByte = 2;   // bits 7-5 modes, 3-2 below minimum, 1-0 above maximum
    static constexpr int32_t kPwmByte = 3;
    static constexpr int32_t kMinByte = 4;
    static constexpr int32_t kMaxByte = 5;
    static constexpr int32_t kLevelByte = 6;
    // Bits of the flags byte and the mode byte.
    static constexpr uint8_t kPwrOn = 0x20;
    static constexpr uint8_t kWdtMask = 0x03;
    static constexpr uint8_t kLowMode = 0x40;   // output mode "low", the active level in use
    static constexpr uint8_t kSlowPwm = 0x20;   // PWM with the period of byte 3
    static constexpr uint8_t kBelowMask = 0x0C;
    static constexpr uint8_t kAboveMask = 0x03;

    // The periods always offered: code and text.
    static const std::vector<std::pair<int32_t, std::string>>& StandardPwmPeriods();
    // The text of any period code: a standard one's, else "N min" above 128, "N s" from 1,
    // "(16 kHz)" for 0.
    static std::string PwmPeriodText(int32_t code);
    // The period list in code order: the standard periods, and every other code that is one of
    // `current` or, in debug modes, every code.
    static std::vector<std::pair<int32_t, std::string>> PwmPeriodItems(const std::vector<int32_t>& current,
                                                                       bool debug);
    // Developer modes: the advanced functions or the debug mode.
    static bool DebugModes();

    // Copies the channels and names, builds the tabs and loads the device page; clears every
    // change flag and shows the selected tab.
    void FormShow(TTOLKElement& Prvek, bool Online);

    // ---- tabs ----
    // Another tab was chosen.
    void KanalTabControlChange(int32_t tab);
    // "Advance": a tab for every object, in use or not, and the all-states tab, selected.
    void AdvanceBitBtnClick();
    // The channel of the selected tab; kAllStatesTab for the all-states tab or no tab.
    int32_t TabChannel() const;
    // Recomputes the view of the selected tab.
    void ShowTab();

    // ---- changes of the shown channel (nothing while no channel is shown) ----
    void MinLevelBarChange(int32_t position);
    void MaxLevelBarChange(int32_t position);
    void MinLevelUsedZeroCheckBoxClick(bool usedZero, bool zeroEnabled);
    void MaxLevelUsedFullCheckBoxClick(bool usedFull, bool hundredEnabled);
    void PWMPeriodComboChange(int32_t code);
    // The level bar: stored without showing the tab again.
    void ActiveLevelBarChange(int32_t position);
    // The output mode, the power-on box and the watchdog box and radios (radio: 1 user level,
    // 2 0 %, 3 100 %, 0 none).
    void RateOrModeChange(int32_t outputMode, bool pwrOn, bool wdt, int32_t wdtRadio);
    void ChannelLabelEditChange(const std::string& text);
    void LabelEditChange() { Page.LabelEditChange(); }

    // Names, the changed channels (as many bytes as each holds) and the device page into the
    // element (OK without the display flag).
    void Write(TTOLKElement& Prvek) const;

    TActorDevicePage Page;
    std::array<TValveChannel, kChannels> Channels{};
    bool Online = false;
    int32_t ObjNum = 0;
    bool AdvanceVisible = false;
    // Each tab's channel, kAllStatesTab for the all-states tab.
    std::vector<int32_t> Tabs;
    int32_t TabIndex = -1;
    std::vector<std::pair<int32_t, std::string>> PwmItems;
    TValveChannelView View;

private:
    TValveChannel* Shown();
    // A change of the shown channel: marked, and the tab shown again.
    void Changed(TValveChannel& c);
};
