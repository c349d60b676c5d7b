/*
 * Builds the address and command lists of the raw command page. The leading hex digits of an item
 * are data, not decoration: RcmDaliCompose parses two for an address and four for a command, and
 * the log line takes the name from behind the " - ". Changing the layout of an item therefore
 * changes what is sent or logged.
 */
#include "core/devices/dali/dali_raw_cmd_items.h"

#include <array>
#include <cstdint>
#include <utility>

#include "core/devices/dali/dali_frame_texts.h"
#include "core/model/hex_texts.h"

namespace {

constexpr int32_t kGroups = 16;
constexpr int32_t kShortAddresses = 64;
// Opcodes of the application extended commands; 255 is named by every device type.
constexpr int32_t kFirstExtended = 0xE0;
// Stops short of 0xFF, so that opcode gets its real name in the standard list.
constexpr int32_t kLastExtended = 0xFE;
constexpr const char* kEnableLed = "C106 - >>> ENABLED DEVICE 6 (LED)";

// The low byte is the operand. RcmDaliCompose fills it in for A300, B100, B300 and B500; the other
// codes go out as they stand here.
constexpr std::array<std::pair<const char*, const char*>, 22> kSpecialCmds{{
    {"A100", "TERMINATE"},
    {"A300", "DATA TRANSFER REGISTER"},
    {"A500", "INITIALISE"},
    {"A700", "RANDOMISE"},
    {"A900", "COMPARE"},
    {"AB00", "WITHDRAW"},
    {"AD00", "PING"},
    {"AE00", "reserved"},
    {"B100", "SEARCHADDRH"},
    {"B300", "SEARCHADDRM"},
    {"B500", "SEARCHADDRL"},
    {"B701", "PROGRAM SHORT ADDRESS"},
    {"B901", "VERIFY SHORT ADDRESS"},
    {"BB00", "QUERY SHORT ADDRESS"},
    {"BD00", "(PHYSICAL SELECTION)"},
    {"BF00", "reserved"},
    {"C106", ">>> ENABLED DEVICE 6 (LED)"},
    {"C108", ">>> ENABLED DEVICE 8 (COLOR)"},
    {"C300", "DTR1"},
    {"C500", "DTR2"},
    {"C700", "WRITE MEMORY LOCATION"},
    {"C900", "WRITE MEMORY LOCATION - NO REPLY"},
}};

// "01nn - NAME" of opcode nn read in the device type, named as the frame texts name it.
std::string CommandItem(int32_t opcode, int32_t deviceType, DaliTextVariant variant) {
    // Opcode 5 is looked up as 0x0105 and gives an item starting "0105 - ".
    std::string name;
    DaliCmdToText(name, deviceType, 0x0100u | static_cast<uint32_t>(opcode), false, true, true, variant);
    return "01" + IntToHexStrAnsi(static_cast<uint32_t>(opcode), 2) + " - " + name;
}

void AddLedBlock(std::vector<std::string>& items, int32_t first, int32_t last) {
    // Device-type commands take effect only after the matching enable command, so its item stands
    // right above the block that needs it.
    items.emplace_back(kEnableLed);
    // Read in device type 6 as the older texts do: the names without a device-type prefix.
    for (int32_t op = first; op <= last; ++op) items.push_back(CommandItem(op, 6, DaliTextVariant::OlderDialog));
}

}  // namespace

std::vector<std::string> DaliRawAddressItems() {
    // FE equals kRcmDaliDefaultAddress, so an unreadable address also ends up at broadcast.
    std::vector<std::string> items{"FE - BroadCast"};
    // Group 3 gives "86". These bytes are even because bit 0 comes from the command code when the
    // frame is composed.
    for (int32_t g = 0; g < kGroups; ++g)
        items.push_back(IntToHexStrAnsi(static_cast<uint32_t>(0x80 + 2 * g), 2) + " - Group " + std::to_string(g));
    // Address 5 gives "0A - Address 5".
    for (int32_t n = 0; n < kShortAddresses; ++n)
        items.push_back(IntToHexStrAnsi(static_cast<uint32_t>(2 * n), 2) + " - Address " + std::to_string(n));
    return items;
}

std::vector<std::string> DaliRawCommandItems() {
    std::vector<std::string> items{"0000 - DIRECT ARC POWER CONTROL"};
    for (int32_t op = 0; op <= 0xFF; ++op) {
        // The meaning of these opcodes depends on the enabled device type, so they get a neutral
        // label here and LED names further down.
        if (op >= kFirstExtended && op <= kLastExtended) items.push_back("01" + IntToHexStrAnsi(static_cast<uint32_t>(op), 2) + " - AEC");
        else items.push_back(CommandItem(op, 0, DaliTextVariant::Standard));
    }
    // A separator has no hex digits to read; when selected it composes as kRcmDaliDefaultCode.
    items.emplace_back();
    for (const auto& [code, name] : kSpecialCmds) items.push_back(std::string(code) + " - " + name);
    items.emplace_back("-------- DEVICE 6 = LED -----------");
    // The two LED blocks leave out 0xE5..0xEC, which remain reachable through their AEC items
    // above.
    AddLedBlock(items, 0xE0, 0xE4);
    AddLedBlock(items, 0xED, 0xFF);
    items.emplace_back(kEnableLed);
    return items;
}
