/*
 * Turns the state of one object-grid row into the choices of its address list and copy menu. Both
 * paths find the row through the same 1-based lookup and then read its object, slot value or code.
 * List items pair a data address as text with the matching configuration address, which is what an
 * index search by number relies on. The menu keeps raw numbers as tags, and the copy functions
 * format them again, so captions and copied text share their digits.
 */
#include "core/devices/gateways/gatix_grid_editing.h"

#include <algorithm>
#include <cstdio>

#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "core/devices/gateways/gatix_object_grids.h"
#include "core/model/element.h"
#include "core/model/object.h"

namespace {

// Grid row 1 is Rows[0]; the header, negative rows and rows past the end give null.
const GatixGridRow* RowOf(const GatixObjectGrid& grid, int32_t ARow) {
    if (ARow < 1 || ARow > static_cast<int32_t>(grid.Rows.size())) return nullptr;
    return &grid.Rows[static_cast<size_t>(ARow - 1)];
}

// The number a row stands for: its project object's ID, else its device slot value.
int32_t RowId(const GatixGridRow& row) {
    if (row.Kanal) return row.Kanal->ID;
    if (row.Prvek) return row.Prvek->ID;
    return row.Value;
}

// At least `digits` upper-case digits: a slot value carries a kind in its top byte.
std::string Hex(int32_t value, int digits) {
    // 32 bits need at most eight hex digits, so the buffer holds any value, a negative one
    // included.
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
    return text;
}

}  // namespace

std::optional<std::vector<GatixListItem>> GatixAddressList(const GatixObjectGrid& grid, int32_t ARow,
                                                           const TZ9GatixCfgRegMap& map) {
    const GatixGridRow* row = RowOf(grid, ARow);
    // A slot value alone does not make a row editable; it needs a text or a project object.
    if (!row || (row->Text.empty() && !row->Prvek && !row->Kanal)) return std::nullopt;
    std::vector<GatixListItem> items{{"-", 0}};
    const int32_t type = GatixGridObjType(grid.Kind());
    // A grid kind without an object type in the map still gets the "-" item, so its address can be
    // cleared.
    if (type <= 0 || type >= static_cast<int32_t>(map.MBObj.size())) return items;
    const TZ9GatixMBECfg& obj = map.MBObj[static_cast<size_t>(type)];
    for (int64_t i = 0; i < obj.Count; ++i) {
        const std::string text = std::to_string(obj.DataOffset + i * obj.DataStep);
        // An address another row shows is taken; the row's own stays on offer.
        const bool taken = std::any_of(grid.Rows.begin(), grid.Rows.end(), [&](const GatixGridRow& other) {
            return &other != row && other.Addr == text;
        });
        // Both offsets use the same i: with DataOffset 100, DataStep 2, ConfigOffset 500 and
        // ConfigStep 8, i = 3 gives "106" carrying 524.
        if (!taken) items.push_back({text, static_cast<int32_t>(obj.ConfigOffset + i * obj.ConfigStep)});
    }
    return items;
}

int32_t GatixListIndexOf(const std::vector<GatixListItem>& items, bool ByObject, int32_t object,
                         const std::string& text) {
    const auto it = std::find_if(items.begin(), items.end(), [&](const GatixListItem& item) {
        return ByObject ? item.Object == object : item.Text == text;
    });
    return it == items.end() ? -1 : static_cast<int32_t>(it - items.begin());
}

int32_t GatixListStep(int32_t c, int32_t itemCount, int32_t Step, int32_t MinIndex) {
    // A step that would leave the list is dropped, not shortened: index 8 of 10 with step 3 stays
    // 8. Index 2 with step 1 and MinIndex 5 goes to 5.
    if (Step > 0 && c + Step < itemCount) return std::max(c + Step, MinIndex);
    if (Step < 0 && c + Step >= 0) return c + Step;
    return c;
}

GatixCopyMenu GatixGridCopyMenu(const GatixObjectGrid* grid, int32_t ARow, const std::string& copyText) {
    GatixCopyMenu menu;
    if (!grid) {
        menu.Id.Caption = menu.IdDec.Caption = menu.Code.Caption = "-";
        menu.Code.Visible = false;
        return menu;
    }
    const GatixGridRow* row = RowOf(*grid, ARow);
    const int32_t X = row ? RowId(*row) : 0;
    const int32_t K = row ? row->Code : 0;
    const std::string R = std::to_string(std::max(ARow, 0));
    const std::string suffix = " ( " + copyText + " )";
    // Row 3 with ID 4779 reads "3: ID #0012AB" here and "3: ID 4779" in the next item. An ID of 0
    // or below, as for a missing row, leaves both visible but disabled.
    menu.Id = {R + ": ID #" + Hex(X, 6) + suffix, X, X > 0, true};
    menu.IdDec = {R + ": ID " + std::to_string(X) + suffix, X, X > 0, true};
    menu.Code = {R + ": CODE #" + Hex(K, 4) + suffix, K, K > 0, K > 0};
    return menu;
}

std::string GatixCopyIdText(int32_t Tag) { return "#" + Hex(Tag, 6); }
std::string GatixCopyIdDecText(int32_t Tag) { return std::to_string(Tag); }
std::string GatixCopyCodeText(int32_t Tag) { return "#" + Hex(Tag, 4); }
