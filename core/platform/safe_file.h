#pragma once
#include <optional>
#include <string>
#include <string_view>

// Writes a whole file so that a crash or a full disk never leaves it half
// written: the data goes to a temporary file in the same folder, is flushed to
// disk and then renamed over the old file. On failure the old file is untouched,
// the temporary file removed, `error` (when given) says why and `errorNumber` (when given) holds
// the system's error number (ENOSPC, EACCES, ENOENT ...).
bool WriteFileAtomically(const std::string& path, std::string_view data, std::string* error = nullptr,
                         int* errorNumber = nullptr);

// The temporary file name WriteFileAtomically uses for `path`.
std::string AtomicWriteTempName(const std::string& path);

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::string& path);
