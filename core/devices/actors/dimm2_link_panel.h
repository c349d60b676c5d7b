#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/combo_lists.h"
#include "core/setup/link_editor_flags.h"

class TDimm2LinkModel;

// What the parameter panel of the second-generation dimmer link editor shows for the chosen
// action and the working fields. Texts are language keys unless named ...Text.

// A level list with its track bar (Value -1: nothing selected).
struct TDimm2LevelPlan {
    int Flags = 0;  // kD2Level... of dimm2_link_lists.h
    bool Visible = true;
    bool Enabled = false;
    int Value = -1;
};

// A time list (Value -1: nothing selected; data in tenths).
struct TDimm2TimePlan {
    std::string LabelKey;
    bool Visible = true;
    bool Enabled = false;
    int Mode = 0;
    int32_t Value = -1;
    std::string ExtraText;
    std::string FromSetupText;
    int32_t Largest = 0;
};

// A row of the direct-value inputs: the transmitter's buttons and the curve use they get.
struct TDimm2InputRow {
    bool Visible = false;
    std::string Caption;
    std::string Use;
};

struct TDimm2PanelPlan {
    bool Colour = false;
    TDimm2LevelPlan Value, Reduced, Off;

    bool TimeGroupVisible = true;
    TDimm2TimePlan Delay, Timer, ReducedTime;
    TLinkFlagBox ReducedBox;
    bool ReducedSetupVisible = false;
    std::string ReducedSetupText;  // "(" the channels' low-level time ")"
    bool RampRadiosEnabled = false;
    bool OwnRamp = false;
    int RampValue = -1;  // -1 none, -2 different
    int RampFlags = 0;   // flags of FillDimmRampCombos
    TLinkFlagBox LastOnBox, OverwriteBox;

    bool DirectGroupVisible = false;
    int Register = 0;
    bool CurveVisible = false;
    std::vector<ComboListItem> CurveItems;
    int CurveSelect = -1;
    std::string WarningText;
    bool ModeVisible = false;
    bool ModeEnabled = false;
    std::vector<ComboListItem> ModeItems;
    int ModeSelect = -1;
    std::array<TDimm2InputRow, 4> InputRows{};

    std::string DebugText;
};

// The register items of the direct-value group, in list order.
std::vector<ComboListItem> Dimm2RegisterItems();

// The panel for the model's chosen action. Drawing a direct-value action, or on a colour link an
// action other than the record's, turns the record into the second-generation layout (when the
// device has it).
TDimm2PanelPlan PlanDimm2Panel(TDimm2LinkModel& m);
