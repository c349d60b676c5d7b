// Default device pictures: the first existing bitmap of a fixed list of names in the program
// folder's "Img", from the most particular (the device's own ID) to the family's.
#include <filesystem>
#include <string>
#include <vector>

#include "core/model/device_id.h"
#include "core/model/hex_texts.h"
#include "core/model/program_context.h"
#include "core/setup/uni_sens_grafika.h"

std::string TUniSensGrafika::GetDefImgFile(int32_t nID, bool Alt, int32_t Varianta) {
    namespace fs = std::filesystem;
    const int32_t fullID = ConvertVirtualIDtoFull(nID);
    const std::string F = IntToHexStrAnsi(static_cast<uint32_t>(fullID >> 16) & 0xFF, 2);
    const std::string V = IntToHexStrAnsi(static_cast<uint32_t>(Varianta), 2);
    // Bit 15 of the ID tells the two systems' families apart ("Z7" and "Z9" pictures).
    const bool z7 = (fullID & 0x8000) != 0;
    const std::string own = z7 ? "Z7_" : "Z9_";
    const std::string other = z7 ? "Z9_" : "Z7_";
    const fs::path P = fs::path(Ctx().programFolder) / "Img";

    std::vector<fs::path> candidates{P / "ID" / (IntToHexStrAnsi(static_cast<uint32_t>(fullID) & 0xFFFFFF, 6) + ".bmp")};
    if (Varianta > 0) {
        candidates.push_back(P / ("Z5_" + F + "V" + V + ".bmp"));
        candidates.push_back(P / (own + F + "V" + V + ".bmp"));
    }
    candidates.push_back(P / ("Z5_" + F + ".bmp"));
    candidates.push_back(P / (own + F + ".bmp"));
    candidates.push_back(P / ("Z8_" + F + ".bmp"));
    if (Alt) candidates.push_back(P / (other + F + ".bmp"));
    for (const fs::path& candidate : candidates) {
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return {};
}
