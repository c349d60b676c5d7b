/*
 * Builds and runs the light settings page: mode and correction factors, transmit options, a
 * calculator working from a typed or slid reference, and the correction table with its chart,
 * generator and calibration panel. Most control signals go through the member LightBoxClick to the
 * core function of that name, after which UpdateLightPage refills the widgets from model_. The
 * counter filling_ stays above zero during a refill, so signals raised by the code are not taken
 * for the user's. Build creates the widgets without model data; InitLightPage adds the texts at
 * the latest on the first update. Table edits go through EditCell, then UpdateCorrTable redraws.
 */
#include "gui/devices/lightreg/luvo2_light_page.h"

#include <QAbstractItemView>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

#include "core/devices/lightreg/light_calib.h"
#include "core/devices/lightreg/luvo2_corr_points.h"
#include "core/devices/lightreg/luvo2_corr_table.h"
#include "core/model/digit_key_filter.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "core/model/number_format.h"
#include "core/setup/cfg_rec_ui.h"
#include "gui/common/typed_prompt.h"
#include "gui/devices/lightreg/light_calib_controls.h"
#include "gui/devices/lightreg/luvo2_corr_gen_form.h"
#include "gui/devices/lightreg/luvo2_setup_form.h"
#include "gui/setup/cfg_rec_setup_form.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

constexpr char kDef[] = "Def.";
constexpr int kCalibWidth = 360;
// Handed to the calibration's Process on each tick of the state timer. It is a fixed number, not a
// measured time.
constexpr int kCalibInterval = 200;
// Row number, level, the two editable values and the delta, in that order; the header labels and
// the SetCell calls rely on it.
constexpr int kTableColumns = 5;
// How many numbered description keys are tried, M3ToolDesc0Hint to M3ToolDesc4Hint.
constexpr int kDescLines = 5;
constexpr int kFillTag = 100;

// A read-only cell holding the raw word of the point.
void SetCell(QTableWidget* grid, int row, int column, const QString& text, int word = -1) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // The default of -1 leaves the role unset. LightSensTabGridSelectCell tells by that a cell
    // without a word behind it, such as one past the end of a short record.
    if (word >= 0) item->setData(Qt::UserRole, word);
    // The table takes ownership and deletes the item that was in the cell, so an item pointer must
    // not be kept across a call of UpdateCorrTable.
    grid->setItem(row, column, item);
}

}  // namespace

// Build has to run before the timer is connected, because the timer's handler looks at CalibGroup.
TLuvo2LightPage::TLuvo2LightPage(TLuvo2SetupForm& form, QWidget* parent)
    : QWidget(parent), form_(form), model_(form.model) {
    // Shows the generator modally and reports true only for an accepted dialog. It is held as a
    // callable, so the dialog can be replaced without touching LightSensTabCorrBtnClick.
    RunGenerator = [](TLuvo2CorrGenForm& gen) { return gen.exec() == QDialog::Accepted; };
    Editor = std::make_unique<TQtCfgRecEditorPort>(this);
    Build();
    // The calibration steps with the dialog's state timer.
    connect(form.StateTimer, &QTimer::timeout, this, [this] {
        // calib_ stays null until the calibration panel is first opened. isVisible also requires
        // the page itself to be on screen, so the calibration pauses while the user is on another
        // page.
        if (calib_ && CalibGroup->isVisible()) calib_->Process(kCalibInterval);
    });
}

TLuvo2LightPage::~TLuvo2LightPage() = default;

// Lays out the left column (config, transmit, calculator, service text) and puts the table group
// on the right with the stretch. Captions stay empty until InitLightPage, since nothing here asks
// the model or the language file.
void TLuvo2LightPage::Build() {
    auto* root = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();
    root->addLayout(left, 0);

    ConfigGroup = new QGroupBox(this);
    auto* config = new QGridLayout(ConfigGroup);
    ModeLabel = new QLabel(ConfigGroup);
    ModeCombo = new QComboBox(ConfigGroup);
    ModeCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    config->addWidget(ModeLabel, 0, 0);
    config->addWidget(ModeCombo, 0, 1);
    SensGroup = new QGroupBox(ConfigGroup);
    auto* sens = new QGridLayout(SensGroup);
    for (int f = 0; f < kFactors; ++f) {
        // The loop index doubles as a TFactor value: tracks, defs and the name arrays in
        // InitLightPage must keep the order fOld, fNew, f2, f3, or a slider would change another
        // factor than its caption names.
        TFactorRow& row = Factors[static_cast<size_t>(f)];
        row.Caption = new QLabel(SensGroup);
        row.Edit = new QLineEdit(SensGroup);
        row.Edit->setReadOnly(true);
        row.Edit->setFixedWidth(row.Edit->fontMetrics().horizontalAdvance(QStringLiteral("00.000 x")) + 16);
        row.Track = new QSlider(Qt::Horizontal, SensGroup);
        // f2 has a scale of its own. UpdateLightPage accordingly places it with
        // Lcorr2TrackPosition and the other three with LightTrackPosition; range and conversion
        // have to be changed together.
        row.Track->setRange(0, f == f2 ? kLcorr2TrackMax : kLightTrackMax);
        row.Track->setMinimumWidth(140);
        row.Def = new QPushButton(QString::fromLatin1(kDef), SensGroup);
        sens->addWidget(row.Caption, f, 0);
        sens->addWidget(row.Edit, f, 1);
        sens->addWidget(row.Track, f, 2);
        sens->addWidget(row.Def, f, 3);
        static constexpr TLightControl tracks[] = {TLightControl::OldTrack, TLightControl::NewTrack,
                                                   TLightControl::Lcorr2Track, TLightControl::Lcorr3Track};
        static constexpr TLightControl defs[] = {TLightControl::OldDef, TLightControl::NewDef,
                                                 TLightControl::Lcorr2Def, TLightControl::Lcorr3Def};
        const TLightControl track = tracks[f];
        const TLightControl def = defs[f];
        // valueChanged also fires when ShowFactor moves the slider, which is why LightBoxClick
        // tests filling_ first. Unlike clicked, it covers dragging, keys and wheel alike.
        connect(row.Track, &QSlider::valueChanged, this, [this, track](int v) { LightBoxClick(track, v); });
        connect(row.Def, &QPushButton::clicked, this, [this, def] { LightBoxClick(def, 0); });
    }
    config->addWidget(SensGroup, 1, 0, 1, 2);
    left->addWidget(ConfigGroup);

    TxGroup = new QGroupBox(this);
    auto* tx = new QGridLayout(TxGroup);
    TxBox = new QCheckBox(TxGroup);
    RepeatBox = new QCheckBox(TxGroup);
    AckBox = new QCheckBox(TxGroup);
    PeriodLabel = new QLabel(TxGroup);
    PeriodCombo = new QComboBox(TxGroup);
    tx->addWidget(TxBox, 0, 0);
    tx->addWidget(RepeatBox, 0, 1);
    tx->addWidget(AckBox, 1, 0, 1, 2);
    tx->addWidget(PeriodLabel, 2, 0);
    tx->addWidget(PeriodCombo, 2, 1);
    left->addWidget(TxGroup);

    ToolGroup = new QGroupBox(this);
    auto* tool = new QGridLayout(ToolGroup);
    ToolDesc = new QLabel(ToolGroup);
    ToolDesc->setWordWrap(true);
    RefTrack = new QSlider(Qt::Horizontal, ToolGroup);
    RefTrack->setRange(kLightRefTrackMin, kLightRefTrackMax);
    RefButton = new QPushButton(QStringLiteral("<<"), ToolGroup);
    ReadButton = new QPushButton(ToolGroup);
    ReadButton->setEnabled(false);  // the state read of the tool comes with the state page
    ResultButton = new QPushButton(QStringLiteral(">>"), ToolGroup);
    RefPanel = new QLabel(QStringLiteral("?"), ToolGroup);
    SensPanel = new QLabel(QStringLiteral("?"), ToolGroup);
    LightPanel = new QLabel(QStringLiteral("?"), ToolGroup);
    ProposalPanel = new QLabel(QStringLiteral("?"), ToolGroup);
    RatioPanel = new QLabel(QStringLiteral("?"), ToolGroup);
    for (QLabel* panel : {RefPanel, SensPanel, LightPanel, ProposalPanel, RatioPanel})
        panel->setFrameShape(QFrame::Panel);
    tool->addWidget(ToolDesc, 0, 0, 1, 4);
    // The caption labels in column 0 have no member. InitLightPage finds them by their grid
    // positions (1,0), (2,0) and (3,0), so moving one here means changing the lookup there.
    tool->addWidget(new QLabel(ToolGroup), 1, 0);
    tool->addWidget(RefTrack, 1, 1);
    tool->addWidget(RefButton, 1, 2);
    tool->addWidget(RefPanel, 1, 3);
    tool->addWidget(new QLabel(ToolGroup), 2, 0);
    tool->addWidget(SensPanel, 2, 1);
    tool->addWidget(ReadButton, 2, 2);
    tool->addWidget(LightPanel, 2, 3);
    tool->addWidget(new QLabel(ToolGroup), 3, 0);
    tool->addWidget(ProposalPanel, 3, 1);
    tool->addWidget(ResultButton, 3, 2);
    tool->addWidget(RatioPanel, 3, 3);
    left->addWidget(ToolGroup);
    ServiceLabel = new QLabel(this);
    left->addWidget(ServiceLabel);
    left->addStretch(1);

    // Connected after the widgets are set up: RefTrack's setRange may move its value, and with the
    // handler already attached that would write a reference into the model. activated and clicked
    // come only from the user, and the item's data, not its index, is what the core receives.
    connect(ModeCombo, &QComboBox::activated, this,
            [this](int i) { LightBoxClick(TLightControl::ModeCombo, ModeCombo->itemData(i).toInt()); });
    connect(PeriodCombo, &QComboBox::activated, this,
            [this](int i) { LightBoxClick(TLightControl::PeriodCombo, PeriodCombo->itemData(i).toInt()); });
    connect(TxBox, &QCheckBox::clicked, this, [this] { LightBoxClick(TLightControl::TransmitBox, 0); });
    connect(RepeatBox, &QCheckBox::clicked, this, [this] { LightBoxClick(TLightControl::RepeatBox, 0); });
    connect(AckBox, &QCheckBox::clicked, this, [this] { LightBoxClick(TLightControl::AckBox, 0); });
    connect(ResultButton, &QPushButton::clicked, this, [this] { LightBoxClick(TLightControl::Lcorr3Result, 0); });
    connect(RefTrack, &QSlider::valueChanged, this, [this] { LightSensCalcRefTrackChange(); });
    connect(RefButton, &QPushButton::clicked, this, [this] { LightSensCalcRefBtnClick(); });

    BuildTable();
    root->addWidget(TableGroup, 1);
}

// Stacks the table views, the error text and the button row. Grid, Chart and CalibGroup share one
// row of the layout; later code hides the chart while the calibration is open, and both grid and
// chart when there is no record.
void TLuvo2LightPage::BuildTable() {
    TableGroup = new QGroupBox(this);
    auto* table = new QVBoxLayout(TableGroup);
    auto* views = new QHBoxLayout();
    Grid = new QTableWidget(TableGroup);
    Grid->setColumnCount(kTableColumns);
    Grid->verticalHeader()->setVisible(false);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Grid->horizontalHeader()->setStretchLastSection(true);
    // Room for the five columns with their headers and a multiplied correction ("400.0 / 800.0").
    Grid->setMinimumWidth(Grid->fontMetrics().horizontalAdvance(
                              QStringLiteral("10 100 % Reference [lx] Reference [lx] 400.00 / 800.00 ")) +
                          48);
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
    // Room for the header and one row per correction point, even if the first point is left out
    // and the grid has a row less. The chart takes its minimum height from this, so it must be set
    // before the chart is made.
    Grid->setFixedHeight(Grid->verticalHeader()->defaultSectionSize() * (kLuvo2CorrPoints + 1) + 8);
    // Lets GridKey see the keys first. An Enter it handles goes neither to the grid nor on to the
    // dialog.
    Grid->installEventFilter(this);
    views->addWidget(Grid);

    auto* chart = new QChart();
    for (size_t s = 0; s < Series.size(); ++s) {
        Series[s] = new QLineSeries(chart);
        chart->addSeries(Series[s]);
    }
    // Creates axes for the series already in the chart, hence after the loop. A series added later
    // would not be attached to them, and UpdateCorrTable sets its ranges on these axes.
    chart->createDefaultAxes();
    chart->legend()->setAlignment(Qt::AlignBottom);
    Chart = new QChartView(chart, TableGroup);
    Chart->setMinimumSize(360, Grid->height());
    Chart->setRenderHint(QPainter::Antialiasing);
    views->addWidget(Chart, 1);

    CalibGroup = new QGroupBox(TableGroup);
    auto* calib = new QGridLayout(CalibGroup);
    CalibStart = new QPushButton(CalibGroup);
    CalibOut = new QComboBox(CalibGroup);
    CalibMinus = new QPushButton(QStringLiteral("-"), CalibGroup);
    CalibPlus = new QPushButton(QStringLiteral("+"), CalibGroup);
    CalibExt = new QLineEdit(CalibGroup);
    CalibInt = new QLineEdit(CalibGroup);
    CalibInt->setReadOnly(true);
    CalibGrid = new QTableWidget(CalibGroup);
    CalibGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    calib->addWidget(CalibStart, 0, 0);
    calib->addWidget(CalibOut, 0, 1);
    calib->addWidget(CalibMinus, 0, 2);
    calib->addWidget(CalibPlus, 0, 3);
    calib->addWidget(CalibExt, 1, 0, 1, 2);
    calib->addWidget(CalibInt, 1, 2, 1, 2);
    calib->addWidget(CalibGrid, 2, 0, 1, 4);
    CalibGroup->setVisible(false);
    // The filter turns or drops typed characters before the line edit sees them.
    CalibExt->installEventFilter(this);
    CalibInt->installEventFilter(this);
    views->addWidget(CalibGroup);
    table->addLayout(views, 1);

    CalibMenu = new QMenu(this);
    // Clears the table in the model and then redraws. Either part can be absent: the tool may not
    // have been made yet, and calib_ exists only once the panel has been opened.
    CalibMenu->addAction(QStringLiteral("Clear"), this, [this] {
        if (model_.LightCalib) model_.LightCalib->ClearTable();
        if (calib_) calib_->Update(true, true);
    });
    CalibMenu->addAction(QStringLiteral("Export CSV"), this, [this] {
        if (calib_) calib_->TabelToClipboard();
    });
    // Whether the calibration should fill the correction table is not settled: offered, not active.
    CalibMenu->addAction(QStringLiteral("Set to tabel"))->setEnabled(false);
    // The position comes in viewport coordinates, as for any scroll area, so it is mapped from the
    // viewport and not from the grid, which would be off by the headers.
    connect(CalibGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { CalibMenu->popup(CalibGrid->viewport()->mapToGlobal(at)); });

    ErrorPanel = new QLabel(TableGroup);
    ErrorPanel->setAlignment(Qt::AlignCenter);
    ErrorPanel->setFrameShape(QFrame::Panel);
    ErrorPanel->setMinimumHeight(120);
    table->addWidget(ErrorPanel, 1);

    auto* buttons = new QHBoxLayout();
    GenButton = new QPushButton(TableGroup);
    CalibButton = new QPushButton(QStringLiteral("Calib"), TableGroup);
    HexPanel = new QLabel(TableGroup);
    HexPanel->setMinimumWidth(60);
    buttons->addWidget(GenButton);
    buttons->addWidget(CalibButton);
    buttons->addStretch(1);
    buttons->addWidget(HexPanel);
    table->addLayout(buttons);

    // Grid rows count from 0, while EditCell and LightSensTabLastEdit count from 1; the order of
    // the arguments changes too, to column before row.
    connect(Grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) { EditCell(column, row + 1); });
    connect(Grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { LightSensTabGridSelectCell(row, column); });
    connect(GenButton, &QPushButton::clicked, this, [this] { LightSensTabCorrBtnClick(); });
    connect(CalibButton, &QPushButton::clicked, this, [this] { LightSernsCalibShowBtnClick(); });
}

// Collected anew on each call, so a change of the debug switches or of the light state shows at
// the next update. Without an element MultiId is false.
TLightPageEnv TLuvo2LightPage::Env() const {
    TLightPageEnv env;
    env.DbgFcn = DbgFcnOn();
    env.DbgMode = GetDbgMode() != 0;
    env.MultiId = model_.Prvek && model_.Prvek->IDNum > 1;
    env.LightState = LightStateByte(model_);
    return env;
}

// Sets the texts and the visibility that depends on features and debug switches. UpdateLightPage
// calls it when it has not run yet. The element may be missing; the language pointer is then null
// and is passed on as such.
void TLuvo2LightPage::InitLightPage() {
    inited_ = true;
    const LanguageDocument* lng = model_.Prvek ? model_.Prvek->lngSoubor : nullptr;
    const TLightPageEnv env = Env();
    const auto text = [lng](const char* key) { return Q(LngText(lng, key)); };
    ConfigGroup->setTitle(text("Light/Config/LightConfig"));
    const TLightItemList modes = LightModeItems(model_, env, lng);
    ModeLabel->setText(Q(modes.Caption));
    ModeLabel->setVisible(modes.Shown);
    ModeCombo->setVisible(modes.Shown);
    // The group holds the factor rows, so it must stay for a device with the new factors even when
    // there is no mode to choose.
    SensGroup->setVisible(modes.Shown || model_.HasFeature(lf2LCORRNEW));

    static constexpr const char* debugNames[] = {"LCORR", "LCORR", "LCORR2", "LCORR3"};
    const QString multiplier = text("Light/Config/LightMultiplier");
    for (int f = 0; f < kFactors; ++f) {
        static constexpr const char* suffix[] = {"", " 1", " 2", " 3"};
        Factors[static_cast<size_t>(f)].Caption->setText(env.DbgFcn ? QString::fromLatin1(debugNames[f])
                                                                    : multiplier + QString::fromLatin1(suffix[f]));
    }
    Factors[fNew].Caption->setToolTip(text("Light/Config/LightCorr/M1Hint"));
    Factors[f2].Caption->setToolTip(text("Light/Config/LightCorr/M2Hint"));
    Factors[f3].Caption->setToolTip(text("Light/Config/LightCorr/M3Hint"));

    ToolGroup->setTitle(text("Light/Config/LightCorr/M3Tool") + " " + Factors[f3].Caption->text());
    RefButton->setToolTip(text("Light/Config/LightCorr/M3ToolRefInput"));
    ReadButton->setText(Q(LngText(lng, "Base/State/ReadBtn")));
    ReadButton->setToolTip(text("Base/State/ReadBtnHint"));
    // Relies on Build: the layout is a QGridLayout and the items in column 0 of rows 1 to 3 are
    // QLabels. The static casts check neither.
    auto* tool = static_cast<QGridLayout*>(ToolGroup->layout());
    static_cast<QLabel*>(tool->itemAtPosition(1, 0)->widget())->setText(text("Light/Config/LightCorr/M3ToolRef"));
    static_cast<QLabel*>(tool->itemAtPosition(2, 0)->widget())->setText(text("Light/Config/LightCorr/M3ToolSens"));
    static_cast<QLabel*>(tool->itemAtPosition(3, 0)->widget())->setText(text("Light/Config/LightCorr/M3ToolCorr"));
    QStringList desc;
    for (int i = 0; i < kDescLines; ++i) {
        // The default is an empty text, so a language file with fewer lines just gives a shorter
        // description without gaps.
        std::string line = LngTextDef(lng, "Light/Config/LightCorr/M3ToolDesc" + std::to_string(i) + "Hint", "");
        if (line.empty()) continue;
        QString q = Q(line);
        // The placeholders take the buttons' own captions in quotes, %1 becoming "<<" and %3
        // becoming ">>", so the description follows if a caption is changed.
        q.replace(QStringLiteral("%1"), "\"" + RefButton->text() + "\"");
        q.replace(QStringLiteral("%3"), "\"" + ResultButton->text() + "\"");
        desc << q;
    }
    ToolDesc->setText(desc.join('\n'));
    // Hidden until UpdateLightPage decides by Lcorr3ToolShown.
    ToolGroup->setVisible(false);

    GenButton->setText(text("Light/Config/LightCorr/Generater"));
    GenButton->setVisible(model_.HasFeature(lf2LCS));
    TableGroup->setTitle(text("Light/Config/LightCorr/TabTitle"));
    CalibButton->setVisible(env.DbgFcn);
    HexPanel->setVisible(env.DbgFcn);

    TxGroup->setTitle(text("Light/Config/TxSetup"));
    TxBox->setText(text("Base/Config/Tx"));
    RepeatBox->setText(text("Base/Config/Repeat"));
    AckBox->setText(text("Base/Config/Ack"));
    TxGroup->setVisible(env.MultiId);
    ServiceLabel->setVisible(env.DbgFcn);
}

// Refills the list and selects the item whose data matches. The items are rebuilt each time
// because texts and choices depend on the model and the environment.
void TLuvo2LightPage::FillItems(QComboBox* combo, const TLightItemList& list, int32_t data) {
    // Clearing an open list would take the items away under the user's pointer. The value is shown
    // by the next update after it closes.
    if (combo->view()->isVisible()) return;  // not reselected while dropped down
    combo->clear();
    for (const TLightItem& item : list.Items) combo->addItem(Q(item.Text), item.Data);
    const int i = LightItemIndex(list, data);
    // A value no item names gets no item that would look like a choice: the list says so in
    // words, its hint that the value stays until an item is chosen.
    combo->setPlaceholderText(i < 0 ? Q(LightItemText(list, data)) : QString());
    combo->setToolTip(i < 0 ? Q(LightItemUnlistedHint(data)) : QString());
    // With -1 nothing is selected and the placeholder set above becomes visible. No activated
    // signal follows from this call, so the model keeps its unlisted value.
    combo->setCurrentIndex(i);
}

// Callers must hold filling_ above zero: setValue emits valueChanged at once, and a position
// rounded from the stored value would otherwise be written back as a new factor.
void TLuvo2LightPage::ShowFactor(TFactor f, double value, int32_t position, bool shown, bool enabled) {
    TFactorRow& row = Factors[static_cast<size_t>(f)];
    row.Edit->setText(Q(LightFactorText(value)));
    row.Track->setValue(position);
    row.Track->setEnabled(enabled);
    row.Def->setEnabled(enabled);
    for (QWidget* w : std::initializer_list<QWidget*>{row.Caption, row.Edit, row.Track, row.Def}) w->setVisible(shown);
}

// Brings the whole page in line with the model. The core function works out values, visibility and
// enabling in one view; here they are only put on the widgets.
void TLuvo2LightPage::UpdateLightPage() {
    if (!inited_) InitLightPage();
    // A counter and not a flag, because UpdateCorrTable raises it again inside: its own decrement
    // goes from 2 to 1 and the guard holds until the end of this method.
    ++filling_;
    const TLightPageEnv env = Env();
    // The :: is needed; the member of the same name would hide the core function.
    const TLightPageView v = ::UpdateLightPage(model_, env);
    const LanguageDocument* lng = model_.Prvek ? model_.Prvek->lngSoubor : nullptr;
    const TLightShadow& s = model_.NastaveniLight;
    ServiceLabel->setText(Q(v.ServiceText));

    TxBox->setChecked(v.Transmit);
    TxBox->setEnabled(v.TransmitEnabled);
    RepeatBox->setChecked(v.Repeat);
    AckBox->setChecked(v.Ack);
    RepeatBox->setEnabled(v.RepeatAckEnabled);
    AckBox->setEnabled(v.RepeatAckEnabled);
    const TLightItemList periods = LightPeriodItems(model_, env, lng);
    PeriodLabel->setText(Q(periods.Caption));
    FillItems(PeriodCombo, periods, v.Period);
    PeriodLabel->setVisible(v.PeriodShown);
    PeriodCombo->setVisible(v.PeriodShown);

    // The slider is placed from the stored word, the text from the value in the view. Only f2 has
    // its position computed from the value.
    ShowFactor(f3, v.Lcorr3, LightTrackPosition(LightFactorWord(s, kLightByteLcorr3)), v.Lcorr3Shown,
               v.Lcorr3Enabled);
    ShowFactor(f2, v.Lcorr2, Lcorr2TrackPosition(v.Lcorr2), v.Lcorr2Shown, true);
    Factors[f2].Caption->setStyleSheet(v.Lcorr2Red ? QStringLiteral("color: red") : QString());
    // fOld and fNew are two presentations of the same stored word, kLightByteLcorr, so both rows
    // are filled from it and differ in what the view says about showing and enabling.
    ShowFactor(fOld, v.LcorrOld, LightTrackPosition(LightFactorWord(s, kLightByteLcorr)), v.LcorrOldShown, true);
    ShowFactor(fNew, v.LcorrNew, LightTrackPosition(LightFactorWord(s, kLightByteLcorr)), v.LcorrNewShown,
               v.LcorrNewEnabled);
    if (model_.HasFeature(lf2LIGHT2)) {
        FillItems(ModeCombo, LightModeItems(model_, env, lng), v.Mode);
        ModeCombo->setEnabled(v.ModeEnabled);
    }
    TableGroup->setVisible(v.TableShown);
    ToolGroup->setVisible(v.Lcorr3ToolShown);
    // Called while filling_ is raised, so it refreshes the reference but does not set off an
    // update of the state page.
    ShowReference();
    if (v.TableShown) UpdateCorrTable();
    --filling_;
}

// The common end of the page's control signals. Sliders pass their position, combos the item's
// data; the check boxes pass 0, as their state is read through Boxes.
void TLuvo2LightPage::LightBoxClick(TLightControl control, int32_t value) {
    // Ends the signals that a refill raises; without it UpdateLightPage and this method would call
    // each other.
    if (filling_ > 0) return;
    // Qt has already toggled a clicked box by now, so Boxes gives the state after the click. Of
    // the result only Repeat is put back here; the update below sets the boxes again from the
    // model.
    const TLightBoxes shown = ::LightBoxClick(model_, control, value, Boxes());
    ++filling_;
    RepeatBox->setChecked(shown.Repeat);
    --filling_;
    UpdateLightPage();
}

TLightBoxes TLuvo2LightPage::Boxes() const {
    return {TxBox->isChecked(), RepeatBox->isChecked(), AckBox->isChecked()};
}

void TLuvo2LightPage::LightSensCalcRefTrackChange() {
    if (filling_ > 0) return;
    // Index 11 holds the user's reference, the same entry that ShowReference and the typed prompt
    // read. LightCorrCompute must follow, so that what depends on it is recalculated.
    model_.LightCorr.LightSingle[11] = static_cast<float>(LightRefTrackValue(RefTrack->value()));
    LightCorrCompute(model_);
    ShowReference();
}

void TLuvo2LightPage::LightSensCalcRefBtnClick() {
    double reference = 0;
    // The prompt hands each typed text to TakeLightReference, which judges it and fills reference.
    // The model is touched only after an accepted answer; a cancelled one leaves the old
    // reference.
    if (AskTypedValue(this, RefButton->toolTip(), QString(), Q(LightCorrText(model_.LightCorr, 11, false)),
                      [&reference](const std::string& typed) { return TakeLightReference(typed, reference); }))
        SetLightReference(model_, reference);
    ShowReference();
    // ShowReference has just shown or hidden the button. With a reference present the focus goes
    // to the next step, taking over the result.
    if (ResultButton->isVisible()) ResultButton->setFocus();
}

void TLuvo2LightPage::ShowReference() {
    // The state page shows the live values; here only the reference the user gave.
    const bool has = model_.LightCorr.LightSingle[11] > 1;
    RefPanel->setText(has ? Q(LightCorrText(model_.LightCorr, 11, true)) : QStringLiteral("?"));
    // Without a reference there is nothing to propose.
    ResultButton->setVisible(has);
    // Only a direct change of the reference asks the state page to follow, not a refill of this
    // page. The hook may be unset.
    if (filling_ == 0 && form_.Hooks.UpdateStatePage) form_.Hooks.UpdateStatePage();
}

// The first correction point that has a row; it depends on the lf2LCORRNEW feature.
int32_t TLuvo2LightPage::FirstPoint() const { return CorrFirstPoint(model_.HasFeature(lf2LCORRNEW)); }

// The last row counted from 1, which is also the number of rows. Whatever the first point is, this
// row maps to point kLuvo2CorrPoints - 1 by the sum in EditCell.
int32_t TLuvo2LightPage::LastRow() const { return kLuvo2CorrPoints - FirstPoint(); }

// Redraws grid and chart from the configuration record. The static parts are set on the first call
// only; cells, series and the delta header are renewed each time.
void TLuvo2LightPage::UpdateCorrTable() {
    // Without the new layout nothing is touched, not even the visibility of the grid or the error
    // text.
    if (!model_.IsNewLayout(false)) return;
    const LanguageDocument* lng = model_.Prvek ? model_.Prvek->lngSoubor : nullptr;
    ++filling_;
    if (!gridSetUp_) {
        gridSetUp_ = true;
        // Taken once, from the features as they stand at the first fill.
        Grid->setRowCount(LastRow());
        Grid->setHorizontalHeaderLabels({QStringLiteral("#"), Q(LngText(lng, "Light/Config/LightCorr/TabColDimm")),
                                         Q(LngText(lng, "Light/Config/LightCorr/TabColInt")),
                                         Q(LngText(lng, "Light/Config/LightCorr/TabColRef")), QString()});
        static constexpr const char* legends[] = {
            "Light/Config/LightCorr/LegendInDevice", "Light/Config/LightCorr/LegendReference",
            "Light/Config/LightCorr/LegendDelta", "Light/Config/LightCorr/LegendDelta2"};
        for (size_t s = 0; s < Series.size(); ++s) Series[s]->setName(Q(LngText(lng, legends[s])));
    }
    const bool mult = CorrMultiplierApplies(model_);
    // Outside the one-time setup, because whether the multiplier applies can change with the
    // settings.
    Grid->setHorizontalHeaderItem(
        kCorrColDelta, new QTableWidgetItem(Q(LngText(lng, mult ? "Light/Config/LightCorr/TabColDelta2x"
                                                                 : "Light/Config/LightCorr/TabColDelta"))));
    const bool has = Luvo2CorrRecord(model_.CfgRec) != nullptr;
    // isVisibleTo asks whether the panel would show if TableGroup did, so the answer is right even
    // while the page is hidden; isVisible would then say no and bring the chart back beside it.
    const bool calibShown = CalibGroup->isVisibleTo(TableGroup);
    Grid->setVisible(has);
    Chart->setVisible(has && !calibShown);
    ErrorPanel->setVisible(!has);
    ErrorPanel->setText(Q(TTOLKCfgRecUI::getText(81)));
    for (QLineSeries* s : Series) s->clear();
    if (has) {
        const std::vector<TCorrRow> rows = CorrTableRows(model_);
        // The starting values keep the axis usable with no points, from 0 to 1.05. With a highest
        // value of 400 and a lowest delta of -20 it runs from -20 to 420.
        double top = 1, bottom = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const TCorrRow& r = rows[i];
            const int row = static_cast<int>(i);
            SetCell(Grid, row, 0, QString::number(row + 1));
            SetCell(Grid, row, 1, Q(r.Level));
            SetCell(Grid, row, kCorrColA, Q(r.AText), r.InData ? r.A : -1);
            SetCell(Grid, row, kCorrColB, Q(r.BText), r.InData ? r.B : -1);
            SetCell(Grid, row, kCorrColDelta, Q(r.DeltaText));
            // A point past the end of a short record keeps its row in the grid but is left out of
            // the curves and of the axis range.
            if (!r.InData) continue;
            Series[0]->append(r.Point, r.AValue);
            Series[1]->append(r.Point, r.BValue);
            Series[2]->append(r.Point, r.Delta);
            Series[3]->append(r.Point, r.DeltaX);
            top = std::max({top, r.AValue, r.BValue, r.Delta, r.DeltaX});
            bottom = std::min({bottom, r.Delta, r.DeltaX});
        }
        Series[3]->setVisible(mult);
        const QList<QAbstractAxis*> x = Chart->chart()->axes(Qt::Horizontal);
        const QList<QAbstractAxis*> y = Chart->chart()->axes(Qt::Vertical);
        // The horizontal axis shows point numbers, not grid rows, and keeps its full width even if
        // the first point has no row.
        if (!x.isEmpty()) x.first()->setRange(0, kLuvo2CorrPoints - 1);
        if (!y.isEmpty()) y.first()->setRange(bottom, top * 1.05);
    }
    --filling_;
}

// Asks for a new value for one cell and stores it. Row counts from 1; cells outside the two value
// columns and rows outside the table are left without a question.
void TLuvo2LightPage::EditCell(int32_t column, int32_t row) {
    if (column != kCorrColA && column != kCorrColB) return;
    if (row < 1 || row > LastRow() || !model_.IsNewLayout(false)) return;
    TTOLKCfgRecord* rec = Luvo2CorrRecord(model_.CfgRec);
    // If FirstPoint() is 1, row 3 is point 3; if it is 0, row 3 is point 2.
    const int32_t point = row - 1 + FirstPoint();
    // A point beyond a short record's data cannot take a value: no question.
    if (!rec || !CorrPointOf(*rec, point)) return;
    QTableWidgetItem* item = Grid->item(row - 1, column);
    const QString old = item ? item->text() : QString();
    std::optional<double> value;
    // CorrPointTake can accept a text and still leave value empty; nothing is stored then. The old
    // text is copied into the lambda for the comparison, since the redraw below deletes the item
    // it came from.
    if (AskTypedValue(this, QString::fromUtf8(kCorrEditCaption), Q(CorrEditPrompt(column, CorrLevelText(point))), old,
                      [&value, old = old.toStdString()](const std::string& typed) { return CorrPointTake(old, typed, value); }) &&
        value)
        CorrPointStore(model_, point, column, *value);
    UpdateCorrTable();
    // Noted even if the question was cancelled, so that the next Enter moves on instead of asking
    // again. It comes after the redraw as the last word on the cell.
    model_.LightSensTabLastEdit = {column, row};
}

// Follows the grid's current cell, showing the raw word of a value cell in hex. The row is -1 when
// there is no current cell.
void TLuvo2LightPage::LightSensTabGridSelectCell(int row, int column) {
    if (filling_ > 0) return;
    QTableWidgetItem* item = row >= 0 ? Grid->item(row, column) : nullptr;
    const bool word = (column == kCorrColA || column == kCorrColB) && item && item->data(Qt::UserRole).isValid();
    HexPanel->setText(word ? Q(CorrWordHex(static_cast<uint16_t>(item->data(Qt::UserRole).toInt()))) : QString());
    // Moving to another cell forgets the last edit, so Enter there opens the question first.
    model_.LightSensTabLastEdit = {};
}

// Returns true for a key it has used up. F2, F4 and Insert always go to EditCell; Enter alternates
// between editing the cell and moving to the next.
bool TLuvo2LightPage::GridKey(int key) {
    const int row = Grid->currentRow() + 1;
    const int column = Grid->currentColumn();
    switch (key) {
    case Qt::Key_F2:
    case Qt::Key_F4:
    case Qt::Key_Insert: EditCell(column, row); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const TLuvo2SetupModel::TGridPoint last = model_.LightSensTabLastEdit;
        // X is the column and Y the row counted from 1, matching the values taken above. The first
        // Enter on a cell does not match and edits it; the second matches and moves on.
        if (last.X == column && last.Y == row) {
            const TLuvo2SetupModel::TGridPoint next = CorrNextCell(last, LastRow());
            // Back to rows from 0. The change of cell runs LightSensTabGridSelectCell, which
            // clears the last edit, so Enter begins again with editing.
            Grid->setCurrentCell(next.Y - 1, next.X);
        } else {
            EditCell(column, row);
        }
        return true;
    }
    default: return false;
    }
}

// Serves the grid and the two calibration fields. Events other than key presses go straight to the
// base class.
bool TLuvo2LightPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == Grid) return GridKey(key->key()) || QWidget::eventFilter(watched, event);
    if ((watched == CalibExt || watched == CalibInt) && !key->text().isEmpty()) {
        char16_t c = key->text().at(0).unicode();
        if (c < 0x20 || c == 0x7F) return false;  // editing keys pass
        // The filter changes c in place: 0 means the character is refused and the key is
        // swallowed, another character replaces the typed one, and an unchanged one goes the
        // normal way.
        DigitKeyFilter(c, true);
        if (c == 0) return true;
        if (c != key->text().at(0).unicode()) {
            auto* edit = static_cast<QLineEdit*>(watched);
            // Inserts the replacement at the cursor; true then keeps the original key from being
            // typed as well.
            edit->insert(QString(QChar(c)));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Opens the generator with the present values and writes the table it describes into the record.
// If the device's record is missing, GenerateCorrTable is allowed to add one.
void TLuvo2LightPage::LightSensTabCorrBtnClick() {
    TLuvo2CorrGenForm gen(this);
    const int last = Grid->rowCount() - 1;
    QTableWidgetItem* delta = last >= 0 ? Grid->item(last, kCorrColDelta) : nullptr;
    // Offers the delta of the last row, point kLuvo2CorrPoints - 1, as it is shown in the grid, or
    // "0" if the table has no rows or that cell is empty.
    gen.InitValue100 = delta ? delta->text().toStdString() : "0";
    gen.ActMeasure = FloatToAutoStrFine(model_.LastLightValue);
    if (RunGenerator(gen) && gen.GenType > 0 && model_.IsNewLayout(false)) {
        const TLuvo2CorrGenResult result =
            GenerateCorrTable(*Editor, model_.Prvek, model_.CfgRec, true, gen.GenType, gen.NewValue);
        // A new record changes more than the table: the other page is told through its hook, and
        // this page is refilled so that grid and chart replace the error text.
        if (result.RecordAdded) {
            model_.ChangeCfgRec = true;
            if (form_.Hooks.UpdateRegliPage) form_.Hooks.UpdateRegliPage();
            UpdateLightPage();
        }
        if (result.PointsWritten > 0) model_.ChangeCfgRec = true;
        UpdateCorrTable();
        if (Grid->rowCount() > 0) {
            // Leaves the user on the last row's delta, the cell the generator took its starting
            // value from.
            Grid->setCurrentCell(Grid->rowCount() - 1, kCorrColDelta);
            Grid->setFocus();
        }
    }
    // Runs after a cancelled dialog too, so both pages match the model however the method went.
    if (form_.Hooks.UpdateRegliPage) form_.Hooks.UpdateRegliPage();
    UpdateLightPage();
}

// Switches between the chart and the calibration panel, which takes the chart's place in the row.
void TLuvo2LightPage::LightSernsCalibShowBtnClick() {
    const bool show = !CalibGroup->isVisibleTo(TableGroup);
    if (show) {
        // The controls are made at the first opening and kept, so hiding the panel does not lose
        // them. Init runs at every opening.
        if (!calib_) {
            calib_ = new TLightCalibControls(model_.LightCalibTool(), this);
            calib_->GraphicsAssign(CalibStart, CalibOut, CalibGrid, CalibMinus, CalibPlus, CalibExt, CalibInt);
        }
        CalibGroup->setFixedWidth(kCalibWidth);
        calib_->Init();
    }
    CalibGroup->setVisible(show);
    // The same condition as in UpdateCorrTable: without a record the chart stays hidden even when
    // the panel closes.
    Chart->setVisible(!show && Luvo2CorrRecord(model_.CfgRec) != nullptr);
    HexPanel->setVisible(!show && DbgFcnOn());
}
