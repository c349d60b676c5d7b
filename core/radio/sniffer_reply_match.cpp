#include <cstdint>

#include "core/model/radio_message.h"
#include "core/model/radio_security.h"
#include "core/radio/sniffer_kernel.h"

// Matching received command messages to the session kernel's one pending command: the
// transceiver's echo of it and the device's reply.

namespace {

using TMsgBytes = decltype(TTOLKMessage::MsgData);

// Bytes 7-8 of a command frame: the command counter, high byte first.
uint16_t CounterOf(const TMsgBytes& d) { return static_cast<uint16_t>(d[7] << 8 | d[8]); }

// A device answers refusals and busy with statuses from C0 hex on, outside the counting.
constexpr uint8_t kFirstUncountedStatus = 0xC0;

constexpr uint8_t kSubLogin = 0;
constexpr uint8_t kSubLogout = 1;
constexpr uint8_t kSubMasterKeyLogin = 7;

}  // namespace

const TTOLKMessage* TRF868SnifferKernel::SameDeviceCommand(const TTOLKMessage& msg) const {
    const TTOLKMessage* cmd = pRMCmdMsg;
    const bool same = cmd && cmd->DecodeState >= kMsgToSend && cmd->DevID == msg.DevID && cmd->DevID2 == msg.DevID2 &&
                      (cmd->MsgType & 0xFC) == (msg.MsgType & 0xFC);
    return same ? cmd : nullptr;
}

// The command as the device reads it: the route taken off and a secured command deciphered.
TMsgBytes TRF868SnifferKernel::PlainCommand(const TTOLKMessage& cmd) {
    TMsgBytes d = cmd.MsgData;
    int length = d[0];
    if (cmd.RouteState != 0) {
        length -= 3 * (((cmd.RouteState >> 4) & 0x03) + 1) + 1;
        d[1] = cmd.MsgType;
    }
    if (length > 0 && (cmd.MsgType & 0x02)) {
        MakeMsgKey(d[2], cmd.DevID, cmd.PassData);
        DecryptMsgBytes(d, 7, length);
    }
    return d;
}

// Only a command handed to the transceiver can have been heard, so one still waiting for the
// radio slot is answered by nothing. Among the messages of the same device and network, the
// command counter tells which frame a message belongs to: the echo carries the command's own
// counter, the device's reply the next one. So a late copy of the reply to the frame before
// (which carries the counter this frame was sent with) does not answer this frame, and the
// frame's time-outs keep running. A frame that opens or ends a session takes a reply of any
// counter, as the session kernel does; so do the refusal and busy answers, which the session
// kernel also takes whatever their counter.
bool TRF868SnifferKernel::AnswersPending(const TTOLKMessage& msg) const {
    const TTOLKMessage* cmd = SameDeviceCommand(msg);
    if (!cmd || cmd->DecodeState < kMsgHandedOver) return false;
    const TMsgBytes sent = PlainCommand(*cmd);
    const uint16_t counter = CounterOf(sent);
    if (!(msg.MsgType & 0x01)) return CounterOf(msg.MsgData) == counter;
    if (msg.MsgData[6] >= kFirstUncountedStatus) return true;
    const uint8_t sub = sent[9];
    const bool sessionEdge = (cmd->MsgType & 0xFC) == 0x90 &&
                             (sub == kSubLogout || (counter == 0 && (sub == kSubLogin || sub == kSubMasterKeyLogin)));
    return sessionEdge || CounterOf(msg.MsgData) == static_cast<uint16_t>(counter + 1);
}

void TRF868SnifferKernel::MatchReply(TTOLKMessage& msg) {
    if (AnswersPending(msg)) {
        TTOLKMessage* cmd = pRMCmdMsg;
        msg.Tag = cmd->Tag;
        const int32_t state = (msg.MsgType & 0x01) ? kMsgReplied : kMsgSent;
        if (cmd->DecodeState < state) SetTolkMessageState(cmd, state, true);
        SetTolkMessageState(&msg, state, true);
        RaiseRMMessage(&msg);
    } else if (msg.DevID2 == GetActualCFGI()) {
        RaiseRMMessage(&msg);
    }
}
