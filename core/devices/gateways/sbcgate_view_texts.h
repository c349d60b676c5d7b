#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TOPENHABITEM;
class TOPENHABSITEMAP;
class TSBCGATEPID;
class TSBCGATEZ9CH;

// Texts the single-board gateway's setup dialog shows for its channels, slots, data
// points, items and sitemap nodes. They are the gateway's own notation and stay as they are.

// "<Cfg[0] bits 0-27 as 7 hex digits> <description>".
std::string SbcgateChannelText(const TSBCGATEZ9CH& channel);
// "[slot] (value)", and " / prefix ____ postfix" for a slot with a data point.
std::string SbcgateSlotText(int32_t slot, uint16_t value, const TSBCGATEPID* point);
// "PID<pid> [<value type>]<prefix>".
std::string SbcgatePointTitle(const TSBCGATEPID& point);

// One owner a data point can have: the entry's text and its mask.
struct SbcgateOwnerEntry {
    std::string Text;
    uint16_t Mask = 0;
};
// "0x0000 (-)none", "0x0003 (a)Z9CH", then one entry per driver b..h.
std::vector<SbcgateOwnerEntry> SbcgateOwnerEntries();
// The owner combo's text for a mask that no entry has.
std::string SbcgateInvalidOwnerText(uint16_t mask);
// "0x<mask> " and "<letter>," for each driver whose bits the mask touches.
std::string SbcgateChangeMaskText(uint16_t mask);
// The text up to its first blank as a 16-bit number ("0x" hexadecimal, else decimal);
// nullopt when it is none.
std::optional<uint16_t> SbcgateMaskFromText(std::string_view text);

// "<type> <name> (<groups>)", or "--- empty ---" without an item.
std::string SbcgateItemText(const TOPENHABITEM* item);
// "-" per level, "[index]", " type name " and the label in double quotes.
std::string SbcgateSiteMapText(const TOPENHABSITEMAP& node);
