#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/devices/transmitters/contact_config.h"

class TTOLKElementSetupOctin;

// The buttons of the contact input dialog, in the order the dialog lays them out.
enum TContactBtn : int32_t {
    cbM1, cbM2, cbM3, cbM4,
    cbNeg,
    cbKind1A, cbKind2A, cbKind1B, cbKind2B,
    cbEvent1, cbEvent2, cbEvent3, cbEvent4,
    cbTxEn, cbTxAck,
    cbSType1, cbSType2, cbSType3, cbSType4,
    cbRepeat,
    kContactBtnCount
};

// Focus groups: the first option of a choice group, or the flag of a switch button.
inline constexpr int32_t kFocusNone = 0;
inline constexpr int32_t kFocusMode = 16;
inline constexpr int32_t kFocusKind = 32;
inline constexpr int32_t kFocusEvent = 48;
inline constexpr int32_t kFocusSendType = 64;

// How one button of the dialog is drawn.
struct TContactBtnView {
    // The configuration the button would produce (tag form), 0 when hidden.
    int32_t Tag = 0;
    bool Visible = false;
    // The current choice of its group (framed); switch buttons are never framed.
    bool Selected = false;
    // Switch buttons: whether their flag is set now.
    bool On = false;
    int32_t Height = 0;
    // Input-kind picture (InputTypeIndex), -1 for none.
    int32_t Picture = -1;
    std::string Caption;
    std::string Hint;
};

// Everything the dialog shows after a rebuild.
struct TContactCfgView {
    std::array<TContactBtnView, kContactBtnCount> Buttons;
    std::string ModeLabel;
    bool EventGroupVisible = false;
    bool RepeatBevelVisible = false;
    bool RepeatLabelVisible = false;
    bool TrackVisible = false;
    std::string RepeatLabel;
    TTxPeriodTrack Track;
    // The developer caption (configuration in hex and flags); empty keeps the dialog's title.
    std::string DebugCaption;
    // The button to focus, -1 for none.
    int32_t FocusButton = -1;
};

// The contact input dialog without its widgets: one input's configuration edited through
// buttons that each show what the configuration would become, written back only into the
// setup engine's shadows. A pair is always edited and stored at its odd input.
class TContactInputEditor {
public:
    // Loads the input (its pair's destination when it is a pure share source) from the shadow.
    void Open(const TTOLKElementSetupOctin& engine, int32_t objIndex, bool debugFunctions);
    TContactCfgView Rebuild(int32_t focusGroup) const;
    // A button was pressed: the configuration takes its tag; the group to focus next.
    int32_t Choose(TContactBtn button);
    void TrackChanged(int32_t position);
    // Writes the configuration (and its share source) into the shadows; with toAll into
    // every following contact input as well, the odd ones the destination form.
    void Apply(TTOLKElementSetupOctin& engine, bool toAll);

    int32_t EditObjIndex = 0;
    // The input the dialog was opened on, and the one whose settings it read (the next input for
    // a pure share source).
    int32_t OpenedObjIndex = 0;
    int32_t ReadObjIndex = 0;
    TTOLKContactConfig ContactCfgOld;
    TTOLKContactConfig ContactCfg;
    bool AdvanceMode = false;
    bool DevelopMode = false;
    bool DebugFunctions = false;
};

// Whether the dialog opened on an input whose block (behind its length byte) is `opened` edits
// the next input, whose block is `next`, instead: a pure share source is described by its pair's
// destination.
bool ContactDialogEditsNext(std::span<const uint8_t> opened, std::span<const uint8_t> next);

// The option of CopyAndCreateTag that a button stands for.
int32_t ContactBtnOption(TContactBtn button);

// The tag a button of the dialog showing `cfg` carries: its choice applied to `work`, 0 where the
// dialog does not offer the button there.
int32_t ContactBtnTag(const TTOLKContactConfig& cfg, TContactBtn button, TTOLKContactConfig& work);
// The button pressed on the dialog showing `cfg`: the configuration takes the button's tag. False
// where the dialog does not offer it.
bool PressContactBtn(TTOLKContactConfig& cfg, TContactBtn button);
