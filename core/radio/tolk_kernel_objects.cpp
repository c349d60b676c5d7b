/*
 * Turns pending work on a device's objects into request frames, one at a time. ProcessNextObjCmd
 * tries the multi-object exchange and then walks the object list; both paths call OBJSendCMD,
 * which builds the payload bytes, and QueueObjRequest, which puts them in the kernel's single
 * request slot (RqData, RqDataLength, RqMsgType). While RqMsgType is nonzero the slot is taken and
 * nothing more can be queued. Progress lives in state numbers on the device and its objects, so
 * work that could not be queued is found again on a later pass.
 */
#include <algorithm>

#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "core/model/unread_change.h"
#include "core/radio/tolk_kernel.h"

// Object commands: the encoder of the object frames, the object reading, and the object part
// of the scheduler (the multi-object exchange, then configurations, states, scenes and
// priorities of each object in list order).

namespace {

constexpr int32_t kObjFrame = 0x94;
constexpr uint8_t kReadState = 0x00;
constexpr uint8_t kReadConfig = 0x80;
constexpr uint8_t kSceneClass = 0x40;
constexpr uint8_t kReadPriority = 0xF0;
constexpr uint8_t kWritePriority = 0xF1;
constexpr uint8_t kContinuation = 0xC0;
// The length shares the command byte with two class bits. A length of 64 would spill into them and
// turn class 0x80 into 0xC0.
constexpr int32_t kMaxLengthField = 0x3F;

// Data bytes a command byte announces: bits 0-2 for the extended class, bits 0-5 otherwise.
int32_t CmdDataLength(uint8_t cmd) { return cmd >= 0xC0 ? (cmd & 0x07) : (cmd & 0x3F); }

// The bytes of a buffer from `from` on, at most `count` of them (none outside the buffer).
std::span<const uint8_t> Bytes(std::span<const uint8_t> buffer, int32_t from, int32_t count) {
    // An offset past the end must be turned away first, because the unsigned subtraction below
    // would wrap. With 10 bytes, from 8 and count 5, the result is the last 2 bytes.
    if (from < 0 || count <= 0 || static_cast<size_t>(from) >= buffer.size()) return {};
    const size_t n = std::min(buffer.size() - static_cast<size_t>(from), static_cast<size_t>(count));
    return buffer.subspan(static_cast<size_t>(from), n);
}

// Scene and priority words keep the transfer state in the top byte, above the value: 0x20000005 is
// state 32 with value 5.
uint8_t StateByte(uint32_t word) { return static_cast<uint8_t>(word >> 24); }

// Payload of a complete command taken from a buffer (command byte first).
std::vector<uint8_t> CompleteCommand(uint8_t index, std::span<const uint8_t> cmd) {
    if (cmd.empty()) return {index, kReadState};
    const uint8_t c = cmd[0];
    // The announced length is cut to what is there: command 0x05 followed by 3 bytes gives 3 data
    // bytes and goes out as 0x03.
    const auto data = cmd.subspan(1, std::min(cmd.size() - 1, static_cast<size_t>(CmdDataLength(c))));
    std::vector<uint8_t> payload{index};
    const uint8_t cls = c & 0xC0;
    // A state or configuration command announces the bytes it carries; a short buffer sends fewer.
    if (cls == 0x00 || cls == 0x80) payload.push_back(static_cast<uint8_t>(cls | data.size()));
    else payload.push_back(c);
    payload.insert(payload.end(), data.begin(), data.end());
    return payload;
}

// Payload of a state (class 0) or configuration (class $80) command; a read without data.
std::vector<uint8_t> DataCommand(uint8_t index, uint8_t cls, std::span<const uint8_t> data) {
    // Without data the bare class byte stays, length 0, which makes the command a read. Longer
    // data is cut to 63 bytes, so 70 configuration bytes go out under 0xBF.
    std::vector<uint8_t> payload{index, cls};
    if (data.empty()) return payload;
    const auto n = std::min(data.size(), static_cast<size_t>(kMaxLengthField));
    payload[1] = static_cast<uint8_t>(cls | n);
    payload.insert(payload.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
    return payload;
}

}  // namespace

// Fills the request slot, or returns false when it is taken or the payload is empty or larger than
// RqData. These checks run before SetLastPrvek, so a request refused by them does not switch the
// session to another device.
bool TTOLKKernel::QueueObjRequest(TTOLKObject* AObj, const std::vector<uint8_t>& payload) {
    TTOLKElement* dev = AObj ? AObj->Parent : nullptr;
    if (!dev || RqMsgType != 0 || payload.empty() || payload.size() > RqData.size()) return false;
    if (LastPrvek != dev && SetLastPrvek(dev) < 0) return false;
    LastObj = AObj;
    RqData.fill(0);
    std::copy(payload.begin(), payload.end(), RqData.begin());
    RqDataLength = static_cast<int32_t>(payload.size());
    RqMsgType = kObjFrame;
    return true;
}

// Negative codes send prepared material: -3 continues a multi-object session, -2 sends a block as
// it stands, -1 sends a command whose first byte is already in the buffer. Codes 0 and 2 read or
// write state and configuration, 64 sends the bare scene class, and codes from 192 are extended
// commands. Returns 1 once queued and -1 otherwise.
int32_t TTOLKKernel::OBJSendCMD(TTOLKObject* AObj, int32_t ACmd, std::span<const uint8_t> AMem, int32_t SAddr,
                                int32_t ALength) {
    if (!AObj || !AObj->Parent) return -1;
    TTOLKElement& dev = *AObj->Parent;
    const auto index = static_cast<uint8_t>(AObj->Index);
    const bool hasBuffer = AMem.data() != nullptr && !AMem.empty();
    std::vector<uint8_t> payload;
    switch (ACmd) {
    case -3: {
        const int32_t addr = SAddr < 1 ? dev.ObjMultiSessionAddr : SAddr;
        if (addr < 1) return -1;
        // The session address takes the place of the object index, its high byte merged with the
        // marker: 0x0123 goes out as C1 23.
        payload = {static_cast<uint8_t>(kContinuation | ((addr >> 8) & 0xFF)), static_cast<uint8_t>(addr)};
        break;
    }
    case -2: {
        const std::span<const uint8_t> block = hasBuffer ? AMem : std::span<const uint8_t>(dev.ObjMultiCmdCache);
        // A length of zero or less means everything from SAddr to the end of the block.
        const int32_t count = ALength > 0 ? ALength : static_cast<int32_t>(block.size());
        const auto bytes = Bytes(block, SAddr, count);
        payload.assign(bytes.begin(), bytes.end());
        if (payload.empty()) return -1;
        break;
    }
    case -1:
        // ALength plays no part here; the command byte found at SAddr says how much data follows.
        payload = CompleteCommand(index, hasBuffer ? Bytes(AMem, SAddr, static_cast<int32_t>(AMem.size()))
                                                   : std::span<const uint8_t>{});
        break;
    case 0:
    case 2: {
        const uint8_t cls = ACmd == 0 ? kReadState : kReadConfig;
        const auto data = hasBuffer ? Bytes(AMem, SAddr, ALength) : std::span<const uint8_t>{};
        payload = DataCommand(index, cls, data);
        // Queued here and not at the end of the function, so that the transfer state moves only
        // when the slot was really taken. A state of 0 or below is left alone.
        if (!QueueObjRequest(AObj, payload)) return -1;
        int32_t& state = ACmd == 0 ? AObj->MemStateState : AObj->MemConfigState;
        if (state > 0) state = hasBuffer ? 128 : 4;
        return 1;
    }
    case 64:
        payload = {index, kSceneClass};
        break;
    default:
        if (ACmd < 192) return -1;
        {
            // Only three bits hold the length, so ALength 8 counts as 0. Code 0xC8 with length 3
            // becomes 0xCB.
            const int32_t n = ALength & 7;
            const auto data = hasBuffer ? Bytes(AMem, SAddr, n) : std::span<const uint8_t>{};
            payload = {index, static_cast<uint8_t>((ACmd & 0xF8) + n)};
            payload.insert(payload.end(), data.begin(), data.end());
            // Pads with zeros, so the payload carries as many bytes as its command announces even
            // when the buffer is short or absent.
            payload.resize(static_cast<size_t>(2 + n), 0);
        }
        break;
    }
    return QueueObjRequest(AObj, payload) ? 1 : -1;
}

// Handles scenes (1) and priority (240), whose data fits in one number. Other codes go to the
// buffer overload without a buffer, and AValue is then ignored.
int32_t TTOLKKernel::OBJSendCMD(TTOLKObject* AObj, int32_t ACmd, uint32_t AValue, int32_t SAddr, int32_t ALength) {
    if (!AObj) return -1;
    const auto index = static_cast<uint8_t>(AObj->Index);
    std::vector<uint8_t> payload;
    if (ACmd == 1) {
        const auto addr = static_cast<uint8_t>(SAddr);
        // Only addresses from 0xE0 up carry a value, high byte first. Address 0xE3, length 2 and
        // value 0x1234 give 43 E3 12 34 after the index; the length in 0x43 counts the address
        // byte too.
        if ((addr & 0xE0) == 0xE0) {
            const int32_t n = std::clamp(ALength, 0, 4);
            payload = {index, static_cast<uint8_t>(kSceneClass + n + 1), addr};
            for (int32_t i = n - 1; i >= 0; --i) payload.push_back(static_cast<uint8_t>(AValue >> (8 * i)));
        } else {
            payload = {index, static_cast<uint8_t>(kSceneClass + 1), addr};
        }
    } else if (ACmd == 240) {
        if (ALength < 1) payload = {index, kReadPriority};
        else payload = {index, kWritePriority, static_cast<uint8_t>(AValue)};
    } else {
        return OBJSendCMD(AObj, ACmd, std::span<const uint8_t>{}, SAddr, ALength);
    }
    return QueueObjRequest(AObj, payload) ? 1 : -1;
}

// Both parts are marked as to be read before sending. If the slot is taken, the marks stay at 1
// and ProcessNextCmdOfObject issues the reads later; otherwise only the state read is left to it.
int32_t TTOLKKernel::OBJRead(TTOLKObject* AObj) {
    if (!AObj || !AObj->Parent) return -1;
    AObj->MemCMD.clear();
    AObj->CMD.clear();
    AObj->MemConfigState = 1;
    AObj->MemStateState = 1;
    return OBJSendCMD(AObj, 2, std::span<const uint8_t>{}, 0, 0);
}

void TTOLKKernel::DropMultiExchange(TTOLKElement& dev) {
    dev.CmdForObject(0, "", cfoMULTIclear);
    // A device without objects has nothing the element's clear would reach.
    dev.ObjMultiState = 0;
}

// State 2 asks for the rest of a reply and moves to 4; states 32 and 64 send the cached block and
// move to 128. The first object only leads OBJSendCMD to the device, so with no objects nothing is
// queued and the state stays.
bool TTOLKKernel::ProcessNextMultiCmd(TTOLKElement& dev) {
    TTOLKObject* first = dev.Objects.get();
    switch (dev.ObjMultiState) {
    case 2:
        // Only the low seven bits decide whether there is a session address, so 0x80 counts as
        // none.
        if (dev.ObjMultiCmdCache.empty() || dev.ObjMultiReplyCache.empty() || (dev.ObjMultiSessionAddr & 0x7F) == 0) {
            DropMultiExchange(dev);
            return false;
        }
        if (OBJSendCMD(first, -3, std::span<const uint8_t>{}, 0, 0) < 0) return false;
        dev.ObjMultiState = 4;
        return true;
    case 32:
    case 64:
        if (dev.ObjMultiCmdCache.empty()) {
            DropMultiExchange(dev);
            return false;
        }
        if (OBJSendCMD(first, -2, std::span<const uint8_t>(dev.ObjMultiCmdCache), 0,
                       static_cast<int32_t>(dev.ObjMultiCmdCache.size())) < 0)
            return false;
        dev.ObjMultiState = 128;
        // The old reply and session address belong to the previous block. Left in place, they
        // could let state 2 continue the wrong session.
        dev.ObjMultiReplyCache.clear();
        dev.ObjMultiSessionAddr = 0;
        return true;
    default:
        return false;
    }
}

// Queues at most one request per call. Configuration states 1 and 4 return at once, so an
// unanswered configuration read is repeated before the object's state, scenes or priority get a
// turn.
bool TTOLKKernel::ProcessNextCmdOfObject(TTOLKObject& obj) {
    const std::span<const uint8_t> none{};
    const bool readWaits = ConfigReadWaits(obj, obj.MemConfigState);
    // A change made before the configuration's first read: it is read, the change held aside,
    // and laid over the device's configuration when it is in.
    if (!readWaits && HoldAsideForRead(obj.ConfigUnread, obj.MemConfig, obj.MemConfigState) &&
        obj.MemConfigState == msChange)
        obj.MemConfigState = msPresent;
    // A configuration whose read has to wait counts as 0, which lets the other parts go ahead.
    switch (readWaits ? 0 : obj.MemConfigState) {
    case 1:
    case 4:
        return OBJSendCMD(&obj, 2, none, 0, 0) > 0;
    case 32:
    case 64:
    case 128:
        // An empty MemConfig counts as no buffer, so this becomes a configuration read and the
        // state turns to 4 instead of 128.
        if (OBJSendCMD(&obj, 2, std::span<const uint8_t>(obj.MemConfig), 0, static_cast<int32_t>(obj.MemConfig.size())) > 0)
            return true;
        break;
    default:
        break;
    }
    if (obj.MemStateState == 1 || obj.MemStateState == 2) {
        if (OBJSendCMD(&obj, 0, none, 0, 0) < 0) return false;
        obj.MemCMD.clear();
        obj.CMD.clear();
        return true;
    }
    if (obj.MemStateState == 32 || obj.MemStateState == 64) {
        // CMD holds a complete command with its own command byte and goes first; MemCMD holds bare
        // data, for which DataCommand adds class and length.
        const int32_t sent = !obj.CMD.empty()
                                 ? OBJSendCMD(&obj, -1, std::span<const uint8_t>(obj.CMD), 0, 0)
                                 : OBJSendCMD(&obj, 0, std::span<const uint8_t>(obj.MemCMD), 0,
                                              static_cast<int32_t>(obj.MemCMD.size()));
        if (sent < 0) return false;
        // Set by hand because command -1 does not touch the transfer state.
        obj.MemStateState = 128;
        return true;
    }
    const int32_t scenes = std::min<int32_t>(obj.SceneNum, static_cast<int32_t>(obj.Scene.size()));
    for (int32_t i = 0; i < scenes; ++i) {
        const uint32_t word = obj.Scene[static_cast<size_t>(i)];
        const uint32_t value = word & 0xFFFFFF;
        int32_t sent = 0;
        // The state picks the address range, and the scene number is added: scene 3 is read at
        // 0x43 and written at 0xE3. The first scene with work ends the call, even when queueing
        // fails.
        switch (StateByte(word)) {
        case 1:
        case 2:
        case 4:
        case 0x22:
            sent = OBJSendCMD(&obj, 1, value, 0x40 + i, 0);
            break;
        case 32:
        case 64:
        case 128:
            sent = OBJSendCMD(&obj, 1, value, 0xE0 + i, obj.SceneRecSize);
            break;
        case 0x24:
            sent = OBJSendCMD(&obj, 1, value, 0x80 + i, 0);
            // Turns 0x24 into 0x22 and keeps the value, so a later pass reads the scene back at
            // 0x40 + i.
            if (sent > 0) obj.Scene[static_cast<size_t>(i)] = value | 0x22000000u;
            break;
        case 0x26:
            sent = OBJSendCMD(&obj, 1, value, 0xC0 + i, 0);
            break;
        case 0x27:
            sent = OBJSendCMD(&obj, 1, value, 0xE0 + i, 0);
            break;
        default:
            continue;
        }
        return sent > 0;
    }
    switch (StateByte(obj.Priority)) {
    case 1:
    case 2:
    case 4:
        return OBJSendCMD(&obj, 240, 0u, 0, 0) > 0;
    case 32:
    case 64:
    case 128: {
        const uint32_t high = (obj.Priority >> 16) & 0xFF;
        const uint32_t low = obj.Priority & 0xFF;
        // A byte of 128 or more is not taken as a level. Priority 0x20FF0005 has 255 in the high
        // byte, so the low byte 5 is sent; if neither byte qualifies, 0 is sent.
        const uint32_t level = high < 128 ? high : low < 128 ? low : 0;
        return OBJSendCMD(&obj, 240, level, 0, 1) > 0;
    }
    default:
        return false;
    }
}

TOnNextResult TTOLKKernel::ProcessNextObjCmd(TTOLKElement& dev) {
    if (RqMsgType == 0 && dev.HasCmdForObject() > 0 && ProcessNextMultiCmd(dev)) return oncNewCmd;
    for (TTOLKObject* obj = dev.Objects.get(); obj && RqMsgType == 0; obj = obj->Next())
        if (ProcessNextCmdOfObject(*obj)) return oncNewCmd;
    // A slot that was already taken on entry also reports oncNewCmd.
    return RqMsgType != 0 ? oncNewCmd : oncNone;
}
