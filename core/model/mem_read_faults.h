#pragma once
#include <string>

class TTOLKElement;

// The memories of a device whose last read failed (TTOLKMem::ReadFault), as the session
// kernel left them.

// Whether any memory of the device holds a failed read.
bool HasMemReadFault(const TTOLKElement& device);

// Which memories were not read and why, for the user: the memories that failed for the same
// reason named together, "base memory, links (its answers came back short); scenes (refused
// by the device, code A0)"; empty when none failed.
std::string MemReadFaultsText(const TTOLKElement& device);

// Every memory whose read failed is marked to be read again (state 1, read requested).
void RequestFailedMemories(TTOLKElement& device);
