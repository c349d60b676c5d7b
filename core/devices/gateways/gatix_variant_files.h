#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/devices/gateways/gatix_cfg_reg_map.h"

// Results of LoadCfgRegMap besides nVariant x 65536 + nVersion (success, kept in 64 bits so that
// a variant from 32768 on never reads as an error) and 0 (nothing asked).
inline constexpr int32_t kGatixLoadNoFile = -1;         // no variants.xml in the program folder
inline constexpr int32_t kGatixLoadNoVariant = -2;      // files read, none defines the variant
inline constexpr int32_t kGatixLoadNoVersion = -3;      // the variant is defined, not for the version
inline constexpr int32_t kGatixLoadInvalidFile = -4;    // a variant file is not well-formed XML

struct TZ9GatixLoadResult {
    int64_t Result = kGatixLoadNoFile;
    // With kGatixLoadInvalidFile: the file, the parser's own text and where it stopped.
    std::string FileName;
    std::string ErrorText;
    ptrdiff_t ErrorOffset = 0;
};

// Loads the definition of a variant and version from "Z9_GATIX/variants.xml" in the
// program folder and the "*.z9gcfg" files of the work folder's "gateway" subfolder (in
// name order); among definitions that serve the version, the later "created" stamp wins,
// then the higher lowest version. The map holds the definition taken, or the reset state
// (always the reset state after kGatixLoadInvalidFile).
TZ9GatixLoadResult LoadCfgRegMap(TZ9GatixCfgRegMap& Map, int32_t nVariant, int32_t nVersion);

// Where the variant files go: the program folder's "Z9_GATIX/variants.xml" (without it nothing is
// read) and the work folder's "gateway" folder for further "*.z9gcfg" definitions.
std::string GatixVariantsFilePath();
std::string GatixUserVariantsFolder();
// Whether the program folder holds the variants file, so that any map can be loaded at all.
bool GatixVariantsFileInstalled();
// What the setup dialog says plainly when no map serves the gateway: that no map of its
// variant (or, before a gateway was read, none at all) is installed, and where the file goes.
// Line breaks are "\r\n".
std::string GatixNoMapText(int32_t nVariant, int32_t nVersion);
