#include "gui/main/tree_panels.h"

#include <QVBoxLayout>

#include "gui/main/device_tree_view.h"
#include "gui/main/tree_tool_panel.h"

TDeviceTreeView* NewDeviceTreeView(const char* name, QWidget* parent) {
    auto* tree = new TDeviceTreeView(parent);
    tree->setObjectName(name);
    return tree;
}

TTreesPanel::TTreesPanel(const QString& side, std::initializer_list<const char*> treeNames, bool withBottomPanel,
                         QWidget* parent, const std::vector<int32_t>& tools)
    : QWidget(parent) {
    setObjectName(side + "TreesPanel");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    topPanel_ = new TTreeToolPanel(side, tools, this);
    layout->addWidget(topPanel_);
    bool first = true;
    for (const char* name : treeNames) {
        TDeviceTreeView* tree = NewDeviceTreeView(name, this);
        // The trees share one place; the view in use decides which one shows.
        tree->setVisible(first);
        first = false;
        layout->addWidget(tree, 1);
        trees_.push_back(tree);
    }
    if (withBottomPanel) {
        bottomPanel_ = new QWidget(this);
        bottomPanel_->setObjectName(side + "TreeBottonPanel");
        auto* bottomLayout = new QHBoxLayout(bottomPanel_);
        bottomLayout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(bottomPanel_);
    }
}

TDeviceTreeView* TTreesPanel::Tree(const QString& name) const {
    for (TDeviceTreeView* tree : trees_)
        if (tree->objectName() == name) return tree;
    return nullptr;
}
