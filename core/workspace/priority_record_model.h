#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/model/sens_panel.h"

class TTOLKElement;
class TTOLKObject;
class TTOLKTxRec;

// A check box of the priority record dialog.
struct TPriorityBox {
    bool Checked = false;
    bool Enabled = true;
    bool Visible = true;
};

// One state slot of a variable set (slots 8, 4, 2, 1 in this order).
struct TPrioritySlot {
    int32_t Bit = 0;                   // 8, 4, 2 or 1
    int32_t State = 0;                 // transmitter state (button mask) from the type's item data
    bool Visible = false;
    std::string Label;                 // panel text of the state, or its number without panel
    int32_t PriorityData = 0;          // 0 none, Bit set, Bit * 16 clear
    bool OutputVisible = false;
    std::vector<TSensItem> OutputItems;
    int32_t OutputKind = -1;           // output kind the items were made for
};

// What sent a change to the priority record model.
enum class TSensPrioritySender { None, SetBox, ClrBox, SetClrBox, MultiBox, TypeCombo, OutputCombo };

// Output kinds of a variable set, also its function code.
inline constexpr int32_t kMultiNoOutputs = 12;
inline constexpr int32_t kMultiPercentOutputs = 13;
inline constexpr int32_t kMultiRelayOutputs = 14;
inline constexpr int32_t kOutputNone = 255;

// The priority record dialog without its controls: a record that sets or clears the access
// priority of chosen output channels (functions 5-7) or applies a variable set (12-15). The
// dialog copies its controls' values in, calls a handler, and shows the values back.
class TSensPriorityModel {
public:
    // The items of the variable-set type combo (with the template items in a debug mode).
    static std::vector<TSensItem> TypeItemList(bool withTemplates);
    // The items of a slot's priority combo.
    static std::vector<TSensItem> PriorityItemList(int32_t slotBit);
    // The output items for an output kind.
    static std::vector<TSensItem> OutputItemList(int32_t outputKind);

    // Fills the values from the receiving device and the record, then runs the change handler.
    void Open(TTOLKElement& Prvek, const TTOLKTxRec& TxRec);
    // The common change handler; slot (0..3) names the output combo that changed.
    void RxPriorityBoxClick(TSensPrioritySender Sender, int slot = -1);
    // A channel box changed.
    void CurReleBoxClick() { RxPriorityBoxClick(TSensPrioritySender::None); }
    // Either priority edit changed: the transmitter priority never stays below the device's.
    void PriorityEditChange();
    // The transmitter panel reported a change; sensText gives its text of a state (empty: no panel).
    void SensOnChange(int32_t ASensInputType, int32_t ABtnMask, std::function<std::string(int32_t)> sensText);
    // Writes flags, channels and the priority part (bytes 3 and 7-15) into the record.
    void Compose(TTOLKTxRec& TxRec) const;
    // OK: the transmitter's device writes the transmitter part first; a negative answer keeps
    // the record unchanged and gives -1; otherwise the record is composed, marked changed, 1.
    int32_t OKButtonClick(TTOLKTxRec& TxRec, TTOLKElement* sensDevice, TTOLKObject* SensObj);

    // The type item selected, -1 for none.
    int32_t TypeData() const;

    TPriorityBox EnableBox, LockBox, SecurityBox, ACKBox;
    TPriorityBox RxPrioritySetBox, RxPriorityClrBox, RxPrioritySetClrBox, RxPriorityMultiBox;
    bool MultiPanelVisible = false;
    bool OutputColumnVisible = false;
    bool RxPriorityEnabled = false;
    int32_t TxPriority = 0;
    int32_t RxPriority = 0;
    uint8_t MaxPriority = 15;
    std::vector<TSensItem> TypeItems;
    int32_t TypeIndex = -1;
    std::array<TPrioritySlot, 4> Slots{};
    std::array<int32_t, 4> MultiSetOutput{kOutputNone, kOutputNone, kOutputNone, kOutputNone};
    std::array<TPriorityBox, 8> Channels{};
    std::array<std::string, 8> ChannelNames{};
    bool OKEnabled = true;
    int32_t MultiFncType = kMultiNoOutputs;
    int32_t SensInputType = 0;
    int32_t SensBtns = 0;

private:
    void ApplyTemplate(int32_t itemData);
    void UpdateMulti();
    int32_t CommonOutputType() const;
    bool AllChannelsTogether() const;

    TTOLKElement* prvek_ = nullptr;
    std::function<std::string(int32_t)> sensText_;
    int guard_ = 10;  // the handler does nothing until the dialog is filled
};
