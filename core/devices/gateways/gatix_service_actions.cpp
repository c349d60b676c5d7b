/*
 * Fills, clears or initialises whole groups of object configuration blocks in the register image,
 * with the action number choosing the function. Each action walks the blocks of its object types
 * through ForEachBlock, which takes their position, size and number from the register map, and
 * touches the image through Block, which drops accesses out of bounds. The session overload wraps
 * this in a round trip: grids into the image, the action, image back into the grids.
 */
#include "core/devices/gateways/gatix_service_actions.h"

#include <array>
#include <bit>
#include <cmath>

#include "core/radio/tolk_kernel.h"

namespace {

// The values must match the cases in RunGatixServiceAction; their order here is only the order of
// the list.
constexpr std::array<GatixServiceActionItem, 7> kItems = {{
    {"Vyplnit vsechny Z9R objekty", 99},
    {"Zrusit adresy pro Z9 Objekty", 10},
    {"Zrusit adresy pro nezname Z9 Objekty", 11},
    {"Init zon a casovych planu", 12},
    {"Init krivek (100-100lux)", 13},
    {"Init krivek (demo)", 14},
    {"Init cas.planu var12 (demo)", 15},
}};

constexpr int32_t kFirstSlotType = 1;
constexpr int32_t kLastSlotType = 7;
constexpr int32_t kCurveType = 10;
constexpr int32_t kCurveInputType = 11;
constexpr int32_t kZoneType = 12;
constexpr int32_t kTwoDayPlanType = 13;
constexpr int32_t kSevenDayPlanType = 14;
constexpr int32_t kSendSettingsType = 15;
constexpr uint32_t kIdMask = 0x00FFFFFF;

// One configuration block of an object type; writes beyond the block or the image are dropped,
// so that a short block never spills into its neighbour.
class Block {
public:
    Block(TGatixRegisterImage& image, int64_t start, int32_t size) : image_(image), start_(start), size_(size) {}
    int32_t Size() const { return size_; }
    uint16_t Word(int32_t k) const { return InBlock(k) ? image_[static_cast<size_t>(start_ + k)] : 0; }
    // The lower register holds the high half: words 0x0221 and 0x0384 give 0x02210384. A word
    // outside the block reads as 0.
    uint32_t Long(int32_t k) const { return uint32_t{Word(k)} << 16 | Word(k + 1); }
    void Set(int32_t k, uint32_t word) {
        if (InBlock(k)) image_[static_cast<size_t>(start_ + k)] = static_cast<uint16_t>(word);
    }
    void SetLong(int32_t k, uint32_t value) {
        Set(k, value >> 16);
        Set(k + 1, value & 0xFFFF);
    }
    void Clear() {
        for (int32_t k = 0; k < size_; ++k) Set(k, 0);
    }

private:
    // Both limits are needed: the last block may begin inside the image and still reach past its
    // end.
    bool InBlock(int32_t k) const { return k >= 0 && k < size_ && start_ + k < kGatixRegisterCount; }
    TGatixRegisterImage& image_;
    int64_t start_;
    int32_t size_;
};

// Calls fn(block, j) for every block j of the type, when the map has the type.
template <class Fn>
void ForEachBlock(const TZ9GatixCfgRegMap& map, TGatixRegisterImage& image, int32_t type, Fn fn) {
    const TZ9GatixMBECfg& obj = map.MBObj[static_cast<size_t>(type)];
    // An offset of 0 counts as no configuration, just like a zero count or step.
    if (obj.Count <= 0 || obj.ConfigStep <= 0 || obj.ConfigOffset <= 0) return;
    for (int32_t j = 0; j < obj.Count; ++j) {
        const int64_t start = obj.ConfigOffset + int64_t{j} * obj.ConfigStep;
        // The starts rise with j, so the first one past the image ends the walk.
        if (start >= kGatixRegisterCount) return;
        Block block(image, start, obj.ConfigStep);
        fn(block, j);
    }
}

template <class Fn>
void ForEachSlotBlock(const TZ9GatixCfgRegMap& map, TGatixRegisterImage& image, Fn fn) {
    for (int32_t type = kFirstSlotType; type <= kLastSlotType; ++type)
        ForEachBlock(map, image, type, [&](Block& block, int32_t j) { fn(block, type, j); });
}

// The made-up device ID of slot j of a type: channel count, family and j x 100.
uint32_t MadeUpId(int32_t type, int32_t j) {
    // Indexed by type, so entry 0 is only a filler. Type 1 with j = 9 gives 9 % 8 + 1 = 2
    // channels, family 0x21 and 900 = 0x0384, together 0x02210384. Types 4 to 7 leave the channel
    // byte 0.
    constexpr std::array<uint32_t, kLastSlotType + 1> kFamily = {0, 0x21, 0x24, 0x28, 0x40, 0x84, 0x84, 0x80};
    uint32_t channels = 0;
    if (type == 1) channels = static_cast<uint32_t>(j % 8) + 1;
    if (type == 2) channels = 1;
    if (type == 3) channels = static_cast<uint32_t>(j % 4) + 1;
    return channels << 24 | (kFamily[static_cast<size_t>(type)] << 16 | static_cast<uint32_t>(j) * 100);
}

void FillSlots(const TZ9GatixCfgRegMap& map, TGatixRegisterImage& image) {
    ForEachSlotBlock(map, image, [](Block& block, int32_t type, int32_t j) {
        // The low 24 bits alone decide whether a slot is free, so an address already entered is
        // kept, while a slot with only its top byte set is filled. The words after the first two
        // stay as they are.
        if ((block.Long(0) & kIdMask) == 0) block.SetLong(0, MadeUpId(type, j));
    });
}

void ClearSlots(const TZ9GatixCfgRegMap& map, TGatixRegisterImage& image) {
    ForEachSlotBlock(map, image, [](Block& block, int32_t, int32_t) { block.Clear(); });
}

// With an empty test no ID counts as known, so every slot whose first two words are not both zero
// is cleared. The test is given the ID without its top byte.
void ClearUnknownSlots(const TZ9GatixCfgRegMap& map, TGatixRegisterImage& image, const GatixProjectIdTest& isProjectId) {
    ForEachSlotBlock(map, image, [&](Block& block, int32_t, int32_t) {
        const uint32_t value = block.Long(0);
        if (value != 0 && !(isProjectId && isProjectId(static_cast<int32_t>(value & kIdMask)))) block.Clear();
    });
}

void InitZonesAndTwoDayPlans(const TZ9GatixCfgRegMap& map, TGatixRegisterImage& image) {
    ForEachBlock(map, image, kZoneType, [](Block& block, int32_t j) {
        block.Clear();
        block.Set(0, static_cast<uint32_t>(j) + 1);  // day plan j + 1, off level 0
        block.Set(1, 0xC83C);                       // normal level 200, low level 60
        block.Set(2, 1);                            // low-level time 15 s
        // Zone j gets bit j of a 32-bit mask, low word first: j = 17 gives 0x00020000, so word 3
        // is 0 and word 4 is 2. From j = 32 on the mask is 0, as a shift that wide would be
        // undefined.
        const uint32_t detector = j < 32 ? uint32_t{1} << j : 0;
        block.Set(3, detector & 0xFFFF);
        block.Set(4, detector >> 16);
    });
    ForEachBlock(map, image, kTwoDayPlanType, [](Block& block, int32_t) {
        block.Clear();
        // The block is four equal parts: the times of both days, then the values of both days.
        // Times count in units of 5 s, so 3960 is 19800 s or 05:30. Entries after the third repeat
        // 20:30 with value 0.
        const int32_t q = block.Size() / 4;
        for (int32_t l = 0; l < q; ++l) {
            const uint32_t time = l == 0 ? 0 : l == 1 ? 3960 : 14760;  // 05:30:00, 20:30:00
            const uint32_t value = l == 1 ? 201 : 0;                    // automatic, level 0
            block.Set(l, time);
            block.Set(q + l, time);
            block.Set(2 * q + l, value);
            block.Set(3 * q + l, value);
        }
    });
}

void InitCurves(const TZ9GatixCfgRegMap& map, TGatixRegisterImage& image, bool demo) {
    ForEachBlock(map, image, kCurveType, [demo](Block& block, int32_t) {
        block.Clear();
        const int32_t p = block.Size() / 2;
        for (int32_t l = 0; l < p; ++l) {
            // The first half of the block holds x, the second half y. Without demo the points are
            // (0, 200), (100, 200) and then (1000, 0) to the end. The demo curve falls by 10 per
            // point from (200, 180) to (1400, 60) and stays at 60.
            uint32_t x = 1000, y = 0;
            if (l < 2) {
                x = static_cast<uint32_t>(l) * 100, y = 200;
            } else if (demo) {
                x = static_cast<uint32_t>(l) * 100;
                y = l <= 14 ? static_cast<uint32_t>(200 - 10 * l) : 60;
            }
            block.Set(l, x);
            block.Set(p + l, y);
        }
    });
    ForEachBlock(map, image, kCurveInputType, [](Block& block, int32_t j) {
        block.Clear();
        block.Set(0, static_cast<uint32_t>(j) + 1);  // analog value object j + 1
    });
}

void InitSevenDayPlans(const TZ9GatixCfgRegMap& map, TGatixRegisterImage& image) {
    // Both counters live outside the walk, so the sequence runs on from one plan into the next
    // instead of starting again. The entries begin with time 0 at 0 K, 301 at 2000 K (500 mired)
    // and 602 at 2004 K (499 mired); after 1 mired comes one entry of 0 K, then 500 again.
    uint32_t time = 0;
    int32_t mired = 0;
    ForEachBlock(map, image, kSevenDayPlanType, [&](Block& block, int32_t) {
        const int32_t half = block.Size() / 2;
        for (int32_t f = 0; f < block.Size() / 4; ++f) {
            block.SetLong(2 * f, time);
            // The colour temperature in K of the mired value, as an IEEE single.
            const float kelvin = mired == 0 ? 0.0f : static_cast<float>(std::lround(1000000.0 / mired));
            block.SetLong(half + 2 * f, std::bit_cast<uint32_t>(kelvin));
            mired = mired == 0 ? 500 : mired - 1;
            time += 301;
        }
    });
    ForEachBlock(map, image, kSendSettingsType, [](Block& block, int32_t j) {
        block.SetLong(0, static_cast<uint32_t>(j) * 5123 + 1000);  // the send period in ms
    });
}

}  // namespace

std::span<const GatixServiceActionItem> GatixServiceActionItems() { return kItems; }

// The returned test keeps the bare pointer, so the kernel must outlive it.
GatixProjectIdTest ProjectIdTestOf(const TTOLKKernel* kernel) {
    return [kernel](int32_t id) { return kernel && (kernel->HledejID(id) || kernel->HledejElementID(id)); };
}

void RunGatixServiceAction(int32_t action, const TZ9GatixCfgRegMap& map, TGatixRegisterImage& image,
                           const GatixProjectIdTest& isProjectId) {
    switch (action) {
    case 99: return FillSlots(map, image);
    case 10: return ClearSlots(map, image);
    case 11: return ClearUnknownSlots(map, image, isProjectId);
    case 12: return InitZonesAndTwoDayPlans(map, image);
    case 13: return InitCurves(map, image, false);
    case 14: return InitCurves(map, image, true);
    case 15: return InitSevenDayPlans(map, image);
    default: return;
    }
}

void RunGatixServiceAction(GatixModbusSession& session, int32_t action, const GatixProjectIdTest& isProjectId) {
    if (action <= 0) return;
    // The grids go first so that edits made there are in the image before the action and survive
    // the copy back.
    session.View().GridsToModbusTemp();
    RunGatixServiceAction(action, session.MBConfigMap, session.ModbusTemp(), isProjectId);
    session.View().ModbusTempToGrids();
}
