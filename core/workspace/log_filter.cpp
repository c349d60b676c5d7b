#include "core/workspace/log_filter.h"

#include <algorithm>
#include <vector>

#include "core/model/radio_message.h"
#include "core/model/view_filter.h"

namespace {

constexpr uint8_t kManagementTypesFrom = 0x80;

bool SameCopy(const TTOLKMessage& a, const TTOLKMessage& b) {
    return a.DevID == b.DevID && a.MsgType == b.MsgType && a.MsgData[2] == b.MsgData[2] && a.CntL == b.CntL &&
           a.CntH == b.CntH;
}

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

uint64_t TLogRepeatIndex::Key(const TTOLKMessage& msg) {
    return static_cast<uint64_t>(static_cast<uint32_t>(msg.DevID)) << 32 | static_cast<uint64_t>(msg.MsgType) << 24 |
           static_cast<uint64_t>(msg.MsgData[2]) << 16 | static_cast<uint64_t>(msg.CntL) << 8 | msg.CntH;
}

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
