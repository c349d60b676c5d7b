#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/devices/datanode/datix_sens_constant.h"
#include "core/devices/datanode/datix_sens_lists.h"
#include "core/devices/datanode/datix_sens_sets.h"
#include "core/model/combo_lists.h"
#include "core/setup/link_editor_flags.h"

class TTOLKElement;
class TTOLKTxRec;

// A list of the dialog as it is to be shown: its items (a value the working state holds but
// the list lacks is added), the selected value, and whether it is shown and usable.
struct TDatixSensListView {
    std::vector<ComboListItem> Items;
    std::vector<int32_t> DisabledValues;  // items shown but not choosable
    int32_t Selected = 0;
    bool Visible = true;
    bool Enabled = false;
    std::string Caption;  // of the list's label
};

// The link editor of the data node's data channel without its controls: the action, the
// output, the variable and how it changes, the messages to send with delay and repetition, and
// the link flags (record bytes 3 and 7-15). The dialog shows the views and calls the handlers.
class TDatixSensModel {
public:
    // Start values of the transmitter's report until its panel tells them.
    static constexpr int32_t kStartInputType = 0x7F00FFFF;
    static constexpr int32_t kStartBtns = 0xF;
    static constexpr int32_t kAsConfigured = 255;
    static constexpr int32_t kRotateFw = 258;
    // Short-message list: none, or the short flag on both messages.
    static constexpr int32_t kShortNone = 0;
    static constexpr int32_t kShortOnce = 3;

    // The node's lists and data channel, then the working state from the record's 16 bytes.
    void Load(TTOLKElement& Prvek, const TTOLKTxRec& TxRec);
    // The transmitter's panel reported its input type and presses.
    void SensChanged(int32_t ASensInputType, int32_t ASensBtns);
    // An action row was chosen (-1 none).
    void ActionGroupClick(int32_t item);
    // The output box was clicked: it cannot be cleared.
    void OutputClick();
    // Which rows apply, the action in force, the views and whether OK may write.
    void UpdateActions();

    // Change handlers: each stores the chosen value and refreshes the views.
    void MsgOnChange(int32_t value);
    void MsgOffChange(int32_t value);
    void DelayChange(int32_t value);
    void CountChange(int32_t value);
    void RepeatTimeChange(int32_t value);
    void ShortChange(int32_t value);
    void VariableChange(int32_t value);
    void OperationChange(int32_t value);
    void RotateChange(bool checked);
    // A double-click: delay, count or repeat time back to "as the template says".
    void DelayReset() { DelayChange(kAsConfigured); }
    void CountReset() { CountChange(kAsConfigured); }
    void RepeatTimeReset() { RepeatTimeChange(kAsConfigured); }
    // Takes the typed constant (DatixTakeConstText); one that cannot be read leaves the last value.
    TTypedOutcome TakeConstant(std::string_view text);

    bool CanApply() const;
    // Writes bytes 3 and 7-15 into a 16-byte record whose transmitter bytes are written.
    void Write(uint8_t* data) const;

    // ---- what the dialog shows ----
    std::array<std::string, kDatixSensItems> ItemTexts{};
    std::array<int32_t, kDatixSensItems> ItemIcons{};
    std::array<bool, kDatixSensItems> ItemEnabled{};
    int32_t SelectedItem = -1;
    TLinkEditorFlags Flags;
    TLinkFlagBox OutputBox{false, false, false};
    std::string OutputName;
    TDatixSensListView VariableView, OperationView, MsgOnView, MsgOffView, ShortView;
    TDatixSensListView DelayView, CountView, RepeatTimeView;  // items come from the template lists
    bool ValueGroupEnabled = false;
    std::string ConstText, ConstHexText;
    bool ConstVisible = false, ConstEnabled = false, ConstRed = false;
    TLinkFlagBox RotateBox{false, false, false};
    bool OKEnabled = false;

    // ---- working state ----
    const TSensSet* CurSensSet = nullptr;
    std::array<uint8_t, 16> ShadowTxRec{};
    int32_t ShadowRepeatCnt = kAsConfigured;
    int32_t ShadowRepeatTimer = kAsConfigured;
    int32_t ShadowMsgIdOn = 0;
    int32_t ShadowMsgIdOff = 0;
    int32_t ShadowValSize = 0;
    int32_t ShadowValSel = 0;
    uint32_t ShadowFixVal32 = 0;
    int32_t ShadowValIndex = 0;
    int32_t ShadowValType = 0;
    int32_t ShadowShortMsgUse = kShortOnce;
    int32_t DataObjectIndex = -1;  // the node's data channel, -1 without one
    int32_t SensInputType = kStartInputType;
    int32_t SensBtns = kStartBtns;
    int32_t FWVer = 0;
    TDatixSensLists Lists;

    // The largest variable the action in force can hold in byte 15.
    int32_t VarCapacity() const;
    TDatixConstKind ConstKind() const;

private:
    int32_t Param() const { return CurSensSet ? CurSensSet->Param : 0; }
    int32_t TransmitterId() const;
    bool MessageChosen() const;
    void Refresh();
    void RefreshVariable();
    void RefreshConstant();
    void RefreshMessages();
    void RefreshTimes();

    const TTOLKElement* node_ = nullptr;
};
