/*
 * Shows the day plans in a grid with a data group and a chart below it, and turns the user's
 * clicks into changes of the plans. The overrides for building, reading, writing and drawing rows
 * hand over to plans_, which works on the session's config map and register image. Grid, chart,
 * edit button and preset buttons meet in DayPlanStringGridDblClick, which applies a preset, opens
 * the in-grid list or opens a plan editor. ShowData fills the data group and chart for a row and
 * notes the plan in shownIndex_, so that the end of a read can tell whether its plan is still
 * shown.
 */
#include "gui/devices/gateways/pcb_day_plan_page.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "core/devices/gateways/gatix_data_panels.h"
#include "core/devices/gateways/gatix_day_plan.h"
#include "core/devices/gateways/gatix_element.h"
#include "core/model/language.h"
#include "gui/devices/gateways/day_plan_chart_view.h"
#include "gui/devices/gateways/day_plan_editors.h"
#include "gui/devices/gateways/pcb_data_panel.h"
#include "gui/devices/gateways/pcb_setup_form.h"

namespace {

// Change mark set when a preset was applied; changes made in a plan editor set the next one
// instead.
constexpr int32_t kChangeMarkPreset = 1;
constexpr int32_t kChangeMarkDayPlans = 8;
// The DSZ9Type that opens the seven-day editor; with another value EditPlan opens the two-day
// editor.
constexpr int32_t kSevenDayPlanType = 14;
// DPChartUpdate: series titled with the plan's number, the day and its name.
constexpr int32_t kChartMode = 15;
// In pixels; it keeps the chart readable when the data group beside it is low.
constexpr int kChartMinHeight = 220;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A combo holding the items, the one of `value` selected.
void FillCombo(QComboBox* combo, const std::vector<GatixListItem>& items, int32_t value) {
    // Clearing and refilling would otherwise emit index changes that look like a choice by the
    // user.
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const GatixListItem& item : items) combo->addItem(Q(item.Text), item.Object);
    // findData gives -1 for a value that is not among the items, which leaves the combo without a
    // selection.
    combo->setCurrentIndex(combo->findData(value));
}

}  // namespace

// The list is moved into the base, so plans_ is built from the base's list_ and not from the
// parameter, which is empty by then. This works because a base is initialised before the members
// of the derived class.
TPCBDayPlanPage::TPCBDayPlanPage(std::shared_ptr<TGatixElementList> list)
    : TPCBListGridPage(GatixSetupPage::DayPlan, "Gatix/Config/DayPlanSheet/Title", "Day plans", std::move(list),
                       "DayPlanStringGrid"),
      plans_(*list_) {
    // The base has already made these two widgets; here they only get the object names of this
    // page.
    CaptionPanel->setObjectName("DayPlanCaptionPanel");
    DataGroup->setObjectName("DayPlanDataGroup");
    auto* data = new QGridLayout(DataGroup);
    const auto label = [this](const char* name) { return NewDataLabel(name, QStringLiteral("-")); };
    const auto edit = [this](const char* name) { return NewDataEdit(name); };
    const auto combo = [this](const char* name) {
        auto* c = new QComboBox(DataGroup);
        c->setObjectName(name);
        c->setMinimumContentsLength(16);
        // The combos of the data group only display a value, so they start disabled and ShowData
        // keeps them that way.
        c->setEnabled(false);
        return c;
    };
    const auto button = [](QWidget* parent, const char* name) { return NewDataButton(parent, name); };
    DayPlanDataStateLabel = label("DayPlanDataStateLabel");
    DayPlanDataStateAddrLabel = label("DayPlanDataStateAddrLabel");
    DayPlanDataStateEdit = edit("DayPlanDataStateEdit");
    DayPlanDataStateCombo = combo("DayPlanDataStateCombo");
    DayPlanDataStateRdBtn = button(DataGroup, "DayPlanDataStateRdBtn");
    DayPlanDataStateWrBtn = button(DataGroup, "DayPlanDataStateWrBtn");
    DayPlanDataPercentLabel = label("DayPlanDataPercentLabel");
    DayPlanDataPercentaddrLabel = label("DayPlanDataPercentaddrLabel");
    DayPlanDataPercentEdit = edit("DayPlanDataPercentEdit");
    DayPlanDataPercentCombo = combo("DayPlanDataPercentCombo");
    data->addWidget(DayPlanDataStateLabel, 0, 0);
    data->addWidget(DayPlanDataStateAddrLabel, 0, 1);
    data->addWidget(DayPlanDataStateEdit, 0, 2);
    data->addWidget(DayPlanDataStateCombo, 0, 3);
    data->addWidget(DayPlanDataStateRdBtn, 0, 4);
    data->addWidget(DayPlanDataStateWrBtn, 0, 5);
    data->addWidget(DayPlanDataPercentLabel, 1, 0);
    data->addWidget(DayPlanDataPercentaddrLabel, 1, 1);
    data->addWidget(DayPlanDataPercentEdit, 1, 2);
    data->addWidget(DayPlanDataPercentCombo, 1, 3);
    // The empty row 2 and column 6 take the spare room, which holds the widgets together at the
    // top left.
    data->setRowStretch(2, 1);
    data->setColumnStretch(6, 1);
    // The page never writes a plan's data registers.
    DayPlanDataStateWrBtn->hide();

    DayPlanGraphPanel = new QWidget(this);
    DayPlanGraphPanel->setObjectName("DayPlanGraphPanel");
    auto* graph = new QVBoxLayout(DayPlanGraphPanel);
    graph->setContentsMargins(0, 0, 0, 0);
    auto* head = new QHBoxLayout;
    DayPlanEditLabel = new QLabel(DayPlanGraphPanel);
    DayPlanEditLabel->setObjectName("DayPlanEditLabel");
    DayPlanEditBtn = button(DayPlanGraphPanel, "DayPlanEditBtn");
    head->addWidget(DayPlanEditLabel);
    head->addWidget(DayPlanEditBtn);
    // Hidden presets take no room: the visible ones stay in their order.
    for (int32_t n = 1; n <= kGatixDayPlanPresets; ++n) {
        const std::string name = "DayPlanEditPreset" + std::to_string(n) + "Btn";
        QPushButton* preset = button(DayPlanGraphPanel, name.c_str());
        // Preset numbers start at 1 and array slots at 0, so preset 1 sits in slot 0.
        DayPlanEditPresetBtn[static_cast<size_t>(n - 1)] = preset;
        head->addWidget(preset);
        // The number is captured by value, because the loop variable is gone when the click
        // arrives.
        connect(preset, &QPushButton::clicked, this, [this, n] { DayPlanStringGridDblClick(Source::Preset, n); });
    }
    head->addStretch(1);
    DayPlanChart = new TDayPlanChartView(DayPlanGraphPanel);
    DayPlanChart->setObjectName("DayPlanChart");
    DayPlanChart->setMinimumHeight(kChartMinHeight);
    // Mouse events of a scrolling view arrive at its viewport, so a filter on the view itself
    // would miss the double click.
    DayPlanChart->viewport()->installEventFilter(this);
    graph->addLayout(head);
    graph->addWidget(DayPlanChart, 1);
    // The panel stays hidden until ShowChart has drawn a plan.
    DayPlanGraphPanel->hide();

    // The data group and the chart share the room under the grid.
    auto* page = static_cast<QVBoxLayout*>(layout());
    // The base put the data group straight into the page's vertical layout. It is taken out first,
    // as a widget belongs to one layout at a time, and then goes into the row it shares with the
    // chart.
    page->removeWidget(DataGroup);
    bottom_ = new QHBoxLayout;
    bottom_->addWidget(DataGroup);
    bottom_->addWidget(DayPlanGraphPanel, 1);
    page->addLayout(bottom_);

    // The button does the same as a double click on the chart.
    connect(DayPlanEditBtn, &QPushButton::clicked, this, [this] { DayPlanStringGridDblClick(Source::Chart); });
    connect(DayPlanDataStateRdBtn, &QPushButton::clicked, this, [this] { DayPlanDataStateRdBtnClick(); });
}

// Button texts are looked up at each showing rather than in the constructor, so they follow the
// language in use at that time.
void TPCBDayPlanPage::FormShow(TPCBSetupForm& form) {
    DayPlanDataStateRdBtn->setText(Q(LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusTCPRead")));
    DayPlanDataStateWrBtn->setText(Q(LngText(nullptr, "Gatix/Config/ModbusSheet/ModbusTCPWrite")));
    TPCBListGridPage::FormShow(form);
}

// Returning true ends the handling of the double click here, so the chart view does not also react
// to it; other events go on to the base.
bool TPCBDayPlanPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DayPlanChart->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        DayPlanStringGridDblClick(Source::Chart);
        return true;
    }
    return TPCBListGridPage::eventFilter(watched, event);
}

void TPCBDayPlanPage::BuildRows(TPCBSetupForm& form) { plans_.BuildFromMap(form.Session.MBConfigMap, form.Session.ModbusTemp()); }

void TPCBDayPlanPage::ReadConfigs(TPCBSetupForm& form) { plans_.ReadConfigs(form.Session.MBConfigMap, form.Session.ModbusTemp()); }

void TPCBDayPlanPage::WriteConfigs(TPCBSetupForm& form) {
    plans_.WriteConfigs(form.Session.MBConfigMap, form.Session.ModbusTemp());
}

std::vector<std::string> TPCBDayPlanPage::Titles() const { return plans_.Titles(); }

int32_t TPCBDayPlanPage::LayoutKey() const { return plans_.LayoutKey(); }

std::vector<std::vector<GatixGridCell>> TPCBDayPlanPage::Cells() const { return plans_.Cells(); }

void TPCBDayPlanPage::GridDblClick() { DayPlanStringGridDblClick(Source::Grid); }

// Common entry for whatever can open or change a plan. plans_ counts rows from 1 and the grid from
// 0, hence row + 1 in its calls: grid row 2 is plan row 3. The preset number matters for
// Source::Preset alone.
void TPCBDayPlanPage::DayPlanStringGridDblClick(Source source, int32_t preset) {
    if (!form_ || !plans_.Model()) return;
    form_->TakeModbusStep();
    const int row = Grid->currentRow();
    if (source == Source::Preset) {
        // The change mark is set only when ApplyPreset returns true, while the grid is redrawn in
        // either case.
        if (plans_.ApplyPreset(row + 1, preset)) form_->SetModbusChangeMark(kChangeMarkPreset);
        RedrawGrid();
        return;
    }
    form_->ActiveModbusGrid = Grid;
    // The chart and the edit button open the plan from its first stamp.
    const int column =
        source == Source::Chart ? kGatixDayPlanPeriodColumn + plans_.Model()->HasSendPeriod : Grid->currentColumn();
    // A row without a plan opens neither a list nor an editor.
    if (!plans_.PlanNode(row + 1)) return;
    // The send settings are picked from a list whose items depend on the column. A stamp column
    // opens the editor for the whole row, whichever stamp was hit.
    switch (plans_.ColumnKind(column)) {
    case GatixDayPlanColumn::Period:
    case GatixDayPlanColumn::OnOff:
    case GatixDayPlanColumn::ValType:
        form_->SetModbusComboItems(plans_.SendItems(column));
        form_->ShowModbusCombo(Grid, column, row, true, true, 0, 0);
        break;
    case GatixDayPlanColumn::Stamp: EditPlan(row + 1); break;
    case GatixDayPlanColumn::None: break;
    }
}

// The value goes to the grid's current cell, so the selection must still be on the cell the list
// was opened for.
void TPCBDayPlanPage::Commit(int32_t value) {
    plans_.SetSendSetting(Grid->currentRow() + 1, Grid->currentColumn(), value);
    RedrawGrid();
}

// Relies on its caller having checked that plans_ has a model, since the model is dereferenced
// here without another test.
void TPCBDayPlanPage::EditPlan(int32_t r) {
    TGatixElement* plan = plans_.AttachRow(r);
    if (!plan) return;
    const TTOLKWexaDayPlan& model = *plans_.Model();
    // The seven-day editor gets the whole model and the config map, the two-day editor just the
    // plan of this row and the level items.
    const bool edited = model.DSZ9Type == kSevenDayPlanType
                            ? EditSevenDayPlan(window(), form_->Session.MBConfigMap, model, form_->windowTitle().toStdString())
                            : EditTwoDayPlan(window(), *plan, plans_.LevelItems());
    // Leaving the editor without a change sets no mark, but the grid is redrawn all the same.
    if (edited) form_->SetModbusChangeMark(kChangeMarkDayPlans);
    RedrawGrid();
}

// Fills the data group for row r, counted from 1. Both ways through the method end in ShowChart,
// so the chart panel's visibility is decided anew at each call.
void TPCBDayPlanPage::ShowData(int32_t r) {
    DayPlanDataStateWrBtn->hide();
    const GatixDayPlanDataView view =
        form_ ? plans_.DataView(r, form_->Session.MBConfigMap, form_->Session.ModbusTemp()) : GatixDayPlanDataView();
    for (QWidget* w : {static_cast<QWidget*>(DayPlanDataStateLabel), static_cast<QWidget*>(DayPlanDataStateAddrLabel),
                       static_cast<QWidget*>(DayPlanDataStateEdit), static_cast<QWidget*>(DayPlanDataPercentLabel),
                       static_cast<QWidget*>(DayPlanDataPercentaddrLabel)})
        w->setEnabled(view.HasPlan);
    DayPlanDataStateRdBtn->setEnabled(view.HasPlan);
    // Without a plan the state label, address and edit stay in place but disabled, while the state
    // combo and the whole percent row disappear.
    if (!view.HasPlan) {
        DayPlanDataStateCombo->hide();
        for (QWidget* w : {static_cast<QWidget*>(DayPlanDataPercentLabel),
                           static_cast<QWidget*>(DayPlanDataPercentaddrLabel),
                           static_cast<QWidget*>(DayPlanDataPercentEdit), static_cast<QWidget*>(DayPlanDataPercentCombo)})
            w->hide();
        ShowChart(view);
        return;
    }
    // The colours tell how the last read of the shown plan went. They go back to silver only for a
    // different plan, so redrawing the same one keeps its good or failed mark.
    if (view.Index != shownIndex_) {
        PaintDataEdit(DayPlanDataStateEdit, DataEditColour::Silver);
        PaintDataEdit(DayPlanDataPercentEdit, DataEditColour::Silver);
    }
    // Must follow the comparison above, which needs the index of the plan shown before.
    shownIndex_ = view.Index;
    DayPlanDataStateLabel->setText(Q(view.StateLabel));
    DayPlanDataStateAddrLabel->setText(Q(view.StateAddr));
    DayPlanDataStateEdit->setText(Q(view.StateEdit));
    FillCombo(DayPlanDataStateCombo, view.StateItems, view.StateValue);
    DayPlanDataStateCombo->setEnabled(false);
    DayPlanDataStateCombo->show();
    for (QWidget* w : {static_cast<QWidget*>(DayPlanDataPercentLabel), static_cast<QWidget*>(DayPlanDataPercentaddrLabel),
                       static_cast<QWidget*>(DayPlanDataPercentEdit), static_cast<QWidget*>(DayPlanDataPercentCombo)})
        w->setVisible(view.PercentShown);
    // The percent texts are filled only when the row is visible. Its combo gets a single item with
    // data 0, and passing 0 as the value selects it.
    if (view.PercentShown) {
        DayPlanDataPercentLabel->setText(Q(view.PercentLabel));
        DayPlanDataPercentLabel->setToolTip(Q(view.PercentHint));
        DayPlanDataPercentaddrLabel->setText(Q(view.PercentAddr));
        DayPlanDataPercentEdit->setText(Q(view.PercentEdit));
        FillCombo(DayPlanDataPercentCombo, {{view.PercentItem, 0}}, 0);
        DayPlanDataPercentCombo->setEnabled(false);
    }
    ShowChart(view);
}

// Draws the plan if it is a seven-day one and shows or hides the chart panel to match.
void TPCBDayPlanPage::ShowChart(const GatixDayPlanDataView& view) {
    // The model is touched only for a seven-day view, as the right side of the && is skipped
    // otherwise; without a drawn chart the panel is hidden.
    const bool drawn = view.SevenDay && plans_.Model()->DPChartUpdate(DayPlanChart, kChartMode);
    if (drawn) {
        DayPlanEditLabel->setText(Q(view.EditLabel));
        DayPlanEditBtn->setText(Q(LngText(nullptr, "DayPlanSheet/EditTitle")));
        for (size_t n = 0; n < DayPlanEditPresetBtn.size(); ++n) {
            // Slot n takes caption n, so the view must carry a caption for each button; an empty
            // caption hides its button.
            DayPlanEditPresetBtn[n]->setText(Q(view.PresetCaptions[n]));
            DayPlanEditPresetBtn[n]->setVisible(!view.PresetCaptions[n].empty());
        }
    }
    DayPlanGraphPanel->setVisible(drawn);
    // The chart shares the height with the grid; the data group alone takes what it needs.
    static_cast<QBoxLayout*>(layout())->setStretchFactor(bottom_, drawn ? 1 : 0);
}

// Starts a read of the selected plan's data and returns; the result is handled later in the
// callback. A plan without a positive register address has nothing to read.
void TPCBDayPlanPage::DayPlanDataStateRdBtnClick() {
    DayPlanDataStateWrBtn->hide();
    const int32_t r = Grid->currentRow() + 1;
    const TGatixElement* plan = form_ ? plans_.PlanNode(r) : nullptr;
    if (!plan || plan->MBAddr <= 0) return;
    const TZ9GatixCfgRegMap& map = form_->Session.MBConfigMap;
    // The index is copied now, so the callback can compare it without touching the plan element
    // again.
    const int32_t index = plan->MBIndex;
    form_->StartDataAccess(
        {}, plan->MBAddr, GatixDataStep(map, GatixDayPlanGrid::PlanType(map)), [this, r, index](const GatixDataAccess& done) {
            // The user may have moved to another plan meanwhile.
            if (shownIndex_ != index) return;
            if (!done.Read) {
                PaintDataEdit(DayPlanDataStateEdit, DataEditColour::Failed);
                PaintDataEdit(DayPlanDataPercentEdit, DataEditColour::Failed);
                DayPlanDataStateCombo->setEnabled(false);
                return;
            }
            // ShowData comes before the painting, because it may turn the edits silver and would
            // then wipe out the good colour.
            ShowData(r);
            PaintDataEdit(DayPlanDataStateEdit, DataEditColour::Good);
            PaintDataEdit(DayPlanDataPercentEdit, DataEditColour::Good);
        });
}
