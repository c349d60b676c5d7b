#pragma once
#include <QAbstractItemModel>
#include <QList>
#include <QPersistentModelIndex>

#include "core/workspace/device_tree.h"
#include "gui/main/tree_node_icons.h"

// An item model over a device tree of the core: the nodes stay in the core, the model only
// maps them to indexes and forwards what the tree reports (inserts, removals, resets, order
// changes, changed nodes), so one changed device repaints one row.
class TDeviceTreeModel final : public QAbstractItemModel, public IDeviceTreeObserver {
    Q_OBJECT
public:
    // A model without a tree is empty.
    explicit TDeviceTreeModel(TDeviceTree* tree, QObject* parent = nullptr);

    TDeviceTree* Tree() const { return tree_; }
    TTreeNode* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const TTreeNode* node) const;
    QList<TTreeNode*> NodesOf(const QModelIndexList& indexes) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void NodesAboutToBeInserted(TTreeNode* parent, int32_t first, int32_t last) override;
    void NodesInserted() override;
    void NodesAboutToBeRemoved(TTreeNode* parent, int32_t first, int32_t last) override;
    void NodesRemoved() override;
    void AboutToReset() override;
    void ResetDone() override;
    void LayoutAboutToChange() override;
    void LayoutChanged() override;
    void NodeChanged(TTreeNode& node) override;

private:
    TDeviceTree* tree_;
    TTreeNodeIcons icons_;
    // Persistent indexes and their nodes across an order change.
    QModelIndexList movingIndexes_;
    QList<TTreeNode*> movingNodes_;
};
