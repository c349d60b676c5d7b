/*
 * Shows the live state of the presence, light and regulator objects and sends commands to them.
 * The state timer of the setup form drives it through hooks set in AttachLuvo2StatePage: each tick
 * refreshes the widgets from view records computed from the shared TLuvo2SetupModel, then runs the
 * polling step. Button clicks take the other direction, through ControlGoButtonClick and Queue,
 * which hand command bytes to the model's queue. The regulator grid is built lazily, on the first
 * column that needs it, and page and dialog grow to fit it. Build creates the widgets without
 * captions, and the first refresh with an element fills those in.
 */
#include "gui/devices/lightreg/luvo2_state_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/devices/dali_ac_state_text.h"
#include "core/devices/lightreg/light_calib.h"
#include "core/devices/lightreg/light_corr.h"
#include "core/devices/lightreg/luvo2_pir_cfg.h"
#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/devices/lightreg/luvo2_state_poll.h"
#include "core/devices/lightreg/luvo2_state_texts.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "gui/common/glyph_buttons.h"
#include "gui/common/range_slider.h"
#include "gui/common/spin_box_typing.h"
#include "gui/devices/lightreg/light_state_marks.h"
#include "gui/devices/lightreg/luvo_state_bars.h"
#include "gui/devices/lightreg/luvo2_cmd_form.h"
#include "gui/devices/lightreg/luvo2_lamp_err_group.h"
#include "gui/devices/lightreg/luvo2_light_page.h"
#include "gui/devices/lightreg/luvo2_pir_cmd_form.h"
#include "gui/devices/lightreg/luvo2_pir_page.h"
#include "gui/devices/lightreg/luvo2_setup_form.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

constexpr int kLevelMax = 200;
// The ends of the light bar. QProgressBar ignores a value outside its range, so a code below 16 or
// above 248 leaves the bar where it was.
constexpr int kLightCodeMin = 16;
constexpr int kLightCodeMax = 248;
constexpr int kTimerMax = 255;
constexpr int kShapeHeight = 26;
// The time step handed to the light calibration on each tick. It has to equal the interval of the
// form's state timer, or the calibration counts time at the wrong speed.
constexpr int kTickMs = 200;
constexpr int kSideWidth = 210;
constexpr int kCaptionWidth = 150;
constexpr int kCellWidth = 84;
constexpr int kPageMargin = 12;

}  // namespace

// Both members are references into the form, so the page must not outlive it. The model is the
// form's own, shared with the other pages, and not a copy.
TLuvo2StatePage::TLuvo2StatePage(TLuvo2SetupForm& form, QWidget* parent)
    : QWidget(parent), form_(form), model_(form.model) {
    // The dialogs run through replaceable functions. A true result means the command is to be
    // sent; only then does ControlGoButtonClick read ControlCmd from the dialog.
    RunPirCmd = [this](TLuvo2PirCmdForm& dialog, TTOLKObject* obj) {
        return dialog.Execute(obj, model_.DeviceFeatures, model_.IsNewLayout(false));
    };
    RunRegliCmd = [this](TLuvo2CmdForm& dialog, TTOLKObject* obj) {
        return dialog.Execute(obj, model_.DeviceFeatures, model_.IsNewLayout(false), model_.VerzeSlave);
    };
    Build();
}

TLuvo2StatePage::~TLuvo2StatePage() = default;

// Creates and connects the widgets once. Parts that depend on the state start hidden, and
// UpdateStatePage decides what is shown.
void TLuvo2StatePage::Build() {
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    root->addLayout(top, 1);

    auto* left = new QVBoxLayout();
    top->addLayout(left);
    PirGroup = new QGroupBox(this);
    PirGroup->setMinimumWidth(kSideWidth);
    auto* pir = new QGridLayout(PirGroup);
    PirShape = NewStateMark(PirGroup, kShapeHeight);
    PirLightShape = NewStateMark(PirGroup, kShapeHeight);
    pir->addWidget(PirShape, 0, 0, 1, 2);
    pir->addWidget(PirLightShape, 1, 0, 1, 2);
    // The error labels take the grid rows from 2 on, so three of them fill rows 2 to 4 and the
    // timer bar follows in row 5. A further label would need the rows below moved down.
    for (size_t k = 0; k < PirErrLabels.size(); ++k) {
        PirErrLabels[k] = new QLabel(PirGroup);
        PirErrLabels[k]->setStyleSheet(QStringLiteral("color: red"));
        PirErrLabels[k]->setVisible(false);
        pir->addWidget(PirErrLabels[k], 2 + static_cast<int>(k), 0, 1, 2);
    }
    PirTimerBar = new QProgressBar(PirGroup);
    PirTimerBar->setRange(0, kTimerMax);
    PirTimerBar->setTextVisible(false);
    PirTimerBar->setMaximumHeight(10);
    pir->addWidget(PirTimerBar, 5, 0, 1, 2);
    PirLedTestLabel = new QLabel(PirGroup);
    PirLedTestLabel->setVisible(false);
    pir->addWidget(PirLedTestLabel, 6, 0);
    PirCmdButton = new QPushButton(PirGroup);
    PirCmdButton->setVisible(false);
    pir->addWidget(PirCmdButton, 7, 0, 1, 2);
    left->addWidget(PirGroup);

    LightGroup = new QGroupBox(this);
    auto* light = new QGridLayout(LightGroup);
    LightValueLabel = new QLabel(QStringLiteral("?"), LightGroup);
    QFont big = LightValueLabel->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    LightValueLabel->setFont(big);
    LightSensorLabel = new QLabel(LightGroup);
    LightErrLabel = new QLabel(LightGroup);
    LightErrLabel->setStyleSheet(QStringLiteral("color: red"));
    LightErrLabel->setVisible(false);
    LightBar = new QProgressBar(LightGroup);
    LightBar->setRange(kLightCodeMin, kLightCodeMax);
    LightBar->setTextVisible(false);
    LightBar->setMaximumHeight(10);
    light->addWidget(LightValueLabel, 0, 0);
    light->addWidget(LightSensorLabel, 0, 1, Qt::AlignRight);
    light->addWidget(LightBar, 1, 0, 1, 2);
    light->addWidget(LightErrLabel, 2, 0, 1, 2);
    left->addWidget(LightGroup);
    left->addStretch(1);

    RegliGroup = new QGroupBox(this);
    auto* regli = new QVBoxLayout(RegliGroup);
    RegliGrid = new QTableWidget(RegliGroup);
    RegliGrid->setObjectName(QStringLiteral("RegliGrid"));
    RegliGrid->horizontalHeader()->setVisible(false);
    RegliGrid->verticalHeader()->setVisible(false);
    // Scroll bars can stay off because FitGrid fixes the height to the sum of all rows.
    RegliGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RegliGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RegliGrid->setWordWrap(true);
    RegliGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    RegliGrid->setSelectionMode(QAbstractItemView::NoSelection);
    RegliGrid->setFocusPolicy(Qt::NoFocus);
    regli->addWidget(RegliGrid);
    regli->addStretch(1);
    // The command buttons sit in the grid's last row, each under its regulator's column.
    ManualControlLabel = new QLabel(RegliGroup);
    ManualControlLabel->setVisible(false);
    // The buttons belong to the group box at first. RebuildGrid moves them into grid cells, as the
    // grid has no columns yet.
    for (size_t n = 0; n < RegliCmdButtons.size(); ++n) {
        RegliCmdButtons[n] = new QPushButton(RegliGroup);
        RegliCmdButtons[n]->setVisible(false);
        // The control is counted on from cRegli1, so cRegli1 to cRegli4 must stay consecutive:
        // button 2 gives cRegli1 + 2, which is cRegli3. ControlGoButtonClick subtracts cRegli1
        // again to find the regulator. The lambda captures the value, not the loop counter.
        const auto control = static_cast<TControl>(cRegli1 + static_cast<int>(n));
        connect(RegliCmdButtons[n], &QPushButton::clicked, this, [this, control] { ControlGoButtonClick(control); });
    }
    top->addWidget(RegliGroup, 1);

    OutGroup = new QGroupBox(this);
    auto* out = new QGridLayout(OutGroup);
    Out1Caption = new QLabel(OutGroup);
    Out2Caption = new QLabel(OutGroup);
    Out1Bar = NewLevelBar(OutGroup);
    Out2Bar = NewLevelBar(OutGroup);
    Out1Text = new QLabel(OutGroup);
    Out2Text = new QLabel(OutGroup);
    OffsetDisabledPicture = new QLabel(OutGroup);
    OffsetDisabledPicture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    OffsetDisabledPicture->setVisible(false);
    out->addWidget(Out1Caption, 0, 0, Qt::AlignHCenter);
    out->addWidget(Out2Caption, 0, 1, Qt::AlignHCenter);
    out->addWidget(Out1Bar, 1, 0, Qt::AlignHCenter);
    out->addWidget(Out2Bar, 1, 1, Qt::AlignHCenter);
    out->addWidget(Out1Text, 2, 0, Qt::AlignHCenter);
    out->addWidget(Out2Text, 2, 1, Qt::AlignHCenter);
    out->addWidget(OffsetDisabledPicture, 3, 1, Qt::AlignHCenter);
    out->setRowStretch(1, 1);
    top->addWidget(OutGroup);

    auto* bottom = new QHBoxLayout();
    // Created ahead of its place in the bottom row because the lamp error group takes the button
    // in its constructor.
    ReadButton = new QPushButton(this);
    LampErrors = new TLuvo2LampErrGroup(model_, ReadButton, this);
    root->addWidget(LampErrors);
    // The tick and the refresh call the lamp error group through these two functions, and both
    // test them for being empty first.
    LampErrorCountdown = [this] { LampErrors->LampErrorCountdown(); };
    UpdateLampErrors = [this] { LampErrors->UpdateLampErrors(); };
    // When the lamp error group changes its size, the smallest size of the page control is worked
    // out again.
    LampErrors->Resized = [this] {
        FitPage();
        // The dialog grows at once, not only when its layout next gets round to it.
        if (form_.layout()) form_.layout()->activate();
    };
    IdentGroup = new QGroupBox(this);
    auto* ident = new QHBoxLayout(IdentGroup);
    IdentSpin = new QSpinBox(IdentGroup);
    IdentSpin->setRange(kLuvo2IdentMinSec, kLuvo2IdentMaxSec);
    IdentSpin->setSingleStep(kLuvo2IdentStepSec);
    IdentSpin->setValue(kLuvo2IdentDefaultSec);
    IdentSpin->setSuffix(QStringLiteral(" s"));
    IdentGoButton = new QPushButton(IdentGroup);
    IdentStopButton = new QPushButton(IdentGroup);
    ident->addWidget(IdentSpin);
    ident->addWidget(IdentGoButton);
    ident->addWidget(IdentStopButton);
    bottom->addWidget(IdentGroup);
    auto* service = new QVBoxLayout();
    ServiceLabel = new QLabel(this);
    LightServiceLabel = new QLabel(this);
    // Lets the raw state or command text be selected and copied.
    ServiceLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    service->addWidget(ServiceLabel);
    service->addWidget(LightServiceLabel);
    bottom->addLayout(service, 1);
    bottom->addWidget(ReadButton, 0, Qt::AlignBottom);
    root->addLayout(bottom);

    BottomPanel = new QLabel(this);
    BottomPanel->setAlignment(Qt::AlignCenter);
    BottomPanel->setMinimumHeight(kShapeHeight);
    root->addWidget(BottomPanel);

    connect(ReadButton, &QPushButton::clicked, this, [this] { ReadStateButtonClick(); });
    connect(IdentGoButton, &QPushButton::clicked, this, [this] { ControlGoButtonClick(cIdentGo); });
    connect(IdentStopButton, &QPushButton::clicked, this, [this] { ControlGoButtonClick(cIdentStop); });
    connect(PirCmdButton, &QPushButton::clicked, this, [this] { ControlGoButtonClick(cPirCmd); });
}

// Takes the captions from the element's language document, so it can't run in the constructor's
// Build, where an element is not required. UpdateStatePage calls it as long as the PIR group has
// no title.
void TLuvo2StatePage::FillTexts() {
    const LanguageDocument* lng = model_.Prvek ? model_.Prvek->lngSoubor : nullptr;
    const auto L = [lng](const char* key) { return Q(LngText(lng, key)); };
    PirGroup->setTitle(L("RxPir/Config/PresensSensor"));
    PirErrLabels[0]->setText(L("RxPir/State/Pir0Err"));
    PirErrLabels[1]->setText(L("RxPir/State/Pir1Err"));
    PirErrLabels[2]->setText(L("RxPir/State/Pir2Err"));
    PirLedTestLabel->setText(L("RxPir/State/PirLedTest"));
    PirLedTestLabel->setToolTip(L("RxPir/State/PirLedTestHint"));
    SetBitBtnGlyph(PirCmdButton, QStringLiteral("BTN_CANCEL"), 2, QStringLiteral("Base/State/ManualControlBtn"));
    LightGroup->setTitle(L("Light/State/ActualLevel"));
    LightErrLabel->setText(L("Light/State/LightErr"));
    OutGroup->setTitle(L("Regli/State/ActualOut"));
    Out1Caption->setText(L("Regli/State/Out1"));
    Out2Caption->setText(L("Regli/State/Out2"));
    OffsetDisabledPicture->setToolTip(L("Regli/State/OffsetDisabled"));
    RegliGroup->setTitle(L("Luvo/Info/ObjTypeRegli"));
    ManualControlLabel->setText(L("Base/State/ManualControl"));
    for (QPushButton* b : RegliCmdButtons)
        SetBitBtnGlyph(b, QStringLiteral("BTN_OK"), 2, " " + L("Base/State/ManualControlBtn"));
    IdentGroup->setTitle(L("Regli/State/Identification"));
    IdentSpin->setAccessibleName(IdentGroup->title());  // names the box when a typed time is kept
    IdentGoButton->setText(L("Regli/State/IdentGo"));
    IdentStopButton->setText(L("Regli/State/IdentStop"));
    ReadButton->setText(L("Base/State/ReadBtn"));
    ReadButton->setToolTip(L("Base/State/ReadBtnHint"));
}

// Brings the whole page in line with the model. It does nothing without an element, and a call
// made from inside a running refresh, for instance by a hook of another page, returns at once.
void TLuvo2StatePage::UpdateStatePage() {
    if (updating_ > 0 || !model_.Prvek) return;
    // Blocks nested refreshes until the decrement at the end. An early return added between the
    // two would have to lower the counter too, or the page would never refresh again.
    ++updating_;
    if (PirGroup->title().isEmpty()) FillTexts();
    TTOLKElement& device = *model_.Prvek;
    const int32_t regulators = ActiveRegliCount(model_);
    // The object index fixes the role: 0 is the presence sensor, 1 the light sensor, and the
    // regulators start at 2.
    UpdatePir(device.ObjectOfIndex(0));
    UpdateLight(device.ObjectOfIndex(1));
    // The raw service lines belong to the service view: shown with it (Advance), hidden without.
    ServiceLabel->setVisible(form_.Advanced());
    LightServiceLabel->setVisible(form_.Advanced());
    for (TTOLKObject* o = device.Objects.get(); o; o = o->Next()) {
        // Object index 2 goes to column 1, as column 0 holds the captions. With two regulators in
        // use, indexes 2 and 3 fill columns 1 and 2, and index 4 is passed over.
        if (o->Index >= 2 && o->Index - 2 < regulators) UpdateRegliStateColumn(*o, o->Index - 1);
        // On a device with such an object, each refresh writes this text over the command text
        // that Queue left in the label.
        if (device.DejTyp(o, true) == TLuvo2SetupModel::kTypeDaliAC) ServiceLabel->setText(Q(DaliAcStateStr(o, 95)));
    }
    UpdateOutputs();
    RegliGroup->setVisible(regulators > 0);
    // Comes after the columns are filled, because it needs the final column count, and before
    // FitGrid, because shown or hidden buttons change the height of the last row.
    PlaceRegliButtons();
    FitGrid();
    // The identification controls depend on being online alone; EnableCommands does not touch
    // them.
    IdentGroup->setEnabled(model_.Online);
    if (UpdateLampErrors) UpdateLampErrors();
    const TLuvo2StateWarning warning = Luvo2StateWarning(model_);
    PaintStateMark(BottomPanel, warning.Colour, Q(warning.Text));
    BottomPanel->setFrameShape(warning.Colour == TLuvo2StateColour::Normal ? QFrame::NoFrame : QFrame::Box);
    EnableCommands(Luvo2StatesReady(model_));
    if (UpdateServiceViews) UpdateServiceViews();
    --updating_;
}

// Paints the presence sensor's part. A view that is not Valid leaves the old display standing; a
// Valid one must come from a real object, since pir is read directly further down.
void TLuvo2StatePage::UpdatePir(const TTOLKObject* pir) {
    const TLuvo2PirStateView v = Luvo2PirStateView(model_, pir);
    if (!v.Valid) return;
    PaintStateMark(PirShape, v.PirColour, Q(v.PirText));
    PaintStateMark(PirLightShape, v.LightColour, Q(v.LightText));
    for (size_t k = 0; k < PirErrLabels.size(); ++k) {
        // At most one label shows, the one whose number equals ErrorSensor. A value outside 0 to 2
        // hides them all.
        PirErrLabels[k]->setVisible(static_cast<int32_t>(k) == v.ErrorSensor);
        PirErrLabels[k]->setToolTip(Q(v.ErrorHint));
    }
    PirTimerBar->setValue(v.TimerValue);
    PirTimerBar->setToolTip(Q(v.TimerHint));
    PirTimerBar->setVisible(v.TimerShown);
    PirCmdButton->setVisible(v.CmdButtonShown);
    PirLedTestLabel->setVisible(v.LedTestShown);
    // The PIR page follows the state (trimmer values, TMode) unless the user is editing it.
    TLuvo2PirPage* page = form_.PirControls;
    // While the PIR page is filling or its change timer runs, lastPirState_ keeps its old value.
    // The difference therefore remains and a later refresh catches up, so the change is put off
    // and not lost.
    if (pir->MemState != lastPirState_ && page && !page->Filling() && !page->PirChangeTimer->isActive()) {
        lastPirState_ = pir->MemState;
        if (form_.Hooks.UpdatePirPage) form_.Hooks.UpdatePirPage();
    }
}

// Paints the light sensor's part, hands the view to the model and then refreshes the correction
// texts on the light page. A view that is not Valid changes neither widgets nor model.
void TLuvo2StatePage::UpdateLight(const TTOLKObject* light) {
    const TLuvo2LightStateView v = Luvo2LightStateView(model_, light);
    if (!v.Valid) return;
    LightErrLabel->setVisible(v.Failure);
    LightValueLabel->setText(Q(v.ValueText));
    TintStateValue(LightValueLabel, v.ValueColour);
    LightSensorLabel->setText(Q(v.SensorText));
    LightBar->setValue(v.BarCode);
    LightBar->setVisible(v.BarShown);
    LightServiceLabel->setText(Q(v.ServiceText));
    // The model takes the new state before the panels below read LightCorr from it.
    Luvo2TakeLightState(model_, v);
    if (TLuvo2LightPage* page = form_.LightSheet) {
        const TLIGHTCORRREC& c = model_.LightCorr;
        page->SensPanel->setText(Q(LightCorrText(c, 10, true)));
        page->LightPanel->setText(Q(LightCorrText(c, 3, true)));
        page->ProposalPanel->setText(Q(LightCorrText(c, 12, true)));
        page->RatioPanel->setText(Q(LightCorrText(c, 13, true)));
        // The side-light factor is offered by what the sensors report: refresh when that changes.
        const int32_t side = (v.StateByte & 0x60) != 0 ? 1 : 0;
        // The flag is 1 when either bit of 0x60 is set: 0x20 and 0x40 both give 1, 0x9F gives 0.
        // Comparing it with the last value keeps the light page from being refilled on every tick.
        if (model_.HasFeature(lf2CORRSUN) && side != lastSideLight_) {
            lastSideLight_ = side;
            if (form_.Hooks.UpdateLightPage) form_.Hooks.UpdateLightPage();
        }
    }
}

// Shows both output levels, or hides the group when the view is not Valid.
void TLuvo2StatePage::UpdateOutputs() {
    const TLuvo2OutputView v = Luvo2OutputView(model_);
    OutGroup->setVisible(v.Valid);
    if (!v.Valid) return;
    Out1Bar->setValue(v.Out1);
    Out2Bar->setValue(v.Out2);
    Out1Text->setText(Q(v.Out1Text));
    Out2Text->setText(Q(v.Out2Text));
    // The marked range: the levels below the regulator's minimum (the bar is drawn upside down).
    Out1Bar->SetSelection(0, v.MinLevel);
    // Both outputs share the one minimum level.
    Out2Bar->SetSelection(0, v.MinLevel);
    OffsetDisabledPicture->setVisible(v.OffsetDisabled);
}

// Sets up the grid anew with the given number of columns, the caption column included. setParent
// hides a widget, so the buttons stay invisible until PlaceRegliButtons sets their visibility,
// which makes that call necessary after a rebuild.
void TLuvo2StatePage::RebuildGrid(int32_t columns) {
    // The buttons leave their cells first: the grid deletes the widgets of cells it drops.
    ManualControlLabel->setParent(RegliGroup);
    for (QPushButton* b : RegliCmdButtons) b->setParent(RegliGroup);
    const std::vector<std::string> captions = Luvo2RegliRowCaptions(model_);
    // Counts the caption rows only. The button row lies below them, at index gridRows_, which is
    // why the grid gets one row more.
    gridRows_ = static_cast<int32_t>(captions.size());
    RegliGrid->clear();
    RegliGrid->setRowCount(gridRows_ + 1);
    RegliGrid->setColumnCount(columns);
    QHeaderView* header = RegliGrid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    // Must follow both setColumnCount, since the section has to exist, and the general Stretch
    // mode, which would otherwise override it. The caption column keeps its width and the
    // regulators share the rest.
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    header->resizeSection(0, kCaptionWidth);
    QFont bold = RegliGrid->font();
    bold.setBold(true);
    for (int32_t r = 0; r < gridRows_; ++r) {
        auto* item = new QTableWidgetItem(Q(captions[static_cast<size_t>(r)]));
        item->setFont(bold);
        RegliGrid->setItem(r, 0, item);
    }
    // Puts a widget into the button row inside a holder with a thin margin. The layout makes the
    // holder its parent and the grid owns the holder, so dropping the cell would delete the button
    // as well.
    const auto cell = [this](int column, QWidget* widget) {
        auto* holder = new QWidget();
        auto* layout = new QHBoxLayout(holder);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(widget);
        RegliGrid->setCellWidget(gridRows_, column, holder);
    };
    cell(0, ManualControlLabel);
    // With three columns, buttons 0 and 1 go to columns 1 and 2, and the other two stay hidden in
    // the group box.
    for (int32_t c = 1; c < columns && c <= static_cast<int32_t>(RegliCmdButtons.size()); ++c)
        cell(c, RegliCmdButtons[static_cast<size_t>(c - 1)]);
    gridBuilt_ = true;
}

// Fits the grid to its content and then the page around it.
void TLuvo2StatePage::FitGrid() {
    if (!gridBuilt_) return;
    // The whole grid is shown: no scrolling through a few rows.
    RegliGrid->resizeRowsToContents();
    const int frame = 2 * RegliGrid->frameWidth();
    // The vertical header's length is the sum of the row heights even though the header is hidden,
    // so rows must be resized first. The frame counts at top and bottom.
    RegliGrid->setFixedHeight(RegliGrid->verticalHeader()->length() + frame);
    // For two regulators the grid has three columns and needs 150 + 2 * 84 = 318 pixels plus the
    // frame.
    RegliGrid->setMinimumWidth(kCaptionWidth + (RegliGrid->columnCount() - 1) * kCellWidth + frame);
    FitPage();
}

// Raises the smallest size of the page control and never lowers it, so the dialog doesn't jump
// when a group disappears. Needs form_.PageControl to be set.
void TLuvo2StatePage::FitPage() {
    // The page control keeps a fixed smallest size; it grows when the page needs more room.
    QTabWidget* pages = form_.PageControl;
    const QSize need = minimumSizeHint();
    // The size hint covers the page only; the tab bar's height comes on top.
    const int tabs = pages->tabBar()->sizeHint().height();
    pages->setMinimumSize(std::max(pages->minimumWidth(), need.width() + kPageMargin),
                          std::max(pages->minimumHeight(), need.height() + tabs + kPageMargin));
}

// Writes one regulator's cells. Column 0 belongs to the captions and is refused.
void TLuvo2StatePage::UpdateRegliStateColumn(const TTOLKObject& obj, int32_t column) {
    if (column < 1) return;
    // Builds the grid on first use and widens it when the column lies beyond its end: column 2 in
    // a grid of two columns asks for three. The maximum keeps it from getting narrower.
    if (!gridBuilt_ || column >= RegliGrid->columnCount()) RebuildGrid(std::max(column + 1, RegliGrid->columnCount()));
    const TLuvo2RegliColumn c = Luvo2RegliStateColumn(model_, obj, column, RegliGrid->columnCount());
    const std::vector<TLuvo2RegliRow> rows = Luvo2RegliRows(model_);
    // Captions, cells and row kinds share the index r, so the functions that supply them must keep
    // the same order and Luvo2RegliRows may not return fewer entries than there are cells.
    for (int32_t r = 0; r < gridRows_ && r < static_cast<int32_t>(c.Cells.size()); ++r) {
        // A fresh item each time: setItem takes ownership and deletes the one that was in the
        // cell.
        auto* item = new QTableWidgetItem(Q(c.Cells[static_cast<size_t>(r)]));
        item->setTextAlignment(Qt::AlignCenter);
        if (r == 0) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
        // The mark colours the cell of the light row only, in whichever position that row stands.
        if (c.LightMarked && rows[static_cast<size_t>(r)] == TLuvo2RegliRow::Light) item->setForeground(Qt::red);
        RegliGrid->setItem(r, column, item);
    }
}

// Regulators are numbered from 1 here, so button 0 asks for regulator 1. Zero columns are reported
// while there is no grid. The caption of the row follows the first button.
void TLuvo2StatePage::PlaceRegliButtons() {
    const int32_t columns = gridBuilt_ ? RegliGrid->columnCount() : 0;
    for (size_t i = 0; i < RegliCmdButtons.size(); ++i) {
        const auto n = static_cast<int32_t>(i) + 1;
        RegliCmdButtons[i]->setVisible(Luvo2RegliButtonShown(model_, n, columns));
    }
    ManualControlLabel->setVisible(Luvo2RegliButtonShown(model_, 1, columns));
}

// One readiness for everything that would start a read or a command, including the light page's
// read button, which starts the same read.
void TLuvo2StatePage::EnableCommands(bool ready) {
    ReadButton->setEnabled(ready);
    PirCmdButton->setEnabled(ready);
    for (QPushButton* b : RegliCmdButtons) b->setEnabled(ready);
    if (form_.LightSheet) form_.LightSheet->ReadButton->setEnabled(ready);
}

// One tick of the state timer. The calibration advances first so that the refresh shows its
// result, and polling follows once the page is painted.
void TLuvo2StatePage::StateGrafikaTimerTimer() {
    if (model_.LightCalib) model_.LightCalib->Process(kTickMs);
    UpdateStatePage();
    if (model_.Online && LampErrorCountdown) LampErrorCountdown();
    // The refresh has already set the buttons from Luvo2StatesReady; the result of this polling
    // step replaces that until the next tick.
    EnableCommands(Luvo2PollStates(model_));
    if (ShowCfgMemIfRead) ShowCfgMemIfRead();
}

void TLuvo2StatePage::LoadLampErrors() { LampErrors->Load(); }

void TLuvo2StatePage::ReadStateButtonClick() {
    if (!model_.Online) return;
    model_.ReadStateButtonClick();
    // Sets the buttons at once, without waiting for the next tick.
    EnableCommands(Luvo2StatesReady(model_));
}

// Puts a command in the model's queue for the object. With a null object, or when the queue
// refuses the command, the last command text and the buttons stay as they were.
void TLuvo2StatePage::Queue(TTOLKObject* obj, const std::vector<uint8_t>& bytes, uint32_t shiftMs) {
    if (!obj || !Luvo2QueueCommand(model_, *obj, bytes, shiftMs)) return;
    LastCmdText = Luvo2CmdServiceText(bytes);
    // The label is visible in the service view only, but its text is kept up to date regardless.
    ServiceLabel->setText(Q(LastCmdText));
    EnableCommands(Luvo2StatesReady(model_));
}

// Carries out one command button. Identification and presence commands go to the element's first
// object, regulator commands to the regulator's own. Offline or without an element nothing
// happens.
void TLuvo2StatePage::ControlGoButtonClick(TControl control) {
    if (!model_.Online || !model_.Prvek) return;
    TTOLKObject* first = model_.Prvek->Objects.get();
    switch (control) {
    case cIdentGo:
        // A time kept as the nearest the box holds is said before it is sent.
        if (RefuseKeptSpinValue(*window(), IdentSpin)) return;
        // Starting and stopping use the same command; stopping sends a time of 0.
        Queue(first, Luvo2IdentCmd(IdentSpin->value()), kLuvo2IdentShiftMs);
        break;
    case cIdentStop: Queue(first, Luvo2IdentCmd(0), kLuvo2IdentShiftMs); break;
    case cPirDebugTx: Queue(first, Luvo2PirDebugTxCmd(), kLuvo2IdentShiftMs); break;
    case cPirCmd:
        // Created on first use and kept for later clicks. This page is its parent, so Qt deletes
        // it with the page.
        if (!Luvo2PirCmdForm) Luvo2PirCmdForm = new TLuvo2PirCmdForm(this);
        if (RunPirCmd(*Luvo2PirCmdForm, first))
            Queue(first, Luvo2DialogCmdBytes(Luvo2PirCmdForm->ControlCmd), kLuvo2DialogShiftMs);
        break;
    case cRegli1:
    case cRegli2:
    case cRegli3:
    case cRegli4: {
        // Gives the regulator's number from 0: cRegli3 gives 2. A regulator without an object ends
        // the case before a dialog opens.
        TTOLKObject* obj = model_.RegulatorObject(control - cRegli1);
        if (!obj) break;
        // One dialog serves all four regulators; the object passed to it tells them apart.
        if (!Luvo2CmdForm) Luvo2CmdForm = new TLuvo2CmdForm(this);
        if (RunRegliCmd(*Luvo2CmdForm, obj))
            Queue(obj, Luvo2DialogCmdBytes(Luvo2CmdForm->ControlCmd), kLuvo2DialogShiftMs);
        break;
    }
    }
}

// Creates the page inside form.StatePage and connects it to the form. StatePage and LightSheet
// must exist already, so the light page has to be attached first.
TLuvo2StatePage* AttachLuvo2StatePage(TLuvo2SetupForm& form) {
    auto* page = new TLuvo2StatePage(form, form.StatePage);
    auto* holder = new QVBoxLayout(form.StatePage);
    holder->setContentsMargins(0, 0, 0, 0);
    holder->addWidget(page);
    // The hooks hold a plain pointer to the page and may be called only while it lives. It is a
    // child of form.StatePage and goes with that widget.
    form.Hooks.UpdateStatePage = [page] { page->UpdateStatePage(); };
    form.Hooks.StateTimerTick = [page] { page->StateGrafikaTimerTimer(); };
    form.Hooks.ReadStates = [page] { page->ReadStateButtonClick(); };
    // With the page as context object, Qt drops this connection when the page is destroyed.
    QObject::connect(form.LightSheet->ReadButton, &QPushButton::clicked, page, [page] { page->ReadStateButtonClick(); });
    return page;
}
