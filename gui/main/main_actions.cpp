/*
 * Builds the main window's menu bar, toolbar, popup menus and keyboard actions from one constant
 * table, and recomputes their states from a snapshot. The constructor walks the table twice, first
 * making the objects and indexing them by name, then adding them to their parents in table order.
 * Commands are attached afterwards under the same names, and each update walks the table again to
 * combine a row's rules with the presence of its command. Attaching a command changes no state by
 * itself, so an action stays disabled until the next update.
 */
#include "gui/main/main_actions.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleOption>
#include <QIcon>
#include <QToolBar>
#include <QToolButton>

#include "core/model/language.h"

namespace {

namespace R = MainActionRules;

// This name and the toolbar's serve twice: as object names of the two widgets and as parent values
// in the rows, where they are compared before any menu lookup.
constexpr const char* kMenuBar = "MainMenu";
constexpr const char* kToolBar = "ToolBar1";
// Used for both the toolbar's icon size and the rendered pictures, so the pictures are not
// rescaled when drawn.
constexpr int kToolIconSize = 32;

// Sets no enabled rule, so the row's default, Never, holds until Enabled() is chained on. Each
// chained call returns a changed copy, which lets the whole table be a constant expression.
constexpr TMainActionRow Item(const char* name, const char* parent, const char* key) {
    return {.name = name, .parent = parent, .lngKey = key};
}
// With no language key, the caption is this text in every language. An empty text is for captions
// set at run time, or for actions that show none.
constexpr TMainActionRow Fixed(const char* name, const char* parent, const char* text) {
    return {.name = name, .parent = parent, .fixedText = text};
}
// Enabled from the start, since a submenu has no command that could enable it. A chained Enabled()
// replaces the rule, as the recent-files submenu does.
constexpr TMainActionRow Sub(const char* name, const char* parent, const char* key) {
    return {.name = name, .parent = parent, .kind = TMainActionKind::Submenu, .lngKey = key, .enabled = R::Always};
}
constexpr TMainActionRow FixedSub(const char* name, const char* parent, const char* text) {
    return {.name = name, .parent = parent, .kind = TMainActionKind::Submenu, .fixedText = text, .enabled = R::Always};
}
// A recent-file item, shown while its entry holds a file.
template <int N>
constexpr TMainActionRow Recent(const char* name) {
    // The number picks the rule at compile time: Recent<3> is shown by WithRecentFile<3>. The
    // number in the name is separate text, so the two must be kept in step by hand.
    return Fixed(name, "MenuFileOpenRecentFiles", "").Enabled(R::Always).Visible(R::WithRecentFile<N>);
}
// Having no parent, the menu is owned by the window but added to no bar or menu. State updates
// skip it, so its default Never rule has no effect.
constexpr TMainActionRow Popup(const char* name) { return {.name = name, .kind = TMainActionKind::Submenu, .fixedText = ""}; }
// The name stays null, so code walking the table must sort separators out before it looks anything
// up by name.
constexpr TMainActionRow Sep(const char* parent) { return {.parent = parent, .kind = TMainActionKind::Separator}; }
// Only the name and parent count here. The rules, caption and shortcut come from the row that
// makes the action, which may stand later: ToolConnect is listed in a menu before its toolbar row.
constexpr TMainActionRow Also(const char* name, const char* parent) {
    return {.name = name, .parent = parent, .kind = TMainActionKind::Also};
}
// The glyph is a plain int so that -1 can mean no picture in other rows. A dropDown must name a
// menu that some row makes.
constexpr TMainActionRow Tool(const char* name, const char* key, const char* altKey, const char* hintKey, int glyph,
                              const char* dropDown = nullptr) {
    return {.name = name,
            .parent = kToolBar,
            .lngKey = key,
            .altKey = altKey,
            .hintKey = hintKey,
            .glyph = glyph,
            .dropDown = dropDown};
}

// Commands come with the issues that build them: until then a row is Never enabled, or has
// no command, and the action stays disabled.
constexpr TMainActionRow kRows[] = {
    // Popup menus, filled by the views they belong to.
    Popup("TreePopupMenu"),
    Popup("TreeGeneralPopupMenu"),
    Popup("VazbyPopupMenu"),
    Popup("DeviceCopyPopupMenu"),
    Popup("WritePopupMenu"),
    {.name = "pmnuWriteAll",
     .parent = "WritePopupMenu",
     .lngKey = "MainMenu/Communication/WriteAll",
     .altKey = "MainMenu/Communication/Write",
     .enabled = R::TransceiverOpen},

    Sub("MenuFile", kMenuBar, "MainMenu/File/Title"),
    Item("MenuFileNew", "MenuFile", "MainMenu/File/New").Shortcut("Ctrl+N").Enabled(R::Always),
    Item("MenuFileOpen", "MenuFile", "MainMenu/File/Open").Shortcut("Ctrl+O").Enabled(R::Always),
    Sub("MenuFileOpenRecentFiles", "MenuFile", "MainMenu/File/Recent").Enabled(R::WithRecentFiles),
    // Captions are the recent files' names.
    Recent<1>("MenuFileOpenRecentFile1"),
    Recent<2>("MenuFileOpenRecentFile2"),
    Recent<3>("MenuFileOpenRecentFile3"),
    Recent<4>("MenuFileOpenRecentFile4"),
    Recent<5>("MenuFileOpenRecentFile5"),
    Recent<6>("MenuFileOpenRecentFile6"),
    Recent<7>("MenuFileOpenRecentFile7"),
    Recent<8>("MenuFileOpenRecentFile8"),
    Recent<9>("MenuFileOpenRecentFile9"),
    Recent<10>("MenuFileOpenRecentFile10"),
    Sub("MenuFileImport", "MenuFile", "MainMenu/File/Import").Visible(R::KalderunoMode),
    Item("MenuFileImportKDCsv", "MenuFileImport", "MainMenu/File/ImportKDCSV")
        .Visible(R::KalderunoMode)
        .Enabled(R::Always),
    Sep("MenuFile"),
    Item("MenuFileSave", "MenuFile", "MainMenu/File/Save").Shortcut("Ctrl+S").Enabled(R::Always),
    Item("MenuFileSaveAs", "MenuFile", "MainMenu/File/SaveAs").Shortcut("Ctrl+Shift+S").Enabled(R::Always),
    Sep("MenuFile"),
    Item("MenuFileAppSetup", "MenuFile", "MainMenu/File/ApplicationSetup").Enabled(R::AppSetupWindow),
    Sep("MenuFile"),
    Item("MenuFileClose", "MenuFile", "MainMenu/File/Close").Enabled(R::Always),

    Sub("MenuProject", kMenuBar, "MainMenu/Project/Title"),
    Item("MenuIdentifikace", "MenuProject", "Listening/MenuListening").Enabled(R::IdentificationWindow),
    Item("MenuProjectAddVirtual", "MenuProject", "MainMenu/Project/AddVirtual").Enabled(R::VirtualDevicesWindow),
    Item("MenuProjectSetup", "MenuProject", "MainMenu/Project/Project").Enabled(R::ProjectSetupWindow),

    // The toolbar's commands are here too, so that the keyboard reaches them all: the setup
    // button's list of connections, connect, and the write button's list.
    Sub("MenuKomunikace", kMenuBar, "MainMenu/Communication/Title"),
    Item("MenuKomSetup", "MenuKomunikace", "MainMenu/Communication/CommSetup").Enabled(R::TransceiverClosed),
    Sub("DrvSetupPopupMenu", "MenuKomunikace", "MainMenu/Communication/SetupHistory").Enabled(R::TransceiverClosed),
    Also("ToolConnect", "MenuKomunikace"),
    Sep("MenuKomunikace"),
    Item("MenuKomReadServis", "MenuKomunikace", "MainMenu/Communication/ReadServis")
        .Visible(R::DebugFunctions)
        .Enabled(R::TransceiverOpen),
    Item("MenuKomDownload", "MenuKomunikace", "MainMenu/Communication/Read").Enabled(R::TransceiverOpen),
    Item("MenuKomUpload", "MenuKomunikace", "MainMenu/Communication/Write").Enabled(R::TransceiverOpen),
    Also("pmnuWriteAll", "MenuKomunikace"),

    Sub("MenuNapoveda", kMenuBar, "MainMenu/Help/Title"),
    Sub("MenuNapNap", "MenuNapoveda", "MainMenu/Help/HelpIndex").Visible(R::WithManuals),
    // Captions are the manuals' file names.
    Fixed("MenuNapDoc1", "MenuNapNap", "").Shortcut("F1").Visible(R::WithManual<1>).Enabled(R::Always),
    Fixed("MenuNapDoc2", "MenuNapNap", "").Visible(R::WithManual<2>).Enabled(R::Always),
    Fixed("MenuNapDoc3", "MenuNapNap", "").Visible(R::WithManual<3>).Enabled(R::Always),
    Fixed("MenuNapDoc4", "MenuNapNap", "").Visible(R::WithManual<4>).Enabled(R::Always),
    Fixed("MenuNapDoc5", "MenuNapNap", "").Visible(R::WithManual<5>).Enabled(R::Always),
    Fixed("MenuNapDoc6", "MenuNapNap", "").Visible(R::WithManual<6>).Enabled(R::Always),
    Item("MenuNapVzor", "MenuNapoveda", "MainMenu/Help/ExampleProject").Visible(R::ExampleProject).Enabled(R::Always),
    Item("MenuNapVzorKufr", "MenuNapoveda", "MainMenu/Help/DemoCaseProject")
        .Visible(R::DemoCaseProject)
        .Enabled(R::Always),
    Item("MenuNapManualPage", "MenuNapoveda", "MainMenu/Help/UserManualPage").Visible(R::ManualPage).Enabled(R::Always),
    Item("MenuNapVideaPage", "MenuNapoveda", "MainMenu/Help/VideoTutorialsPage").Visible(R::VideoPage).Enabled(R::Always),
    Item("MenuNapDatasheetsPage", "MenuNapoveda", "MainMenu/Help/ProductSheetsPage")
        .Visible(R::SheetsPage)
        .Enabled(R::Always),
    Sep("MenuNapoveda"),
    Item("MenuNapAbout", "MenuNapoveda", "MainMenu/Help/About").Enabled(R::Always),

    // The developer menu keeps its own captions.
    FixedSub("MenuDevelop", kMenuBar, "Develop").Visible(R::DebugFunctions),
    FixedSub("MenuNapDev", "MenuDevelop", "Resolution"),
    Fixed("MenuNapDev800x600", "MenuNapDev", "800x600 (560)").Enabled(R::Always),
    Fixed("MenuNapDev1024x768", "MenuNapDev", "1024x768 (720)").Enabled(R::Always),
    Fixed("MenuNapDev1280x1024", "MenuNapDev", "1280x1024 (984)").Enabled(R::Always),
    Fixed("MenuNapDev1366x768", "MenuNapDev", "1366x768 (720)").Enabled(R::Always),
    Fixed("MenuNapDev1920x1080", "MenuNapDev", "1920x1080 (1040)").Enabled(R::Always),
    FixedSub("ForceLng1", "MenuDevelop", "ForceLng"),
    Fixed("MenuDevLngCZ", "ForceLng1", "CZ").Enabled(R::Always),
    Fixed("MenuDevLngEN", "ForceLng1", "EN").Enabled(R::Always),
    Fixed("MenuDevLngSrcCZ", "ForceLng1", "CZ *").Enabled(R::Always),
    Fixed("MenuDevLngSrcEN", "ForceLng1", "EN *").Enabled(R::Always),
    Fixed("MenuDevLngSrcHU", "ForceLng1", "HU *").Enabled(R::Always),
    Fixed("MenuDevLngSrcDE", "ForceLng1", "DE *").Enabled(R::Always),
    Fixed("MenuDevLngSrcPL", "ForceLng1", "PL *").Enabled(R::Always),
    Fixed("MenuDevLngSrcRU", "ForceLng1", "RU *").Enabled(R::Always),
    Fixed("MenuDevLngSrcMOR", "ForceLng1", "MOR *").Enabled(R::Always),
    Fixed("MenuDevUnicodePangram", "MenuDevelop", "UnicodeText").Enabled(R::Always),
    Fixed("MenuDevKalderunoMode", "MenuDevelop", "KalderunoMode").Checked(R::KalderunoMode).Enabled(R::Always),
    Fixed("MenuDevFenraskoMode", "MenuDevelop", "FenraskoMode").Checked(R::FenraskoMode).Enabled(R::Always),

    Tool("ToolOpen", "MainMenu/File/Open", nullptr, "MainMenu/File/OpenHint", QStyle::SP_DialogOpenButton)
        .Enabled(R::Always),
    Tool("ToolSave", "MainMenu/File/Save", nullptr, "MainMenu/File/SaveHint", QStyle::SP_DialogSaveButton)
        .Enabled(R::Always),
    Sep(kToolBar),
    Tool("ToolSetup", "MainMenu/Communication/Setup", nullptr, "MainMenu/Communication/SetupHint",
         QStyle::SP_FileDialogContentsView, "DrvSetupPopupMenu")
        .Enabled(R::TransceiverClosed),
    Sep(kToolBar),
    Tool("ToolConnect", "MainMenu/Communication/Connect", nullptr, nullptr, QStyle::SP_MediaPlay).Enabled(R::Always),
    Sep(kToolBar),
    Tool("ToolRead", "MainMenu/Communication/ReadAll", nullptr, nullptr, QStyle::SP_ArrowDown).Enabled(R::TransceiverOpen),
    Tool("ToolWrite", "MainMenu/Communication/WriteChanges", "MainMenu/Communication/Write", nullptr,
         QStyle::SP_ArrowUp, "WritePopupMenu")
        .Enabled(R::TransceiverOpen),

    // Actions of buttons elsewhere in the window, and the keyboard actions.
    Fixed("WorkTCPActiveBtn", nullptr, "").Enabled(R::Always),
    Item("DbgRecentFileBtn", nullptr, "MainMenu/File/Recent").Enabled(R::Always),
    Fixed("actKeyF10", nullptr, "").Shortcut("F10").Enabled(R::Always),
    Fixed("actKeyF2", nullptr, "").Shortcut("F2").Enabled(R::Always),
    Fixed("actKeyF3", nullptr, "").Shortcut("F3").Enabled(R::Always),
    Fixed("actMenuRecentOpen", nullptr, "").Shortcut("Ctrl+L").Enabled(R::Always),
};

// A language key wins over fixed text, and a row with neither gets an empty caption. The text is
// read once, when the action is made; a later language change has to set it again from outside.
QString Caption(const TMainActionRow& row) {
    if (!row.lngKey) return QString::fromUtf8(row.fixedText ? row.fixedText : "");
    const std::string text = row.altKey ? LngTextAlt(nullptr, row.lngKey, row.altKey) : LngText(nullptr, row.lngKey);
    return QString::fromStdString(text);
}

// A toolbar picture whose disabled form is greyed like the caption under it (some of the
// style's own pictures have no disabled form).
QIcon ToolIcon(const QStyle& style, int glyph) {
    const QIcon standard = style.standardIcon(static_cast<QStyle::StandardPixmap>(glyph));
    const QPixmap normal = standard.pixmap(kToolIconSize, kToolIconSize);
    // The style draws the disabled look from the palette in this option; a default one is enough,
    // as no widget is being painted.
    QStyleOption option;
    QIcon icon(normal);
    // Storing an explicit disabled picture makes the icon use it instead of whatever the style's
    // own icon would give for that mode.
    icon.addPixmap(style.generatedIconPixmap(QIcon::Disabled, normal, &option), QIcon::Disabled);
    return icon;
}

}  // namespace

// The span points at an array with static storage, so it stays valid for the whole run.
std::span<const TMainActionRow> MainActionRows() { return kRows; }

// Being a child of the window, this object is deleted with it. The toolbar has to exist before the
// rows are walked, because parent lookup returns it.
TMainActions::TMainActions(QMainWindow& window) : QObject(&window) {
    setObjectName("MainActionList");
    toolBar_ = new QToolBar(&window);
    toolBar_->setObjectName(kToolBar);
    toolBar_->setMovable(false);
    toolBar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar_->setIconSize(QSize(kToolIconSize, kToolIconSize));
    window.addToolBar(toolBar_);
    // Qt creates the menu bar on the first call of menuBar(), so later lookups get this same bar.
    window.menuBar()->setObjectName(kMenuBar);
    // A submenu looks up its parent menu while it is being made, so its row must come after the
    // parent's row. Plain items are owned by the window and have no such order.
    for (const TMainActionRow& row : kRows) MakeRow(window, row);
    for (const TMainActionRow& row : kRows) PlaceRow(window, row);
    // No command is attached yet, so every plain action starts disabled; submenus and visibility
    // follow their rules for a default state.
    UpdateActions(TMainActionState{});
}

// Returns null for a name that is no bar and no menu made so far. Placing a row uses the result
// unchecked, so each parent in the table must name a bar or a submenu row.
QWidget* TMainActions::ParentOf(const TMainActionRow& row, QMainWindow& window) const {
    // Must come first: building a string_view from a null pointer is undefined.
    if (!row.parent) return &window;
    if (std::string_view(row.parent) == kMenuBar) return window.menuBar();
    if (std::string_view(row.parent) == kToolBar) return toolBar_;
    return Menu(row.parent);
}

void TMainActions::MakeRow(QMainWindow& window, const TMainActionRow& row) {
    // A separator is made when it is placed, and an Also row must not make a second action under a
    // name that already belongs to another row.
    if (row.kind == TMainActionKind::Separator || row.kind == TMainActionKind::Also) return;
    if (row.kind == TMainActionKind::Submenu) {
        auto* menu = new QMenu(Caption(row), ParentOf(row, window));
        menu->setObjectName(row.name);
        menu->menuAction()->setObjectName(row.name);
        menus_.emplace(row.name, menu);
        // The menu's own action is indexed too, so placing and updating can treat a submenu like
        // any other named action.
        actions_.emplace(row.name, menu->menuAction());
        return;
    }
    // Owned by the window rather than by its menu, because one action can sit in a menu and on the
    // toolbar at once.
    auto* action = new QAction(Caption(row), &window);
    action->setObjectName(row.name);
    if (row.shortcut) action->setShortcut(QKeySequence(QString::fromUtf8(row.shortcut)));
    if (row.hintKey) {
        const QString hint = QString::fromStdString(LngText(nullptr, row.hintKey));
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    // Zero is a valid standard picture, so only negative values mean none.
    if (row.glyph >= 0) {
        action->setIcon(ToolIcon(*window.style(), row.glyph));
        // Menus show no pictures; a toolbar picture in one would stand alone.
        action->setIconVisibleInMenu(false);
    }
    // Qt flips a check item's mark on a click before the command runs; the next update sets it
    // back to what the rule says.
    action->setCheckable(row.checked != nullptr);
    // A map insert keeps the first entry on a duplicate, so names must be unique among the rows
    // that make actions.
    actions_.emplace(row.name, action);
}

void TMainActions::PlaceRow(QMainWindow& window, const TMainActionRow& row) {
    QWidget* parent = ParentOf(row, window);
    if (row.kind == TMainActionKind::Separator) {
        auto* separator = new QAction(parent);
        separator->setSeparator(true);
        parent->addAction(separator);
        return;
    }
    // A popup menu of its own is placed nowhere.
    if (row.kind == TMainActionKind::Submenu && !row.parent) return;
    // All rows have been made by now, so an Also row finds its action even when the maker stands
    // further down.
    QAction* action = Action(row.name);
    // For a row without a parent this adds the action to the window itself. That is what makes
    // shortcuts such as F10 work with no menu showing them, since Qt needs a widget to attach a
    // shortcut to.
    parent->addAction(action);
    if (row.dropDown) {
        // The toolbar creates the button while adding the action, so it can be asked for only
        // after that step.
        if (auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(action))) {
            button->setMenu(Menu(row.dropDown));
            // The button's face still triggers the action; only the arrow beside it opens the
            // menu.
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
}

// Returns null for an unknown name. The map's transparent comparison finds a string_view without
// building a string.
QAction* TMainActions::Action(std::string_view name) const {
    const auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

QMenu* TMainActions::Menu(std::string_view name) const {
    const auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

void TMainActions::SetCommand(std::string_view name, std::function<void()> command) {
    QAction* action = Action(name);
    // An unknown name, an empty function or a second command for the same name is ignored. The
    // last check matters because a second connection would run both commands on one click.
    if (!action || !command || commands_.contains(name)) return;
    // The lambda takes its own copy, so the original can be moved into the map afterwards. Naming
    // this object as context ends the connection when it is destroyed.
    connect(action, &QAction::triggered, this, [command] { command(); });
    commands_.emplace(std::string(name), std::move(command));
}

bool TMainActions::HasCommand(std::string_view name) const { return commands_.contains(name); }

void TMainActions::UpdateActions(const TMainActionState& state) {
    for (const TMainActionRow& row : kRows) {
        // A placed action follows the row that made it.
        if (row.kind == TMainActionKind::Separator || row.kind == TMainActionKind::Also) continue;
        QAction* action = Action(row.name);
        if (row.kind == TMainActionKind::Submenu) {
            // A popup menu stands in no bar or menu, so its action has no state to show.
            if (!row.parent) continue;
            action->setEnabled(row.enabled(state));
        } else {
            // Both conditions must hold: with the rule Always, the command alone decides, and with
            // a command attached, the rule does.
            action->setEnabled(HasCommand(row.name) && row.enabled(state));
        }
        // Visibility ignores commands, so an action without one is shown greyed rather than
        // hidden.
        action->setVisible(row.visible(state));
        // Setting the mark from code emits toggled but not triggered, so an update does not run
        // the item's command.
        if (row.checked) action->setChecked(row.checked(state));
    }
}
