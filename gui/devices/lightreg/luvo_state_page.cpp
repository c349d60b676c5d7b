/*
 * Shows the sensor's last taken states and sends it commands. The form drives it through two
 * hooks: UpdateStatePage fills the page from the model, and the polling tick redraws it and asks
 * for new states. ShowPir and ShowRegli turn the raw state images into view structures and copy
 * those into the widgets, so the interpretation of the bytes stays in the core. Command buttons
 * end in ControlGoButtonClick, which queues the bytes and disables the buttons until a poll
 * reports the states ready again. The raw views and code combos live in the form's debug area, not
 * on the page itself.
 */
#include "gui/devices/lightreg/luvo_state_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/devices/lightreg/luvo2_state_poll.h"
#include "core/devices/lightreg/luvo_regli_cfg.h"
#include "core/devices/lightreg/luvo_setup_model.h"
#include "core/devices/lightreg/luvo_state_cmds.h"
#include "core/devices/lightreg/luvo_state_poll.h"
#include "core/devices/lightreg/luvo_state_view.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "gui/common/range_slider.h"
#include "gui/common/spin_box_typing.h"
#include "gui/devices/lightreg/luvo_state_bars.h"
#include "gui/devices/lightreg/luvo_setup_form.h"
#include "gui/devices/lightreg/luvo_state_control.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// Has to equal the range of the bars made by NewLevelBar, as ShowRegli computes their positions
// from it.
constexpr int kLevelMax = 200;
constexpr int kLuxMin = 16;
constexpr int kLuxMax = 248;
constexpr int kShapeHeight = 26;
// Fixed number of rows in the debug table; ShowPir drops what goes beyond it.
constexpr int kDebugRows = 14;

// A shape: a framed area filled with the colour of the state, its text readable on it.
QLabel* NewShape(QWidget* parent, const char* name) {
    auto* shape = new QLabel(parent);
    shape->setObjectName(QString::fromLatin1(name));
    shape->setAlignment(Qt::AlignCenter);
    shape->setMinimumHeight(kShapeHeight);
    shape->setFrameShape(QFrame::Box);
    shape->setWordWrap(true);
    return shape;
}

// Gives a shape its text and colour, with white letters on a dark fill and black on a light one.
// The colour name is also kept in the stateColour property, so it can be read back without parsing
// the style sheet: red is stored as #ff0000.
void Paint(QLabel* shape, const QColor& fill, bool darkFill, const QString& text) {
    shape->setText(text);
    shape->setProperty("stateColour", fill.name());
    shape->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: %2; border: 1px solid black; }")
                             .arg(fill.name(), darkFill ? QStringLiteral("white") : QStringLiteral("black")));
}


QProgressBar* NewBar(QWidget* parent, int min, int max) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(min, max);
    bar->setTextVisible(false);
    bar->setMaximumHeight(12);
    return bar;
}

// The state radios show, they are not clicked.
QRadioButton* NewStateRadio(QWidget* parent) {
    auto* radio = new QRadioButton(parent);
    // An exclusive radio that is checked cannot be cleared by setChecked(false). ShowRegli sets
    // each radio by itself and needs to clear them all, for example off, low and normal while
    // dimming.
    radio->setAutoExclusive(false);
    radio->setAttribute(Qt::WA_TransparentForMouseEvents);
    radio->setFocusPolicy(Qt::NoFocus);
    return radio;
}

QPushButton* NewButton(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QLabel* NewDebugLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

// The form's debug area and its layout have to exist already, because BuildDebug puts widgets into
// them. Captions and values come later, with the first UpdateStatePage.
TLuvoStatePage::TLuvoStatePage(TLuvoSetupForm& form, QWidget* parent)
    : QWidget(parent), form_(form), model_(form.model) {
    Build();
    BuildDebug();
}

// Lays out the state groups on top and the control and identification groups below, then connects
// the buttons.
void TLuvoStatePage::Build() {
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    root->addLayout(grid);
    // Comes before the connections below, since it creates the four switch buttons they use.
    BuildStateGroups(grid);

    ControlGroup = new TLuvoStateControl(model_, this);
    // The group calls this after its typed values were taken, so the command composed there is up
    // to date.
    ControlGroup->Send = [this] { ControlGoButtonClick(cSend); };
    auto* bottom = new QHBoxLayout();
    bottom->addWidget(ControlGroup, 1);
    IdentGroup = new QGroupBox(this);
    auto* ident = new QVBoxLayout(IdentGroup);
    IdentSpin = new QSpinBox(IdentGroup);
    IdentSpin->setObjectName(QStringLiteral("IdentSpin"));
    IdentSpin->setRange(kLuvo2IdentMinSec, kLuvo2IdentMaxSec);
    IdentSpin->setSingleStep(kLuvo2IdentStepSec);
    IdentSpin->setValue(kLuvo2IdentDefaultSec);
    IdentSpin->setSuffix(QStringLiteral(" s"));
    IdentGoBitBtn = NewButton(IdentGroup, "IdentGoBitBtn");
    IdentStopBitBtn = NewButton(IdentGroup, "IdentStopBitBtn");
    ident->addWidget(IdentSpin);
    ident->addWidget(IdentGoBitBtn);
    ident->addWidget(IdentStopBitBtn);
    ReadStateButton = NewButton(IdentGroup, "ReadStateButton");
    ident->addStretch(1);
    ident->addWidget(ReadStateButton);
    bottom->addWidget(IdentGroup);
    root->addLayout(bottom);

    connect(IdentGoBitBtn, &QPushButton::clicked, this, [this] { ControlGoButtonClick(cIdentGo); });
    connect(IdentStopBitBtn, &QPushButton::clicked, this, [this] { ControlGoButtonClick(cIdentStop); });
    // The button names speak of the disabling, the commands of the regulation: switching the
    // disabling on sends PirRegOff, and switching it off sends PirRegOn.
    connect(PirRegDisabledOnButton, &QPushButton::clicked, this, [this] { ControlGoButtonClick(cPirRegOff); });
    connect(PirRegDisabledOffButton, &QPushButton::clicked, this, [this] { ControlGoButtonClick(cPirRegOn); });
    // Here ON means the offset itself, which is why this button carries the text OffsetDisabledNo
    // and sends OffsetOn.
    connect(StateOutOffsetDisabledON, &QPushButton::clicked, this, [this] { ControlGoButtonClick(cOffsetOn); });
    connect(StateOutOffsetDisabledOff, &QPushButton::clicked, this, [this] { ControlGoButtonClick(cOffsetOff); });
    connect(ReadStateButton, &QPushButton::clicked, this, &TLuvoStatePage::ReadStateButtonClick);
}

// Builds three columns: presence and light, the regulator's mode, and the outputs. Parts that
// depend on the state start hidden and are shown by ShowPir or ShowRegli.
void TLuvoStatePage::BuildStateGroups(QGridLayout* grid) {
    PirGroup = new QGroupBox(this);
    auto* pir = new QVBoxLayout(PirGroup);
    PresenceShape = NewShape(PirGroup, "PresenceShape");
    LightShape = NewShape(PirGroup, "LightShape");
    pir->addWidget(PresenceShape);
    pir->addWidget(LightShape);
    PirTimeBar = NewBar(PirGroup, 0, kLuvoPirBarMax);
    PirTimeBar->setObjectName(QStringLiteral("PirTimeBar"));
    PirTimeBar->setVisible(false);
    pir->addWidget(PirTimeBar);
    // The loop variable is a reference to the pointer, so each new label is stored in the array,
    // where FillTexts and ShowPir find it by index.
    for (QLabel*& label : PirErrLabels) {
        label = new QLabel(PirGroup);
        label->setStyleSheet(QStringLiteral("color: red"));
        label->setVisible(false);
        pir->addWidget(label);
    }
    LightErrLabel = new QLabel(PirGroup);
    LightErrLabel->setStyleSheet(QStringLiteral("color: red"));
    LightErrLabel->setVisible(false);
    pir->addWidget(LightErrLabel);
    LuxCaption = new QLabel(PirGroup);
    LuxLabel = new QLabel(PirGroup);
    LuxLabel->setObjectName(QStringLiteral("LuxLabel"));
    auto* lux = new QHBoxLayout();
    lux->addWidget(LuxCaption);
    lux->addWidget(LuxLabel, 1, Qt::AlignRight);
    pir->addLayout(lux);
    LuxBar = NewBar(PirGroup, kLuxMin, kLuxMax);
    pir->addWidget(LuxBar);
    pir->addStretch(1);
    grid->addWidget(PirGroup, 0, 0);

    ModeGroup = new QGroupBox(this);
    auto* mode = new QGridLayout(ModeGroup);
    // A widget of its own, so that ShowRegli can hide both radios with one call while the output
    // is being dimmed.
    AutoGroup = new QWidget(ModeGroup);
    auto* autoRow = new QHBoxLayout(AutoGroup);
    autoRow->setContentsMargins(0, 0, 0, 0);
    AutoRadio = NewStateRadio(AutoGroup);
    ManualRadio = NewStateRadio(AutoGroup);
    autoRow->addWidget(AutoRadio);
    autoRow->addWidget(ManualRadio);
    mode->addWidget(AutoGroup, 0, 0, 1, 3);
    OffRadio = NewStateRadio(ModeGroup);
    LowRadio = NewStateRadio(ModeGroup);
    NormalRadio = NewStateRadio(ModeGroup);
    mode->addWidget(OffRadio, 1, 0);
    mode->addWidget(LowRadio, 1, 1);
    mode->addWidget(NormalRadio, 1, 2);
    DimmRadio = NewStateRadio(ModeGroup);
    mode->addWidget(DimmRadio, 2, 0);
    DimmGroup = new QWidget(ModeGroup);
    auto* dimm = new QHBoxLayout(DimmGroup);
    dimm->setContentsMargins(0, 0, 0, 0);
    DimmLabel = new QLabel(DimmGroup);
    DimmLabel->setObjectName(QStringLiteral("DimmLabel"));
    dimm->addWidget(DimmLabel);
    DimmGroup->setVisible(false);
    mode->addWidget(DimmGroup, 2, 1, 1, 2);
    NormalTimeCaption = new QLabel(ModeGroup);
    // The dash stands until ShowRegli gets the first valid regulator state.
    NormalTimeLabel = new QLabel(QStringLiteral("- s"), ModeGroup);
    LowTimeCaption = new QLabel(ModeGroup);
    LowTimeLabel = new QLabel(QStringLiteral("- s"), ModeGroup);
    mode->addWidget(NormalTimeCaption, 3, 0, 1, 2);
    mode->addWidget(NormalTimeLabel, 3, 2);
    mode->addWidget(LowTimeCaption, 4, 0, 1, 2);
    mode->addWidget(LowTimeLabel, 4, 2);
    WantedBar = NewBar(ModeGroup, kLuxMin, kLuxMax);
    WantedLabel = new QLabel(ModeGroup);
    WantedLabel->setObjectName(QStringLiteral("WantedLabel"));
    mode->addWidget(WantedBar, 5, 0, 1, 2);
    mode->addWidget(WantedLabel, 5, 2);
    PirRegDisabledBox = new QCheckBox(ModeGroup);
    // A display like the radios: mouse and focus are kept off, and the change is made with the
    // buttons below it.
    PirRegDisabledBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    PirRegDisabledBox->setFocusPolicy(Qt::NoFocus);
    mode->addWidget(PirRegDisabledBox, 6, 0, 1, 3);
    PirRegDisabledOnButton = NewButton(ModeGroup, "PirRegDisabledOnButton");
    PirRegDisabledOffButton = NewButton(ModeGroup, "PirRegDisabledOffButton");
    mode->addWidget(PirRegDisabledOnButton, 7, 0, 1, 3);
    // Shares its cell with the button above, so showing one or the other does not move the rows
    // below. ShowRegli sets the visibility of each from its own flag.
    mode->addWidget(PirRegDisabledOffButton, 7, 0, 1, 3);
    OffsetDisabledImage = new QLabel(ModeGroup);
    OffsetDisabledImage->setStyleSheet(QStringLiteral("color: red"));
    OffsetDisabledImage->setWordWrap(true);
    mode->addWidget(OffsetDisabledImage, 8, 0, 1, 3);
    StateOutOffsetDisabledON = NewButton(ModeGroup, "StateOutOffsetDisabledON");
    StateOutOffsetDisabledOff = NewButton(ModeGroup, "StateOutOffsetDisabledOff");
    // One row each: their texts are as long as the group is wide.
    mode->addWidget(StateOutOffsetDisabledON, 9, 0, 1, 3);
    mode->addWidget(StateOutOffsetDisabledOff, 10, 0, 1, 3);
    mode->setRowStretch(11, 1);
    // Stays hidden until a valid regulator state says what applies; ShowRegli returns before it
    // shows any of these while the state is not valid.
    for (QWidget* w : std::initializer_list<QWidget*>{PirRegDisabledBox, PirRegDisabledOnButton, PirRegDisabledOffButton,
                                                       OffsetDisabledImage, StateOutOffsetDisabledON, StateOutOffsetDisabledOff,
                                                       WantedBar, WantedLabel})
        w->setVisible(false);
    grid->addWidget(ModeGroup, 0, 1);

    OutGroup = new QGroupBox(this);
    auto* out = new QGridLayout(OutGroup);
    Out1Caption = new QLabel(OutGroup);
    Out2Caption = new QLabel(OutGroup);
    Out1Bar = NewLevelBar(OutGroup);
    Out2Bar = NewLevelBar(OutGroup);
    Out1Label = new QLabel(OutGroup);
    Out1Label->setObjectName(QStringLiteral("Out1Label"));
    Out2Label = new QLabel(OutGroup);
    Out2Label->setObjectName(QStringLiteral("Out2Label"));
    out->addWidget(Out1Caption, 0, 0, Qt::AlignHCenter);
    out->addWidget(Out2Caption, 0, 1, Qt::AlignHCenter);
    out->addWidget(Out1Bar, 1, 0, Qt::AlignHCenter);
    out->addWidget(Out2Bar, 1, 1, Qt::AlignHCenter);
    out->addWidget(Out1Label, 2, 0, Qt::AlignHCenter);
    out->addWidget(Out2Label, 2, 1, Qt::AlignHCenter);
    grid->addWidget(OutGroup, 0, 2);
    // The first two columns share the spare width and the output bars keep their natural size.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

// Fills the form's debug area with the raw texts, the state table and the code combos. The widgets
// are children of that area, so they appear and vanish with it.
void TLuvoStatePage::BuildDebug() {
    QWidget* area = form_.DebugArea;
    PirDebugLabel = NewDebugLabel(area, "PirDebugLabel");
    LightDebugLabel = NewDebugLabel(area, "LightDebugLabel");
    RegliDebugLabel = NewDebugLabel(area, "RegliDebugLabel");
    CmdDebugLabel = NewDebugLabel(area, "CmdDebugLabel");
    DebugGrid = new QTableWidget(kDebugRows, 2, area);
    DebugGrid->setObjectName(QStringLiteral("DebugGrid"));
    DebugGrid->horizontalHeader()->setVisible(false);
    DebugGrid->verticalHeader()->setVisible(false);
    DebugGrid->horizontalHeader()->setStretchLastSection(true);
    DebugGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DebugGrid->verticalHeader()->setDefaultSectionSize(18);
    FcCombo = new QComboBox(area);
    FcCombo->setObjectName(QStringLiteral("FcCombo"));
    // Filled before the signals are connected below: the first entry moves the index from -1 to 0,
    // which would otherwise run ControlCodesChange and write codes into the command nobody chose.
    for (const std::string& item : LuvoFcItems()) FcCombo->addItem(Q(item));
    Uni0Combo = new QComboBox(area);
    Uni0Combo->setObjectName(QStringLiteral("Uni0Combo"));
    for (const std::string& item : LuvoButtonItems()) Uni0Combo->addItem(Q(item));
    DebugReadStateButton = NewButton(area, "DebugReadStateButton");
    int at = 0;
    // Inserting at 0, 1, 2 and so on keeps this order and pushes what the layout already holds
    // below the views; appending would put them under it. The explicit list type is needed because
    // the widget classes differ.
    for (QWidget* w : std::initializer_list<QWidget*>{PirDebugLabel, LightDebugLabel, RegliDebugLabel, CmdDebugLabel,
                                                       DebugGrid, FcCombo, Uni0Combo, DebugReadStateButton})
        form_.DebugLayout->insertWidget(at++, w);
    connect(FcCombo, &QComboBox::currentIndexChanged, this, &TLuvoStatePage::ControlCodesChange);
    connect(Uni0Combo, &QComboBox::currentIndexChanged, this, &TLuvoStatePage::ControlCodesChange);
    connect(DebugReadStateButton, &QPushButton::clicked, this, &TLuvoStatePage::ReadStateButtonClick);
}

// Sets the captions from the element's language document. The model must have its element by now,
// as it is used here without a test.
void TLuvoStatePage::FillTexts() {
    const LanguageDocument* lng = model_.Prvek->lngSoubor;
    const auto T = [lng](const char* key) { return Q(LngText(lng, key)); };
    PirGroup->setTitle(T("Config/PresensSensor"));
    PirErrLabels[0]->setText(T("RxPir/State/Pir0Err"));
    PirErrLabels[1]->setText(T("RxPir/State/Pir1Err"));
    PirErrLabels[2]->setText(T("RxPir/State/Pir2Err"));
    LightErrLabel->setText(T("Light/State/LightErr"));
    LuxCaption->setText(T("Light/State/ActualLevel"));
    ModeGroup->setTitle(T("Regli/State/Mode"));
    AutoRadio->setText(T("Regli/State/ModeAuto"));
    ManualRadio->setText(T("Regli/State/ModeManual"));
    OffRadio->setText(T("Regli/State/ModeOff"));
    LowRadio->setText(T("Regli/State/ModeLow"));
    NormalRadio->setText(T("Regli/State/ModeNormal"));
    DimmRadio->setText(T("Regli/State/ModeDimm"));
    NormalTimeCaption->setText(T("Regli/State/HighTime"));
    LowTimeCaption->setText(T("Regli/State/LowTime"));
    PirRegDisabledBox->setText(T("Regli/State/PirRegDisabled"));
    PirRegDisabledOnButton->setText(T("Regli/State/PirRegDisabledYes"));
    PirRegDisabledOnButton->setToolTip(T("Regli/State/PirRegDisabledYes"));
    PirRegDisabledOffButton->setText(T("Regli/State/PirRegDisabledNo"));
    PirRegDisabledOffButton->setToolTip(T("Regli/State/PirRegDisabledNo"));
    OffsetDisabledImage->setText(T("Regli/State/OffsetDisabled"));
    StateOutOffsetDisabledON->setText(T("Regli/State/OffsetDisabledNo"));
    StateOutOffsetDisabledON->setToolTip(T("Regli/State/OffsetDisabledNo"));
    StateOutOffsetDisabledOff->setText(T("Regli/State/OffsetDisabledYes"));
    StateOutOffsetDisabledOff->setToolTip(T("Regli/State/OffsetDisabledYes"));
    OutGroup->setTitle(T("Regli/State/ActualOut"));
    Out1Caption->setText(T("Regli/State/Out1"));
    Out2Caption->setText(T("Regli/State/Out2"));
    IdentGroup->setTitle(T("Regli/State/Identification"));
    IdentSpin->setAccessibleName(IdentGroup->title());  // names the box when a typed time is kept
    IdentGoBitBtn->setText(T("Regli/State/IdentGo"));
    IdentStopBitBtn->setText(T("Regli/State/IdentStop"));
    ReadStateButton->setText(T("Buttons/Read"));
    DebugReadStateButton->setText(T("Buttons/Read"));
    ControlGroup->SetTexts();
}

// Fills the whole page from the model. The first call also sets the texts, so they are in place
// before any state is painted; later calls only refresh the values and the enabled controls.
void TLuvoStatePage::UpdateStatePage() {
    if (!opened_) {
        opened_ = true;
        FillTexts();
        // Online the states are asked for at once: the buttons wait for them, and a state the
        // session kernel never read would keep them disabled for good.
        LuvoReadStates(model_);
    }
    UpdateStateDisplay();
    // Also needed after FillTexts, which leaves the combos of the group on their first entries;
    // this puts back the choices held in the command.
    ControlGroup->Refresh();
    EnableCommands(LuvoStatesReady(model_));
    const bool online = model_.Online;
    // The identification buttons are not among those EnableCommands switches, so their group is
    // what turns them off when offline.
    IdentGroup->setEnabled(online);
    ControlGroup->setEnabled(online);
}

// Draws the three objects of the sensor: 0 is presence, 1 is light and 2 is the regulator. An
// object that is missing leaves its widgets as they are.
void TLuvoStatePage::UpdateStateDisplay() {
    // ShowPir runs a hook of the form; should that lead back here, the nested call ends at once
    // instead of drawing inside a drawing.
    if (updating_ > 0) return;
    ++updating_;
    ShowPir();
    if (const TTOLKObject* light = model_.Object(1)) LightDebugLabel->setText(Q(LuvoLightStateText(TakenStateImage(*light))));
    ShowRegli();
    --updating_;
}

// Shows the presence object: errors, time bar and raw values. After that it lets the PIR page
// follow when the state has changed.
void TLuvoStatePage::ShowPir() {
    const TTOLKObject* pir = model_.Object(0);
    if (!pir) return;
    const TLuvoPirStateView v = LuvoPirStateView(TakenStateImage(*pir));
    // An image that gives nothing to show leaves the earlier values standing; the check for the
    // PIR page below is made all the same.
    if (v.Shown) {
        PirDebugLabel->setText(Q(v.DebugText));
        // Stops at the shorter of the two, the rows delivered or the rows of the table: of 16
        // delivered rows the first 14 would be shown.
        for (size_t r = 0; r < v.GridRows.size() && static_cast<int>(r) < DebugGrid->rowCount(); ++r) {
            const int row = static_cast<int>(r);
            // The table owns its items and deletes the one it replaces, so making new ones at each
            // refresh does not pile them up.
            DebugGrid->setItem(row, 0, new QTableWidgetItem(Q(v.GridRows[r].first)));
            DebugGrid->setItem(row, 1, new QTableWidgetItem(Q(v.GridRows[r].second)));
        }
        for (size_t k = 0; k < PirErrLabels.size(); ++k) PirErrLabels[k]->setVisible(v.PirErr[k]);
        LightErrLabel->setVisible(v.LightErr);
        PirTimeBar->setVisible(v.BarVisible);
        PirTimeBar->setValue(v.BarPos);
        PirTimeBar->setToolTip(Q(v.BarHint));
    }
    // The PIR page shows the trimmers of the state: refreshed when they change, and only while
    // nobody is typing there.
    if (pirShownOnce_ && pir->MemState == lastPirState_) return;
    // The flag lets the first pass through even if the state happens to equal the starting value
    // of lastPirState_. After that an unchanged state returns above, so the PIR page is not filled
    // again at each tick.
    pirShownOnce_ = true;
    lastPirState_ = pir->MemState;
    if (form_.Hooks.PirPageFromState) form_.Hooks.PirPageFromState();
}

// Shows the regulator object. Its state also feeds the presence and light shapes and the measured
// light, although those stand in the presence group.
void TLuvoStatePage::ShowRegli() {
    const TTOLKObject* regli = model_.Object(2);
    if (!regli) return;
    const TLuvoRegliStateView v = LuvoRegliStateView(TakenStateImage(*regli), model_.VerzeSlave);
    RegliDebugLabel->setText(Q(v.DebugText));
    // The raw text above is set even for an invalid image, so it can be looked at; the other
    // widgets keep what the last valid state gave them.
    if (!v.Valid) return;
    const LanguageDocument* lng = model_.Prvek->lngSoubor;
    Paint(PresenceShape, v.Presence ? QColor(Qt::red) : QColor(Qt::green), v.Presence,
          Q(LngText(lng, v.Presence ? "State/PIROn" : "State/PIROff")));
    Paint(LightShape, v.LightHigh ? QColor(Qt::blue) : QColor(Qt::yellow), v.LightHigh,
          Q(LngText(lng, v.LightHigh ? "State/PIRLightHigh" : "State/PIRLightLow")));
    // Dimming overrides the other modes. Without it an automatic regulator at level 1 checks
    // automatic and low; with it only the dimming radio is checked, and its text takes the place
    // of the automatic and manual pair.
    DimmRadio->setChecked(v.Dimm);
    AutoRadio->setChecked(!v.Dimm && v.Automatic);
    ManualRadio->setChecked(!v.Dimm && !v.Automatic);
    OffRadio->setChecked(!v.Dimm && v.Level == 0);
    LowRadio->setChecked(!v.Dimm && v.Level == 1);
    NormalRadio->setChecked(!v.Dimm && v.Level == 2);
    DimmGroup->setVisible(v.Dimm);
    AutoGroup->setVisible(!v.Dimm);
    DimmLabel->setText(Q(v.DimmText));

    // The minimum level comes from the regulator's configuration in the model, not from the state,
    // so a change of that setting moves the marking at the next redraw.
    const int minLevel = LuvoRegliByte(model_, lrbMinLevel);
    const std::pair<TRangeSlider*, int> bars[] = {{Out1Bar, v.Out1}, {Out2Bar, v.Out2}};
    for (const auto& [bar, level] : bars) {
        // The scale is upside down: level 150 becomes position 50, and a level above 200 is held
        // at position 0, the top.
        bar->setValue(kLevelMax - std::min(level, kLevelMax));
        // Marks the band from the minimum level down to zero: a minimum of 20 selects positions
        // 180 to 200.
        bar->SetSelection(kLevelMax - std::min(minLevel, kLevelMax), kLevelMax);
    }
    Out1Label->setText(Q(v.Out1Text));
    Out2Label->setText(Q(v.Out2Text));

    PirRegDisabledBox->setChecked(v.PirRegDisabled);
    PirRegDisabledBox->setVisible(v.PirRegBoxVisible);
    PirRegDisabledOnButton->setVisible(v.PirRegDisableButton);
    PirRegDisabledOffButton->setVisible(v.PirRegEnableButton);
    OffsetDisabledImage->setVisible(v.OffsetDisabled);
    StateOutOffsetDisabledON->setVisible(v.OffsetButtons);
    StateOutOffsetDisabledOff->setVisible(v.OffsetButtons);
    NormalTimeLabel->setText(Q(v.NormalTime));
    LowTimeLabel->setText(Q(v.LowTime));
    WantedBar->setVisible(v.WantedVisible);
    WantedLabel->setVisible(v.WantedVisible);
    // A progress bar ignores a value outside its range and would keep the old position, so the
    // value is brought to the nearer end first: 10 is shown as 16 and 255 as 248.
    WantedBar->setValue(std::clamp(v.Wanted, kLuxMin, kLuxMax));
    WantedLabel->setText(Q(v.WantedText));
    LuxLabel->setText(Q(v.LuxText));
    LuxBar->setValue(v.LuxBar);
}

// Switches the reading and command buttons together. The send button also needs its group enabled,
// so offline it stays off whatever is passed here.
void TLuvoStatePage::EnableCommands(bool ready) {
    for (QPushButton* b : {ReadStateButton, DebugReadStateButton, ControlGroup->ControlGoButton, PirRegDisabledOnButton,
                           PirRegDisabledOffButton, StateOutOffsetDisabledON, StateOutOffsetDisabledOff})
        b->setEnabled(ready);
}

// One polling step, run from the form's timer. The display is drawn first and also offline;
// whatever the poll changes in the objects is therefore seen at the next tick.
void TLuvoStatePage::StateGrafikaTimerTimer() {
    UpdateStateDisplay();
    if (!model_.Online) return;
    // The result of the poll gives the buttons back after a reading or a command has disabled
    // them.
    EnableCommands(LuvoPollStates(model_));
}

void TLuvoStatePage::ReadStateButtonClick() {
    if (!model_.Online) return;
    LuvoReadStates(model_);
    // Keeps a second request from being started while this one runs; the ticks enable the buttons
    // again once the states are ready.
    EnableCommands(false);
}

// Puts the codes picked in the debug area into the same command the control group composes, so
// they go out with its send button. The texts of the entries are passed, not their indexes.
void TLuvoStatePage::ControlCodesChange() {
    if (!model_.Online) return;
    LuvoControlCodes(model_.ControlRegliCmd, FcCombo->currentText().toStdString(), Uni0Combo->currentText().toStdString());
}

// The common way out for every command: build the bytes, queue them with their time shift, show
// them in the debug area and lock the buttons. Offline nothing is built or queued.
void TLuvoStatePage::ControlGoButtonClick(TControl control) {
    if (!model_.Online) return;
    std::vector<uint8_t> bytes;
    uint32_t shift = kLuvoCmdShiftMs;
    switch (control) {
        case cSend: bytes = LuvoComposedCmd(model_.ControlRegliCmd); break;
        case cPirRegOff: bytes = LuvoSwitchCmd(TLuvoSwitch::PirRegOff); break;
        case cPirRegOn: bytes = LuvoSwitchCmd(TLuvoSwitch::PirRegOn); break;
        case cOffsetOn: bytes = LuvoSwitchCmd(TLuvoSwitch::OffsetOn); break;
        case cOffsetOff: bytes = LuvoSwitchCmd(TLuvoSwitch::OffsetOff); break;
        case cIdentGo:
            // A time kept as the nearest the box holds is said before it is sent.
            if (RefuseKeptSpinValue(*window(), IdentSpin)) return;
            // Identification uses its own time shift in place of the default set above, both for
            // the start and for the stop.
            bytes = Luvo2IdentCmd(IdentSpin->value());
            shift = kLuvoIdentShiftMs;
            break;
        case cIdentStop:
            // Stopping is the same command with a time of zero seconds.
            bytes = Luvo2IdentCmd(0);
            shift = kLuvoIdentShiftMs;
            break;
    }
    // A command that was not queued leaves the debug text and the buttons as they were, so it can
    // be tried again.
    if (!LuvoQueueCommand(model_, bytes, shift)) return;
    CmdDebugLabel->setText(Q(LuvoCmdText(bytes)));
    // The next tick decides when they come back, from what LuvoPollStates returns.
    EnableCommands(false);
}

// Puts the page on the form's state tab and registers its hooks. The tab widget owns the page, so
// the caller must not delete the returned pointer. The form skips empty hooks, so an update asked
// for before this call does not reach the page.
TLuvoStatePage* AttachLuvoStatePage(TLuvoSetupForm& form) {
    auto* layout = new QVBoxLayout(form.StatePage);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* page = new TLuvoStatePage(form, form.StatePage);
    layout->addWidget(page);
    // The hooks hold the plain pointer and may run only while the page exists.
    form.Hooks.UpdateStatePage = [page] { page->UpdateStatePage(); };
    form.Hooks.StateTimerTick = [page] { page->StateGrafikaTimerTimer(); };
    return page;
}
