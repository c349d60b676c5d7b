#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/sens_panel.h"

// What the transmitter panel shows, control by control: the condition editors write it, the
// gui draws it and writes back what the user changed. Positions are pixels inside the group box.

// The panel's controls, in the order the panel creates them (the first ten are the ones whose
// texts the condition captions quote).
enum class TSensControl {
    BSOn1Box,
    BSOff1Box,
    BSOn2Box,
    BSOff2Box,
    BSOff12Box,
    BSOn12Box,
    P0Ch1Radio,
    P0Ch2Radio,
    P0StateRadio,
    P0ConvertCombo,  // the selected item
    SensLabel,
    SensImg,
    SensUni1Label,
    SensUni2Label,
    SensUni3Label,
    BSConvertLabel,
    BSConvertCombo,
    BSCodeLabel,
    BSCodeEdit,
    BSCodeCombo,
    BSCodeRadio0,
    BSCodeRadio1,
    BSCodeRadio2,
    BSCodeRadio3,
    P0Ch1KorekceCombo,
    P0Ch2KorekceCombo,
    P0Ch1CValCombo,
    P0Ch2CValCombo,
    P0Ch1OffsetCombo,
    P0Ch2OffsetCombo,
    AVValEdit,
    AVValUnitLabel,
};
inline constexpr size_t kSensControlCount = static_cast<size_t>(TSensControl::AVValUnitLabel) + 1;

enum class TSensControlKind { Label, Picture, CheckBox, RadioButton, ComboBox, Edit };

struct TSensControlView {
    TSensControlKind Kind = TSensControlKind::Label;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    bool Visible = false;
    bool Enabled = true;
    bool Checked = false;
    // A label as wide as its text; a right-aligned one keeps its right edge (Left + Width).
    bool AutoSize = false;
    bool AlignRight = false;
    // Title font (0: the group's font).
    int32_t FontSize = 0;
    bool Bold = false;
    // Text of a label, box, radio button or edit.
    std::string Caption;
    std::string Hint;
    bool ShowHint = false;
    int32_t Tag = 0;
    // Characters an edit takes (0: any).
    int32_t MaxLength = 0;
    std::vector<TSensItem> Items;
    int32_t ItemIndex = -1;

    int32_t Right() const { return Left + Width; }
    int32_t Bottom() const { return Top + Height; }
    // The selected item's value, or the negative index when nothing is selected.
    int32_t SelectedValue() const {
        if (ItemIndex < 0) return ItemIndex;
        if (ItemIndex >= static_cast<int32_t>(Items.size())) return -1;
        return Items[static_cast<size_t>(ItemIndex)].Value;
    }
    // Selects the first item with the value; nothing when there is none.
    void SelectValue(int32_t value) {
        ItemIndex = -1;
        for (size_t i = 0; i < Items.size(); ++i)
            if (Items[i].Value == value) {
                ItemIndex = static_cast<int32_t>(i);
                return;
            }
    }
};

// Default heights of the controls as the window framework draws them; the gui measures its own.
struct TSensMetrics {
    int32_t TitleHeight = 23;
    int32_t LabelHeight = 13;
    int32_t CheckBoxHeight = 17;
    int32_t RadioHeight = 17;
    int32_t ComboHeight = 21;
    int32_t EditHeight = 21;
};

// The host panel the transmitter panel is built in.
struct TSensHost {
    int32_t ClientWidth = 0;
    int32_t ClientHeight = 0;
    int32_t DotsPerInch = 96;
    TSensMetrics Metrics;
};

// The group box (frame of the panel) and its host panel.
struct TSensFrameView {
    int32_t Left = 10;
    int32_t Top = 2;
    int32_t Width = 0;
    int32_t Height = 0;
    bool Visible = false;
    std::string Caption;
    int32_t HostWidth = 0;
    int32_t HostHeight = 0;
    // Resolved file of the loaded picture; empty when none is loaded.
    std::string PictureFile;
};

using TSensControls = std::array<TSensControlView, kSensControlCount>;
