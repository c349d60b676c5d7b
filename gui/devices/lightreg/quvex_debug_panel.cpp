/*
 * Builds the tabbed debug panel, which shows configuration and state bytes as text and offers a
 * few combos and check boxes that edit the model. AttachQuvexDebugPanel hangs the panel on the
 * dialog's hooks, and those hooks drive the refreshes from the model into the widgets. Edits go
 * the other way: handlers set up in Connect pass the new value to the model, and the sensor and
 * chip handlers then run the dialog's page hook, which refreshes this panel too. The filling_ flag
 * separates the two directions, so a refresh is not taken for an edit.
 */
#include "gui/devices/lightreg/quvex_debug_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/devices/lightreg/luvo2_features.h"
#include "core/devices/lightreg/luvo2_regli_cfg.h"
#include "core/devices/lightreg/luvo_state_cmds.h"
#include "core/devices/lightreg/quvex_debug_texts.h"
#include "core/devices/lightreg/quvex_light_cfg.h"
#include "core/devices/lightreg/quvex_pir_cfg.h"
#include "core/devices/lightreg/quvex_setup_model.h"
#include "core/devices/lightreg/quvex_state_cmds.h"
#include "core/devices/lightreg/regli_service_rows.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "gui/devices/lightreg/quvex_setup_form.h"
#include "gui/devices/lightreg/quvex_state_group.h"
#include "gui/setup/pamet_edit_form.h"

namespace {

// Only the starting minimum: the DALI page's FitPanel can raise it but does not lower it.
constexpr int kPanelWidth = 380;
constexpr int kPirRows = 10;
constexpr int32_t kPirObject = 0;
constexpr int32_t kLightObject = 1;
constexpr int32_t kRegliObject = 2;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A byte text's "\r" starts a new line of the label.
void SetBytesText(QLabel* label, const std::string& text) { label->setText(Q(text).replace('\r', '\n')); }

// Labels stack in the order of the calls, so the call order in BuildObjPage is the order on
// screen.
QLabel* BytesLabel(QWidget* parent, QVBoxLayout* layout) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    return label;
}

QTableWidget* NameValueGrid(QWidget* parent, int rows) {
    auto* grid = new QTableWidget(rows, 2, parent);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    // Compact rows: the PIR grid's ten rows fit without scrolling.
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    // The height is for ten rows plus one spare, whatever the rows argument says. With a font
    // height of 14 a row takes 20 pixels and the grid at least 220, even the light grid, which
    // starts with no rows.
    grid->setMinimumHeight((grid->fontMetrics().height() + 6) * (kPirRows + 1));
    return grid;
}

// Row n of a grid (1-based: the grid has no header row) gets name and value.
void SetGridRow(QTableWidget* grid, int32_t row, const std::string& name, const std::string& value) {
    // Rows below 1 are dropped without a message. A row past the end grows the grid: row 12 in a
    // ten-row grid makes twelve rows and fills index 11. The grid is not shrunk here, so a row
    // that is no longer written keeps its last text.
    if (row < 1) return;
    if (grid->rowCount() < row) grid->setRowCount(row);
    for (int column = 0; column < 2; ++column) {
        const QString text = Q(column == 0 ? name : value);
        QTableWidgetItem* item = grid->item(row - 1, column);
        // A cell has no item until its first write, and the table owns the item it is given. Later
        // writes touch the item only when the text differs, so a periodic refresh does not repaint
        // unchanged cells.
        if (!item) grid->setItem(row - 1, column, new QTableWidgetItem(text));
        else if (item->text() != text) item->setText(text);
    }
}

// A missing element or object reads as an empty state. The static vector gives that case something
// to refer to after the return. Otherwise the result refers to the object's own MemState, so use
// it at once and do not keep it across state reads.
const std::vector<uint8_t>& StateOf(TTOLKElement* element, int32_t index) {
    static const std::vector<uint8_t> kNone;
    const TTOLKObject* o = element ? element->ObjectOfIndex(index) : nullptr;
    return o ? o->MemState : kNone;
}

}  // namespace

TQuvexDebugPanel::TQuvexDebugPanel(TQuvexSetupForm& form, QWidget* parent)
    : QWidget(parent), form_(form), model_(form.model) {
    setObjectName("QuvexDebugPanel");
    setMinimumWidth(kPanelWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    DebugPages = new QTabWidget(this);
    DebugPages->addTab(BuildObjPage(), QStringLiteral("Obj"));
    DebugPages->addTab(BuildPirPage(), QStringLiteral("PIR"));
    DebugPages->addTab(BuildRegliPage(), QStringLiteral("REGLI"));
    DaliPage = new QWidget(DebugPages);
    DaliLayout = new QVBoxLayout(DaliPage);
    DebugPages->addTab(DaliPage, QStringLiteral("DALI"));
    // The tab starts hidden and empty. AttachQuvexDaliPage puts its page into DaliLayout, and
    // UpdateDaliAcPage shows the tab only in debug mode with a controller present.
    DebugPages->setTabVisible(DebugPages->indexOf(DaliPage), false);
    DebugPages->addTab(BuildLightPage(), QStringLiteral("LIGHT"));
    layout->addWidget(DebugPages, 1);

    auto* buttons = new QHBoxLayout();
    DebugTxPirBtn = new QPushButton(QStringLiteral("PIR_ADC_DBG_TX"), this);
    dbgReadStateBtn = new QPushButton(this);
    buttons->addWidget(DebugTxPirBtn);
    buttons->addWidget(dbgReadStateBtn);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    ShowCfgMemButton = new QPushButton(QStringLiteral("Nacist a zobrazit CFGMEM (slave nastaveni)"), this);
    layout->addWidget(ShowCfgMemButton);

    // The viewer is a replaceable function, and CheckShowCfgMem skips it when it is empty.
    ShowMemory = [this](std::vector<uint8_t>& bytes) { MemoryEditorDialog(this, bytes, 0, false); };
    // This must stay after all the building steps, because Connect uses the widgets they create.
    Connect();
}

QWidget* TQuvexDebugPanel::BuildObjPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    DebugObjPirCfgLabel = BytesLabel(page, layout);
    DebugObjLightCfgLabel = BytesLabel(page, layout);
    // The loop variable is a reference to the pointer, so the new label lands in the array; a
    // plain copy would leave the array unchanged.
    for (QLabel*& label : DebugRegliCfgLabels) label = BytesLabel(page, layout);
    DebugObjPirStateLabel = BytesLabel(page, layout);
    DebugObjLightStateLabel = BytesLabel(page, layout);
    DebugObjRegliStateLabel = BytesLabel(page, layout);
    DebugObjCmdLabel = BytesLabel(page, layout);
    DbgDaliACCfg = BytesLabel(page, layout);
    DbgDaliACState = BytesLabel(page, layout);
    // The DALI page decides when these two lines appear: the first with the controller, the second
    // when there is state text.
    DbgDaliACCfg->hide();
    DbgDaliACState->hide();
    layout->addStretch(1);
    return page;
}

QWidget* TQuvexDebugPanel::BuildPirPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    DebugPirStringGrid = NameValueGrid(page, kPirRows);
    layout->addWidget(DebugPirStringGrid, 1);
    auto* switches = new QHBoxLayout();
    // The index in the caption is the one Connect hands to PirEnabledClick, so box, caption and
    // sensor stay in step.
    for (size_t k = 0; k < PirEnabledBoxes.size(); ++k) {
        PirEnabledBoxes[k] = new QCheckBox(QStringLiteral("PIR_EN%1").arg(k), page);
        switches->addWidget(PirEnabledBoxes[k]);
    }
    switches->addStretch(1);
    layout->addLayout(switches);
    DebugPirOffTimePanel = new QGroupBox(QString::fromUtf8(kPirOffTimeCaption), page);
    auto* offTime = new QVBoxLayout(DebugPirOffTimePanel);
    DebugPirOffTimeCombo = new QComboBox(DebugPirOffTimePanel);
    DebugPirOffTimeCombo->setMaxVisibleItems(16);
    DebugPirInitLEDHideBox =
        new QCheckBox(QString::fromUtf8(kLedStartOffText), DebugPirOffTimePanel);
    offTime->addWidget(DebugPirOffTimeCombo);
    offTime->addWidget(DebugPirInitLEDHideBox);
    layout->addWidget(DebugPirOffTimePanel);
    return page;
}

QWidget* TQuvexDebugPanel::BuildRegliPage() {
    auto* page = new QWidget(this);
    auto* layout = new QFormLayout(page);
    ControlFcCombo = new QComboBox(page);
    ControlUni0Combo = new QComboBox(page);
    layout->addRow(QStringLiteral("FC"), ControlFcCombo);
    layout->addRow(QStringLiteral("UNI0"), ControlUni0Combo);
    return page;
}

QWidget* TQuvexDebugPanel::BuildLightPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    LightSensALSCombo = new QComboBox(page);
    layout->addWidget(LightSensALSCombo);
    DebugLightGrid = NameValueGrid(page, 0);
    layout->addWidget(DebugLightGrid, 1);
    return page;
}

// toggled and currentIndexChanged also fire when code changes a widget, not just on user input.
// Each handler for them therefore returns early while filling_ is set.
void TQuvexDebugPanel::Connect() {
    for (size_t k = 0; k < PirEnabledBoxes.size(); ++k)
        connect(PirEnabledBoxes[k], &QCheckBox::toggled, this, [this, k](bool on) { PirEnabledClick(k, on); });
    connect(DebugPirOffTimeCombo, &QComboBox::currentIndexChanged, this, [this] { OffTimeChange(); });
    connect(DebugPirInitLEDHideBox, &QCheckBox::toggled, this, [this] { OffTimeChange(); });
    connect(LightSensALSCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (filling_) return;
        // The refresh goes through the hook instead of calling this panel's own method, so
        // whatever else hangs on the hook is updated as well. It runs only if the model call
        // returns true.
        if (QuvexLightBoxClick(model_, TQuvexLightCtl::Chip, index) && form_.Hooks.UpdateLightPage)
            form_.Hooks.UpdateLightPage();
    });
    connect(DebugTxPirBtn, &QPushButton::clicked, this,
            [this] { form_.StatePart->ControlGoButtonClick(TQuvexControl::PirDebugTx); });
    connect(dbgReadStateBtn, &QPushButton::clicked, this, [this] { form_.ReadStateButtonClick(); });
    connect(ShowCfgMemButton, &QPushButton::clicked, this, [this] { ShowCfgMemButtonClick(); });
}

void TQuvexDebugPanel::FillCaptions() {
    // Adding the first item to an empty combo selects index 0 and emits currentIndexChanged.
    // Without the flag, filling the off-time list would send that index to the model as if the
    // user had chosen it.
    filling_ = true;
    DebugPirOffTimeCombo->clear();
    for (const std::string& item : QuvexPirOffTimeItems()) DebugPirOffTimeCombo->addItem(Q(item));
    LightSensALSCombo->clear();
    for (const std::string& item : QuvexLightChipItems()) LightSensALSCombo->addItem(Q(item));
    ControlFcCombo->clear();
    ControlUni0Combo->clear();
    for (const std::string& item : LuvoFcItems()) ControlFcCombo->addItem(Q(item));
    for (const std::string& item : LuvoButtonItems()) ControlUni0Combo->addItem(Q(item));
    filling_ = false;
    dbgReadStateBtn->setText(Q(LngText(nullptr, "Buttons/Read")));
    dbgReadStateBtn->setToolTip(Q(LngText(nullptr, "Base/State/ReadBtnHint")));
    // The transmission is the first regulator's: without one the button could do nothing.
    DebugTxPirBtn->setEnabled(model_.Online && QuvexCommandTarget(model_, false));
}

void TQuvexDebugPanel::ShowCfgLabels() {
    SetBytesText(DebugObjPirCfgLabel, QuvexShadowText("PirCfg:", model_.NastaveniPIR));
    SetBytesText(DebugObjLightCfgLabel, QuvexShadowText("LigCfg:", model_.NastaveniLight));
    UpdateRegliDebug();
}

void TQuvexDebugPanel::UpdateRegliDebug() {
    for (size_t n = 0; n < DebugRegliCfgLabels.size(); ++n)
        SetBytesText(DebugRegliCfgLabels[n], RegliServiceText(static_cast<int32_t>(n), model_.NastaveniRegLi[n]));
}

void TQuvexDebugPanel::UpdatePirPage() {
    // Without the flag, setting the off-time index would call OffTimeChange while the LED box
    // still shows its old value, and that stale value would go to the model.
    filling_ = true;
    const TQuvexPirView v = QuvexPirView(model_, QuvexPirState(model_), DbgFcnOn());
    for (size_t k = 0; k < PirEnabledBoxes.size(); ++k) PirEnabledBoxes[k]->setChecked(v.Param.Sensors[k]);
    DebugPirOffTimeCombo->setCurrentIndex(model_.Bm39OffTimeIndex);
    DebugPirInitLEDHideBox->setChecked(model_.Bm39LedStartOff);
    DebugPirOffTimePanel->setVisible(model_.HasFeature(lf2BM39));
    filling_ = false;
    ShowCfgLabels();
}

void TQuvexDebugPanel::PirEnabledClick(size_t element, bool on) {
    if (filling_) return;
    // Indexes 0 and 1 select Sensor0 and Sensor1, and any other index selects Sensor2. Ticking
    // PIR_EN1 thus passes Sensor1 with the value 1.
    const TPirCtl ctl = element == 0 ? TPirCtl::Sensor0 : element == 1 ? TPirCtl::Sensor1 : TPirCtl::Sensor2;
    if (QuvexPirBoxClick(model_, ctl, on ? 1 : 0) && form_.Hooks.UpdatePirPage) form_.Hooks.UpdatePirPage();
}

void TQuvexDebugPanel::OffTimeChange() {
    if (filling_) return;
    // Both controls are sent together whichever one changed, so the model receives a matching
    // pair.
    model_.DebugPirOffTimeComboChange(DebugPirOffTimeCombo->currentIndex(), DebugPirInitLEDHideBox->isChecked());
}

void TQuvexDebugPanel::UpdateLightPage() {
    filling_ = true;
    const TQuvexLightView v = QuvexLightView(model_);
    LightSensALSCombo->setCurrentIndex(v.Chip);
    LightSensALSCombo->setVisible(v.ChipShown);
    filling_ = false;
    SetBytesText(DebugObjLightCfgLabel, QuvexShadowText("LigCfg:", model_.NastaveniLight));
    // Each row carries its own row number, which lets these configuration rows share one grid with
    // the state rows written by UpdateStateDebug. The grid is not cleared between the two.
    for (const TQuvexDebugRow& row : QuvexLightCfgDebugRows(model_)) SetDebugLightRow(row.Row, row.Name, row.Value);
}

// Works without an element too: both states then read as empty and the light rows get a null
// object.
void TQuvexDebugPanel::UpdateStateDebug() {
    TTOLKElement* element = model_.Prvek;
    const std::vector<uint8_t>& pir = StateOf(element, kPirObject);
    const std::vector<uint8_t>& light = StateOf(element, kLightObject);
    SetBytesText(DebugObjPirStateLabel, QuvexStateBytesText("Pir.State:", pir));
    SetBytesText(DebugObjLightStateLabel, QuvexStateBytesText("Light.State:", light));
    SetBytesText(DebugObjRegliStateLabel, QuvexRegliStateText(StateOf(element, kRegliObject)));
    for (const TQuvexDebugRow& row : QuvexPirDebugRows(model_, pir))
        SetGridRow(DebugPirStringGrid, row.Row, row.Name, row.Value);
    for (const TQuvexDebugRow& row :
         QuvexLightStateDebugRows(model_, element ? element->ObjectOfIndex(kLightObject) : nullptr))
        SetDebugLightRow(row.Row, row.Name, row.Value);
    if (form_.StatePart) form_.StatePart->LightDbgLabel->setText(Q(QuvexSensorsLuxText(light)));
    // The PIR group's edits reach the shadows without a refresh of this panel.
    ShowCfgLabels();
}

void TQuvexDebugPanel::CommandSent() { SetBytesText(DebugObjCmdLabel, QuvexCmdText(model_.LastCmd)); }

void TQuvexDebugPanel::AdvanceChanged() {
    // isVisibleTo asks whether the panel would show if the dialog did, so the answer is right even
    // before the dialog is on screen, when isVisible would still be false.
    const bool open = form_.DebugPravyPanel->isVisibleTo(&form_);
    if (form_.StatePart) form_.StatePart->LightDbgLabel->setVisible(open);
    dbgReadStateBtn->setVisible(open && model_.Online);
    // While the panel is closed SetDebugLightRow drops its rows, so opening has to fill the light
    // grid again from both sources.
    if (open) {
        UpdateLightPage();
        UpdateStateDebug();
    }
}

void TQuvexDebugPanel::SetDebugLightRow(int32_t row, const std::string& name, const std::string& value) {
    if (!form_.DebugPravyPanel->isVisibleTo(&form_)) return;
    SetGridRow(DebugLightGrid, row, name, value);
}

void TQuvexDebugPanel::ShowCfgMemButtonClick() {
    model_.ShowCfgMemButtonClick();
    // The check runs at once and again from the CheckShowCfgMem hook, so the memory is shown by
    // whichever call first gets true from the model.
    CheckShowCfgMem();
}

void TQuvexDebugPanel::CheckShowCfgMem() {
    if (!model_.CheckShowCfgMem()) return;
    // The viewer gets a copy, so changes made to these bytes do not reach MemConfig. The element
    // is used unchecked here, which relies on the model returning true only when one is set.
    std::vector<uint8_t> bytes = model_.Prvek->MemConfig.Mem;
    if (ShowMemory) ShowMemory(bytes);
}

// The panel is a child of DebugPravyPanel, which deletes it. The hooks hold the bare pointer, so
// they must not run after that. Attach this panel before the DALI page, which needs it as an
// argument.
TQuvexDebugPanel* AttachQuvexDebugPanel(TQuvexSetupForm& form) {
    auto* panel = new TQuvexDebugPanel(form, form.DebugPravyPanel);
    form.DebugLayout->insertWidget(0, panel, 1);
    using F = TQuvexSetupForm;
    F::Chain(form.Hooks.FillCaptions, [panel] { panel->FillCaptions(); });
    F::Chain(form.Hooks.UpdatePirPage, [panel] { panel->UpdatePirPage(); });
    F::Chain(form.Hooks.UpdateLightPage, [panel] { panel->UpdateLightPage(); });
    F::Chain(form.Hooks.UpdateRegliDebug, [panel] { panel->UpdateRegliDebug(); });
    F::Chain(form.Hooks.UpdateStateDebug, [panel] { panel->UpdateStateDebug(); });
    F::Chain(form.Hooks.CommandSent, [panel] { panel->CommandSent(); });
    F::Chain(form.Hooks.AdvanceChanged, [panel] { panel->AdvanceChanged(); });
    F::Chain(form.Hooks.CheckShowCfgMem, [panel] { panel->CheckShowCfgMem(); });
    return panel;
}
