/*
 * Composes the command frames of a session in the shared LastCmdMsg record and hands them to
 * RMSendCmd. SendCmdFrame is the common way out: LoginState picks the login or the connected
 * builder, then the route is added, the length checked and the attempt timed and counted. The
 * builders rely on the record having been zeroed, and callers have to set LoginState first, as it
 * decides which frame goes out.
 */
#include <algorithm>
#include <cctype>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/program_context.h"
#include "core/model/radio_security.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/tolk_kernel.h"

// Building the command frames of a session: login, logout, keep-alive, master-key login and
// the pending request. The message layer adds the interface byte, the device ID, the password
// cipher and the route bytes.

namespace {

// Sub-commands of the session frames (byte 9).
constexpr uint8_t kSubLogin = 0;
constexpr uint8_t kSubLogout = 1;
constexpr uint8_t kSubKeepAlive = 2;
constexpr uint8_t kSubMasterKey = 7;

constexpr uint8_t kFrameSession = 0x90;
constexpr uint8_t kFramePassBit = 0x02;
// Lengths give the index of the frame's last byte: 16 key bytes at 10 to 25 make 25.
constexpr int kSessionFrameLen = 9;
constexpr int kMasterKeyFrameLen = 25;
constexpr int kMasterKeyBytes = 16;
// Position of the twelve new-password digits in a master-key text.
constexpr size_t kMasterKeyPassAt = 33;
constexpr size_t kMasterKeyPassDigits = 12;

// The device's answer may take this long after the frame's own reply time-out.
constexpr uint32_t kFrameReplyTimeout = 255;
constexpr int32_t kReplyMargin = 200;
constexpr int32_t kReplyMarginNoTimeout = 500;
constexpr int32_t kReplyGrace = 5000;

std::string Upper(std::string s) {
    // The character goes through unsigned char because toupper is undefined for negative values
    // other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

void PutCounter(TTOLKMessage& m, uint16_t counter) {
    // High byte first: counter 0x1234 puts 0x12 in byte 7 and 0x34 in byte 8.
    m.MsgData[7] = static_cast<uint8_t>(counter >> 8);
    m.MsgData[8] = static_cast<uint8_t>(counter);
}

}  // namespace

int32_t TTOLKKernel::SendCmdFrame() {
    if (!LastPrvek) return -1;
    TTOLKElement& dev = *LastPrvek;
    TTOLKMessage& m = LastCmdMsg;
    // Every frame is built afresh: no byte of an earlier frame stays in the record.
    m.MsgData.fill(0);
    m.PassData.fill(0);
    m.DevID = (ZeroID > 0 && ZeroID == dev.ID) ? 0 : dev.ID;
    m.ReplyTimeout = kFrameReplyTimeout;
    m.DecodeState = kMsgEdited;
    int length = 0;
    if (LoginState == lsConnect) {
        if (!BuildConnectedFrame(dev, length)) return -1;
    } else {
        BuildLoginFrame(dev, length);
    }
    m.MsgData[0] = static_cast<uint8_t>(length);

    const int hops = m.RID.CompileFrom(dev.RID, DefaultRoute, DefaultRouteMode, Ctx().RFInterfaceDevID);
    m.RouteState = 0;
    if (hops > 0) {
        // Hops less one go into bits 4 and 5: one hop gives 0xC1, two give 0xD1, four 0xF1.
        m.RouteState = static_cast<uint8_t>(((hops - 1) << 4) | 0xC1);
        if (length + 3 * hops + 1 > MsgMaxLen) return -1;
    }
    if (length > MsgMaxLen || !RMSendCmd) return -1;

    // Reached only by a frame that is about to be handed over; one refused above leaves the time
    // and the attempt count as they were.
    LastCMDTime = Ctx().clock().Now();
    ++dev.TraficOut;
    ++LastCMDAtt;
    // For the time-out of 255 set above this makes 255 + 200 + 5000 = 5455.
    LastCMDReplyTime = static_cast<int32_t>(m.ReplyTimeout) +
                       (m.ReplyTimeout == 0 ? kReplyMarginNoTimeout : kReplyMargin) + kReplyGrace;
    m.DecodeState = kMsgRequested;
    return RMSendCmd(&m);
}

void TTOLKKernel::BuildLoginFrame(TTOLKElement& dev, int& length) {
    TTOLKMessage& m = LastCmdMsg;
    requestOut_ = false;
    const bool loggingOut = LoginState == lsLogout;
    if (!loggingOut && !dev.MasterKey.empty()) {
        // A key that UseMasterKey turns down is erased, so the login goes on with ordinary
        // passwords; an accepted one also supplies HesloNew.
        if (dev.UseMasterKey(dev.MasterKey, false, false))
            dev.HesloNew = Upper(dev.MasterKey.substr(kMasterKeyPassAt, kMasterKeyPassDigits));
        else
            dev.MasterKey.clear();
    }
    if (LoginState == lsDisconnect) LoginState = lsLoginHeslo;

    std::string pass;
    uint8_t sub = kSubLogin;
    switch (LoginState) {
    case lsLoginHesloNew:
        pass = dev.HesloNew;
        break;
    case lsLogin3:
        // The password stays empty, so the frame goes out without the password bit.
        break;
    case lsLoginDefHeslo:
        pass = DefaultPass;
        break;
    case lsLogout:
        pass = dev.Heslo;
        sub = kSubLogout;
        dev.CMDIState = stCMDILogout;
        break;
    default:
        pass = dev.Heslo;
        break;
    }
    if (!loggingOut) {
        // A login starts the counter at 0, while a logout carries on with the session's current
        // one.
        LastCMDI = 0;
        dev.CMDIState = stCMDILogin;
    }
    length = kSessionFrameLen;
    PutCounter(m, loggingOut ? LastCMDI : 0);
    m.MsgData[9] = sub;

    if (LoginState == lsLoginHesloNew && !dev.MasterKey.empty()) {
        // The master key opens the device; the new password becomes the device's password in
        // the project only when the device accepts it (see SettleLogin).
        m.MsgType = kFrameSession;
        m.MsgData[9] = kSubMasterKey;
        HexTextToBytes(Upper(dev.MasterKey.substr(0, 2 * kMasterKeyBytes)),
                       std::span<uint8_t>(m.MsgData).subspan(10, kMasterKeyBytes), false, kMasterKeyBytes);
        length = kMasterKeyFrameLen;
        return;
    }
    if (pass.empty()) {
        m.MsgType = kFrameSession;
    } else {
        m.MsgType = kFrameSession | kFramePassBit;
        PassTextToBytes(pass, m.PassData);
    }
}

bool TTOLKKernel::BuildConnectedFrame(TTOLKElement& dev, int& length) {
    TTOLKMessage& m = LastCmdMsg;
    PassTextToBytes(dev.Heslo, m.PassData);
    // A password that converts to a zero first byte counts as none.
    const uint8_t passBit = m.PassData[0] != 0 ? kFramePassBit : 0;
    PutCounter(m, LastCMDI);
    if (!HasPayloadRequest()) {
        requestOut_ = false;
        m.MsgType = kFrameSession | passBit;
        m.MsgData[9] = kSubKeepAlive;
        length = kSessionFrameLen;
        return true;
    }
    if (RqMsgType < 0x90 || RqMsgType > 0x9F) return false;
    // The payload starts at byte 9, so a request of 3 bytes ends at byte 11 and the length is 11.
    length = RqDataLength + 8;
    if (length > MsgMaxLen || length >= static_cast<int>(m.MsgData.size())) return false;
    requestOut_ = true;
    m.MsgType = static_cast<uint8_t>(RqMsgType | passBit);
    std::copy_n(RqData.begin(), RqDataLength, m.MsgData.begin() + 9);
    return true;
}

int32_t TTOLKKernel::SendLoginStep(TLoginState next) {
    LoginState = next;
    if (LastPrvek) LastPrvek->CMDIState = stCMDILogin;
    // Starting the count anew gives this login variant attempts of its own.
    LastCMDAtt = 0;
    return SendCmdFrame();
}

int32_t TTOLKKernel::SendLogoutFrame() {
    // Unlike Logout, this leaves the pending request and the attempt count alone.
    ClearTransferMarkers();
    LoginState = lsLogout;
    return SendCmdFrame();
}
