/*
 * Runs the setup dialog of the contact transmitter around a setup engine that the form creates for
 * itself. The constructor binds the engine to the element and builds a state page and a settings
 * page with a fixed number of rows; the first showing fills them. Settings are edited through the
 * engine, partly in two further dialogs that share it, and the refresh methods then recompute the
 * rows. The timer handler processes the object states and redraws the state page. OK applies the
 * engine's shadow and closes only if that succeeds, while Cancel closes without applying it.
 */
#include "gui/devices/transmitters/octin_setup_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

#include "core/devices/transmitters/element_octin.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/name_slot.h"
#include "core/model/program_context.h"
#include "gui/common/bgr_color.h"
#include "gui/common/control_tags.h"
#include "gui/common/label_slot_edit.h"
#include "gui/common/shape_widget.h"
#include "gui/devices/transmitters/inp_analyse_cfg_form.h"
#include "gui/devices/transmitters/obj_contact_cfg_form.h"
#include "gui/devices/transmitters/octin_pictures.h"
#include "gui/setup/element_setup_controls.h"

namespace {

// The look of the rows: settings rows 40 pixels apart, state rows 44.
constexpr int kCfgPitch = 40;
constexpr int kStatePitch = 44;
constexpr int kPanelWidth = 760;
// The columns are placed by hand: the mode column covers 44 to 194, the event column starts 4
// pixels later at 198, and the name column ends at 752 of 760. The transmit column takes the space
// up to the names, and CfgRowsRefresh works out where it starts.
constexpr int kInputX = 6;
constexpr int kModeX = 44;
constexpr int kModeWidth = 150;
constexpr int kEventX = 198;
constexpr int kEventWidth = 150;
constexpr int kNameX = 580;
constexpr int kNameWidth = 172;
constexpr int kButtonHeight = 36;
constexpr int kStateInterval = 0;  // the engine's default, 200 ms

// The text the developer mode warns with, kept as the device family's tools have always shown it.
constexpr const char* kDevelopWarning =
    "!!! Byl aktivován vývojařský režim. Mohou být dostupné funkce nastavení, které přístroj nemusí mít "
    "podporovány!!!";

// Language texts break lines with carriage returns, which become line feeds for Qt.
QString Q(const std::string& text) { return QString::fromStdString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')); }

void SetShapeColour(ShapeWidget* shape, uint32_t bgr) {
    // Sets the brush only when the colour differs, as StateRowsRefresh comes here for the visible
    // rows again and again while the timer runs.
    if (shape->brush().color() != BgrToQColor(bgr)) shape->setBrush(BgrToQColor(bgr));
}

// The tag is the row's index. The button has no geometry yet; CfgRowsRefresh sets it, since
// position and width depend on the columns and pairs shown.
QToolButton* RowButton(QWidget* parent, int32_t tag) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(false);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIconSize(QSize(32, 32));
    SetControlTag(button, tag);
    return button;
}

}  // namespace

TOctinSetupForm::TOctinSetupForm(QWidget* owner, TTOLKElementOctin& element, bool online, int32_t startObjIndex)
    : QDialog(owner), ESetup(std::make_unique<TTOLKElementSetupOctin>()), element_(element) {
    setObjectName(QStringLiteral("OctinSetupForm"));
    setModal(true);
    // The engine is bound to the element before any control exists, because the signal handlers
    // connected in BuildControls work on it.
    ESetup->SetElementExt(&element, online, startObjIndex);
    ESetup->ElementOctin = &element;
    BuildControls();
}

TOctinSetupForm::~TOctinSetupForm() {
    // The child widgets are deleted by the base class destructor, after members such as ESetup are
    // gone. The timer and the name handlers are therefore cut off here, while the engine still
    // exists.
    StateTimer->stop();
    // The name edits must not write into the engine while the dialog goes.
    for (const TCfgRowControls& row : CfgRows) row.NameEdit->disconnect(this);
    LabelEdit0->disconnect(this);
}

// Limits the element's count to the rows that were built, so it can serve as a bound for the row
// arrays. A negative count becomes 0.
int32_t TOctinSetupForm::ContactNum() const { return std::clamp(element_.ContactNum, 0, kOctinRows); }

// Captions stay empty here; FormShow sets them from the language texts.
void TOctinSetupForm::BuildControls() {
    auto* main = new QVBoxLayout(this);

    ElementBox = new QGroupBox(this);
    auto* top = new QHBoxLayout(ElementBox);
    ElementLabel = new QLabel(ElementBox);
    LabelEdit0 = new QLineEdit(ElementBox);
    LabelEdit0->setObjectName(QStringLiteral("LabelEdit0"));
    LimitLabelEdit(*LabelEdit0, kLabelRoom);
    top->addWidget(ElementLabel);
    top->addWidget(LabelEdit0, 1);
    main->addWidget(ElementBox);
    // textChanged also fires for text set by code, not just for typing.
    connect(LabelEdit0, &QLineEdit::textChanged, this, [this] { GrNameChange(*ESetup, LabelEdit0); });

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The order matters: FormShow addresses the state page as tab 0 and the settings page as tab
    // 1. Both pages are created without a parent, and addTab makes the tab widget their owner.
    PageControl->addTab(BuildStatePage(), QString());
    PageControl->addTab(BuildSettingsPage(), QString());
    main->addWidget(PageControl, 1);

    auto* buttons = new QHBoxLayout;
    DevelopBtn = new QPushButton(this);
    DevelopBtn->setObjectName(QStringLiteral("DevelopBtn"));
    AdvanceBitBtn = new QPushButton(this);
    AdvanceBitBtn->setObjectName(QStringLiteral("AdvanceBitBtn"));
    OKButton = new QPushButton(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    // The default button is the one the Enter key presses in a dialog.
    OKButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    buttons->addWidget(DevelopBtn);
    buttons->addWidget(AdvanceBitBtn);
    buttons->addStretch(1);
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    main->addLayout(buttons);
    DevelopBtn->hide();

    connect(OKButton, &QPushButton::clicked, this, &TOctinSetupForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Both buttons share one handler, which tells them apart by the pointer passed in.
    connect(AdvanceBitBtn, &QPushButton::clicked, this, [this] { AdvanceBitBtnClick(AdvanceBitBtn); });
    connect(DevelopBtn, &QPushButton::clicked, this, [this] { AdvanceBitBtnClick(DevelopBtn); });

    // Only created here; FormShow hands it to ObjStateInit together with the interval.
    StateTimer = new QTimer(this);
    connect(StateTimer, &QTimer::timeout, this, &TOctinSetupForm::StateTimerTimer);
}

QWidget* TOctinSetupForm::BuildStatePage() {
    StateSheet = new QWidget;
    StateSheet->setObjectName(QStringLiteral("StateSheet"));
    auto* page = new QVBoxLayout(StateSheet);
    InpStateGroup = new QGroupBox(StateSheet);
    auto* group = new QVBoxLayout(InpStateGroup);
    InpStChPanel = new QWidget(InpStateGroup);
    // The rows are placed by absolute geometry and not by a layout, so the panel needs an explicit
    // size. StateRowsRefresh later cuts the height to the rows in use.
    InpStChPanel->setFixedSize(kPanelWidth, kStatePitch * kOctinRows);
    group->addWidget(InpStChPanel);
    page->addWidget(InpStateGroup);
    for (int32_t i = 0; i < kOctinRows; ++i) BuildStateRow(i);

    auto* statePanel = new QWidget(StateSheet);
    auto* stateButtons = new QHBoxLayout(statePanel);
    stateButtons->setContentsMargins(0, 0, 0, 0);
    ReadStateButton = new QPushButton(statePanel);
    ReadStateButton->setObjectName(QStringLiteral("ReadStateButton"));
    ReadStateButton->setMinimumWidth(128);
    stateButtons->addStretch(1);
    stateButtons->addWidget(ReadStateButton);
    page->addWidget(statePanel);
    connect(ReadStateButton, &QPushButton::clicked, this, [this] { ESetup->ReadObjState(0x3FFF, true); });

    StateBottonPanel = new QFrame(StateSheet);
    // A child widget does not paint its palette's window colour unless it fills its background, so
    // the yellow would not show without this.
    StateBottonPanel->setAutoFillBackground(true);
    QPalette yellow = StateBottonPanel->palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    StateBottonPanel->setPalette(yellow);
    auto* warning = new QHBoxLayout(StateBottonPanel);
    StateBottonWarningLabel = new QLabel(StateBottonPanel);
    StateBottonWarningLabel->setWordWrap(true);
    warning->addWidget(StateBottonWarningLabel, 1);
    page->addWidget(StateBottonPanel);
    // Stays hidden until a timer step finds text in the warning label.
    StateBottonPanel->hide();
    page->addStretch(1);
    return StateSheet;
}

QWidget* TOctinSetupForm::BuildSettingsPage() {
    ElementSheet = new QWidget;
    ElementSheet->setObjectName(QStringLiteral("ElementSheet"));
    auto* page = new QVBoxLayout(ElementSheet);

    auto* topPanel = new QWidget(ElementSheet);
    auto* topRow = new QHBoxLayout(topPanel);
    topRow->setContentsMargins(0, 0, 0, 0);
    ManualBox = new QGroupBox(topPanel);
    auto* manual = new QVBoxLayout(ManualBox);
    ManProgBox = new QCheckBox(ManualBox);
    ManControlBox = new QCheckBox(ManualBox);
    manual->addWidget(ManProgBox);
    manual->addWidget(ManControlBox);
    SearchBox = new QGroupBox(topPanel);
    auto* search = new QVBoxLayout(SearchBox);
    SearchModeLabel = new QLabel(SearchBox);
    SearchCombo = new QComboBox(SearchBox);
    SearchCombo->setObjectName(QStringLiteral("SearchCombo"));
    search->addWidget(SearchModeLabel);
    search->addWidget(SearchCombo);
    RetrGroup = new QGroupBox(topPanel);
    auto* retr = new QVBoxLayout(RetrGroup);
    RetrActiveBox = new QCheckBox(RetrGroup);
    RetrGroupCombo = new QComboBox(RetrGroup);
    retr->addWidget(RetrActiveBox);
    retr->addWidget(RetrGroupCombo);
    topRow->addWidget(ManualBox);
    topRow->addWidget(SearchBox);
    topRow->addWidget(RetrGroup, 1);
    page->addWidget(topPanel);
    // clicked and activated fire for user actions only, so setting these boxes and lists from code
    // in FormShow does not run the handlers.
    connect(ManProgBox, &QCheckBox::clicked, this, [this] { GrBaseEnClick(*ESetup, ManProgBox); });
    connect(ManControlBox, &QCheckBox::clicked, this, [this] { GrBaseEnClick(*ESetup, ManControlBox); });
    connect(SearchCombo, &QComboBox::activated, this, [this] { GrBaseEnClick(*ESetup, SearchCombo); });
    // The box and the list call the same function; the third argument is the control that was
    // used.
    connect(RetrActiveBox, &QCheckBox::clicked, this,
            [this] { GrRetrClickCombo(*ESetup, RetrChoice, RetrActiveBox, RetrActiveBox, RetrGroupCombo); });
    connect(RetrGroupCombo, &QComboBox::activated, this,
            [this] { GrRetrClickCombo(*ESetup, RetrChoice, RetrGroupCombo, RetrActiveBox, RetrGroupCombo); });

    InpCfgAllGroup = new QGroupBox(ElementSheet);
    auto* all = new QVBoxLayout(InpCfgAllGroup);
    InpCfgAnalyseGroup = new QGroupBox(InpCfgAllGroup);
    auto* analyser = new QHBoxLayout(InpCfgAnalyseGroup);
    // The loop goes over pointers to the members, so each new button lands in its own field. The
    // order on screen is filter off, long off, filter on, long on, which differs from the
    // parameter numbers used in AnalyserButtonsRefresh.
    for (QToolButton** button : {&InpCfgFOffBtn, &InpCfgHOffBtn, &InpCfgFOnBtn, &InpCfgHOnBtn}) {
        *button = new QToolButton(InpCfgAnalyseGroup);
        (*button)->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        (*button)->setIconSize(QSize(64, 32));
        analyser->addWidget(*button);
        // All four buttons open the same dialog, which edits all the times together.
        connect(*button, &QToolButton::clicked, this, &TOctinSetupForm::InpCfgBtnClick);
    }
    analyser->addStretch(1);
    InpCfgFOffBtn->setObjectName(QStringLiteral("InpCfgFOffBtn"));
    InpCfgHOffBtn->setObjectName(QStringLiteral("InpCfgHOffBtn"));
    InpCfgFOnBtn->setObjectName(QStringLiteral("InpCfgFOnBtn"));
    InpCfgHOnBtn->setObjectName(QStringLiteral("InpCfgHOnBtn"));
    all->addWidget(InpCfgAnalyseGroup);

    InpCfgChGroup = new QGroupBox(InpCfgAllGroup);
    auto* channels = new QVBoxLayout(InpCfgChGroup);
    auto* headings = new QWidget(InpCfgChGroup);
    // The headings and the row panel have the same width and lie in the same layout, so equal x
    // values line up. The transmit heading gets its place in CfgRowsRefresh because its x depends
    // on whether the event column is shown.
    headings->setFixedSize(kPanelWidth, 20);
    InpCfgInputLabel = new QLabel(headings);
    InpCfgModeAndTypeLabel = new QLabel(headings);
    InpCfgEventsLabel = new QLabel(headings);
    InpCfgTxModeLabel = new QLabel(headings);
    InpCfgNameLabel = new QLabel(headings);
    InpCfgInputLabel->setGeometry(kInputX, 0, kModeX - kInputX - 2, 20);
    InpCfgModeAndTypeLabel->setGeometry(kModeX, 0, kModeWidth, 20);
    InpCfgEventsLabel->setGeometry(kEventX, 0, kEventWidth, 20);
    InpCfgNameLabel->setGeometry(kNameX, 0, kNameWidth, 20);
    channels->addWidget(headings);
    InpCfgChPanel = new QWidget(InpCfgChGroup);
    InpCfgChPanel->setFixedSize(kPanelWidth, kCfgPitch * kOctinRows);
    channels->addWidget(InpCfgChPanel);
    all->addWidget(InpCfgChGroup);
    for (int32_t i = 0; i < kOctinRows; ++i) BuildCfgRow(i);

    InpCfgFactoryBtn = new QPushButton(InpCfgAllGroup);
    InpCfgFactoryBtn->hide();
    connect(InpCfgFactoryBtn, &QPushButton::clicked, this, [this] { ESetup->ReadObjState(0x3FFF, true); });
    LogList = new QListWidget(InpCfgAllGroup);
    LogList->hide();
    all->addWidget(LogList);
    page->addWidget(InpCfgAllGroup);
    page->addStretch(1);
    return ElementSheet;
}

void TOctinSetupForm::BuildCfgRow(int32_t i) {
    TCfgRowControls& row = CfgRows[static_cast<size_t>(i)];
    const int y = kCfgPitch * i;
    // Created first because later siblings are stacked above earlier ones; the frame then lies
    // behind the row's label, buttons and name field.
    row.Bevel = new QFrame(InpCfgChPanel);
    row.Bevel->setFrameShape(QFrame::StyledPanel);
    row.Bevel->setGeometry(0, y, kPanelWidth, kCfgPitch);
    row.InLabel = new QLabel(QStringLiteral("IN%1").arg(i + 1), InpCfgChPanel);
    row.InLabel->setGeometry(kInputX, y + 9, kModeX - kInputX - 2, 20);
    row.TypeBtn = RowButton(InpCfgChPanel, i);
    row.ICSTypeBtn = RowButton(InpCfgChPanel, i);
    row.TxTypeBtn = RowButton(InpCfgChPanel, i);
    // Each of the three buttons opens the same dialog for this input. The index is captured by
    // value and starts at 0, while the label shows it from 1.
    for (QToolButton* button : {row.TypeBtn, row.ICSTypeBtn, row.TxTypeBtn})
        connect(button, &QToolButton::clicked, this, [this, i] { ObjXCfgClick(i); });
    row.NameEdit = new QLineEdit(InpCfgChPanel);
    row.NameEdit->setGeometry(kNameX, y + 8, kNameWidth, 24);
    LimitLabelEdit(*row.NameEdit, kLabelRoom);
    connect(row.NameEdit, &QLineEdit::textChanged, this, [this, edit = row.NameEdit] { GrNameChange(*ESetup, edit); });
}

void TOctinSetupForm::BuildStateRow(int32_t i) {
    TStateRowControls& row = StateRows[static_cast<size_t>(i)];
    QWidget* panel = InpStChPanel;
    const int y = kStatePitch * i;
    row.Bevel = new QFrame(panel);
    row.Bevel->setFrameShape(QFrame::StyledPanel);
    // 42 of the 44 pixels of a row are framed, which leaves a gap of 2 between rows.
    row.Bevel->setGeometry(0, y, kPanelWidth, kStatePitch - 2);
    row.InputStateShape = new ShapeWidget(panel);
    row.InputStateShape->setKind(ShapeWidget::Kind::Circle);
    row.InputStateShape->setGeometry(8, y + 13, 16, 16);
    row.InputIndexLabel = new QLabel(QStringLiteral("IN%1").arg(i + 1), panel);
    row.InputIndexLabel->setGeometry(30, y + 12, 60, 18);
    // The coloured box is created before the picture, which must lie on top of it. The output box
    // and its label below depend on the same order.
    row.InputStatusShape = new ShapeWidget(panel);
    row.InputStatusShape->setGeometry(94, y + 3, 72, 36);
    row.TypeImage = new QLabel(panel);
    row.TypeImage->setGeometry(98, y + 5, 64, 32);
    row.InputStatusLabel = new QLabel(panel);
    row.InputStatusLabel->setGeometry(172, y + 3, 20, 18);
    row.NameLabel = new QLabel(panel);
    row.NameLabel->setGeometry(196, y + 12, 296, 18);
    row.OutShape = new ShapeWidget(panel);
    row.OutShape->setGeometry(496, y + 3, 256, 36);
    row.OutLabel = new QLabel(panel);
    row.OutLabel->setGeometry(502, y + 12, 244, 18);
    row.OutLabel->setAlignment(Qt::AlignCenter);
    // Matches no picture, as StateRowsRefresh stores the picture number plus 100, so the first
    // picture is drawn in any case.
    SetControlTag(row.TypeImage, -1);
}

// Fills the dialog once, before it first becomes visible; showing it again keeps the current
// contents.
void TOctinSetupForm::setVisible(bool visible) {
    if (visible && !shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::setVisible(visible);
}

void TOctinSetupForm::FormShow() {
    TTOLKElementSetupOctin& engine = *ESetup;
    // Needs the matching restoreOverrideCursor near the end. A return added in between would leave
    // the wait cursor on for the whole application.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    engine.LogTime("FormShow", true);
    PageControl->setCurrentIndex(0);

    setWindowTitle(GrGetFormCaption(engine, OKButton, CancelButton, AdvanceBitBtn));
    GrDevelopBtn(engine, DevelopBtn, true, false);
    GrBaseEnManInit(engine, ManualBox, ManProgBox, ManControlBox);
    GrBaseEnSearchInit(engine, SearchBox, SearchModeLabel, SearchCombo);
    GrRetrInitCombo(engine, RetrChoice, RetrGroup, RetrActiveBox, RetrGroupCombo);
    // Index -1 stands for the element's own name; the loop below uses indexes from 0 for the names
    // of its objects.
    GrNameInit(engine, -1, ElementLabel, LabelEdit0, false);
    engine.LogTime("Retr,Name,Search", false);

    AnalyserButtonsRefresh();
    engine.LogTime("InputAnalyser", false);

    // Bounded by both counts, so neither the element's objects nor the row controls are overrun.
    // The names must be in the fields before StateRowsRefresh, which reads them from there.
    for (int32_t i = 0; i < std::min<int32_t>(engine.Element->ObjNum, kOctinRows); ++i)
        GrNameInit(engine, i, nullptr, CfgRows[static_cast<size_t>(i)].NameEdit, false);
    engine.LogTime("Cfg&St ObjClone", false);

    CfgRowsRefresh();
    engine.LogTime("CfgUpdate", false);

    ElementBox->setTitle(Q(LngText(nullptr, "Config/Element")));
    PageControl->setTabText(1, Q(engine.LngSetupText(100)));
    InpCfgAllGroup->setTitle(Q(engine.LngSetupText(102)));
    InpCfgAnalyseGroup->setTitle(Q(OctinLng.GetString(2560, 0)));
    InpCfgChGroup->setTitle(Q(engine.LngSetupText(103)));
    InpCfgInputLabel->setText(Q(OctinLng.GetString(2064, 1)));
    InpCfgModeAndTypeLabel->setText(Q(OctinLng.GetString(2064, 2)));
    InpCfgEventsLabel->setText(Q(OctinLng.GetString(2064, 3)));
    InpCfgTxModeLabel->setText(Q(OctinLng.GetString(2064, 4)));
    InpCfgNameLabel->setText(Q(OctinLng.GetString(2064, 5)));
    engine.LogTime("LNG - obecne", false);

    PageControl->setTabText(0, Q(engine.LngSetupText(200)));
    ObjStateInit(engine, StateTimer, kStateInterval);
    InpStateGroup->setTitle(Q(engine.LngSetupText(203)));
    engine.LogTime("ObjStateInit", false);

    ReadStateButton->setVisible(engine.Online);
    // A start index of 100 or more asks for the state page: 103 opens that page, 3 opens the
    // settings.
    const bool statePage = engine.StartObjIndex >= 100;
    PageControl->setCurrentIndex(statePage ? 0 : 1);
    // click() runs the handler connected to the button, so opening on the state page of an online
    // element requests the states at once.
    if (statePage && engine.Online) ReadStateButton->click();

    StateRowsRefresh();
    engine.LogTime("InputStateUpdate", false);
    QApplication::restoreOverrideCursor();
    engine.LogTimeFin("");
    LogTimeToLB(engine, LogList, engine.DevelopMode);
}

void TOctinSetupForm::AnalyserButtonsRefresh() {
    // No room for the analyser word: the times can be neither shown nor changed.
    const bool room = ESetup->ShadowCfgMem.size() >= 12;
    const uint32_t word = ESetup->GetInpAnCfg();
    // Pairs each button with its parameter number: 0 and 1 are the filter times for off and on, 2
    // and 3 the long times. OctinAnalyserPicture uses the same numbering.
    const std::array<std::pair<QToolButton*, int32_t>, 4> buttons = {
        {{InpCfgFOffBtn, 0}, {InpCfgFOnBtn, 1}, {InpCfgHOffBtn, 2}, {InpCfgHOnBtn, 3}}};
    for (const auto& [button, param] : buttons) {
        SetInpAnCfgBtn(button, param, word, true);
        button->setEnabled(room);
    }
}

void TOctinSetupForm::CfgRowsRefresh() {
    // A call that arrives while the rows are being updated returns at once, so two passes cannot
    // interleave.
    if (refreshing_) return;
    refreshing_ = true;
    const TOctinCfgRows rows = OctinCfgRowsRefresh(*ESetup, ContactNum());
    if (rows.AdvanceSwitchedOn) GrAdvanceBtn(*ESetup, AdvanceBitBtn, false, true);

    const int eventX = kEventX;
    InpCfgEventsLabel->setVisible(rows.EventColumn);
    // Without the event column the transmit column moves into its place. It starts at 198 + 150 +
    // 4 = 352 with events and at 198 without them.
    const int txX = rows.EventColumn ? eventX + kEventWidth + 4 : eventX;
    InpCfgTxModeLabel->setGeometry(txX, 0, kNameX - txX - 4, 20);

    for (int32_t i = 0; i < kOctinRows; ++i) {
        const TOctinCfgRow& r = rows.Rows[static_cast<size_t>(i)];
        TCfgRowControls& c = CfgRows[static_cast<size_t>(i)];
        const int y = kCfgPitch * i;
        c.Bevel->setVisible(r.BevelVisible);
        c.InLabel->setVisible(r.LabelVisible);
        c.TypeBtn->setVisible(r.ModeVisible);
        c.ICSTypeBtn->setVisible(r.EventVisible);
        c.TxTypeBtn->setVisible(r.TxVisible);
        c.NameEdit->setVisible(r.NameVisible);
        // A pair's source row frames both rows of the pair.
        const bool pairBelow = i + 1 < kOctinRows && rows.Rows[static_cast<size_t>(i) + 1].ModeSpansRowAbove;
        // The taller frame is 80 pixels high and reaches to the end of the second row.
        c.Bevel->setGeometry(0, y, kPanelWidth, pairBelow ? 2 * kCfgPitch : kCfgPitch);
        if (r.ModeVisible) {
            // The button belongs to the lower row of the pair but starts in the upper one. For row
            // 1, y is 40, so it runs from 3 to 79, a height of 40 + 36 = 76.
            if (r.ModeSpansRowAbove) c.TypeBtn->setGeometry(kModeX, y - kCfgPitch + 3, kModeWidth, kCfgPitch + kButtonHeight);
            else c.TypeBtn->setGeometry(kModeX, y + 3, kModeWidth, kButtonHeight);
            c.TypeBtn->setIcon(QIcon(OctinInputKindPicture(r.ModePicture)));
            c.TypeBtn->setText(Q(r.ModeCaption));
            c.TypeBtn->setToolTip(Q(r.ModeHint));
        }
        c.ICSTypeBtn->setGeometry(eventX, y + 3, kEventWidth, kButtonHeight);
        c.ICSTypeBtn->setText(Q(r.EventCaption));
        c.ICSTypeBtn->setToolTip(Q(r.EventHint));
        if (r.TxVisible) {
            // The width is what remains before the names: 580 - 352 - 6 = 222 with the event
            // column, 376 without it.
            c.TxTypeBtn->setGeometry(txX, y + 3, kNameX - txX - 6, kButtonHeight);
            c.TxTypeBtn->setText(Q(r.TxCaption));
            c.TxTypeBtn->setToolTip(Q(r.TxHint));
        }
    }
    // Set after GrAdvanceBtn may have handled the button above, so the value from the computed
    // rows is the one that stays.
    AdvanceBitBtn->setEnabled(rows.AdvanceEnabled);
    // Eight contacts give 320 pixels; with no contacts 1 pixel remains.
    InpCfgChPanel->setFixedHeight(std::max(1, kCfgPitch * ContactNum()));
    refreshing_ = false;
}

void TOctinSetupForm::StateRowsRefresh() {
    // Names are taken from the edit fields, so the state page shows a name typed on the settings
    // page before it has been applied.
    std::array<std::string, kOctinRows> names{};
    for (int32_t i = 0; i < kOctinRows; ++i)
        names[static_cast<size_t>(i)] = CfgRows[static_cast<size_t>(i)].NameEdit->text().toStdString();
    const auto& rows = StateRowTexts.Refresh(&element_, ContactNum(), names, ESetup->DevelopMode);
    int shown = 0;
    for (int32_t i = 0; i < kOctinRows; ++i) {
        const TOctinStateRow& r = rows[static_cast<size_t>(i)];
        TStateRowControls& c = StateRows[static_cast<size_t>(i)];
        for (QWidget* w : std::initializer_list<QWidget*>{c.Bevel, c.InputStateShape, c.InputStatusShape, c.TypeImage,
                                                          c.InputIndexLabel, c.InputStatusLabel})
            w->setVisible(r.Visible);
        // The channel name and the channel state have flags of their own, so an input can be shown
        // without either of them.
        c.NameLabel->setVisible(r.Visible && r.ChannelVisible);
        c.OutShape->setVisible(r.Visible && r.ChannelStateVisible);
        c.OutLabel->setVisible(r.Visible && r.ChannelStateVisible);
        // A hidden row keeps its old texts and colours; they are set again when it becomes
        // visible.
        if (!r.Visible) continue;
        // Holds the last visible row plus one, not the number of visible rows, because rows keep
        // their places. With rows 0 and 3 visible it is 4, and the panel gets 4 * 44 = 176 pixels.
        shown = i + 1;
        c.NameLabel->setText(Q(r.ChannelName));
        c.InputIndexLabel->setText(Q(r.InputName));
        SetShapeColour(c.InputStateShape, r.LampColor);
        SetShapeColour(c.InputStatusShape, r.FrameColor);
        if (r.Picture < 0) {
            // Leaves the tag and pixmap as they are. If the same picture returns, the loop above
            // shows the label again and nothing has to be drawn.
            c.TypeImage->hide();
        } else if (ControlTag(c.TypeImage) != r.Picture + 100) {
            // Remembers which picture the label holds, so a further refresh with the same picture
            // skips drawing. Pictures 0 to 7 become tags 100 to 107.
            SetControlTag(c.TypeImage, r.Picture + 100);
            c.TypeImage->setPixmap(OctinStatePicture(r.Picture));
        }
        c.InputStatusLabel->clear();
        for (QWidget* w : std::initializer_list<QWidget*>{c.InputStatusShape, c.InputIndexLabel, c.TypeImage})
            w->setToolTip(Q(r.InputHint));
        c.OutLabel->setText(Q(r.ChannelState));
        SetShapeColour(c.OutShape, r.ChannelColor);
    }
    InpStChPanel->setFixedHeight(std::max(1, kStatePitch * shown));
}

void TOctinSetupForm::StateTimerTimer() {
    stepGuard_.Run([this] {
        // Processes the states before the rows are redrawn, so the redraw already shows this
        // step's result.
        ObjStateProcess(*ESetup, StateBottonPanel, StateBottonWarningLabel, ReadStateButton);
        StateRowsRefresh();
    });
    // The yellow panel follows the label's text: it appears when the step left a warning and goes
    // when the text is empty.
    StateBottonPanel->setVisible(!StateBottonWarningLabel->text().isEmpty());
}

void TOctinSetupForm::OKButtonClick() {
    // Ends an edit still running in a name field.
    OKButton->setFocus();
    // On failure the dialog warns and stays open, so the entries can be changed and OK pressed
    // again. accept() is reached only after the shadow was applied.
    if (!ESetup->ApplyShadow(0xFFFF)) {
        Ctx().messagePort().ShowMessage(MessageRequestFromFlags(LngText(nullptr, "Base/Config/CfgRec/ListTooLong"),
                                                                windowTitle().toStdString(), MB_OK | MB_ICONWARNING));
        return;
    }
    accept();
}

void TOctinSetupForm::AdvanceBitBtnClick(QObject* sender) {
    if (sender == DevelopBtn) {
        // The warning is shown only when the click returns true; the log list is updated in either
        // case.
        if (DevelopBtnClick(*ESetup, DevelopBtn, false)) {
            MessageRequest request;
            request.text = kDevelopWarning;
            request.caption = windowTitle().toStdString();
            Ctx().messagePort().ShowMessage(request);
        }
        LogTimeToLB(*ESetup, LogList, ESetup->DevelopMode);
    } else if (sender == AdvanceBitBtn) {
        AdvanceBtnClick(*ESetup, AdvanceBitBtn);
    }
    // Runs for both buttons, since the rows, the event column and the state of the advance button
    // are all computed anew here.
    CfgRowsRefresh();
}

void TOctinSetupForm::ObjXCfgClick(int32_t index) {
    // Buttons exist for every built row, even when the element has fewer contacts, so the index is
    // checked against the current count.
    if (index < 0 || index >= ContactNum()) return;
    ExecuteObjContactCfg(index, *ESetup, this);
    // The dialog's result is not needed: the rows are computed again from the engine whether it
    // was applied or closed.
    CfgRowsRefresh();
}

void TOctinSetupForm::InpCfgBtnClick() {
    // The same limit that disables the buttons in AnalyserButtonsRefresh: with fewer than 12
    // entries in the shadow there is no analyser word to edit.
    if (ESetup->ShadowCfgMem.size() < 12) return;
    ExecuteInpAnalyseCfg(0, *ESetup, this);
    // The buttons take their times from the analyser word, so they are redrawn after the dialog
    // may have stored a new one.
    AnalyserButtonsRefresh();
    CfgRowsRefresh();
}

int32_t OpenOctinSetup(TTOLKElement& element, bool online, int32_t startObjIndex) {
    auto* octin = dynamic_cast<TTOLKElementOctin*>(&element);
    // An element of another type opens nothing and gives the same result as a cancelled dialog.
    if (octin == nullptr) return mrCancel;
    TOctinSetupForm form(QApplication::activeWindow(), *octin, online, startObjIndex);
    // Translates Qt's dialog result into the mrOk and mrCancel codes the caller receives. The form
    // and its engine are gone once the function returns.
    return form.exec() == QDialog::Accepted ? mrOk : mrCancel;
}
