/*
 * Gives the fuzz targets one process-wide program context with a manual clock and pump, a
 * recording message port and its own folder. FuzzBegin builds it on first use and resets the
 * messages and the random seed on each call; files in the folder and other context settings carry
 * over to the next input.
 */
#include "fuzz/fuzz_env.h"

#include <unistd.h>

#include <fstream>
#include <memory>
#include <system_error>

namespace {

// A folder in memory where the machine has one: the parsers' files are written safely, and
// each safe write's sync to disk would otherwise cost more than the parsing.
std::filesystem::path TempBase() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

}  // namespace

FuzzEnv::FuzzEnv()
    : folder(TempBase() / ("vorna_fuzz_" + std::to_string(::getpid()))), scope_(context) {
    auto manualClock = std::make_unique<ManualClock>();
    auto recording = std::make_unique<RecordingMessagePort>();
    auto manualPump = std::make_unique<ManualPump>(*manualClock);
    // Plain pointers are taken before the moves below empty the owners; the objects themselves do
    // not change address.
    clock = manualClock.get();
    messages = recording.get();
    pump = manualPump.get();
    context.SetClock(std::move(manualClock));
    context.SetMessagePort(std::move(recording));
    context.SetPumpPort(std::move(manualPump));
    context.decimalSeparator = '.';
    context.ansiCodePage = "windows-1250";
    // A folder left under a reused process ID would bring old files into this run.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    context.programFolder = folder.string();
    context.workFolder = folder.string();
}

FuzzEnv::~FuzzEnv() {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

FuzzEnv& FuzzBegin() {
    static FuzzEnv env;
    env.messages->shown.clear();
    env.context.SeedRandom(12345);
    return env;
}

std::string FuzzWriteFile(const std::string& name, std::string_view bytes) {
    // Going through FuzzBegin also clears the recorded messages and restarts the random sequence,
    // so a write in the middle of a run has both effects.
    const std::filesystem::path path = FuzzBegin().folder / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}
