#pragma once
#include <array>
#include <memory>

#include "core/devices/gateways/gatix_day_plan_grid.h"
#include "gui/devices/gateways/pcb_list_grid_page.h"

class QBoxLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TDayPlanChartView;

// The day-plan page of the IP gateway dialog: the plans and their send settings in a grid,
// the send settings chosen in the in-grid list, each plan opened in its editor, day presets
// for seven-day plans, the selected seven-day plan drawn in a chart, and a plan's output read
// from the gateway (never written from here).
class TPCBDayPlanPage final : public TPCBListGridPage {
public:
    explicit TPCBDayPlanPage(std::shared_ptr<TGatixElementList> list);

    void FormShow(TPCBSetupForm& form) override;

    GatixDayPlanGrid& Plans() { return plans_; }

    // CaptionPanel, Grid and DataGroup are the page's caption, DayPlanStringGrid and data group.
    QLabel* DayPlanDataStateLabel = nullptr;
    QLabel* DayPlanDataStateAddrLabel = nullptr;
    QLineEdit* DayPlanDataStateEdit = nullptr;
    QComboBox* DayPlanDataStateCombo = nullptr;
    QPushButton* DayPlanDataStateRdBtn = nullptr;
    QPushButton* DayPlanDataStateWrBtn = nullptr;
    QLabel* DayPlanDataPercentLabel = nullptr;
    QLabel* DayPlanDataPercentaddrLabel = nullptr;
    QLineEdit* DayPlanDataPercentEdit = nullptr;
    QComboBox* DayPlanDataPercentCombo = nullptr;
    QWidget* DayPlanGraphPanel = nullptr;
    TDayPlanChartView* DayPlanChart = nullptr;
    QLabel* DayPlanEditLabel = nullptr;
    QPushButton* DayPlanEditBtn = nullptr;
    std::array<QPushButton*, kGatixDayPlanPresets> DayPlanEditPresetBtn{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void BuildRows(TPCBSetupForm& form) override;
    void ReadConfigs(TPCBSetupForm& form) override;
    void WriteConfigs(TPCBSetupForm& form) override;
    std::vector<std::string> Titles() const override;
    int32_t LayoutKey() const override;
    std::vector<std::vector<GatixGridCell>> Cells() const override;
    void ShowData(int32_t r) override;
    void GridDblClick() override;
    void Commit(int32_t value) override;

private:
    // What started DayPlanStringGridDblClick: the grid, the chart or edit button, or a preset
    // button (its preset number).
    enum class Source { Grid, Chart, Preset };
    void DayPlanStringGridDblClick(Source source, int32_t preset = 0);
    void EditPlan(int32_t r);
    void ShowChart(const GatixDayPlanDataView& view);
    void DayPlanDataStateRdBtnClick();

    GatixDayPlanGrid plans_;
    // The data group and the chart panel under the grid.
    QBoxLayout* bottom_ = nullptr;
    // The index of the plan the panel showed last.
    int32_t shownIndex_ = -1;
};
