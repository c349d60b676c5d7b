/*
 * Plays a Modbus TCP gateway on the loopback interface, with its holding registers in one
 * libmodbus mapping. The constructor fills the registers from the layout and identity, and Start
 * runs a thread that serves one connection at a time. Answer logs each request and applies an
 * armed fault or passes it to Respond, which checks unit ID and locks before libmodbus carries it
 * out. Tests reach the registers, the request log and the armed fault from other threads, so
 * mutex_ guards all three.
 */
#include "tests/sim/gatix_modbus_sim.h"

#include <fcntl.h>
#include <modbus.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <iterator>

#include "core/devices/gateways/gatix_lock_codes.h"
#include "tests/sim/loopback_listener.h"

namespace {

// One register for each 16-bit address, so an address cast to uint16_t is always a valid index.
constexpr int32_t kRegisterCount = 65536;
// Also the longest an idle server thread waits before it looks at stop_ again.
constexpr uint32_t kPollMs = 20;
constexpr int kHeaderLength = 7;  // the MBAP header; the function code follows
// Object types whose counts registers 50..60 hold, in register order.
// The level the gateway gives a seven-day plan's percent emulator for 2700 K:
// Trunc(((1000000 / 2700) - 141) / 1.27734375).
constexpr uint16_t kMidnightPercent = 179;
// Entry i supplies the count for kind rkObjCountFirst + i. Fill walks exactly eleven entries, so a
// change in length or order here has to be matched there.
constexpr int32_t kCountedTypes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 18, 19};
// Exception codes of this gateway.
constexpr int kAreaLocked = MODBUS_EXCEPTION_SLAVE_OR_SERVER_FAILURE;
constexpr int kWrongUnit = MODBUS_EXCEPTION_GATEWAY_TARGET;

// Modbus sends the high byte first: 0x01, 0x2C gives 300.
int Word(const uint8_t* bytes) { return (bytes[0] << 8) | bytes[1]; }

// A socket pair whose first end takes a reply that libmodbus builds, to be read from the second.
struct CapturePair {
    int fds[2] = {-1, -1};
    CapturePair() {
        // After a failure both ends are -1, which the destructor takes as nothing to close.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) fds[0] = fds[1] = -1;
    }
    ~CapturePair() {
        for (int fd : fds)
            if (fd >= 0) ::close(fd);
    }
    // MSG_DONTWAIT ends the loop once the waiting bytes are read; a blocking recv would hang,
    // because the first end is still open.
    std::string Drain() const {
        std::string bytes;
        char buf[MODBUS_TCP_MAX_ADU_LENGTH];
        for (ssize_t n; (n = ::recv(fds[1], buf, sizeof buf, MSG_DONTWAIT)) > 0;) bytes.append(buf, static_cast<size_t>(n));
        return bytes;
    }
};

}  // namespace

GatixModbusSim::GatixModbusSim(const TZ9GatixCfgRegMap& layout, const GatixSimIdentity& identity)
    : layout_(layout) {
    ctx_ = modbus_new_tcp("127.0.0.1", 0);
    // Only holding registers exist, so libmodbus itself refuses reads of coils or input registers
    // with an illegal address exception.
    mapping_ = modbus_mapping_new(0, 0, kRegisterCount, 0);
    // A request that stops half-way is given up after this long.
    modbus_set_byte_timeout(ctx_, 0, 200000);
    // Fill writes the registers without taking mutex_, which works because the server thread does
    // not exist yet.
    Fill(identity);
}

GatixModbusSim::~GatixModbusSim() {
    // The server thread uses both the context and the mapping, so it has to be joined before they
    // are freed.
    Stop();
    modbus_mapping_free(mapping_);
    modbus_free(ctx_);
}

bool GatixModbusSim::Start(uint16_t port) {
    // A running server is left as it is, and the requested port is ignored.
    if (server_.joinable()) return true;
    listener_ = std::make_unique<LoopbackListener>(port);
    if (!listener_->Valid()) return false;
    port_ = listener_->Port();
    // Cleared before the thread starts; with the flag left over from an earlier Stop, Serve would
    // return at once.
    stop_ = false;
    server_ = std::thread([this] { Serve(); });
    return true;
}

void GatixModbusSim::Stop() {
    // The flag is set before the join, and the listener closes only after it, because Serve keeps
    // accepting on it until then. Calling this twice or without a Start does no harm: there is no
    // thread to join.
    stop_ = true;
    if (server_.joinable()) server_.join();
    if (listener_) listener_->Close();
}

std::string GatixModbusSim::HostText() const { return "127.0.0.1:" + std::to_string(port_); }

// Gives every register its own recognisable value: address 1000 holds 3007, and 30000 holds 90007
// - 65536 = 24471. As 3 is odd, no two 16-bit addresses share a value, so a read from the wrong
// place shows up.
uint16_t GatixModbusSim::BlockWord(int32_t addr) { return static_cast<uint16_t>(addr * 3 + 7); }

// Replaces the pattern words in the blocks of types 13, 14 and 15 with settings that make sense as
// plans. It takes mutex_ itself, so the caller must not hold it.
void GatixModbusSim::FillDayPlans() {
    struct Stamp {
        uint32_t seconds;
        uint32_t value;
    };
    const auto hours = [](uint32_t h) { return h * 3600; };
    const auto kelvin = [](float k) { return std::bit_cast<uint32_t>(k); };
    // Days of S stamps from the day's own ones: the last one repeated, or the day cut at S.
    const auto fitted = [](std::vector<Stamp> day, int32_t stamps) {
        day.resize(static_cast<size_t>(stamps), day.back());
        return day;
    };
    // Blocks that would run past the registers stay as they are.
    const auto fits = [](const TZ9GatixMBECfg& obj) {
        return obj.ConfigOffset >= 0 && int64_t{obj.ConfigOffset} + int64_t{obj.Count} * obj.ConfigStep <= kRegisterCount;
    };
    const auto fitsData = [](const TZ9GatixMBECfg& obj) {
        // The sums are made in 64 bits so that a large count times a step cannot overflow before
        // the comparison.
        return obj.DataOffset > 0 && obj.DataStep > 0 && int64_t{obj.DataOffset} + int64_t{obj.Count} * obj.DataStep <= kRegisterCount;
    };
    std::lock_guard<std::mutex> lock(mutex_);
    uint16_t* regs = mapping_->tab_registers;
    const TZ9GatixMBECfg& two = layout_.MBObj[13];
    // A block is four runs of s words: times of day 0, times of day 1, then the values of both
    // days in the same order. With a ConfigStep of 40, s is 10, and stamp 3 of day 1 has its time
    // in word 13 and its value in word 33.
    for (int32_t n = 0, s = two.ConfigStep / 4; fits(two) && s > 0 && n < two.Count; ++n) {
        const std::vector<Stamp> days[2] = {fitted({{0, 0}, {hours(6), 200}, {hours(18), 201}}, s), fitted({{0, 100}}, s)};
        uint16_t* words = regs + two.ConfigOffset + n * two.ConfigStep;
        for (int32_t d = 0; d < 2; ++d) {
            for (int32_t k = 0; k < s; ++k) {
                const Stamp& stamp = days[d][static_cast<size_t>(k)];
                // Times count in steps of 5 seconds, which keeps a whole day within one word:
                // 06:00 is 21600 / 5 = 4320, and 24 hours would be 17280.
                words[d * s + k] = static_cast<uint16_t>(stamp.seconds / 5);
                words[(d + 2) * s + k] = static_cast<uint16_t>(stamp.value);
            }
        }
    }
    const TZ9GatixMBECfg& seven = layout_.MBObj[14];
    // Each of the 7 * s stamps takes two words of time and two of value, hence the 28. All times
    // come first: with a ConfigStep of 280, s is 10 and all is 70, so stamp 2 of day 1 (i = 12)
    // has its time in words 24 and 25 and its value in words 164 and 165.
    for (int32_t n = 0, s = seven.ConfigStep / 28; fits(seven) && s > 0 && n < seven.Count; ++n) {
        uint16_t* words = regs + seven.ConfigOffset + n * seven.ConfigStep;
        const int32_t all = 7 * s;
        for (int32_t d = 0; d < 7; ++d) {
            // The middle stamp moves from 06:00 on day 0 to 12:00 on day 6, so mixed-up days can
            // be told apart while the times still rise towards 20:00.
            const std::vector<Stamp> day = fitted(
                {{0, kelvin(2700)}, {hours(6 + static_cast<uint32_t>(d)), kelvin(6500)}, {hours(20), kelvin(4500)}}, s);
            for (int32_t k = 0; k < s; ++k) {
                const int32_t i = d * s + k;
                const Stamp& stamp = day[static_cast<size_t>(k)];
                words[2 * i] = static_cast<uint16_t>(stamp.seconds >> 16);
                words[2 * i + 1] = static_cast<uint16_t>(stamp.seconds);
                // The value is the bit pattern of a float, high word first: 2700 K is 0x4528C000,
                // stored as 0x4528 and 0xC000.
                words[2 * (all + i)] = static_cast<uint16_t>(stamp.value >> 16);
                words[2 * (all + i) + 1] = static_cast<uint16_t>(stamp.value);
            }
        }
    }
    // The plans' outputs as at midnight: off, and 2700 K with the level it gives the percent
    // emulator where the data block has room for it.
    for (int32_t n = 0; fitsData(two) && n < two.Count; ++n) regs[two.DataOffset + n * two.DataStep] = 0;
    for (int32_t n = 0; fitsData(seven) && seven.DataStep >= 2 && n < seven.Count; ++n) {
        uint16_t* words = regs + seven.DataOffset + n * seven.DataStep;
        words[0] = static_cast<uint16_t>(kelvin(2700) >> 16);
        words[1] = static_cast<uint16_t>(kelvin(2700));
        if (seven.DataStep >= 3) words[2] = kMidnightPercent;
    }
    const TZ9GatixMBECfg& send = layout_.MBObj[15];
    for (int32_t n = 0; fits(send) && send.ConfigStep > 0 && n < send.Count; ++n) {
        const uint16_t settings[] = {0, 60000, 0, 0};
        // A shorter block gets only the words it has room for; words after the fourth keep what
        // they held.
        for (int32_t w = 0; w < std::min<int32_t>(send.ConfigStep, 4); ++w)
            regs[send.ConfigOffset + n * send.ConfigStep + w] = settings[w];
    }
}

void GatixModbusSim::Fill(const GatixSimIdentity& identity) {
    const auto set = [this](int32_t kind, uint16_t value) {
        // Address 0 means that the map does not declare this kind, so nothing is written for it.
        const int32_t addr = GetMBCfgRegAddr(layout_, kind);
        if (addr > 0) mapping_->tab_registers[addr] = value;
    };
    // The pattern goes in first, so that the fixed registers written below win wherever the two
    // meet.
    for (int32_t type = 1; type <= kGatixObjTypeMax; ++type) {
        const TZ9GatixMBECfg& obj = layout_.MBObj[static_cast<size_t>(type)];
        if (obj.Count <= 0) continue;
        for (int32_t a = obj.ConfigOffset; obj.ConfigStep > 0 && a < obj.ConfigOffset + obj.Count * obj.ConfigStep; ++a)
            mapping_->tab_registers[a] = BlockWord(a);
        for (int32_t a = obj.DataOffset; obj.DataStep > 0 && a < obj.DataOffset + obj.Count * obj.DataStep; ++a)
            mapping_->tab_registers[a] = BlockWord(a);
    }
    set(rkVariant, identity.variant);
    set(rkVersion, identity.version);
    set(rkHwType, identity.hwType);
    set(rkVisible, identity.visibility);
    set(rkUnitID, identity.unitId);
    set(rkLock, kGatixRunCode);
    set(rkLockDP, kGatixSaveLockCode);
    set(rkLockSP, kGatixSaveLockCode);
    set(rkLockRTC, kGatixSaveLockCode);
    set(rkRadioConfig, identity.mode);
    set(rkRadioRestart, 0);
    const uint16_t clock[] = {2024, 5, 6, 7, 8, 9};
    // Each clock field is looked up by its own kind here, while SetClock and Clock look up the
    // year alone and expect the other five fields right behind it.
    for (int32_t i = 0; i < 6; ++i) set(rkYear + i, clock[i]);
    // Only the first address is looked up; the low word of the ID goes into the register after it.
    if (const int32_t addr = GetMBCfgRegAddr(layout_, rkRFID); addr > 0) {
        mapping_->tab_registers[addr] = static_cast<uint16_t>(identity.radioId >> 16);
        mapping_->tab_registers[addr + 1] = static_cast<uint16_t>(identity.radioId);
    }
    for (int32_t i = 0; i < 11; ++i)
        set(rkObjCountFirst + i, static_cast<uint16_t>(layout_.MBObj[static_cast<size_t>(kCountedTypes[i])].Count));
    const auto single = [this](int32_t kind, float value) {
        if (const int32_t addr = GetMBCfgRegAddr(layout_, kind); addr > 0) {
            const uint32_t bits = std::bit_cast<uint32_t>(value);
            mapping_->tab_registers[addr] = static_cast<uint16_t>(bits >> 16);
            mapping_->tab_registers[addr + 1] = static_cast<uint16_t>(bits);
        }
    };
    single(rkVbatt, identity.battery);
    single(rkVbattLowLimit, identity.batteryLimit);
    // The unit ID that is answered is kept apart from its register, so a later write to register
    // 96 changes nothing until TakeUnitIdAtRun copies it.
    unitId_ = mapping_->tab_registers[96];
}

uint16_t GatixModbusSim::Reg(int32_t addr) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The cast wraps the address, so 65536 reads register 0.
    return mapping_->tab_registers[static_cast<uint16_t>(addr)];
}

void GatixModbusSim::SetReg(int32_t addr, uint16_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    mapping_->tab_registers[static_cast<uint16_t>(addr)] = value;
}

std::vector<uint16_t> GatixModbusSim::Regs(int32_t start, int32_t count) const {
    std::vector<uint16_t> words;
    // Reg locks mutex_ for each word, so this must not be called with the mutex held.
    for (int32_t i = 0; i < count; ++i) words.push_back(Reg(start + i));
    return words;
}

void GatixModbusSim::SetSingle(int32_t addr, float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    SetReg(addr, static_cast<uint16_t>(bits >> 16));
    SetReg(addr + 1, static_cast<uint16_t>(bits));
}

void GatixModbusSim::ArmFault(GatixSimFault fault, int32_t requests, int32_t exceptionCode, int32_t onlyStart) {
    std::function<bool(const GatixSimRequest&)> which;
    // A negative onlyStart leaves the filter empty, and TakeFault then matches every request.
    if (onlyStart >= 0) which = [onlyStart](const GatixSimRequest& request) { return request.start == onlyStart; };
    ArmFaultOn(fault, requests, exceptionCode, std::move(which));
}

void GatixModbusSim::ArmFaultOn(GatixSimFault fault, int32_t requests, int32_t exceptionCode,
                                std::function<bool(const GatixSimRequest&)> which) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces whatever was armed before, including a count not yet used up.
    armed_ = Armed{fault, requests, exceptionCode, std::move(which)};
}

void GatixModbusSim::ClearFault() { ArmFault(GatixSimFault::None, 0); }

std::vector<GatixSimRequest> GatixModbusSim::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void GatixModbusSim::ClearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

void GatixModbusSim::SetClock(const CalendarTime& time) {
    const int32_t year = GetMBCfgRegAddr(layout_, rkYear);
    const int values[] = {time.year, time.month, time.day, time.hour, time.minute, time.second};
    // Does nothing when the map has no clock.
    for (int32_t i = 0; i < 6 && year > 0; ++i) SetReg(year + i, static_cast<uint16_t>(values[i]));
}

CalendarTime GatixModbusSim::Clock() const {
    const int32_t year = GetMBCfgRegAddr(layout_, rkYear);
    if (year == 0) return {};
    const std::vector<uint16_t> words = Regs(year, 6);
    return CalendarTime{words[0], words[1], words[2], words[3], words[4], words[5], 0};
}

GatixSimFault GatixModbusSim::TakeFault(const GatixSimRequest& request, int32_t& exceptionCode) {
    // The caller holds mutex_, and the filter runs under it, so a filter must not call Reg or
    // another method that locks. A request it turns down uses up no count: with two faults armed
    // for start 100, requests at 100, 50 and 100 give fault, none, fault, and after that none.
    if (armed_.left <= 0 || (armed_.which && !armed_.which(request))) return GatixSimFault::None;
    --armed_.left;
    exceptionCode = armed_.exceptionCode;
    return armed_.fault;
}

void GatixModbusSim::Serve() {
    while (!stop_) {
        LoopbackConnection connection = listener_->Accept(kPollMs);
        // Further clients wait until this connection ends.
        if (connection.Valid()) ServeConnection(connection);
    }
}

void GatixModbusSim::ServeConnection(LoopbackConnection& connection) {
    const int fd = connection.Fd();
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    while (!stop_) {
        pollfd pfd{fd, POLLIN, 0};
        // Waiting here rather than in modbus_receive, which can block without limit for a first
        // byte, lets an idle connection notice stop_ within kPollMs.
        if (::poll(&pfd, 1, kPollMs) <= 0) continue;
        uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
        modbus_set_socket(ctx_, fd);
        const int length = modbus_receive(ctx_, query);
        if (length < 0) return;  // closed by the client, or a request that never ended
        if (length > 0 && !Answer(connection, query, length)) return;
    }
}

// Returns whether the connection stays open. The unit is in byte 6, the function in 7, the start
// in 8 and 9, and the count in 10 and 11; for a multiple write the words begin at 13, after a byte
// count.
bool GatixModbusSim::Answer(LoopbackConnection& connection, const uint8_t* query, int length) {
    GatixSimRequest request;
    request.unit = query[kHeaderLength - 1];
    request.function = query[kHeaderLength];
    request.start = Word(query + kHeaderLength + 1);
    if (request.function == MODBUS_FC_WRITE_SINGLE_REGISTER) {
        request.count = 1;
        // A single write carries its value where the other requests have their count.
        request.words.push_back(static_cast<uint16_t>(Word(query + kHeaderLength + 3)));
    } else {
        request.count = Word(query + kHeaderLength + 3);
    }
    if (request.function == MODBUS_FC_WRITE_MULTIPLE_REGISTERS) {
        // The length check keeps the loop inside the received bytes, so words can hold fewer
        // entries than count says.
        for (int i = 0; i < request.count && kHeaderLength + 6 + 2 * i + 1 < length; ++i)
            request.words.push_back(static_cast<uint16_t>(Word(query + kHeaderLength + 6 + 2 * i)));
    }
    int32_t exceptionCode = 0;
    GatixSimFault fault;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Logged before the fault is chosen, so requests that get no reply appear in the log too.
        // The lock ends with this block because Respond takes mutex_ again.
        requests_.push_back(request);
        fault = TakeFault(request, exceptionCode);
    }
    switch (fault) {
        case GatixSimFault::None:
            Respond(query, length);
            return true;
        // Exception, Silence and DropBeforeReply skip Respond, so a write that meets one of them
        // leaves the registers unchanged.
        case GatixSimFault::Exception:
            modbus_reply_exception(ctx_, query, static_cast<unsigned>(exceptionCode));
            return true;
        case GatixSimFault::Silence:
            return true;
        case GatixSimFault::DropBeforeReply:
            return false;
        case GatixSimFault::ShortReply:
        case GatixSimFault::DropMidReply: {
            // The request is carried out in full and only its reply is cut. For a read of two
            // registers the reply has 13 bytes: ShortReply sends 11 and keeps the connection,
            // DropMidReply sends 6 and closes it.
            const std::string reply = CapturedReply(query, length, connection.Fd());
            const size_t sent = fault == GatixSimFault::ShortReply ? reply.size() - 2 : reply.size() / 2;
            connection.Write(reply.substr(0, sent));
            return fault == GatixSimFault::ShortReply;
        }
    }
    return true;
}

void GatixModbusSim::Respond(const uint8_t* query, int length) {
    const int function = query[kHeaderLength];
    const int32_t start = Word(query + kHeaderLength + 1);
    const int32_t count = function == MODBUS_FC_WRITE_SINGLE_REGISTER ? 1 : Word(query + kHeaderLength + 3);
    // Held until AfterWrite is done, so Reg cannot see a lock register between the client's write
    // and its final value.
    std::lock_guard<std::mutex> lock(mutex_);
    if (query[kHeaderLength - 1] != unitId_) {
        modbus_reply_exception(ctx_, query, kWrongUnit);
    } else if ((function == MODBUS_FC_WRITE_SINGLE_REGISTER || function == MODBUS_FC_WRITE_MULTIPLE_REGISTERS) &&
               !WriteAllowed(start, count)) {
        modbus_reply_exception(ctx_, query, kAreaLocked);
    } else {
        // libmodbus stores the written words here, and AfterWrite has to come later because it
        // reads them back from the mapping.
        modbus_reply(ctx_, query, length, mapping_);
        if (function == MODBUS_FC_WRITE_SINGLE_REGISTER || function == MODBUS_FC_WRITE_MULTIPLE_REGISTERS)
            AfterWrite(start, count);
    }
}

std::string GatixModbusSim::CapturedReply(const uint8_t* query, int length, int connectionFd) {
    CapturePair capture;
    modbus_set_socket(ctx_, capture.fds[0]);
    Respond(query, length);
    // Points the context back at the client before the pair closes, so it is not left on a closed
    // descriptor.
    modbus_set_socket(ctx_, connectionFd);
    return capture.Drain();
}

// Reads the register without locking; Respond already holds mutex_ when WriteAllowed gets here.
// Any value other than kGatixUnlockCode counts as locked.
bool GatixModbusSim::IsOpen(int32_t lockKind) const {
    // A lock register the map does not declare does not guard its area.
    const int32_t addr = GetMBCfgRegAddr(layout_, lockKind);
    return addr == 0 || mapping_->tab_registers[addr] == kGatixUnlockCode;
}

// A single locked register refuses the whole write, so nothing is stored in part.
bool GatixModbusSim::WriteAllowed(int32_t start, int32_t count) const {
    // Ends are exclusive: a write of 3 registers from 10 overlaps an area that starts at 12 but
    // not one that starts at 13.
    const auto overlaps = [start, count](int32_t first, int32_t end) { return start < end && first < start + count; };
    const int32_t year = GetMBCfgRegAddr(layout_, rkYear);
    // Without a clock both year and clockEnd are 0, so the loop below skips no register as a clock
    // field.
    const int32_t clockEnd = year > 0 ? year + 6 : 0;
    if (year > 0 && overlaps(year, clockEnd) && !IsOpen(rkLockRTC)) return false;
    // The other fixed registers belong to the configuration, but for the restart register
    // and the locks.
    const int32_t alwaysOpen[] = {GetMBCfgRegAddr(layout_, rkRadioRestart), GetMBCfgRegAddr(layout_, rkLock),
                                  GetMBCfgRegAddr(layout_, rkLockDP), GetMBCfgRegAddr(layout_, rkLockSP),
                                  GetMBCfgRegAddr(layout_, rkLockRTC)};
    for (int32_t addr = start; addr < start + count && addr < kGatixCfgRegCount; ++addr) {
        if (addr >= year && addr < clockEnd) continue;
        if (std::find(std::begin(alwaysOpen), std::end(alwaysOpen), addr) != std::end(alwaysOpen)) continue;
        if (!IsOpen(rkLock)) return false;
    }
    for (int32_t type = 1; type <= kGatixObjTypeMax; ++type) {
        const TZ9GatixMBECfg& obj = layout_.MBObj[static_cast<size_t>(type)];
        if (obj.Count <= 0 || obj.ConfigStep <= 0) continue;
        if (!overlaps(obj.ConfigOffset, obj.ConfigOffset + obj.Count * obj.ConfigStep)) continue;
        if (!IsOpen(rkLock)) return false;
        // The blocks of types 13 and 14 need two locks open, rkLock and rkLockDP; type 15 needs
        // rkLock and rkLockSP. Data blocks are not looked at in this loop.
        if ((type == 13 || type == 14) && !IsOpen(rkLockDP)) return false;
        if (type == 15 && !IsOpen(rkLockSP)) return false;
    }
    return true;
}

void GatixModbusSim::AfterWrite(int32_t start, int32_t count) {
    const auto written = [start, count](int32_t addr) { return addr > 0 && addr >= start && addr < start + count; };
    uint16_t* regs = mapping_->tab_registers;
    const int32_t lock = GetMBCfgRegAddr(layout_, rkLock);
    // The run code counts only when this write touched the lock register, not when the register
    // merely still holds it.
    const bool resumed = written(lock) && regs[lock] == kGatixRunCode;
    if (resumed) TakeUnitIdAtRun();
    for (const int32_t kind : {rkLockDP, rkLockSP, rkLockRTC}) {
        const int32_t addr = GetMBCfgRegAddr(layout_, kind);
        if (addr == 0) continue;
        // The run code closes all three area locks at once. Otherwise a written lock settles on
        // the save code unless it got the unlock code, so a 0 written to rkLockDP reads back as
        // kGatixSaveLockCode.
        if (resumed || (written(addr) && regs[addr] != kGatixUnlockCode)) regs[addr] = kGatixSaveLockCode;
    }
}

// Called from AfterWrite with mutex_ held. After unit 1 writes 7 to register 96, requests to unit
// 7 still get the wrong-unit exception until unit 1 writes the run code.
void GatixModbusSim::TakeUnitIdAtRun() {
    // Our choice: a new unit ID counts from the run code on, which the program still sends
    // under the old one; a gateway that switched at once could not be told to resume.
    unitId_ = mapping_->tab_registers[96];
}
