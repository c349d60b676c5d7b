/*
 * Answers radio memory commands from byte images held in the simulator. Answer splits the command
 * byte into class and memory number, settles whether the access is allowed, then lets Read, Write
 * or EraseRecord fill status and payload, and logs the outcome. Memory 9 goes to the diagnostic
 * logger when there is one: its readable image is built anew from its registers and ring, while
 * writes land in a separate command buffer that can trigger Run. The logger records only when
 * Sample is called. FillTypical loads memories 0 to 8 with content that depends only on its
 * arguments.
 */
#include "tests/sim/sim_device_memory.h"

#include <algorithm>
#include <cstdio>

#include "core/model/radio_constants.h"

namespace {

constexpr uint8_t kNotImplemented = 0x90;
constexpr uint8_t kInvalidAddress = 0xA0;
constexpr uint8_t kNotSupported = 0xB0;
constexpr uint8_t kRecordLocked = 0x8D;
constexpr uint8_t kReadOnly = 0x8E;
constexpr uint8_t kNoMoreData = 0x8F;
constexpr int32_t kLinkMem = 7;
constexpr int32_t kBlock = 16;
constexpr int32_t kLongestRecord = 64;
constexpr int32_t kDiagLogMem = 9;
constexpr int32_t kCmdWordAt = 16;
// Sample records only in states from 16 up, so idle and stop both pause recording and log enables
// it.
constexpr uint8_t kLoggerIdle = 0;
constexpr uint8_t kLoggerStop = 2;
constexpr uint8_t kLoggerLog = 128;

// Codes 0 to 3 give 8, 16, 24 and 32 bytes; higher codes fall back to 8.
int SegmentBytes(int code) { return code <= 3 ? (code + 1) * 8 : 8; }

// A block is free when all its bytes are FF. Memory sizes are multiples of 8, not 16, so the last
// block may be half as long and the loop also stops at the end.
bool FreeBlock(const std::vector<uint8_t>& bytes, int32_t at) {
    for (int32_t i = at; i < at + kBlock && i < static_cast<int32_t>(bytes.size()); ++i)
        if (bytes[static_cast<size_t>(i)] != 0xFF) return false;
    return true;
}

std::string Hex4(int32_t v) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(v & 0xFFFF));
    return text;
}

std::string Hex2(int32_t v) {
    char text[4];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(v & 0xFF));
    return text;
}

// Sizes must be multiples of 8 because the state answer puts the block code into the low three
// bits of the length. 41 becomes 48, and 48 stays.
size_t RoundUp8(size_t n) { return (n + 7) / 8 * 8; }

}  // namespace

SimMemory& SimDeviceMemories::Set(int32_t memId, std::vector<uint8_t> bytes, uint8_t blockCode) {
    // Replaces any earlier memory with this number, so locks and the change count start again from
    // their defaults. memId must be a valid index into mems.
    SimMemory& m = mems[static_cast<size_t>(memId)].emplace();
    bytes.resize(RoundUp8(bytes.size()), 0);
    m.bytes = std::move(bytes);
    m.blockCode = blockCode;
    return m;
}

bool SimDeviceMemories::Answer(const AirMessage& plain, uint8_t& status, std::vector<uint8_t>& payload) {
    // False means the telegram is not a memory command; status, payload and log are then
    // untouched. Byte 0 is the length without itself, so 11 guarantees that bytes 9 to 11 are
    // there.
    if ((plain[1] & 0xFC) != 0x98 || plain[0] < 11) return false;
    const uint8_t code = plain[9];
    const int32_t memId = code & 0x0F;
    const int cls = code >> 5;
    // Addresses are multiples of 8, which frees the low three bits for the segment code: 01 4B
    // means address 0x0148 and code 3, that is 32 bytes.
    const int32_t addr = plain[10] << 8 | (plain[11] & 0xF8);
    const int block = plain[11] & 7;
    // The echoed command head is the whole payload of a refused command and of both erase
    // commands.
    payload = {code, plain[10], plain[11]};
    status = 0;
    if (memId == kDiagLogMem && diagLogger) {
        AnswerDiagLogger(plain, cls, addr, block, status, payload);
        return true;
    }
    std::string entry;
    SimMemory* m = memId < static_cast<int32_t>(mems.size()) && mems[static_cast<size_t>(memId)]
                       ? &*mems[static_cast<size_t>(memId)]
                       : nullptr;
    // These classes are record erase, memory erase and write.
    const bool changing = cls == 4 || cls == 5 || cls == 7;
    // A missing memory always sets a status, and the cases below use m only while status is 0,
    // which keeps the null pointer from being followed. Read-only wins when a memory is locked as
    // well.
    if (!m) {
        status = kNotImplemented;
    } else if (changing && m->readOnly) {
        status = kReadOnly;
    } else if (changing && m->locked) {
        status = kRecordLocked;
    }
    switch (cls) {
    case 0: {
        entry = "state " + std::to_string(memId);
        if (status) break;
        const auto length = static_cast<int32_t>(m->bytes.size());
        int32_t free = 0;
        // Free bytes are counted in whole blocks and for the link memory only; other memories
        // report 0.
        if (memId == kLinkMem)
            for (int32_t a = 0; a < length; a += kBlock) free += FreeBlock(m->bytes, a) ? kBlock : 0;
        payload = {code,
                   static_cast<uint8_t>(length >> 8),
                   static_cast<uint8_t>((length & 0xF8) | m->blockCode),
                   static_cast<uint8_t>(m->change >> 8),
                   static_cast<uint8_t>(m->change),
                   static_cast<uint8_t>(free >> 8),
                   static_cast<uint8_t>(free)};
        break;
    }
    case 2:
    case 3:
        entry = (cls == 3 ? "read used " : "read ") + std::to_string(memId) + " " + Hex4(addr);
        if (!status) Read(*m, memId, cls == 3, addr, block, status, payload);
        break;
    case 4:
        entry = "erase record " + Hex4(addr);
        if (!status && memId != kLinkMem) status = kNotSupported;
        if (!status) EraseRecord(*m, addr, status);
        break;
    case 5:
        entry = "erase " + std::to_string(memId);
        // Wiping a whole memory needs both confirmation bytes; a missing or wrong one is answered
        // with the invalid address status.
        if (!status && (plain[0] < 15 || plain[12] != radio_constants::kEraseMemConfirm1 ||
                        plain[13] != radio_constants::kEraseMemConfirm2))
            status = kInvalidAddress;
        if (!status) {
            // The link memory is filled with FF because that is what marks its blocks as free.
            std::fill(m->bytes.begin(), m->bytes.end(), memId == kLinkMem ? 0xFF : 0x00);
            ++m->change;
        }
        break;
    case 7:
        entry = "write " + std::to_string(memId) + " " + Hex4(addr);
        if (!status) Write(*m, plain, addr, block, status, payload);
        break;
    default:
        entry = "class " + std::to_string(cls);
        status = kNotSupported;
        break;
    }
    // A refused command is logged with its status, for example "write 3 0100 !A0".
    log.push_back(status ? entry + " !" + Hex2(status) : entry);
    return true;
}

void SimDeviceMemories::Read(SimMemory& m, int32_t memId, bool used, int32_t addr, int code, uint8_t& status,
                             std::vector<uint8_t>& payload) {
    const auto length = static_cast<int32_t>(m.bytes.size());
    // Skips free blocks so that a caller can walk through the records in use. With the first two
    // blocks free, a read at 0x0000 answers from 0x0020, and the address in the payload is
    // rewritten to say so.
    if (used && memId == kLinkMem) {
        while (addr < length && FreeBlock(m.bytes, addr)) addr += kBlock;
        if (addr >= length) {
            status = kNoMoreData;
            return;
        }
        payload[1] = static_cast<uint8_t>(addr >> 8);
        payload[2] = static_cast<uint8_t>((addr & 0xF8) | code);
    }
    if (addr >= length) {
        status = kInvalidAddress;
        return;
    }
    // A read across the end is shortened: at address 16 of a 24-byte memory, code 3 yields 8 bytes
    // instead of 32.
    int count = std::min(SegmentBytes(code), length - addr);
    // Each pending short answer is used up by one successful read or write and halves the bytes
    // returned.
    if (shortAnswers > 0) {
        --shortAnswers;
        count /= 2;
    }
    payload.insert(payload.end(), m.bytes.begin() + addr, m.bytes.begin() + addr + count);
}

void SimDeviceMemories::Write(SimMemory& m, const AirMessage& plain, int32_t addr, int code, uint8_t& status,
                              std::vector<uint8_t>& payload) {
    const auto length = static_cast<int32_t>(m.bytes.size());
    const int count = SegmentBytes(code);
    // Unlike a read, a write that does not fit is refused as a whole, and so is one whose telegram
    // carries fewer bytes than the segment code demands.
    if (addr + count > length || plain[0] < 11 + count) {
        status = kInvalidAddress;
        return;
    }
    std::copy_n(plain.begin() + 12, count, m.bytes.begin() + addr);
    ++m.change;
    // Only the echo is shortened; the memory has already taken all bytes.
    int echo = count;
    if (shortAnswers > 0) {
        --shortAnswers;
        echo /= 2;
    }
    payload.insert(payload.end(), m.bytes.begin() + addr, m.bytes.begin() + addr + echo);
}

void SimDeviceMemories::EraseRecord(SimMemory& m, int32_t addr, uint8_t& status) {
    const auto length = static_cast<int32_t>(m.bytes.size());
    if (addr % kBlock != 0 || addr >= length) {
        status = kInvalidAddress;
        return;
    }
    // Locks are looked up by the address given, so a locked record is protected only through its
    // listed address.
    if (lockedRecords.count(addr)) {
        status = kRecordLocked;
        return;
    }
    // A first byte of 1 marks a continuation block, and a record spans at most four blocks. If
    // 0x30 starts with 1 and 0x40 with 15 hex, erasing 0x20 clears 0x20 to 0x3F.
    int32_t end = addr + kBlock;
    while (end < length && end - addr < kLongestRecord && m.bytes[static_cast<size_t>(end)] == 1) end += kBlock;
    std::fill(m.bytes.begin() + addr, m.bytes.begin() + end, 0xFF);
    ++m.change;
}

// All content comes from one generator, so an added or moved draw changes everything generated
// after it for the same seed.
void SimDeviceMemories::FillTypical(uint32_t seed, int objects) {
    uint32_t state = seed * 2654435761u + 12345u;
    auto next = [&state] {
        // Takes the top byte because the low bits of such a generator repeat after short periods.
        state = state * 1664525u + 1013904223u;
        return static_cast<uint8_t>(state >> 24);
    };
    auto randomBytes = [&next](size_t n) {
        std::vector<uint8_t> b(n);
        for (auto& v : b) v = next();
        return b;
    };
    const auto n = static_cast<size_t>(objects);

    // Base: service memory present, protocol 10, IDs and objects in bytes 24-25.
    std::vector<uint8_t> base = randomBytes(48);
    base[0] = 0x80;
    base[11] = 0;
    base[13] = 1;
    base[16] = 10;
    base[24] = static_cast<uint8_t>(objects);
    base[25] = static_cast<uint8_t>(objects);
    Set(0, base);
    Set(1, randomBytes(40 + 8 * (seed % 3)));

    // Object configurations: sizes, then a length byte and the configuration of each object.
    std::vector<uint8_t> configs(n);
    for (size_t i = 0; i < n; ++i) {
        // The configuration length runs from 4 to 6, and the size table holds one more for the
        // length byte. With seed 0, object 0 gets size 5 and a record starting with 4.
        const auto k = static_cast<uint8_t>(4 + (i + seed) % 3);
        configs[i] = static_cast<uint8_t>(k + 1);
    }
    for (size_t i = 0; i < n; ++i) {
        // Reading configs[i] while records are appended works because the first n entries never
        // move to another index.
        std::vector<uint8_t> record = randomBytes(configs[i]);
        record[0] = static_cast<uint8_t>(configs[i] - 1);
        configs.insert(configs.end(), record.begin(), record.end());
    }
    Set(2, configs);

    std::vector<uint8_t> names(64);
    for (size_t i = 0; i < names.size(); ++i) names[i] = static_cast<uint8_t>('A' + next() % 26);
    Set(3, names);

    // Scenes: one size per object, then 16 rows of every object's scene.
    std::vector<uint8_t> scenes(n);
    size_t row = 0;
    // Fills the size table and sums the row length in one pass: three objects with seed 0 get 1, 2
    // and 3, so a row has 6 bytes and the 16 rows 96.
    for (size_t i = 0; i < n; ++i) row += scenes[i] = static_cast<uint8_t>(1 + (i + seed) % 3);
    const std::vector<uint8_t> rows = randomBytes(16 * row);
    scenes.insert(scenes.end(), rows.begin(), rows.end());
    Set(4, scenes);

    Set(5, randomBytes(24));
    // One DALI table that runs to the end of the memory, the others unused.
    std::vector<uint8_t> dali = randomBytes(64);
    std::fill(dali.begin() + 8, dali.begin() + 16, 0);
    dali[8] = 16;
    dali[9] = 23;
    Set(6, dali);

    // Link memory: 16 blocks, records of one or two blocks among free ones.
    std::vector<uint8_t> links(256, 0xFF);
    for (int32_t a = 0; a < 256; a += kBlock) {
        // 0 leaves the block free, 1 and 2 make a one-block record, and 3 makes a two-block record
        // if there is room.
        const uint8_t pick = next() % 4;
        if (pick == 0) continue;
        for (int32_t i = 0; i < kBlock; ++i) links[static_cast<size_t>(a + i)] = next();
        // The range 0x10 to 0x6F keeps a first block from looking like a continuation (1) or a
        // free block (FF).
        links[static_cast<size_t>(a)] = static_cast<uint8_t>(0x10 + next() % 0x60);
        if (pick == 3 && a + 2 * kBlock <= 256) {
            // Moving the loop variable as well keeps the next pass from overwriting the
            // continuation block.
            a += kBlock;
            for (int32_t i = 0; i < kBlock; ++i) links[static_cast<size_t>(a + i)] = next();
            links[static_cast<size_t>(a)] = 1;
        }
    }
    Set(7, links, 1);
    Set(8, randomBytes(32));
}

// ---- the diagnostic data logger (memory 9) ----

namespace {

// Takes at most eight sources, since period and count follow from byte 8, low byte first: a period
// of 100 is stored as 64 00. Unused source slots stay 0, which ends the list.
std::array<uint8_t, 16> LoggerConfig(std::initializer_list<uint8_t> sources, uint16_t period, uint16_t count) {
    std::array<uint8_t, 16> c{};
    std::copy(sources.begin(), sources.end(), c.begin());
    c[8] = static_cast<uint8_t>(period);
    c[9] = static_cast<uint8_t>(period >> 8);
    c[10] = static_cast<uint8_t>(count);
    c[11] = static_cast<uint8_t>(count >> 8);
    return c;
}

// Writes low byte first into space that must already exist.
void PutWord(std::vector<uint8_t>& b, size_t at, uint32_t v, int bytes = 2) {
    for (int i = 0; i < bytes; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

SimDiagLogger::SimDiagLogger() { Configure(LoggerConfig({0x10, 0x12}, 100, 50)); }

// Each source contributes one byte, so 10 12 00 makes a two-byte sample.
int SimDiagLogger::SampleSize() const {
    int n = 0;
    while (n < 8 && config[static_cast<size_t>(n)] != 0) ++n;
    return n;
}

void SimDiagLogger::Configure(const std::array<uint8_t, 16>& bytes) {
    config = bytes;
    // The ring holds a whole number of samples, which lets Sample write one without wrapping in
    // the middle. Reconfiguring discards the recording and leaves the logger idle until it is
    // started again.
    ring.assign(static_cast<size_t>(SampleCount() * SampleSize()), 0);
    state = kLoggerIdle;
    results = writeOffset = triggerOffset = 0;
}

void SimDiagLogger::Sample() {
    ++ticks_;
    // Live values move on even while nothing is recorded, and follow from the tick alone: at tick
    // 1 the first two are 3 and 21.
    for (size_t i = 0; i < live.size(); ++i) live[i] = static_cast<uint8_t>(ticks_ * (i + 3) + 17 * i);
    const int size = SampleSize();
    if (state < 16 || size == 0 || ring.empty()) return;
    for (int i = 0; i < size; ++i) ring[static_cast<size_t>(writeOffset + i)] = live[static_cast<size_t>(i)];
    writeOffset = static_cast<uint16_t>((writeOffset + size) % static_cast<int>(ring.size()));
    // Stops at the capacity, while age goes on counting recorded samples.
    if (results < SampleCount()) ++results;
    ++age;
}

std::vector<uint8_t> SimDiagLogger::RecordedSample(int n) const {
    const int size = SampleSize();
    if (size == 0 || ring.empty()) return {};
    // In a full ring the next write position holds the oldest sample; before that, reading starts
    // at the trigger. With 8 bytes, two-byte samples and writeOffset 4, sample 0 is at 4 and
    // sample 3 at (4 + 6) % 8 = 2.
    const int start = results >= SampleCount() ? writeOffset : triggerOffset;
    std::vector<uint8_t> sample;
    for (int i = 0; i < size; ++i)
        sample.push_back(ring[static_cast<size_t>((start + n * size) % static_cast<int>(ring.size()) + i)]);
    return sample;
}

std::vector<uint8_t> SimDiagLogger::Image() const {
    std::vector<uint8_t> b(static_cast<size_t>(kHeader), 0);
    std::copy(config.begin(), config.end(), b.begin());
    // These addresses overlap the command word, but a read shows the result count and state, never
    // the word last written.
    PutWord(b, 16, results);
    b[19] = state;
    PutWord(b, 20, age, 4);
    PutWord(b, 24, ticks_);
    PutWord(b, 26, static_cast<uint32_t>(ring.size()));
    PutWord(b, 28, writeOffset);
    PutWord(b, 30, triggerOffset);
    std::copy(live.begin(), live.end(), b.begin() + 32);
    b.insert(b.end(), ring.begin(), ring.end());
    b.resize(RoundUp8(b.size()), 0);
    return b;
}

void SimDiagLogger::Run(uint32_t word) {
    // Words that match no branch are recorded too, so tests can see them.
    commands.push_back(word);
    std::array<uint8_t, 16> bytes{};
    // The first 16 bytes of the command buffer are the configuration written beforehand; only the
    // configure command applies them.
    std::copy_n(command.begin(), bytes.size(), bytes.begin());
    if (word == 0x80000000u) {
        // Marks the current write position and leaves state and data alone.
        triggerOffset = writeOffset;
    } else if (word == 0x00400000u) {
        // Ring, offsets and result count are kept, so the recording can still be read.
        state = kLoggerStop;
    } else if (word == 0x00800000u) {
        std::fill(ring.begin(), ring.end(), 0);
        results = writeOffset = triggerOffset = 0;
        state = kLoggerLog;
    } else if ((word & 0x00FC0000u) == 0x00FC0000u) {
        Configure(bytes);
    } else if ((word & 0xF0000000u) == 0x10000000u && (word & 0x0FFFFFFFu) == 0) {
        config[11] = static_cast<uint8_t>((config[11] & 0x0F) | ((word >> 20) & 0xF0));
    } else if ((word & 0xFFFFFF00u) == 0x00008000u) {
        // The low byte picks a preset, so 0x00008001 selects four sources; unlisted numbers get
        // the default one.
        switch (word & 0xFF) {
        case 1: Configure(LoggerConfig({0x41, 0x42, 0x43, 0x44}, 0xFF08, 64)); break;
        case 2: Configure(LoggerConfig({0x50, 0x52}, 100, 64)); break;
        case 0xFF: Configure(LoggerConfig({0x10, 0x11}, 1000, 64)); break;
        default: Configure(LoggerConfig({0x10, 0x12}, 100, 64)); break;
        }
    }
}

void SimDeviceMemories::AnswerDiagLogger(const AirMessage& plain, int cls, int32_t addr, int code, uint8_t& status,
                                         std::vector<uint8_t>& payload) {
    SimDiagLogger& logger = *diagLogger;
    const std::vector<uint8_t> image = logger.Image();
    const auto length = static_cast<int32_t>(image.size());
    const uint8_t head = plain[9];
    std::string entry;
    switch (cls) {
    case 0:
        entry = "state 9";
        // Code 3 announces 32-byte segments, and the last two bytes report no free space.
        payload = {head, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>((length & 0xF8) | 3),
                   static_cast<uint8_t>(diagChange_ >> 8), static_cast<uint8_t>(diagChange_), 0, 0};
        break;
    case 2:
        entry = "read 9 " + Hex4(addr);
        if (addr >= length) {
            status = kInvalidAddress;
            break;
        }
        payload.insert(payload.end(), image.begin() + addr,
                       image.begin() + addr + std::min(SegmentBytes(code), length - addr));
        break;
    case 7: {
        entry = "write 9 " + Hex4(addr);
        const int count = SegmentBytes(code);
        // Writes are bounded by the command buffer, not by the longer image that reads use.
        if (addr + count > static_cast<int32_t>(logger.command.size()) || plain[0] < 11 + count) {
            status = kInvalidAddress;
            break;
        }
        std::copy_n(plain.begin() + 12, count, logger.command.begin() + addr);
        // The command runs only when the segment covers byte 19, the last of the word. Sixteen
        // bytes at address 0 merely store a configuration, while 32 bytes there store it and run
        // the word at once.
        if (addr <= kCmdWordAt + 3 && addr + count > kCmdWordAt + 3) {
            uint32_t word = 0;
            // The word is sent low byte first: 00 00 80 00 becomes 0x00800000, the start command.
            for (int i = 3; i >= 0; --i) word = word << 8 | logger.command[static_cast<size_t>(kCmdWordAt + i)];
            logger.Run(word);
        }
        // Counts each accepted write, even one that ran no command.
        ++diagChange_;
        // The answer shows the header as the logger now holds it.
        const std::vector<uint8_t> now = logger.Image();
        // Run may have changed the ring size, so the end is checked against the new image, not the
        // one taken on entry.
        payload.insert(payload.end(), now.begin() + addr, now.begin() + std::min<int32_t>(addr + count, static_cast<int32_t>(now.size())));
        break;
    }
    default:
        entry = "class " + std::to_string(cls) + " 9";
        status = kNotSupported;
        break;
    }
    log.push_back(status ? entry + " !" + Hex2(status) : entry);
}
