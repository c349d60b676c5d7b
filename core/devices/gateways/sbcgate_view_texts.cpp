/*
 * Builds display texts from channels, slots, data points, items and sitemap nodes, and turns an
 * owner text back into its mask. Owner texts start with the mask and a blank, which is what lets
 * SbcgateMaskFromText read them again. The functions keep no state and only read the objects they
 * are given.
 */
#include "core/devices/gateways/sbcgate_view_texts.h"

#include <charconv>

#include "core/devices/gateways/sbcgate_openhab_item.h"
#include "core/devices/gateways/sbcgate_pid.h"
#include "core/devices/gateways/sbcgate_sitemap.h"
#include "core/devices/gateways/sbcgate_z9ch.h"
#include "core/model/hex_texts.h"

namespace {

constexpr int32_t kDrivers = 8;

std::string Mask4(uint16_t mask) { return "0x" + IntToHexStrAnsi(mask, 4); }
char DriverLetter(int32_t driver) { return static_cast<char>('a' + driver); }

}  // namespace

std::string SbcgateChannelText(const TSBCGATEZ9CH& channel) {
    // Device 012345 with object index 2 gives 2012345; of the index only the low four bits appear.
    return IntToHexStrAnsi(channel.Cfg[0] & 0x0FFFFFFF, 7) + " " + channel.Popis;
}

std::string SbcgateSlotText(int32_t slot, uint16_t value, const TSBCGATEPID* point) {
    std::string text = "[" + std::to_string(slot) + "] (" + std::to_string(value) + ")";
    if (point) text += " / " + point->PrefixName + " ____ " + point->PostFixName;
    return text;
}

std::string SbcgatePointTitle(const TSBCGATEPID& point) {
    return "PID" + std::to_string(point.PID) + " [" + std::to_string(point.ValueType) + "]" + point.PrefixName;
}

std::vector<SbcgateOwnerEntry> SbcgateOwnerEntries() {
    std::vector<SbcgateOwnerEntry> entries{{"0x0000 (-)none", 0}, {"0x0003 (a)Z9CH", kSbcgateDrvZ9CH}};
    // Driver a is already in the fixed entries above, so the loop starts at 1.
    for (int32_t driver = 1; driver < kDrivers; ++driver) {
        const uint16_t mask = SbcgateDriverMask(driver);
        entries.push_back({Mask4(mask) + " (" + DriverLetter(driver) + ")", mask});
    }
    return entries;
}

std::string SbcgateInvalidOwnerText(uint16_t mask) { return Mask4(mask) + " (?) Invalid owner!!!"; }

std::string SbcgateChangeMaskText(uint16_t mask) {
    std::string text = Mask4(mask) + " ";
    for (int32_t driver = 0; driver < kDrivers; ++driver) {
        // One shared bit is enough to list a driver. Each letter brings its own comma, so drivers
        // a and c end the text with "a,c,".
        if ((mask & SbcgateDriverMask(driver)) != 0) {
            text += DriverLetter(driver);
            text += ',';
        }
    }
    return text;
}

std::optional<uint16_t> SbcgateMaskFromText(std::string_view text) {
    // "0x0003 (a)Z9CH" is cut to "0x0003" and read as 3; without a blank the whole text stays.
    text = text.substr(0, text.find(' '));
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Trailing characters, a minus sign and 65536 or more all give nullopt.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value > 0xFFFF) return std::nullopt;
    return static_cast<uint16_t>(value);
}

std::string SbcgateItemText(const TOPENHABITEM* item) {
    if (!item) return "--- empty ---";
    return item->ItemType + " " + item->Name + " (" + item->Groups + ")";
}

std::string SbcgateSiteMapText(const TOPENHABSITEMAP& node) {
    // A negative Level cast to size_t would ask for an enormous string, so it counts as 0. Level 2
    // with Index 1 starts with "--[1]".
    return std::string(static_cast<size_t>(node.Level > 0 ? node.Level : 0), '-') + "[" + std::to_string(node.Index) +
           "] " + node.ItemType + " " + node.ItemName + " \"" + node.LabelText + "\"";
}
