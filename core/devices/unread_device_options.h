#pragma once
#include <cstdint>
#include <vector>

struct TTOLKMem;

// The device options of base bytes 27 and 29-31 as a setup writes them back (`after`, over the
// bytes it loaded, `before`). Where the base memory was never read, its bytes are the program's,
// kept for the lay-over of the user's change over the device's own bytes: an option the user
// left as it was keeps its bits there. Written again in the setup's own form (a program's 0 read
// as "not allowed" or "not active" and written as such) it would count as the user's change and
// be laid over the device's own setting. A memory read from the device takes the bytes as the
// setup writes them once the user changed some option; while every option still reads as it did
// (a box unticked and ticked again), the four bytes stay as they were, so an OK that changes
// nothing finds nothing to write.
void KeepOptionsLeft(const TTOLKMem& base, const std::vector<uint8_t>& before, std::vector<uint8_t>& after);
