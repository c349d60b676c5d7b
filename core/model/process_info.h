#pragma once
#include <cstdint>
#include <string>

// Version and memory figures of the running program.

// "major.minor.release.build" of the program (empty name or the program's own file);
// empty for any other file, which carries no version block here.
std::string GetFileVersionStr(const std::string& fileName = {});
// Bytes currently allocated through the heap allocator.
int64_t MemoryInUse();
// Resident set of the process in bytes; throws std::system_error when it cannot be read.
int64_t ProcessWorkingSetSize();
