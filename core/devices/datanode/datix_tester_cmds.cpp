/*
 * Prepares the node's formatting macros: puts in the index of the variable under test, packs the
 * result into a command cut to the size limit, and tells text macros from byte macros.
 */
#include "core/devices/datanode/datix_tester_cmds.h"

#include <algorithm>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

TDatixCmd DatixCmdFormatMakro(std::string_view makro) {
    const std::string_view chars = makro.substr(0, std::min(makro.size(), kDatixCmdMaxData));
    if (chars.empty()) return {};
    const auto n = static_cast<uint8_t>(chars.size());
    // The first byte counts what follows it: the code, five head bytes and n characters, so "%:3d"
    // gives 10.
    TDatixCmd cmd{static_cast<uint8_t>(n + 6), static_cast<uint8_t>(kDatixCodeFrameNew + n)};
    cmd.insert(cmd.end(), std::begin(kDatixFormatHead), std::end(kDatixFormatHead));
    cmd.insert(cmd.end(), chars.begin(), chars.end());
    return cmd;
}

std::string DatixTesterMakroFor(std::string_view makro, int32_t varIndex) {
    const std::string index = std::to_string(varIndex);
    std::string out;
    out.reserve(makro.size() + index.size());
    for (size_t i = 0; i < makro.size(); ++i) {
        out += makro[i];
        // Digits before a colon, such as the width in "%4:1b", stay.
        if (makro[i] != ':') continue;
        out += index;
        while (i + 1 < makro.size() && IsDigit(makro[i + 1])) ++i;
    }
    return out;
}

bool DatixTesterMakroIsText(std::string_view makro) {
    static constexpr std::string_view kTextTypes = "FHIMUXdfisux";
    return !makro.empty() && kTextTypes.find(makro.back()) != std::string_view::npos;
}
