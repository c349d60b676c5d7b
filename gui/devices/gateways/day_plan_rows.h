#pragma once
#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimeEdit;
class QWidget;

// The controls of one stamp in a day group of the day plan editors: its number, the time, the
// value, the toggle and the delete button.
struct TDayPlanRow {
    QLabel* Number = nullptr;
    QTimeEdit* Time = nullptr;
    QComboBox* Value = nullptr;
    QPushButton* Toggle = nullptr;
    QPushButton* Delete = nullptr;
};

// Columns of a row, as the last digit of its controls' tags counts them (mod 5).
enum TDayPlanColumn : int32_t { dpcNumber = 0, dpcTime = 1, dpcValue = 2, dpcToggle = 3, dpcDelete = 4 };

// Inside its day group (tagged 100·(group+1)) the controls of stamp k carry the tags 5k+5 (number)
// to 5k+9 (delete); a group's day button carries 4.
constexpr int32_t DayPlanRowTag(int32_t stamp, int32_t column) { return 5 * stamp + 5 + column; }
constexpr int32_t DayPlanGroupTag(int32_t group) { return 100 * (group + 1); }

// What the tag of a changed control names, its group's hundreds added: the day group, the
// stamp (-1 for the day button) and the column.
struct TDayPlanTag {
    int32_t Group = -1;
    int32_t Stamp = -1;
    int32_t Column = 0;
};
TDayPlanTag DecodeDayPlanTag(int32_t groupTag);
// The tag of a control in its day group, decoded.
TDayPlanTag DayPlanTagOf(const QWidget* control);

// Creates the rows of a day group that are missing up to `count`, in grid rows from
// `firstGridRow` on. Without a template the row is the group's template: time picker "HH:mm:ss"
// that reports when a time is entered (not at each typed digit), value drop-down list, the
// toggle and a delete button with the dialog's cancel glyph. Later rows copy the template's
// format, value items and the visibility of its buttons. Every control reports a change, with
// itself, to onChange.
void BuildDayPlanRows(QWidget* group, QGridLayout* grid, int firstGridRow, std::vector<TDayPlanRow>& rows,
                      int32_t count, const TDayPlanRow* templ, const std::function<void(QWidget*)>& onChange);

// Shows or hides every control of the row.
void ShowDayPlanRow(const TDayPlanRow& row, bool visible);

// The button panel both editors share: OK and Cancel with their glyphs, "Advance" shown only
// in the developer mode.
void ShowDayPlanButtons(QPushButton* ok, QPushButton* cancel, QPushButton* advance);

// Sizes the scroll area around the day groups: tall enough for every row while the screen has
// room for them beside `reservedHeight` pixels of the rest of the dialog, scrolling beyond.
void FitDayPlanScroll(QScrollArea* area, int reservedHeight);
