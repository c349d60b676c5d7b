/*
 * Ties the menu, toolbar and key actions to the command layer and supplies the dialogs that layer
 * opens. The constructor first fills a table of window callbacks, then sets a handler on each
 * named action. A click runs its handler, which calls the commands or the core, and the commands
 * open dialogs through the table. Changed texts come back through OnTextsChanged, which renames
 * the Help items and runs the action rules again. An event filter adds the double click on the
 * route label and the dropping of tree devices on the setup button.
 */
#include "gui/main/main_menu_commands.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QToolBar>
#include <QUrl>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/app/project_file.h"
#include "core/app/project_setup_editor.h"
#include "core/model/brand_values.h"
#include "core/model/eio_class.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/workspace/dev_similar.h"
#include "core/workspace/help_files.h"
#include "core/workspace/main_action_rules.h"
#include "core/workspace/main_commands.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/window_size_tag.h"
#include "gui/app/app_setup_form.h"
#include "gui/app/project_setup_form.h"
#include "gui/common/typed_prompt.h"
#include "gui/main/debug_show_message.h"
#include "gui/main/device_creater_form.h"
#include "gui/main/device_tree_view.h"
#include "gui/main/main_actions.h"
#include "gui/main/setup_history_popup.h"
#include "gui/main/virtual_device_form.h"
#include "gui/radio/diag_log_form.h"
#include "gui/setup/pamet_edit_form.h"

namespace {

// Brand slots of the manual, video and product-sheet pages, and their items.
constexpr int kFirstPageSlot = 6;
// The order counts: entry i opens brand slot 6 + i, so MenuNapVideaPage, entry 1, takes slot 7.
constexpr const char* kPageItems[] = {"MenuNapManualPage", "MenuNapVideaPage", "MenuNapDatasheetsPage"};
// A drag from a tree carries a device or an object (kinds 1 and 2) from any tree.
constexpr int32_t kDropKinds = 3;
constexpr int32_t kDropTrees = 15;

// The name only finds the action. The size comes from the tag, which WindowBoundsForSizeTag turns
// into bounds.
struct SizeItem {
    const char* name;
    int tag;
};
constexpr SizeItem kSizeItems[] = {{"MenuNapDev800x600", 8000560},
                                   {"MenuNapDev1024x768", 10240720},
                                   {"MenuNapDev1280x1024", 12800984},
                                   {"MenuNapDev1366x768", 13660720},
                                   {"MenuNapDev1920x1080", 19201040}};

struct LanguageItem {
    const char* name;
    const char* code;
};
// The source variants ("*") carry bit 24 of the packed code.
constexpr LanguageItem kLanguageItems[] = {
    {"MenuDevLngCZ", "CZ"},        {"MenuDevLngEN", "EN"},        {"MenuDevLngSrcCZ", "CZ *"},
    {"MenuDevLngSrcEN", "EN *"},   {"MenuDevLngSrcHU", "HU *"},   {"MenuDevLngSrcDE", "DE *"},
    {"MenuDevLngSrcPL", "PL *"},   {"MenuDevLngSrcRU", "RU *"},   {"MenuDevLngSrcMOR", "MOR *"},
};

// Numbers start at 1 in the item names: "MenuNapDoc" and 3 give "MenuNapDoc3".
std::string ItemName(const char* prefix, size_t number) { return prefix + std::to_string(number); }

}  // namespace

// The window becomes the QObject parent and so deletes this object with itself. The commands are
// made in the initialiser list because the wiring steps below already use them.
TMainMenuCommands::TMainMenuCommands(QWidget& window, TMainWindowCore& core, IMainWindowShell& shell,
                                     TMainActions& actions, QWidget* firstRouteLabel)
    : QObject(&window),
      window_(window),
      core_(core),
      actions_(actions),
      firstRouteLabel_(firstRouteLabel),
      commands_(std::make_unique<TMainCommands>(core, shell)) {
    FillWindows();
    WireRadio();
    if (QMenu* history = actions_.Menu("DrvSetupPopupMenu")) InstallSetupHistoryPopup(*history, core, shell);
    WireHelp();
    WireDeveloper();
    WireKeys();
    // Set after WireHelp, which has already filled the Help menu once by its own call.
    commands_->OnTextsChanged = [this] {
        HelpFilesUpdate();
        UpdateActions();
    };
}

// Defined here, where TMainCommands is a complete type, as the unique_ptr needs for deleting it.
TMainMenuCommands::~TMainMenuCommands() = default;

// An unset hook is skipped. The constructor already gets here through WireHelp, before an owner
// can assign one.
void TMainMenuCommands::UpdateActions() {
    if (OnUpdateActions) OnUpdateActions();
}

void TMainMenuCommands::AddToActionState(TMainActionState& state) const { commands_->AddToActionState(state); }

// The callbacks take the main window as the parent of the dialogs they open. They are stored in
// the commands object, which this object owns, so those that capture this do not outlive it.
void TMainMenuCommands::FillWindows() {
    TMainCommandWindows& w = commands_->Windows;
    QWidget* owner = &window_;
    w.appSetup = [owner](TAppSetup& working, bool& kalderuno) { return AppSetupDialog(owner, working, kalderuno); };
    w.projectSetup = [owner] {
        TProjectSetupWindow dialog(owner);
        return TTOLKProjectFile::ShowEditForm(TTOLKProjectFile::GetMainProject(), &dialog);
    };
    w.memoryEditor = [owner](std::vector<uint8_t>& bytes, int32_t baseAddress, bool exportEnabled) {
        return MemoryEditorDialog(owner, bytes, baseAddress, exportEnabled);
    };
    // The dialog lives only for this call, so the ID of the last device made in it is copied out
    // for the MenuProjectAddVirtual handler. While open, it asks the core's project tree filter
    // whether a device would show in that tree.
    w.virtualDevices = [this, owner] {
        TVirtualDeviceForm form(owner);
        form.ShownInProjectTree = [this](TTOLKElement& device) {
            return core_.ProjectTreeFilter.AnyObjectPasses(device);
        };
        form.exec();
        lastVirtualDeviceID_ = form.LastCreatedID;
    };
    w.rowComposer = [owner](TTOLKElement& device) { DeviceCreaterDialog(owner, device); };
    // The shared pointer lets every copy of this callback work on the same QPointer, so the form
    // is remembered between calls. The QPointer turns null by itself when the form is destroyed.
    w.diagLog = [owner, form = std::make_shared<QPointer<TDiagLogForm>>()](TTOLKElement& device) {
        ShowDiagLogForm(owner, *form, device);
    };
    w.debugMessage = [owner](const std::string& text, const std::string& caption) {
        DebugShowMessage(owner, text, caption);
    };
    w.inputTypedQuery = [owner](const std::string& caption, const std::string& prompt, const std::string& text,
                                const TMainCommandWindows::TTakeTyped& take) {
        return AskTypedValue(owner, QString::fromStdString(caption), QString::fromStdString(prompt),
                             QString::fromStdString(text), take);
    };
    // fromLocalFile escapes characters such as # or %, which a URL parser would otherwise read as
    // syntax.
    w.openDocument = [](const std::string& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
    };
    actions_.SetCommand("MenuFileImportKDCsv", [this] { core_.ProjectOpen("new", false, true); });
    actions_.SetCommand("MenuFileAppSetup", [this] { commands_->MenuFileAppSetupClick(); });
    actions_.SetCommand("MenuProjectSetup", [this] { commands_->MenuProjectSetupClick(); });
    actions_.SetCommand("MenuIdentifikace", [this] {
        // Tested at the click because FillWindows sets no identification window itself; without
        // one the item does nothing.
        if (commands_->Windows.identification) commands_->Windows.identification();
    });
    actions_.SetCommand("MenuProjectAddVirtual", [this] {
        if (!commands_->Windows.virtualDevices) return;
        // Cleared first, so that an ID from an earlier use of the dialog cannot be selected again.
        lastVirtualDeviceID_ = 0;
        commands_->Windows.virtualDevices();
        // The trees are rebuilt before the search, which could not find the new device in the old
        // contents.
        core_.RefreshTrees();
        // The last device made is selected, so that the tree shows where it went.
        if (lastVirtualDeviceID_ != 0) core_.LeftTreeSearchAndSelectID(lastVirtualDeviceID_, nullptr);
    });
}

void TMainMenuCommands::WireRadio() {
    // The handlers keep this reference, so the object behind commands_ must not be replaced after
    // the wiring.
    TMainCommands& c = *commands_;
    for (const char* name : {"MenuKomDownload", "ToolRead"}) actions_.SetCommand(name, [&c] { c.MenuKomDownloadClick(); });
    for (const char* name : {"MenuKomUpload", "ToolWrite"}) actions_.SetCommand(name, [&c] { c.MenuKomUploadClick(); });
    actions_.SetCommand("pmnuWriteAll", [&c] { c.ToolWriteAllClick(); });
    actions_.SetCommand("MenuKomReadServis", [&c] { c.MenuKomReadServisClick(); });
    for (const char* name : {"MenuKomSetup", "ToolSetup"}) actions_.SetCommand(name, [&c] { c.MenuKomSetupClick(); });
    actions_.SetCommand("ToolConnect", [this] {
        // The transceiver's status brings the button back.
        actions_.Action("ToolConnect")->setEnabled(false);
        // Called after the button is disabled. In the other order, a status that arrives during
        // the call would be overridden and the button would stay disabled.
        commands_->ToolConnectClick();
    });
    // Devices of a tree dropped on the setup button bring their network interface.
    setupButton_ = actions_.ToolBar()->widgetForAction(actions_.Action("ToolSetup"));
    // widgetForAction gives null when the action has no widget on the toolbar; dropping is then
    // not offered.
    if (setupButton_) {
        // Without this the button gets no drag events, and the filter would have nothing to judge.
        setupButton_->setAcceptDrops(true);
        setupButton_->installEventFilter(this);
    }
}

// Each handler captures its own number by value, so it still holds the right one after the loop
// has ended.
void TMainMenuCommands::WireHelp() {
    for (size_t n = 1; n <= kHelpMenuItems; ++n)
        actions_.SetCommand(ItemName("MenuNapDoc", n), [this, n] { commands_->MenuNapDocClick(static_cast<int32_t>(n)); });
    for (size_t i = 0; i < std::size(kPageItems); ++i) {
        // The page address is looked up at the click, not during the wiring.
        actions_.SetCommand(kPageItems[i], [this, i] {
            commands_->MenuNapPageClick(BrandValueText(kFirstPageSlot + static_cast<int>(i), false));
        });
    }
    HelpFilesUpdate();
}

// Items beyond the captions received get an empty text, so that no old file name stays behind.
// With two captions, MenuNapDoc1 and MenuNapDoc2 take them and the later items are emptied;
// captions beyond kHelpMenuItems are not shown.
void TMainMenuCommands::HelpFilesUpdate() {
    const std::vector<std::string> captions = commands_->HelpFilesUpdate();
    actions_.Action("MenuNapNap")->setText(QString::fromStdString(LngText(nullptr, "MainMenu/Help/HelpIndex")));
    for (size_t n = 1; n <= kHelpMenuItems; ++n) {
        QString caption = n <= captions.size() ? QString::fromStdString(captions[n - 1]) : QString();
        // A file name is shown as it is, with no letter taken as the item's key.
        actions_.Action(ItemName("MenuNapDoc", n))->setText(caption.replace('&', QStringLiteral("&&")));
    }
    // The rules run last, when the items already carry their new texts.
    UpdateActions();
}

void TMainMenuCommands::WireDeveloper() {
    TMainCommands& c = *commands_;
    for (const SizeItem& item : kSizeItems) actions_.SetCommand(item.name, [this, tag = item.tag] { ResizeToTag(tag); });
    // The code text is converted once, during the wiring, and the click hands over only the packed
    // number.
    for (const LanguageItem& item : kLanguageItems)
        actions_.SetCommand(item.name, [&c, code = LngStrToCode(item.code)] { c.MenuDevLngClick(code); });
    actions_.SetCommand("MenuDevUnicodePangram", [&c] { c.MenuDevUnicodePangramClick(); });
    actions_.SetCommand("MenuDevKalderunoMode", [&c] { c.MenuDevKalderunoModeClick(); });
    actions_.SetCommand("MenuDevFenraskoMode", [&c] { c.MenuDevFenraskoModeClick(); });
    // The message is built from the button's tooltip and text as they are at the click, so it
    // follows whatever was last put on the button.
    actions_.SetCommand("WorkTCPActiveBtn", [this] {
        QAction* button = actions_.Action("WorkTCPActiveBtn");
        Ctx().messagePort().ShowMessage(MessageRequestFromFlags(button->toolTip().toStdString(),
                                                                button->text().toStdString(), MB_OK | MB_ICONWARNING));
    });
    if (firstRouteLabel_) firstRouteLabel_->installEventFilter(this);
}

// These keys run no file command themselves: they open a menu and highlight an entry, and the user
// confirms it.
void TMainMenuCommands::WireKeys() {
    actions_.SetCommand("actKeyF10", [this] { OpenMainMenu(); });
    actions_.SetCommand("actKeyF2", [this] { OpenFileMenuAt("MenuFileSave", false); });
    actions_.SetCommand("actKeyF3", [this] { OpenFileMenuAt("MenuFileOpen", false); });
    actions_.SetCommand("actMenuRecentOpen", [this] { OpenFileMenuAt("MenuFileOpenRecentFiles", true); });
}

// Null when the window is not a QMainWindow; both callers then do nothing.
QMenuBar* TMainMenuCommands::MenuBar() const {
    auto* mainWindow = qobject_cast<QMainWindow*>(&window_);
    return mainWindow ? mainWindow->menuBar() : nullptr;
}

// Opens the first title that is visible, enabled and has a menu, so hidden or disabled menus are
// passed over.
void TMainMenuCommands::OpenMainMenu() {
    QMenuBar* bar = MenuBar();
    if (!bar) return;
    for (QAction* title : bar->actions()) {
        if (title->isVisible() && title->isEnabled() && title->menu()) {
            bar->setActiveAction(title);
            return;
        }
    }
}

// A disabled item opens nothing at all, so the key does no more than the item itself would allow.
void TMainMenuCommands::OpenFileMenuAt(const char* itemName, bool openSubmenu) {
    QAction* item = actions_.Action(itemName);
    QMenuBar* bar = MenuBar();
    QMenu* file = actions_.Menu("MenuFile");
    if (!item || !item->isEnabled() || !bar || !file) return;
    // The File menu has to be open before an entry in it can be highlighted.
    bar->setActiveAction(file->menuAction());
    file->setActiveAction(item);
    if (!openSubmenu) return;
    // The submenu opens as the Right key opens it.
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // sendEvent delivers before it returns, so the event may live on the stack; a posted one would
    // have to be on the heap.
    QApplication::sendEvent(file, &right);
}

void TMainMenuCommands::ResizeToTag(int tag) {
    // geometry() leaves out the window's border and title bar, and setGeometry below counts in the
    // same way, so the two match.
    const QRect frame = window_.geometry();
    const QScreen* screen = window_.screen();
    // Without a screen the area is measured from the origin to the window's own far edges. A left
    // of 100 and a width of 800 give 899, since QRect::right() is left + width - 1.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, frame.right(), frame.bottom());
    const auto bounds = WindowBoundsForSizeTag(tag, {frame.left(), frame.top(), frame.width(), frame.height()},
                                               available.width(), available.height());
    // No bounds for the tag means that the window keeps its place and size.
    if (bounds) window_.setGeometry(bounds->left, bounds->top, bounds->width, bounds->height);
}

// Returning true ends an event here, and the watched widget never sees it. The label and the
// button may both be null, which matches no watched object.
bool TMainMenuCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched == firstRouteLabel_ && event->type() == QEvent::MouseButtonDblClick) {
        commands_->DebugFirstRouteLabelDblClick();
        return true;
    }
    if (watched != setupButton_) return QObject::eventFilter(watched, event);
    // The device comes from the source tree's own drag state, not from the mime data. A drag from
    // another program has no source widget here and gives null, as does a device that
    // ToolSetupAccepts turns down. The object is filled in by EIOtoTOLK but not used.
    const auto droppedDevice = [this](QDropEvent* drop) -> TTOLKElement* {
        auto* view = qobject_cast<TDeviceTreeView*>(drop->source());
        if (!view || !view->Tree()) return nullptr;
        TEIOClass* data = ddGetEIOClass(core_.DragControlOf(*view->Tree()), kDropKinds, kDropTrees);
        TTOLKElement* device = nullptr;
        TTOLKObject* object = nullptr;
        EIOtoTOLK(data, device, object);
        return TMainCommands::ToolSetupAccepts(device) ? device : nullptr;
    };
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // The enter and move events both derive from QDropEvent, so one cast serves them and
            // the drop test below.
            auto* drag = static_cast<QDropEvent*>(event);
            // Judged anew on every move, so the cursor shows whether the button would take the
            // device.
            if (droppedDevice(drag)) drag->acceptProposedAction();
            else drag->ignore();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            TTOLKElement* device = droppedDevice(drop);
            // The device is worked out again at the drop. One that does not fit ends here,
            // unaccepted and without any command.
            if (!device) return true;
            drop->acceptProposedAction();
            commands_->ToolSetupDragDrop(device);
            return true;
        }
        // Painting, clicks and the button's other events pass through untouched.
        default: return QObject::eventFilter(watched, event);
    }
}
