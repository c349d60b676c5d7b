#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TTOLKElement;
class TTOLKElements;

// The IP gateway's listen list in its alternative hardware mode: which objects of the
// project's transmit-only devices the gateway passes on. It lives in the element only as the
// value-store entry -10 (value 0): "#" + 8 hex digits of each item's value + ";", in list order.

inline constexpr int32_t kGatixCfgPlusListen = -10;
// Bit of an item's value that holds the tick in the stored text.
inline constexpr uint32_t kGatixListenTicked = 0x10000000;

struct GatixListenItem {
    // Object name + " (" + device name + ")[#" + 2 hex digits of the object type + "]".
    std::string Text;
    // Bits 0-23 the object ID, bits 24-27 the low 4 bits of its message type (never bit 28).
    uint32_t Value = 0;
    bool Ticked = true;
};

// One item per object of every device in a project list that is transmit-only and not the
// gateway, sorted by text; each tick as the gateway's stored list says, new objects ticked.
// Without a project the list is empty.
std::vector<GatixListenItem> FillListenList(const TTOLKElements* elements, TTOLKElement& gateway);

// Whether the stored text leaves the object ticked: the 8 hex digits that end in the object
// ID and ";" carry the tick in bit 28; an object the text does not name, or a field that does
// not read as 8 hex digits, is ticked.
bool GatixListenTickedIn(std::string_view stored, uint32_t objectID);

// The stored text of the items, ticks in bit 28.
std::string GatixListenText(const std::vector<GatixListenItem>& items);

// The items into the gateway's entry -10.
void StoreListenList(TTOLKElement& gateway, const std::vector<GatixListenItem>& items);
