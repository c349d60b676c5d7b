#include "gui/main/main_form.h"
#include "gui/main/ident_form.h"

#include <QCloseEvent>
#include <QLabel>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSplitter>
#include <QString>
#include <QTimer>
#include <QPlainTextEdit>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

#include "core/app/app_setup.h"
#include "core/model/brand_values.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "core/model/program_context.h"
#include "core/radio/com_kernel.h"
#include "core/radio/sniffer_kernel.h"
#include "core/radio/tolk_kernel.h"
#include "core/workspace/link_actions.h"
#include "core/workspace/main_commands.h"
#include "core/workspace/log_view_core.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/radio_range.h"
#include "core/workspace/search_view.h"
#include "gui/app/form_start_size.h"
#include "gui/app/qt_project_places_port.h"
#include "gui/main/about_form.h"
#include "gui/main/comm_page.h"
#include "gui/main/filter_form.h"
#include "gui/main/qt_tree_tools_port.h"
#include "gui/main/quick_search_panel.h"
#include "gui/main/debug_line.h"
#include "gui/main/device_preset_form.h"
#include "gui/main/main_actions.h"
#include "gui/main/main_menu_commands.h"
#include "gui/main/main_form_shell.h"
#include "gui/main/main_status_bar.h"
#include "gui/main/main_trees.h"
#include "gui/main/link_fcn_icons.h"
#include "gui/main/links_view.h"
#include "gui/main/qt_link_action_ports.h"
#include "gui/main/tree_popup_general_menu.h"
#include "gui/main/log_view.h"
#include "gui/main/priority_form.h"
#include "gui/main/radio_range_view.h"
#include "gui/main/search_panel.h"
#include "gui/main/tree_popup_menu.h"
#include "gui/main/tree_popup_wiring.h"
#include "gui/main/middle_pages.h"
#include "gui/main/qt_pass_setup_port.h"
#include "gui/main/qt_workspace_port.h"
#include "gui/main/device_tree_view.h"
#include "gui/main/tree_panel_fit.h"
#include "gui/main/tree_panels.h"
#include "gui/main/main_window_texts_apply.h"
#include "gui/main/tx_rec_grid.h"
#include "gui/main/work_panel.h"
#include "gui/devices/dali/dali_ac_config_form.h"
#include "gui/devices/dali/dali_cfg_form.h"
#include "gui/radio/com_drv_serial_setup_form.h"
#include "gui/radio/com_drv_status_form.h"

namespace {

constexpr int kKernelTimerMs = 10;

// Gives the first or the last widget of a two-part splitter a width, the other one the rest.
void SetSplitterPart(QSplitter& splitter, int index, int width) {
    QList<int> sizes = splitter.sizes();
    if (sizes.size() != 2) return;
    const int total = std::max(sizes[0] + sizes[1], width + 1);
    sizes[index] = width;
    sizes[1 - index] = total - width;
    splitter.setSizes(sizes);
}

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName("MainForm");
    TTOLKAPPSETUP& setup = AppSetupObject();
    setup.StartTimeLogAdd("MFC - start");
    if (!setup.LoadLNG(false)) {
        setup.ShowErrorMsgLNG();
        return;
    }
    ApplyMainFormStartSize(setup.MainFormStartSize, *this, false);
    setWindowTitle(QString::fromStdString(LngTextDef(nullptr, "MainForm/Caption", ProductTitleText(true))));
    statusBar_ = new TMainStatusBar(this);
    setStatusBar(statusBar_);
    shell_ = std::make_unique<TMainFormShell>(*this, *statusBar_);
    core_ = std::make_unique<TMainWindowCore>(*shell_);
    BuildLayout();
    trees_ = std::make_unique<TMainTrees>(*core_, *leftPanel_, *rightPanel_, *middle_, debugLine_);
    auto* quickSearch = new TQuickSearchPanel(*this, *core_);
    core_->SetTreeToolsPort(std::make_unique<TQtTreeToolsPort>(*trees_, *quickSearch));
    core_->TickSteps.TreeSearchPanelTick = [quickSearch] { quickSearch->Tick(); };
    core_->LinkActions = std::make_unique<TLinkActions>(*core_, *shell_);
    WireLinksView();
    BuildDevCopyGrids();
    SetQtLinkActionPorts(*core_->LinkActions, *this);
    WireCommands();
    WireLogAndRangeViews();
    WireProjectFiles();
    WireControls();
    Ctx().SetWorkspacePort(std::make_unique<QtWorkspacePort>(*this, *core_));
    Ctx().SetProjectPlacesPort(std::make_unique<TQtProjectPlacesPort>(this));
    CreateTimers();
    built_ = true;
    setup.StartTimeLogAdd("MFC - fin");
}

// Toolbar and menus, the two tree panels with their splitters around the middle pages, and
// the developer line below.
void TMainForm::BuildLayout() {
    actions_ = new TMainActions(*this);
    workPanel_ = new TWorkPanel(actions_->Action("WorkTCPActiveBtn"), *actions_->ToolBar());

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    rightSplitter_ = new QSplitter(Qt::Horizontal, central);
    rightSplitter_->setObjectName("RightSplitter");
    leftSplitter_ = new QSplitter(Qt::Horizontal, rightSplitter_);
    leftSplitter_->setObjectName("LeftSplitter");
    // Identification (34) belongs to the left top panel only, which the project and inputs trees share.
    leftPanel_ = new TTreesPanel("Left", {"ProjectTreeView", "LeftTreeView"}, true, leftSplitter_, {21, 22, 23, 31, 32, 33, 34});
    middle_ = new TMiddlePages(leftSplitter_);
    rightPanel_ = new TTreesPanel("Right", {"RightTreeView"}, false, rightSplitter_);
    // The outputs tree belongs to the links view only.
    rightPanel_->hide();
    for (QSplitter* splitter : {leftSplitter_, rightSplitter_}) splitter->setChildrenCollapsible(false);
    leftSplitter_->setStretchFactor(0, 0);
    leftSplitter_->setStretchFactor(1, 1);
    rightSplitter_->setStretchFactor(0, 1);
    rightSplitter_->setStretchFactor(1, 0);
    layout->addWidget(rightSplitter_, 1);
    debugLine_ = new TDebugLine(actions_->Action("DbgRecentFileBtn"), central);
    layout->addWidget(debugLine_);
    setCentralWidget(central);
    connect(middle_, &QTabWidget::currentChanged, this, &TMainForm::MiddlePageControlChange);
}

void TMainForm::WireCommands() {
    actions_->SetCommand("MenuFileClose", [this] { close(); });
    actions_->SetCommand("MenuNapAbout", [this] { ShowAboutForm(this); });
    core_->SetPassSetupPort(std::make_unique<TQtPassSetupPort>(*this));
    core_->KomKernel->SetSetupWindow(std::make_unique<TComSetupWindow>(this));
    core_->KomKernel->SetStatusWindow(std::make_unique<TComDrvStatusWindow>(this));
    menuCommands_ = new TMainMenuCommands(*this, *core_, *shell_, *actions_, debugLine_->FirstRouteLabel());
    menuCommands_->OnUpdateActions = [this] { UpdateActions(); };
    // A forced language (or a new one from the application setup) puts the texts on again.
    menuCommands_->Commands().OnTextsChanged = [this] { LngTextsUpdate(); };
    // The communication page is offered exactly while the debug mode is set.
    menuCommands_->Commands().OnAppSetupApplied = [this] {
        middle_->setTabVisible(middle_->indexOf(middle_->KomTab()), Ctx().appSetup.DbgMode);
        // The log may have stopped with the page.
        if (logView_) logView_->UpdateButtons();
    };
    auto* treePopup = new TTreePopupMenu(*actions_->Menu("TreePopupMenu"), *core_);
    WireTreePopupCommands(*treePopup, *core_, menuCommands_->Commands());
    core_->SetTreePopupPort(std::make_unique<TQtTreePopupPort>(*treePopup));
    WireTreeGeneralMenu(*actions_->Menu("TreeGeneralPopupMenu"), *core_, leftPanel_->TopPanel(), rightPanel_->TopPanel());
    auto identPort = std::make_unique<TQtIdentFormPort>(*core_, this);
    TQtIdentFormPort* ident = identPort.get();  // owned by the core for as long as this window lives
    core_->SetIdentFormPort(std::move(identPort));
    menuCommands_->Commands().Windows.identification = [ident] { ident->ShowIdentForm(nullptr, kIdentOpenFromMenu); };
    // While the identification window listens, its listen mode is the message layer's: the
    // search view must neither switch it off nor offer its own.
    if (TSearchPanel* search = trees_->SearchPanel())
        search->View().IdentListening = [ident] { return ident->IdentFormActive(); };
    core_->TreePopupDialogs.ShowIdentForm = [ident](TTOLKObject& channel, int32_t flags) {
        ident->ShowIdentForm(&channel, flags);
    };
    core_->TreePopupDialogs.ShowPriorityForm = [this](TTOLKElement& device, bool online, int32_t index) {
        ShowPriorityDialog(&device, online, index, this);
    };
    core_->TreePopupDialogs.ShowDaliCfgDialog = [this](TTOLKElement& device, bool online) {
        ShowDaliCfgDialog(device, this, online);
    };
    core_->TreePopupDialogs.ShowDaliAcConfigDialog = [this](TTOLKElement& device, bool online) {
        ShowDaliAcConfigDialog(device, this, online);
    };
    core_->TreePopupDialogs.ShowDevicePresetForm = [this](TTOLKElement& device) { DevicePresetDialog(this, device); };
}

void TMainForm::CreateTimers() {
    comKernelTimer_ = new QTimer(this);
    comKernelTimer_->setInterval(kKernelTimerMs);
    connect(comKernelTimer_, &QTimer::timeout, this, [this] { core_->KomKernel->AutomatTimerTimer(); });
    comKernelTimer_->start();
    snifferTimer_ = new QTimer(this);
    snifferTimer_->setInterval(kKernelTimerMs);
    connect(snifferTimer_, &QTimer::timeout, this, [this] { core_->SnifferKernel->RxTimerTimer(); });
    snifferTimer_->start();
    tolkTimer_ = new QTimer(this);
    tolkTimer_->setInterval(core_->RFKernel->ProcessTimer.Interval);
    connect(tolkTimer_, &QTimer::timeout, this, &TMainForm::TolkKernelTick);
    tolkTimer_->start();

    // Both window timers keep ticking in nested event loops; each tick looks at the core's
    // own enabled flag, which a running tick or a project load switches off.
    refreshTimer_ = new QTimer(this);
    refreshTimer_->setInterval(core_->RefreshTimer.Interval);
    connect(refreshTimer_, &QTimer::timeout, this, [this] {
        if (core_->RefreshTimer.Enabled) core_->RefreshTimerTimer();
    });
    elementsTimer_ = new QTimer(this);
    elementsTimer_->setInterval(core_->ElementsProcessTimer.Interval);
    connect(elementsTimer_, &QTimer::timeout, this, [this] {
        if (core_->ElementsProcessTimer.Enabled) core_->ElementsProcessTimerTimer();
    });
}

void TMainForm::TolkKernelTick() {
    TTOLKKernel& session = *core_->RFKernel;
    session.ProcessTimerTimer();
    if (tolkTimer_->interval() != session.ProcessTimer.Interval) tolkTimer_->setInterval(session.ProcessTimer.Interval);
}

TMainForm::~TMainForm() {
    if (!core_) return;
    for (QTimer* timer : {refreshTimer_, elementsTimer_, comKernelTimer_, snifferTimer_, tolkTimer_}) timer->stop();
    // The heard messages go with the window.
    if (logCore_) logCore_->LogClear();
    // The views first: they follow their cores, which hang on the window core.
    delete logView_;
    delete rangeView_;
    logCore_.reset();
    range_.reset();
    trees_.reset();
    // The core's notices go nowhere once the window is gone.
    if (HasCtx()) Ctx().SetWorkspacePort(std::make_unique<IWorkspacePort>());
    core_.reset();
}

TRF868ComKernel* TMainForm::ComKernel() const { return core_ ? core_->KomKernel.get() : nullptr; }
TRF868SnifferKernel* TMainForm::SnifferKernel() const { return core_ ? core_->SnifferKernel.get() : nullptr; }
TTOLKKernel* TMainForm::TolkKernel() const { return core_ ? core_->RFKernel.get() : nullptr; }

void TMainForm::UpdateActions() {
    if (!core_) return;
    TMainActionState state = core_->ActionState();
    if (menuCommands_) menuCommands_->AddToActionState(state);
    actions_->UpdateActions(state);
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shownOnce_ || !built_) return;
    shownOnce_ = true;
    FirstShow();
}

void TMainForm::FirstShow() {
    TTOLKAPPSETUP& setup = AppSetupObject();
    setup.StartTimeLogAdd("MFS - start");
    Ctx().exeVersionText = GetExeFileVersion();
    core_->UpdateTitle();
    setup.ReinitAppHint();
    ApplyMainFormStartSize(setup.MainFormStartSize, *this, true);
    LngTextsUpdate(true);
    debugLine_->FillModeCombo();
    Ctx().viewFilter.Clear();
    TCommPage& komTab = *middle_->KomTab();
    komTab.SetLogHeadings();
    core_->Layout.LogGrid = komTab.LogWidths();
    core_->LoadIni();
    ApplyLayout();
    FitTreePanels();
    komTab.ShowLogTab();
    statusBar_->SetPanelText(kStatusPanelSetup, core_->KomKernel->GetSetupString());
    {
        const QSignalBlocker quiet(middle_);
        middle_->setCurrentWidget(middle_->InfoTab());
    }
    MiddlePageControlChange();
    // Menus and buttons start in their disconnected state; the user connects the transceiver.
    core_->KomKernelStatus(*core_->KomKernel, dstClosed, 0);
    core_->ReadCommandLine();
    // The communication page follows the debug mode from the start, not only after the
    // settings dialog's first OK.
    menuCommands_->Commands().OnAppSetupApplied();
    trees_->FirstShow();
    core_->StartTimers();
    refreshTimer_->start();
    elementsTimer_->start();
    UpdateActions();
    setup.StartTimeLogAdd("MFS - end");
}

void TMainForm::ApplyLayout() {
    const TMainWindowLayout& layout = core_->Layout;
    // While the info page holds the left panel, its width waits for the panel's return.
    if (middle_->HoldsTreesPanel()) middle_->SetHeldTreesPanelWidth(layout.LeftTreesPanelWidth);
    else SetSplitterPart(*leftSplitter_, 0, layout.LeftTreesPanelWidth);
    SetSplitterPart(*rightSplitter_, 1, layout.RightTreesPanelWidth);
    middle_->KomTab()->ApplyLogWidths(layout.LogGrid);
    trees_->ApplyGridWidths();
    linksView_->ApplyWidths(layout);
    devCopyLinksIn_->Setup().iColWidth = layout.DCLinksIn;
    devCopyLinksIn_->GridColWidthUpdate(true, false);
    devCopyLinksOut_->Setup().iColWidth = layout.DCLinksOut;
    devCopyLinksOut_->GridColWidthUpdate(true, false);
}

void TMainForm::FitTreePanels() {
    const TMainWindowLayout& layout = core_->Layout;
    if (!layout.LeftTreesPanelWidthStored) {
        // While the info page holds the left panel, its width is the project tree's column.
        TDeviceTreeView* project = leftPanel_->Tree("ProjectTreeView");
        new TTreePanelFit(
            *this, *leftPanel_, *leftSplitter_, leftPanel_->Trees(),
            [this] { return middle_->HoldsTreesPanel() ? middle_->HeldTreesPanelWidth() : leftPanel_->width(); },
            [this, project](int width) {
                core_->Layout.LeftTreesPanelWidth = width;
                if (!middle_->HoldsTreesPanel()) {
                    SetSplitterPart(*leftSplitter_, 0, width);
                    return;
                }
                middle_->SetHeldTreesPanelWidth(width);
                if (project) project->setColumnWidth(0, width);
            });
    }
    if (!layout.RightTreesPanelWidthStored) {
        new TTreePanelFit(
            *this, *rightPanel_, *rightSplitter_, rightPanel_->Trees(), [this] { return rightPanel_->width(); },
            [this](int width) {
                core_->Layout.RightTreesPanelWidth = width;
                SetSplitterPart(*rightSplitter_, 1, width);
            });
    }
}

void TMainForm::StoreLayout() {
    TMainWindowLayout& layout = core_->Layout;
    // A hidden panel keeps the width it had when last shown.
    if (middle_->HoldsTreesPanel()) layout.LeftTreesPanelWidth = middle_->HeldTreesPanelWidth();
    else if (leftPanel_->isVisible()) layout.LeftTreesPanelWidth = leftPanel_->width();
    if (rightPanel_->isVisible()) layout.RightTreesPanelWidth = rightPanel_->width();
    layout.LogGrid = middle_->KomTab()->LogWidths();
    linksView_->StoreWidths(layout);
    devCopyLinksIn_->GridColWidthRead();
    layout.DCLinksIn = devCopyLinksIn_->Setup().iColWidth;
    devCopyLinksOut_->GridColWidthRead();
    layout.DCLinksOut = devCopyLinksOut_->Setup().iColWidth;
}

void TMainForm::LngTextsUpdate(bool firstShow) {
    if (!built_) return;
    // The table's controls all exist (a test walks them); a missing one is skipped.
    ApplyMainWindowTexts(*this, firstShow);
    // While connected the connect button offers the disconnection, in the new language too.
    const char* connectKey = core_->ComOpened ? "MainMenu/Communication/Disconnect" : "MainMenu/Communication/Connect";
    core_->Controls.ToolConnectCaption = LngText(nullptr, connectKey);
    actions_->Action("ToolConnect")->setText(QString::fromStdString(core_->Controls.ToolConnectCaption));
    // The setup button's list of connections, as a submenu of the communication menu.
    actions_->Action("DrvSetupPopupMenu")
        ->setText(QString::fromStdString(LngText(nullptr, "MainMenu/Communication/SetupHistory")));
    // The manuals follow the language; no device copy engine is ever made, so none is asked.
    menuCommands_->HelpFilesUpdate();
}

// The device-copy page's grids of incoming and outgoing links; their widths are kept in the
// settings file although the page is never shown.
void TMainForm::BuildDevCopyGrids() {
    QWidget* page = middle_->DevCopyTab();
    devCopyLinksIn_ = new TTxRecGrid("DevCopyLinksInGrid", page);
    devCopyLinksOut_ = new TTxRecGrid("DevCopyLinksOutGrid", page);
    for (TTxRecGrid* grid : {devCopyLinksIn_, devCopyLinksOut_}) {
        page->layout()->addWidget(grid);
        grid->AssignFcnIcons(LinkFcnIcons());
    }
    devCopyLinksIn_->GridInit(TTOLKTxRecGridSetup::kModeDevCopyIn, -1, true, true);
    devCopyLinksOut_->GridInit(TTOLKTxRecGridSetup::kModeDevCopyOut, -1, true, true);
}

void TMainForm::MiddlePageControlChange() {
    if (core_) core_->MiddlePageControlChange(middle_->PageMode(middle_->currentWidget()));
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (core_) core_->FormResize();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    if (built_ && shownOnce_ && !closed_) {
        if (!core_->FormCloseQuery()) {
            event->ignore();
            return;
        }
        closed_ = true;
        StoreMainFormStartSize(AppSetupObject().MainFormStartSize, *this);
        StoreLayout();
        core_->FormClose();
        setAcceptDrops(false);
    }
    QMainWindow::closeEvent(event);
    if (event->isAccepted()) emit Closed();
}

// The links page and its fills, which the window core runs when the view or a tree selection changes.
void TMainForm::WireLinksView() {
    linksView_ = new TLinksView(*core_, middle_->VazbyTab());
    middle_->VazbyTab()->layout()->addWidget(linksView_);
    TTreeViewSteps& steps = core_->ViewSteps;
    steps.VazbyGridsArrange = [this](bool reverse) { linksView_->GridsArrange(reverse); };
    steps.VazbyHeadUpdate = [this] { linksView_->HeadUpdate(); };
    steps.VazbyGridUpdate = [this] { linksView_->GridUpdate(); };
    steps.VazbyZpetGridUpdate = [this](bool) { linksView_->ZpetGridUpdate(); };
    steps.VazbyToolRefresh = [this] { linksView_->ToolRefresh(false); };
    core_->ProjectViewSteps.Add("links", [this] { linksView_->GridsClear(true, false); }, nullptr);
    core_->SetLinksGroupMenuPort(LinksGroupMenuPort(*linksView_));
    // The view's commands run the link actions, which ask the view back for its rows.
    core_->VazbyAkce = [this](uint32_t action, TEIOClass* input, TTOLKTxRec* record, TEIOClass* output) {
        core_->LinkActions->VazbyAkce(action, input, record, output);
    };
    TLinkActionPorts& linkPorts = core_->LinkActions->Ports;
    linkPorts.SetLinksCaption = [this](const std::string& caption) { linksView_->SetLinksCaption(caption); };
    linkPorts.ZpetGridCurrentTexts = [this] { return linksView_->ZpetCurrentTexts(); };
    linkPorts.ZpetGridSelect = [this](int32_t txID, int32_t ownerID, int32_t address) {
        linksView_->ZpetSelect(txID, ownerID, address);
    };
}

void TMainForm::WireLogAndRangeViews() {
    TCommPage& komTab = *middle_->KomTab();
    logCore_ = std::make_unique<TLogViewCore>(*core_);
    logView_ = new TLogView(*logCore_, *komTab.LogGrid()->parentWidget(), *komTab.LogGrid(), *komTab.TextLog());
    logView_->TransceiverOpen = [this] { return core_->KomKernel->Opened(); };
    logView_->Connect = [this] { menuCommands_->Commands().ToolConnectClick(); };
    logView_->ShowRawFrame = [this](const std::string& frame) { statusBar_->SetPanelText(kStatusPanelLog, frame); };
    logCore_->SetFilterFormPort(std::make_unique<TQtLogFilterFormPort>(*this));
    debugLine_->installEventFilter(this);

    range_ = std::make_unique<TRadioRange>(*core_);
    rangeView_ = new TRadioRangeView(*core_, *range_, middle_->DosahTab());
    middle_->DosahTab()->layout()->addWidget(rangeView_);
    core_->ViewSteps.DosahViewUpdate = [this](bool) { rangeView_->ViewUpdate(); };
    // The tree popup's route and range items read the slots and use the view's add button.
    core_->TreePopupRange.SlotIDs = [this] {
        std::array<int32_t, 5> ids{};
        for (int slot = 0; slot < 5; ++slot) ids[static_cast<size_t>(slot)] = range_->SlotID(slot);
        return ids;
    };
    core_->TreePopupRange.DosahRF4AddBtn = [this](bool withRoute) { range_->DosahRF4AddBtn(withRoute); };
}
