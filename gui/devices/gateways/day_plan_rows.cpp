/*
 * Builds the stamp rows of the day groups, numbers their controls with tags and turns such a tag
 * back into group, stamp and column. CreateRow makes one row and connects its controls to a single
 * callback, which receives the changed control; the editor then calls DayPlanTagOf to learn what
 * was changed. BuildDayPlanRows adds the rows a group lacks, and the remaining functions show
 * rows, dress the buttons and size the scroll area. The group must have its tag before rows are
 * created, since the object names are derived from it.
 */
#include "gui/devices/gateways/day_plan_rows.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimeEdit>

#include <algorithm>
#include <optional>
#include <utility>

#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "gui/common/control_tags.h"
#include "gui/common/glyph_buttons.h"

namespace {

// The group tag gives the day number: tag 200 with stamp 0 and kind "Edit" makes
// "DayPlanEditDay2Time1Edit".
QString RowName(const QWidget* group, int32_t stamp, const char* kind) {
    return QString("DayPlanEditDay%1Time%2%3").arg(ControlTag(group) / 100).arg(stamp + 1).arg(kind);
}

// Both text and item data are copied, since the editors read a level from the data and not from
// the text.
void CopyItems(QComboBox* to, const QComboBox* from) {
    for (int i = 0; i < from->count(); ++i) to->addItem(from->itemText(i), from->itemData(i));
}

// Everything is set up before the signals are connected at the end, so filling the value list does
// not reach onChange. The widgets belong to the group, and the returned row merely holds pointers
// to them.
TDayPlanRow CreateRow(QWidget* group, int32_t stamp, const TDayPlanRow* templ,
                      const std::function<void(QWidget*)>& onChange) {
    TDayPlanRow row;
    row.Number = new QLabel(QString::number(stamp + 1), group);
    row.Number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.Time = new QTimeEdit(group);
    row.Time->setDisplayFormat(templ ? templ->Time->displayFormat() : QStringLiteral("HH:mm:ss"));
    // A stamp moves when its time changes: only a time entered whole may move it.
    row.Time->setKeyboardTracking(false);
    row.Value = new QComboBox(group);
    row.Value->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    if (templ) CopyItems(row.Value, templ->Value);
    row.Toggle = new QPushButton(group);
    row.Delete = new QPushButton(group);
    SetBitBtnGlyph(row.Delete, QStringLiteral("BTN_CANCEL"), 1, {});
    for (QPushButton* button : {row.Toggle, row.Delete}) {
        // Without this, Enter in the dialog could press a toggle or delete button, as push buttons
        // in a QDialog are auto-default.
        button->setAutoDefault(false);
        button->setFixedWidth(button->sizeHint().height() + 4);
    }
    // Rows built while the dialog shows would only show with the next pass of the event loop.
    ShowDayPlanRow(row, true);
    if (templ) {
        // isHidden tells whether the button itself was hidden. isVisible would also be false while
        // the dialog is not yet on screen, and every copied button would vanish.
        row.Toggle->setVisible(!templ->Toggle->isHidden());
        row.Delete->setVisible(!templ->Delete->isHidden());
        row.Toggle->setToolTip(templ->Toggle->toolTip());
        row.Delete->setToolTip(templ->Delete->toolTip());
    }
    // The order must follow TDayPlanColumn, because the loop below uses the column number as the
    // index and puts it into the tag.
    const std::pair<QWidget*, const char*> named[] = {
        {row.Number, "Label"}, {row.Time, "Edit"}, {row.Value, "Combo"}, {row.Toggle, "OffBtn"}, {row.Delete, "DeleteBtn"}};
    for (int32_t column = dpcNumber; column <= dpcDelete; ++column) {
        QWidget* control = named[column].first;
        control->setObjectName(RowName(group, stamp, named[column].second));
        SetControlTag(control, DayPlanRowTag(stamp, column));
    }
    // The group is the context object, so the connection ends when the group is destroyed.
    QObject::connect(row.Time, &QTimeEdit::timeChanged, group, [onChange, w = row.Time] { onChange(w); });
    QObject::connect(row.Value, &QComboBox::currentIndexChanged, group, [onChange, w = row.Value] { onChange(w); });
    QObject::connect(row.Toggle, &QPushButton::clicked, group, [onChange, w = row.Toggle] { onChange(w); });
    QObject::connect(row.Delete, &QPushButton::clicked, group, [onChange, w = row.Delete] { onChange(w); });
    return row;
}

}  // namespace

// Tag 217 gives group 1, stamp 2 and column 2: 217 / 100 - 1, 17 / 5 - 1 and 17 % 5. A day
// button's 104 gives stamp -1. Two digits hold stamps 0 to 18; stamp 19 would start at 5 * 19 + 5
// = 100 and be read as part of the next group.
TDayPlanTag DecodeDayPlanTag(int32_t groupTag) {
    TDayPlanTag tag;
    tag.Group = groupTag / 100 - 1;
    tag.Stamp = groupTag % 100 / 5 - 1;
    tag.Column = groupTag % 5;
    return tag;
}

TDayPlanTag DayPlanTagOf(const QWidget* control) { return DecodeDayPlanTag(GetControlGroupTag(control, true)); }

void BuildDayPlanRows(QWidget* group, QGridLayout* grid, int firstGridRow, std::vector<TDayPlanRow>& rows,
                      int32_t count, const TDayPlanRow* templ, const std::function<void(QWidget*)>& onChange) {
    // A copy: the template may be a row of `rows`, which grows below.
    std::optional<TDayPlanRow> source;
    if (templ) source = *templ;
    // Counting starts at the rows already there, so a repeated call adds just the missing ones. A
    // smaller count removes nothing, and the caller has to hide the surplus.
    for (auto stamp = static_cast<int32_t>(rows.size()); stamp < count; ++stamp) {
        // The group's own first row is the template of its later rows when none is given.
        if (!source && !rows.empty()) source = rows.front();
        const TDayPlanRow row = CreateRow(group, stamp, source ? &*source : nullptr, onChange);
        const int gridRow = firstGridRow + stamp;
        grid->addWidget(row.Number, gridRow, 0);
        grid->addWidget(row.Time, gridRow, 1);
        grid->addWidget(row.Value, gridRow, 2);
        grid->addWidget(row.Toggle, gridRow, 3);
        grid->addWidget(row.Delete, gridRow, 4);
        rows.push_back(row);
    }
}

void ShowDayPlanRow(const TDayPlanRow& row, bool visible) {
    for (QWidget* control : {static_cast<QWidget*>(row.Number), static_cast<QWidget*>(row.Time),
                             static_cast<QWidget*>(row.Value), static_cast<QWidget*>(row.Toggle),
                             static_cast<QWidget*>(row.Delete)})
        control->setVisible(visible);
}

void ShowDayPlanButtons(QPushButton* ok, QPushButton* cancel, QPushButton* advance) {
    SetBitBtnGlyph(ok, QStringLiteral("BTN_OK"), 1, QStringLiteral("Buttons/OK"));
    SetBitBtnGlyph(cancel, QStringLiteral("BTN_CANCEL"), 1, QStringLiteral("Buttons/Cancel"));
    advance->setText(QString::fromStdString(LngText(nullptr, "Buttons/Advance")));
    // The button stays in the layout but is hidden when the debug mode is 0.
    advance->setVisible(GetDbgMode() != 0);
}

void FitDayPlanScroll(QScrollArea* area, int reservedHeight) {
    QWidget* content = area->widget();
    if (content == nullptr) return;
    // The layouts keep the sizes their controls had before the rows were built: measure anew.
    for (QWidget* control : content->findChildren<QWidget*>()) control->updateGeometry();
    for (QLayout* layout : content->findChildren<QLayout*>()) layout->invalidate();
    const QSize wanted = content->sizeHint();
    const int frame = 2 * area->frameWidth();
    const QScreen* screen = area->screen();
    // With 1080 available pixels and 220 reserved, 860 remain: content of 1200 gets 860 and
    // scrolls, content of 500 gets 500. The height never falls below 80 plus the frame, and
    // without a screen the full content height is used.
    const int room = screen ? screen->availableGeometry().height() - reservedHeight : wanted.height();
    area->setMinimumHeight(std::max(std::min(wanted.height(), room), 80) + frame);
    // The width of the vertical scroll bar is added up front, so its appearance does not cut into
    // the rows.
    area->setMinimumWidth(wanted.width() + frame + area->verticalScrollBar()->sizeHint().width());
}
