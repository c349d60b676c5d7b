#pragma once
#include <QIcon>
#include <QStyledItemDelegate>

#include <cstdint>
#include <span>

#include "core/workspace/grid_state_cells.h"

class TDeviceTreeView;
class TMainWindowCore;

// Draws a signal cell: up to four small signal pictures 12 pixels apart, then the text.
class TRssiCellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The picture of one image index: bars of its strength, grey when old, an outline when empty.
    static void PaintSignalImage(QPainter& painter, const QRect& rect, int imageIndex);
};

// Puts the info grid's columns beside the project tree and the search grid's beside the search
// tree, and registers their updates with the window core. The width the user gives a column
// goes to the window's layout ([InfoGrid], [SearchGrid] of the settings file), but for the last
// column's, which stretches with the view.
void InstallDeviceGridColumns(TMainWindowCore& core, TDeviceTreeView& projectTree, TDeviceTreeView& searchTree);
// Takes the registrations back; the views no longer write to the window's layout.
void RemoveDeviceGridColumns(TMainWindowCore& core, TDeviceTreeView& projectTree, TDeviceTreeView& searchTree);
// Shows or hides the grid columns of a tree (the info columns only in the info view).
void ShowDeviceGridColumns(TDeviceTreeView& view, bool visible);
// Gives the grid columns of a tree the widths of the window's layout (grid column i is the
// view's column i + 1).
void ApplyDeviceGridWidths(TDeviceTreeView& view, std::span<const int32_t> widths);

// The heading icon of InfoGridImageList24x24's image 1 (repeater), 5 (device group) or 9
// (signal strength), drawn by the program; a null icon for another image.
QIcon GridHeaderIcon(int image);
