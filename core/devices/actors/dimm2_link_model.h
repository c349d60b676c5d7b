#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/actors/dimm2_link_actions.h"
#include "core/devices/actors/dimm2_link_record.h"
#include "core/setup/link_editor_flags.h"

class ISensPanel;
class TTOLKElement;
class TTOLKTxRec;

// The second-generation dimmer link editor without its controls: the action list, the output
// channels, the link flags and the working fields of the parameters, read from the record, changed
// by the user's choices and written back on OK. The dialog shows the fields (the parameter panel's
// plan, dimm2_link_panel.h) and calls the handlers; the rules live here.
class TDimm2LinkModel {
public:
    static constexpr int kOutputs = 4;
    static constexpr int32_t kDefaultInputType = 0x7F00FFFF;

    // Set by the opener.
    bool DefV2 = true;
    bool DefV3 = true;  // a second-generation device
    bool IsDimm2Color = false;

    // Before the transmitter's panel: the dimmer, its first channel's ramp and its channel boxes
    // (names, enabled), and the action captions.
    void Prepare(TTOLKElement& Prvek);
    // After the panel's first report: action, outputs, flags and fields from the record.
    void Load(const TTOLKTxRec& TxRec);
    // The transmitter's panel reported its input kinds and presses (panel: the one that reported).
    void SensChanged(int32_t ASensInputType, int32_t ASensBtns, ISensPanel* panel);
    // An action or a channel box was clicked: the list is evaluated again.
    void ActionGroupClick() { Evaluate(); }
    void Evaluate();
    bool CanApply() const;
    // Unchecks every visible, checked channel that this link may not use.
    void UncheckInvalidOutputs();
    // When the record drives channels this link may not use, asks (Yes/No, through the message
    // port) whether to uncheck them and does so on Yes; false when there was nothing to ask.
    bool AskInvalidOutputs();
    // Byte 3 (flags), byte 7 (channels), byte 8 (function) and bytes 9..15 of the record's data.
    void Write(uint8_t* d);

    // The row whose parameters the panel shows; null when none.
    const TSensSet* Row() const { return Dimm2ActionAt(CurSensSet, IsDimm2Color); }
    // The row's parameter flags as they apply now (a direct-value link without register 2 or 3
    // has no timer, reduced value or OFF after the timer).
    int32_t Param() const;
    // The second-generation check: DefV3, and when true the record turns into the
    // second-generation layout (an older direct action keeps its layout: it has no other).
    bool SecondGeneration();
    // Whether a mode M1..M6 of the curve use is set.
    bool CurveModeSet() const { return ((Fields.DirectCfg >> 4) & 7) >= 2; }
    int32_t Register() const { return Fields.DirectCfg & 0x3000; }

    // ---- the parameter panel's changes ----
    void ValueChosen(int level);  // -1: none
    void DelayChosen(int tenths);
    void TimerChosen(int tenths);
    void ReducedBoxClicked(bool checked);
    void ReducedTimeChosen(int tenths);
    void ReducedValueChosen(int level);  // -1: none
    void OffChosen(int data);
    void OffTrackMoved(int position);
    void RampRadioChosen(bool own);
    void RampChosen(int rampByte);
    void OverwriteClicked(bool checked);
    void LastOnClicked(bool checked);
    void RegisterChosen(int data);
    void CurveChosen(int data);
    void ModeChosen(int data);

    TTOLKElement* Prvek = nullptr;
    TDimm2LinkFields Fields;
    bool RecV2Used = false;   // the record uses the older layout
    uint8_t RecFunction = 0;  // byte 8 as opened
    int Selected = -1;        // checked position of the action list
    int CurSensSet = -1;      // position whose parameters apply
    int ItemCount = kDimm2ListItems;
    std::array<bool, kDimm2ListItems> ItemEnabled{};
    std::array<std::string, kDimm2ListItems> ItemKeys{};  // caption keys; empty: "-"
    std::array<int32_t, kDimm2ListItems> ItemIcons{};
    int32_t SensInputType = kDefaultInputType;
    int32_t SensBtns = 15;
    ISensPanel* UniSensGrafika = nullptr;
    bool OKEnabled = false;

    TLinkEditorFlags Flags;
    std::array<TLinkFlagBox, kOutputs> Outputs{};
    std::array<std::string, kOutputs> OutputNames{};
    std::array<bool, kOutputs> OutputInvalid{};  // checked but not allowed: shown red, "!!! "
    std::vector<std::string> InvalidNames;

private:
    bool ChannelUsable(int index) const;
};
