#pragma once
#include <cstdint>
#include <vector>

// The device options of base bytes 27 and 29-31 as a setup writes them back (`after`, over the
// bytes it loaded, `before`): an option the user left as it was keeps its bits, whatever form
// they have (a program's 0 read as "not allowed", bits no setup shows, a repeater word the setup
// would write otherwise). So an OK that changes nothing finds nothing to write, a changed option
// moves no other option's bits on the device, and a change held back for a device never read
// holds the changed option alone, to be laid over the device's own.
void KeepOptionsLeft(const std::vector<uint8_t>& before, std::vector<uint8_t>& after);
