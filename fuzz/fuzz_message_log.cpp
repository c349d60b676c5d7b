// The message log as stored: every line of the input restored as a log line and decoded by the
// program's message layer, and the input opened as a stand-alone log file (".rfl").
#include <memory>
#include <string_view>

#include "core/radio/message_logger.h"
#include "core/radio/sniffer_kernel.h"
#include "fuzz/fuzz_env.h"
#include "tests/core/radio/fake_sniffer_port.h"

namespace {

constexpr int kMaxLines = 256;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEnv& env = FuzzBegin();
    SnifferRig rig;
    env.context.snifferKernel = rig.kernel.get();
    const std::string_view text = FuzzText(data, size);

    TTOLKMessageLogger restored;
    ForEachLine(text, kMaxLines, [&](std::string_view line) {
        restored.AddMessage(TTOLKMessageLogger::RestoreMessage(line, true));
    });
    restored.FilterRefresh();

    TTOLKMessageLogger log;
    log.LoadFromFile(FuzzWriteFile("fuzz.rfl", text));
    log.FilterRefresh();
    env.context.snifferKernel = nullptr;
    return 0;
}
