/*
 * A modal dialog that lets the user search for DALI lamps, assign them to groups and test them,
 * acting as the face of a separate engine that does the work. The engine is stepped by a timer and
 * answers through four callbacks, which update the progress bar, the log, the group lists and the
 * buttons. Button states are not kept in the form: they are asked from the engine again after
 * steps, clicks and focus changes. The first show loads the engine and starts the timer; closing
 * runs once through done(), which stops the timer before the engine's closing sequence.
 */
#include "gui/devices/dali/dali_cfg_form_old.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSizePolicy>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

#include "core/devices/dali/dali_old_engine.h"
#include "core/devices/dali/dali_old_form_actions.h"
#include "core/devices/dali/dali_old_lamp_views.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/platform/clock.h"
#include "gui/common/bgr_color.h"

namespace {

// Reads the bytes as UTF-8, which is how QString converts a std::string.
QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr int kLogLines = 2000;
constexpr int kProgressLabelWidth = 120;
constexpr int kPagesMinHeight = 300;
constexpr int kDebugWidth = 900;
// The debug functions that widen the dialog on a double click of the button row.
constexpr uint32_t kDbgWideMask = 0x102;
// The lamp page is a service page: a debug mode or this debug-function bit shows it.
constexpr uint32_t kDbgLampPage = 0x100;
// Colours of the progress bar while paused and in error ($00BBGGRR).
constexpr uint32_t kBarPaused = 0x00D7FF;
// The low byte is red, so 0x0000FF is pure red, while 0x00D7FF above is red FF with green D7 and
// no blue, a yellow.
constexpr uint32_t kBarError = 0x0000FF;

}  // namespace

TDaliCfgFormOld::TDaliCfgFormOld(QWidget* owner, TTOLKElement& element, bool online)
    : QDialog(owner), Prvek(&element), Online(online) {
    setObjectName("DaliCfgFormOld");
    // The engine is made before the widgets because handlers connected below dereference it. Its
    // callbacks in turn use widgets that do not exist yet, so nothing in this constructor may make
    // the engine report.
    engine_ = std::make_unique<TDaliOldEngine>(Prvek, Online);
    engine_->OnProgress = [this](const TDaliProgressView& v) { ShowProgress(v); };
    engine_->OnLog = [this](const std::string& t) { Log(t); };
    engine_->OnLampsChanged = [this] { UpdateGroupLists(); };
    engine_->OnStepDone = [this](const std::string& t) { StepDone(t); };

    auto* layout = new QVBoxLayout(this);
    BuildSearchPanel();
    layout->addWidget(SearchPanel);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    PageControl->setMinimumHeight(kPagesMinHeight);
    layout->addWidget(PageControl, 1);
    BuildGroupsPage();
    BuildLampPage();
    BuildCommandPage();

    BtnsPanel = new QWidget(this);
    BtnsPanel->setObjectName("BtnsPanel");
    // The filter sees double clicks on the bare row beside the button; eventFilter turns them into
    // BtnsPanelDblClick.
    BtnsPanel->installEventFilter(this);
    auto* buttons = new QHBoxLayout(BtnsPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    OKButton = new QPushButton(BtnsPanel);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TDaliCfgFormOld::OKButtonClick);
    buttons->addWidget(OKButton);
    layout->addWidget(BtnsPanel);

    AutomatTimer = new QTimer(this);
    AutomatTimer->setObjectName("AutomatTimer");
    // The engine dictates its own step length. The timer is only set up here; FormShow starts it.
    AutomatTimer->setInterval(TDaliOldEngine::kStepMs);
    connect(AutomatTimer, &QTimer::timeout, this, &TDaliCfgFormOld::AutomatTimerTimer);
}

TDaliCfgFormOld::~TDaliCfgFormOld() {
    // The engine member is destroyed before the child widgets, which go with the QDialog base.
    // Clearing the callbacks keeps the engine from calling into a half-destroyed form while it is
    // torn down.
    AutomatTimer->stop();
    engine_->OnProgress = nullptr;
    engine_->OnLog = nullptr;
    engine_->OnLampsChanged = nullptr;
    engine_->OnStepDone = nullptr;
}

void TDaliCfgFormOld::BuildSearchPanel() {
    SearchPanel = new QFrame(this);
    SearchPanel->setObjectName("SearchPanel");
    auto* panel = new QVBoxLayout(SearchPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    SearchGroup = new QGroupBox(SearchPanel);
    SearchGroup->setObjectName("SearchGroup");
    panel->addWidget(SearchGroup);
    auto* body = new QVBoxLayout(SearchGroup);

    auto* modes = new QHBoxLayout;
    // Each pair holds the address of a member pointer, so the loop fills the members themselves.
    // The three radios share one parent, which makes them mutually exclusive without a button
    // group.
    for (auto [radio, name] : {std::pair{&SearchShortRadio, "SearchShortRadio"}, std::pair{&SearchNewRadio, "SearchNewRadio"},
                               std::pair{&SearchAllRadio, "SearchAllRadio"}}) {
        *radio = new QRadioButton(SearchGroup);
        (*radio)->setObjectName(name);
        modes->addWidget(*radio);
    }
    SearchShortRadio->setChecked(true);
    SearchWithDrawBox = new QCheckBox(SearchGroup);
    SearchWithDrawBox->setObjectName("SearchWithDrawBox");
    // Stays hidden, and so unchecked, until BtnsPanelDblClick reveals it; SearchStartBtnClick
    // reads it in either case.
    SearchWithDrawBox->hide();
    modes->addWidget(SearchWithDrawBox);
    modes->addStretch(1);
    SearchStartBtn = new QPushButton(SearchGroup);
    SearchStartBtn->setObjectName("SearchStartBtn");
    // Without this a focused push button in a dialog takes over Enter from the default button, OK.
    SearchStartBtn->setAutoDefault(false);
    connect(SearchStartBtn, &QPushButton::clicked, this, &TDaliCfgFormOld::SearchStartBtnClick);
    modes->addWidget(SearchStartBtn);
    SearchStopBtn = new QPushButton(SearchGroup);
    SearchStopBtn->setObjectName("SearchStopBtn");
    SearchStopBtn->setAutoDefault(false);
    connect(SearchStopBtn, &QPushButton::clicked, this, &TDaliCfgFormOld::SearchStopBtnClick);
    modes->addWidget(SearchStopBtn);
    body->addLayout(modes);

    auto* progress = new QHBoxLayout;
    SearchProgress = new QProgressBar(SearchGroup);
    SearchProgress->setObjectName("SearchProgress");
    SearchProgress->setTextVisible(false);
    progress->addWidget(SearchProgress, 1);
    SearchProgressLabel = new QLabel(SearchGroup);
    SearchProgressLabel->setObjectName("SearchProgressLabel");
    SearchProgressLabel->setMinimumWidth(kProgressLabelWidth);
    progress->addWidget(SearchProgressLabel);
    // A hidden bar keeps its room, so the buttons do not jump.
    for (QWidget* w : {static_cast<QWidget*>(SearchProgress), static_cast<QWidget*>(SearchProgressLabel)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
        w->hide();
    }
    body->addLayout(progress);

    DebugStateLabel = new QLabel(SearchGroup);
    DebugStateLabel->setObjectName("DebugStateLabel");
    DebugStateLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Being hidden also switches off its updates: StepDone writes the text only while the label is
    // shown.
    DebugStateLabel->hide();
    body->addWidget(DebugStateLabel);
}

// Builds the log page. Its tab is hidden by FormShow, but the memo collects lines from the start,
// so earlier messages are there when the tab is revealed.
void TDaliCfgFormOld::BuildCommandPage() {
    tsDaliCmd = new QWidget(PageControl);
    tsDaliCmd->setObjectName("tsDaliCmd");
    PageControl->addTab(tsDaliCmd, QString());
    auto* column = new QVBoxLayout(tsDaliCmd);
    LogBox = new QCheckBox(tsDaliCmd);
    LogBox->setObjectName("LogBox");
    connect(LogBox, &QCheckBox::toggled, this, [this](bool on) { engine_->LogCommands = on; });
    column->addWidget(LogBox);
    logMemo = new QPlainTextEdit(tsDaliCmd);
    logMemo->setObjectName("logMemo");
    logMemo->setReadOnly(true);
    // Beyond this many lines the memo drops the oldest ones, so a long session cannot grow it
    // without limit.
    logMemo->setMaximumBlockCount(kLogLines);
    // Mouse events of a scrolling text widget arrive at its viewport, so a filter on the memo
    // itself would miss the double click that clears it.
    logMemo->viewport()->installEventFilter(this);
    column->addWidget(logMemo);
}

// Both show() and exec() end up here. The loading runs once, before the window appears, so the
// user never sees empty texts; hiding and showing again keeps the engine's state.
void TDaliCfgFormOld::setVisible(bool visible) {
    if (visible && !shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::setVisible(visible);
}

void TDaliCfgFormOld::FormShow() {
    TDaliOldEngine& e = *engine_;
    e.LastRxTime = Ctx().clock().Now();
    PageControl->setCurrentWidget(tsGroup);
    PageControl->setTabVisible(PageControl->indexOf(tsLamp), GetDbgMode() != 0 || DbgFcnTest(kDbgLampPage));
    PageControl->setTabVisible(PageControl->indexOf(tsDaliCmd), false);

    // Channel addresses and names are taken once per opening. The walk stops at the end of the
    // object list or at kDaliOldChannels, whichever comes first, so a longer list cannot write
    // past channelNames_; with fewer objects the remaining names stay as they were.
    ChannelDA = DaliOldChannelAddresses(*Prvek);
    int32_t c = 0;
    for (TTOLKObject* o = Prvek->Objects.get(); o && c < kDaliOldChannels; o = o->Next(), ++c)
        channelNames_[static_cast<size_t>(c)] = o->Nazev(false, false, false);
    FillTexts();

    for (QListWidget* list : GroupLists) list->clear();
    // The order matters: the reset comes before the cached state is loaded, and the lists and
    // buttons are drawn from the result. The caption copies the window title, so FillTexts must
    // have run before.
    e.ResetAll();
    e.LoadFromCache();
    e.Caption = windowTitle().toStdString();
    UpdateGroupLists();
    UpdateButtons();
    // Offline nothing is sent: no search panel, and the dialog is shorter by its height.
    SearchPanel->setVisible(Online);
    adjustSize();
    // The timer runs offline too.
    AutomatTimer->start();
}

// Looks up every visible text by key in the element's language document. Tabs are addressed
// through indexOf, so the texts do not depend on the order in which the pages were added.
void TDaliCfgFormOld::FillTexts() {
    const LanguageDocument* lng = Lng();
    const auto T = [lng](const char* key) { return Q(LngText(lng, key)); };
    setWindowTitle(Q(LngText(lng, "DALIConfig/Title") + " " + Prvek->Nazev(63, false, false, false)));
    OKButton->setText(T("Buttons/OK"));
    SearchGroup->setTitle(Q(" " + LngText(lng, "DALIConfig/Search") + " "));
    SearchShortRadio->setText(T("DALIConfig/SShort"));
    SearchNewRadio->setText(T("DALIConfig/SNew"));
    SearchAllRadio->setText(T("DALIConfig/SReAddress"));
    SearchWithDrawBox->setText(T("DALIConfig/SWithdraw"));
    SearchStartBtn->setText(T("DALIConfig/StartBt"));
    SearchStopBtn->setText(T("DALIConfig/StopBt"));
    PageControl->setTabText(PageControl->indexOf(tsGroup), T("DALIConfig/tsGroup"));
    PageControl->setTabText(PageControl->indexOf(tsLamp), T("DALIConfig/tsLamp"));
    PageControl->setTabText(PageControl->indexOf(tsDaliCmd), T("DALIConfig/tsDaliCmd"));
    LogBox->setText(T("DALIConfig/LogCommands"));
    FillGroupTexts();
    FillLampTexts();
}

void TDaliCfgFormOld::ShowProgress(const TDaliProgressView& view) {
    SearchProgress->setVisible(view.visible);
    SearchProgressLabel->setVisible(view.visible);
    if (!view.visible) return;
    // A maximum below the minimum is raised to it, and the position is clamped because
    // QProgressBar ignores a value out of range and would keep the old one. For example min 10,
    // max 5, position 12 gives the range 10 to 10 and the value 10.
    SearchProgress->setRange(view.min, std::max(view.min, view.max));
    SearchProgress->setValue(std::clamp(view.position, SearchProgress->minimum(), SearchProgress->maximum()));
    SearchProgressLabel->setText(Q(view.label));
    QPalette p = SearchProgress->palette();
    // Error and pause have fixed colours; any other state takes the highlight of the dialog's own
    // palette, which undoes an earlier colour.
    const QColor look = view.state == TDaliBarState::Error    ? BgrToQColor(kBarError)
                        : view.state == TDaliBarState::Paused ? BgrToQColor(kBarPaused)
                                                              : palette().color(QPalette::Highlight);
    // The palette is set only on a real change, sparing a restyle at each progress report.
    if (p.color(QPalette::Highlight) != look) {
        p.setColor(QPalette::Highlight, look);
        SearchProgress->setPalette(p);
    }
}

void TDaliCfgFormOld::Log(const std::string& text) { logMemo->appendPlainText(Q(text)); }

void TDaliCfgFormOld::AutomatTimerTimer() {
    // A step may show a message box: no second step meanwhile; restarted also after an error.
    AutomatTimer->stop();
    // An exception must not escape into Qt's event loop, so a failed step becomes a log line and
    // the next tick goes on.
    try {
        engine_->AutomatTimerTimer();
    } catch (const std::exception& ex) {
        Log(ex.what());
    }
    // The pause is counted from the end of a step, so a slow step delays the next one instead of
    // piling up ticks. If the dialog was closed during the step, the timer stays stopped.
    if (!closing_) AutomatTimer->start();
}

void TDaliCfgFormOld::StepDone(const std::string& debugText) {
    // isVisibleTo ignores whether the dialog itself is on screen, but is false when the search
    // panel around the label is hidden.
    if (DebugStateLabel->isVisibleTo(this)) DebugStateLabel->setText(Q(debugText));
    // Replies change the lamp values the grid shows.
    if (PageControl->currentWidget() == tsLamp) FillLampStateGrid();
    UpdateButtons();
}

// Brings every button in line with the engine's current state and with closing_. It holds no
// decisions of its own beyond Online and closing_, so it can be called after any change.
void TDaliCfgFormOld::UpdateButtons() {
    const TDaliOldButtonStates s = DaliOldButtonStates(*engine_);
    // The cursor is touched only when busy flips, since this runs after each step.
    if (s.busy != busyCursor_) {
        busyCursor_ = s.busy;
        if (s.busy) setCursor(Qt::WaitCursor);
        else unsetCursor();
    }
    const bool closing = closing_;
    SearchStartBtn->setVisible(s.startVisible);
    SearchStartBtn->setEnabled(s.startVisible && !closing);
    SearchStopBtn->setVisible(s.stopVisible);
    for (QRadioButton* r : {SearchShortRadio, SearchNewRadio, SearchAllRadio}) {
        r->setEnabled(s.modesEnabled && !closing);
        r->setVisible(s.modesVisible);
    }
    // Writing needs the connection, while discarding pending changes is possible offline as well.
    WritechangesBtn->setVisible(s.changesVisible && Online);
    EraseChangesBtn->setVisible(s.changesVisible);
    EraseLostLampsBtn->setVisible(s.eraseLostVisible);
    EraseLostLampsBtn->setEnabled(s.eraseLostVisible);
    OKButton->setEnabled(s.okEnabled && !closing);
    PlaceShortPanel(Online && !s.busy && !closing);
    UpdateLampPageButtons();
}

// Short is the fallback when neither of the other two radios is checked. The buttons are refreshed
// at once rather than at the next step.
void TDaliCfgFormOld::SearchStartBtnClick() {
    const TDaliOldEngine::TSearchMode mode = SearchAllRadio->isChecked()   ? TDaliOldEngine::TSearchMode::All
                                             : SearchNewRadio->isChecked() ? TDaliOldEngine::TSearchMode::New
                                                                           : TDaliOldEngine::TSearchMode::Short;
    engine_->StartSearch(mode, SearchWithDrawBox->isChecked());
    UpdateButtons();
}

void TDaliCfgFormOld::SearchStopBtnClick() {
    engine_->StopSearch();
    UpdateButtons();
}

void TDaliCfgFormOld::BtnsPanelDblClick() {
    UpdateGroupLists();
    if (!DbgFcnTest(kDbgWideMask)) return;
    // Only widens: a width of 700 becomes 900, while 1100 stays 1100.
    resize(std::max(width(), kDebugWidth), height());
    DebugStateLabel->show();
    PageControl->setTabVisible(PageControl->indexOf(tsGroup), true);
    PageControl->setTabVisible(PageControl->indexOf(tsDaliCmd), true);
    SearchWithDrawBox->show();
}

void TDaliCfgFormOld::OKButtonClick() {
    // Pending group changes were never written to the lamps: OK waits for Write or Discard.
    if (engine_->AnyChangesPending()) return;
    // Must precede accept(), which leads through done() into the engine's closing sequence.
    DaliOldStoreChangedLamps(*engine_);
    accept();
}

// OK, Escape and the window's close button all arrive here. closing_ is set first, so a second
// call during the closing sequence returns at once, and UpdateButtons and the timer handler
// already see the dialog as closing.
void TDaliCfgFormOld::done(int result) {
    if (closing_) return;
    closing_ = true;
    FormClose();
    QDialog::done(result);
}

void TDaliCfgFormOld::FormClose() {
    AutomatTimer->stop();
    // Offline, stopping the timer is all there is to do. Online the form is disabled and its
    // buttons refreshed before the engine's closing sequence, with a wait cursor over the whole
    // application until it returns.
    if (!Online) return;
    setEnabled(false);
    UpdateButtons();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DaliOldCloseSequence(*engine_);
    QApplication::restoreOverrideCursor();
}

// Only observes: each event still goes on to the base class, so the watched widgets behave as
// usual.
bool TDaliCfgFormOld::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == BtnsPanel) BtnsPanelDblClick();
        else if (watched == logMemo->viewport()) logMemo->clear();
        else if (watched == GroupLabels[kDaliOldUnassignedList]) GroupXLabelDblClick();
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // lastList_ keeps the group list that last got the focus. Losing the focus does not clear
        // it, so it still names that list after a click on a button.
        for (int32_t i = 0; i < kLists; ++i)
            if (watched == GroupLists[static_cast<size_t>(i)] && event->type() == QEvent::FocusIn) lastList_ = i;
        // The ON/OFF panel stays while one of its buttons has the focus.
        QTimer::singleShot(0, this, [this] {
            // Delayed to the next pass of the event loop, because during FocusOut the new focus
            // widget is not settled yet. The dialog may have begun to close in between, hence the
            // check.
            if (!closing_) UpdateButtons();
        });
    }
    return QDialog::eventFilter(watched, event);
}

// Blocks until the prompt is answered. On cancel ok becomes false and the returned text is empty,
// so callers must test ok to tell that from an empty entry.
QString TDaliCfgFormOld::AskText(const QString& title, const QString& prompt, const QString& text, bool& ok) {
    return QInputDialog::getText(this, title, prompt, QLineEdit::Normal, text, &ok);
}

const LanguageDocument* TDaliCfgFormOld::Lng() const { return Prvek->lngSoubor; }

int32_t ShowDaliCfgDialogOld(TTOLKElement& Prvek, QWidget* AOwner, bool Online) {
    TDaliCfgFormOld form(AOwner, Prvek, Online);
    // exec() triggers the first show and returns after done(). Any result other than Accepted
    // counts as cancel, and the form with its engine is destroyed on return.
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
