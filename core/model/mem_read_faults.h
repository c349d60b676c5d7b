#pragma once
#include <cstdint>
#include <string>

class TTOLKElement;

// The memories of a device whose last read or write failed (TTOLKMem::ReadFault and
// WriteFault), as the session kernel left them.

// The name of memory `id` (0..9) for the user: "base memory", "links".
std::string MemoryNameText(int32_t id);

// Whether any memory of the device holds a failed read.
bool HasMemReadFault(const TTOLKElement& device);

// Which memories were not read and why, for the user: the memories that failed for the same
// reason named together, "base memory, links (its answers came back short); scenes (refused
// by the device, code A0)"; empty when none failed.
std::string MemReadFaultsText(const TTOLKElement& device);

// Every memory whose read failed is marked to be read again (state 1, read requested).
void RequestFailedMemories(TTOLKElement& device);

// Whether any memory of the device holds a failed write.
bool HasMemWriteFault(const TTOLKElement& device);

// Which memories were not written and why, in the form of MemReadFaultsText.
std::string MemWriteFaultsText(const TTOLKElement& device);

// Every memory whose write failed is marked to be written again (state 32, to write).
void RequestFailedWrites(TTOLKElement& device);

// Every memory forgets why its last write failed (a new write or read was asked for).
void ForgetWriteFaults(TTOLKElement& device);
