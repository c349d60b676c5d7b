#include "gui/main/device_tree_view.h"

#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "core/workspace/tree_tool_panel.h"
#include "gui/main/device_tree_model.h"
#include "gui/main/tree_node_icons.h"

namespace {

// The view takes one height for all its rows from the first one; a first row without a picture
// (a group, or the rows left by a filter) would make every row lower than the pictures.
class FixedRowHeight final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(TDeviceTreeView::kRowHeight);
        return size;
    }
};

}  // namespace

TDeviceTreeView::TDeviceTreeView(QWidget* parent) : QTreeView(parent) {
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setItemDelegate(new FixedRowHeight(this));
    setIconSize(TTreeNodeIcons::IconSize());
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A node's text is its device's or channel's name, which only the dialogs made for it change
    // (Placement, the device's setup): keys typed into the tree never open an editor on it.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        if (TTreeNode* node = NodeOf(index)) {
            tree_->SetExpandedFromView(*node, true);
            if (OnExpCol) OnExpCol(node);
        }
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        if (TTreeNode* node = NodeOf(index)) {
            tree_->SetExpandedFromView(*node, false);
            if (OnExpCol) OnExpCol(node);
        }
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { FollowScrolling(); });
    // Nodes are dragged to other trees and grids of the window, which decide what a drop does.
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
    Bind(nullptr);
}

TDeviceTreeView::~TDeviceTreeView() {
    if (tree_) tree_->SetObserver(nullptr);
}

void TDeviceTreeView::Bind(TDeviceTree* tree) {
    if (tree_) tree_->SetObserver(nullptr);
    tree_ = tree;
    TDeviceTreeModel* old = model_;
    model_ = new TDeviceTreeModel(tree, this);
    setModel(model_);
    delete old;
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { FollowCurrent(current); });
    if (tree_) tree_->SetObserver(this);
}

TTreeNode* TDeviceTreeView::NodeOf(const QModelIndex& index) const { return model_->NodeOf(index); }

QModelIndex TDeviceTreeView::IndexOf(const TTreeNode* node) const { return model_->IndexOf(node); }

void TDeviceTreeView::FollowCurrent(const QModelIndex& current) {
    if (tree_) tree_->SetSelectedFromView(NodeOf(current));
    if (OnChange) OnChange();
}

void TDeviceTreeView::FollowScrolling() {
    if (tree_) tree_->SetTopItemFromView(NodeOf(indexAt(QPoint(0, 0))));
}

// ---- what the core tree reports -----------------------------------------------------------

void TDeviceTreeView::NodesAboutToBeInserted(TTreeNode* parent, int32_t first, int32_t last) {
    model_->NodesAboutToBeInserted(parent, first, last);
}
void TDeviceTreeView::NodesInserted() { model_->NodesInserted(); }
void TDeviceTreeView::NodesAboutToBeRemoved(TTreeNode* parent, int32_t first, int32_t last) {
    model_->NodesAboutToBeRemoved(parent, first, last);
}
void TDeviceTreeView::NodesRemoved() { model_->NodesRemoved(); }
void TDeviceTreeView::AboutToReset() { model_->AboutToReset(); }
void TDeviceTreeView::ResetDone() { model_->ResetDone(); }
void TDeviceTreeView::LayoutAboutToChange() { model_->LayoutAboutToChange(); }
void TDeviceTreeView::LayoutChanged() { model_->LayoutChanged(); }
void TDeviceTreeView::NodeChanged(TTreeNode& node) { model_->NodeChanged(node); }

void TDeviceTreeView::ExpandedChanged(TTreeNode& node) { setExpanded(IndexOf(&node), node.Expanded()); }

void TDeviceTreeView::SelectionChanged(TTreeNode* node) {
    const QModelIndex index = IndexOf(node);
    if (!index.isValid()) {
        selectionModel()->clearCurrentIndex();
        clearSelection();
        return;
    }
    setCurrentIndex(index);
    scrollTo(index);
}

void TDeviceTreeView::TopItemChanged(TTreeNode* node) {
    if (const QModelIndex index = IndexOf(node); index.isValid()) scrollTo(index, QAbstractItemView::PositionAtTop);
}

void TDeviceTreeView::UpdateBegun() {
    if (updateDepth_++ == 0) setUpdatesEnabled(false);
}

void TDeviceTreeView::UpdateEnded() {
    if (updateDepth_ > 0 && --updateDepth_ == 0) setUpdatesEnabled(true);
}

TTreeNode* TDeviceTreeView::NodeAt(int32_t x, int32_t y) { return NodeOf(indexAt(QPoint(x, y))); }

// ---- tool keys ----------------------------------------------------------------------------

int32_t TDeviceTreeView::ToolKeyCode(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Space: return vkSpace;
    case Qt::Key_Delete: return vkDelete;
    case Qt::Key_F: return vkF;
    case Qt::Key_R: return vkR;
    case Qt::Key_W: return vkW;
    case Qt::Key_F5: return vkF5;
    case Qt::Key_F6: return vkF6;
    case Qt::Key_F7: return vkF7;
    case Qt::Key_F8: return vkF8;
    default: return 0;
    }
}

uint32_t TDeviceTreeView::ShiftBits(const QKeyEvent& event) {
    uint32_t shift = 0;
    if (event.modifiers() & Qt::ShiftModifier) shift |= ssShift;
    if (event.modifiers() & Qt::ControlModifier) shift |= ssCtrl;
    if (event.modifiers() & Qt::AltModifier) shift |= ssAlt;
    return shift;
}

void TDeviceTreeView::keyPressEvent(QKeyEvent* event) {
    const int32_t code = ToolKeyCode(*event);
    // Tool keys act on release; their press does nothing else (Space would select).
    if (code && IsToolKey && IsToolKey(code, ShiftBits(*event))) {
        if (!event->isAutoRepeat()) {
            pressedToolKey_ = code;
            pressedShift_ = ShiftBits(*event);
        }
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TDeviceTreeView::keyReleaseEvent(QKeyEvent* event) {
    const int32_t code = ToolKeyCode(*event);
    if (code && !event->isAutoRepeat() && IsToolKey && IsToolKey(code, ShiftBits(*event))) {
        event->accept();
        // Ctrl or Shift let go a moment before the key still count.
        const uint32_t shift = ShiftBits(*event) | (code == pressedToolKey_ ? pressedShift_ : 0);
        pressedToolKey_ = 0;
        pressedShift_ = 0;
        if (OnToolKey) OnToolKey(code, shift);
        return;
    }
    QTreeView::keyReleaseEvent(event);
}

// ---- mouse, drag and drop -----------------------------------------------------------------

void TDeviceTreeView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
    if (OnMouseUp) OnMouseUp(event->button(), event->position().toPoint());
}

void TDeviceTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTreeView::mouseDoubleClickEvent(event);
    if (OnDblClick && event->button() == Qt::LeftButton) OnDblClick();
}

// The dragged entry is the selected node; the target asks the tree for it.
void TDeviceTreeView::startDrag(Qt::DropActions /*supportedActions*/) {
    if (!tree_ || !tree_->Selected()) return;
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(kDeviceTreeDragMime, {});
    drag->setMimeData(mime);
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

bool TDeviceTreeView::DragDecision(QObject* source, QPoint pos, bool drop) {
    return source && OnDragDrop && OnDragDrop(source, pos, drop);
}

void TDeviceTreeView::dragEnterEvent(QDragEnterEvent* event) {
    // Only drags that start in this program come in; where they may drop is decided on the move.
    if (OnDragDrop && event->source()) event->acceptProposedAction();
    else event->ignore();
}

void TDeviceTreeView::dragMoveEvent(QDragMoveEvent* event) {
    if (DragDecision(event->source(), event->position().toPoint(), false)) event->acceptProposedAction();
    else event->ignore();
}

void TDeviceTreeView::dropEvent(QDropEvent* event) {
    if (DragDecision(event->source(), event->position().toPoint(), true)) event->acceptProposedAction();
    else event->ignore();
}
