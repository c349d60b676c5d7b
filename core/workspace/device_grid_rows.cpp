/*
 * Builds the heading texts and data rows of the info grid and the search grid, one cell per
 * column, from a device, an object or no data. Each row function creates a blank row of its grid's
 * width, fills fixed column positions with names and IDs, and leaves the rest to helpers that
 * place state cells and place texts. The headings and the rows agree only by position, so a moved
 * column has to be changed in both. Project-wide texts are gathered once by GridProjectTextsNow
 * and passed in, which keeps the info rows from fetching them again per row.
 */
#include "core/workspace/device_grid_rows.h"

#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/model/program_context.h"

namespace {

std::string Lng(const char* key) { return LngText(nullptr, key); }

std::string DeviceGroupText(const TTOLKElement& D) {
    return Ctx().projectPlacesPort().GetDeviceGroupName(D.GetDeviceGroup(), true);
}

// Replaces whole cells, not just their text, at the columns GridStateColumns gives for the kind,
// so the row must already have that grid's width.
void PutStateCells(TGridRow& row, TDeviceGridKind kind, TTOLKElement* D, const TGridStateOptions& opt) {
    const TGridStateColumns col = GridStateColumns(kind);
    const TGridStateCells cells = GridSetStateCells(kind, D, opt);
    row[static_cast<size_t>(col.Retr)] = cells.Retr;
    row[static_cast<size_t>(col.Rssi)] = cells.Rssi;
    row[static_cast<size_t>(col.Note)] = cells.Note;
}

// For info rows only: the texts go in from column 7 on, and with 12 columns there is room for five
// of them, in columns 7 to 11.
void PutPlaceCells(TGridRow& row, const TTOLKPlace* place, const TGridProjectTexts& project) {
    const auto texts = GridPlaceCellTexts(place, project.Places, project.UserGroupNames, project.Words);
    for (size_t i = 0; i < texts.size(); ++i) row[7 + i].Text = texts[i];
}

}  // namespace

std::vector<std::string> InfoGridHeadings() {
    return {"   " + Lng("InfoTab/ColID"),      "   " + Lng("Base/Control/Retr"), "   " + Lng(" RSSI"),
            Lng("InfoTab/ColType"),            Lng("InfoTab/ColDesc"),          Lng("InfoTab/ColNote"),
            "   " "  " + Lng("InfoTab/ColDG"), Lng("InfoTab/ColSec"),           Lng("InfoTab/ColFloor"),
            Lng("InfoTab/ColRoom"),            Lng("InfoTab/ColCol"),           Lng("InfoTab/ColGroups")};
}

std::vector<std::string> SearchGridHeadings() {
    return {"   " + Lng("InfoTab/ColID"), "   " + Lng("Base/Control/Retr"), "   " + Lng(" RSSI"),
            Lng("InfoTab/ColType"),     Lng("InfoTab/ColNote"),          "   " "  " + Lng("InfoTab/ColDG")};
}

std::vector<std::string> SearchGridHeaderHints() {
    return {Lng("InfoTab/ColIDSearchHint"), Lng("InfoTab/ColRetrHint"), Lng("InfoTab/ColRssiHint"),
            Lng("InfoTab/ColTypeHint"),     Lng("InfoTab/ColNoteHint"), Lng("InfoTab/ColDGHint")};
}

// Must match the position of the "InfoTab/ColDG" heading in each list, counted from 0.
int GridDeviceGroupColumn(TDeviceGridKind kind) { return kind == TDeviceGridKind::Search ? 5 : 6; }

TGridRow InfoGridDeviceRow(TTOLKElement& D, const TGridProjectTexts& project, const TGridStateOptions& opt) {
    TGridRow row(kInfoGridColumns);
    row[0].Text = D.IDhexStr(15);
    row[3].Text = D.Nazev(63, false, false, false);
    row[4].Text = D.Nazev(255, false, false, false);
    row[6].Text = DeviceGroupText(D);
    PutStateCells(row, TDeviceGridKind::Info, &D, opt);
    PutPlaceCells(row, D.GetUmisteni(-1, false), project);
    return row;
}

// An object without a parent device keeps blank name, group and place cells. The state cells are
// still written, from whichever device GridObjectStateDevice picks.
TGridRow InfoGridObjectRow(TTOLKObject& O, bool treeHasDeviceBranch, const TGridProjectTexts& project,
                           const TGridStateOptions& opt) {
    TGridRow row(kInfoGridColumns);
    row[0].Text = O.IDhexStr(15);
    TTOLKElement* D = O.Parent;
    if (D) {
        // Object names are asked of the device with 256 added to the index, so object 3 asks for
        // 259, clear of the 63 and 255 used for the device's own texts.
        row[4].Text = D->Nazev(O.Index + 256, false, false, false);
        row[6].Text = DeviceGroupText(*D);
        PutPlaceCells(row, D->GetUmisteni(O.Index, false), project);
    }
    PutStateCells(row, TDeviceGridKind::Info, GridObjectStateDevice(TDeviceGridKind::Info, D, treeHasDeviceBranch),
                  opt);
    return row;
}

TGridRow SearchGridDeviceRow(TTOLKElement& D, const TGridStateOptions& opt) {
    TGridRow row(kSearchGridColumns);
    row[0].Text = D.IDhexStr(31);
    row[3].Text = D.Nazev(63, false, false, false);
    const std::string info = D.Nazev(255, false, false, false);
    // The description is added only when it says something new: "A" with "B" gives "A  (B)", while
    // "A" with "A" stays "A".
    if (!info.empty() && info != row[3].Text) row[3].Text += "  (" + info + ")";
    row[5].Text = DeviceGroupText(D);
    PutStateCells(row, TDeviceGridKind::Search, &D, opt);
    return row;
}

// Leaves the state and group cells blank, and the name too when the object has no parent.
TGridRow SearchGridObjectRow(TTOLKObject& O) {
    TGridRow row(kSearchGridColumns);
    row[0].Text = O.IDhexStr(2);
    if (O.Parent) row[3].Text = O.Parent->Nazev(O.Index + 256, false, false, false);
    return row;
}

TGridRow GridNoDataRow(TDeviceGridKind kind) {
    TGridRow row(kind == TDeviceGridKind::Info ? kInfoGridColumns : kSearchGridColumns);
    row[0].Text = kind == TDeviceGridKind::Info ? "\"!!!" : "!!!";
    return row;
}

TGridProjectTexts GridProjectTextsNow() {
    TGridProjectTexts t;
    t.Places = Ctx().projectPlacesPort().PlaceList();
    // Without a main project the 16 group names stay empty strings; the places and words are
    // filled either way.
    if (Ctx().mainProject) t.UserGroupNames = Ctx().mainProject->Config.UserGroupName;
    t.Words = PlaceCellWordsFromLanguage();
    return t;
}
