#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/model/program_context.h"
#include "tests/support/test_context.h"

// The program context a fuzz target runs every input under: made at the first input and kept
// for the process, with a recording message port (no question waits for an answer), a manual
// clock and pump, the settings the tests use, and a temporary folder removed at exit.
struct FuzzEnv {
    FuzzEnv();
    ~FuzzEnv();
    FuzzEnv(const FuzzEnv&) = delete;
    FuzzEnv& operator=(const FuzzEnv&) = delete;

    ProgramContext context;
    RecordingMessagePort* messages = nullptr;
    ManualClock* clock = nullptr;
    ManualPump* pump = nullptr;
    std::filesystem::path folder;

private:
    ProgramContextScope scope_;
};

// The process's environment, its recorded messages dropped and its random numbers reseeded,
// so that each input starts alike.
FuzzEnv& FuzzBegin();

// Writes the bytes to the named file in the environment's folder; the file's path.
std::string FuzzWriteFile(const std::string& name, std::string_view bytes);

// The input as the bytes of a text.
inline std::string_view FuzzText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
