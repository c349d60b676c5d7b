/*
 * Turns the answer to the last object command into changes of the object or into the next command
 * for it. An answer first splits three ways: an error, a single reply, or a piece that is gathered
 * in the device's ObjMultiReplyCache until no bytes are outstanding. Single replies and the
 * entries of a gathered one meet in DecodeObjReply, where the first reply byte selects
 * configuration, state, scene or priority. Some state answers are steps in a longer exchange: they
 * put a command in CMD and set MemStateState to 32, and the next reply continues from the fields
 * left in the object.
 */
#include <algorithm>
#include <cstring>

#include "core/model/element.h"
#include "core/model/firmware_flags.h"
#include "core/model/program_context.h"
#include "core/model/setting_map.h"
#include "core/model/unread_change.h"
#include "core/radio/driver_diag_records.h"
#include "core/radio/tolk_kernel.h"

// Replies to object commands: errors, single replies, the pieces of a multi-object reply and
// its dispatch, taking one reply into an object, and the follow-up commands the kernel sends
// by itself for bus-query and slot-table objects.

namespace {

constexpr uint8_t kFamilyIndexedReply = 0x8C;
constexpr uint8_t kPollCmd[] = {0x01, 0xFE};
constexpr int32_t kFastTickMs = 10;
constexpr int32_t kFW2VerRepeatLimit = 514;
// The table holds 32 slots of 8 bytes each.
constexpr int32_t kSlotTableBytes = 256;

// The length is packed in the command byte: the low three bits from 0xC0 up, the low six below. So
// 0x04 has 4 data bytes, 0xEF has 7 and 0xF0 has none.
int32_t CmdDataLength(uint8_t cmd) { return cmd >= 0xC0 ? (cmd & 0x07) : (cmd & 0x3F); }

// A command (command byte and its data) from a byte range, cut at the range's end.
std::vector<uint8_t> CommandAt(const uint8_t* from, const uint8_t* end) {
    if (from >= end) return {};
    const auto n = std::min<std::ptrdiff_t>(end - from, 1 + CmdDataLength(*from));
    return {from, from + n};
}

// The size test comes first, so a short command is not read past its end.
bool Starts(const std::vector<uint8_t>& q, std::initializer_list<uint8_t> head) {
    return q.size() >= head.size() && std::equal(head.begin(), head.end(), q.begin());
}

// Overwrites whatever command was waiting in CMD.
void Poll(TTOLKObject& obj) {
    obj.CMD.assign(std::begin(kPollCmd), std::end(kPollCmd));
    obj.MemStateState = 32;
}

// Packs a state into the top byte over a 24-bit value: 0x000123 with state 8 gives 0x08000123.
uint32_t WithState(uint32_t value, uint8_t state) { return (value & 0xFFFFFF) | (static_cast<uint32_t>(state) << 24); }

}  // namespace

void TTOLKKernel::ProcessObjReply(TTOLKElement& dev, uint8_t /*replyType*/, const TTolkRqData& payload, int32_t length,
                                  uint8_t status) {
    // Copied before ClearRequest, because the request is still needed to interpret the reply or
    // the error.
    const TTolkRqData request = RqData;
    ClearRequest();
    LastCmdMsg.MsgType = 0;
    TTOLKObject* obj = LastObj;
    if (!obj || obj->Parent != &dev) return;
    if (status & 0x80) {
        // Cleared before the error handling, which may send again, so nothing that send records is
        // wiped here afterwards.
        LastObj = nullptr;
        ProcessObjError(dev, *obj, request, status);
        return;
    }
    if (length < 2) return;
    uint8_t index = payload[0];
    // For this family 0x82 and 0x83 are plain indexes 2 and 3; unmasked they would be taken for
    // pieces of a multi-object reply.
    if (((obj->IDwithFC() >> 16) & 0xFF) == kFamilyIndexedReply && (index == 0x82 || index == 0x83)) index &= 0x3F;
    if (index < 0x80) {
        if (index != obj->Index) return;
        const uint8_t* reply = payload.data() + 1;
        const uint8_t* replyEnd = payload.data() + std::min<int32_t>(length, kTolkRqDataSize);
        // Byte 0 of the request is the object index, so the command starts at byte 1. CommandAt
        // trims the rest of the fixed-size buffer by the command's own length.
        const std::vector<uint8_t> q = CommandAt(request.data() + 1, request.data() + request.size());
        DecodeObjReply(*obj, status, q, CommandAt(reply, replyEnd));
        LastObj = nullptr;
        return;
    }
    ProcessObjMultiPiece(dev, request, payload, length, status);
}

// Charges the error to one pending operation, in the order tested: multi-object exchange,
// configuration, state, then priority or scene by command byte. A read at state 128 is sent again
// with state 1, while one at state 4 is given up.
void TTOLKKernel::ProcessObjError(TTOLKElement& dev, TTOLKObject& obj, const TTolkRqData& request, uint8_t) {
    const std::span<const uint8_t> none{};
    if (request[0] >= 0x80 || dev.ObjMultiState == 128) {
        DropMultiExchange(dev);
        // After a failed multi-object exchange the object's state is requested with a command of
        // its own.
        obj.MemStateState = 1;
        OBJSendCMD(&obj, 0, none, 0, 0);
        return;
    }
    if (obj.MemConfigState == 128) {
        obj.MemConfigState = 1;
        OBJSendCMD(&obj, 2, none, 0, 0);
    } else if (obj.MemConfigState == 4) {
        // A change held aside for this read stays as it was made, held back from writing.
        obj.MemConfigState = RestoreUnreadChange(obj.ConfigUnread, obj.MemConfig) ? 16 : 0;
        RaiseChange(3, &dev);
    } else if (obj.MemStateState == 128) {
        obj.MemStateState = 1;
        OBJSendCMD(&obj, 0, none, 0, 0);
    } else if (obj.MemStateState == 4) {
        obj.MemStateState = 0;
        RaiseChange(3, &dev);
    } else if (request[1] >= 0xF0 && request[1] <= 0xF7) {
        // The top byte becomes 0, unlike the 0x08 that a successful priority reply puts there.
        obj.Priority = 0xFFFF;
    } else if (request[1] >= 0x40 && request[1] <= 0x7F) {
        const size_t scene = request[2] & 0x0F;
        if (scene < obj.Scene.size()) obj.Scene[scene] = 0;
    }
}

void TTOLKKernel::ProcessObjMultiPiece(TTOLKElement& dev, const TTolkRqData& request, const TTolkRqData& payload,
                                       int32_t length, uint8_t status) {
    if (!dev.IsFWParam(fwMultiObjCmd, 0)) {
        DropMultiExchange(dev);
        return;
    }
    // The two header bytes carry the session bits and, in the low seven, the offset of this piece:
    // 0x80 0x8E gives offset 14.
    const int32_t h = payload[0] << 8 | payload[1];
    const int32_t o = h & 0x7F;
    const int32_t d = std::min(length, kTolkRqDataSize) - 2;
    // The status counts the bytes still to come, so offset 0 with 12 bytes and status 20 makes
    // room for 32. Values from 0x80 up were already handled as errors.
    const auto e = static_cast<size_t>(o + d + status);
    auto& cache = dev.ObjMultiReplyCache;
    // Gathering starts afresh at offset 0, when the session bits differ, or when the request was
    // not a multi-object one. Otherwise the cache may grow but keeps the earlier pieces.
    if (o == 0 || (h & 0xDF00) != (dev.ObjMultiSessionAddr & 0xDF00) || request[0] < 0xC0) cache.assign(e, 0);
    else if (cache.size() < e) cache.resize(e, 0);
    std::copy_n(payload.begin() + 2, d, cache.begin() + o);
    // Stores where the next piece begins, capped because the offset has seven bits. Header 0x808E
    // with 12 bytes gives 14 + 12 = 26, stored as 0x809A.
    dev.ObjMultiSessionAddr = std::min(o + d, 127) | (h & 0xFF80);
    if (status > 0) {
        dev.ObjMultiState = 2;
    } else {
        dev.ObjMultiState = 8;
        ProcessObjMultiReply(dev);
    }
}

// Walks the gathered replies and the commands that were sent side by side, since each reply entry
// needs its command to be decoded. Returns how many entries reached an object; failed ones count
// too, though their empty reply makes DecodeObjReply return at once.
int32_t TTOLKKernel::ProcessObjMultiReply(TTOLKElement& dev) {
    if (dev.ObjMultiState != 8) return 0;
    // Local copies keep the walk steady, as decoding raises changes while it runs.
    const std::vector<uint8_t> reply = dev.ObjMultiReplyCache;
    const std::vector<uint8_t> block = dev.ObjMultiCmdCache;
    size_t i = 0;
    size_t j = 0;
    int32_t handed = 0;
    while (i + 1 < reply.size() && j + 1 < block.size()) {
        const uint8_t r0 = reply[i];
        const uint8_t c0 = block[j];
        // Entry headers need bit 0x80; in a reply, 0x40 marks a failure. The walk stops at a
        // misfit because the start of the next entry can no longer be found.
        if (!(r0 & 0x80) || !(c0 & 0x80) || (c0 & 0x40)) break;
        const bool failed = (r0 & 0x40) != 0;
        // A failed entry is just index and error code. A good one is index, command and data: 0x81
        // 0x02 and two data bytes make 4.
        const size_t replyLen = failed ? 2 : 2 + static_cast<size_t>(CmdDataLength(reply[i + 1]));
        const size_t blockLen = 2 + static_cast<size_t>(CmdDataLength(block[j + 1]));
        if (i + replyLen > reply.size() || j + blockLen > block.size()) break;
        const uint8_t error = failed ? reply[i + 1] : 0;
        const std::vector<uint8_t> q(block.begin() + static_cast<std::ptrdiff_t>(j + 1),
                                     block.begin() + static_cast<std::ptrdiff_t>(j + blockLen));
        std::vector<uint8_t> r;
        if (!failed)
            r.assign(reply.begin() + static_cast<std::ptrdiff_t>(i + 1),
                     reply.begin() + static_cast<std::ptrdiff_t>(i + replyLen));
        // An index without an object is skipped, yet both positions still advance so the later
        // pairs stay matched.
        if (TTOLKObject* obj = dev.ObjectOfIndex(r0 & 0x3F)) {
            DecodeObjReply(*obj, error, q, r);
            ++handed;
        }
        i += replyLen;
        j += blockLen;
    }
    return handed;
}

int32_t TTOLKKernel::DecodeObjReply(TTOLKObject& obj, uint8_t AError, const std::vector<uint8_t>& ARequest,
                                    const std::vector<uint8_t>& AReply) {
    if ((AError & 0x80) || AReply.empty()) return 0;
    // Drops the waiting command once it has been answered, but keeps a different one queued
    // meanwhile. This must precede the decoding, which may queue the same poll again; clearing
    // afterwards would lose it.
    if ((obj.MemStateState == 32 || obj.MemStateState == 128) && !ARequest.empty()) {
        const auto n = std::min(ARequest.size(), static_cast<size_t>(CmdDataLength(ARequest[0]) + 1));
        if (obj.CMD.size() == n && std::equal(obj.CMD.begin(), obj.CMD.end(), ARequest.begin())) obj.CMD.clear();
    }
    const uint8_t r0 = AReply[0];
    const std::vector<uint8_t> data(AReply.begin() + 1, AReply.end());
    TTOLKElement* dev = obj.Parent;
    if (r0 >= 0x80 && r0 <= 0xBF) {
        obj.MemConfig = data;
        obj.ConfigTaken = true;
        // A change made before the configuration's first read is laid over the device's.
        const TUnreadMeeting meeting = MeetUnreadChange(obj.ConfigUnread, obj.MemConfig, SettingsOfConfig(obj));
        // Taken after the meeting, so it follows the combined bytes. DecodeObjState picks its
        // special handling by this type.
        if (!obj.MemConfig.empty()) obj.ObjType = obj.MemConfig[0];
        obj.MemConfigState = dev ? StateAfterMeeting(*dev, meeting) : 8;
        RaiseChange(3, dev);
    } else if (r0 <= 0x3F) {
        DecodeObjState(obj, ARequest, AReply);
    } else if (r0 <= 0x7F) {
        uint8_t a = 0;
        size_t from = 0;
        // With two or more data bytes the first names the scene; a lone byte is a value for scene
        // 0.
        if (data.size() > 1) {
            a = data[0];
            from = 1;
        }
        if ((a & 0xE0) == 0x60) return 0;
        // Starting from all ones leaves missing high bytes at 0xFF: the single byte 0x50 gives
        // 0xFFFF50, and no data gives 0xFFFFFF.
        uint32_t value = 0xFFFFFF;
        for (size_t k = from; k < data.size(); ++k) value = ((value << 8) | data[k]) & 0xFFFFFF;
        const auto scene = static_cast<size_t>(a & 0x0F);
        if (static_cast<int32_t>(scene) < obj.SceneNum && scene < obj.Scene.size()) {
            uint32_t& word = obj.Scene[scene];
            // A word in state 0x26 that meets a value other than 0xFFFFFF goes to state 0x20 and
            // the value read is discarded; otherwise the value is stored with state 8.
            word = ((word >> 24) == 0x26 && value != 0xFFFFFF) ? 0x20FFFFFFu : WithState(value, 8);
        }
        RaiseChange(3, dev);
    } else if (r0 >= 0xE8 && r0 <= 0xEF && dev) {
        const int32_t n = static_cast<int32_t>(data.size());
        const int32_t count = std::min<int32_t>(n, dev->ObjNum);
        // One byte per object; if there are more bytes than objects, the last one is shared by all
        // as the middle byte.
        const uint32_t extra = n > dev->ObjNum ? data.back() : 0x60;
        for (int32_t k = 0; k < count; ++k)
            if (TTOLKObject* o = dev->ObjectOfIndex(k)) {
                const uint32_t level = data[static_cast<size_t>(k)];
                // Level 0x10 with extra 0x60 gives 0x08106010: the mark, the level, the extra and
                // the level again.
                o->Priority = 0x08000000u | level << 16 | extra << 8 | level;
            }
        RaiseChange(3, dev);
    } else if (r0 >= 0xF0 && r0 <= 0xF7) {
        const uint32_t level = !data.empty() ? data[0] : 0xFF;
        const uint32_t extra = data.size() > 1 ? data[1] : 0xFF;
        obj.Priority = 0x08000000u | level << 16 | extra << 8 | level;
        RaiseChange(3, dev);
    }
    return 0;
}

// Types with a multi-step exchange are caught first; what remains is stored as the object's state.
// The length tests here guarantee the bytes that the two Follow methods index without checking.
void TTOLKKernel::DecodeObjState(TTOLKObject& obj, const std::vector<uint8_t>& q, const std::vector<uint8_t>& r) {
    const size_t n = r.size() - 1;
    if ((obj.ObjType == 4 || obj.ObjType == 8) && n >= 5 && (r[1] & 0x10)) {
        if (FollowBusQuery(obj, q, r)) return;
    } else if (obj.ObjType == 84 && n >= 10 && (r[1] & 0x80)) {
        FollowSlotTable(obj, r);
        return;
    } else if (obj.ObjType == 24 && n >= 2 && (r[1] & 0x80)) {
        // The data is set aside and a plain state read is queued; MemState keeps its old content
        // until that answer comes.
        obj.MemSlaveState.assign(r.begin() + 1, r.end());
        obj.CMD = {0x00};
        obj.MemStateState = 32;
        return;
    }
    obj.MemState.assign(r.begin() + 1, r.end());
    obj.MemStateTime = Ctx().clock().Now();
    const bool plainRead = q.empty() || (q[0] == 0x00);
    // State 1 is completed by a plain read alone, 4 and 128 by whichever answer gets here. State
    // 32 is left as it is, so a queued command stays pending.
    if (obj.MemStateState == 4 || obj.MemStateState == 128 || (obj.MemStateState == 1 && plainRead))
        obj.MemStateState = 8;
    RaiseChange(3, obj.Parent);
}

// Answer of a bus query (object types 4 and 8): polls again, asks the next address, or takes
// the answer. Returns true when the answer was not taken as state data.
bool TTOLKKernel::FollowBusQuery(TTOLKObject& obj, const std::vector<uint8_t>& q, const std::vector<uint8_t>& r) {
    const bool pollRequest = Starts(q, {0x01, 0xFE});
    const uint8_t r3 = r[3];
    // A negative MemSlaveIndex means no particular address is awaited.
    const bool known = obj.MemSlaveIndex >= 0;
    if (pollRequest || obj.ObjType == 8) {
        // The answer comes from another address than the one awaited, for example 7 while waiting
        // for 5, so the poll is repeated.
        if (known && (obj.MemSlaveIndex & 0x1F) != (r3 & 0x1F) && (r3 & 0xC0) == 0) {
            Poll(obj);
            return true;
        }
        if (obj.ObjType == 8 && (r3 & 0xC0) == 0 && known && q.size() >= 2 && q[0] != 1 && q[1] == 0xFE) {
            Poll(obj);
            return true;
        }
        // Counts down from 2: the first such answer polls again, the second sends a command to the
        // address. The reply to that command resets the awaited address to -1 below, so the next
        // poll answer is accepted and the exchange ends.
        if (obj.ObjType == 4 && (r3 & 0xC0) != 0 && known && obj.MemSlaveRepeat > 0 && pollRequest) {
            if (obj.MemSlaveRepeat == 2) {
                obj.MemSlaveRepeat = 1;
                Poll(obj);
            } else {
                obj.MemSlaveRepeat = 0;
                obj.CMD = {0x04, 0xFE, static_cast<uint8_t>(obj.MemSlaveIndex), 0x00, 0xFF};
                obj.MemStateState = 32;
            }
            return true;
        }
        // The exchange is over. Returning false lets DecodeObjState store the whole answer as
        // state data too.
        obj.MemSlaveIndex = -1;
        obj.MemSlaveRepeat = 0;
        obj.MemStateState = 8;
        obj.MemSlaveState.assign(r.begin() + 3, r.end());
        StoreDriverDiagRecord(obj, Ctx().clock().Now());
        return false;
    }
    if (q.size() >= 5 && q[0] == 0x04 && q[1] == 0xFE && (q[2] & 0xE0) == 0x20) {
        const uint8_t q2 = q[2], q3 = q[3], q4 = q[4];
        if (obj.Parent) obj.Parent->GetFWParams(false);
        const int32_t fw2 = obj.Parent ? obj.Parent->FW2Ver : 0;
        // Sends the same query once more to the following address: 0x25 leads to 0x26, and 0x3F
        // wraps to 0x20. The reply to it finds MemSlaveIndex set, so it passes this test by and
        // goes on to polling.
        if (!known && fw2 < kFW2VerRepeatLimit && (q3 & 1) && (q3 == 0xFF || q3 <= 0x9F) && q4 >= 0xE0 && q4 <= 0xEB) {
            obj.MemSlaveIndex = (q2 + 1) & 0x1F;
            obj.CMD = {0x04, 0xFE, static_cast<uint8_t>(0x20 + obj.MemSlaveIndex), q3, q4};
            obj.MemStateState = 32;
            ProcessTimer.Interval = kFastTickMs;
            return true;
        }
        obj.MemSlaveIndex = q2 & 0x1F;
        obj.MemSlaveRepeat = 2;
        Poll(obj);
        return true;
    }
    if (q.size() >= 3 && (q[2] & 0xE0) == 0x20) {
        obj.MemSlaveIndex = q[2] & 0x1F;
        obj.MemSlaveRepeat = 2;
    } else {
        // With no address to wait for, the next poll answer is accepted from whichever address it
        // carries.
        obj.MemSlaveIndex = -1;
    }
    Poll(obj);
    return true;
}

// A slot of the table of object type 84: stores it and asks the next marked slot, or reads the state.
bool TTOLKKernel::FollowSlotTable(TTOLKObject& obj, const std::vector<uint8_t>& r) {
    obj.MemSlaveState.assign(r.begin() + 1, r.begin() + 11);
    obj.MemState.assign(r.begin() + 1, r.end());
    // Bit 0x80, which marked this as a slot answer, is removed from the stored state.
    obj.MemState[0] = r[1] & 0x7F;
    obj.MemStateTime = Ctx().clock().Now();
    const uint8_t r2 = r[2];
    bool next = false;
    if (obj.MemSlaveData.size() >= kSlotTableBytes && (r2 & 0x18) == 0) {
        // The slot number is split over the top two and low three bits: 0x42 gives 1 * 8 + 2 = 10,
        // stored at byte 80.
        const int32_t j = ((r2 >> 6) & 0x03) << 3 | (r2 & 0x07);
        std::copy(r.begin() + 3, r.begin() + 11, obj.MemSlaveData.begin() + j * 8);
        // Here MemSlaveIndex is a bit mask of wanted slots, not an address as in the bus query.
        // The search runs upward from the slot just received, so the chain of requests comes to an
        // end.
        if (obj.MemSlaveIndex > 0) {
            for (int32_t k = j + 1; k < 32; ++k) {
                if (!(static_cast<uint32_t>(obj.MemSlaveIndex) & (1u << k))) continue;
                // Packs the number back the same way: slot 10 becomes 0x42.
                obj.CMD = {0x02, 0xFE, static_cast<uint8_t>(((k >> 3) & 0x03) << 6 | (k & 0x07))};
                obj.MemSlaveState.clear();
                next = true;
                break;
            }
        }
    }
    // No further slot is marked, so a plain state read closes the exchange.
    if (!next) obj.CMD = {0x00};
    obj.MemStateState = 32;
    RaiseChange(3, obj.Parent);
    return true;
}
