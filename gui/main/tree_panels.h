#pragma once
#include <QWidget>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "gui/main/device_tree_view.h"

class TTreeToolPanel;

// One side panel of device trees: the top panel (the tool panel of the tree that owns it), the
// trees that share one place (one shown at a time) and, on the left, a bottom panel.
class TTreesPanel final : public QWidget {
    Q_OBJECT
public:
    // side: "Left" or "Right"; the panel is "<side>TreesPanel", its top panel "<side>TreeTopPanel"
    // with the tool buttons of tools (tags, in tool bar order).
    TTreesPanel(const QString& side, std::initializer_list<const char*> treeNames, bool withBottomPanel,
                QWidget* parent = nullptr, const std::vector<int32_t>& tools = {21, 22, 23, 31, 32, 33});

    TTreeToolPanel* TopPanel() const { return topPanel_; }
    QWidget* BottomPanel() const { return bottomPanel_; }
    TDeviceTreeView* Tree(const QString& name) const;
    const std::vector<TDeviceTreeView*>& Trees() const { return trees_; }

private:
    TTreeToolPanel* topPanel_ = nullptr;
    QWidget* bottomPanel_ = nullptr;
    std::vector<TDeviceTreeView*> trees_;
};

// A device tree view of the main window (no header), bound to its tree by the window.
TDeviceTreeView* NewDeviceTreeView(const char* name, QWidget* parent);
