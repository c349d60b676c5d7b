#pragma once
#include <QStyledItemDelegate>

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
// tree, and registers their updates with the window core.
void InstallDeviceGridColumns(TMainWindowCore& core, TDeviceTreeView& projectTree, TDeviceTreeView& searchTree);
// Takes the registrations back.
void RemoveDeviceGridColumns(TMainWindowCore& core);
// Shows or hides the grid columns of a tree (the info columns only in the info view).
void ShowDeviceGridColumns(TDeviceTreeView& view, bool visible);
