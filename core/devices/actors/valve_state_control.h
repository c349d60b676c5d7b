#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/devices/dimm_state_control.h"

class TTOLKElement;
class TTOLKObject;
class TValveSetupModel;

// Per channel, the dimmer's polling record: StateInit and ReadStateTime as there; ReadStateStable
// is 0 after a command, 1 after a read request and 2 once settled (the valve compares no levels).
using TValveChannelPoll = TDimmChannelPoll;

// What channel 1's state group shows, drawn from its object's state image.
struct TValveStateView {
    bool HasState = false;   // the state image has 5 bytes or more
    int32_t Level = 0;       // state byte 1
    int32_t Selection = 0;   // the bar marks 0..Selection
    std::string LevelText;   // "? %" until read
    std::string LevelHint;   // the PWM on and off times; empty when unknown
    bool StatusVisible = false;  // status caption and text (valve outputs)
    std::string StatusText = "?";
    TDimmStatusColour StatusColour = TDimmStatusColour::Highlight;
    bool PwmVisible = false;  // the PWM indicator
    bool PwmOn = false;       // the output is on now: red, else green
    bool Diagnostics = false;  // the diagnostics grid is to be refreshed
    bool ControlsEnabled = false;  // level bar, edit and spin
    bool ButtonsEnabled = false;   // apply and read: the controls, and online
};

// Where the state side goes on the selected tab.
struct TValveStateSide {
    bool GroupVisible = false;
    std::string GroupCaption;
    bool DiagVisible = false;
    bool ReadAllVisible = false;
    bool ReloadEnabled = false;
};

// The state side of the valve setup dialog without its controls: channel 1's actual level, PWM
// timing and status, the manual level command and the state reads put into the channel object
// for the session kernel, and the 200 ms polling after them. Nothing waits for the kernel: the
// tick looks at the objects' states.
class TValveStateControl {
public:
    static constexpr int32_t kChannels = 4;
    static constexpr int32_t kMaxLevel = 200;

    TValveStateControl(TValveSetupModel& model, TTOLKElement& element);

    // Every channel waits for its first state; online channel 1's state is read (when its
    // controls are enabled).
    void Load();

    // The PWM period of a period code in seconds: 1..128 seconds, above that minutes; 0 for
    // the fast PWM.
    static int32_t PwmPeriodSeconds(int32_t code);

    // ---- channel 1's group ----
    TValveStateView View() const;
    // The level the bar is to take once, on the first state and after a command or read settled.
    std::optional<int32_t> FollowLevel(const TValveStateView& view);
    void UserMovedBar();
    // The state side of the selected tab of the settings model.
    TValveStateSide Side() const;

    // ---- commands and reads of channel 1 (online only; false when nothing was done) ----
    // The manual level command, polled back at once when the device has answered.
    bool Apply(int32_t level);
    // A state read (left alone while a command waits in the object), then the diagnostics
    // reload; only while the channel's controls are enabled. Also the read-all button and a
    // double click on the state group.
    bool ReadState();
    // A new read of the configuration memory, which holds the diagnostic words.
    bool ReloadDiagnostics();

    // ---- 200 ms tick ----
    void Poll();

    const TValveChannelPoll& Channel(int32_t channel) const;
    // The diagnostics apply: channel 1 is a valve output and the advanced functions are on.
    bool DiagnosticsApply() const;

private:
    TTOLKObject* Object(int32_t channel) const;
    bool ControlsEnabled() const;
    std::string LevelHint(const TTOLKObject& o, int32_t level) const;

    TValveSetupModel& model_;
    TTOLKElement& element_;
    std::array<TValveChannelPoll, kChannels> poll_{};
};
