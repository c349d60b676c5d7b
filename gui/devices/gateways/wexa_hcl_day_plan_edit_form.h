#pragma once
#include <QDialog>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/devices/gateways/gatix_day_plan.h"
#include "gui/devices/gateways/day_plan_rows.h"

struct TZ9GatixCfgRegMap;
class QCheckBox;
class QGroupBox;
class QMenu;
class QPushButton;
class QScrollArea;
class QTabBar;
class QToolButton;
class TDayPlanChartView;

// The modal editor of one seven-day plan: three days side by side from the day chosen by a tab
// (today's on opening), a row per stamp (number, time, value, next value, delete), a menu per
// day that copies the day or applies a preset, and the chart of the whole week. It edits its
// own model, attached to the plan and send objects of the caller's model; the objects' words
// change only when the caller writes that model back after OK.
class TWexaHCLDayPlanEditForm final : public QDialog {
    Q_OBJECT
public:
    static constexpr int32_t kGroups = 3;

    // A model of its own on the register map, reading the objects the source is attached to;
    // `caption` is the caption of the dialog that opens the editor.
    TWexaHCLDayPlanEditForm(const TZ9GatixCfgRegMap& map, const TTOLKWexaDayPlan& source, std::string caption,
                            QWidget* owner = nullptr);
    ~TWexaHCLDayPlanEditForm() override;

    std::unique_ptr<TTOLKWexaDayPlan> DayPlan;

    // A row control or a day button changed: time, value, next value or delete of the stamp its
    // tag names, or the day's menu.
    void DayPlanEditXChange(QWidget* control);
    // A day menu item by its tag (day shl 8 + code): copy the day or apply a preset.
    void DayPlanEditMenuClick(int32_t tag);
    // The day group g shows, wrapped into the plan's week.
    int32_t ShownDay(int32_t group) const;
    const std::vector<TDayPlanRow>& DayRows(int32_t group) const { return rows_[static_cast<size_t>(group)]; }

    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* AdvanceBitBtn = nullptr;
    QCheckBox* DayPlanEditShowSecondsBox = nullptr;
    QGroupBox* DayPlanEditGroup = nullptr;
    QWidget* DayPlanEditMiddlePanel = nullptr;
    std::array<QGroupBox*, kGroups> DayPlanEditDayGroups{};
    std::array<QPushButton*, kGroups> DayPlanEditDayBtns{};
    QGroupBox* DayPlanEditGraphGroup = nullptr;
    TDayPlanChartView* DayPlanChart = nullptr;
    QTabBar* DayPlanChangeTab = nullptr;
    QToolButton* DayPlanChangeLeftBtn = nullptr;
    QToolButton* DayPlanChangeRightBtn = nullptr;
    QMenu* DayPlanEditMenu = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void BuildRows();
    void RefreshRows();
    void DayMenuPopup(int32_t day);
    void DayPlanChangeTabChange(int index);
    void DayPlanChangeLeftBtnClick(int32_t step);
    void AdvanceBitBtnClick();

    std::string callerCaption_;
    std::array<std::vector<TDayPlanRow>, kGroups> rows_;
    QScrollArea* scroll_ = nullptr;
    // Change events are ignored while it is not 0: -2 until the rows are built on showing (the
    // template's list and the tabs fill before), -1 during a refresh.
    int32_t guard_ = -2;
    bool shown_ = false;
};
