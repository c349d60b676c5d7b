#pragma once

class QListWidget;
class QTableWidget;
class TTOLKElement;

// Fill a five-column grid (address, raw word, name, value, description) with a dimmer's
// diagnostic block from its configuration memory. The grid is prepared once (column widths,
// tag 100); a cell is written only when its text changes. A memory shorter than the block
// leaves the grid and the box unchanged.

// The power-stage controller's block; its state bits tick the box's items 0-15.
void DimmControllerDiagToGrid(const TTOLKElement* APrvek, QTableWidget* AGrid, QListWidget* ABox);
// The radio processor's block; the box is hidden.
void DimmRadioCpuDiagToGrid(const TTOLKElement* APrvek, QTableWidget* AGrid, QListWidget* ABox);
