/*
 * Holds a constant table that ties control names to language keys, and turns one row of it into
 * finished text. The builders fill in the fields that a kind of row needs and leave the others at
 * their defaults, and MainWindowTextOf picks the lookup from which fields are set. A caller walks
 * MainWindowTexts and asks for the text of each row; the part and column say where it belongs. No
 * control is touched and no text is kept between calls, so another walk after a language change
 * gives the new texts.
 */
#include "core/workspace/main_window_texts.h"

#include "core/model/brand_values.h"
#include "core/model/language.h"

namespace {

using P = TMainTextPart;

// Row builders; the language key check knows them by name, so their literal keys are checked
// against the English file.
constexpr TMainWindowText LngCaption(const char* control, const char* key, const char* suffix = nullptr) {
    // Fields not named keep their defaults, so altKey and defaultText stay null and the row takes
    // the plain lookup. A null suffix adds nothing.
    return {.control = control, .part = P::Caption, .key = key, .suffix = suffix};
}
// Setting altKey is what sends the row to the two-key lookup. A row from this builder has no
// suffix and no literal default.
constexpr TMainWindowText LngCaptionAlt(const char* control, const char* key, const char* altKey) {
    return {.control = control, .part = P::Caption, .key = key, .altKey = altKey};
}
// The default is a literal in the table and does not follow the language: where
// "PopupMenu/GoToInfo" is missing, the item reads "Info".
constexpr TMainWindowText LngCaptionDef(const char* control, const char* key, const char* defaultText) {
    return {.control = control, .part = P::Caption, .key = key, .defaultText = defaultText};
}
// A hint is a row of its own, so a control with both caption and hint, such as ToolOpen, has two
// rows with the same name.
constexpr TMainWindowText LngHint(const char* control, const char* key, const char* suffix = nullptr) {
    return {.control = control, .part = P::Hint, .key = key, .suffix = suffix};
}
// The control named is the edit, not its label; the part says whether the label's caption or its
// tool tip is meant. That is why SearchRouteEdit has three rows: label caption, own hint and label
// hint.
constexpr TMainWindowText LngLabel(const char* control, P part, const char* key) {
    return {.control = control, .part = part, .key = key};
}
// The column is the grid's own index, not a running number of the headings. The table's headings
// begin at 1, so column 0 of these grids gets no text from here.
constexpr TMainWindowText LngHeading(const char* control, int32_t column, const char* key) {
    return {.control = control, .part = P::HeaderCell, .key = key, .column = column};
}
// Only the column is stored, as the row is fixed at 0; a cell in another row cannot be expressed.
constexpr TMainWindowText LngCell(const char* control, int32_t column, const char* key) {
    return {.control = control, .part = P::Cell, .key = key, .column = column};
}
// The slot travels in the column field and key stays null, so such a row must not reach a language
// lookup.
constexpr TMainWindowText BrandHint(const char* control, int32_t slot) {
    return {.control = control, .part = P::BrandHint, .column = slot};
}

// The leading spaces set the shortcut apart from the translated text it is appended to. This is
// display text only: changing it does not change which key works, so the two must be kept in step.
constexpr const char* kF5 = "     (F5)";
constexpr const char* kF6 = "     (F6)";
constexpr const char* kF7 = "     (F7)";
constexpr const char* kF8 = "     (F8)";
constexpr const char* kCtrlF = "     (Ctrl+F)";

// Names and keys are plain strings that the compiler cannot check, so renaming a control or a key
// means changing its rows too. Keys may repeat: ToolOpen shares its caption with MenuFileOpen, and
// columns 2 and 5 of VazbyZpetGrid both use "ControlTab/Col2", so a changed translation shows in
// all those places. The left and right tree buttons need a row each even where the hint is the
// same. A control without a row gets no text from this table.
constexpr TMainWindowText kTexts[] = {
    // Main menu (the developer menu keeps its own captions).
    LngCaption("MenuFile", "MainMenu/File/Title"),
    LngCaption("MenuFileNew", "MainMenu/File/New"),
    LngCaption("MenuFileOpen", "MainMenu/File/Open"),
    LngCaption("MenuFileOpenRecentFiles", "MainMenu/File/Recent"),
    LngCaption("MenuFileImport", "MainMenu/File/Import"),
    LngCaption("MenuFileImportKDCsv", "MainMenu/File/ImportKDCSV"),
    LngCaption("MenuFileSave", "MainMenu/File/Save"),
    LngCaption("MenuFileSaveAs", "MainMenu/File/SaveAs"),
    LngCaption("MenuFileClose", "MainMenu/File/Close"),
    LngCaption("MenuFileAppSetup", "MainMenu/File/ApplicationSetup"),
    LngCaption("MenuProject", "MainMenu/Project/Title"),
    LngCaption("MenuProjectSetup", "MainMenu/Project/Project"),
    LngCaption("MenuIdentifikace", "Listening/MenuListening"),
    LngCaption("MenuProjectAddVirtual", "MainMenu/Project/AddVirtual"),
    LngCaption("MenuKomunikace", "MainMenu/Communication/Title"),
    LngCaption("MenuKomSetup", "MainMenu/Communication/CommSetup"),
    LngCaption("MenuKomDownload", "MainMenu/Communication/Read"),
    LngCaption("MenuKomUpload", "MainMenu/Communication/Write"),
    LngCaption("MenuNapoveda", "MainMenu/Help/Title"),
    LngCaption("MenuNapNap", "MainMenu/Help/HelpIndex"),
    LngCaption("MenuNapVzor", "MainMenu/Help/ExampleProject"),
    LngCaption("MenuNapVzorKufr", "MainMenu/Help/DemoCaseProject"),
    LngCaption("MenuNapAbout", "MainMenu/Help/About"),
    LngCaption("MenuNapManualPage", "MainMenu/Help/UserManualPage"),
    BrandHint("MenuNapManualPage", 6),
    LngCaption("MenuNapVideaPage", "MainMenu/Help/VideoTutorialsPage"),
    BrandHint("MenuNapVideaPage", 7),
    LngCaption("MenuNapDatasheetsPage", "MainMenu/Help/ProductSheetsPage"),
    BrandHint("MenuNapDatasheetsPage", 8),

    // Toolbar.
    LngCaption("ToolOpen", "MainMenu/File/Open"),
    LngHint("ToolOpen", "MainMenu/File/OpenHint"),
    LngCaption("ToolSave", "MainMenu/File/Save"),
    LngHint("ToolSave", "MainMenu/File/SaveHint"),
    LngCaption("ToolConnect", "MainMenu/Communication/Connect"),
    LngCaption("ToolRead", "MainMenu/Communication/ReadAll"),
    LngCaptionAlt("ToolWrite", "MainMenu/Communication/WriteChanges", "MainMenu/Communication/Write"),
    LngCaptionAlt("pmnuWriteAll", "MainMenu/Communication/WriteAll", "MainMenu/Communication/Write"),
    LngCaption("ToolSetup", "MainMenu/Communication/Setup"),
    LngHint("ToolSetup", "MainMenu/Communication/SetupHint"),

    // Tree popup menu.
    LngCaption("TreePopupState", "PopupMenu/State"),
    LngCaption("TreePopupSetup", "PopupMenu/Setup"),
    LngCaption("TreePopupPlace", "PopupMenu/Place"),
    LngCaptionDef("TreePopupGoTo", "PopupMenu/GoToMode", "Show ..."),
    LngCaption("TreePopupIdent", "Listening/TreePopupAction"),
    LngCaptionDef("TreePopupInfo", "PopupMenu/GoToInfo", "Info"),
    LngCaptionDef("TreePopupGoToRFRange", "PopupMenu/GoToRFRange", "RF range"),
    LngCaptionDef("TreePopupGoToLinkIn", "PopupMenu/GoToLinkIn", "Links as input"),
    LngCaptionDef("TreePopupGoToLinkOut", "PopupMenu/GoToLinkOut", "Links as output"),
    LngCaption("TreePopupRemove", "PopupMenu/Remove"),
    LngCaption("TreePopupMultiRemove", "PopupMenu/Remove"),
    LngCaption("TreePopupReadAll", "PopupMenu/Read", "     (Ctrl+R)"),
    LngCaption("TreePopupWriteDirect", "PopupMenu/Write", "     (Ctrl+W)"),
    LngCaption("TreePopupMultiWriteDirect", "PopupMenu/Write"),
    LngCaption("TreePopupWriteVazbyDirect", "PopupMenu/WriteSens"),
    LngCaption("TreePopupWriteAllDirect", "PopupMenu/WriteAll"),
    LngCaption("TreePopupReconnect", "PopupMenu/Reconnect"),
    LngCaption("TreePopupInit", "PopupMenu/Init"),
    LngCaption("TreePopupPriority", "PopupMenu/Priority"),
    LngCaptionDef("TreePopupRouteMenu", "PopupMenu/RouteMenu", "Route to device"),
    LngCaptionDef("TreePopupRouteNew", "PopupMenu/RouteSet", "Set the new route"),
    LngCaptionDef("TreePopupRouteEdit", "PopupMenu/RouteChange", "Change route"),
    LngCaptionDef("TreePopupRouteClean", "PopupMenu/RouteDelete", "Delete route"),
    LngCaptionDef("TreePopupRouteSet", "PopupMenu/RouteByRFRange", "Set by RF Range"),
    LngCaption("TreePopupResearchID", "PopupMenu/ResearchID"),
    LngCaption("TreePopupRouteToRange", "PopupMenu/RouteToRFRange"),
    LngCaption("TreePopupPassMenu", "PopupMenu/PassMenu"),
    LngCaption("TreePopupPassCreate", "PopupMenu/PassCreate"),
    LngCaption("TreePopupPassChange", "PopupMenu/PassChange"),
    LngCaption("TreePopupPassDelete", "PopupMenu/PassDelete"),
    LngCaption("TreePopupPassSet", "PopupMenu/PassSet"),
    LngCaption("TreePopupSetPass", "PopupMenu/PassSet"),
    LngCaption("TreePopupRetrMenu", "PopupMenu/RetrMenu"),
    LngCaption("TreePopupRetrEnabled", "PopupMenu/RetrEnabled"),
    LngCaption("TreePopupRetrDisable", "PopupMenu/RetrDisabled"),
    LngCaption("TreePopupRetrSetup", "PopupMenu/RetrSetup"),

    // Tree toolbars: the same hint on the left and the right tree's button.
    LngHint("LeftTreeToolStateButton", "TreePanel/StateButton", kF5),
    LngHint("RightTreeToolStateButton", "TreePanel/StateButton", kF5),
    LngHint("LeftTreeToolSetupButton", "TreePanel/SetupButton", kF6),
    LngHint("RightTreeToolSetupButton", "TreePanel/SetupButton", kF6),
    LngHint("LeftTreeToolPlaceButton", "TreePanel/PlaceButton", kF7),
    LngHint("RightTreeToolPlaceButton", "TreePanel/PlaceButton", kF7),
    LngHint("LeftTreeToolFilterButton", "TreePanel/FilterButton", kF8),
    LngHint("RightTreeToolFilterButton", "TreePanel/FilterButton", kF8),
    LngHint("LeftTreeToolTreeSetupButton", "TreePanel/DeviceGroupButton"),
    LngHint("RightTreeToolTreeSetupButton", "TreePanel/DeviceGroupButton"),
    LngHint("LeftTreeToolSearchButton", "TreePanel/TreeSearch", kCtrlF),
    LngHint("RightTreeToolSearchButton", "TreePanel/TreeSearch", kCtrlF),
    LngHint("LeftTreeToolIdentifiButton", "Listening/TreeToolActionHint"),

    // Tabs and views.
    LngCaption("SearchTab", "SearchTab/Title"),
    LngLabel("SearchRouteEdit", P::LabelCaption, "SearchTab/SearchArea"),
    LngHint("SearchRouteEdit", "SearchTab/SearchAreaHint"),
    LngLabel("SearchRouteEdit", P::LabelHint, "SearchTab/SearchAreaHint"),
    LngCaption("SearchFindButton", "SearchTab/FindElement"),
    LngHint("SearchFindButton", "SearchTab/FindElementHint"),
    LngCaption("SearchListenButton", "SearchTab/ListenStart"),
    LngHint("SearchListenButton", "SearchTab/ListenStartHint"),
    LngCaption("SearchAddIDButton", "SearchTab/AddElement"),
    LngCell("SearchTreeLeftTopGrid", 0, "SearchTab/Found"),
    LngCaption("SearchListenAllCheckBox", "SearchTab/ListenAll"),
    LngHint("SearchTreeToolCleanBtn", "Buttons/Clear"),
    LngHint("SearchTreeToolAddBtn", "Listening/ToPrBtn"),
    LngHint("SearchStopButton", "Buttons/Cancel"),
    LngCaption("InfoTab", "InfoTab/Title"),
    LngCaption("VazbyTab", "ControlTab/Title"),
    LngCaption("VazbySensGroup", "ControlTab/Inputs"),
    LngCaption("VazbyNewButton", "ControlTab/NewButton"),
    LngCaption("VazbyNewRetrButton", "ControlTab/NewRetrButton"),
    LngCaption("VazbyNewPriorityButton", "ControlTab/NewPriButton"),
    LngCaption("VazbyEditButton", "ControlTab/EditButton"),
    LngCaption("VazbyDeleteButton", "ControlTab/DeleteButton"),
    LngCaption("VazbyAddToProjectButton", "ControlTab/AddToProjectButton"),
    LngHeading("VazbyGrid", 1, "ControlTab/Col1"),
    LngHeading("VazbyGrid", 2, "ControlTab/Col2"),
    LngHeading("VazbyGrid", 3, "ControlTab/Col3"),
    LngHeading("VazbyGrid", 4, "ControlTab/Col4"),
    LngHeading("VazbyZpetGrid", 1, "ControlTab/Col1"),
    LngHeading("VazbyZpetGrid", 2, "ControlTab/Col2"),
    LngHeading("VazbyZpetGrid", 3, "ControlTab/Col3"),
    LngHeading("VazbyZpetGrid", 4, "ControlTab/Col4"),
    LngHeading("VazbyZpetGrid", 5, "ControlTab/Col2"),
    LngHint("VazbyUsedLabel", "ControlTab/LinksCountHint"),
    LngCaption("DevCopyTab", "DeviceCopyTab/Title"),
    LngCaption("DosahTab", "RFRange/Title"),
    LngHeading("LogGrid", 1, "LogTab/Col1"),
    LngHeading("LogGrid", 2, "LogTab/Col2"),
    LngHeading("LogGrid", 3, "LogTab/Col3"),
    LngHeading("LogGrid", 4, "LogTab/Col4"),
    LngCaption("KomTab", "CommTab/Title"),
};

}  // namespace

// The span looks at a constant array that lives as long as the program, so callers may keep it and
// pointers to its rows.
std::span<const TMainWindowText> MainWindowTexts() { return kTexts; }

// The first matching case decides: brand row, second key, default text, plain key. A row with both
// altKey and defaultText would use only altKey; no builder sets both.
std::string MainWindowTextOf(const TMainWindowText& row) {
    // Returns before the lookups because these rows have no key. For "MenuNapManualPage" the
    // column is slot 6, not a grid column.
    if (row.part == P::BrandHint) return BrandValueText(row.column, false);
    std::string text;
    // For ToolWrite the first key is "MainMenu/Communication/WriteChanges" and the second
    // "MainMenu/Communication/Write", which MenuKomUpload uses too.
    if (row.altKey) text = LngTextAlt(nullptr, row.key, row.altKey);
    else if (row.defaultText) text = LngTextDef(nullptr, row.key, row.defaultText);
    else text = LngText(nullptr, row.key);
    // Added after the lookup, so it also follows a default or second-key text and is not
    // translated itself: "State" with kF5 becomes "State     (F5)".
    if (row.suffix) text += row.suffix;
    return text;
}
