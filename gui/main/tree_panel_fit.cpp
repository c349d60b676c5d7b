/*
 * Widens a tree panel to fit the captions of its visible trees until the user takes over the
 * width. Show events and the signals of the trees and their models all lead to Later, which queues
 * a single Fit. Moving the splitter or pressing the mouse on a tree heading clears active_, and
 * nothing here sets it again.
 */
#include "gui/main/tree_panel_fit.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QSplitter>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include <algorithm>

#include "gui/main/device_tree_view.h"

int TreeCaptionsWidth(const TDeviceTreeView& view) {
    const QAbstractItemModel* model = view.model();
    if (!model || model->rowCount() == 0) return 0;
    // The tree's own measure (indentation and decoration included) is public on the base view.
    const int captions = static_cast<const QAbstractItemView&>(view).sizeHintForColumn(0);
    if (captions <= 0) return 0;
    const int scrollBar = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
    // Room for the scroll bar is added even while none shows: captions of 200, a frame of 1 and a
    // bar of 17 give 219.
    return captions + 2 * view.frameWidth() + scrollBar;
}

TTreePanelFit::TTreePanelFit(QWidget& window, QWidget& panel, QSplitter& splitter,
                             std::vector<TDeviceTreeView*> trees, WidthGetter width, WidthSetter apply)
    : QObject(&panel), window_(&window), panel_(&panel), width_(std::move(width)), apply_(std::move(apply)) {
    // Only the user moves a splitter's handle; the program's own sizes do not signal.
    connect(&splitter, &QSplitter::splitterMoved, this, [this] { active_ = false; });
    panel.installEventFilter(this);
    for (TDeviceTreeView* tree : trees) {
        trees_.emplace_back(tree);
        tree->installEventFilter(this);
        // Mouse presses reach the header's viewport, not the header; eventFilter therefore tests
        // the watched object's parent.
        tree->header()->viewport()->installEventFilter(this);
        connect(tree, &QTreeView::expanded, this, &TTreePanelFit::Later);
        // Only the model present now is connected, so the trees need their models before this
        // object is created.
        if (QAbstractItemModel* model = tree->model()) {
            connect(model, &QAbstractItemModel::modelReset, this, &TTreePanelFit::Later);
            connect(model, &QAbstractItemModel::rowsInserted, this, &TTreePanelFit::Later);
            connect(model, &QAbstractItemModel::layoutChanged, this, &TTreePanelFit::Later);
            connect(model, &QAbstractItemModel::dataChanged, this, &TTreePanelFit::Later);
        }
    }
}

bool TTreePanelFit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) Later();
    // A heading the user drags or fits makes the tree column's width the user's.
    if (event->type() == QEvent::MouseButtonPress && qobject_cast<QHeaderView*>(watched->parent())) active_ = false;
    return false;
}

void TTreePanelFit::Later() {
    // A burst of model signals costs one fit, as further requests are dropped while one is
    // pending.
    if (!active_ || pending_) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
        pending_ = false;
        Fit();
    });
}

void TTreePanelFit::Fit() {
    // Checked again because the user may have moved the splitter since the fit was queued.
    if (!active_ || !window_ || !panel_ || !panel_->isVisible()) return;
    int needed = 0;
    for (const QPointer<TDeviceTreeView>& tree : trees_)
        if (tree && tree->isVisible()) needed = std::max(needed, TreeCaptionsWidth(*tree));
    // In a window 1200 wide the limit is 400: a need of 500 gives 400, and a need of 219 changes
    // nothing if the panel already has 250.
    const int wanted = std::min(needed, window_->width() / 3);
    if (wanted > width_()) apply_(wanted);
}
