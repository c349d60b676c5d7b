#pragma once
#include <cstdint>
#include <string>

// The 32 diagnostic activity counters of the installed program context, shown in
// the main window's debug label.
void DiagCounterInc(int index);
void DiagCounterSet(int index, int32_t value);
void DiagCountersClear(uint32_t mask);
std::string DiagCountersText(uint32_t mask);
