/*
 * Keeps 32 diagnostic counters in the current program context and renders a chosen set of them as
 * one line of text. All functions work on the context's diagCounters array. An index outside 0 to
 * 31 is ignored, and a mask selects counter i by its bit i.
 */
#include "core/model/diag_counters.h"

#include "core/model/program_context.h"

namespace {

// A null result makes DiagCountersText print the index in brackets; index 17 is handled before
// this lookup.
const char* CounterLabel(int index) {
    switch (index) {
        case 0: return "RT=";
        case 1: return "RTGTR=";
        case 2: return "PTR=";
        case 3: return "LTR=";
        case 4: return "RTR=";
        case 5: return "InfR=";
        case 6: return "VazR=";
        case 7: return "VTR=";
        case 8: return "SInfR=";
        case 16: return "PSC=";
        case 18: return "InfT=";
        default: return nullptr;
    }
}

bool ValidIndex(int index) { return index >= 0 && index < 32; }

}  // namespace

void DiagCounterInc(int index) {
    if (!ValidIndex(index)) return;
    auto& c = Ctx().diagCounters[static_cast<size_t>(index)];
    // The counters wrap like the 32-bit integers they are, without overflow.
    c = static_cast<int32_t>(static_cast<uint32_t>(c) + 1u);
}

void DiagCounterSet(int index, int32_t value) {
    if (ValidIndex(index)) Ctx().diagCounters[static_cast<size_t>(index)] = value;
}

void DiagCountersClear(uint32_t mask) {
    for (int i = 0; i < 32; ++i)
        if (mask & (1u << i)) Ctx().diagCounters[static_cast<size_t>(i)] = 0;
}

std::string DiagCountersText(uint32_t mask) {
    std::string text;
    for (int i = 0; i < 32; ++i) {
        if (!(mask & (1u << i))) continue;
        const int32_t value = Ctx().diagCounters[static_cast<size_t>(i)];
        // Index 17 prints a time text instead of its count, and just the label when no callback is
        // set.
        if (i == 17) {
            text += "AST=";
            if (Ctx().autoSaveTimeString) text += Ctx().autoSaveTimeString(true);
            text += " ";
        } else if (const char* label = CounterLabel(i)) {
            // Labelled counters show only the remainder by 1000, so 12345 at index 0 reads RT=345;
            // bracketed ones show the whole value.
            text += label;
            text += std::to_string(value % 1000);  // Delphi mod keeps the dividend's sign
            text += " ";
        } else {
            text += '[';
            text += std::to_string(i);
            text += "]=";
            text += std::to_string(value);
            text += ' ';
        }
    }
    return text;
}
