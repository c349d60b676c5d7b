/*
 * Builds the service tabs of the regulator setup form (Obj, PIR, REGLI, DALI and LIGHT) and
 * refreshes them from the form's model. Most texts come ready-made from the Luvo2 service
 * functions and are only placed in labels and grids here, while user actions go to the model, the
 * state page or the light sheet. AttachLuvo2ServicePanel creates the panel, moves the DALI page
 * into it and gives the state page two callbacks, one to refresh all the views and one to show
 * configuration memory after a requested read. The form's pages must therefore exist before the
 * panel is attached.
 */
#include "gui/devices/lightreg/luvo2_service_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstdint>
#include <string>

#include "core/devices/lightreg/luvo2_light_cfg.h"
#include "core/devices/lightreg/luvo2_service_texts.h"
#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/object.h"
#include "core/setup/typed_count.h"
#include "gui/common/typed_prompt.h"
#include "gui/devices/lightreg/luvo2_dali_ac_page.h"
#include "gui/devices/lightreg/luvo2_light_page.h"
#include "gui/devices/lightreg/luvo2_pir_page.h"
#include "gui/devices/lightreg/luvo2_setup_form.h"
#include "gui/devices/lightreg/luvo2_state_page.h"
#include "gui/setup/pamet_edit_form.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The text can be selected with the mouse for copying, and it wraps so that a long line does not
// widen the tab.
QLabel* HexLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

// A read-only grid of names and values that starts without rows. PirGrid gets a fixed number of
// them, while LightGrid grows as rows are set.
QTableWidget* RowGrid(QWidget* parent) {
    auto* grid = new QTableWidget(0, 2, parent);
    grid->horizontalHeader()->setVisible(false);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setColumnWidth(0, 190);
    grid->setMinimumWidth(400);
    return grid;
}

// Creates the cell on first use and afterwards changes it only if the text differs, so a refresh
// with equal values leaves the grid untouched. The row must already exist, because setItem does
// not add one.
void SetCell(QTableWidget* grid, int row, int column, const QString& text) {
    if (QTableWidgetItem* item = grid->item(row, column)) {
        if (item->text() != text) item->setText(text);
    } else {
        grid->setItem(row, column, new QTableWidgetItem(text));
    }
}

// Upper limit for the typed PIR error; with the lower limit 0 the prompt accepts 0 to 7.
constexpr int kPirErrMax = 7;

}  // namespace

TLuvo2ServicePanel::TLuvo2ServicePanel(TLuvo2SetupForm& form, QWidget* parent)
    : QWidget(parent), form_(form), model_(form.model) {
    // The viewer is a function member that is tested before use, so it can be replaced or left
    // empty without touching ShowCfgMemIfRead.
    ShowMemory = [this](std::vector<uint8_t>& bytes) { MemoryEditorDialog(this, bytes, 0, false); };
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    // The model may have no element; a null language file is then passed along with the text key.
    // The update methods make the same test before they ask for objects.
    ReadButton = new QPushButton(Q(LngText(model_.Prvek ? model_.Prvek->lngSoubor : nullptr, "Base/State/ReadBtn")), this);
    root->addWidget(ReadButton, 0, Qt::AlignLeft);
    Tabs = new QTabWidget(this);
    root->addWidget(Tabs, 1);
    BuildObjTab();
    BuildPirTab();
    BuildRegliTab();
    // The tab gets only an empty layout here. AttachLuvo2ServicePanel later finds it through
    // layout() and puts the DALI page in it.
    DaliTab = new QWidget(Tabs);
    (new QVBoxLayout(DaliTab))->setContentsMargins(0, 0, 0, 0);
    Tabs->addTab(DaliTab, "DALI");
    BuildLightTab();
    connect(ReadButton, &QPushButton::clicked, this, [this] {
        // A hook set by the form takes the place of the model's own read; the two do not both run.
        if (form_.Hooks.ReadStates) form_.Hooks.ReadStates();
        else model_.ReadStateButtonClick();
    });
}

void TLuvo2ServicePanel::BuildObjTab() {
    ObjTab = new QWidget(Tabs);
    auto* obj = new QVBoxLayout(ObjTab);
    // The list holds the addresses of the label members, so each new label is stored in its
    // member. Its order is the order on the screen.
    for (QLabel** label : {&PirCfgLabel, &LightCfgLabel, &RegCfgLabel, &PirStateLabel, &LightStateLabel,
                           &RegliStateLabel, &CmdLabel}) {
        *label = HexLabel(ObjTab);
        obj->addWidget(*label);
    }
    ShowCfgMemButton = new QPushButton("Nacist a zobrazit CFGMEM (slave nastaveni)", ObjTab);
    obj->addWidget(ShowCfgMemButton, 0, Qt::AlignLeft);
    obj->addStretch(1);
    Tabs->addTab(ObjTab, "Obj");
    connect(ShowCfgMemButton, &QPushButton::clicked, this, [this] { ShowCfgMemButtonClick(); });
}

void TLuvo2ServicePanel::BuildPirTab() {
    PirTab = new QWidget(Tabs);
    auto* pir = new QVBoxLayout(PirTab);
    PirCaption = new QLabel(PirTab);
    pir->addWidget(PirCaption);
    // The layout makes the box a child of PirTab, taking it from any parent it had. The show()
    // that follows lifts an earlier explicit hide, which moving it does not do. Without
    // PirControls at this moment the tab is built without the box.
    if (form_.PirControls) pir->addWidget(form_.PirControls->ServiceBox);  // the sensor boxes and "PirCfg:"
    if (form_.PirControls) form_.PirControls->ServiceBox->show();
    PirDebugTxButton = new QPushButton("PIR_ADC_DBG_TX", PirTab);
    pir->addWidget(PirDebugTxButton, 0, Qt::AlignLeft);
    PirGrid = RowGrid(PirTab);
    // The row count is fixed here and UpdatePir does not enlarge the grid, so Luvo2PirServiceRows
    // must not return more rows than this.
    PirGrid->setRowCount(kPirServiceRows);
    pir->addWidget(PirGrid, 1);

    OffTimeGroup = new QGroupBox(QString::fromUtf8(kPirOffTimeCaption), PirTab);
    auto* off = new QVBoxLayout(OffTimeGroup);
    DebugPirOffTimeCombo = new QComboBox(OffTimeGroup);
    // The position in this list is itself the value handed to Luvo2SetPirOffTime, so the entries
    // must keep the order of the codes.
    for (const std::string& item : Luvo2PirOffTimeItems()) DebugPirOffTimeCombo->addItem(Q(item));
    DebugPirOffTimeCombo->setMaxVisibleItems(16);
    DebugLedStartOffBox = new QCheckBox(QString::fromUtf8(kLedStartOffText), OffTimeGroup);
    off->addWidget(DebugPirOffTimeCombo);
    off->addWidget(DebugLedStartOffBox);
    pir->addWidget(OffTimeGroup);
    DebugPirErrButton = new QPushButton(QString::fromUtf8(kPirErrButtonText), PirTab);
    pir->addWidget(DebugPirErrButton, 0, Qt::AlignLeft);
    Tabs->addTab(PirTab, "PIR");

    connect(PirDebugTxButton, &QPushButton::clicked, this, [this] {
        // The command goes through the state page, which keeps the text of the last command;
        // UpdateObj then brings that text to the Obj tab.
        if (form_.StateControls) form_.StateControls->ControlGoButtonClick(TLuvo2StatePage::cPirDebugTx);
        UpdateObj();
    });
    connect(DebugPirOffTimeCombo, &QComboBox::currentIndexChanged, this, [this] { DebugPirOffTimeComboChange(); });
    // The list and the box share a handler because their two values are set in the model together.
    connect(DebugLedStartOffBox, &QCheckBox::toggled, this, [this] { DebugPirOffTimeComboChange(); });
    connect(DebugPirErrButton, &QPushButton::clicked, this, [this] { DebugPirErrButtonClick(); });
}

void TLuvo2ServicePanel::BuildRegliTab() {
    RegliTab = new QWidget(Tabs);
    auto* regli = new QVBoxLayout(RegliTab);
    ControlCmdCombo = new QComboBox(RegliTab);
    for (const std::string& item : Luvo2RegliCmdWordItems()) ControlCmdCombo->addItem(Q(item));
    // QComboBox selects its first entry when it is filled, so the choice is cleared explicitly.
    // ControlUni0Combo is connected only after the same step, so building the tab writes no
    // command to the model.
    ControlCmdCombo->setCurrentIndex(-1);
    ControlUni0Combo = new QComboBox(RegliTab);
    for (const std::string& item : Luvo2RegliButtonItems()) ControlUni0Combo->addItem(Q(item));
    ControlUni0Combo->setCurrentIndex(-1);
    regli->addWidget(ControlCmdCombo);
    regli->addWidget(ControlUni0Combo);
    regli->addStretch(1);
    Tabs->addTab(RegliTab, "REGLI");
    connect(ControlUni0Combo, &QComboBox::currentIndexChanged, this, [this] { ControlUni0ComboChange(); });
}

void TLuvo2ServicePanel::BuildLightTab() {
    LightTab = new QWidget(Tabs);
    auto* light = new QVBoxLayout(LightTab);
    SensorChoiceCombo = new QComboBox(LightTab);
    for (const std::string& item : Luvo2SensorChoiceItems()) SensorChoiceCombo->addItem(Q(item));
    light->addWidget(SensorChoiceCombo);
    LightGrid = RowGrid(LightTab);
    light->addWidget(LightGrid, 1);
    Tabs->addTab(LightTab, "LIGHT");
    // The choice is passed on as a click in the light sheet, so the value is changed in one place
    // only. A refresh in progress, a cleared list or a missing sheet ends the handler early.
    connect(SensorChoiceCombo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (filling_ || index < 0 || !form_.LightSheet) return;
        form_.LightSheet->LightBoxClick(TLightControl::SensorChoice, index);
        UpdateLight();
    });
}

// The flag covers the full refresh. UpdateObj and UpdateLight are also called alone from handlers,
// without it, which is why UpdateLight blocks its list's signals itself.
void TLuvo2ServicePanel::UpdateServicePanel() {
    filling_ = true;
    UpdateObj();
    UpdatePir();
    UpdateLight();
    filling_ = false;
}

void TLuvo2ServicePanel::UpdateObj() {
    const TLuvo2ObjTexts t = Luvo2ObjTexts(model_);
    PirCfgLabel->setText(Q(t.PirCfg));
    LightCfgLabel->setText(Q(t.LightCfg));
    QString reg;
    // The line break goes in only once there is text before it, so two lines "a" and "b" give "a",
    // a break and "b", with none at the start.
    for (const std::string& line : t.RegCfg) reg += (reg.isEmpty() ? "" : "\n") + Q(line);
    RegCfgLabel->setText(reg);
    PirStateLabel->setText(Q(t.PirState));
    LightStateLabel->setText(Q(t.LightState));
    RegliStateLabel->setText(Q(t.RegliState));
    CmdLabel->setText(form_.StateControls ? Q(form_.StateControls->LastCmdText) : QString("CMD:"));
}

void TLuvo2ServicePanel::UpdatePir() {
    PirCaption->setText(Q(Luvo2PirServiceCaption(model_)));
    // Object 0 is used as the PIR and object 1, in UpdateLight, as the light sensor. The pointer
    // may be null and is passed on as such to the functions below.
    const TTOLKObject* pir = model_.Prvek ? model_.Prvek->ObjectOfIndex(0) : nullptr;
    const std::vector<TServiceRow> rows = Luvo2PirServiceRows(model_, pir);
    for (size_t r = 0; r < rows.size(); ++r) {
        SetCell(PirGrid, static_cast<int>(r), 0, Q(rows[r].Name));
        SetCell(PirGrid, static_cast<int>(r), 1, Q(rows[r].Value));
    }
    PirDebugTxButton->setEnabled(model_.Online);
    DebugPirErrButton->setEnabled(Luvo2PirErrOffered(pir));
    OffTimeGroup->setVisible(model_.HasFeature(lf2BM39));
    // Both controls call DebugPirOffTimeComboChange on any change. The blockers keep the values
    // just read from the model from being written straight back to it.
    const QSignalBlocker comboBlock(DebugPirOffTimeCombo);
    const QSignalBlocker boxBlock(DebugLedStartOffBox);
    const int32_t index = model_.Bm39OffTimeIndex;
    // A code beyond the list shows as no choice: with 4 entries, index 3 would be selected and
    // index 4 would clear the list.
    DebugPirOffTimeCombo->setCurrentIndex(index < DebugPirOffTimeCombo->count() ? index : -1);
    DebugLedStartOffBox->setChecked(model_.Bm39LedStartOff);
}

void TLuvo2ServicePanel::UpdateLight() {
    const bool choiceShown = LightSensorChoiceShown(model_.Regli2Used, model_.VerzeMaster);
    SensorChoiceCombo->setVisible(choiceShown);
    {
        const QSignalBlocker block(SensorChoiceCombo);
        // The two lowest bits of the flag byte give an index from 0 to 3; a byte of 0x0E, for
        // example, selects entry 2. The other bits play no part here.
        SensorChoiceCombo->setCurrentIndex(LightCfgByte(model_.NastaveniLight, kLightByteFlags) & 0x03);
    }
    // The sensor choice above is kept current even while the service panel is hidden; only the
    // work of building the grid texts is skipped.
    if (form_.ServicePanel->isHidden()) return;
    TLuvo2LightServiceInput in;
    in.SensorChoice = choiceShown ? SensorChoiceCombo->currentText().toStdString() : std::string();
    if (TLuvo2LightPage* page = form_.LightSheet) {
        // The factors are taken as shown on the light page, not from the model. A hidden caption
        // means the factor is not in use, and its text is passed as empty.
        const auto text = [page](TLuvo2LightPage::TFactor f) {
            const TLuvo2LightPage::TFactorRow& row = page->Factors[static_cast<size_t>(f)];
            return row.Caption->isHidden() ? std::string() : row.Edit->text().toStdString();
        };
        in.Lcorr3 = text(TLuvo2LightPage::f3);
        in.Lcorr2 = text(TLuvo2LightPage::f2);
        in.LcorrNew = !page->Factors[TLuvo2LightPage::fNew].Caption->isHidden();
        // The new factor's edit is read if its caption is shown, otherwise the old one's, so Lcorr
        // carries the text that goes with LcorrNew.
        in.Lcorr = text(in.LcorrNew ? TLuvo2LightPage::fNew : TLuvo2LightPage::fOld);
    }
    if (form_.StateControls) in.ActualLight = form_.StateControls->LightValueLabel->text().toStdString();
    const TTOLKObject* light = model_.Prvek ? model_.Prvek->ObjectOfIndex(1) : nullptr;
    const std::vector<TServiceRow> rows = Luvo2LightServiceRows(model_, light, in);
    for (size_t r = 0; r < rows.size(); ++r)
        SetDebugLightRow(static_cast<int32_t>(r) + 1, Q(rows[r].Name), Q(rows[r].Value));
}

// Rows count from 1, so row 3 fills grid row 2. A row past the end enlarges the grid first, as
// SetCell needs it to exist; a row below 1 or a hidden service panel is ignored.
void TLuvo2ServicePanel::SetDebugLightRow(int32_t row, const QString& name, const QString& value) {
    if (form_.ServicePanel->isHidden() || row < 1) return;
    if (LightGrid->rowCount() < row) LightGrid->setRowCount(row);
    SetCell(LightGrid, row - 1, 0, name);
    SetCell(LightGrid, row - 1, 1, value);
}

// Only asks for the memory. It is shown later, when the state page's callback runs
// ShowCfgMemIfRead and the model reports it ready.
void TLuvo2ServicePanel::ShowCfgMemButtonClick() { model_.RequestCfgMemView(); }

void TLuvo2ServicePanel::ShowCfgMemIfRead() {
    if (!model_.CfgMemViewReady()) return;
    // The viewer receives a non-const reference, so it works on a copy and changes made there do
    // not reach the element's memory. Readiness must imply that an element exists, as it is used
    // here directly.
    std::vector<uint8_t> copy = model_.Prvek->MemConfig.Mem;
    if (ShowMemory) ShowMemory(copy);
}

void TLuvo2ServicePanel::DebugPirOffTimeComboChange() {
    if (filling_) return;
    // Without a listed choice the code as read stays, so the LED box alone does not clear it.
    const int index = DebugPirOffTimeCombo->currentIndex();
    // With no entry selected and a stored code of 20, ticking the box passes 20 together with the
    // new state of the box.
    Luvo2SetPirOffTime(model_, index >= 0 ? index : model_.Bm39OffTimeIndex, DebugLedStartOffBox->isChecked());
}

void TLuvo2ServicePanel::DebugPirErrButtonClick() {
    TTOLKObject* pir = model_.Prvek ? model_.Prvek->ObjectOfIndex(0) : nullptr;
    // The button's enabled state dates from the last refresh, so the condition is checked again.
    // The check also has to turn away a null object, because it is dereferenced on the next line.
    if (!Luvo2PirErrOffered(pir)) return;
    int64_t value = Luvo2PirErrDefault(*pir);
    // The variable supplies the proposed number and takes the accepted one through the lambda's
    // reference. If the prompt is cancelled, nothing is simulated.
    if (!AskTypedValue(this, QString::fromUtf8(kPirErrCaption), QString::fromUtf8(kPirErrPrompt), QString::number(value),
                       [&value](const std::string& typed) { return TakeTypedCount(typed, 0, kPirErrMax, value); }))
        return;
    Luvo2SimulatePirErr(*pir, static_cast<int32_t>(value));
    if (form_.Hooks.UpdateStatePage) form_.Hooks.UpdateStatePage();
}

void TLuvo2ServicePanel::ControlUni0ComboChange() {
    const int index = ControlUni0Combo->currentIndex();
    // Only byte 2 of the prepared command changes and nothing is sent. The second argument tells
    // whether an entry is selected. No filling_ test is needed, as the update methods do not touch
    // this list.
    model_.ControlRegliCmd[2] = Luvo2RegliButtonCode(ControlUni0Combo->currentText().toStdString(), index >= 0);
}

// The panel is a child of the form's ServicePanel, which deletes it, so the caller must not. Both
// callbacks hold the bare pointer and may be called only while the panel exists.
TLuvo2ServicePanel* AttachLuvo2ServicePanel(TLuvo2SetupForm& form) {
    auto* panel = new TLuvo2ServicePanel(form, form.ServicePanel);
    form.ServiceLayout->addWidget(panel);
    if (form.DaliAcPage) {
        form.DaliAcPage->setParent(panel->DaliTab);
        panel->DaliTab->layout()->addWidget(form.DaliAcPage);
    }
    if (form.StateControls) {
        form.StateControls->UpdateServiceViews = [panel] { panel->UpdateServicePanel(); };
        form.StateControls->ShowCfgMemIfRead = [panel] { panel->ShowCfgMemIfRead(); };
    }
    return panel;
}
