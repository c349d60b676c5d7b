#pragma once
#include <QString>

class QTableWidget;
class QWidget;

// Widths of grid columns from the texts of their cells (plus 10 pixels of room).
// `fromRow` -1 means the last row only; another negative value counts from row 0.

// The column's width becomes that of its widest cell text from `fromRow` on and of
// `extraText`; unchanged when all of them are empty.
void AutoSizeGridColumn(QTableWidget* grid, int col, int fromRow, const QString& extraText);
// Widens the column to its widest cell text from `fromRow` on; never narrows it.
void GrowGridColumn(QTableWidget* grid, int col, int fromRow);

// The width a column needs to show `sample`, the widest text it usually holds, whole in the
// grid's font, with room for the cell's margins and the heading's marks.
int SampleTextWidth(const QWidget& grid, const QString& sample);
