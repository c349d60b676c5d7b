#pragma once
#include <QString>

#include <string>
#include <vector>

#include "core/devices/gateways/gatix_light_curves.h"

class QTableWidget;
class QWidget;
class TPCBSetupForm;

// The grids of the IP gateway dialog's curve, zone and day-plan pages: row 0 of the page's
// grid is the table's header, row r (1-based) table row r-1; column 0 numbers the rows.

// A grid that selects single cells, edited only through the dialog's in-grid list.
QTableWidget* NewPageGrid(QWidget* parent, const char* name);
void SetPageGridTitleTexts(QTableWidget* grid, const std::vector<std::string>& titles);
// Rows as high as the dialog's in-grid list.
void SetPageGridRowHeight(QTableWidget* grid, const TPCBSetupForm& form);
// One table row per row of cells (at least one, cleared without cells); a cell's text is
// assigned only when it changes and its object rides as Qt::UserRole. Then every column is
// as wide as its widest text, the title and the sample of the column (if any).
void FillPageGrid(QTableWidget* grid, const std::vector<std::vector<GatixGridCell>>& rows,
                  const std::vector<QString>& samples);
