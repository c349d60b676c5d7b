/*
 * Runs the DALI configuration dialog around one TDALISEARCH engine, which exists from the first
 * show until the dialog closes. FormShow creates the engine and attaches the pages to it; from
 * then on a timer steps it, and UpdateControls carries its state to the search panel and the
 * pages. The engine reports back through the form as its View, for progress, log lines, reports
 * and the address marks. User actions go to the engine and are followed by a refresh. FormClose
 * takes the same links apart in order: the engine is stopped, the pages are detached, and then it
 * is destroyed.
 */
#include "gui/devices/dali/dali_cfg_form.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSizePolicy>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <string>

#include "core/devices/dali/dali_cfg_frame.h"
#include "core/devices/dali/dali_search.h"
#include "core/devices/dali/dali_search_controls.h"
#include "core/devices/dali_ac_state_text.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "gui/common/bgr_color.h"
#include "gui/common/shape_widget.h"
#include "gui/devices/dali/dali_address_panel.h"
#include "gui/devices/dali/dali_debug_pages.h"
#include "gui/devices/dali/dali_groups_page.h"
#include "gui/devices/dali/dali_lamp_page.h"
#include "gui/devices/dali/dali_lamp_edit_form.h"
#include "gui/devices/dali/dali_raw_cmd_page.h"
#include "gui/devices/dali/dali_report_panel.h"
#include "gui/devices/dali/dali_search_group.h"
#include "gui/devices/dali/qt_dali_lamp_dialogs.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Five engine steps a second. The same figure is handed to the engine as the time that has passed.
constexpr int kTickMs = 200;
// Four rows of marks leave room for the reconnect banner beside them.
constexpr int kMarkColumns = 16;
constexpr int kLogLines = 2000;
constexpr int kPagesMinHeight = 220;
constexpr int kProgressLabelWidth = 120;
constexpr int kReopenPanelWidth = 220;
constexpr int kDebugWidth = 900;
constexpr int kLogMemoWidth = 360;
constexpr int kLogMemoMargin = 10;
// The debug functions that widen the dialog on a double click of the button row.
constexpr uint32_t kDbgWideMask = 258;
// The controller state text: heading, raw bytes, flags, driver, device address, lamp errors.
constexpr uint32_t kAcStateFlags = 95;
// The advance menu's developer items need a driver of this version.
constexpr uint32_t kDiagDriverVersion = 0x400;
// Colours of the search panel ($00BBGGRR): sky blue, and red while the gateway is out of reach.
constexpr uint32_t kPanelSkyBlue = 0xF0CAA6;
constexpr uint32_t kPanelLost = 0x0000FF;
// Colours of the progress bar while paused and after an unanswered wait.
constexpr uint32_t kBarPaused = 0x00D7FF;
constexpr uint32_t kBarError = 0x0000FF;

void SetBackground(QWidget& w, uint32_t bgr) {
    QPalette p = w.palette();
    p.setColor(QPalette::Window, BgrToQColor(bgr));
    w.setPalette(p);
}

}  // namespace

// Builds the widgets and their connections only. There is no engine yet, so the callbacks that may
// need one test for it, and the texts are still empty until FormShow.
TDaliCfgForm::TDaliCfgForm(QWidget* owner, TTOLKElement& element, bool online)
    : QDialog(owner), Prvek(&element), Online(online) {
    setObjectName("DaliCfgForm");
    auto* layout = new QVBoxLayout(this);
    BuildSearchPanel();
    layout->addWidget(SensPanel);
    BuildPages();
    layout->addWidget(StredPanel, 1);
    ZkratkyLAbel = new QLabel(this);
    ZkratkyLAbel->setObjectName("ZkratkyLAbel");
    ZkratkyLAbel->setWordWrap(true);
    layout->addWidget(ZkratkyLAbel);

    BtnsPanel = new QWidget(this);
    BtnsPanel->setObjectName("BtnsPanel");
    BtnsPanel->installEventFilter(this);
    auto* buttons = new QHBoxLayout(BtnsPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    OKButton = new QPushButton(BtnsPanel);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TDaliCfgForm::OKButtonClick);
    buttons->addWidget(OKButton);
    layout->addWidget(BtnsPanel);

    // The report panel is a child of the dialog itself and stands outside the layout. It can
    // therefore stay usable while the rows below it are disabled, but it has to be centred by
    // hand.
    SearchMsgPanel = new TDaliReportPanel(this);
    SearchMsgPanel->OnButton = [this](int32_t tag) {
        if (DaliSearch_) DaliCfgReportClick(*DaliSearch_, tag);
        UpdateControls();
    };
    AutomatTimer = new QTimer(this);
    AutomatTimer->setObjectName("AutomatTimer");
    AutomatTimer->setInterval(kTickMs);
    connect(AutomatTimer, &QTimer::timeout, this, &TDaliCfgForm::AutomatTimerTimer);
}

// Covers a dialog destroyed without having been closed through done(). The engine is a member and
// outlives this body, so its pointers back to the form and the lamp dialogs are cleared first.
// After a normal close there is no engine left here.
TDaliCfgForm::~TDaliCfgForm() {
    AutomatTimer->stop();
    if (DaliSearch_) {
        DaliSearch_->View = nullptr;
        DaliSearch_->LampDialogs = nullptr;
    }
}

void TDaliCfgForm::BuildSearchPanel() {
    SensPanel = new QFrame(this);
    SensPanel->setObjectName("SensPanel");
    // Needed for the palette colour to be painted at all; UpdateControls later switches it between
    // blue and red.
    SensPanel->setAutoFillBackground(true);
    SetBackground(*SensPanel, kPanelSkyBlue);
    auto* panel = new QVBoxLayout(SensPanel);
    SearchGroup = new TDaliSearchGroup(SensPanel);
    SearchGroup->OnAction = [this](int32_t tag) { SearchBtnClick(tag); };
    panel->addWidget(SearchGroup);
    QVBoxLayout* body = SearchGroup->Body();

    auto* progress = new QHBoxLayout;
    SearchProgress = new QProgressBar(SearchGroup);
    SearchProgress->setObjectName("SearchProgress");
    SearchProgress->setRange(0, 64);
    SearchProgress->setTextVisible(false);
    progress->addWidget(SearchProgress, 1);
    SearchProgressLAbel = new QLabel(SearchGroup);
    SearchProgressLAbel->setObjectName("SearchProgressLAbel");
    SearchProgressLAbel->setMinimumWidth(kProgressLabelWidth);
    progress->addWidget(SearchProgressLAbel);
    // A hidden progress keeps its room: the marks below stay where the installer saw them.
    for (QWidget* w : {static_cast<QWidget*>(SearchProgress), static_cast<QWidget*>(SearchProgressLAbel)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    body->addLayout(progress);

    auto* marks = new QHBoxLayout;
    DrvReopenPanel = new QWidget(SearchGroup);
    DrvReopenPanel->setObjectName("DrvReopenPanel");
    DrvReopenPanel->setFixedWidth(kReopenPanelWidth);
    auto* reopen = new QVBoxLayout(DrvReopenPanel);
    reopen->setContentsMargins(0, 0, 0, 0);
    DrvReopenLabel = new QLabel(DrvReopenPanel);
    DrvReopenLabel->setObjectName("DrvReopenLabel");
    DrvReopenLabel->setWordWrap(true);
    reopen->addWidget(DrvReopenLabel);
    DrvReopenBtn = new QPushButton(DrvReopenPanel);
    DrvReopenBtn->setObjectName("DrvReopenBtn");
    // Buttons in a dialog are auto-default, and one with the focus would take over the Enter key
    // from OK.
    DrvReopenBtn->setAutoDefault(false);
    connect(DrvReopenBtn, &QPushButton::clicked, this, &TDaliCfgForm::DrvReopenBtnClick);
    reopen->addWidget(DrvReopenBtn);
    DrvReopenPanel->hide();
    marks->addWidget(DrvReopenPanel);
    SearchAddrUsedPanel = new TDaliAddressPanel(kMarkColumns, SearchGroup);
    // GroupsPage is made later, in BuildPages. The callback reads the member when a mark is
    // clicked, by which time it is set. The menu opens at the lower left corner of the mark.
    SearchAddrUsedPanel->OnMarkClick = [this](int32_t lamp, ShapeWidget& mark) {
        GroupsPage->OpenLampMenu(lamp, mark.mapToGlobal(QPoint(0, mark.height())));
    };
    marks->addWidget(SearchAddrUsedPanel);
    marks->addStretch(1);
    body->addLayout(marks);

    // The pairs hold the addresses of the label members, so the loop can both create each label
    // and store it. They start hidden, and ShowDebugLines uses their visibility to decide whether
    // to compose their texts.
    for (auto [label, name] : {std::pair{&DebugStateLabel, "DebugStateLabel"},
                               std::pair{&DbgPerVarChangedLabel, "DbgPerVarChangedLabel"},
                               std::pair{&DbgDaliACState, "DbgDaliACState"}}) {
        *label = new QLabel(SearchGroup);
        (*label)->setObjectName(name);
        (*label)->setTextInteractionFlags(Qt::TextSelectableByMouse);
        (*label)->hide();
        body->addWidget(*label);
    }
}

// Sets the caller's page member and adds a tab without a caption; FillTexts supplies the captions,
// finding each tab by its page and not by a fixed index.
int32_t TDaliCfgForm::AddPage(QWidget*& page, const char* name) {
    page = new QWidget(PageControl);
    page->setObjectName(name);
    return PageControl->addTab(page, QString());
}

void TDaliCfgForm::BuildPages() {
    StredPanel = new QWidget(this);
    StredPanel->setObjectName("StredPanel");
    auto* middle = new QHBoxLayout(StredPanel);
    middle->setContentsMargins(0, 0, 0, 0);
    PageControl = new QTabWidget(StredPanel);
    PageControl->setObjectName("PageControl");
    PageControl->setMinimumHeight(kPagesMinHeight);
    middle->addWidget(PageControl);
    // The groups, lamp, command and developer pages fill their places.
    AddPage(tsGroups, "tsGroups");
    AddPage(tsSvetlo, "tsSvetlo");
    AddPage(tsDaliCmd, "tsDaliCmd");
    AddPage(tsDbgRCache, "tsDbgRCache");
    AddPage(tsDbgLamps, "tsDbgLamps");
    AddPage(tsDaliDiag, "tsDaliDiag");
    auto* groups = new QVBoxLayout(tsGroups);
    groups->setContentsMargins(0, 0, 0, 0);
    GroupsPage = new TDaliGroupsPage(tsGroups);
    GroupsPage->OnAction = [this] { UpdateControls(); };
    groups->addWidget(GroupsPage);
    // The lamp page takes the room the other pages give the dialog; it does not make it taller.
    tsSvetlo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* lamps = new QVBoxLayout(tsSvetlo);
    lamps->setContentsMargins(0, 0, 0, 0);
    LampPage = new TDaliLampPage(tsSvetlo);
    lamps->addWidget(LampPage);
    LampPage->OnAction = [this] { UpdateControls(); };
    // Lists and lamp tree are kept in step by two callbacks: the lamp page asks the groups page to
    // refresh its lists, and the groups page answers through OnListsRefreshed, which updates the
    // tree. A refresh started elsewhere reaches the tree by the same way.
    LampPage->OnRefreshLists = [this] { GroupsPage->RefreshGroupLists(); };
    LampPage->OnLampMenu = [this](int32_t lamp, const QPoint& at) { GroupsPage->OpenLampMenu(lamp, at); };
    LampPage->OnGroupMenu = [this](int32_t group, const QPoint& at) {
        // The menu is prepared for the group before it is opened, as the same menu object serves
        // all groups.
        GroupsPage->GroupPopupMenuPopup(group);
        GroupsPage->GroupPopupMenu->popup(at);
    };
    GroupsPage->OnListsRefreshed = [this] { LampPage->UpdateLampTree(); };
    DebugPages = std::make_unique<TDaliDebugPages>(tsDbgRCache, tsDbgLamps, tsDaliDiag);
    DebugPages->OnShowLog = [this] { ShowLogMemo(); };
    DebugPages->OnLampsChanged = [this] { DrawAddressPanel(TDaliPanelMode::LampState); };
    auto* cmd = new QVBoxLayout(tsDaliCmd);
    RawCmdPage = new TDaliRawCmdPage(tsDaliCmd);
    cmd->addWidget(RawCmdPage);
    // The engine's log of commands and replies stands beside the pages once a developer asks for it.
    logMemo = new QPlainTextEdit(StredPanel);
    logMemo->setObjectName("logMemo");
    logMemo->setReadOnly(true);
    // Beyond this number the oldest lines drop out, so a long session does not make the log grow
    // without end.
    logMemo->setMaximumBlockCount(kLogLines);
    logMemo->setMinimumWidth(kLogMemoWidth);
    // In a scrolling text widget the mouse events go to the viewport, so the filter has to sit
    // there to see the double click.
    logMemo->viewport()->installEventFilter(this);
    logMemo->hide();
    middle->addWidget(logMemo);
}

void TDaliCfgForm::ShowLogMemo() {
    DbgPerVarChangedLabel->show();
    // A log already in place ends the call; otherwise each request would widen the dialog once
    // more.
    if (!logMemo->isHidden()) return;
    logMemo->show();
    // The dialog grows by 360 + 10 = 370 pixels, so the log does not take its room from the pages.
    resize(width() + logMemo->minimumWidth() + kLogMemoMargin, height());
}

void TDaliCfgForm::setVisible(bool visible) {
    // Filled once, before the first show lays the dialog out around its texts.
    if (visible && !shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::setVisible(visible);
    // Centred after the base class has shown the dialog, when its size is settled. A report may
    // already have been raised during FormShow.
    if (visible && SearchMsgPanel->isVisible()) SearchMsgPanel->Centre();
}

// The order matters: texts, engine, links to the engine, then the first refresh of lists, marks
// and controls, and the timer last, so that no step runs on a half-connected dialog.
void TDaliCfgForm::FormShow() {
    PageControl->setCurrentIndex(PageControl->indexOf(tsGroups));
    PageControl->setTabVisible(PageControl->indexOf(tsSvetlo), true);
    PageControl->setTabVisible(PageControl->indexOf(tsDaliCmd), GetDbgMode() != 0);
    for (QWidget* page : {tsDbgRCache, tsDbgLamps, tsDaliDiag}) PageControl->setTabVisible(PageControl->indexOf(page), DbgFcnOn());
    DbgDaliACState->setVisible(DbgFcnOn());
    FillTexts();

    DaliSearch_ = std::make_unique<TDALISEARCH>(Prvek, Online);
    lampDialogs_ = std::make_unique<TQtDaliLampDialogs>(this);
    // The lamp editor is passed in as a callback, which gives the editor this form as its owner.
    lampDialogs_->LampEditor = [this](TTOLKObject* acObject, TDALISEARCH& engine, int32_t lamp, uint32_t cmd) {
        ShowDaliLampEditDialog(this, acObject, engine, lamp, cmd);
    };
    // The view and the lamp dialogs are set before the state is, so the engine has somewhere to
    // report from its first state on.
    DaliSearch_->View = this;
    DaliSearch_->LampDialogs = lampDialogs_.get();
    DaliSearch_->SetSearchState(0);
    DaliACObject = DaliSearch_->DaliACObject;
    // Each page keeps a plain pointer to the engine, which the form owns. FormClose has to
    // withdraw these pointers before the engine goes.
    GroupsPage->Attach(DaliSearch_.get(), Online);
    // Offline nothing is sent: the command pages get no engine.
    RawCmdPage->Attach(Online ? DaliSearch_.get() : nullptr);
    DebugPages->Attach(Online ? DaliSearch_.get() : nullptr);
    LampPage->Attach(DaliSearch_.get(), Online);
    GroupsPage->RefreshChannelHeaders(true);
    GroupsPage->RefreshGroupLists();
    DrawAddressPanel(TDaliPanelMode::LampState);
    UpdateControls();
    // As wide as the search panel with its reconnect banner, online or not, so that the banner
    // finds its room. Offline nothing is sent: no search panel, and the dialog is shorter by its
    // height.
    const bool banner = DrvReopenPanel->isVisibleTo(SearchGroup);
    DrvReopenPanel->show();
    StredPanel->setMinimumWidth(SensPanel->sizeHint().width());
    DrvReopenPanel->setVisible(banner);
    SensPanel->setVisible(Online);
    // Without a DALI object the engine has nothing to step.
    if (DaliACObject) {
        // Tells AutomatTimerTimer that it may start the timer again after a step; the timer's own
        // state cannot tell, as it is stopped during each step.
        engineTickOn_ = true;
        AutomatTimer->start();
    }
}

void TDaliCfgForm::FillTexts() {
    const LanguageDocument* lng = Lng();
    setWindowTitle(Q(LngText(lng, "DALIConfig/Title") + " " + Prvek->Nazev(63, false, false, false)));
    OKButton->setText(Q(LngText(lng, "Buttons/OK")));
    ZkratkyLAbel->setText(Q("CG = " + LngText(lng, "DALIConfig/CGdesc") + "; AC = " + LngText(lng, "DALIConfig/ACdesc") +
                            "; A0-A63 = " + LngText(lng, "DALIConfig/SAdesc") + "; G0-G15 = " +
                            LngText(lng, "DALIConfig/GRdesc") + "."));
    PageControl->setTabText(PageControl->indexOf(tsGroups), Q(LngText(lng, "DALIConfig/tsGroup")));
    PageControl->setTabText(PageControl->indexOf(tsSvetlo), Q(LngText(lng, "DALIConfig/tsLamp")));
    PageControl->setTabText(PageControl->indexOf(tsDaliCmd), Q(LngText(lng, "DALIConfig/tsDaliCmd")));
    PageControl->setTabText(PageControl->indexOf(tsDbgRCache), Q(LngText(lng, "DALIConfig/tsDbgRCache")));
    PageControl->setTabText(PageControl->indexOf(tsDbgLamps), Q(LngText(lng, "DALIConfig/tsDbgLamps")));
    PageControl->setTabText(PageControl->indexOf(tsDaliDiag), Q(LngText(lng, "DALIConfig/tsDaliDiag")));
    GroupsPage->SetTexts(lng);
    RawCmdPage->SetTexts(lng);
    DebugPages->SetTexts(lng);
    LampPage->SetTexts(lng);
}

// A hidden progress returns early and keeps its last range and text until it is shown again.
void TDaliCfgForm::ShowProgress(const TDaliProgressView& view) {
    SearchProgress->setVisible(view.visible);
    SearchProgressLAbel->setVisible(view.visible);
    if (!view.visible) return;
    // The upper end is raised to the lower one if the engine gives an inverted range, which also
    // keeps the clamp below valid.
    SearchProgress->setRange(view.min, std::max(view.min, view.max));
    // QProgressBar ignores a value outside its range, which would leave the old position standing.
    // Clamped, a position of 70 in the range 0 to 64 shows a full bar.
    SearchProgress->setValue(std::clamp(view.position, SearchProgress->minimum(), SearchProgress->maximum()));
    SearchProgressLAbel->setText(Q(view.label));
    QPalette p = SearchProgress->palette();
    // Taken from the dialog and not from the bar, whose own highlight may still be the paused or
    // error colour.
    const QColor normal = palette().color(QPalette::Highlight);
    const QColor look = view.state == TDaliBarState::Error    ? BgrToQColor(kBarError)
                        : view.state == TDaliBarState::Paused ? BgrToQColor(kBarPaused)
                                                              : normal;
    // The palette is set only when the colour differs, which spares a repaint at each progress
    // report.
    if (p.color(QPalette::Highlight) != look) {
        p.setColor(QPalette::Highlight, look);
        SearchProgress->setPalette(p);
    }
}

void TDaliCfgForm::Log(const std::string& text) { logMemo->appendPlainText(Q(text)); }

// Does nothing without an engine, so callbacks from the pages may call it at any time.
void TDaliCfgForm::DrawAddressPanel(TDaliPanelMode mode) {
    if (DaliSearch_) SearchAddrUsedPanel->UpdateAddrPanel(*DaliSearch_, kMarkColumns, mode);
}

void TDaliCfgForm::ShowReport(bool aModal, const std::string& sText, const std::string&, const std::string& sButton1,
                              const std::string& sButton2, const std::string& sButton3) {
    SearchMsgPanel->ShowReport(sText, {sButton1, sButton2, sButton3});
    // A modal report with text locks the search panel, the pages and the button row until it is
    // answered. An empty text or a report that is not modal unlocks them.
    const bool rest = sText.empty() || !aModal;
    for (QWidget* w : {BtnsPanel, StredPanel, static_cast<QWidget*>(SensPanel)}) w->setEnabled(rest);
}

void TDaliCfgForm::AutomatTimerTimer() {
    if (!DaliSearch_) return;
    // A step may open a modal dialog: no second step meanwhile.
    AutomatTimer->stop();
    try {
        // The engine gets the nominal interval, not the measured time: a delayed tick still counts
        // as 200 ms.
        DaliSearch_->TimeProcess(static_cast<uint32_t>(AutomatTimer->interval()));
        if (DaliSearch_->LampsChanged) {
            // Cleared before the lists are refreshed, so that a change raised during the refresh
            // is kept for the next tick.
            DaliSearch_->LampsChanged = false;
            GroupsPage->RefreshGroupLists();
        }
        ShowDebugLines();
        UpdateControls();
    } catch (const std::exception& e) {
        // An exception must not leave the slot, since Qt's event loop does not expect one. It goes
        // to the log, and the next tick tries again.
        Log(e.what());
    }
    // A close during the step clears engineTickOn_, and the timer then stays off.
    if (engineTickOn_ && DaliSearch_) AutomatTimer->start();
}

// Needs an engine; the tick has checked for it. Texts are composed just for labels that are
// switched on, as this runs at every tick.
void TDaliCfgForm::ShowDebugLines() {
    const TDALISEARCH& e = *DaliSearch_;
    if (DaliACObject && DbgDaliACState->isVisibleTo(this)) DbgDaliACState->setText(Q(DaliAcStateStr(DaliACObject, kAcStateFlags)));
    if (DebugStateLabel->isVisibleTo(this)) {
        const auto hex = [](int32_t v, int32_t digits) { return IntToHexStrAnsi(static_cast<uint32_t>(v), digits); };
        DebugStateLabel->setText(Q("AState/SearchAState/SearchIndex/ShortA/LastRx:  " + hex(e.AState, 4) + " / " +
                                   hex(e.SearchAState, 2) + " / " + hex(e.SearchINDEX, 2) + " / " + hex(e.SearchSHORT, 2) +
                                   " / " + e.LastRxSlaveState));
    }
    // The second word is written first, so the two 32-bit words read as one 64-bit number: a 1 in
    // word 0 alone gives fifteen zeros and a 1.
    if (DbgPerVarChangedLabel->isVisibleTo(this))
        DbgPerVarChangedLabel->setText(Q("PerVarChanged: 0x" + IntToHexStrAnsi(e.SearchPerVarChanged[1], 8) +
                                         IntToHexStrAnsi(e.SearchPerVarChanged[0], 8)));
}

// Called after every tick and every user action, so costly or visible changes are made only on a
// difference: the search texts, the cursor and the banner each compare with what is shown now.
void TDaliCfgForm::UpdateControls() {
    if (!DaliSearch_) return;
    // Set up on the first refresh, and again once the driver read from the device answers the
    // address-cache question otherwise than the engine assumed before (no search is offered
    // until then).
    const bool addressCache = DaliSearch_->isDaliDrvWithRCache();
    if (!SearchGroup->TextsSet() || SearchGroup->WithAddressCache() != addressCache) SearchGroup->SetTexts(Lng(), addressCache);
    DaliSearch_->GetControlAvailable(0, true, true);
    const TDaliSearchState s = DaliSearchControlWord(*DaliSearch_);
    // The cursor is touched only when the busy state turns, not at each tick.
    if (s.busy != busyCursor_) {
        busyCursor_ = s.busy;
        if (s.busy) setCursor(Qt::WaitCursor);
        else unsetCursor();
    }
    const bool lost = (s.word & kDaliSearchConnectionLost) != 0;
    const LanguageDocument* lng = Lng();
    // A missing DALI channel goes before a lost connection in the text. The button depends on the
    // lost connection alone, so with no channel and no loss the banner shows just its text.
    if (s.noChannel) {
        DrvReopenLabel->setText(Q(LngText(lng, "DALIConfig/NoDaliObject")));
    } else if (lost) {
        // The engine says which link to restore, and label and button follow it together: either
        // the interface or the device.
        const bool rfi = s.reconnect == TDaliReconnect::Interface;
        DrvReopenLabel->setText(Q(LngText(lng, rfi ? "Base/State/ComRFILost" : "Base/State/ComDeviceLost")));
        DrvReopenBtn->setText(Q(LngText(lng, rfi ? "Base/State/ComTryConnectRFI" : "Base/State/ComTryConnectToDevice")));
    }
    DrvReopenBtn->setVisible(lost);
    // Equality here means a difference: isHidden() is true for a hidden banner while the right
    // side is true for a wanted one. Hidden and wanted, or shown and not wanted, are the two cases
    // that need a switch.
    if (DrvReopenPanel->isHidden() == (lost || s.noChannel)) {
        DrvReopenPanel->setVisible(lost || s.noChannel);
        SetBackground(*SensPanel, lost ? kPanelLost : kPanelSkyBlue);
    }
    SearchGroup->Apply(DaliSearchLook(s.word));
    DebugPages->Refresh(*DaliSearch_);
    RawCmdPage->Refresh();
    GroupsPage->UpdateShortPanel();
    LampPage->FillLampStateGrid();
}

// The advance button opens a menu and sends nothing itself; the other tags go straight to the
// engine as actions. Lists and controls are refreshed either way.
void TDaliCfgForm::SearchBtnClick(int32_t tag) {
    if (!DaliSearch_) return;
    if (tag == dscAdvance) {
        // Two conditions for the developer items: a debug mode or function is on, and the driver
        // version is 0x400 or higher.
        SearchGroup->ShowAdvanceMenu((DbgModeOn() || DbgFcnOn()) && DaliSearch_->DaliDrvVersion >= kDiagDriverVersion);
    } else {
        DaliSearch_->ControlAction(tag);
    }
    GroupsPage->RefreshGroupLists();
    UpdateControls();
}

void TDaliCfgForm::DrvReopenBtnClick() {
    if (!DaliSearch_) return;
    DaliCfgReconnect(*DaliSearch_);
    UpdateControls();
}

void TDaliCfgForm::BtnsPanelDblClick() {
    // The lists and the lamp tree are made afresh from the engine's lamps.
    GroupsPage->RefreshGroupLists();
    // The refresh above works for everyone; what follows is for the debug functions in the mask.
    if (!DbgFcnTest(kDbgWideMask)) return;
    // Widens a narrow dialog to 900 pixels and leaves a wider one as it is.
    resize(std::max(width(), kDebugWidth), height());
    DebugStateLabel->show();
    DbgPerVarChangedLabel->show();
    PageControl->setTabVisible(PageControl->indexOf(tsGroups), true);
    PageControl->setTabVisible(PageControl->indexOf(tsDaliCmd), true);
}

void TDaliCfgForm::OKButtonClick() {
    // The lamps are stored before accept(), because accept() leads through done() to FormClose,
    // which destroys the engine that holds them.
    if (DaliSearch_) DaliCfgStoreLamps(*DaliSearch_);
    accept();
}

void TDaliCfgForm::done(int result) {
    // OK, Cancel and the window's close button all end up here, and a second call during or after
    // the first must not tear down the engine again. The flag is not reset: each opening needs a
    // new form.
    if (closing_) return;
    closing_ = true;
    FormClose();
    QDialog::done(result);
}

// Without an engine there is nothing to undo, which is the case for a dialog closed before it was
// ever shown.
void TDaliCfgForm::FormClose() {
    if (!DaliSearch_) return;
    if (Online) {
        OKButton->setEnabled(false);
        // The whole dialog is locked while the engine is being stopped, so no click can start a
        // new action meanwhile.
        setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The callback leaves it to the stopping routine when the ticks end. Until it is called,
        // the timer may still step the engine.
        DaliCfgStopOnClose(*DaliSearch_, [this] {
            engineTickOn_ = false;
            AutomatTimer->stop();
        });
        QApplication::restoreOverrideCursor();
    }
    // Repeated for the offline case, where the block above is skipped although the timer may run.
    engineTickOn_ = false;
    AutomatTimer->stop();
    DaliSearch_->View = nullptr;
    DaliSearch_->LampDialogs = nullptr;
    // The pages let go of the engine before it is destroyed below; the other way round they would
    // hold a pointer to freed memory.
    GroupsPage->Attach(nullptr, Online);
    RawCmdPage->Attach(nullptr);
    DebugPages->Attach(nullptr);
    LampPage->Attach(nullptr, Online);
    DaliSearch_.reset();
    busyCursor_ = false;
    // Closing can interrupt a busy state, and no later UpdateControls would take the wait cursor
    // back, as it returns without an engine.
    unsetCursor();
}

bool TDaliCfgForm::eventFilter(QObject* watched, QEvent* event) {
    // The double click is acted on and then passed on as usual, unlike the one on the log.
    if (watched == BtnsPanel && event->type() == QEvent::MouseButtonDblClick) BtnsPanelDblClick();
    // A double click on the log clears it.
    if (event->type() == QEvent::MouseButtonDblClick && logMemo && watched->parent() == logMemo) {
        logMemo->clear();
        // Swallowed, so that the text widget does not also treat the double click as selecting a
        // word.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TDaliCfgForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // No layout moves the report panel, so it has to follow the new size here.
    if (SearchMsgPanel->isVisible()) SearchMsgPanel->Centre();
}

const LanguageDocument* TDaliCfgForm::Lng() const { return Prvek->lngSoubor; }

// The form lives on the stack for one modal run, so its engine and its links are gone on return.
// Escape and the window's close button count as Cancel, and lamps are stored only by way of OK.
int32_t ShowDaliCfgDialog(TTOLKElement& Prvek, QWidget* AOwner, bool Online) {
    TDaliCfgForm form(AOwner, Prvek, Online);
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
