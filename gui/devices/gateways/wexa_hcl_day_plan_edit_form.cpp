/*
 * Runs the day-plan editor as a loop between one plan model and the widgets that show it. Handlers
 * for row controls, day menu items, tabs and arrows change DayPlan or its DayIndex, then call
 * RefreshRows, which redraws titles, rows, tab and chart from the model. The constructor builds
 * the fixed frame and a single template row; the first show fills that row's value list, builds
 * the remaining rows from it and selects the day. Redrawing fires the same Qt signals as a user's
 * edit, so guard_ must be non-zero while widgets are filled and 0 again before RefreshRows is
 * called.
 */
#include "gui/devices/gateways/wexa_hcl_day_plan_edit_form.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTime>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "core/devices/gateways/gatix_two_day_plan.h"
#include "core/model/language.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "core/platform/date_time.h"
#include "gui/common/combo_data.h"
#include "gui/common/control_tags.h"
#include "gui/common/ok_cancel_buttons.h"
#include "gui/common/popup_menus.h"
#include "gui/devices/gateways/day_plan_chart_view.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString Lng(const char* key) { return Q(LngText(nullptr, key)); }

// The low byte of a menu tag is a code: bits 0 to 6 are a mask of target days and bit 7 marks a
// preset. 127 sets all seven day bits, so copying to all needs no branch of its own.
constexpr int32_t kMenuCopyToAll = 127;
constexpr int32_t kMenuPreset = 0x80;
constexpr int32_t kDayButtonTag = 4;

// Days count from 0 here while LngDayName is given a number from 1, so day 0 asks for name 1.
std::string DayName(int32_t day) { return LngDayName(day + 1, false); }

// Reads the format RefreshRows last gave the picker, so a picked time is snapped according to what
// the user could see and edit.
bool ShowsSeconds(const QTimeEdit* picker) { return picker->displayFormat().contains(QLatin1String("ss")); }

}  // namespace

TWexaHCLDayPlanEditForm::TWexaHCLDayPlanEditForm(const TZ9GatixCfgRegMap& map, const TTOLKWexaDayPlan& source,
                                                 std::string caption, QWidget* owner)
    : QDialog(owner), DayPlan(std::make_unique<TTOLKWexaDayPlan>(map, nullptr)), callerCaption_(std::move(caption)) {
    // The dialog edits its own DayPlan; OK and Cancel merely close it, so the caller has to take
    // the result from DayPlan after an accept.
    DayPlan->DPSetBy(source);
    auto* layout = new QVBoxLayout(this);

    DayPlanEditGroup = new QGroupBox(this);
    DayPlanEditGroup->setObjectName("DayPlanEditGroup");
    auto* frame = new QVBoxLayout(DayPlanEditGroup);
    DayPlanEditMiddlePanel = new QWidget;
    DayPlanEditMiddlePanel->setObjectName("DayPlanEditMiddlePanel");
    auto* middle = new QHBoxLayout(DayPlanEditMiddlePanel);
    middle->setContentsMargins(0, 0, 0, 0);
    const auto onChange = [this](QWidget* control) { DayPlanEditXChange(control); };
    for (int32_t g = 0; g < kGroups; ++g) {
        auto* group = new QGroupBox(DayPlanEditMiddlePanel);
        group->setObjectName(QString("DayPlanEditDay%1Group").arg(g + 1));
        SetControlTag(group, DayPlanGroupTag(g));
        auto* grid = new QGridLayout(group);
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(1);
        grid->setColumnStretch(2, 1);
        auto* dayButton = new QPushButton(group);
        dayButton->setObjectName(QString("DayPlanEditDay%1Btn").arg(g + 1));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed in a
        // row could then open a day menu.
        dayButton->setAutoDefault(false);
        SetControlTag(dayButton, kDayButtonTag);
        connect(dayButton, &QPushButton::clicked, this, [onChange, dayButton] { onChange(dayButton); });
        // The day button fills grid row 0 across five columns, which is why the stamp rows are
        // built from grid row 1.
        grid->addWidget(dayButton, 0, 0, 1, 5);
        DayPlanEditDayGroups[static_cast<size_t>(g)] = group;
        DayPlanEditDayBtns[static_cast<size_t>(g)] = dayButton;
        middle->addWidget(group, 1);
    }
    scroll_ = new QScrollArea(DayPlanEditGroup);
    scroll_->setObjectName("DayPlanEditScroll");
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    // The panel was created without a parent; setWidget hands its ownership to the scroll area.
    scroll_->setWidget(DayPlanEditMiddlePanel);
    frame->addWidget(scroll_, 1);
    layout->addWidget(DayPlanEditGroup, 1);

    DayPlanEditGraphGroup = new QGroupBox(this);
    DayPlanEditGraphGroup->setObjectName("DayPlanEditGraphGroup");
    auto* graph = new QVBoxLayout(DayPlanEditGraphGroup);
    auto* tabs = new QHBoxLayout;
    DayPlanChangeLeftBtn = new QToolButton(DayPlanEditGraphGroup);
    DayPlanChangeLeftBtn->setObjectName("DayPlanChangeLeftBtn");
    DayPlanChangeLeftBtn->setText(QStringLiteral("<<"));
    DayPlanChangeTab = new QTabBar(DayPlanEditGraphGroup);
    DayPlanChangeTab->setObjectName("DayPlanChangeTab");
    DayPlanChangeTab->setExpanding(true);
    DayPlanChangeTab->setDrawBase(false);
    DayPlanChangeRightBtn = new QToolButton(DayPlanEditGraphGroup);
    DayPlanChangeRightBtn->setObjectName("DayPlanChangeRightBtn");
    DayPlanChangeRightBtn->setText(QStringLiteral(">>"));
    tabs->addWidget(DayPlanChangeLeftBtn);
    tabs->addWidget(DayPlanChangeTab, 1);
    tabs->addWidget(DayPlanChangeRightBtn);
    graph->addLayout(tabs);
    DayPlanChart = new TDayPlanChartView(DayPlanEditGraphGroup);
    DayPlanChart->setObjectName("DayPlanChart");
    DayPlanChart->setMinimumHeight(260);
    DayPlanChart->hide();
    graph->addWidget(DayPlanChart, 1);
    layout->addWidget(DayPlanEditGraphGroup, 1);

    auto* buttons = new QHBoxLayout;
    AdvanceBitBtn = new QPushButton(this);
    AdvanceBitBtn->setObjectName("AdvanceBitBtn");
    AdvanceBitBtn->setAutoDefault(false);
    AdvanceBitBtn->hide();
    DayPlanEditShowSecondsBox = new QCheckBox(QStringLiteral("Zobrazit sekundy"), this);
    DayPlanEditShowSecondsBox->setObjectName("DayPlanEditShowSecondsBox");
    DayPlanEditShowSecondsBox->hide();
    buttons->addWidget(AdvanceBitBtn);
    buttons->addWidget(DayPlanEditShowSecondsBox);
    buttons->addStretch(1);
    const TOkCancelButtons pair = AddOkCancelButtons(*this, *buttons);
    OKButton = pair.OK;
    CancelButton = pair.Cancel;
    layout->addLayout(buttons);

    DayPlanEditMenu = new QMenu(this);
    DayPlanEditMenu->setObjectName("DayPlanEditMenu");

    // The template row: the first stamp of the first group.
    QGroupBox* first = DayPlanEditDayGroups[0];
    // Just one row is built here, without a template. FormShow fills its value combo and BuildRows
    // then passes it on as the pattern for the other rows.
    BuildDayPlanRows(first, static_cast<QGridLayout*>(first->layout()), 1, rows_[0], 1, nullptr, onChange);
    rows_[0][0].Toggle->setToolTip(Lng("Gatix/Config/DayPlanSheet/NextValueHint"));
    rows_[0][0].Delete->setToolTip(Lng("Gatix/Config/DayPlanSheet/DeleteStampHint"));

    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(AdvanceBitBtn, &QPushButton::clicked, this, [this] { AdvanceBitBtnClick(); });
    connect(DayPlanEditShowSecondsBox, &QCheckBox::toggled, this, [this] { RefreshRows(); });
    // currentChanged also fires when tabs are added or removed and when RefreshRows sets the
    // index; DayPlanChangeTabChange drops those calls through guard_.
    connect(DayPlanChangeTab, &QTabBar::currentChanged, this, [this](int index) { DayPlanChangeTabChange(index); });
    connect(DayPlanChangeLeftBtn, &QToolButton::clicked, this, [this] { DayPlanChangeLeftBtnClick(-1); });
    connect(DayPlanChangeRightBtn, &QToolButton::clicked, this, [this] { DayPlanChangeLeftBtnClick(1); });
}

TWexaHCLDayPlanEditForm::~TWexaHCLDayPlanEditForm() = default;

void TWexaHCLDayPlanEditForm::showEvent(QShowEvent* event) {
    // A dialog can receive several show events; the setup runs on the first one so that a later
    // show keeps the chosen day and the built rows.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

// The order matters: tabs and the template's value list are filled while guard_ still blocks
// change events, BuildRows needs that list and sets guard_ to 0, and RefreshRows would return at
// once before that.
void TWexaHCLDayPlanEditForm::FormShow() {
    setWindowTitle(Q(LngGetTextJoin(nullptr, "Gatix/Config/DayPlanSheet/EditTitle", " -", callerCaption_)));
    ShowDayPlanButtons(OKButton, CancelButton, AdvanceBitBtn);
    while (DayPlanChangeTab->count() > 0) DayPlanChangeTab->removeTab(0);
    for (int32_t d = 0; d < DayPlan->DayCount; ++d) DayPlanChangeTab->addTab(Q(DayName(d)));
    DayPlanEditGroup->setTitle(Q(DayPlan->DPRegNamePrefix));
    for (QPushButton* button : DayPlanEditDayBtns) button->setText(Lng("Gatix/Config/DayPlanSheet/CopyOrPreset"));
    QComboBox* templ = rows_[0][0].Value;
    templ->clear();
    for (const TDayPlanComboItem& item : DayPlan->DPValueComboItems())
        templ->addItem(Q(item.text), static_cast<int>(item.value));
    BuildRows();
    // Only a plan of exactly seven days can be matched to today's weekday; with another day count
    // DayIndex stays as it was.
    if (DayPlan->DayCount == 7) DayPlan->DayIndex = WeekDayFromMonday(Ctx().clock().Now());
    RefreshRows();
    FitDayPlanScroll(scroll_, 480);
    adjustSize();
}

void TWexaHCLDayPlanEditForm::BuildRows() {
    guard_ = -2;
    // A plan with fewer than three days hides the surplus groups, so ShownDay does not wrap round
    // and show one day twice: with 2 days, group 2 is hidden.
    const int32_t groups = std::min<int32_t>(DayPlan->DayCount, kGroups);
    // Taken by value because the first pass hands rows_[0], the vector holding this row, to
    // BuildDayPlanRows; a reference into it could dangle if the vector grows.
    const TDayPlanRow templ = rows_[0][0];
    for (int32_t g = 0; g < kGroups; ++g) {
        QGroupBox* group = DayPlanEditDayGroups[static_cast<size_t>(g)];
        group->setVisible(g < groups);
        if (g >= groups) continue;
        BuildDayPlanRows(group, static_cast<QGridLayout*>(group->layout()), 1, rows_[static_cast<size_t>(g)],
                         DayPlan->DayStampCount, &templ, [this](QWidget* control) { DayPlanEditXChange(control); });
    }
    // No stamps: not even the template row has anything to show.
    if (DayPlan->DayStampCount <= 0) ShowDayPlanRow(templ, false);
    guard_ = 0;
}

// Adds the group to DayIndex and wraps at the end of the plan: with 7 days and DayIndex 5 the
// groups show days 5, 6 and 0. A negative sum gives the last day, and an empty plan gives 0, which
// avoids a division by zero.
int32_t TWexaHCLDayPlanEditForm::ShownDay(int32_t group) const {
    const int32_t days = DayPlan->DayCount;
    if (days <= 0) return 0;
    const int32_t day = DayPlan->DayIndex + group;
    if (day < 0) return days - 1;
    return day % days;
}

void TWexaHCLDayPlanEditForm::RefreshRows() {
    // Stops a refresh from nesting or from running before the rows exist. The -1 set next keeps
    // the setters below from coming back as user edits.
    if (guard_ != 0) return;
    guard_ = -1;
    TTOLKWexaDayPlan& plan = *DayPlan;
    if (plan.DayCount > 0) DayPlanChangeTab->setCurrentIndex(ShownDay(0));
    const bool secondsBox = DayPlanEditShowSecondsBox->isChecked();
    const QString toggleText = plan.DayPlanEditMode == 2 ? QStringLiteral("@") : QString();
    for (int32_t g = 0; g < std::min<int32_t>(plan.DayCount, kGroups); ++g) {
        const int32_t d = ShownDay(g);
        if (plan.DayPlanEditMode == 2) {
            DayPlanEditDayGroups[static_cast<size_t>(g)]->setTitle(
                Q(DayName(d) + "  (DP" + std::to_string(int64_t{plan.DPIndex} + 1) + "_Day" + std::to_string(d + 1) +
                  "_Time/_Value)"));
        }
        const std::vector<TDayPlanRow>& rows = rows_[static_cast<size_t>(g)];
        for (int32_t k = 0; k < plan.DayStampCount && static_cast<size_t>(k) < rows.size(); ++k) {
            const TDayPlanRow& row = rows[static_cast<size_t>(k)];
            const int32_t i = plan.StampArrayIndex(d, k);
            // The first stamp of a day always counts as set, but its time cannot be edited. A
            // later row's time opens once it or the stamp before it is set, which leaves one empty
            // row for adding a stamp: with stamps 0 and 1 set and 2 and 3 unused, row 2 accepts a
            // time and row 3 is fully disabled.
            const bool set = k == 0 || plan.StampIsSet(i);
            const bool reachable = k > 0 && (plan.StampIsSet(i - 1) || plan.StampIsSet(i));
            const uint32_t seconds = plan.StampGetTime(i, false);
            // QTime ends at 23:59:59, so larger values are capped at 86399 to keep the time valid;
            // 86400 would be shown as 23:59.
            const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(std::min(seconds, 86399u)) * 1000);
            // Seconds appear whenever the stored time has some, even with the box cleared, so they
            // are not hidden from the user: 27030 shows as 07:30:30, 27000 as 07:30.
            row.Time->setDisplayFormat(seconds % 60 != 0 || secondsBox ? QStringLiteral("HH:mm:ss")
                                                                       : QStringLiteral("HH:mm"));
            if (row.Time->time() != time) row.Time->setTime(time);
            row.Time->setEnabled(reachable);
            const uint32_t value = plan.StampGetValueLW(i);
            // A stored value that is not in the list gets an entry of its own, so the combo shows
            // what the plan holds instead of another value or nothing.
            if (ComboSelectData(row.Value, static_cast<int>(value)) < 0)
                ComboSelectOrInsertData(row.Value, static_cast<int>(value), Q("  " + plan.DPValueToString(value, 3)));
            row.Value->setEnabled(set);
            // Outside edit mode 2 the caption depends on the value: "A" for 0 and "0" for anything
            // else.
            row.Toggle->setText(toggleText.isEmpty() ? (value != 0 ? QStringLiteral("0") : QStringLiteral("A"))
                                                     : toggleText);
            row.Toggle->setEnabled(set);
            row.Toggle->setVisible(set);
            // Both conditions together leave out the first stamp, which is not reachable, and the
            // empty row, which is not set.
            row.Delete->setEnabled(set && reachable);
            row.Delete->setVisible(set && reachable);
        }
    }
    DayPlanChart->setVisible(plan.DPChartUpdate(DayPlanChart, 240));
    guard_ = 0;
}

void TWexaHCLDayPlanEditForm::DayPlanEditXChange(QWidget* control) {
    // Without stamps this returns early for the day buttons too, so their menu does not open.
    if (guard_ != 0 || control == nullptr || DayPlan->DayStampCount <= 0) return;
    const TDayPlanTag tag = DayPlanTagOf(control);
    if (tag.Group < 0 || tag.Group >= kGroups) return;
    const int32_t d = ShownDay(tag.Group);
    // Must come before the range check below, which would reject the day button's stamp of -1.
    if (tag.Stamp == -1 && tag.Column == dpcDelete) {
        DayMenuPopup(d);
        return;
    }
    if (tag.Stamp < 0 || tag.Stamp >= DayPlan->DayStampCount) return;
    TTOLKWexaDayPlan& plan = *DayPlan;
    const int32_t i = plan.StampArrayIndex(d, tag.Stamp);
    int32_t moved = tag.Stamp;
    guard_ = -1;
    switch (tag.Column) {
        case dpcTime: {
            // The casts in this switch rely on the tag's column matching the kind of widget that
            // carries it.
            const auto* picker = static_cast<const QTimeEdit*>(control);
            const auto picked = static_cast<uint32_t>(picker->time().msecsSinceStartOfDay() / 1000);
            // The first stamp is pinned to 0, the start of the day, whatever its picker says.
            const uint32_t seconds = tag.Stamp == 0 ? 0 : DayPlanSnapSeconds(picked, ShowsSeconds(picker));
            // The returned position can differ from the edited row, and the focus step at the end
            // uses it.
            moved = plan.StampSetNewTime(i, seconds, true);
            break;
        }
        case dpcValue: {
            const auto* combo = static_cast<const QComboBox*>(control);
            if (combo->currentIndex() >= 0)
                plan.StampSetNewValue(i, static_cast<uint32_t>(ComboItemData(combo, combo->currentIndex())));
            break;
        }
        case dpcToggle: {
            uint32_t value = plan.StampGetValueLW(i);
            // DPValueNext changes value in place; the plan is written only if it returns true.
            if (plan.DPValueNext(value)) plan.StampSetNewValue(i, value);
            break;
        }
        // A stamp is deleted by giving it the unused time, through the same call as a time edit.
        case dpcDelete: plan.StampSetNewTime(i, TTOLKWexaDayPlan::kDPUnusedTime, true); break;
        default: break;
    }
    // Has to be cleared first, or RefreshRows would return without redrawing.
    guard_ = 0;
    RefreshRows();
    const std::vector<TDayPlanRow>& rows = rows_[static_cast<size_t>(tag.Group)];
    // Focus follows a stamp that changed its place: if stamp 3 ends up at position 1, the time
    // editor of row 1 gets the focus.
    if (tag.Column == dpcTime && moved != tag.Stamp && moved >= 0 && static_cast<size_t>(moved) < rows.size())
        rows[static_cast<size_t>(moved)].Time->setFocus();
}

void TWexaHCLDayPlanEditForm::DayMenuPopup(int32_t day) {
    TTOLKWexaDayPlan& plan = *DayPlan;
    QMenu* menu = DayPlanEditMenu;
    menu->clear();
    // The day sits above the low byte, so one integer carries the whole command: copying day 2 to
    // day 4 is 512 + 16 = 528.
    const int32_t base = day << 8;
    const auto add = [this, menu, base](const std::string& text, int32_t code) {
        AddPopupMenuItem(menu, Q(text), true, -1, base + code, [this, tag = base + code] { DayPlanEditMenuClick(tag); });
    };
    add(LngText(nullptr, "Gatix/Config/DayPlanSheet/CopyToAll"), kMenuCopyToAll);
    menu->addSeparator();
    const std::string copyTo = LngText(nullptr, "Gatix/Config/DayPlanSheet/CopyToXDay");
    // Starts from the day itself, which is skipped, so the targets are listed from the following
    // day on: for day 5 they are 6, 0, 1, 2, 3, 4.
    for (int32_t i = 0; i < 7; ++i) {
        const int32_t other = (day + i) % 7;
        if (other != day) add(StrReplace(copyTo, "%d", DayName(other), true), 1 << other);
    }
    menu->addSeparator();
    // Presets 13 to 15 are listed ahead of 1 to 7; one with an empty caption is not available for
    // this plan and is left out.
    for (int32_t preset = 13; preset <= 15; ++preset) {
        const std::string caption = plan.DayPresetAvailable(preset);
        if (!caption.empty()) add(caption, kMenuPreset + preset);
    }
    menu->addSeparator();
    for (int32_t preset = 1; preset <= 7; ++preset) {
        const std::string caption = plan.DayPresetAvailable(preset);
        if (!caption.empty()) add(caption, kMenuPreset + preset);
    }
    PopupAtCursor(menu);
}

void TWexaHCLDayPlanEditForm::DayPlanEditMenuClick(int32_t tag) {
    TTOLKWexaDayPlan& plan = *DayPlan;
    const int32_t day = tag >> 8;
    const int32_t code = tag & 0xFF;
    if ((code & kMenuPreset) != 0) {
        // Accepts codes 129 to 143, that is presets 1 to 15; 141 gives preset 13.
        if (code != kMenuPreset && code < 144) plan.DayPreset(day, code & 0x7F);
    } else {
        // Each set bit names a target day. The source day is skipped, so 127 copies to all the
        // others, and tag 528 splits into day 2 and code 16, a copy to day 4.
        for (int32_t d = 0; d < plan.DayCount; ++d)
            if (d != day && (code & (1 << d)) != 0) plan.DayCopy(day, d);
    }
    RefreshRows();
}

void TWexaHCLDayPlanEditForm::DayPlanChangeTabChange(int index) {
    // Qt reports index -1 when the last tab is removed; that must not reach DayIndex.
    if (guard_ != 0 || index < 0) return;
    DayPlan->DayIndex = index;
    RefreshRows();
}

// Serves both arrows, with step -1 or 1, and wraps at either end: in a seven-day plan, 6 goes on
// to 0 and 0 back to 6. RefreshRows then moves the tab to match.
void TWexaHCLDayPlanEditForm::DayPlanChangeLeftBtnClick(int32_t step) {
    const int32_t days = DayPlan->DayCount;
    if (days <= 0) return;
    int32_t day = DayPlan->DayIndex + step;
    if (day < 0) day = days - 1;
    if (day >= days) day = 0;
    DayPlan->DayIndex = day;
    RefreshRows();
}

// Works one way: the button gives its place to the seconds box, and rows change only once that box
// is toggled.
void TWexaHCLDayPlanEditForm::AdvanceBitBtnClick() {
    AdvanceBitBtn->hide();
    DayPlanEditShowSecondsBox->show();
}
