#pragma once
#include <QFrame>

#include "core/workspace/quick_search.h"

class QLabel;
class QLineEdit;
class QListWidget;
class TMainWindowCore;

// The floating quick search over a device tree: an edit line, at most ten result rows and a
// status line. Choosing a result selects its node in the tree (as the tree stands then).
class TQuickSearchPanel final : public QFrame {
    Q_OBJECT
public:
    TQuickSearchPanel(QWidget& parent, TMainWindowCore& core);

    // Opens over the tree's view with its width; the last search text stays selected.
    void TreeSearchShow(TDeviceTree& tree, QWidget& treeView);
    void TreeSearchFilter();
    void TreeSearchSelect();
    // One refresh tick: hidden two ticks after the focus left the panel.
    void Tick();

    QLineEdit* Edit() const { return edit_; }
    QListWidget* List() const { return list_; }
    QLabel* StatusBar() const { return status_; }
    const TQuickSearch& Search() const { return search_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void HideToTree();

    TMainWindowCore& core_;
    QLineEdit* edit_;
    QListWidget* list_;
    QLabel* status_;
    TQuickSearch search_;
    TDeviceTree* tree_ = nullptr;
    QWidget* treeView_ = nullptr;
    int32_t tag_ = 0;
};
