/*
 * Turns the byte images that a session left on a data node's objects into texts and small values
 * for display. State bytes pass through the bounds-checked At into small formatters, so
 * DatixStateTexts accepts an image of any length. Replies take two steps: DatixDecodeReply checks
 * and splits the image, and the text functions then work on the resulting TDatixReply alone.
 * Nothing is kept between calls, and the objects are only read.
 */
#include "core/devices/datanode/datix_test_state.h"

#include "core/devices/datanode/datix_ansi_text.h"
#include "core/devices/datanode/datix_test_cmds.h"
#include "core/devices/datanode/datix_var_values.h"
#include "core/model/escaped_texts.h"
#include "core/model/hex_texts.h"
#include "core/model/object.h"
#include "core/model/transfer_state.h"

namespace {

constexpr size_t kStateMinBytes = 7;   // a state holds more than 6 bytes
constexpr size_t kReplyMinBytes = 5;   // a reply holds more than 4 bytes
constexpr size_t kRelayMinBytes = 2;   // a relay state holds more than 1 byte
constexpr uint8_t kReplyMark = 0x80;
constexpr uint8_t kVarTypeMask = 0x1F;
constexpr uint8_t kTimeOver = 255;     // more than 25 s (a lock: more than 25.5 s)
constexpr int kEscapeAbove = 127;
constexpr const char* kUnknown = "?";

// The byte at `at`, none past the image's end.
std::optional<uint8_t> At(std::span<const uint8_t> b, size_t at) {
    if (at >= b.size()) return std::nullopt;
    return b[at];
}

// A 16-bit number with its high byte at `high`.
std::string Word(std::span<const uint8_t> b, size_t high, size_t low, const char* unit) {
    // High and low byte have separate indexes because the image uses both orders: the free bytes
    // have the high byte first, the two statistics have it second. With 0x01 high and 0x2C low the
    // number is 300.
    const std::optional<uint8_t> h = At(b, high), l = At(b, low);
    if (!h || !l) return kUnknown;
    return std::to_string((*h << 8) | *l) + unit;
}

std::string Number(std::span<const uint8_t> b, size_t at) {
    const std::optional<uint8_t> v = At(b, at);
    return v ? std::to_string(*v) : kUnknown;
}

// Tenths of a second with the comma the node's texts use: "1,2".
std::string Tenths(uint8_t t) { return std::to_string(t / 10) + "," + std::to_string(t % 10); }

std::string TemplateWithTime(std::span<const uint8_t> b, size_t msg, size_t time) {
    const std::optional<uint8_t> m = At(b, msg), t = At(b, time);
    if (!m || !t) return kUnknown;
    // The largest byte value means "longer than can be counted" and bypasses Tenths, which would
    // show it as 25,5; 254 still gives "25,4 s".
    return std::to_string(*m) + (*t == kTimeOver ? " (> 25 s)" : " (" + Tenths(*t) + " s)");
}

std::string LockText(std::span<const uint8_t> b) {
    const std::optional<uint8_t> t = At(b, 11);
    if (!t) return kUnknown;
    if (*t == 0) return "-";
    if (*t == kTimeOver) return "Locked (> 25,5 s)";
    return "Locked (" + Tenths(*t) + " s)";
}

std::string ValidText(std::span<const uint8_t> b) {
    const std::optional<uint8_t> v = At(b, 0);
    if (!v) return kUnknown;
    static const char* const kTexts[] = {"-", "VALID", "INVALID", "INVALID+VALID"};
    // The mask keeps the index within the four texts: 0x25 gives (0x25 >> 4) & 3 = 2, "INVALID".
    return kTexts[(*v >> 4) & 0x03];
}

std::string Hex(std::span<const uint8_t> bytes) { return BytesToHexAnsiAll(bytes, " "); }

}  // namespace

TDatixStateTexts DatixStateTexts(std::span<const uint8_t> state) {
    TDatixStateTexts t;
    t.Valid = ValidText(state);
    const std::optional<uint8_t> b0 = At(state, 0);
    t.ObjState = b0 ? std::to_string(*b0 & 0x0F) : kUnknown;
    t.TxFree = Word(state, 1, 2, "");
    t.LastSent = TemplateWithTime(state, 3, 5);
    t.LastReceived = TemplateWithTime(state, 4, 6);
    t.SentBytes = Word(state, 8, 7, " bytes");
    t.ReceivedBytes = Word(state, 10, 9, " bytes");
    t.Lock = LockText(state);
    t.LastSentNumber = Number(state, 3);
    t.LastReceivedNumber = Number(state, 4);
    t.TxTimer = Number(state, 5);
    t.RxTimer = Number(state, 6);
    return t;
}

bool DatixStateValid(const TTOLKObject& data) {
    const std::vector<uint8_t>& s = data.MemState;
    // The size is tested before s[0] is read, so an empty image ends the test early.
    return data.MemStateState == tsRead && s.size() >= kStateMinBytes && (s[0] & kReplyMark) == 0;
}

std::string DatixDebugText(std::string_view label, std::span<const uint8_t> bytes, bool known) {
    return std::string(label) + Hex(bytes) + (known ? "" : " ?");
}

bool TDatixReply::IsFrame() const { return Number == kDatixFrameReply; }

std::optional<TDatixReply> DatixDecodeReply(const TTOLKObject& data) {
    const std::vector<uint8_t>& r = data.MemSlaveState;
    // MemStateState covers the reply too, though the bytes come from MemSlaveState. The size test
    // is what allows the plain indexes 1 to 4 below; an image of exactly five bytes passes and
    // gives an empty Value.
    if (data.MemStateState != tsRead || r.size() < kReplyMinBytes) return std::nullopt;
    TDatixReply reply;
    reply.Number = r[1];
    reply.VarType = r[2] & kVarTypeMask;
    reply.Age = (r[3] << 8) | r[4];
    reply.Value.assign(r.begin() + kReplyMinBytes, r.end());
    return reply;
}

std::string DatixReplyValueText(const TDatixReply& reply) {
    const std::string text = DatixVarValueToText(reply.VarType, reply.Value, false);
    // Escaping works on the node's code page bytes, so the text is converted to them first and
    // back afterwards.
    return DatixAnsiToText(EscapeAnsiText(DatixTextToAnsi(text), kEscapeAbove));
}

std::string DatixReplyHexText(const TDatixReply& reply) { return Hex(reply.Value); }

std::string DatixFrameReplyText(const TDatixReply& reply) {
    // The length is passed explicitly, so zero bytes inside the frame do not end it.
    const std::string_view frame(reinterpret_cast<const char*>(reply.Value.data()), reply.Value.size());
    return "Frame: \"" + DatixAnsiToText(EscapeAnsiText(frame, kEscapeAbove)) + "\"\r\n" + Hex(reply.Value);
}

std::string DatixReplyAgeText(const TDatixReply& reply) { return "Oldtime: " + std::to_string(reply.Age) + " x 0,1s"; }

std::string DatixShortHex(const std::string& hex, size_t maxChars) { return hex.substr(0, maxChars); }

std::optional<bool> DatixRelayOn(const TTOLKObject& relay) {
    // No value means that the relay's state is unknown, which callers must keep apart from false,
    // relay off.
    if (relay.MemStateState != tsRead || relay.MemState.size() < kRelayMinBytes) return std::nullopt;
    return (relay.MemState[0] & 0x01) != 0;
}
