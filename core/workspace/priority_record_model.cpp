/*
 * Translates a link record's priority bytes into dialog values and back. Open decodes the record
 * under a guard and then runs RxPriorityBoxClick, the one handler that brings visibility, enabling
 * and the OK state into line after a change. SensOnChange feeds in the transmitter's inputs and
 * ends in the same handler. OKButtonClick lets the transmitter's device write its part first, then
 * Compose encodes the values over bytes 3 and 7 to 15.
 */
#include "core/workspace/priority_record_model.h"

#include <algorithm>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/link_record.h"
#include "core/model/link_record_state.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/workspace/priority_levels.h"

namespace {

constexpr std::array<int32_t, 4> kSlotBits = {8, 4, 2, 1};
// Item data holds a template number from bit 20 up, the type number in bits 16 to 19 and four slot
// states in the low 16 bits. Thus 0x35F258 is template 3 on type 5 with states F258.
constexpr int32_t kTemplateMask = 0xFF00000;
constexpr int32_t kTypeDataMask = 0xFFFFF;

// Firmware capability of variable sets.
constexpr uint32_t kFwVariableSet = 0x8000;

// Slot 0 is the lowest digit: 0x01A35C gives the states C, 5, 3 and A for slots 0 to 3.
int32_t SlotStateOf(int32_t itemData, size_t slot) { return (itemData >> (4 * slot)) & 0x0F; }

int32_t OutputKindOfType(int32_t msgType) {
    if (msgType == 1) return kMultiRelayOutputs;
    if (msgType >= 3 && msgType <= 5) return kMultiPercentOutputs;
    return kMultiNoOutputs;
}

// A stored slot priority that is none of the combo's items reads as none.
int32_t PriorityItemOrNone(int32_t value, int32_t bit) {
    // For bit 4 only 4 (set) and 64 (clear) pass; 68, with both bits present, reads as 0.
    return (value == bit || value == bit * 16) ? value : 0;
}

}  // namespace

std::vector<TSensItem> TSensPriorityModel::TypeItemList(bool withTemplates) {
    std::vector<TSensItem> items = {
        {" TYPE 0 (Single states)", 0x001248},       {" TYPE 1 (Double states)", 0x01A35C},
        {" TYPE 2 (Comparators)  ", 0x02A659},       {" TYPE 3 (3-btns single states)", 0x03A258},
        {" TYPE 4 (3-btns double states)", 0x04A75D}, {" TYPE 5 (Light regulators)", 0x05F258},
        {" TYPE 6 (Left half)", 0x060C48},           {" TYPE 7 (Right half)", 0x070312},
    };
    if (withTemplates) {
        items.push_back({" ------ Templates ------ ", 0xFF1248});
        items.push_back({" TEMPLATE 1 (Central keyboard-> DIMM)", 0x101248});
        items.push_back({" TEMPLATE 2 (Central percent->DIMM", 0x201248});
        items.push_back({" TEMPLATE 3 (Light reg. state(movement)->DIMM)", 0x35F258});
    }
    return items;
}

std::vector<TSensItem> TSensPriorityModel::PriorityItemList(int32_t slotBit) {
    return {{" -", 0},
            {LngText(nullptr, "SensPriority/Set"), slotBit},
            {LngText(nullptr, "SensPriority/Clear"), slotBit * 16}};
}

std::vector<TSensItem> TSensPriorityModel::OutputItemList(int32_t outputKind) {
    std::vector<TSensItem> items = {{" -", kOutputNone}};
    if (outputKind == kMultiPercentOutputs) {
        items.push_back({" from Tx", 254});
        items.push_back({" REG", 252});
        for (int v = 200; v >= 0; --v) items.push_back({LevelToPercentText(v), v});
    } else if (outputKind == kMultiRelayOutputs) {
        items.push_back({LngText(nullptr, "Relay/State/Negating"), 251});
        items.push_back({LngText(nullptr, "Relay/State/SwitchOn"), 200});
        items.push_back({LngText(nullptr, "Relay/State/SwitchOff"), 0});
    }
    return items;
}

int32_t TSensPriorityModel::TypeData() const {
    if (TypeIndex < 0 || TypeIndex >= static_cast<int32_t>(TypeItems.size())) return -1;
    return TypeItems[static_cast<size_t>(TypeIndex)].Value;
}

void TSensPriorityModel::Open(TTOLKElement& Prvek, const TTOLKTxRec& TxRec) {
    // Holds off the change handler until every value is filled in.
    guard_ = 10;
    prvek_ = &Prvek;
    RxPriorityMultiBox.Visible = (Prvek.GetFWParams(true) & kFwVariableSet) != 0;
    TypeItems = TypeItemList(GetDbgMode() != 0);
    for (size_t s = 0; s < Slots.size(); ++s) Slots[s].Bit = kSlotBits[s];
    for (size_t i = 0; i < Channels.size(); ++i) {
        Channels[i] = TPriorityBox{false, true, false};
        ChannelNames[i].clear();
    }
    for (TTOLKObject* o = Prvek.Objects.get(); o; o = o->Next())
        if (o->Index >= 0 && o->Index < 8) {
            Channels[static_cast<size_t>(o->Index)].Visible = true;
            ChannelNames[static_cast<size_t>(o->Index)] = o->Nazev(false, false, false);
        }
    const auto byte = [&TxRec](int i) { return static_cast<int32_t>(TxRec.GetRecData(i, 0xFF)); };
    const int32_t flags = byte(3);
    EnableBox.Checked = flags & 0x80;
    LockBox.Checked = flags & 0x40;
    SecurityBox.Checked = flags & 0x20;
    ACKBox.Checked = flags & 0x10;
    for (size_t i = 0; i < Channels.size(); ++i) Channels[i].Checked = (byte(7) >> i) & 1;

    // Function 5 covers two boxes: a nonzero device level in byte 10 means set, level 0 means
    // clear. Function 6 is the combined set and clear box.
    const int32_t fnc = byte(8);
    const bool multi = fnc >= 12 && fnc <= 15;
    RxPrioritySetBox.Checked = fnc == 5 && byte(10) != 0;
    RxPriorityClrBox.Checked = fnc == 5 && byte(10) == 0;
    RxPrioritySetClrBox.Checked = fnc == 6;
    RxPriorityMultiBox.Checked = multi;
    if (multi) MultiFncType = fnc;

    // A record of an unknown function leaves the priority part at its defaults.
    MaxPriority = PriorityMaxLevel();
    TypeIndex = -1;
    for (size_t s = 0; s < Slots.size(); ++s) {
        Slots[s].PriorityData = 0;
        MultiSetOutput[s] = kOutputNone;
    }
    if (fnc >= 5 && fnc <= 7) {
        // The limit grows to take in stored levels, so that PriorityEditChange does not cut a
        // record written with a higher limit.
        MaxPriority = static_cast<uint8_t>(std::max<int32_t>({MaxPriority, byte(9), byte(10)}));
        TxPriority = byte(9);
        RxPriority = byte(10);
    } else if (multi) {
        MaxPriority = static_cast<uint8_t>(std::max<int32_t>(MaxPriority, byte(9)));
        TxPriority = byte(9);
        RxPriority = byte(10) & 15;
        // Byte 10 packs the level in its low four bits and the type above them, so 0x53 is type 5
        // with level 3. Template items never match here, because their value shifted by 16 is
        // above 7.
        const int32_t type = (byte(10) >> 4) & 7;
        for (size_t i = 0; i < TypeItems.size(); ++i)
            if (TypeItems[i].Value >> 16 == type) {
                TypeIndex = static_cast<int32_t>(i);
                break;
            }
        for (size_t s = 0; s < Slots.size(); ++s) {
            const int32_t bit = kSlotBits[s];
            // bit * 17 selects the slot's set bit and its clear bit together, for example 0x44 for
            // bit 4.
            Slots[s].PriorityData = PriorityItemOrNone(byte(11) & (bit * 17), bit);
            MultiSetOutput[s] = fnc == 12 ? kOutputNone : byte(12 + static_cast<int>(s));
        }
    }
    // The guard has to drop before the call, or the handler would return at once and leave the
    // derived state stale.
    guard_ = 0;
    RxPriorityBoxClick(TSensPrioritySender::None);
}

// Channels are tied together unless the device's memory is at least 17 bytes long and its byte 16
// is above 8. No device also counts as tied.
bool TSensPriorityModel::AllChannelsTogether() const {
    return !(prvek_ && prvek_->MemBase.ByteCount() >= 17 && prvek_->MemBase.Mem[16] > 8);
}

// Gives the type shared by the visible, checked channels. Differing types give -1, as does having
// no such channel, and OutputKindOfType turns that into no outputs.
int32_t TSensPriorityModel::CommonOutputType() const {
    int32_t common = -1;
    for (size_t i = 0; i < Channels.size(); ++i) {
        if (!Channels[i].Visible || !Channels[i].Checked) continue;
        const int32_t t = prvek_ ? prvek_->DejTypIndex(static_cast<int32_t>(i), false) : -1;
        if (common == -1) common = t;
        else if (common != t) return -1;
    }
    return common;
}

// Replaces a chosen template by its plain type plus preset slot values. The low 20 bits must equal
// a listed type: 0x201248 selects type 0 and then preset 2. The separator item, 0xFF1248, matches
// no type, so it sets no presets and leaves no selection; UpdateMulti then falls back to the first
// item.
void TSensPriorityModel::ApplyTemplate(int32_t itemData) {
    const int32_t typeData = itemData & kTypeDataMask;
    TypeIndex = -1;
    for (size_t i = 0; i < TypeItems.size(); ++i)
        if (TypeItems[i].Value == typeData) TypeIndex = static_cast<int32_t>(i);
    if (TypeIndex < 0) return;
    static constexpr std::array<std::array<int32_t, 4>, 3> kOutputs = {{
        {200, 0, 252, 100},
        {254, 0, 252, 254},
        {200, 0, 100, 254},
    }};
    const int32_t number = (itemData & kTemplateMask) >> 20;
    if (number < 1 || number > 3) return;
    if (number <= 2) {
        // These templates set and clear priorities, so the level must be at least 1, and the
        // transmitter's level may not be lower than the device's.
        RxPriority = std::max(RxPriority, 1);
        TxPriority = std::max(TxPriority, RxPriority);
        Slots[0].PriorityData = 8;
        Slots[1].PriorityData = 4;
        // Times 16 moves the bit into the clear half: slots 0 and 1 set the priority, slots 2 and
        // 3 clear it.
        Slots[2].PriorityData = 2 * 16;
        Slots[3].PriorityData = 1 * 16;
    } else {
        for (TPrioritySlot& s : Slots) s.PriorityData = 0;
    }
    MultiSetOutput = kOutputs[static_cast<size_t>(number - 1)];
}

// Rebuilds the slots from the selected type, the checked channels and the transmitter's buttons.
// It replaces the function type read by Open, because the output kind follows from the channels
// checked now.
void TSensPriorityModel::UpdateMulti() {
    MultiFncType = OutputKindOfType(CommonOutputType());
    OutputColumnVisible = MultiFncType != kMultiNoOutputs;
    if (TypeIndex < 0 && !TypeItems.empty()) TypeIndex = 0;
    const int32_t itemData = TypeData();
    const int32_t available = (SensInputType & 0xF00) ? 15 : SensBtns;
    for (size_t s = 0; s < Slots.size(); ++s) {
        TPrioritySlot& slot = Slots[s];
        slot.State = SlotStateOf(itemData, s);
        // A slot shows only when every button bit of its state is available: state 5 needs bits 4
        // and 1, so with SensBtns 3 it is hidden.
        slot.Visible = (slot.State & available) == slot.State;
        slot.Label = sensText_ ? sensText_(slot.State) : std::to_string(slot.State);
        if (slot.Label.empty()) slot.Visible = false;
        slot.OutputVisible = slot.Visible && OutputColumnVisible;
        // The percent list has over 200 items, so it is built again only when the kind changes.
        // OutputKind starts at -1, which forces the first build.
        if (slot.OutputKind != MultiFncType) {
            slot.OutputItems = OutputItemList(MultiFncType);
            slot.OutputKind = MultiFncType;
        }
    }
}

// Applies the sender's own effect first, then derives everything else from the resulting boxes.
// The four function boxes exclude each other, but all may be off. The guard keeps a nested call,
// such as one raised by a control being updated, from undoing a half-made change.
void TSensPriorityModel::RxPriorityBoxClick(TSensPrioritySender Sender, int slot) {
    if (guard_ >= 1) return;
    guard_ = 10;
    switch (Sender) {
    case TSensPrioritySender::SetBox:
        if (RxPrioritySetBox.Checked)
            RxPriorityClrBox.Checked = RxPrioritySetClrBox.Checked = RxPriorityMultiBox.Checked = false;
        break;
    case TSensPrioritySender::ClrBox:
        if (RxPriorityClrBox.Checked) {
            RxPrioritySetBox.Checked = RxPrioritySetClrBox.Checked = RxPriorityMultiBox.Checked = false;
            // A clear is stored as function 5 with level 0; any other level would be read back by
            // Open as a set.
            RxPriority = 0;
        }
        break;
    case TSensPrioritySender::SetClrBox:
        if (RxPrioritySetClrBox.Checked)
            RxPrioritySetBox.Checked = RxPriorityClrBox.Checked = RxPriorityMultiBox.Checked = false;
        break;
    case TSensPrioritySender::MultiBox:
        if (RxPriorityMultiBox.Checked)
            RxPrioritySetBox.Checked = RxPriorityClrBox.Checked = RxPrioritySetClrBox.Checked = false;
        break;
    case TSensPrioritySender::TypeCombo: {
        const int32_t data = TypeData();
        if (data >= 0 && (data & kTemplateMask) != 0) ApplyTemplate(data);
        break;
    }
    case TSensPrioritySender::OutputCombo:
        // The dialog stores the combo's choice in MultiSetOutput[slot] before calling.
        (void)slot;
        break;
    case TSensPrioritySender::None: break;
    }

    const bool multi = RxPriorityMultiBox.Checked;
    RxPrioritySetBox.Visible = RxPriorityClrBox.Visible = RxPrioritySetClrBox.Visible = !multi;
    MultiPanelVisible = multi;

    // The clear box is left out because its level is fixed at 0.
    RxPriorityEnabled = RxPrioritySetBox.Checked || RxPrioritySetClrBox.Checked || multi;
    const bool anyBox = RxPrioritySetBox.Checked || RxPriorityClrBox.Checked || RxPrioritySetClrBox.Checked || multi;
    for (TPriorityBox& c : Channels) c.Enabled = anyBox;
    // Tied channels all copy the first one and cannot be changed on their own. This comes before
    // UpdateMulti, which reads the checked channels to find the output kind.
    if (AllChannelsTogether())
        for (size_t i = 1; i < Channels.size(); ++i) {
            Channels[i].Enabled = false;
            Channels[i].Checked = Channels[0].Checked;
        }
    if (multi) UpdateMulti();
    guard_ = 0;

    const bool noInput = (SensInputType & 0xFF) == 0 || (SensBtns & 0x0F) == 0;
    if (noInput) {
        RxPrioritySetBox.Enabled = RxPriorityClrBox.Enabled = RxPrioritySetClrBox.Enabled = false;
    } else if ((SensBtns & 0x0A) && (SensBtns & 0x05)) {
        RxPrioritySetBox.Enabled = RxPriorityClrBox.Enabled = false;
        RxPrioritySetClrBox.Enabled = true;
    } else {
        RxPrioritySetBox.Enabled = RxPriorityClrBox.Enabled = true;
        RxPrioritySetClrBox.Enabled = false;
    }
    bool anyChannel = false;
    for (const TPriorityBox& c : Channels) anyChannel = anyChannel || (c.Visible && c.Checked);
    // With no function box checked no channel is needed. A variable set cannot be confirmed on a
    // device without that capability.
    OKEnabled = (!anyBox || anyChannel) && !(multi && !RxPriorityMultiBox.Visible);
}

void TSensPriorityModel::PriorityEditChange() {
    // Both values are limited before the comparison, so raising the transmitter's level cannot
    // pass MaxPriority: 12 for the device and 5 for the transmitter end as 12 and 12.
    RxPriority = std::clamp<int32_t>(RxPriority, 0, MaxPriority);
    TxPriority = std::clamp<int32_t>(TxPriority, 0, MaxPriority);
    if (TxPriority < RxPriority) TxPriority = RxPriority;
}

void TSensPriorityModel::SensOnChange(int32_t ASensInputType, int32_t ABtnMask,
                                      std::function<std::string(int32_t)> sensText) {
    SensInputType = ASensInputType;
    SensBtns = ABtnMask;
    sensText_ = std::move(sensText);
    // A box that is checked but no longer possible stays visible and disabled, so the flag from
    // the record is not hidden.
    const auto offer = [](TPriorityBox& box, bool able) {
        box.Visible = able || box.Checked;
        box.Enabled = able;
    };
    offer(ACKBox, (ASensInputType & 0x1000000) != 0);
    offer(SecurityBox, (ASensInputType & 0x2000000) != 0);
    RxPriorityBoxClick(TSensPrioritySender::None);
}

void TSensPriorityModel::Compose(TTOLKTxRec& TxRec) const {
    uint8_t* d = TxRec.Data();
    if (!d || TxRec.Length() < 16) return;
    // The low four bits of byte 3 are not edited here and are carried over.
    d[3] = static_cast<uint8_t>((d[3] & 0x0F) | (EnableBox.Checked ? 0x80 : 0) | (LockBox.Checked ? 0x40 : 0) |
                                (SecurityBox.Checked ? 0x20 : 0) | (ACKBox.Checked ? 0x10 : 0));
    uint8_t mask = 0;
    for (size_t i = 0; i < Channels.size(); ++i)
        if (Channels[i].Checked) mask |= static_cast<uint8_t>(1u << i);
    d[7] = mask;
    // 7 stands for a record without a priority action, when no function box applies.
    int32_t fnc = 7;
    if (RxPrioritySetBox.Checked || RxPriorityClrBox.Checked) fnc = 5;
    else if (RxPrioritySetClrBox.Checked) fnc = 6;
    else if (RxPriorityMultiBox.Checked && RxPriorityMultiBox.Visible) {
        int32_t setClear = 0;
        bool allNone = true;
        for (size_t s = 0; s < Slots.size(); ++s) {
            // Hidden slots add no priority bits and store 255 as their output, whatever values
            // they still hold from an earlier type.
            if (Slots[s].Visible) setClear |= Slots[s].PriorityData;
            const int32_t out = Slots[s].OutputVisible ? MultiSetOutput[s] : kOutputNone;
            d[12 + s] = static_cast<uint8_t>(out);
            allNone = allNone && out == kOutputNone;
        }
        d[11] = static_cast<uint8_t>(setClear);
        // If no slot has an output, the record uses function 12, for which Open reads all outputs
        // as none.
        fnc = allNone ? kMultiNoOutputs : MultiFncType;
    }
    d[8] = static_cast<uint8_t>(fnc);
    d[9] = static_cast<uint8_t>(TxPriority);
    if (fnc >= 12) {
        const int32_t typeData = std::max(TypeData(), 0);
        // Level and type share the byte, so the level is cut to 15 even when MaxPriority is 20.
        // Type data 0x05F258 with level 3 gives 0x53.
        d[10] = static_cast<uint8_t>(std::min(RxPriority, 15) | ((typeData >> 12) & 0xF0));
    } else {
        d[10] = static_cast<uint8_t>(RxPriority);
        // Clears what an earlier variable set may have left in these bytes.
        for (int i = 11; i <= 15; ++i) d[i] = 0;
    }
}

int32_t TSensPriorityModel::OKButtonClick(TTOLKTxRec& TxRec, TTOLKElement* sensDevice, TTOLKObject* SensObj) {
    // This must come before Compose, so that a refusal leaves the priority bytes and the record's
    // state as they were. Without a device the step is skipped.
    if (sensDevice && sensDevice->ZapisSnimacData(SensObj, &TxRec) < 0) return -1;
    Compose(TxRec);
    TxRec.State = trsEDIT;
    return 1;
}
