#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/combo_lists.h"

class TDimmSetup2Model;

// A level list of the channel page (FillDimLevelCombo's value and flags).
struct TDimmLevelList {
    int Value = 0;
    int Flags = 0;
    bool Visible = true;
    bool Enabled = true;
};

// A time list of the channel page (FillTimeCodeCombo's mode, extra item, limit and value).
struct TDimmTimeList {
    int Mode = 0;
    std::string ExtraText;
    int Max = 0;
    int Value = 0;
    bool Enabled = true;
};

// One of the mode groups, bit 7 ("2.7"), bit 6 ("2.6") or bit 5 ("2.5") of configuration byte 2.
struct TDimmModeGroup {
    bool Visible = false;
    std::string Title;
    std::array<std::string, 2> Items;
    int Index = 0;
};

// A list of the channel page with its items and the item data to select.
struct TDimmOptionList {
    bool Visible = false;
    std::vector<ComboListItem> Items;
    int Selected = 0;
};

// What the channel page of one channel shows, from the dialog's shadows: the rules by channel
// kind, family, layout and firmware. The dialog puts it into its controls.
struct TDimmChannelView {
    int Channel = 0;
    bool Enabled = false;  // every option control follows it
    bool Colour = false;

    // Name edit: the stored name, or a derived one on grey while the colour channel has none.
    std::string Name;
    std::string DerivedName;

    // Level limits.
    std::string LevelTitle, MinLabel, MaxLabel, LowLevelTitle;
    TDimmLevelList Min, Max;
    TDimmTimeList LowLevel;
    TDimmOptionList MinMode;
    bool MinModeEnabled = false;
    bool DT8ButtonVisible = false;

    bool CurveVisible = false;
    int CurveTag = 0;

    // Ramps: FillDimmManualTimeCombo and FillDimmRampCombos.
    int ManualCode = 0;
    int ManualFlags = 0;
    int RampValue = 0;
    int RampFlags = 0;

    // Power-on behaviour.
    bool PwrOnBox = false;
    TDimmLevelList PwrOnLevel;

    bool DisabledChecked = false;
    bool DisabledVisible = false;

    TDimmModeGroup Mode7, Mode6, Mode5;
    bool SlowingVisible = false;
    bool SlowingChecked = false;
    TDimmOptionList SlowStep;
    TDimmOptionList PwmPeriod;  // the chooser of family 0x2D

    // Output-voltage or colour-temperature panel.
    bool VoltVisible = false;
    std::string VoltTitle;
    std::string VoltText;

    // The DALI address group of a kind-4 channel.
    bool DaliAddressVisible = false;
};

// The flags of a channel's ramp lists (FillDimmRampCombos's, without the enabled bit): fade times
// and rise and decay where the device has a DALI controller or the channel sets a colour
// temperature, else rise and decay alone.
int DimmRampListFlags(bool colour, bool hasDaliAC);

// The page of `channel` as the model's shadows stand.
TDimmChannelView DimmChannelView(const TDimmSetup2Model& model, int channel);
