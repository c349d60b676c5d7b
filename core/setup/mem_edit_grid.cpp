/*
 * Lays a block of bytes out as hexadecimal text cells and turns the cells back into bytes or into
 * lines of C source. Fill sets BaseAddr and GridAddr, and RowOf and ColumnOf derive cell positions
 * from them, so ReadBack finds byte k where Fill put it. The character cells are converted to and
 * from byte cells through an 8-bit code page. The exports work on the cell texts, not on the bytes
 * given to Fill.
 */
#include "core/setup/mem_edit_grid.h"

#include <algorithm>

#include "core/model/hex_texts.h"
#include "core/platform/code_page.h"


TMemEditGrid TMemEditGrid::Fill(const std::vector<uint8_t>& bytes, int32_t baseAddr) {
    TMemEditGrid g;
    g.BaseAddr = baseAddr;
    // Rounded down for negative addresses as well.
    g.GridAddr = baseAddr >= 0 ? baseAddr / 16 * 16 : -((-baseAddr + 15) / 16 * 16);
    // The gap before the first byte counts too: 20 bytes at address 18 belong to a grid starting
    // at 16, so total is 22, two rows are made and byte 0 lands in column 3. An empty block still
    // gets one row.
    const int32_t total = baseAddr - g.GridAddr + static_cast<int32_t>(bytes.size());
    const int32_t rowCount = std::max<int32_t>(1, (total + 15) / 16);
    for (int32_t r = 0; r < rowCount; ++r) {
        std::vector<std::string> row(kColumns);
        row[0] = IntToHexStrAnsi(static_cast<uint32_t>(g.GridAddr + r * 16) & 0xFFFF, 4);
        g.rows.push_back(std::move(row));
    }
    for (size_t k = 0; k < bytes.size(); ++k) {
        const int32_t at = static_cast<int32_t>(k);
        g.rows[static_cast<size_t>(g.RowOf(at))][static_cast<size_t>(g.ColumnOf(at))] = ByteToHex2(bytes[k]);
    }
    return g;
}

std::vector<uint8_t> TMemEditGrid::ReadBack(int32_t count) const {
    std::vector<uint8_t> out(static_cast<size_t>(std::max(count, 0)), 0);
    for (int32_t k = 0; k < count; ++k) {
        const size_t r = static_cast<size_t>(RowOf(k));
        // Bytes beyond the last row keep the zero they were created with.
        if (r >= rows.size()) break;
        out[static_cast<size_t>(k)] = MemEditCellValue(rows[r][static_cast<size_t>(ColumnOf(k))]).value_or(0);
    }
    return out;
}

std::string TMemEditGrid::AddressText(int32_t row, int32_t column) const {
    const int32_t address = GridAddr + row * 16 + (column - 1);
    // The hexadecimal part is cut to 16 bits and the decimal part is not: address -16 shows as
    // xFFF0 (-16).
    return "Address : x" + IntToHexStrAnsi(static_cast<uint32_t>(address) & 0xFFFF, 4) + " (" + std::to_string(address) + ")";
}

std::optional<uint8_t> MemEditCellValue(std::string_view cell) {
    uint8_t v = 0;
    if (cell.size() == 1 && HexCharToNibble(cell, v, 1)) return v;
    if (cell.size() == 2 && cell[0] != '$' && cell[0] != '#' && HexPairToByte(cell, v, 1)) return v;
    return std::nullopt;
}

std::string MemEditCharCell(std::string_view byteCell, std::string_view codePage) {
    if (byteCell.empty()) return {};
    const std::optional<uint8_t> v = MemEditCellValue(byteCell);
    if (!v || *v < 32) return ".";
    const char c = static_cast<char>(*v);
    return CodePageToUtf8(std::string_view(&c, 1), codePage);
}

std::string MemEditByteCellOf(std::string_view utf8Char, std::string_view codePage) {
    const std::string bytes = Utf8ToCodePage(utf8Char, codePage);
    if (bytes.empty()) return {};
    // A cell holds one byte, so further bytes of the converted text are ignored.
    return ByteToHex2(static_cast<uint8_t>(bytes[0]));
}

char MemEditHexKey(char key) {
    if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
    // Unsigned, because where char is signed a key above 127 would be negative and pass as a
    // control key.
    const auto u = static_cast<unsigned char>(key);
    if (u < 32 || u == 127) return key;
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'F')) return key;
    return 27;
}

// An entry's position is the value MemEditExportLines takes, so the order here must match its
// branches.
std::vector<std::string> MemEditExportEntries() {
    return {"----- Export dat do schranky ----", " C: data pro tabulku po 16 hodnotach",
            " C: data pro DEFINE tabulky po 16 hodnotach", " C: data pro DEFINE tabulky po 192 hodnotach"};
}

std::vector<std::string> MemEditExportLines(const TMemEditGrid& grid, int32_t value, int32_t byteCount) {
    std::vector<std::string> lines;
    if (value < 1 || value > 3) return lines;
    if (value == 1) {
        lines.emplace_back();
    } else {
        lines.push_back("#define xxx_MEM_DEF /* Size: " + std::to_string(byteCount) + " Bytes */" +
                        std::string(34, ' ') + "\\");
    }
    const size_t rowCount = grid.rows.size();
    if (value != 3) {
        for (size_t r = 0; r < rowCount; ++r) {
            std::string line = "  /*0x" + grid.rows[r][0] + "*/";
            for (size_t c = 1; c < TMemEditGrid::kColumns; ++c) {
                if (c > 1) line += ",";
                line += "0x" + grid.rows[r][c];
            }
            // The backslash has to end the line, or the C macro would stop there. The last row
            // gets neither comma nor backslash, which closes the table.
            if (r + 1 < rowCount) line += value == 2 ? ",\\" : ",";
            lines.push_back(std::move(line));
        }
        return lines;
    }
    constexpr size_t kCellsPerLine = 192;
    const size_t cellCount = rowCount * 16;
    const int32_t firstAddr = grid.GridAddr;
    // One output line covers twelve grid rows: 13 rows make 208 cells, so the first line takes 192
    // and ends in a backslash, and the second takes the other 16.
    for (size_t start = 0; start < cellCount; start += kCellsPerLine) {
        std::string line = "  /*0x" + IntToHexStrAnsi(static_cast<uint32_t>(firstAddr + static_cast<int32_t>(start)) & 0xFFFF, 4) + "*/";
        for (size_t i = start; i < std::min(cellCount, start + kCellsPerLine); ++i)
            line += "0x" + grid.rows[i / 16][i % 16 + 1] + ",";
        if (start + kCellsPerLine < cellCount) line += "\\";
        lines.push_back(std::move(line));
    }
    return lines;
}
