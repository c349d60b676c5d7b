#pragma once
#include <QStringList>

#include <array>
#include <string>

class QTableWidget;
class QWidget;

// The record grids of the data node's variables and template pages: row r shows record number
// r + 1 of the page's type, whole rows are selected, nothing is edited in place, and a double
// click on the header sizes its column to the texts.

QTableWidget* NewDatixRecGrid(QWidget* parent, const QStringList& titles);
void PutDatixRecRow(QTableWidget* grid, int row, const std::array<std::string, 4>& texts);
