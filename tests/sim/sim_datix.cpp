/*
 * Plays the serial data node by turning test commands into byte replies and a state image. Attach
 * installs a callback on the data channel that passes a command to Answer, which recognises it by
 * length and leading bytes, logs it and updates variables, frames or counters. A non-empty result
 * already carries its length byte; an empty one makes the callback send the state image instead.
 * WriteConfigMemory encodes the same templates and variable types that Answer works with, so the
 * members should be changed before it is called if the two are to agree.
 */
#include "tests/sim/sim_datix.h"

#include <algorithm>
#include <bit>
#include <span>

#include "core/devices/datanode/datix_cfg_mem.h"
#include "core/devices/datanode/datix_makro.h"
#include "core/devices/datanode/datix_test_cmds.h"
#include "core/devices/datanode/datix_tester_cmds.h"
#include "core/devices/datanode/datix_var_values.h"
#include "core/devices/datanode/datix_variable.h"
#include "core/model/cfg_record.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/program_context.h"
#include "core/platform/clock.h"

namespace {

constexpr uint8_t kStateByte0 = 0x11;
constexpr uint8_t kReplyMark = 0x80;
constexpr uint8_t kFrameReply = 0xFF;
constexpr uint8_t kTimeOver = 255;
constexpr uint8_t kCapacities[] = {4, 2, 8, 64, 8, 16};
constexpr size_t kStateBytes = 12;

// The leading byte counts the data without itself, so the five bytes 80 FF 00 00 00 become 05 80
// FF 00 00 00. It is one byte wide, so data must stay below 256 bytes.
std::vector<uint8_t> WithLength(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> r{static_cast<uint8_t>(data.size())};
    r.insert(r.end(), data.begin(), data.end());
    return r;
}

std::vector<uint8_t> Be32(uint32_t v) {
    return {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8),
            static_cast<uint8_t>(v)};
}

uint32_t NowMs() { return Ctx().clock().TickMs(); }

// Caps before narrowing to a byte: 2550 ms gives 25, while 30000 ms gives 300 tenths and is held
// at 255 instead of wrapping to 44.
uint8_t TenthsSince(uint32_t ms) { return static_cast<uint8_t>(std::min<uint32_t>(TickElapsed(NowMs(), ms) / 100, kTimeOver)); }

std::string Hex(const std::vector<uint8_t>& bytes) { return BytesToHexAnsiAll(bytes, " "); }

}  // namespace

SimDatix::SimDatix() {
    const auto text = [](const char* s) { return std::vector<uint8_t>(s, s + std::char_traits<char>::length(s)); };
    variables = {{kDatixVarINT32, Be32(21), 0},
                 {8, text("HELLO"), 0},
                 {kDatixVarFLOAT, Be32(std::bit_cast<uint32_t>(22.5F)), 0},
                 {kDatixVarUINT32, Be32(1000), 0},
                 {kDatixVarMSGID, Be32(1), 0}};
    // The type code of a text is its length, so the five letters get three zero bytes to fill the
    // 8 the type promises.
    variables[1].value.resize(8, 0);
    txTemplates = {"PING\r\n", "STATUS?\r\n"};
    rxTemplates = {"OK\r\n"};
}

std::vector<std::vector<uint8_t>> SimDatix::Configs() {
    // The factory protocol on the data channel; transmission off everywhere.
    std::vector<uint8_t> data = {kDataType, 0x00, 0x30, 0x50, 0x82, 0x00, 0x00, 0x00, 0x3A, 0x0A, 0x00, 0x00, 0xFF, 0x00, 0x80};
    const std::vector<uint8_t> tx = {kDataTxType, 0x00, 0, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> relay = {kRelayType, 0x80};
    // Attach pairs configurations with objects by position, so this order is the object order.
    return {data, tx, tx, tx, relay, relay};
}

void SimDatix::WriteConfigMemory(TTOLKElement& element) const {
    TTOLKCfgRecord::Head list;
    TTOLKCfgRecord* caps = TTOLKCfgRecord::AddRec(list, kDatixRecCapacity, 1);
    caps->SetHeaderLen(1 + static_cast<int32_t>(std::size(kCapacities)));
    for (size_t i = 0; i < std::size(kCapacities); ++i) caps->SetHeaderData(static_cast<int32_t>(i), kCapacities[i]);
    const auto add = [&](int32_t type, const std::string& frame) {
        const std::vector<uint8_t> bytes(frame.begin(), frame.end());
        TTOLKCfgRecord::AddRec(list, type, 1000)->WriteData(bytes, static_cast<int32_t>(bytes.size()));
    };
    for (const std::string& t : txTemplates) add(kDatixRecTxMsg, t);
    for (const std::string& t : rxTemplates) add(kDatixRecRxMsg, t);
    const char* const names[] = {"setpoint", "display", "temperature", "counter", "last message"};
    for (size_t i = 0; i < variables.size(); ++i) {
        // Only type and name go into the record; the current value stays in the simulator and is
        // read by command.
        TDatixVariable v = TDatixVariable::New(variables[i].type);
        // Variables that a test appends beyond the five named ones are all called "var".
        v.Name = i < std::size(names) ? names[i] : "var";
        DatixEncodeVariable(v, *TTOLKCfgRecord::AddRec(list, kDatixRecVariable, 1000));
    }
    TTOLKCfgRecord::EnCodeCfgMem(list, &element, kDatixCfgBaseAddr);
}

void SimDatix::Attach(std::vector<SimDeviceObjects::Object>& objects) {
    const std::vector<std::vector<uint8_t>> configs = Configs();
    // Stops at the shorter list, so additional objects keep whatever behaviour they had.
    for (size_t i = 0; i < objects.size() && i < configs.size(); ++i) {
        SimDeviceObjects::Object& o = objects[i];
        o.config = configs[i];
        if (configs[i][0] == kDataType) {
            o.state = State();
            o.answer = [this](SimDeviceObjects::Object& self, uint8_t, const std::vector<uint8_t>& data) {
                std::vector<uint8_t> r = Answer(data);
                // Must follow Answer, which changes the counters and times State reads; taken
                // earlier, the stored state would lag one command behind.
                self.state = State();
                return r.empty() ? WithLength(self.state) : r;
            };
        } else if (configs[i][0] == kRelayType) {
            o.state = {0x00, 0x00};
            o.switched = true;
        } else {
            o.state = {0x00};
            o.keepsState = true;
        }
    }
}

std::vector<uint8_t> SimDatix::State() const {
    std::vector<uint8_t> s(kStateBytes, 0);
    // Clamping first keeps the subtraction from going below zero: 600 waiting bytes give 0 free,
    // 12 give 500, sent as 01 F4.
    const uint16_t free = static_cast<uint16_t>(kBufferBytes - std::min<uint16_t>(waiting, kBufferBytes));
    s[0] = kStateByte0;
    s[1] = static_cast<uint8_t>(free >> 8);
    s[2] = static_cast<uint8_t>(free);
    s[3] = lastSent;
    s[4] = lastReceived;
    // lastSentMs is 0 before the first send and would pass for a real time, so sentAny decides
    // whether an age exists.
    s[5] = sentAny ? TenthsSince(lastSentMs) : kTimeOver;
    s[6] = kTimeOver;
    s[7] = static_cast<uint8_t>(sentBytes);
    s[8] = static_cast<uint8_t>(sentBytes >> 8);
    s[9] = static_cast<uint8_t>(receivedBytes);
    s[10] = static_cast<uint8_t>(receivedBytes >> 8);
    s[11] = 0;
    return s;
}

std::vector<uint8_t> SimDatix::VariableReply(uint8_t n) const {
    std::vector<uint8_t> r{kReplyMark, n, 0, 0, 0};
    // Rejecting 0 here also protects the n - 1 index below. The five bytes go back with type and
    // age 0.
    if (n == 0 || n > variables.size()) return r;
    const Variable& v = variables[n - 1];
    // A variable that was never written has writtenMs 0, so its age counts from tick 0 of the
    // clock. The cap keeps it within two bytes.
    const auto age = static_cast<uint16_t>(std::min<uint32_t>(TickElapsed(NowMs(), v.writtenMs) / 100, 0xFFFF));
    r[2] = v.type;
    r[3] = static_cast<uint8_t>(age >> 8);
    r[4] = static_cast<uint8_t>(age);
    r.insert(r.end(), v.value.begin(), v.value.end());
    return r;
}

void SimDatix::Sent(uint8_t templateNumber, size_t bytes) {
    lastSent = templateNumber;
    lastSentMs = NowMs();
    sentAny = true;
    // Wraps at 16 bits like the two state bytes that carry it: 65530 plus 10 gives 4.
    sentBytes = static_cast<uint16_t>(sentBytes + bytes);
}

// The patterns are tried in order and check the exact length or a length derived from the code
// byte. A command that fits none ends in an empty result without a log entry.
std::vector<uint8_t> SimDatix::Answer(const std::vector<uint8_t>& data) {
    static constexpr uint8_t kZeros[] = {0, 0, 0, 0};
    const auto starts = [&](size_t at, std::span<const uint8_t> head) {
        // The length test comes first, so a short command fails the match instead of being read
        // past its end.
        return data.size() >= at + head.size() && std::equal(head.begin(), head.end(), data.begin() + static_cast<std::ptrdiff_t>(at));
    };
    if (data.size() == 2 && data[0] == kDatixCodeVarRead) {
        // Until a frame or macro has been handled, 255 is treated as an ordinary variable number.
        if (data[1] == kFrameReply && !lastFrameReply.empty()) return WithLength(lastFrameReply);
        return WithLength(VariableReply(data[1]));
    }
    // A variable write: its code (the length or a number type), 00 FF FF FF, the number, the value.
    if (data.size() >= 7 && starts(1, kDatixWriteHead) &&
        (data[0] == data.size() - 6 || (data[0] >= kDatixVarUINT32 && data[0] <= kDatixVarFLOAT))) {
        const uint8_t n = data[5];
        std::vector<uint8_t> value(data.begin() + 6, data.end());
        // Logged before the value is fitted to its type and before the number is checked, so tests
        // see the bytes exactly as sent, even for a variable that does not exist.
        log.push_back("write " + std::to_string(n) + " " + Hex(value));
        if (n >= 1 && n <= variables.size()) {
            Variable& v = variables[n - 1];
            // MSGID gets at least 4 bytes whatever DatixVarValueLen returns. Two bytes written to
            // an 8-byte variable are followed by six zeros.
            value.resize(static_cast<size_t>(std::max(DatixVarValueLen(v.type), v.type == kDatixVarMSGID ? 4 : 0)), 0);
            v.value = value;
            v.writtenMs = NowMs();
        }
        return WithLength(VariableReply(n));
    }
    if (data.size() == 5 && data[0] == kDatixCodeSendTemplate) {
        const uint8_t m = data[1];
        log.push_back("template " + std::to_string(m) + " " + std::to_string(data[2]) + " " + std::to_string(data[3]) + " " +
                      std::to_string(data[4]));
        // An unknown template number still becomes the last sent one but adds no bytes; template
        // 1, "PING\r\n", adds 6.
        Sent(m, m >= 1 && m <= txTemplates.size() ? txTemplates[m - 1].size() : 0);
        return {};
    }
    if (data.size() == 6 && data[0] == kDatixCodeService && starts(2, kZeros)) {
        if (data[1] == kDatixServiceReset) {
            log.push_back("reset");
            // The last sent template and its time survive a reset.
            sentBytes = receivedBytes = 0;
        } else if (data[1] == kDatixServiceStop || data[1] == kDatixServiceFlush) {
            log.push_back(data[1] == kDatixServiceFlush ? "flush" : "stop");
            waiting = 0;
        }
        return {};
    }
    // The low five bits of the code count the macro characters, so A3 needs 6 + 3 = 9 bytes.
    if (data.size() >= 6 && (data[0] & 0xE0) == kDatixCodeFrameNew && starts(1, kDatixFormatHead) &&
        data.size() == 6u + (data[0] & 0x1F)) {
        const std::string makro(data.begin() + 6, data.end());
        log.push_back("format " + makro);
        // A formatted text replaces the stored reply but is neither added to frames nor counted as
        // sent.
        lastFrameReply = {kReplyMark, kFrameReply, 0, 0, 0};
        const std::vector<uint8_t> text = Format(makro);
        lastFrameReply.insert(lastFrameReply.end(), text.begin(), text.end());
        return WithLength(lastFrameReply);
    }
    std::vector<uint8_t> frame;
    std::string mode = "old";
    if (!data.empty() && (data[0] & 0xE0) == kDatixCodeService && starts(1, kDatixFrameHead) &&
        data.size() == 6u + (data[0] & 0x1F)) {
        mode = Hex({data[5]});
        frame.assign(data.begin() + 6, data.end());
    } else if (!data.empty() && (data[0] & 0xE0) == kDatixCodeFrameOld && data.size() == 1u + (data[0] & 0x1F)) {
        // The old form has no head and no mode byte: a code with count 2 is followed directly by
        // the two frame bytes.
        frame.assign(data.begin() + 1, data.end());
    } else {
        return {};
    }
    log.push_back("frame " + mode + " " + Hex(frame));
    frames.push_back(frame);
    Sent(0, frame.size());
    lastFrameReply = {kReplyMark, kFrameReply, 0, 0, 0};
    lastFrameReply.insert(lastFrameReply.end(), frame.begin(), frame.end());
    return WithLength(lastFrameReply);
}

std::vector<uint8_t> SimDatix::Format(std::string_view makro) const {
    std::vector<uint8_t> out;
    size_t at = 0;
    while (at < makro.size()) {
        if (makro[at] != '%') {
            out.push_back(static_cast<uint8_t>(makro[at++]));
            continue;
        }
        if (makro.substr(at, 2) == "%%") {
            out.push_back('%');
            at += 2;
            continue;
        }
        TDatixMakro m;
        // Advancing by at least one character guarantees that the loop ends even if ParseMakro
        // consumes nothing.
        at += static_cast<size_t>(std::max(ParseMakro(makro.substr(at), m), 1));
        // Characters consumed without yielding a type leave no trace in the text.
        if (m.Type == 0) continue;
        if (m.Variable < 1 || static_cast<size_t>(m.Variable) > variables.size()) {
            out.push_back('?');
            continue;
        }
        const Variable& v = variables[static_cast<size_t>(m.Variable) - 1];
        const size_t binary = m.Type == 'b' ? 1 : m.Type == 'w' ? 2 : m.Type == 'm' ? 4 : 0;
        if (binary > 0) {
            // Values are held high byte first, so padding goes in front and the cut keeps the end:
            // UINT32 1000 is 00 00 03 E8, which gives 03 E8 for w and E8 for b.
            std::vector<uint8_t> value = v.value;
            if (value.size() < binary) value.insert(value.begin(), binary - value.size(), 0);
            out.insert(out.end(), value.end() - static_cast<std::ptrdiff_t>(binary), value.end());
        } else {
            const std::string text = DatixVarValueToText(v.type, v.value, false);
            out.insert(out.end(), text.begin(), text.end());
        }
    }
    // The minimum makes this only ever shorten; a plain resize would pad short texts with zeros.
    out.resize(std::min(out.size(), kDatixCmdMaxData));
    return out;
}
