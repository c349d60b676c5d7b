#pragma once
#include <QDialog>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/devices/gateways/gatix_two_day_plan.h"
#include "gui/devices/gateways/day_plan_rows.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QScrollArea;
class QWidget;

// The modal editor of one two-day level plan: the first day and the following days side by
// side, a row per stamp (number, time, level, off/automatic toggle, delete), buttons that copy
// one day onto the other and, for the developer, presets and seconds. It edits its own copy of
// the plan object's words, which the caller takes back with ExportData after OK.
class TGatixDayPlanEditForm final : public QDialog {
    Q_OBJECT
public:
    explicit TGatixDayPlanEditForm(QWidget* owner = nullptr);

    // The plan object's words in and out (the caller fills the template row's level list
    // first and sets the frame's caption to the plan's description).
    int32_t ImportData(int32_t mode, std::span<const uint16_t> pData, int32_t nDayCount, int32_t nStampsCount);
    int32_t ExportData(int32_t mode, std::span<uint16_t> pData) const;
    const TGatixTwoDayPlan& Plan() const { return plan_; }

    // A row control changed: time, level, toggle or delete of the stamp its tag names.
    void DayPlanEditXChange(QWidget* control);
    // The rows of a day group (0 the first day, 1 the following days).
    const std::vector<TDayPlanRow>& DayRows(int32_t group) const { return rows_[static_cast<size_t>(group)]; }

    QComboBox* DayPlanPresetCombo = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* AdvanceBitBtn = nullptr;
    QCheckBox* DayPlanEditShowSecondsBox = nullptr;
    QGroupBox* DayPlanEditGroup = nullptr;
    QPushButton* DayPlanEditCopyTo2Btn = nullptr;
    QPushButton* DayPlanEditCopyTo1Btn = nullptr;
    QWidget* DayPlanEditMiddlePanel = nullptr;
    QGroupBox* DayPlanEditDay1Group = nullptr;
    QGroupBox* DayPlanEditDay2Group = nullptr;
    // The template row's level list; the rows built on showing copy it.
    QComboBox* DayPlanEditDay1Time1Combo = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void BuildRows();
    void RefreshRows();
    void CopyDay(int32_t fromDay, int32_t toDay);
    void AdvanceBitBtnClick();
    void DayPlanPresetComboChange();

    TGatixTwoDayPlan plan_;
    std::array<std::vector<TDayPlanRow>, 2> rows_;
    std::array<QGroupBox*, 2> groups_{};
    QScrollArea* scroll_ = nullptr;
    // Change events are ignored while it is not 0: -2 until the rows are built on showing (the
    // caller fills the template's level list before), -1 while a change or a refresh is handled.
    int32_t guard_ = -2;
    bool shown_ = false;
};
