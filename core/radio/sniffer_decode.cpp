/*
 * Turns the hex text of a packet back into bytes and message fields, undoing the layers from the
 * outside in: route, retransmission bytes, then hash or cipher. Each layer shortens the length and
 * stores it in byte 0, so later steps see a plain message. The type byte picks the branch, and for
 * commands, search replies and detection the result also feeds the running work of the kernel
 * unless OnlyDecode is set. Failures leave a negative DecodeState that tells which check refused
 * the packet.
 */
#include <algorithm>
#include <span>
#include <string>

#include "core/model/hex_texts.h"
#include "core/model/radio_constants.h"
#include "core/model/radio_security.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/status_hash.h"

// Decoding of received radio messages. Every length is checked against the length byte and
// the data array before a byte is read, so no packet can make the decoder read out of range.

namespace {

constexpr size_t kRawMinChars = 6;
// Looser than the length limit: the longest message, 47 bytes and its length byte, takes 96
// characters. Characters past the announced length are ignored.
constexpr size_t kRawMaxChars = 100;
constexpr int kMaxMsgLen = 47;

// Route states that mark a routed message: for j jumps the steps out (1 .. j+1; 0 only
// from two jumps on, C0 being the detection message) and back (8 .. 8+j).
bool IsRouteState(uint8_t type) {
    // With one jump (0xC1 and up) the steps 1, 2, 8 and 9 count as routed, so 0xC2 does and 0xC3
    // does not; 0xD0 does, having two jumps.
    if (type < 0xC1) return false;
    const int jumps = ((type >> 4) & 0x03) + 1;
    const int step = type & 0x0F;
    if (step < 8) return step <= jumps + 1 && (step > 0 || jumps > 1);
    return step <= 8 + jumps;
}

int32_t Id24(const std::array<uint8_t, 51>& d, size_t first) {
    return static_cast<int32_t>(d[first]) << 16 | static_cast<int32_t>(d[first + 1]) << 8 | d[first + 2];
}

std::string Num(int value) { return std::to_string(value); }

}  // namespace

// Returns the state it stores, so a check can fail and leave in one statement. The state is set
// before Bug runs, so the listener sees it in the message.
template <typename MakeText>
int32_t TRF868SnifferKernel::DecodeFail(TTOLKMessage& msg, int32_t state, const MakeText& text) {
    msg.DecodeState = state;
    // The text is made only for a listener: a restored log of undecodable lines makes none.
    if (OnBug) Bug(&msg, text());
    return state;
}

// Returns 0 or the negative state of the failed check. OnlyDecode keeps a message from reaching
// the search, detection and command matching, which would otherwise take it for a fresh reply.
int32_t TRF868SnifferKernel::DecodeRAWData(TTOLKMessage* AMsg, bool OnlyDecode) {
    if (!AMsg) return kMsgFree;
    TTOLKMessage& msg = *AMsg;
    msg.DecodeState = 0;
    msg.MsgData.fill(0);
    const std::string_view raw = msg.RAWData;
    if (raw.size() < kRawMinChars || raw.size() > kRawMaxChars)
        return DecodeFail(msg, -1, [&] { return "DecodeRaw: neplatna delka RAW (" + Num(static_cast<int>(raw.size())) + ")"; });

    const int high = HexDigitValue(raw[0]);
    const int low = HexDigitValue(raw[1]);
    // Characters that are not hex become 255, which the range check below refuses, so they need no
    // exit of their own.
    int length = (high < 0 || low < 0) ? 255 : (high << 4 | low);
    if (length < 2 || length > kMaxMsgLen)
        return DecodeFail(msg, -2, [&] { return "DecodeRaw: neplatna hodnota B0 (0x" + ByteToHex2(static_cast<uint8_t>(length)) + ")"; });

    // The pairs the length byte announces, as far as the text has them.
    const size_t pairs = std::min(static_cast<size_t>(length) + 1, raw.size() / 2);
    const char* pair = raw.data();
    // A text shorter than announced is accepted: with a length byte of 0x0A and only 8 pairs,
    // bytes 8 to 10 keep the zeros filled in above.
    for (size_t i = 0; i < pairs; ++i, pair += 2) {
        const int h = HexDigitValue(pair[0]);
        const int l = HexDigitValue(pair[1]);
        if ((h | l) < 0) {
            msg.MsgData[i] = 255;
            return DecodeFail(msg, -3, [pair] { return std::string("DecodeRaw: neplatny obsah RAW (") + pair[0] + pair[1] + ")"; });
        }
        msg.MsgData[i] = static_cast<uint8_t>(h << 4 | l);
    }

    msg.MsgType = msg.MsgData[1];
    msg.RouteState = 0;
    if (IsRouteState(msg.MsgType)) {
        const int32_t routed = DecodeRoute(msg, length);
        if (routed < 0) return routed;
    }

    // Read only now, since DecodeRoute replaces the route state in MsgType by the type of the
    // inner message.
    const uint8_t type = msg.MsgType;
    const int c = msg.MsgData[0];
    if (type >= 0x88 && type <= 0x8F) {
        if (c < 7 || c > kMaxMsgLen)
            return DecodeFail(msg, -30, [&] { return "DecodeRaw(OBJxx): Neplatna delka  (" + Num(c) + " B)"; });
        msg.DevID = Id24(msg.MsgData, 2);
    } else if (type >= 0x90 && type <= 0xBF) {
        const int32_t state = DecodeCommand(msg, OnlyDecode);
        if (state < 0) return state;
    } else if (type == 0xC0) {
        if (c < 4 || c > 28)
            return DecodeFail(msg, -44, [&] { return "DecodeRaw(0xC0): Neplatna delka detekce RSSI (" + Num(c) + " B)"; });
        if (!OnlyDecode) DetectReplyProcess(msg);
    } else if (type >= 0x80) {
        msg.DevID = 0;
        if (type >= 0x84 && type <= 0x87) {
            if (c < 5 || c > kMaxMsgLen)
                return DecodeFail(msg, -20, [&] { return "DecodeRaw(Sxx): Neplatna delka  (" + Num(c) + " B)"; });
            const auto& d = msg.MsgData;
            // Type 0x84 carries its ID low byte first with 0xFF between: FF 03 FF 02 FF 01 from
            // byte 5 gives 0x010203. Without that pattern DevID stays 0.
            if (type != 0x84) msg.DevID = Id24(d, 3);
            else if (d[5] == 0xFF && d[7] == 0xFF && d[9] == 0xFF)
                msg.DevID = static_cast<int32_t>(d[10]) << 16 | static_cast<int32_t>(d[8]) << 8 | d[6];
            msg.DevID2 = d[2];
            if (!OnlyDecode) SearchReplyProcess(msg);
        }
    } else {
        const int32_t state = DecodeStatus(msg, length);
        if (state < 0) return state;
    }
    return msg.DecodeState;
}

// Reverses CompileTolkMessageRoute: 41 bytes over four hops leave an inner length of 41 - 12 - 1 =
// 28, with the real type in byte 29 and the IDs from byte 30. The IDs must be read before the tail
// is cleared.
int32_t TRF868SnifferKernel::DecodeRoute(TTOLKMessage& msg, int& length) {
    const int hops = ((msg.MsgType >> 4) & 0x03) + 1;
    const int inner = length - 3 * hops - 1;
    if (inner < 2)
        return DecodeFail(msg, -4, [&] { return "DecodeRaw: Neplatna delka trasovanych dat (" + Num(inner) + " B)"; });
    auto& d = msg.MsgData;
    msg.RouteState = msg.MsgType;
    msg.MsgType = d[static_cast<size_t>(inner + 1)];
    d[1] = msg.MsgType;
    msg.RID.Clear();
    for (int k = 0; k < hops; ++k) msg.RID.RouteID[static_cast<size_t>(k)] = Id24(d, static_cast<size_t>(inner + 2 + 3 * k));
    // The route bytes are not part of the inner message.
    std::fill(d.begin() + inner + 1, d.begin() + length + 1, uint8_t{0});
    length = inner;
    d[0] = static_cast<uint8_t>(inner);
    return 0;
}

int32_t TRF868SnifferKernel::DecodeCommand(TTOLKMessage& msg, bool OnlyDecode) {
    const int c = msg.MsgData[0];
    if (c < 8 || c > kMaxMsgLen)
        return DecodeFail(msg, -40, [&] { return "DecodeRaw(RCxx): Neplatna delka  (" + Num(c) + " B)"; });
    msg.DevID = Id24(msg.MsgData, 3);
    msg.DevID2 = msg.MsgData[2];
    // The key depends on the password, so it is taken over from the command to the same device
    // before decrypting. Without such a command msg keeps its own PassData.
    if (const TTOLKMessage* cmd = SameDeviceCommand(msg)) msg.PassData = cmd->PassData;
    if (msg.MsgType & 0x02) {
        if (c < 22)
            return DecodeFail(msg, -41, [&] { return "DecodeRaw(RCxx): Neplatna delka sifrovane zpravy (" + Num(c) + " B)"; });
        MakeMsgKey(msg.MsgData[2], msg.DevID, msg.PassData);
        DecryptMsgBytes(msg.MsgData, 7, c);
    }
    if (!OnlyDecode) MatchReply(msg);
    return msg.DecodeState;
}

int32_t TRF868SnifferKernel::DecodeStatus(TTOLKMessage& msg, int length) {
    auto& d = msg.MsgData;
    msg.MsgType &= 0x0F;
    const uint8_t control = d[2];
    const int r = control & 0x03;
    if (length - 2 < r)
        return DecodeFail(msg, -5, [&] { return "DecodeRaw: Neplatna delka retranslovaneho paketu (" + Num(length - r) + " B)"; });
    for (int k = 0; k < r; ++k) msg.RetrData[static_cast<size_t>(k)] = d[static_cast<size_t>(3 + k)];
    if (r > 0) {
        // Closes the gap so that the ID is back at byte 3 and the protection sits where
        // CompileStatus put it; this must come before any hash or cipher work.
        std::copy(d.begin() + 3 + r, d.begin() + length + 1, d.begin() + 3);
        std::fill(d.begin() + length + 1 - r, d.begin() + length + 1, uint8_t{0});
        length -= r;
    }
    msg.DevID = Id24(d, 3);
    msg.DevID2 = 0;
    msg.CntH = 255;
    msg.CntL = 255;
    msg.HashH = 0;
    msg.HashL = 0;
    // Shortens length by the protection, and the limits below apply to what remains. The removed
    // trailer stays in MsgData beyond the new d[0], so readers must stop at d[0].
    const int32_t state = DecodeStatusProtection(msg, (control >> 4) & 0x03, length);
    if (state < 0) return state;
    d[0] = static_cast<uint8_t>(length);
    if (length < 5 || length > 26)
        return DecodeFail(msg, -6, [&] { return "DecodeRaw: Neplatna delka stavoveho paketu (" + Num(length) + " B)"; });
    if (msg.MsgType == 0x0D) {
        // The second ID fills bytes 6 to 8, and at least bytes 9 and 10 must follow it.
        if (length <= 9)
            return DecodeFail(msg, -6, [&] { return "DecodeRaw: Neplatna delka stavoveho paketu DEST (" + Num(length) + " B)"; });
        msg.DevID2 = Id24(d, 6);
    }
    return msg.DecodeState;
}

int32_t TRF868SnifferKernel::DecodeStatusProtection(TTOLKMessage& msg, int protection, int& length) {
    namespace rc = radio_constants;
    auto& d = msg.MsgData;
    const auto at = [&](int i) -> uint8_t& { return d[static_cast<size_t>(i)]; };
    switch (protection) {
    case 1:
        msg.HashL = at(length);
        --length;
        break;
    case 2: {
        if (length < 4) break;  // too short to carry a hash; the length check refuses it
        const uint8_t h1 = at(length - 3);
        const uint8_t h2 = at(length - 2);
        msg.HashH = at(length - 1);
        msg.HashL = at(length);
        // The counters come first because the hash is computed over them too. A length of 14 has
        // them in bytes 11 and 12, the hash in 13 and 14, and leaves 10.
        msg.CntH = static_cast<uint8_t>(msg.HashL ^ h1 ^ rc::kStatusHashMaskH);
        msg.CntL = static_cast<uint8_t>(msg.HashH ^ h2 ^ rc::kStatusHashMaskL);
        length -= 4;
        const auto expected = StatusMessageHash(d, length, msg.CntH, msg.CntL);
        msg.HashOK = expected[0] == msg.HashH && expected[1] == msg.HashL;
        if (!msg.HashOK) return DecodeFail(msg, -7, [&] { return std::string("DecodeRaw: Neplatna HASH"); });
        break;
    }
    case 3: {
        if (length <= 19)
            return DecodeFail(msg, -8, [&] { return "DecodeRaw: Neplatna delka sifrovaneho paketu (" + Num(length) + " B)"; });
        SetDefaultMsgKey();
        DecryptMsgBytes(d, 6, length);
        const int m = at(length - 2);
        msg.CntH = at(length - 1);
        msg.CntL = at(length);
        // The decrypted length byte can hold any value, so it is bounded before it serves as an
        // index: at most length - 3, in front of the three trailer bytes.
        if (length - m <= 2)
            return DecodeFail(msg, -9, [&] { return "DecodeRaw: Neplatna puvodni delka sifrovaneho paketu (" + Num(m) + " B)"; });
        // With no hash in this form, the filler is the check of the decryption: for m = 10 and
        // length 22, bytes 11 to 19 must each be one more than the byte before. From m = 19 on
        // there is none to check.
        for (int i = m + 1; i <= length - 3; ++i)
            if (at(i) != static_cast<uint8_t>(at(i - 1) + 1))
                return DecodeFail(msg, -10, [&] { return std::string("DecodeRaw: Neplatna vypln sifrovaneho paketu."); });
        msg.HashOK = true;
        length = m;
        break;
    }
    default:
        break;
    }
    return 0;
}
