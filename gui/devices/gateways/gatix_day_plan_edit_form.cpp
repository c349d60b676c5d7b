/*
 * Edits a day plan in two columns of stamp rows, with the plan itself held in plan_ and the
 * controls serving as its view. ImportData fills plan_ before the dialog is shown; the first show
 * builds the rows, and ExportData hands the edited plan back. A change in a control goes through
 * DayPlanEditXChange into plan_, after which RefreshRows redraws both columns from it. The shared
 * guard_ is nonzero while code changes the controls, so their signals are not taken for user
 * input.
 */
#include "gui/devices/gateways/gatix_day_plan_edit_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTime>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "core/model/language.h"
#include "gui/common/combo_data.h"
#include "gui/common/control_tags.h"
#include "gui/common/ok_cancel_buttons.h"

namespace {

QString Lng(const char* key) { return QString::fromStdString(LngText(nullptr, key)); }

// The tag must be set before rows are built in the box, as their names and the later decoding
// depend on it. BuildRows casts the box's layout to QGridLayout, so it has to stay a grid; column
// 2, the value list, takes the spare width.
QGroupBox* DayGroup(QWidget* parent, int32_t group, const char* name) {
    auto* box = new QGroupBox(parent);
    box->setObjectName(name);
    SetControlTag(box, DayPlanGroupTag(group));
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    grid->setColumnStretch(2, 1);
    return box;
}

// The time picker shows seconds: its stamps snap to 5 seconds, else to whole minutes.
bool ShowsSeconds(const QTimeEdit* picker) { return picker->displayFormat().contains(QLatin1String("ss")); }

}  // namespace

TGatixDayPlanEditForm::TGatixDayPlanEditForm(QWidget* owner) : QDialog(owner) {
    auto* layout = new QVBoxLayout(this);

    DayPlanEditGroup = new QGroupBox(this);
    DayPlanEditGroup->setObjectName("DayPlanEditGroup");
    auto* frame = new QVBoxLayout(DayPlanEditGroup);
    auto* top = new QHBoxLayout;
    DayPlanEditCopyTo2Btn = new QPushButton(DayPlanEditGroup);
    DayPlanEditCopyTo2Btn->setObjectName("DayPlanEditCopyTo2Btn");
    DayPlanEditCopyTo1Btn = new QPushButton(DayPlanEditGroup);
    DayPlanEditCopyTo1Btn->setObjectName("DayPlanEditCopyTo1Btn");
    // The two buttons stand 10 pixels either side of the middle.
    top->addStretch(1);
    top->addWidget(DayPlanEditCopyTo2Btn);
    top->addSpacing(20);
    top->addWidget(DayPlanEditCopyTo1Btn);
    top->addStretch(1);
    frame->addLayout(top);

    DayPlanEditMiddlePanel = new QWidget;
    DayPlanEditMiddlePanel->setObjectName("DayPlanEditMiddlePanel");
    auto* middle = new QHBoxLayout(DayPlanEditMiddlePanel);
    middle->setContentsMargins(0, 0, 0, 0);
    DayPlanEditDay1Group = DayGroup(DayPlanEditMiddlePanel, 0, "DayPlanEditDay1Group");
    DayPlanEditDay2Group = DayGroup(DayPlanEditMiddlePanel, 1, "DayPlanEditDay2Group");
    groups_ = {DayPlanEditDay1Group, DayPlanEditDay2Group};
    for (QGroupBox* group : groups_) middle->addWidget(group, 1);
    scroll_ = new QScrollArea(DayPlanEditGroup);
    scroll_->setObjectName("DayPlanEditScroll");
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(DayPlanEditMiddlePanel);
    frame->addWidget(scroll_, 1);
    layout->addWidget(DayPlanEditGroup, 1);

    auto* buttons = new QHBoxLayout;
    DayPlanPresetCombo = new QComboBox(this);
    DayPlanPresetCombo->setObjectName("DayPlanPresetCombo");
    DayPlanPresetCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // These three controls start hidden; AdvanceBitBtnClick reveals the preset list and the
    // seconds box.
    DayPlanPresetCombo->hide();
    AdvanceBitBtn = new QPushButton(this);
    AdvanceBitBtn->setObjectName("AdvanceBitBtn");
    AdvanceBitBtn->setAutoDefault(false);
    AdvanceBitBtn->hide();
    DayPlanEditShowSecondsBox = new QCheckBox(QStringLiteral("Zobrazit sekundy"), this);
    DayPlanEditShowSecondsBox->setObjectName("DayPlanEditShowSecondsBox");
    DayPlanEditShowSecondsBox->hide();
    buttons->addWidget(DayPlanPresetCombo);
    buttons->addWidget(AdvanceBitBtn);
    buttons->addWidget(DayPlanEditShowSecondsBox);
    buttons->addStretch(1);
    const TOkCancelButtons pair = AddOkCancelButtons(*this, *buttons);
    OKButton = pair.OK;
    CancelButton = pair.Cancel;
    layout->addLayout(buttons);

    // The template row: the first stamp of the first day.
    BuildDayPlanRows(DayPlanEditDay1Group, static_cast<QGridLayout*>(DayPlanEditDay1Group->layout()), 0, rows_[0], 1,
                     nullptr, [this](QWidget* control) { DayPlanEditXChange(control); });
    // This pointer lets the caller fill the level list of the template row before the dialog is
    // shown.
    DayPlanEditDay1Time1Combo = rows_[0][0].Value;
    // Both hints are set before BuildRows, which copies them from this row into the rows it
    // creates.
    rows_[0][0].Toggle->setToolTip(Lng("Gatix/Config/DayPlanSheet/OffAutoHint"));
    rows_[0][0].Delete->setToolTip(Lng("Gatix/Config/DayPlanSheet/DeleteStampHint"));

    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvanceBitBtn, &QPushButton::clicked, this, [this] { AdvanceBitBtnClick(); });
    // The box is no part of the plan: toggling it only redraws the time pickers, which read its
    // state in RefreshRows.
    connect(DayPlanEditShowSecondsBox, &QCheckBox::toggled, this, [this] { RefreshRows(); });
    connect(DayPlanEditCopyTo2Btn, &QPushButton::clicked, this, [this] { CopyDay(0, 1); });
    connect(DayPlanEditCopyTo1Btn, &QPushButton::clicked, this, [this] { CopyDay(1, 0); });
    connect(DayPlanPresetCombo, &QComboBox::currentIndexChanged, this, [this] { DayPlanPresetComboChange(); });
}

// Before the first show only plan_ is filled, as the rows are built then anyway. An import into a
// dialog already shown has to rebuild and redraw at once, or the old plan would stay on screen.
int32_t TGatixDayPlanEditForm::ImportData(int32_t mode, std::span<const uint16_t> pData, int32_t nDayCount,
                                          int32_t nStampsCount) {
    const int32_t result = plan_.ImportData(mode, pData, nDayCount, nStampsCount);
    if (shown_) {
        BuildRows();
        RefreshRows();
    }
    return result;
}

// The words come from plan_ and not from the controls, so each edit must already have reached it
// through a handler.
int32_t TGatixDayPlanEditForm::ExportData(int32_t mode, std::span<uint16_t> pData) const {
    return plan_.ExportData(mode, pData);
}

void TGatixDayPlanEditForm::showEvent(QShowEvent* event) {
    // Showing the dialog again skips the setup, because shown_ is never reset.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TGatixDayPlanEditForm::FormShow() {
    setWindowTitle(Lng("Gatix/Config/DayPlanSheet/EditTitle"));
    ShowDayPlanButtons(OKButton, CancelButton, AdvanceBitBtn);
    DayPlanEditDay1Group->setTitle(Lng("Gatix/Config/DayPlanSheet/FirstDay"));
    DayPlanEditDay2Group->setTitle(Lng("Gatix/Config/DayPlanSheet/NextDays"));
    DayPlanEditCopyTo2Btn->setText(Lng("Gatix/Config/DayPlanSheet/CopyToR"));
    DayPlanEditCopyTo1Btn->setText(Lng("Gatix/Config/DayPlanSheet/CopyToL"));
    // Rows must exist before RefreshRows can fill them, and FitDayPlanScroll comes after both so
    // that it measures the finished content.
    BuildRows();
    RefreshRows();
    FitDayPlanScroll(scroll_, 220);
    adjustSize();
}

void TGatixDayPlanEditForm::BuildRows() {
    // Any nonzero guard_ makes DayPlanEditXChange and RefreshRows return at once. It goes back to
    // 0 at the end, so the caller can refresh straight afterwards.
    guard_ = -2;
    // Days after the first all show in the second group.
    const int32_t groups = std::min<int32_t>(plan_.DayCount, 2);
    for (int32_t g = 0; g < groups; ++g) {
        auto* grid = static_cast<QGridLayout*>(groups_[static_cast<size_t>(g)]->layout());
        // The first row of the first day is the template for both groups, so the second day gets
        // the same levels, hints and buttons. BuildDayPlanRows copies it first, which matters for
        // group 0, where the vector holding it grows.
        BuildDayPlanRows(groups_[static_cast<size_t>(g)], grid, 0, rows_[static_cast<size_t>(g)], plan_.StampsCount,
                         &rows_[0][0], [this](QWidget* control) { DayPlanEditXChange(control); });
    }
    // Rows beyond the plan's stamps (a plan without any keeps only the template) stay hidden.
    for (int32_t g = 0; g < 2; ++g) {
        const std::vector<TDayPlanRow>& rows = rows_[static_cast<size_t>(g)];
        // For a plan of one day the second group's rows are all hidden, and after a larger plan
        // the surplus rows are kept but not shown.
        for (size_t k = 0; k < rows.size(); ++k)
            ShowDayPlanRow(rows[k], g < groups && static_cast<int32_t>(k) < plan_.StampsCount);
    }
    guard_ = 0;
}

void TGatixDayPlanEditForm::RefreshRows() {
    // A refresh asked for while the controls are being changed is dropped, not postponed; whoever
    // holds the guard must release it and then refresh.
    if (guard_ != 0) return;
    guard_ = -1;
    for (int32_t g = 0; g < std::min<int32_t>(plan_.DayCount, 2); ++g) {
        const std::vector<TTwoDayStampView> view = plan_.DayView(g);
        const std::vector<TDayPlanRow>& rows = rows_[static_cast<size_t>(g)];
        // The shorter of view and rows sets the limit, so neither is read past its end.
        for (size_t k = 0; k < view.size() && k < rows.size(); ++k) {
            const TTwoDayStampView& v = view[k];
            const TDayPlanRow& row = rows[k];
            row.Number->setEnabled(v.Enabled);
            // The day's first stamp is always at midnight.
            row.Time->setEnabled(v.Enabled && k > 0);
            // A stamp with seconds keeps them visible even when the box is not checked. The format
            // also matters for input, since ShowsSeconds reads it to choose how an entered time
            // snaps.
            row.Time->setDisplayFormat(v.HasSeconds || DayPlanEditShowSecondsBox->isChecked() ? QStringLiteral("HH:mm:ss")
                                                                                            : QStringLiteral("HH:mm"));
            // The plan counts time in steps of kTimeStep seconds, while QTime wants milliseconds,
            // hence both factors.
            const QTime time = QTime::fromMSecsSinceStartOfDay(v.Time * TGatixTwoDayPlan::kTimeStep * 1000);
            if (row.Time->time() != time) row.Time->setTime(time);
            row.Value->setEnabled(v.Enabled);
            // A level the list lacks leaves the list without selection.
            if (ComboSelectData(row.Value, v.Value) < 0) row.Value->setCurrentIndex(-1);
            row.Toggle->setEnabled(v.Enabled);
            row.Toggle->setText(v.ToggleToAuto ? QStringLiteral("A") : QStringLiteral("0"));
            row.Delete->setEnabled(v.DeleteEnabled);
        }
    }
    guard_ = 0;
}

// The tag of the sender is all that links a control to its stamp. The plan may correct or move the
// entry, so the controls are redrawn from it afterwards instead of keeping what was typed.
void TGatixDayPlanEditForm::DayPlanEditXChange(QWidget* control) {
    if (guard_ != 0 || control == nullptr) return;
    const TDayPlanTag tag = DayPlanTagOf(control);
    // The check stands before any use of the numbers, as tag.Group also becomes an index into
    // rows_ below.
    if (!plan_.ValidStamp(tag.Group, tag.Stamp)) return;
    guard_ = -1;
    // Only a time edit can give another position; for the other columns moved stays equal to the
    // stamp and the focus is left alone.
    int32_t moved = tag.Stamp;
    switch (tag.Column) {
        case dpcTime: {
            const auto* picker = static_cast<const QTimeEdit*>(control);
            const auto seconds = static_cast<uint32_t>(picker->time().msecsSinceStartOfDay() / 1000);
            moved = plan_.SetStampTime(tag.Group, tag.Stamp, seconds, ShowsSeconds(picker));
            break;
        }
        case dpcValue: {
            const auto* combo = static_cast<const QComboBox*>(control);
            // A list without selection has no level to store, so the stamp keeps its value.
            if (combo->currentIndex() >= 0)
                plan_.SetStampValue(tag.Group, tag.Stamp, static_cast<uint16_t>(ComboItemData(combo, combo->currentIndex())));
            break;
        }
        case dpcToggle: plan_.ToggleStamp(tag.Group, tag.Stamp); break;
        case dpcDelete: plan_.DeleteStamp(tag.Group, tag.Stamp); break;
        default: break;
    }
    // The guard must be released first, or RefreshRows would return without doing anything.
    guard_ = 0;
    RefreshRows();
    const std::vector<TDayPlanRow>& rows = rows_[static_cast<size_t>(tag.Group)];
    // If a new time takes stamp 3 to position 1, the focus follows it to row 1, so the user goes
    // on with the same stamp. A negative or too large position is ignored.
    if (moved != tag.Stamp && moved >= 0 && static_cast<size_t>(moved) < rows.size())
        rows[static_cast<size_t>(moved)].Time->setFocus();
}

// The copy is made in the plan and not between controls, so a stamp's stored data does not pass
// through what the pickers can display.
void TGatixDayPlanEditForm::CopyDay(int32_t fromDay, int32_t toDay) {
    plan_.CopyDay(fromDay, toDay);
    RefreshRows();
}

void TGatixDayPlanEditForm::AdvanceBitBtnClick() {
    AdvanceBitBtn->hide();
    DayPlanEditShowSecondsBox->show();
    // Adding the first item to an empty combo selects it and emits currentIndexChanged. Without
    // the guard, merely opening the list would apply the first preset to the plan. The previous
    // value is put back afterwards.
    const int32_t saved = guard_;
    guard_ = -2;
    DayPlanPresetCombo->clear();
    for (const TTwoDayDevPreset& preset : TGatixTwoDayPlan::DevPresets())
        DayPlanPresetCombo->addItem(QString::fromUtf8(preset.Text), preset.Data);
    // No preset starts selected, so picking the first one is a change too and reaches the handler.
    DayPlanPresetCombo->setCurrentIndex(-1);
    guard_ = saved;
    DayPlanPresetCombo->show();
}

void TGatixDayPlanEditForm::DayPlanPresetComboChange() {
    if (guard_ != 0 || DayPlanPresetCombo->currentIndex() < 0) return;
    plan_.ApplyDevPreset(ComboItemData(DayPlanPresetCombo, DayPlanPresetCombo->currentIndex()));
    guard_ = -1;
    // Clearing the selection lets the same preset be picked twice in a row, as the combo signals
    // only a changed index. The guard keeps this reset from calling the handler again.
    DayPlanPresetCombo->setCurrentIndex(-1);
    guard_ = 0;
    // The preset has altered plan_ alone, so the rows are redrawn once the guard is 0 again.
    RefreshRows();
}
