/*
 * Walks memories 0 to 9 of a device to report, re-request or forget failed transfers. Reads and
 * writes share HasFault and FaultsText, which take a member pointer that selects ReadFault or
 * WriteFault. The request functions change only State and leave the fault code in place, so the
 * fault is still reported until something else clears it.
 */
#include "core/model/mem_read_faults.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"

namespace {

constexpr int32_t kMemories = 10;
// Has the same value as msToWrite, 0x20.
constexpr int32_t kToWrite = 32;

constexpr std::array<std::string_view, kMemories> kMemoryNameKeys = {
    "MemRead/Mem0", "MemRead/Mem1", "MemRead/Mem2", "MemRead/Mem3", "MemRead/Mem4",
    "MemRead/Mem5", "MemRead/Mem6", "MemRead/Mem7", "MemRead/Mem8", "MemRead/Mem9",
};

using FaultOf = int32_t TTOLKMem::*;

// Codes other than kReadFaultShort are shown as the low byte in hexadecimal, put in place of "%c"
// in the language text.
std::string ReasonText(int32_t fault) {
    if (fault == kReadFaultShort) return LngText(nullptr, "MemRead/Short");
    return LngGetTextRepl(nullptr, "MemRead/Refused", "%c", ByteToHex2(static_cast<uint8_t>(fault)));
}

bool HasFault(const TTOLKElement& device, FaultOf fault) {
    // GetMemP may give null for an ID, so each walk over the memories tests the pointer before
    // using it.
    for (int32_t id = 0; id < kMemories; ++id)
        if (const TTOLKMem* mem = device.GetMemP(id); mem && mem->*fault != 0) return true;
    return false;
}

// If memories 0 and 1 fail with code 1 and memory 4 with 0xA0, two groups arise: code 1 with names
// 0 and 1 joined by ", ", then 0xA0 with name 4. The groups are then joined by "; ", each followed
// by its reason in brackets.
std::string FaultsText(const TTOLKElement& device, FaultOf faultOf) {
    // The reasons in the order their first memory comes, each with its memories.
    std::vector<std::pair<int32_t, std::string>> groups;
    for (int32_t id = 0; id < kMemories; ++id) {
        const TTOLKMem* mem = device.GetMemP(id);
        if (!mem || mem->*faultOf == 0) continue;
        const int32_t fault = mem->*faultOf;
        const std::string name = LngText(nullptr, kMemoryNameKeys[static_cast<size_t>(id)]);
        // A linear search is enough, as there can be no more than ten groups, and it keeps them in
        // order of first appearance.
        auto group = groups.begin();
        while (group != groups.end() && group->first != fault) ++group;
        if (group == groups.end()) groups.emplace_back(fault, name);
        else group->second += ", " + name;
    }
    std::string text;
    for (const auto& [fault, names] : groups) {
        if (!text.empty()) text += "; ";
        text += names + " (" + ReasonText(fault) + ")";
    }
    return text;
}

}  // namespace

std::string MemoryNameText(int32_t id) {
    // The range test must come before the table access; an ID outside 0..9 gives an empty string.
    return id >= 0 && id < kMemories ? LngText(nullptr, kMemoryNameKeys[static_cast<size_t>(id)]) : std::string{};
}

bool HasMemReadFault(const TTOLKElement& device) { return HasFault(device, &TTOLKMem::ReadFault); }

bool HasMemWriteFault(const TTOLKElement& device) { return HasFault(device, &TTOLKMem::WriteFault); }

// The assignment replaces the whole State, so other bits such as msRead or msChange are dropped.
void RequestFailedMemories(TTOLKElement& device) {
    for (int32_t id = 0; id < kMemories; ++id)
        if (TTOLKMem* mem = device.GetMemP(id); mem && mem->ReadFault != 0) mem->State = msPresent;
}

// As with the reads, State is overwritten rather than combined, leaving only the to-write bit set.
void RequestFailedWrites(TTOLKElement& device) {
    for (int32_t id = 0; id < kMemories; ++id)
        if (TTOLKMem* mem = device.GetMemP(id); mem && mem->WriteFault != 0) mem->State = kToWrite;
}

// Clears the codes only; State and ReadFault stay as they are, so pending changes keep their
// marks.
void ForgetWriteFaults(TTOLKElement& device) {
    for (int32_t id = 0; id < kMemories; ++id)
        if (TTOLKMem* mem = device.GetMemP(id)) mem->WriteFault = 0;
}

std::string MemReadFaultsText(const TTOLKElement& device) { return FaultsText(device, &TTOLKMem::ReadFault); }

std::string MemWriteFaultsText(const TTOLKElement& device) { return FaultsText(device, &TTOLKMem::WriteFault); }
