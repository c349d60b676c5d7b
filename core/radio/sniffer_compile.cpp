/*
 * Builds a message in place in MsgData, whose byte 0 counts the bytes after it, and writes it to
 * RAWData as the hex text handed to the communication kernel. The body is protected first and the
 * route wrapped around it last, so a receiver removes the layers in reverse. DecodeState links the
 * two halves: sending accepts a message only as kMsgCompiled or kMsgToSend.
 */
#include <algorithm>
#include <exception>

#include "core/model/hex_texts.h"
#include "core/model/radio_constants.h"
#include "core/model/radio_security.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/status_hash.h"

// Compiling outgoing radio messages (counter, hash or cipher, route) and handing them to the
// communication kernel.

namespace {

// The message length before the kernel tells its own.
constexpr int kDefaultMsgMaxLen = 45;
// The longest message any transceiver takes.
constexpr int kLongestMsg = 47;
// A secured command is at least this long, so that its cipher covers a whole block.
constexpr int kSecuredCommandLen = 22;
// Status messages with the cipher protection are filled up to this length first.
constexpr int kStatusCipherFill = 19;
// Milliseconds the transceiver keeps the radio slot after acknowledging a packet.
constexpr uint32_t kSlotHoldMs = 50;

}  // namespace

// Changes MsgData itself, so compiling a protected status message twice would append its
// protection twice; refill MsgData first. Types other than 0x00-0x0F and 0x90-0x9F, such as
// detection 0xC0, get only the route and the hex text.
int32_t TRF868SnifferKernel::CompileTolkMessage(TTOLKMessage* AMsg) {
    if (!AMsg) return kMsgError;
    TTOLKMessage& msg = *AMsg;
    try {
        // Never beyond what a received message may hold, whatever the kernel says.
        TxMsgMaxLen = std::clamp(kom_ ? kom_->GetMsgMaxLen() : kDefaultMsgMaxLen, 0, kLongestMsg);
        int32_t state = 0;
        if (msg.MsgType < 0x10) state = CompileStatus(msg);
        else if (msg.MsgType >= 0x90 && msg.MsgType <= 0x9F) state = CompileCommand(msg);
        if (state >= 0 && msg.RouteState != 0 && CompileTolkMessageRoute(&msg) != 1) state = kMsgInvalid;
        const int length = msg.MsgData[0];
        if (state < 0 || length < 6 || length > TxMsgMaxLen) return SetTolkMessageState(&msg, kMsgInvalid, true);
        msg.RAWData = BytesToHexAnsi(std::span<const uint8_t>(msg.MsgData), length + 1, "");
        return SetTolkMessageState(&msg, kMsgCompiled, true);
    } catch (const std::exception&) {
        return SetTolkMessageState(&msg, kMsgError, true);
    }
}

int32_t TRF868SnifferKernel::CompileStatus(TTOLKMessage& msg) {
    namespace rc = radio_constants;
    auto& d = msg.MsgData;
    const auto at = [&](int i) -> uint8_t& { return d[static_cast<size_t>(i)]; };
    int length = d[0];
    if (length < 6 || length > 24) return kMsgInvalid;
    const uint8_t control = d[2];
    switch ((control >> 4) & 0x03) {
    case 1:
        at(++length) = msg.CntH == 0 ? 1 : msg.CntH;
        break;
    case 2: {
        const auto hash = StatusMessageHash(d, length, msg.CntH, msg.CntL);
        msg.HashH = hash[0];
        msg.HashL = hash[1];
        // The counters travel XORed crosswise with the hash, CntH with HashL and CntL with HashH.
        // The hash itself follows in the clear, so the receiver can recover the counters and then
        // recompute it.
        at(++length) = static_cast<uint8_t>(msg.HashL ^ msg.CntH ^ rc::kStatusHashMaskH);
        at(++length) = static_cast<uint8_t>(msg.HashH ^ msg.CntL ^ rc::kStatusHashMaskL);
        at(++length) = msg.HashH;
        at(++length) = msg.HashL;
        break;
    }
    case 3: {
        const int original = length;
        // An original length of 10 gives bytes 11 to 19 counting up from byte 10, then 10, CntH
        // and CntL: 22 in all. From 19 on there is no filler.
        while (length < kStatusCipherFill) {
            at(length + 1) = static_cast<uint8_t>(at(length) + 1);
            ++length;
        }
        at(++length) = static_cast<uint8_t>(original);
        at(++length) = msg.CntH;
        at(++length) = msg.CntL;
        SetDefaultMsgKey();
        EncryptMsgBytes(d, 6, length);
        break;
    }
    default:
        break;
    }
    const int r = control & 0x03;
    if (r > 0) {
        // Inserted after the protection, because the hash and cipher work on positions without
        // these bytes. The ranges overlap towards higher indexes, hence the backward copy.
        std::copy_backward(d.begin() + 3, d.begin() + length + 1, d.begin() + length + 1 + r);
        for (int k = 0; k < r; ++k) at(3 + k) = msg.RetrData[static_cast<size_t>(k)];
        length += r;
    }
    d[0] = static_cast<uint8_t>(length);
    return 0;
}

int32_t TRF868SnifferKernel::CompileCommand(TTOLKMessage& msg) {
    auto& d = msg.MsgData;
    int length = d[0];
    if (length < 6 || length > TxMsgMaxLen) return kMsgInvalid;
    d[1] = msg.MsgType;
    msg.DevID2 = GetActualCFGI() & 0xFF;
    d[2] = static_cast<uint8_t>(msg.DevID2);
    d[3] = static_cast<uint8_t>(msg.DevID >> 16);
    d[4] = static_cast<uint8_t>(msg.DevID >> 8);
    d[5] = static_cast<uint8_t>(msg.DevID);
    d[6] = 0xFF;
    if (msg.MsgType & 0x02) {
        MakeMsgKey(d[2], msg.DevID, msg.PassData);
        // The filler counts up from byte 8: a length of 10 gets d[8]+1 to d[8]+12 in bytes 11 to
        // 22, so the cipher covers bytes 7 to 22.
        for (uint8_t fill = d[8]; length < kSecuredCommandLen;) d[static_cast<size_t>(++length)] = ++fill;
        EncryptMsgBytes(d, 7, length);
        d[0] = static_cast<uint8_t>(length);
    }
    return 0;
}

int32_t TRF868SnifferKernel::CompileTolkMessageRoute(TTOLKMessage* AMsg) {
    if (!AMsg || AMsg->RouteState == 0) return 0;
    TTOLKMessage& msg = *AMsg;
    const int hops = ((msg.RouteState >> 4) & 0x03) + 1;
    const int length = msg.MsgData[0];
    // One byte for the displaced type and three per hop: a 28-byte message over four hops becomes
    // 28 + 12 + 1 = 41. Too long a result returns -1 with the message untouched.
    const int routed = length + 3 * hops + 1;
    const int maxLen = TxMsgMaxLen > 0 ? std::min(TxMsgMaxLen, kLongestMsg) : kDefaultMsgMaxLen;
    if (routed > maxLen) return -1;
    auto& d = msg.MsgData;
    d[static_cast<size_t>(length + 1)] = d[1];
    d[1] = msg.RouteState;
    for (int k = 0; k < hops; ++k) msg.RID.WriteToBytes(k, d, static_cast<size_t>(length + 2 + 3 * k), true);
    d[0] = static_cast<uint8_t>(routed);
    return 1;
}

int32_t TRF868SnifferKernel::SendRadioMessage(TTOLKMessage* AMsg) {
    if (!AMsg || AMsg->RAWData.empty() ||
        (AMsg->DecodeState != kMsgToSend && AMsg->DecodeState != kMsgCompiled))
        return kMsgError;
    const int32_t result = kom_ ? kom_->SendPacket(kRadioSlot, AMsg->RAWData, kSlotHoldMs, AMsg->Tag) : -1;
    // A busy slot leaves kMsgToSend, which the check above accepts, so the same RAWData can be
    // sent again without compiling.
    const int32_t state = result == 1 ? kMsgHandedOver : result == 0 ? kMsgToSend : kMsgDriverOff;
    return SetTolkMessageState(AMsg, state, true);
}

int32_t TRF868SnifferKernel::RMSendCmd(TTOLKMessage* AMsg) {
    if (!AMsg) return kMsgError;
    // One command is pending at a time; only the same message may come again. The raw pointer is
    // kept even when compiling or sending fails, so the message must outlive its stay here.
    if (pRMCmdMsg && pRMCmdMsg != AMsg) return kMsgBusy;
    pRMCmdMsg = AMsg;
    if (AMsg->DecodeState <= kMsgRequested) CompileTolkMessage(AMsg);
    return SendRadioMessage(AMsg);
}
