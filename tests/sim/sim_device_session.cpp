/*
 * Answers command frames sent to the simulated radio device and keeps its session state.
 * AnswerSession filters and decodes a frame, lets SessionRefusal step in first, then passes it to
 * SessionLogin or SessionFrame. A login sets the counter the next frame must carry, and each
 * accepted frame moves it on by one. Requests go through the session's handlers in the order they
 * were added. SessionReply builds the session's new answers and keeps the latest one that is not a
 * refusal, so that a repeated frame can be answered without running it again.
 */
#include <algorithm>

#include "core/model/hex_texts.h"
#include "core/model/radio_security.h"
#include "tests/sim/sim_radio_device.h"

// The device side of the command session: logins with the password or the master key,
// the command counter, logout, keep-alive, password change and requests, and the refusals
// a test asks for.

namespace {

constexpr uint8_t kSubLogin = 0;
constexpr uint8_t kSubLogout = 1;
constexpr uint8_t kSubKeepAlive = 2;
constexpr uint8_t kSubPassChange = 4;
constexpr uint8_t kSubMasterKey = 7;
constexpr int kSecuredLen = 22;
constexpr int kMasterKeyLen = 25;

bool IsCommand(uint8_t type) { return type >= 0x90 && type <= 0x9F; }
// Covers $90 to $93, where bit 0 marks a reply and bit 1 a secured frame.
bool IsSessionType(uint8_t type) { return (type & 0xFC) == 0x90; }

// The fill the sender puts behind a short secured frame: byte 8 plus 1, 2, ... from `from` on.
bool PaddedFrom(const AirMessage& plain, int from) {
    // With 5 in byte 8 and `from` 10, byte 10 must be 6 and byte 22 must be 18. The session uses
    // this run as the sign that a secured frame was decoded with the right password.
    const int length = plain[0];
    if (length != kSecuredLen) return false;
    for (int i = from; i <= length; ++i)
        if (plain[static_cast<size_t>(i)] != static_cast<uint8_t>(plain[8] + (i - from + 1))) return false;
    return true;
}

bool IsZero(const TPassBytes& bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; });
}

}  // namespace

void SimRadioDevice::SetPassword(const std::string& password) {
    pass.fill(0);
    PassTextToBytes(password, pass);
}

void SimRadioDevice::EnableSession(const std::string& password) {
    SetPassword(password);
    session.on = true;
}

bool SimRadioDevice::AnswerSession(RadioAir& air, const SimRadioMessage& msg) {
    // Odd types are replies and are not answered. The size check makes bytes up to 9 readable for
    // the code below.
    if (!IsCommand(msg.type) || (msg.type & 0x01) || !IsForMe(msg) || msg.inner.size() < 10) return false;
    const AirMessage plain = Plain(msg);
    commands_.push_back(AirMessageHex(plain));
    if (SessionRefusal(air, msg)) return true;
    const uint16_t counter = static_cast<uint16_t>(plain[7] << 8 | plain[8]);
    const uint8_t sub = plain[9];
    // Counter 0 marks a login; the same subcommands with another counter are treated as frames of
    // a running session.
    if (IsSessionType(msg.type) && counter == 0 && (sub == kSubLogin || sub == kSubMasterKey)) {
        SessionLogin(air, msg, plain);
        return true;
    }
    SessionFrame(air, msg, plain);
    return true;
}

bool SimRadioDevice::SessionRefusal(RadioAir& air, const SimRadioMessage& msg) {
    using R = SimDeviceSession::Refusal;
    SimDeviceSession& s = session;
    // A Password refusal is left to SessionLogin, which counts it against logins alone. A negative
    // count refuses without end, a positive one runs down to None, and 0 refuses nothing.
    if (s.refusal == R::None || s.refusal == R::Password || s.refusalCount == 0) return false;
    // Copied first, because the countdown on the next line may already reset the field.
    const R refusal = s.refusal;
    if (s.refusalCount > 0 && --s.refusalCount == 0) s.refusal = R::None;
    const auto& d = s.detail;
    switch (refusal) {
    case R::Silent:
        s.log.push_back("silent");
        return true;
    case R::Locked:
        s.log.push_back("locked");
        SessionReply(air, msg, 0x91, 0xE0, 0, {d[0], d[1]}, pass);
        return true;
    case R::MenuOpen:
        s.log.push_back("menu");
        SessionReply(air, msg, 0x91, 0xE1, 0, {0x00}, pass);
        return true;
    case R::NoBaseId:
        s.log.push_back("no base id");
        SessionReply(air, msg, 0x91, 0xF5, 0, {d[0], d[1], d[2]}, pass);
        return true;
    default:
        s.log.push_back("busy");
        SessionReply(air, msg, 0x91, 0xC2, 0, {0x00}, pass);
        return true;
    }
}

void SimRadioDevice::SessionLogin(RadioAir& air, const SimRadioMessage& msg, const AirMessage& plain) {
    SimDeviceSession& s = session;
    const bool secured = (msg.type & 0x02) != 0;
    bool accepted = false;
    bool masterKey = false;
    if (plain[9] == kSubMasterKey) {
        std::vector<uint8_t> key(16, 0);
        masterKey = true;
        // A master key login must be unsecured, with the 16 key bytes in 10-25; hence the length
        // of 25. The device's own key must be 32 hex digits, otherwise the login is refused.
        accepted = !secured && plain[0] == kMasterKeyLen && s.masterKey.size() == 32 &&
                   HexTextToBytes(s.masterKey, key, false, 16) == 16 &&
                   std::equal(key.begin(), key.end(), plain.begin() + 10);
    } else {
        // A secured login proves the password by its fill; an unsecured one passes only while the
        // password bytes are all zero.
        accepted = secured ? PaddedFrom(plain, 10) : IsZero(pass);
    }
    if (s.refusal == SimDeviceSession::Refusal::Password && s.refusalCount != 0) {
        if (s.refusalCount > 0 && --s.refusalCount == 0) s.refusal = SimDeviceSession::Refusal::None;
        accepted = false;
    }
    if (!accepted) {
        s.log.push_back("login refused");
        SessionReply(air, msg, 0x91, 0xD0, 0, {0x00}, pass);
        return;
    }
    if (masterKey) SetPassword(s.passwordAfterMasterKey);
    s.log.push_back(masterKey ? "master key" : "login");
    s.loggedIn = true;
    s.counter = s.firstCounter;
    // The next login starts $10 higher, so sessions that follow each other begin at different
    // counters.
    s.firstCounter = static_cast<uint16_t>(s.firstCounter + 0x10);
    SessionReply(air, msg, static_cast<uint8_t>(msg.type | 0x01), plain[9], s.counter, {plain[9]}, pass);
}

void SimRadioDevice::SessionFrame(RadioAir& air, const SimRadioMessage& msg, const AirMessage& plain) {
    SimDeviceSession& s = session;
    const bool secured = (msg.type & 0x02) != 0;
    const uint16_t counter = static_cast<uint16_t>(plain[7] << 8 | plain[8]);
    const uint8_t sub = plain[9];
    const bool sessionFrame = IsSessionType(msg.type);
    const bool shortSessionFrame = sessionFrame && (sub == kSubLogout || sub == kSubKeepAlive);
    // Logout and keep-alive have a known fill to check; other secured frames are accepted here
    // without a check of the key.
    const bool keyFits = secured ? (!shortSessionFrame || PaddedFrom(plain, 10)) : IsZero(pass);
    if (!s.loggedIn || !keyFits) {
        // Out of a session every frame it cannot read counts as a refused login.
        s.log.push_back(s.loggedIn ? "refused" : "login refused");
        SessionReply(air, msg, 0x91, 0xD0, 0, {0x00}, pass);
        return;
    }
    // The frame before the expected one is a repeat: after $0100 has run the counter is $0101, and
    // a second $0100 gets the stored bytes again. The handlers do not run twice, so a write is not
    // repeated.
    if (counter == static_cast<uint16_t>(s.counter - 1) && !lastReply_.empty()) {
        s.log.push_back("repeat");
        Answer(air, msg, lastReply_);
        return;
    }
    // Any other counter gets no answer at all and leaves the session as it is.
    if (counter != s.counter) return;
    s.counter = static_cast<uint16_t>(s.counter + 1);
    // A password change overwrites `pass` below, but its answer must still go out under the old
    // password.
    const TPassBytes key = pass;
    uint8_t status = 0;
    std::vector<uint8_t> payload;
    if (sessionFrame && sub == kSubLogout) {
        s.log.push_back("logout");
        s.loggedIn = false;
        status = sub;
        payload = {sub};
    } else if (sessionFrame && sub == kSubKeepAlive) {
        s.log.push_back("keep-alive");
        status = sub;
        payload = {sub};
    } else if (sessionFrame && sub == kSubPassChange && plain[0] >= 15) {
        s.log.push_back("password change");
        status = sub;
        payload = {sub};
        // The new password is the six bytes 10-15, which is why the branch asks for a length of at
        // least 15.
        std::copy(plain.begin() + 10, plain.begin() + 16, pass.begin());
    } else {
        s.log.push_back("request");
        bool handled = false;
        // Runs over a copy, so a handler may add to the list meanwhile. The first one to return
        // true ends the search; one that returns false should leave the status alone, since it is
        // sent with the echo below.
        for (const auto& handler : std::vector<SimDeviceSession::RequestHandler>(s.requestHandlers))
            if ((handled = handler(*this, plain, status, payload))) break;
        if (!handled) payload.assign(plain.begin() + 9, plain.begin() + plain[0] + 1);
    }
    SessionReply(air, msg, static_cast<uint8_t>(msg.type | 0x01), status, s.counter, payload, key);
}

void SimRadioDevice::EnableMemories() {
    // Each call appends another handler, so call it once per device; handlers added earlier are
    // asked first.
    session.requestHandlers.push_back(
        [](SimRadioDevice& d, const AirMessage& plain, uint8_t& status, std::vector<uint8_t>& payload) {
            return d.memory.Answer(plain, status, payload);
        });
}

void SimRadioDevice::SessionReply(RadioAir& air, const SimRadioMessage& msg, uint8_t type, uint8_t status,
                                  uint16_t counter, const std::vector<uint8_t>& payload, const TPassBytes& key) {
    AirMessage reply(9, 0);
    reply[1] = type;
    reply[2] = msg.inner[2];
    reply[3] = static_cast<uint8_t>(AirId() >> 16);
    reply[4] = static_cast<uint8_t>(AirId() >> 8);
    reply[5] = static_cast<uint8_t>(AirId());
    reply[6] = status;
    reply[7] = static_cast<uint8_t>(counter >> 8);
    reply[8] = static_cast<uint8_t>(counter);
    reply.insert(reply.end(), payload.begin(), payload.end());
    if (type & 0x02) {
        // Continues from the low counter byte up to 23 bytes, the run PaddedFrom checks: with a
        // one-byte payload and counter byte 5, byte 10 is 6. Longer replies get no fill.
        for (uint8_t fill = reply[8]; reply.size() < kSecuredLen + 1;) reply.push_back(++fill);
        // The length must be set before encryption, which takes it as the end of the range.
        reply[0] = static_cast<uint8_t>(reply.size() - 1);
        MakeMsgKey(reply[2], AirId(), key);
        EncryptMsgBytes(reply, 7, reply[0]);
    }
    reply[0] = static_cast<uint8_t>(reply.size() - 1);
    // Stored before a drop is considered, so a sender that misses the answer can fetch it by
    // repeating the frame. Refusals, from $C0 on, are neither stored nor dropped.
    if (status < 0xC0) lastReply_ = reply;
    if (session.dropAnswers > 0 && status < 0xC0) {
        --session.dropAnswers;
        session.log.push_back("dropped");
        return;
    }
    Answer(air, msg, reply);
}
