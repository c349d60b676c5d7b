// The local mirror of the forward-frame queue that the DALI driver builds from one macro
// command: the records each macro expands into, so that the results and answers the driver
// reports can be read without reading the records themselves.
#include <array>

#include "core/devices/dali/dali_search.h"

namespace {

constexpr std::array<uint8_t, 32> kTable8 = {160, 128, 161, 129, 167, 135, 42,  10,  43,  11,  44,
                                              12,  237, 205, 48,  50,  250, 255, 249, 248, 247, 2,
                                              128, 129, 130, 131, 194, 226, 12,  13,  236, 237};
// The standard read table of macros 1, 2 and 3.
constexpr std::array<uint8_t, 12> kReadTable = {151, 164, 153, 144, 154, 162, 161, 163, 160, 165, 168, 159};

constexpr uint32_t kOpAddToGroup = 96;
constexpr uint32_t kOpRemoveFromGroup = 112;
constexpr uint32_t kOpSetShortAddress = 128;
constexpr uint32_t kOpQueryStatus = 144;
constexpr uint32_t kOpQueryContentDtr0 = 152;
constexpr uint32_t kOpQueryDeviceType = 153;
constexpr uint32_t kOpQueryNextDeviceType = 167;
constexpr uint32_t kOpGroups0_7 = 192;
constexpr uint32_t kOpGroups8_15 = 193;
constexpr uint32_t kOpReadMemory = 197;
constexpr uint32_t kOpActivate = 226;
constexpr uint32_t kOpQueryColourValue = 250;
constexpr uint32_t kOpExtendedVersion = 255;
constexpr uint32_t kAddrDtr2 = 0xC5;
constexpr uint32_t kDeviceType8 = 8;
// Macro word bit 24: the driver expands the macro, the system does not mirror it.
constexpr uint32_t kNoMirror = 1u << 24;
// Command word bits 22-23: the macro word carries address and device type; mirror it.
constexpr uint32_t kMakroWord = 0x00C00000;

}  // namespace

uint8_t TDALISEARCH::RCFWDMakro8Table(int32_t i) { return i >= 0 && i < 32 ? kTable8[static_cast<size_t>(i)] : 0; }

uint8_t TDALISEARCH::RCFWDMakroReadTable(int32_t i) {
    return i >= 0 && i < 12 ? kReadTable[static_cast<size_t>(i)] : 0;
}

int32_t TDALISEARCH::RCFWDMakroReadTableIndex(int32_t aOpcode) {
    for (size_t i = 0; i < kReadTable.size(); ++i)
        if (kReadTable[i] == aOpcode) return static_cast<int32_t>(i);
    return -1;
}

// Record 0 came with the acknowledgment and is the driver's own; every other record takes the
// mirror. Either way the record counts as known, so only its result and answer are read.
bool TDALISEARCH::RCFWDSetRecData(int32_t aRecIndex, uint32_t nDataLow, uint32_t nDataHigh) {
    if (aRecIndex < 0 || aRecIndex >= RCFWDMaxCount || aRecIndex >= kRCFWDRecords) return false;
    if (aRecIndex != 0) RCSetData(aRecIndex, nDataLow, nDataHigh);
    if (aRecIndex < 32) RCFWDsetMask |= 1u << aRecIndex;
    return true;
}

// The driver's expansion, record by record from the acknowledged record. A device type is given
// to the records of application extended commands (224..255) only; the other commands of the
// macro are sent without enabling one.
int32_t TDALISEARCH::RCFWDAfterWriteMakro(int32_t aRecIndex) {
    const uint32_t w0 = RCFWDWriteData[0], w1 = RCFWDWriteData[1], w2 = RCFWDWriteData[2];
    int32_t r = aRecIndex;
    const auto put = [&](uint32_t low, uint32_t high = 0) {
        if (RCFWDSetRecData(r, low, high)) ++r;
    };
    if (!(w0 & kMakroWord)) {  // words 1 and 2 are one queue record
        put(w1, w2);
        RCFWDcount = r;
        return RCFWDcount;
    }
    if (w1 & kNoMirror) {  // records unknown: read them until an empty one
        RCFWDcount = RCFWDGetMaskSize();
        return RCFWDcount;
    }
    const uint32_t makro = w1 & 0xFF;
    const uint32_t addr = (w1 >> 8) & 0xFF;
    const uint32_t dt = (w1 >> 16) & 0xFF;
    const int32_t n = static_cast<int32_t>((w1 >> 28) & 7);
    const auto frame = [&](uint32_t op, uint32_t a, uint32_t type) { return (a << 8) | op | (op >= 224 ? type << 16 : 0); };
    const auto query = [&](uint32_t op) { put(frame(op, addr, dt) | kRCFWDAnswer); };
    const auto groups = [&](int32_t wanted) {
        // wanted: a group mask (macro 4), or the single group number (macro 5; 16 or more: none)
        for (uint32_t g = 0; g < 16; ++g) {
            if (!((w2 >> (16 + g)) & 1)) continue;
            const bool add = wanted >= 0 ? ((w2 >> g) & 1) : static_cast<int32_t>(g) == (-wanted - 1);
            put(frame((add ? kOpAddToGroup : kOpRemoveFromGroup) + g, addr, 0) | kRCFWDTwice);
        }
        if (RCFWDMaxCount - r >= 2) {
            query(kOpGroups0_7);
            query(kOpGroups8_15);
        }
    };
    switch (makro) {
    case 0:
    case 1:
    case 2:
    case 3:
        for (int32_t i = 0; i < 4 * static_cast<int32_t>(makro); ++i) query(kReadTable[static_cast<size_t>(i)]);
        for (int32_t i = 0; i < n && i < 4; ++i) query((w2 >> (8 * i)) & 0xFF);
        break;
    case 4: groups(0); break;
    case 5: {
        const uint32_t present = w2 & 0xFF;
        if ((present & 0x81) == 1) {
            if (w2 & 0x8000) put(frame(kOpSetShortAddress, addr, 0) | kRCFWDDtr | kRCFWDTwice, 0xFFu << 16);
            put(frame(kOpSetShortAddress, present, 0) | kRCFWDDtr | kRCFWDTwice, addr << 16);
        }
        query(kOpQueryStatus);
        groups(-1 - static_cast<int32_t>((w2 >> 8) & 0x1F));
        break;
    }
    case 6: {
        const int32_t count = static_cast<int32_t>(w2 & 0x3F);
        for (int32_t i = 0; i < count; ++i)
            put(frame(kOpReadMemory, addr, 0) | kRCFWDAnswer | (i == 0 ? kRCFWDDtr : 0), i == 0 ? w2 & 0xFFFF0000 : 0);
        break;
    }
    case 7:
        query(kOpQueryDeviceType);
        for (int32_t i = 0; i < n; ++i) query(kOpQueryNextDeviceType);
        for (uint32_t d = 0; d < 32; ++d)
            if ((w2 >> d) & 1) put(frame(kOpExtendedVersion, addr, d) | kRCFWDAnswer);
        break;
    case 8: {
        const uint32_t c = w2 & 0x3F;
        const uint32_t level = (w2 >> 8) & 0xFF;
        const auto colourQuery = [&](uint32_t q) {
            if (q < 244) {
                put(frame(kOpQueryColourValue, addr, kDeviceType8) | kRCFWDDtr | kRCFWDAnswer, q << 16);
                put(frame(kOpQueryContentDtr0, addr, 0) | kRCFWDAnswer);
            } else {
                put(frame(q, addr, kDeviceType8) | kRCFWDAnswer);
            }
        };
        if (c < 16) {
            const uint32_t t = kTable8[c];
            if (!(t & 0x80)) put(kAddrDtr2 << 8 | level);
            put(frame(0xE0 + (t & 31), addr, kDeviceType8) | kRCFWDDtr, w2 & 0xFFFF0000);
            if ((t & 0x80) && level != 0) put(((addr & 0xFE) << 8) | level);
            if (!(t & 0x20)) put(frame(kOpActivate, addr, kDeviceType8));
        } else if (c == 16) {
            colourQuery(w2 >> 24);
        } else {
            for (uint32_t i = 17; i <= c && i < 32; ++i) colourQuery(kTable8[i]);
        }
        break;
    }
    case 9:
    case 10: {
        // The command goes to each marked short address; bit 24 of the macro word is the
        // no-mirror mark, so of bits 24-27 only the flags 25-27 reach the records.
        const uint32_t op = (w1 >> 8) & 0xFF;
        const uint32_t typeAndFlags = w1 & 0x0EFF0000;
        const int32_t count = makro == 9 ? 32 : 16;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t sa = 8 * n + i;
            if (!((w2 >> i) & 1) || sa > 63) continue;
            const uint32_t low = static_cast<uint32_t>(sa * 2 + 1) << 8 | op | typeAndFlags;
            put(makro == 10 ? low | kRCFWDDtr : low, makro == 10 ? w2 & 0xFFFF0000 : 0);
        }
        break;
    }
    default: break;
    }
    RCFWDcount = r;
    return RCFWDcount;
}
