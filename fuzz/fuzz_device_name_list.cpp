// The list of readable device names: the input is a name-list file (with or without a byte
// order mark, in UTF-8 or a code page, with any separator), loaded, written and loaded again.
#include <cstdio>
#include <cstdlib>

#include "core/radio/device_name_list.h"
#include "fuzz/fuzz_env.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzEnv& env = FuzzBegin();
    env.context.deviceNameList.reset();
    const std::string file = FuzzWriteFile("names.txt", FuzzText(data, size));
    const int32_t loaded = LoadDeviceNameList(file);
    if (loaded < 0) return 0;
    const std::string copy = FuzzWriteFile("names_saved.txt", "");
    const int32_t saved = SaveDeviceNameList(copy);
    env.context.deviceNameList.reset();
    const int32_t again = LoadDeviceNameList(copy);
    if (saved != loaded || again != loaded) {
        std::fprintf(stderr, "name list: %d loaded, %d saved, %d loaded again\n", loaded, saved, again);
        std::abort();
    }
    return 0;
}
