/*
 * Creates, resets and links radio message records, and decodes the route state packed into one
 * byte. SetRouteState writes that byte: 0xC0 as the marker of a route, the jump count less one in
 * bits 4-5 and the step in the low nibble. The route getters read it back, and several fall back
 * on MsgType when there is no route. The message list owns its records in a vector, while Dalsi
 * and Predchozi alone give their order.
 */
#include "core/model/radio_message.h"

#include <new>

#include "core/model/program_context.h"
#include "core/platform/code_page.h"

namespace {

constexpr uint8_t kRoutedState = 0xC0;

// Hops done for each step nibble, before the mask of the route length.
constexpr std::array<uint16_t, 16> kStepMasks = {0x0000, 0x0001, 0x0003, 0x0007, 0x000F, 0x001F,
                                                 0x003F, 0x007F, 0xFFFF, 0xFCFF, 0xF8FF, 0xF0FF,
                                                 0xE0FF, 0xC0FF, 0x80FF, 0x0000};
// Hops that exist on a route of 1, 2, 3 or 4 jumps.
constexpr std::array<uint16_t, 4> kJumpMasks = {0x8383, 0x8787, 0x8F8F, 0x9F9F};

TDateTime NowOrZero() { return HasCtx() ? Ctx().clock().Now() : 0; }

}  // namespace

uint8_t TTOLKMessage::MsgLenB0() const { return DecodeState < 0 ? 0 : MsgData[0]; }

uint8_t TTOLKMessage::MsgTypeB1() const { return DecodeState < 0 ? 0 : MsgData[1]; }

uint8_t TTOLKMessage::SetRouteState(int aJMPS) {
    if (aJMPS <= 0) {
        RouteState = 0;
    } else {
        // A route holds four repeaters at most; more would spill out of bits 4-5.
        const int jumps = aJMPS > 4 ? 4 : aJMPS;
        // Three jumps give 0xC0 | 0x20 | 1 = 0xE1, a route at step 1.
        RouteState = static_cast<uint8_t>(kRoutedState | ((jumps - 1) << 4) | 1);
    }
    return RouteState;
}

int TTOLKMessage::GetRouteJMPS() const {
    if (RouteState < kRoutedState) return 0;
    return ((RouteState >> 4) & 0x03) + 1;
}

int32_t TTOLKMessage::GetRouteID(int rIDindex) const {
    if (rIDindex == -1) return DevID2;
    // Valid repeater indexes run from 0 to the jump count less one, so a message without a route
    // yields 0 here.
    if (rIDindex >= 0 && rIDindex < GetRouteJMPS()) return RID.RouteID[static_cast<size_t>(rIDindex)];
    return 0;
}

int32_t TTOLKMessage::GetLastIDinRoute() const {
    const int jumps = GetRouteJMPS();
    if (jumps == 0) return DevID2;
    return RID.RouteID[static_cast<size_t>(jumps - 1)];
}

uint16_t TTOLKMessage::GetRouteSteps() const {
    const int jumps = GetRouteJMPS();
    if (jumps == 0) return (MsgType & 0x01) ? 0x8181 : 0x0081;
    // RouteState 0xD9 is step 9 on two jumps: 0xFCFF & 0x8787 = 0x8487.
    return static_cast<uint16_t>(kStepMasks[RouteState & 0x0F] & kJumpMasks[static_cast<size_t>(jumps - 1)]);
}

// Gives the current hop as a single bit. On two jumps, steps 1 to 3 give 0x0001, 0x0002 and
// 0x0004, steps 4 to 7 give 0, steps 8 and 9 give 0x0200 and 0x0400, and later ones 0x8000.
uint16_t TTOLKMessage::GetRouteStepAct() const {
    const int jumps = GetRouteJMPS();
    if (jumps == 0) return (MsgType & 0x01) ? 0x0100 : 0x0001;
    const int step = RouteState & 0x0F;
    if (step == 0) return 0;
    if (step < 8) return (step - 1 <= jumps) ? static_cast<uint16_t>(1u << (step - 1)) : 0;
    const int back = step - 8;
    return back < jumps ? static_cast<uint16_t>(0x0200u << back) : 0x8000;
}

int TTOLKMessage::RouteTxIndex() const {
    if (RouteState == 0) return -1;
    const int step = RouteState & 0x0F;
    // Index 0 stands for DevID2 and 1 upward for the repeaters. Step 3 gives 2, step 8 gives 1 and
    // step 9 gives 2; an index beyond the jump count becomes -1.
    const int index = (step & 0x07) + ((step & 0x08) ? 1 : -1);
    if (index == 0) return 0;
    if (index > GetRouteJMPS()) return -1;
    return index;
}

int32_t TTOLKMessage::RouteTxID() const {
    const int index = RouteTxIndex();
    if (index > 0) return RID.RouteID[static_cast<size_t>(index - 1)];
    if (index == 0) return DevID2;
    // Reached when the route names no sender. Only the top three bits and bit 0 of MsgType count:
    // 0x8F & 0xE1 = 0x81 selects DevID.
    if ((MsgType & 0xE1) == 0x81) return DevID;
    if ((MsgType & 0xE1) == 0x80) return DevID2;
    return 0;
}

std::string TTOLKMessage::RAWDataWide() const {
    for (const char c : RAWData) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return CodePageToUtf8(RAWData, HasCtx() ? Ctx().ansiCodePage : std::string("windows-1250"));
        }
    }
    return RAWData;
}

uint8_t TTOLKMessage::RxCPP_RssiTabSize() const {
    if (MsgTypeB1() != 0xC0 || MsgLenB0() <= 3) return 0;
    return static_cast<uint8_t>(MsgLenB0() - 3);
}

int TTOLKMessage::RxCPP_MaxRowRxIndex() const {
    const int size = RxCPP_RssiTabSize();
    if (size < 5) return -1;
    // Rows take five bytes, and a partial last row is not counted: a size of 12 gives (12 - 5) / 5
    // = 1, so rows 0 and 1.
    return (size - 5) / 5;
}

std::unique_ptr<TTOLKMessage> NewTolkMessage(uint32_t tick) { return NewTolkMessage(tick, NowOrZero()); }

std::unique_ptr<TTOLKMessage> NewTolkMessage(uint32_t tick, TDateTime now) {
    // Every member has its initial value; ResetTolkMessage sets those a new record starts with.
    std::unique_ptr<TTOLKMessage> message(new (std::nothrow) TTOLKMessage);
    if (!message) return nullptr;
    ResetTolkMessage(*message, now);
    // Has to follow the reset, which sets Time to 0.
    message->Time = tick;
    return message;
}

void ResetTolkMessage(TTOLKMessage& message) { ResetTolkMessage(message, NowOrZero()); }

void ResetTolkMessage(TTOLKMessage& message, TDateTime now) {
    // The neighbours' links are not touched, so a message still in a list must be taken out with
    // Remove first.
    message.Dalsi = nullptr;
    message.Predchozi = nullptr;
    message.Tag = 0;
    message.RAWData.clear();
    message.RSSI = 1;
    message.LQI = 0;
    message.Time = 0;
    message.RealTime = now;
    message.ReplyTimeout = 0;
    message.DecodeState = -1;
    // Later bytes keep their old content; the negative DecodeState makes MsgLenB0 and MsgTypeB1
    // return 0 instead of reading them.
    message.MsgData[0] = 0;
    message.MsgType = 0;
    message.DevID = 0;
    message.DevID2 = 0;
    message.PassData.fill(0);
    message.RouteState = 0;
    message.CntH = 0;
    message.CntL = 0;
    message.HashOK = false;
    message.Index = 0;
    message.TimeRef = false;
    message.FilterIndex = 0;
    message.Texts.Clear();
    message.LineColor = 0xFFFFFF;
}

TTOLKMessageList::~TTOLKMessageList() { Clear(); }

bool TTOLKMessageList::Contains(const TTOLKMessage* message) const {
    // Takes constant time: the slot number is only a hint, and the pointer comparison rejects a
    // message of another list that has the same number. The message must still exist, since its
    // ListSlot is read.
    return message != nullptr && message->ListSlot < owned_.size() && owned_[message->ListSlot].get() == message;
}

TTOLKMessage* TTOLKMessageList::Append(std::unique_ptr<TTOLKMessage> message) {
    return InsertBefore(nullptr, std::move(message));
}

TTOLKMessage* TTOLKMessageList::InsertBefore(TTOLKMessage* before, std::unique_ptr<TTOLKMessage> message) {
    if (!message) return nullptr;
    TTOLKMessage* item = message.get();
    // A null or foreign `before` means the end of the list, which is how Append works.
    if (!Contains(before)) before = nullptr;
    item->ListSlot = static_cast<uint32_t>(owned_.size());
    owned_.push_back(std::move(message));
    item->Dalsi = before;
    item->Predchozi = before ? before->Predchozi : last_;
    if (item->Predchozi) item->Predchozi->Dalsi = item;
    else first_ = item;
    if (before) before->Predchozi = item;
    else last_ = item;
    return item;
}

std::unique_ptr<TTOLKMessage> TTOLKMessageList::Remove(TTOLKMessage* message) {
    if (!Contains(message)) return nullptr;
    // The last slot's message moves into the freed slot.
    std::unique_ptr<TTOLKMessage> owned = std::move(owned_[message->ListSlot]);
    // Skipped when the message held the last slot: that pointer has already been moved out, and
    // following it would dereference null. Otherwise the moved message needs its new slot number,
    // or Contains would no longer find it.
    if (message->ListSlot + 1 < owned_.size()) {
        owned_[message->ListSlot] = std::move(owned_.back());
        owned_[message->ListSlot]->ListSlot = message->ListSlot;
    }
    owned_.pop_back();
    if (message->Predchozi) message->Predchozi->Dalsi = message->Dalsi;
    else first_ = message->Dalsi;
    if (message->Dalsi) message->Dalsi->Predchozi = message->Predchozi;
    else last_ = message->Predchozi;
    message->Dalsi = nullptr;
    message->Predchozi = nullptr;
    return owned;
}

// Destroys the messages, so pointers handed out by Append or InsertBefore become invalid; a
// message that must survive has to be taken out with Remove.
void TTOLKMessageList::Clear() {
    first_ = nullptr;
    last_ = nullptr;
    owned_.clear();
    owned_.shrink_to_fit();
}
