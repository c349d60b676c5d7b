#pragma once
#include <cstdint>

// Bits of an element's ArrayIdent: the lists a device belongs to.
inline constexpr int32_t laVirtual = 0x1;        // virtual (planned) devices of the project
inline constexpr int32_t laReal = 0x2;           // real devices of the project
inline constexpr int32_t laProject4 = 0x4;       // further project list
inline constexpr int32_t laProject8 = 0x8;       // further project list
inline constexpr int32_t laProject = 0xF;        // any project list (what the project trees show)
inline constexpr int32_t laSearch100 = 0x100;    // search and listening lists
inline constexpr int32_t laSearch200 = 0x200;
inline constexpr int32_t laSearch400 = 0x400;
inline constexpr int32_t laSearch = 0x700;       // any search or listening list
inline constexpr int32_t laProjectAndSearch = 0x20F;  // project plus the found list, tested by the trees
inline constexpr int32_t laRemoved = 0x8000;     // removed from the project
inline constexpr int32_t laAny = 0x7FFF;         // any list
