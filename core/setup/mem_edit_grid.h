#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The memory editor's grid: 16 bytes per row behind an address column, rows starting at
// the base address rounded down to 16. Cells hold texts as the user sees them.
struct TMemEditGrid {
    int32_t BaseAddr = 0;
    int32_t GridAddr = 0;
    // rows[r][0] the row's address, rows[r][1..16] the byte cells (empty outside the block).
    std::vector<std::vector<std::string>> rows;

    static constexpr int kColumns = 17;

    // Fills the grid from the bytes.
    static TMemEditGrid Fill(const std::vector<uint8_t>& bytes, int32_t baseAddr);
    // Grid row (0 = first data row) and byte column (1..16) of byte k.
    int32_t RowOf(int32_t k) const { return (BaseAddr + k - GridAddr) / 16; }
    int32_t ColumnOf(int32_t k) const { return (BaseAddr + k - GridAddr) % 16 + 1; }
    // Reads count bytes back: an empty or unreadable cell gives 0, one digit its value.
    std::vector<uint8_t> ReadBack(int32_t count) const;
    // "Address : x" + 4 hex digits + " (" + decimal + ")" of a byte cell.
    std::string AddressText(int32_t row, int32_t column) const;
};

// Value of a byte cell's text; nothing when it is empty or not hexadecimal.
std::optional<uint8_t> MemEditCellValue(std::string_view cell);
// The character cell shown for a byte cell (UTF-8): empty, "." or the byte's character
// in the given 8-bit code page.
std::string MemEditCharCell(std::string_view byteCell, std::string_view codePage);
// The byte cell for a character typed into the character grid (UTF-8 character).
std::string MemEditByteCellOf(std::string_view utf8Char, std::string_view codePage);

// Key filter of a byte cell: the key to pass on (lower-case letters become upper case,
// digits, A-F and control keys pass); any other printable key becomes Escape (27).
char MemEditHexKey(char key);

// The texts of the clipboard export list (entry 0 does nothing).
std::vector<std::string> MemEditExportEntries();
// The lines exported for entry 1, 2 or 3 (C table, DEFINE table of 16 or 192 per line).
std::vector<std::string> MemEditExportLines(const TMemEditGrid& grid, int32_t value, int32_t byteCount);
