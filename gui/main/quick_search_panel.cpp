/*
 * Filters a tree's entries as the user types and selects the chosen one in the tree.
 * TreeSearchShow has to come first: it sets the tree that TreeSearchSelect works on and opens the
 * search on it. A change of text leads to TreeSearchFilter, which fills the list and fits the
 * panel's height; Enter or a double click leads to TreeSearchSelect. The event filter and Tick
 * share a counter that hides the panel some ticks after the focus has gone elsewhere.
 */
#include "gui/main/quick_search_panel.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

#include "core/model/language.h"
#include "core/workspace/device_tree.h"
#include "core/workspace/main_window_core.h"
#include "core/workspace/tree_tool_panel.h"
#include "gui/main/tree_tool_panel.h"

namespace {

constexpr int kPictureSize = 16;

}  // namespace

TQuickSearchPanel::TQuickSearchPanel(QWidget& parent, TMainWindowCore& core) : QFrame(&parent), core_(core) {
    setObjectName("TreeSearchPanel");
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    edit_ = new QLineEdit(this);
    edit_->setObjectName("TreeSearchEdit");
    edit_->setToolTip(QString::fromStdString(LngText(nullptr, "TreePanel/TreeSearch")));
    // The search's picture in front of the typed words: the line lies over the tree's first rows,
    // and without it a search with no result there read as that row's name being edited.
    auto* picture = new QLabel(this);
    picture->setObjectName("TreeSearchPicture");
    picture->setPixmap(TreeToolIcon(ttpSearchButton).pixmap(kPictureSize, kPictureSize));
    auto* line = new QHBoxLayout;
    line->setSpacing(2);
    line->addWidget(picture);
    line->addWidget(edit_, 1);
    list_ = new QListWidget(this);
    list_->setObjectName("TreeSearchList");
    QPalette pal = list_->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
    list_->setPalette(pal);
    status_ = new QLabel(this);
    status_->setObjectName("TreeSearchStatusBar");
    layout->addLayout(line);
    layout->addWidget(list_, 1);
    layout->addWidget(status_);
    // Keys go to the child that has the focus and not to the panel, so the panel watches its
    // children.
    edit_->installEventFilter(this);
    list_->installEventFilter(this);
    status_->installEventFilter(this);
    connect(edit_, &QLineEdit::textChanged, this, [this] { TreeSearchFilter(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { TreeSearchSelect(); });
    hide();
}

void TQuickSearchPanel::TreeSearchShow(TDeviceTree& tree, QWidget& treeView) {
    tree_ = &tree;
    treeView_ = &treeView;
    search_.Open(tree);
    // mapTo needs the panel's parent to be an ancestor of the tree view. Position and width are
    // taken once, at opening.
    const QPoint topLeft = treeView.mapTo(parentWidget(), QPoint(0, 0));
    move(topLeft);
    setFixedWidth(treeView.width());
    show();
    raise();
    edit_->setFocus();
    edit_->selectAll();
    tag_ = 2;
    // Called directly, because the text may be the same as last time and then textChanged does not
    // fire.
    TreeSearchFilter();
}

void TQuickSearchPanel::TreeSearchFilter() {
    // The list is refilled only when Filter returns true, while the status line and the height are
    // set on each call.
    if (search_.Filter(edit_->text().toStdString())) {
        list_->clear();
        for (int32_t i = 0; i < search_.ResultCount(); ++i)
            list_->addItem(QString::fromStdString(search_.Result(i).Text));
    }
    status_->setText(QString::fromStdString(
        FillTwoIntegers(LngText(nullptr, "TreePanel/TreeSearchFound"), search_.ResultCount(), search_.EntryCount())));
    // With an edit line of 22 and a status line of 16 pixels the panel is 48 high. Three visible
    // rows of 18 add 54 + 10, giving 112.
    int h = edit_->sizeHint().height() + status_->sizeHint().height() + 10;
    if (search_.ResultCount() > 0) {
        // The list's row hint can be -1, so the font height stands in for it.
        const int row = list_->sizeHintForRow(0) > 0 ? list_->sizeHintForRow(0) : fontMetrics().height();
        h += search_.VisibleRows() * row + 10;
        // A refilled list has no current row; choosing the first lets Enter work straight from the
        // edit line.
        if (list_->currentRow() < 0) list_->setCurrentRow(0);
        list_->show();
    } else {
        list_->hide();
    }
    setFixedHeight(h);
}

void TQuickSearchPanel::TreeSearchSelect() {
    if (!tree_) return;
    const int row = list_->currentRow();
    if (row < 0 || row >= search_.ResultCount()) return;
    // Set before Select, so that code reading the lock during the selection already finds it on.
    core_.TreeEventLocked = 2;
    // The tree may have been rebuilt since opening: the node is looked up now; a gone one selects nothing.
    if (TTreeNode* node = search_.ResultNode(*tree_, row)) tree_->Select(node);
    HideToTree();
}

void TQuickSearchPanel::HideToTree() {
    hide();
    if (treeView_) treeView_->setFocus();
}

void TQuickSearchPanel::Tick() {
    // The countdown stands still while the edit line or the list has the focus. From 2, two ticks
    // without it bring the counter to 0 and the third hides the panel.
    if (!isVisible() || edit_->hasFocus() || list_->hasFocus()) return;
    if (tag_ < 1) hide();
    else --tag_;
}

bool TQuickSearchPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == status_) {
        // A click on the status line closes the panel without moving the focus to the tree.
        if (event->type() == QEvent::MouseButtonRelease) hide();
        return QFrame::eventFilter(watched, event);
    }
    // Focus coming to the edit line or the list restarts the countdown.
    if (event->type() == QEvent::FocusIn) tag_ = 2;
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            TreeSearchSelect();
            // Returning true keeps the key from the widget, which would otherwise handle it as
            // well.
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            HideToTree();
            return true;
        }
        if (watched == list_ && key->key() == Qt::Key_Tab) {
            edit_->setFocus();
            return true;
        }
    }
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == edit_ && key->key() == Qt::Key_Down && list_->isVisible()) {
            // The first row is already chosen while typing, so Down moves on to the second as it
            // enters the list. With a single result it stays on that one.
            if (list_->currentRow() == 0 && list_->count() > 1) list_->setCurrentRow(1);
            list_->setFocus();
        } else if (watched == list_ && key->key() == Qt::Key_Up && list_->currentRow() == 0) {
            // Up on the first row leads back to the edit line, the counterpart of Down above.
            edit_->setFocus();
        }
    }
    return QFrame::eventFilter(watched, event);
}
