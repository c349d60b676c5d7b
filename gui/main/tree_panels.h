#pragma once
#include <QWidget>

#include <initializer_list>
#include <vector>

class QTreeView;

// One side panel of device trees: the top panel (the tree setup's tool panel goes there), the
// trees that share one place (one shown at a time) and, on the left, a bottom panel.
class TTreesPanel final : public QWidget {
    Q_OBJECT
public:
    // side: "Left" or "Right"; the panel is "<side>TreesPanel", its top panel "<side>TreeTopPanel".
    TTreesPanel(const QString& side, std::initializer_list<const char*> treeNames, bool withBottomPanel,
                QWidget* parent = nullptr);

    QWidget* TopPanel() const { return topPanel_; }
    QWidget* BottomPanel() const { return bottomPanel_; }
    QTreeView* Tree(const QString& name) const;

private:
    QWidget* topPanel_ = nullptr;
    QWidget* bottomPanel_ = nullptr;
    std::vector<QTreeView*> trees_;
};

// A device tree view of the main window (no header; its model comes with the tree setup).
QTreeView* NewDeviceTreeView(const char* name, QWidget* parent);
