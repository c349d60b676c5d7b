/*
 * Turns the texts of the debug panel into a register access and carries it out on a session.
 * ParseDebugAccess checks the texts, and StartGatixDebugAccess hands the access to a DebugAccess
 * object, which runs the connection check, the write when one is asked for, and the read-back.
 * Callbacks chain these steps: each starts the next on completion, and they alone keep the object
 * alive.
 */
#include "core/devices/gateways/gatix_debug_access.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "core/devices/gateways/gatix_modbus_session.h"
#include "core/devices/gateways/gatix_operation_steps.h"
#include "core/model/hex_texts.h"

namespace {

constexpr int32_t kAttempts = 3;
constexpr int32_t kProgressMax = 999;
constexpr int32_t kRestartRegister = 93;

std::optional<uint32_t> ParseDigits(std::string_view digits, int base) {
    if (digits.empty()) return std::nullopt;
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // from_chars takes no sign, blank or 0x prefix and reports a value above 32 bits as an error;
    // the end check refuses text after the digits, so 12a fails in base 10.
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

bool IsHexPrefix(char c) { return c == '#' || c == '$'; }

// The steps of one access; the session's continuations keep them alive.
class DebugAccess : public std::enable_shared_from_this<DebugAccess> {
public:
    // The access is copied because the steps run after the starter's arguments may be gone; the
    // session is held by reference and must outlive them.
    DebugAccess(GatixModbusSession& session, const GatixDebugAccess& access, std::function<void(uint32_t)> readBack)
        : s_(session), a_(access), readBack_(std::move(readBack)) {}

    void Begin() {
        GatixCheckThen(s_, false, [self = shared_from_this()] {
            if (self->a_.Write) return self->WriteValue();
            // With no write to fail, true lets the read-back alone decide the result.
            self->ReadBack(true);
        });
    }

private:
    int32_t Count() const { return a_.TwoRegisters ? 2 : 1; }
    std::string Prefix(const char* what) const { return std::string("Debug ") + what + " " + std::to_string(a_.Register); }

    void WriteValue() {
        ModbusRequest request;
        request.function = a_.TwoRegisters ? ModbusFunction::WriteMultipleRegisters : ModbusFunction::WriteSingleRegister;
        request.start = a_.Register;
        request.count = Count();
        // The high word goes to the lower register: 0x00012345 is sent as 0x0001, then 0x2345.
        if (a_.TwoRegisters) request.words = {static_cast<uint16_t>(a_.Value >> 16), static_cast<uint16_t>(a_.Value)};
        else request.words = {static_cast<uint16_t>(a_.Value)};
        s_.Exchange(
            request, kAttempts,
            [self = shared_from_this()](const ModbusReply&) { self->Log(self->Prefix("Write") + " - Error!"); },
            [self = shared_from_this()](const ModbusReply& reply) {
                const bool ok = reply.outcome == ModbusOutcome::Ok;
                if (ok) {
                    const GatixDebugValueTexts texts = DebugValueTexts(self->a_.Value, self->a_.TwoRegisters);
                    self->Log(self->Prefix("Write") + " - " + texts.hex + " (" + texts.decimal + ")");
                }
                // The read-back follows a failed write too, so the log can show what the register
                // holds; the flag then keeps the final result at 0.
                self->ReadBack(ok);
            });
    }

    void ReadBack(bool writeOk) {
        const ModbusRequest request{ModbusFunction::ReadHoldingRegisters, a_.Register, Count(), {}};
        s_.Exchange(
            request, kAttempts,
            [self = shared_from_this()](const ModbusReply&) { self->Log(self->Prefix("Read") + " - Error!"); },
            [self = shared_from_this(), writeOk](const ModbusReply& reply) {
                const bool ok = reply.outcome == ModbusOutcome::Ok;
                if (ok) {
                    uint32_t value = 0;
                    for (uint16_t word : reply.words) value = value << 16 | word;
                    self->Log(self->Prefix("Read") + " - " + DebugValueTexts(value, self->a_.TwoRegisters).hex);
                    if (self->readBack_) self->readBack_(value);
                }
                self->s_.SetProgress(kProgressMax, kProgressMax, self->s_.ProgressState);
                // A good read after a failed write has handed over its value by now but still ends
                // the operation with 0.
                self->s_.Finish(ok && writeOk ? 1 : 0, ok && writeOk);
            });
    }

    void Log(const std::string& line) { s_.View().AddLogLine(line); }

    GatixModbusSession& s_;
    GatixDebugAccess a_;
    std::function<void(uint32_t)> readBack_;
};

}  // namespace

std::optional<uint32_t> ParseDebugNumber(std::string_view text) {
    if (text.empty()) return 0u;
    if (IsHexPrefix(text.front())) {
        const std::string_view digits = text.substr(1);
        // The length is checked, not the value, so nine digits fail even with leading zeros; a
        // lone # fails in ParseDigits as empty.
        if (digits.size() > 8) return std::nullopt;
        return ParseDigits(digits, 16);
    }
    return ParseDigits(text, 10);
}

void PushDebugHistory(std::vector<std::string>& items, const std::string& text) {
    // Removing first keeps the text from standing twice: a, b, c with c pushed gives c, a, b.
    std::erase(items, text);
    items.insert(items.begin(), text);
}

GatixDebugParse ParseDebugAccess(const std::string& registerText, const std::string& valueText, bool twoRegisters,
                                 bool write) {
    GatixDebugParse parse;
    const std::optional<uint32_t> reg = ParseDebugNumber(registerText);
    // Two registers take the start and the one after it, so the highest start is one lower.
    const uint32_t lastRegister = kGatixRegisterCount - (twoRegisters ? 2 : 1);
    if (!reg || *reg > lastRegister) {
        parse.badText = registerText;
        return parse;
    }
    GatixDebugAccess access;
    access.Register = static_cast<int32_t>(*reg);
    access.TwoRegisters = twoRegisters;
    access.Write = write;
    if (write) {
        const std::optional<uint32_t> value = ParseDebugNumber(valueText);
        // One register holds 16 bits: 65535 passes, 65536 needs two registers.
        if (!value || (!twoRegisters && *value > 0xFFFF)) {
            parse.badText = valueText;
            return parse;
        }
        access.Value = *value;
    }
    parse.access = access;
    return parse;
}

GatixDebugAccess RestartRadioAccess() { return GatixDebugAccess{kRestartRegister, 1, false, true}; }

GatixDebugValueTexts DebugValueTexts(uint32_t value, bool twoRegisters) {
    return {"#" + IntToHexStrAnsi(value, twoRegisters ? 8 : 4), std::to_string(value)};
}

bool StartGatixDebugAccess(GatixModbusSession& session, const GatixDebugAccess& access,
                           std::function<void(uint32_t value)> readBack) {
    return session.StartOperation(GatixModbusOp::Other, [&session, access, readBack] {
        // The object must belong to a shared_ptr before Begin, which calls shared_from_this; the
        // callbacks hold it once this temporary pointer is gone.
        std::make_shared<DebugAccess>(session, access, readBack)->Begin();
    });
}
