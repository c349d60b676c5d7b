#include "core/workspace/log_filter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/model/radio_message.h"
#include "core/model/view_filter.h"

namespace {

constexpr uint8_t kManagementTypesFrom = 0x80;

// A repeated copy is the same message heard again: the same device, type, control byte and
// counter, and also the same bytes. Many transmitters carry no counter in CntH and CntL (those
// stay 255): their press counter sits in the type byte's top bits or in the counter byte kept in
// HashL, and their data tell one press from the next, so those take part too; otherwise every
// message after a device's first would be hidden as a copy of it.
std::string CopyKey(const TTOLKMessage& msg) {
    const size_t length = std::min<size_t>(msg.MsgData[0], msg.MsgData.size() - 1);
    std::string key;
    key.reserve(length + 10);
    for (int shift : {16, 8, 0}) key += static_cast<char>((msg.DevID >> shift) & 0xFF);
    for (uint8_t b : {msg.MsgType, msg.CntH, msg.CntL, msg.HashH, msg.HashL}) key += static_cast<char>(b);
    key.append(reinterpret_cast<const char*>(msg.MsgData.data()), length + 1);
    return key;
}

bool SameCopy(const TTOLKMessage& a, const TTOLKMessage& b) { return CopyKey(a) == CopyKey(b); }

template <typename Value>
bool AnyMasked(const std::vector<Value>& values, const std::vector<Value>& masks, Value v) {
    const size_t n = std::min(values.size(), masks.size());
    for (size_t i = 0; i < n; ++i)
        if ((values[i] & masks[i]) == (masks[i] & v)) return true;
    return false;
}

}  // namespace

bool LogIsRepeatedCopyWalk(const TTOLKMessage& msg) {
    for (const TTOLKMessage* m = msg.Predchozi; m; m = m->Predchozi)
        if (SameCopy(*m, msg)) return true;
    return false;
}

std::string TLogRepeatIndex::Key(const TTOLKMessage& msg) { return CopyKey(msg); }

void TLogRepeatIndex::Clear() {
    seen_.clear();
    last_ = nullptr;
}

// Reads every message before msg into a fresh set.
void TLogRepeatIndex::Resync(const TTOLKMessage& msg) {
    seen_.clear();
    const TTOLKMessage* first = &msg;
    while (first->Predchozi) first = first->Predchozi;
    for (const TTOLKMessage* m = first; m != &msg; m = m->Dalsi) seen_.insert(Key(*m));
    last_ = msg.Predchozi;
}

bool TLogRepeatIndex::IsRepeatedCopy(const TTOLKMessage& msg) {
    if (&msg == last_) {
        // Asked again: everything up to it is in the set, itself included.
        Resync(msg);
    } else if (msg.Predchozi != last_ || (!msg.Predchozi && !seen_.empty())) {
        Resync(msg);
    }
    const bool repeated = !seen_.insert(Key(msg)).second;
    last_ = &msg;
    return repeated;
}

bool LogFilterPass(const TTOLKFilter& filter, const TTOLKMessage& msg, TLogRepeatIndex* index) {
    const bool management = msg.MsgType >= kManagementTypesFrom;
    if (filter.CFGI_Enabled && management && msg.MsgData[2] != filter.CFGI) return false;
    if (filter.RefreshFilter) {
        // The index sees every message, so that it stays in step with the log.
        const bool repeated = index ? index->IsRepeatedCopy(msg) : !management && LogIsRepeatedCopyWalk(msg);
        if (repeated && !management) return false;
    }
    if (filter.MsgType_Enabled && !filter.MsgType.empty() && !AnyMasked(filter.MsgType, filter.MsgTypeMask, msg.MsgType))
        return false;
    if (filter.DevID_Enabled && !filter.DevID.empty() && !AnyMasked(filter.DevID, filter.DevIDMask, msg.DevID))
        return false;
    return true;
}
