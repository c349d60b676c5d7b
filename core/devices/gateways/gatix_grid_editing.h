#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class GatixObjectGrid;
struct TZ9GatixCfgRegMap;

// What the object grids' in-grid address list and copy menu hold; the dialog only shows it.

// One item of the in-grid list: its text and the number it carries (a configuration address
// for the object grids, a page's own value for the curve, zone and day-plan grids).
struct GatixListItem {
    std::string Text;
    int32_t Object = 0;
    bool operator==(const GatixListItem&) const = default;
};

// The address list of grid row ARow (the header is row 0): "-" and the data addresses of
// the grid's object type, less those other rows show. None when the row stands for nothing
// (no text and no project object) or is not a data row.
std::optional<std::vector<GatixListItem>> GatixAddressList(const GatixObjectGrid& grid, int32_t ARow,
                                                           const TZ9GatixCfgRegMap& map);

// Index of the item carrying object (ByObject) or text; -1 when none does.
int32_t GatixListIndexOf(const std::vector<GatixListItem>& items, bool ByObject, int32_t object,
                         const std::string& text);
// The item preselected when the list opens at index c with a key's step: a step forward goes
// at least to MinIndex and never past the end, a step back never before the first item.
int32_t GatixListStep(int32_t c, int32_t itemCount, int32_t Step, int32_t MinIndex);

// One item of a grid's copy menu: the number it copies is its Tag.
struct GatixCopyItem {
    std::string Caption;
    int32_t Tag = 0;
    bool Enabled = false;
    bool Visible = true;
};
struct GatixCopyMenu {
    GatixCopyItem Id;     // "#" and six hex digits
    GatixCopyItem IdDec;  // decimal
    GatixCopyItem Code;   // "#" and four hex digits
};

// The copy menu of grid row ARow; grid null when the page shown has no object grid.
// copyText is the translated "copy to the clipboard".
GatixCopyMenu GatixGridCopyMenu(const GatixObjectGrid* grid, int32_t ARow, const std::string& copyText);

// What the copy items put on the clipboard.
std::string GatixCopyIdText(int32_t Tag);
std::string GatixCopyIdDecText(int32_t Tag);
std::string GatixCopyCodeText(int32_t Tag);
