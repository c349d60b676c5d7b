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

int SegmentBytes(int code) { return code <= 3 ? (code + 1) * 8 : 8; }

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

size_t RoundUp8(size_t n) { return (n + 7) / 8 * 8; }

}  // namespace

SimMemory& SimDeviceMemories::Set(int32_t memId, std::vector<uint8_t> bytes, uint8_t blockCode) {
    SimMemory& m = mems[static_cast<size_t>(memId)].emplace();
    bytes.resize(RoundUp8(bytes.size()), 0);
    m.bytes = std::move(bytes);
    m.blockCode = blockCode;
    return m;
}

bool SimDeviceMemories::Answer(const AirMessage& plain, uint8_t& status, std::vector<uint8_t>& payload) {
    if ((plain[1] & 0xFC) != 0x98 || plain[0] < 11) return false;
    const uint8_t code = plain[9];
    const int32_t memId = code & 0x0F;
    const int cls = code >> 5;
    const int32_t addr = plain[10] << 8 | (plain[11] & 0xF8);
    const int block = plain[11] & 7;
    payload = {code, plain[10], plain[11]};
    status = 0;
    std::string entry;
    SimMemory* m = memId < static_cast<int32_t>(mems.size()) && mems[static_cast<size_t>(memId)]
                       ? &*mems[static_cast<size_t>(memId)]
                       : nullptr;
    const bool changing = cls == 4 || cls == 5 || cls == 7;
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
        if (!status && (plain[0] < 15 || plain[12] != radio_constants::kEraseMemConfirm1 ||
                        plain[13] != radio_constants::kEraseMemConfirm2))
            status = kInvalidAddress;
        if (!status) {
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
    log.push_back(status ? entry + " !" + Hex2(status) : entry);
    return true;
}

void SimDeviceMemories::Read(SimMemory& m, int32_t memId, bool used, int32_t addr, int code, uint8_t& status,
                             std::vector<uint8_t>& payload) {
    const auto length = static_cast<int32_t>(m.bytes.size());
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
    int count = std::min(SegmentBytes(code), length - addr);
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
    if (addr + count > length || plain[0] < 11 + count) {
        status = kInvalidAddress;
        return;
    }
    std::copy_n(plain.begin() + 12, count, m.bytes.begin() + addr);
    ++m.change;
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
    if (lockedRecords.count(addr)) {
        status = kRecordLocked;
        return;
    }
    int32_t end = addr + kBlock;
    while (end < length && end - addr < kLongestRecord && m.bytes[static_cast<size_t>(end)] == 1) end += kBlock;
    std::fill(m.bytes.begin() + addr, m.bytes.begin() + end, 0xFF);
    ++m.change;
}

void SimDeviceMemories::FillTypical(uint32_t seed, int objects) {
    uint32_t state = seed * 2654435761u + 12345u;
    auto next = [&state] {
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
        const auto k = static_cast<uint8_t>(4 + (i + seed) % 3);
        configs[i] = static_cast<uint8_t>(k + 1);
    }
    for (size_t i = 0; i < n; ++i) {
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
        const uint8_t pick = next() % 4;
        if (pick == 0) continue;
        for (int32_t i = 0; i < kBlock; ++i) links[static_cast<size_t>(a + i)] = next();
        links[static_cast<size_t>(a)] = static_cast<uint8_t>(0x10 + next() % 0x60);
        if (pick == 3 && a + 2 * kBlock <= 256) {
            a += kBlock;
            for (int32_t i = 0; i < kBlock; ++i) links[static_cast<size_t>(a + i)] = next();
            links[static_cast<size_t>(a)] = 1;
        }
    }
    Set(7, links, 1);
    Set(8, randomBytes(32));
}
