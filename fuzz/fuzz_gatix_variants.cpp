// The IP gateway's variant files: the input is the program's "Z9_GATIX/variants.xml" and, a
// second time, a user file of the work folder's "gateway" folder; the register maps of the
// variants the shipped file defines and of one the input names in its first bytes are loaded.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "core/devices/gateways/gatix_variant_files.h"
#include "fuzz/fuzz_env.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzBegin();
    const std::string_view text = FuzzText(data, size);
    FuzzWriteFile("Z9_GATIX/variants.xml", text);
    FuzzWriteFile("gateway/user.z9gcfg", text);
    const int32_t named = size >= 2 ? (data[0] << 8) | data[1] : 0;
    for (const auto& [variant, version] : {std::pair{12, 15}, std::pair{13, 10}, std::pair{named, 3}}) {
        TZ9GatixCfgRegMap map;
        LoadCfgRegMap(map, variant, version);
        map.CfgRegMapValidCode();
    }
    return 0;
}
