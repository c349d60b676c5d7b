#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TTOLKElement;

// One row of a dimmer's diagnostic view: address, raw word, name, value and description.
struct TDiagRow {
    std::string Address;
    std::string Raw;
    std::string Name;
    std::string Value;
    std::string Description;
};

// The rows of a diagnostic block read from the device's configuration memory, and the
// state bits that tick the flags beside the grid.
struct TDiagBlock {
    std::vector<TDiagRow> Rows;
    std::optional<uint16_t> StateBits;  // none: the block has no flags
};

// The power-stage controller's block (sixteen words, low byte first); none while the
// configuration memory holds fewer than 32 bytes.
std::optional<TDiagBlock> DimmControllerDiagRows(const TTOLKElement& APrvek);
// The radio processor's block (four words, high byte first); none while the configuration
// memory holds 7 bytes or fewer.
std::optional<TDiagBlock> DimmRadioCpuDiagRows(const TTOLKElement& APrvek);
