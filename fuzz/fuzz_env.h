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

// Calls `each` with the lines of the text (split at LF), at most `maxLines` of them.
template <typename Each>
void ForEachLine(std::string_view text, int maxLines, Each each) {
    size_t start = 0;
    for (int line = 0; line < maxLines && start < text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        each(text.substr(start, end - start));
        start = end + 1;
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
