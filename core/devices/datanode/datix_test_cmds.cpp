/*
 * Builds the byte buffers of the data node's commands, queues them on an object and turns typed
 * values into the bytes of a write. The builders are pure and return an empty buffer when there is
 * nothing to send. DatixPutCommand refuses an empty buffer, so callers can pass a builder's result
 * straight on and test one bool.
 */
#include "core/devices/datanode/datix_test_cmds.h"

#include <algorithm>

#include "core/devices/datanode/datix_ansi_text.h"
#include "core/devices/datanode/datix_var_values.h"
#include "core/model/escaped_texts.h"
#include "core/model/object.h"
#include "core/model/transfer_state.h"

namespace {

constexpr uint8_t kRelayOn = 0x1F;
constexpr uint8_t kRelayOff = 0x0F;
constexpr uint8_t kFrameModeMask = 0xE0;

// With at most 19 data bytes, the length sums and the codes that add the length stay within one
// byte (0xA0 + 19 = 0xB3).
std::span<const uint8_t> Cut(std::span<const uint8_t> bytes) { return bytes.first(std::min(bytes.size(), kDatixCmdMaxData)); }

TDatixCmd Service(uint8_t code) { return {0x06, kDatixCodeService, code, 0x00, 0x00, 0x00, 0x00}; }

}  // namespace

TDatixCmd DatixCmdRelay(bool on) { return {0x01, on ? kRelayOn : kRelayOff}; }

TDatixCmd DatixCmdStateRead() { return {0x00}; }

TDatixCmd DatixCmdReadVar(uint8_t varIndex) { return {0x02, kDatixCodeVarRead, varIndex}; }

TDatixCmd DatixCmdWriteVar(uint8_t varIndex, int32_t varType, std::span<const uint8_t> value) {
    const std::span<const uint8_t> v = Cut(value);
    if (v.empty()) return {};
    const auto len = static_cast<uint8_t>(v.size());
    // A numeric variable sends its type as the code, another one its byte count. Type 30 with 4
    // bytes starts 0A 1E, since code, head, number and value make 1 + 4 + 1 + 4 = 10 bytes; a
    // 5-byte text starts 0B 05.
    const uint8_t code = DatixVarIsNumeric(varType) ? static_cast<uint8_t>(varType) : len;
    TDatixCmd cmd{static_cast<uint8_t>(len + 6), code};
    cmd.insert(cmd.end(), std::begin(kDatixWriteHead), std::end(kDatixWriteHead));
    cmd.push_back(varIndex);
    cmd.insert(cmd.end(), v.begin(), v.end());
    return cmd;
}

TDatixCmd DatixCmdSendTemplate(uint8_t msgIndex, uint8_t delay, uint8_t count, uint8_t repeat) {
    return {0x05, kDatixCodeSendTemplate, msgIndex, delay, count, repeat};
}

TDatixCmd DatixCmdSendFrame(std::span<const uint8_t> frame, bool isFw0112, uint8_t mode) {
    const std::span<const uint8_t> f = Cut(frame);
    if (f.empty()) return {};
    const auto len = static_cast<uint8_t>(f.size());
    TDatixCmd cmd;
    if (isFw0112) {
        // The 6 covers the code, the four head bytes and the mode, so 3 frame bytes start 09 A3;
        // the old form has just the code before the frame and starts 04 83.
        cmd = {static_cast<uint8_t>(len + 6), static_cast<uint8_t>(kDatixCodeFrameNew + len)};
        cmd.insert(cmd.end(), std::begin(kDatixFrameHead), std::end(kDatixFrameHead));
        cmd.push_back(mode);
    } else {
        cmd = {static_cast<uint8_t>(len + 1), static_cast<uint8_t>(kDatixCodeFrameOld + len)};
    }
    cmd.insert(cmd.end(), f.begin(), f.end());
    return cmd;
}

// Bits 1 to 3 of the item value become the top three bits of the mode: 2004 is 0x7D4, which gives
// 0x40, and 2006 gives 0x60. Bit 0 drops out, so 2000 and 2001 both give 0x00.
uint8_t DatixFrameMode(int32_t msgValue) { return static_cast<uint8_t>((msgValue << 4) & kFrameModeMask); }

TDatixCmd DatixCmdResetCounters() { return Service(kDatixServiceReset); }
TDatixCmd DatixCmdStopSending() { return Service(kDatixServiceStop); }
TDatixCmd DatixCmdFlush() { return Service(kDatixServiceFlush); }

bool DatixCommandPending(const TTOLKObject& object) {
    const int32_t s = object.MemStateState;
    return s == tsToWrite || s == tsWrite || s == tsWriting;
}

bool DatixPutCommand(TTOLKObject& object, TDatixCmd cmd) {
    if (cmd.empty() || DatixCommandPending(object)) return false;
    object.CMD = std::move(cmd);
    object.MemStateState = tsWrite;
    return true;
}

TDatixNewValue DatixNewValue(int32_t varType, std::string_view text) {
    TDatixNewValue value;
    if (DatixVarIsText(varType)) {
        const std::string ansi = DatixTextToAnsi(text);
        // The conversion puts "?" for a character the code page lacks.
        value.Fits = std::ranges::count(ansi, '?') == std::ranges::count(text, '?');
        std::string bytes = UnescapeText(ansi);
        // The cut follows the unescaping, so an escape counts as the byte it yields. A text that
        // is too long is shortened without clearing Fits.
        bytes.resize(std::min(bytes.size(), static_cast<size_t>(varType)));
        value.Bytes.assign(bytes.begin(), bytes.end());
        return value;
    }
    uint32_t v = 0;
    // Text that gives no number leaves Bytes empty, and DatixCmdWriteVar then builds no command
    // from it.
    if (!DatixTextToVarValue(v, varType, text, 0)) return value;
    value.Fits = DatixTextIsVarValue(varType, text);
    value.Bytes = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
                   static_cast<uint8_t>(v)};
    return value;
}
