/*
 * Takes the session device's replies and moves the session on. ProcessMsg filters a frame,
 * restores its password bytes, sorts out refusals, settles a login still in progress, checks the
 * command counter, hands the data to its owner and lets AfterReply send what comes next. The steps
 * share LoginState, LastCMDI, the request slot and LastCMDReplyTime, which is above zero while an
 * answer is awaited. Several steps can end the session or change its device, so LastPrvek is
 * compared again after them.
 */
#include <algorithm>
#include <utility>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/program_context.h"
#include "core/model/radio_security.h"
#include "core/radio/tolk_kernel.h"

// Replies of the session device: which are taken, the status classes (busy, password
// refused, locked or menu open, no base ID), settling the login step, the command counter,
// and handing reply data to their owners.

namespace {

// The length byte is the index of the last byte. The counter ends at index 8 and data starts at 9,
// so a reply of this length carries no data.
constexpr int kShortestReply = 8;
constexpr uint8_t kStatusRefusal = 0xC0;
constexpr uint8_t kStatusNoBaseID = 0xF0;
constexpr int kNoBaseIDRepliesWithDetail = 5;
constexpr int kNoBaseIDRepliesWithoutDetail = 20;
constexpr int32_t kBusyExtraMs = 100;
constexpr uint8_t kPassChangeConfirmed = 4;

// High byte first: 0x01 and 0x2C give 300.
uint16_t ReplyCounter(const TTOLKMessage& msg) {
    return static_cast<uint16_t>(msg.MsgData[7] << 8 | msg.MsgData[8]);
}

std::string DetailHex(const TTOLKMessage& msg, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += ByteToHex2(msg.MsgData[static_cast<size_t>(9 + i)]);
    return text;
}

bool IsSessionFrameType(int32_t type) { return type == 0x90 || type == 0x92; }

}  // namespace

void TTOLKKernel::ProcessMsg(TRF868SnifferKernel* /*Sender*/, TTOLKMessage* AMsg) {
    // The layer also reports the fate of the kernel's own frame; the session clock watches that.
    if (!AMsg || AMsg == &LastCmdMsg || !LastPrvek) return;
    TTOLKMessage& msg = *AMsg;
    if (!AcceptsReply(msg)) return;
    TTOLKElement& dev = *LastPrvek;
    // Runs after AcceptsReply, which has checked the length that bounds the bytes worked on here.
    RestoreReplyPassword(msg);
    dev.RssiAdd(&msg);
    if ((msg.MsgType & 0xF1) != 0x91 || (msg.RouteState & 0x07) != 0) return;

    const uint8_t status = msg.MsgData[6];
    // An ignored reply leaves LastCMDReplyTime as it is, so the wait for a proper answer goes on.
    if (status >= kStatusNoBaseID && NoBaseIDIgnored(dev, msg)) return;
    dev.CMDITime = Ctx().clock().Now();
    ++dev.TraficIn;
    if (status >= kStatusRefusal) {
        ProcessRefusal(dev, msg);
        return;
    }
    LastErrNoBaseIDCount = 0;
    bool justConnected = false;
    if (LoginState != lsConnect) {
        if (!SettleLogin(dev, msg)) return;
        justConnected = true;
    }
    // A confirmed password change starts a new login with the new password. Only a session frame
    // is cleared from the request slot; a memory or object request stays there and can go out
    // after the login.
    if ((msg.MsgType == 0x91 || msg.MsgType == 0x93) && (status & 0x0F) == kPassChangeConfirmed) {
        LastCMDReplyTime = 0;
        dev.HesloRqSet = false;
        if (IsSessionFrameType(RqMsgType)) ClearRequest();
        SendLoginStep(lsLoginHesloNew);
        RaiseChange(1, &dev);
        return;
    }
    const uint16_t counter = ReplyCounter(msg);
    // Only the direct successor is taken, so a repeated reply is dropped. The cast makes 0 follow
    // 65535.
    if (counter != static_cast<uint16_t>(LastCMDI + 1)) return;
    LastCMDI = counter;
    LastCMDReplyTime = 0;
    ProcessReplyData(dev, msg);
    // Handing out the data may have ended the session or moved it to another device; dev must then
    // not be driven further.
    if (LastPrvek == &dev) AfterReply(dev, justConnected);
}

bool TTOLKKernel::AcceptsReply(const TTOLKMessage& msg) const {
    const TTOLKElement& dev = *LastPrvek;
    const bool zeroDevice = ZeroID > 0 && ZeroID == dev.ID;
    // The device set as ZeroID may also answer under ID 0.
    if (msg.DevID != dev.ID && !(zeroDevice && msg.DevID == 0)) return false;
    // The two lowest type bits may differ between frame and reply: a 0x98 frame accepts 0x99 and
    // 0x9B.
    if ((msg.MsgType & 0xFC) != (LastCmdMsg.MsgType & 0xFC)) return false;
    if (LastCMDReplyTime <= 0) return false;
    const int length = msg.MsgData[0];
    return length >= kShortestReply && length <= MsgMaxLen && length < static_cast<int>(msg.MsgData.size());
}

void TTOLKKernel::RestoreReplyPassword(TTOLKMessage& msg) const {
    if (!(msg.MsgType & 0x02) || msg.PassData == LastCmdMsg.PassData) return;
    // Deciphered with other password bytes than the frame's: undo that and use the frame's.
    const int length = msg.MsgData[0];
    // The key is made from PassData twice: first from the old bytes, to undo the wrong
    // deciphering, then from the frame's. Replacing PassData any earlier would lose the bytes
    // needed for the undo.
    MakeMsgKey(msg.MsgData[2], msg.DevID, msg.PassData);
    EncryptMsgBytes(msg.MsgData, 7, length);
    msg.PassData = LastCmdMsg.PassData;
    MakeMsgKey(msg.MsgData[2], msg.DevID, msg.PassData);
    DecryptMsgBytes(msg.MsgData, 7, length);
}

bool TTOLKKernel::NoBaseIDIgnored(TTOLKElement& dev, const TTOLKMessage& msg) {
    dev.CMDIErrDataSet(stCMDINoBaseID, DetailHex(msg, 3));
    ++LastErrNoBaseIDCount;
    const bool withDetail = msg.MsgData[9] != 0 || msg.MsgData[10] != 0 || msg.MsgData[11] != 0;
    // With detail bytes the fifth such reply is acted on, without them the twentieth. A normal
    // reply in between restarts the count.
    return LastErrNoBaseIDCount < (withDetail ? kNoBaseIDRepliesWithDetail : kNoBaseIDRepliesWithoutDetail);
}

void TTOLKKernel::ProcessRefusal(TTOLKElement& dev, const TTOLKMessage& msg) {
    // Bits 4 and 5 give the class: 0xC0 is busy, 0xD0 password refused, 0xE0 lock or menu, 0xF0 no
    // base ID. Busy only prolongs the wait, so the request stays in place.
    switch ((msg.MsgData[6] >> 4) & 0x03) {
    case 0:  // busy
        LastCMDReplyTime += kBusyExtraMs;
        break;
    case 1:
        ProcessPassRefused(dev);
        break;
    case 2:
        // The request is reported with status -1 before ClearLastPrvek ends the session.
        RaiseData(&dev, -1, RqData, RqDataLength);
        if (msg.MsgData[9] != 0) {
            dev.CMDIErrDataSet(stCMDIDeviceLock, DetailHex(msg, 2));
            ClearLastPrvek(stCMDIDeviceLock);
        } else {
            ClearLastPrvek(stCMDIActiveMenu);
        }
        break;
    default:
        RaiseData(&dev, -1, RqData, RqDataLength);
        dev.CMDIErrDataSet(stCMDINoBaseID, DetailHex(msg, 3));
        ClearLastPrvek(stCMDINoBaseID);
        break;
    }
}

// Steps through the login variants until one is accepted. With both passwords set the order is
// lsLoginHeslo, lsLoginHesloNew, lsLogin3, lsLoginDefHeslo, then failure with stCMDIBadPass; steps
// that lack their password are skipped. A refusal while connected starts again from the first
// step.
void TTOLKKernel::ProcessPassRefused(TTOLKElement& dev) {
    const bool hasHeslo = !dev.Heslo.empty();
    const bool hasHesloNew = !dev.HesloNew.empty();
    switch (LoginState) {
    case lsLoginHeslo:
        SendLoginStep(hasHesloNew ? lsLoginHesloNew : hasHeslo ? lsLogin3 : lsLoginDefHeslo);
        break;
    case lsLoginHesloNew:
        SendLoginStep(hasHeslo && hasHesloNew ? lsLogin3 : lsLoginDefHeslo);
        break;
    case lsLogin3:
        SendLoginStep(lsLoginDefHeslo);
        break;
    case lsLoginDefHeslo:
        FailSession(stCMDIBadPass);
        break;
    case lsConnect:
        SendLoginStep(lsLoginHeslo);
        RaiseChange(1, &dev);
        break;
    case lsLogout:
        ClearLastPrvek(stCMDIOff);
        break;
    default:
        LastCMDReplyTime = 0;
        break;
    }
}

// Records which password the device accepted and marks the session connected. Returns false only
// for a logout, after which ProcessMsg must stop.
bool TTOLKKernel::SettleLogin(TTOLKElement& dev, const TTOLKMessage& msg) {
    // Copied up front, because the cases below overwrite dev.Heslo and still need the earlier
    // value.
    const std::string former = dev.Heslo;
    const bool hadPass = !former.empty();
    bool loginStep = true;
    switch (LoginState) {
    case lsLoginHeslo:
        dev.HesloState = hadPass ? hsPass : hsNone;
        break;
    case lsLoginHesloNew:
        // The swap keeps the former password in HesloNew.
        std::swap(dev.Heslo, dev.HesloNew);
        dev.HesloState = hadPass ? hsChange : hsSet;
        break;
    case lsLogin3:
        // Without a former password there is nothing to keep, and a new one waiting stays.
        if (hadPass) dev.HesloNew = former;
        dev.Heslo.clear();
        dev.HesloState = hadPass ? hsClear : hsNone;
        break;
    case lsLoginDefHeslo:
        if (dev.HesloNew.empty()) dev.HesloNew = former;
        dev.Heslo = DefaultPass;
        dev.HesloState = hadPass ? hsChange : hsSet;
        break;
    case lsLogout:
        LastCMDI = ReplyCounter(msg);
        ClearLastPrvek(stCMDIOff);
        return false;
    default:
        loginStep = false;
        break;
    }
    if (loginStep) dev.MasterKey.clear();
    LoginState = lsConnect;
    dev.CMDIState = stCMDIConnect;
    // Set one below the reply's counter so that the same reply passes the successor test in
    // ProcessMsg: 300 stores 299, and 0 wraps to 65535.
    LastCMDI = static_cast<uint16_t>(ReplyCounter(msg) - 1);
    LastCMDReplyTime = 0;
    LastCMDAtt = 0;
    RaiseChange(1, &dev);
    return true;
}

void TTOLKKernel::ProcessReplyData(TTOLKElement& dev, const TTOLKMessage& msg) {
    // A reply to the login or a keep-alive is not the answer to a request still waiting to go out.
    if (HasPayloadRequest() && !requestOut_) return;
    const uint8_t type = msg.MsgType;
    const uint8_t status = msg.MsgData[6];
    const int length = msg.MsgData[0];
    TTolkRqData payload{};
    // Copies bytes 9 up to and including the length index: length 12 gives 4 bytes. The lower
    // bound of 9 keeps the range empty, not reversed, for a reply without data.
    std::copy(msg.MsgData.begin() + 9, msg.MsgData.begin() + std::max(9, length + 1), payload.begin());
    const int32_t payloadLength = std::max(0, length - 8);
    if (HasPayloadRequest() && ((type ^ RqMsgType) & 0xFC) == 0) {
        AnsData = payload;
        AnsDataLength = payloadLength;
        LastCMDAtt = 0;
        // The receiver of RaiseData has first claim on an answer of the request's type. A negative
        // result passes it on to the memory or object handling below.
        if (RaiseData(&dev, status, AnsData, AnsDataLength) >= 0) {
            ClearRequest();
            return;
        }
    }
    if (type == 0x99 || type == 0x9B) {
        ProcessMemReply(dev, type, payload, payloadLength, status);
    } else if (type == 0x95 || type == 0x97) {
        ProcessObjReply(dev, type, payload, payloadLength, status);
    } else {
        ClearRequest();
        // With the type at zero, AcceptsReply turns down further session replies until another
        // frame sets it.
        LastCmdMsg.MsgType = 0;
    }
}

void TTOLKKernel::AfterReply(TTOLKElement& dev, bool justConnected) {
    if (RqMsgType == 0) ProcessNextCmd(&dev);
    // ProcessNextCmd may have moved the session to another device while queueing.
    if (LastPrvek != &dev) return;
    // Nothing goes out over a frame that is still waiting for its answer.
    if (LastCMDReplyTime != 0) return;
    // A fresh login sends a frame even with no request waiting. Otherwise an idle session logs
    // out, provided AutoLogout is set and the hold time has passed.
    if (HasPayloadRequest() || justConnected) SendCmdFrame();
    else if (LoginState == lsConnect && AutoLogout && HoldTimePassed(dev)) SendLogoutFrame();
}
