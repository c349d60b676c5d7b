/*
 * Builds a side panel as a column: a top strip, the trees and, if asked for, a bottom strip. The
 * trees are created in the order of the given names and only the first starts visible. The object
 * names derive from the side and the tree names, and Tree finds a tree again by that name.
 */
#include "gui/main/tree_panels.h"

#include <QTreeView>
#include <QVBoxLayout>

QTreeView* NewDeviceTreeView(const char* name, QWidget* parent) {
    auto* tree = new QTreeView(parent);
    tree->setObjectName(name);
    tree->setHeaderHidden(true);
    return tree;
}

TTreesPanel::TTreesPanel(const QString& side, std::initializer_list<const char*> treeNames, bool withBottomPanel,
                         QWidget* parent)
    : QWidget(parent) {
    setObjectName(side + "TreesPanel");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    topPanel_ = new QWidget(this);
    topPanel_->setObjectName(side + "TreeTopPanel");
    auto* topLayout = new QHBoxLayout(topPanel_);
    topLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(topPanel_);
    bool first = true;
    for (const char* name : treeNames) {
        QTreeView* tree = NewDeviceTreeView(name, this);
        // The trees share one place; the view in use decides which one shows.
        tree->setVisible(first);
        first = false;
        // The stretch of 1 gives the shown tree the height that the strips leave over.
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

// The name must match exactly, case included; an unknown one gives null.
QTreeView* TTreesPanel::Tree(const QString& name) const {
    for (QTreeView* tree : trees_)
        if (tree->objectName() == name) return tree;
    return nullptr;
}
