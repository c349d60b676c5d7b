#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/gateways/gatix_cfg_reg_map.h"

// What the full read and write of the IP gateway's configuration move, from the map: the
// configuration area of each object type, the blocks they are cut into, the count registers
// and the lock steps of the day plans.

struct GatixRegRange {
    int32_t start = 0;
    int32_t count = 0;  // 0: nothing to move
};

// ConfigOffset .. ConfigOffset + Count x ConfigStep - 1 of the type, cut to the register
// image; empty without objects or blocks, and for the day-plan types 13 to 15 unless
// dayPlans (the dialog's check box) is set.
GatixRegRange GatixConfigArea(const TZ9GatixCfgRegMap& map, int32_t type, bool dayPlans);

// Registers of the next block of a read: 20 while at least 20 remain, then 10 while at least
// 10 remain, then one.
int32_t GatixReadBlockSize(int32_t remaining);
// Registers of the next write: 20 while at least 20 remain; of the rest, 5 to 19 in one
// write, fewer than 5 one by one.
int32_t GatixWriteBlockSize(int32_t remaining);

// The count registers: read in one block of n registers from the address of kind 1050, n
// being the number of consecutive count kinds 1050, 1051, ... the map has (at most 11);
// empty when it has no kind 1050.
GatixRegRange GatixCountRegisters(const TZ9GatixCfgRegMap& map);

// One write into a lock register of the day plans.
struct GatixLockStep {
    int32_t addr = 0;
    std::string name;  // the log's step name, " - Unlock DP" ...
};

// The unlock (or, with save, the save-and-lock) steps of the day plans: "LockDP" for type 13,
// again for type 14, "LockSP" for type 15, each when its type has objects and blocks,
// dayPlans is set and the map has the lock register.
std::vector<GatixLockStep> GatixDayPlanLockSteps(const TZ9GatixCfgRegMap& map, bool dayPlans, bool save);
