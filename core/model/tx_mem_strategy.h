#pragma once
#include <cstdint>

// Write strategy of a device's link memory.
enum TTxMemStrategy : int32_t {
    tmsNone = 0,
    tmsS1RecWrite = 1,
    tmsS2RecWrite = 2,
    tmsS2AllRead = 3,
    tmsS4AllWrite = 4,
};
