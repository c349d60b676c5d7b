#pragma once
#include <string>
#include <vector>

#include "core/devices/actors/dimm_channel_page.h"

class TDimm1SetupModel;

// What the channel page of a first-generation dimmer shows for one channel, from the dialog's
// shadows: the rules by channel kind and family. A control whose byte the channel's stored
// configuration does not hold is disabled, as is every control of a disabled channel.
struct TDimm1ChannelView {
    int Channel = 0;
    bool Enabled = false;
    std::string Name;
    bool NameEnabled = false;

    int MinLevel = 0;
    std::string MinLevelText;  // "49,5 %"
    bool MinLevelEnabled = false;

    // Manual time code (byte 2 bits 0-3) and ramp byte (rise and decay codes).
    int ManualCode = 0;
    int RampValue = 0;
    bool RampsEnabled = false;

    std::string LowLevelText;
    bool LowLevelEnabled = false;

    bool PwrOnBox = false;
    bool PwrOnEnabled = false;

    bool DisabledChecked = false;
    bool DisabledVisible = false;
    bool DisabledEnabled = false;

    // Bits 7 ("2.7"), 6 ("2.6") and 5 ("2.5") of byte 2.
    TDimmModeGroup Mode7, Mode6, Mode5;
    bool ModesEnabled = false;
    // The PWM period chooser of family 0x2D, in the "2.5" group.
    TDimmOptionList PwmPeriod;

    // The DALI address list of a DALI channel; -1 selects nothing.
    bool DaliAddressVisible = false;
    bool DaliAddressEnabled = false;
    int DaliAddress = -1;
    // The button that starts the DALI addressing of the channel (the state control enables it).
    bool AddrButtonVisible = false;
};

// The page of `channel` (0..3) as the model's shadows stand.
TDimm1ChannelView Dimm1ChannelView(const TDimm1SetupModel& model, int channel);
