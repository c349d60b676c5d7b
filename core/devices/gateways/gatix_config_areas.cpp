/*
 * Works out which registers of the gateway's image are transferred, in what block sizes, and which
 * lock registers go with the day plans. Areas come from the object types in the register map and
 * are clipped to the image. An empty range or list means there is nothing to do.
 */
#include "core/devices/gateways/gatix_config_areas.h"

#include <algorithm>

namespace {

// One past the highest 16-bit register address.
constexpr int64_t kImageEnd = 65536;
constexpr int32_t kLongBlock = 20;
constexpr int32_t kShortReadBlock = 10;
constexpr int32_t kShortestWrite = 5;

bool IsDayPlanType(int32_t type) { return type >= 13 && type <= 15; }

// The type must already be within 1 to 19, as it indexes the array directly.
bool HasBlocks(const TZ9GatixCfgRegMap& map, int32_t type) {
    const TZ9GatixMBECfg& obj = map.MBObj[static_cast<size_t>(type)];
    return obj.Count > 0 && obj.ConfigStep > 0;
}

}  // namespace

GatixRegRange GatixConfigArea(const TZ9GatixCfgRegMap& map, int32_t type, bool dayPlans) {
    if (type < 1 || type > kGatixObjTypeMax || !HasBlocks(map, type)) return {};
    if (IsDayPlanType(type) && !dayPlans) return {};
    const TZ9GatixMBECfg& obj = map.MBObj[static_cast<size_t>(type)];
    // A variant file may give any numbers: only what lies in the image is moved.
    const int64_t first = std::max<int64_t>(obj.ConfigOffset, 0);
    // Offset 65530 with 2 blocks of 10 ends at 65550 and is cut to 6 registers; offset -5 gives 15
    // registers from address 0.
    const int64_t end = std::min<int64_t>(int64_t{obj.ConfigOffset} + int64_t{obj.Count} * obj.ConfigStep, kImageEnd);
    if (end <= first) return {};
    return {static_cast<int32_t>(first), static_cast<int32_t>(end - first)};
}

// A remainder of 37 goes as 20, 10 and then seven single registers. Zero also gives 1, so the
// caller must stop by itself.
int32_t GatixReadBlockSize(int32_t remaining) {
    if (remaining >= kLongBlock) return kLongBlock;
    if (remaining >= kShortReadBlock) return kShortReadBlock;
    return 1;
}

// A remainder of 37 goes as 20 and 17, one of 24 as 20 and four single registers.
int32_t GatixWriteBlockSize(int32_t remaining) {
    if (remaining >= kLongBlock) return kLongBlock;
    if (remaining >= kShortestWrite) return remaining;
    return 1;
}

GatixRegRange GatixCountRegisters(const TZ9GatixCfgRegMap& map) {
    const int32_t first = GetMBCfgRegAddr(map, rkObjCountFirst);
    if (first == 0) return {};
    // Counting stops at the first kind without a register. With all the built-in kinds the result
    // is 11 registers from address 50.
    int32_t kinds = 0;
    while (rkObjCountFirst + kinds <= rkObjCountLast && GetMBCfgRegAddr(map, rkObjCountFirst + kinds) != 0) ++kinds;
    return {first, kinds};
}

// Types 13 and 14 share the lock register of kind rkLockDP, so its address can appear in two
// steps. Saving or unlocking changes the step's name, not its address.
std::vector<GatixLockStep> GatixDayPlanLockSteps(const TZ9GatixCfgRegMap& map, bool dayPlans, bool save) {
    const struct {
        int32_t type;
        int32_t lockKind;
        const char* unlockName;
        const char* saveName;
    } plans[] = {
        {13, rkLockDP, " - Unlock DP", " - Save and Lock DP"},
        {14, rkLockDP, " - Unlock DP2", " - Save and Lock DP2"},
        {15, rkLockSP, " - Unlock SP", " - Save and Lock SP"},
    };
    std::vector<GatixLockStep> steps;
    if (!dayPlans) return steps;
    for (const auto& plan : plans) {
        const int32_t addr = GetMBCfgRegAddr(map, plan.lockKind);
        if (HasBlocks(map, plan.type) && addr != 0) steps.push_back({addr, save ? plan.saveName : plan.unlockName});
    }
    return steps;
}
