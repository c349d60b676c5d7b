/*
 * Writes the driver configuration held in a gateway's memory image as one debug text. The header
 * is checked first, because the fixed offsets up to byte 15 are then read without further tests.
 * After that come the driver state and the dimmer word of each channel that the image holds in
 * full.
 */
#include "core/devices/dali_drv_cfg_text.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/memory_image.h"
#include "core/model/text_helpers.h"

namespace {

constexpr size_t kHeaderSize = 16;
constexpr size_t kChannelWordsStart = 16;

bool HoldsDriverConfig(std::span<const uint8_t> mem) {
    if (mem.size() < kHeaderSize || mem[0] != 0x20 || mem[1] != 4) return false;
    // The version is stored high byte first, unlike the channel words further down.
    const uint32_t version = static_cast<uint32_t>(mem[2]) << 8 | mem[3];
    return version >= 0x0600 && version <= 0x6FFF;
}

}  // namespace

void DaliDrvCfgMemDebugStr(const TTOLKElement& element, std::string& text) {
    const TTOLKMem* image = element.GetMemP(kMemConfig);
    if (!image) return;
    const std::span<const uint8_t> mem(image->Mem);
    if (!HoldsDriverConfig(mem)) return;

    const uint8_t channels = mem[4];
    text += "DALIDRV_VER:" + ByteToHex2(mem[2]) + ByteToHex2(mem[3]) + "; " + std::to_string(channels) + "xDDIMM" +
            "; DSAvailable:" + FilterBracketItems(mem[5], "[RCACHE][RCF0-5][RCF6-10][RCMB2][RCFLASH][b5][b6][b7]");

    // The configuration's own length (byte 0) bounds the channel words; a shorter image
    // bounds them too, so a channel whose two bytes are not both held is left out.
    const size_t used = std::min<size_t>(channels * 2u + kChannelWordsStart, mem[0]);
    if (used > 9) {
        text += ";\r\n >> DaliState:" +
                FilterBracketItems(mem[6], "[OverL][Pwr][Ready][On][b4][Quiscent][Init][bAS]") + "; AS:0x" +
                ByteToHex2(mem[7]) + "; RAS:0x" + ByteToHex2(mem[8]) + "; RCacheType:" + std::to_string(mem[9]);
    }
    if (used > 15) text += "; DaliCFGM10-15:0x" + BytesToHexAnsi(mem.subspan(10, 6), 6, ",0x");
    if (used > 17) {
        text += ";\r\n  >> DALIDIMM:";
        // With 3 channels used is 22, and DD0 to DD2 take bytes 16 to 21. If the image has only 21
        // bytes, end is 21 and DD2 is dropped, as its high byte would be at index 21.
        const size_t end = std::min(used, mem.size());
        for (size_t i = 0; i * 2 + kChannelWordsStart + 1 < end; ++i) {
            const size_t low = i * 2 + kChannelWordsStart;
            // The low byte comes first in memory: 0x34, 0x12 is shown as 0x1234.
            text += "DD" + std::to_string(i) + "(0x" + ByteToHex2(mem[low + 1]) + ByteToHex2(mem[low]) + "); ";
        }
    }
}
