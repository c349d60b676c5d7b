#pragma once
#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QPersistentModelIndex>
#include <QStringList>

#include <functional>
#include <unordered_map>

#include "core/workspace/device_grid_rows.h"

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

    // Role of a grid cell's number (the signal images, one per byte).
    static constexpr int kGridValueRole = Qt::UserRole + 1;
    // Columns beside the tree's own (a grid kept row for row with the tree): their headings
    // and hints, and the cells of a node's row. Rows are built when first shown and kept
    // until the node changes or `GridUpdate` runs.
    void SetGridColumns(const QStringList& headings, const QStringList& hints,
                        std::function<TGridRow(TTreeNode&)> rowOf);
    int GridColumnCount() const { return static_cast<int>(gridHeadings_.size()); }
    // The icon drawn at the left of a grid column's heading (a null icon takes it away).
    void SetGridHeaderIcon(int gridColumn, const QIcon& icon);
    // Forgets every built row, so that shown rows are built again.
    void GridUpdate();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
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
    const TGridRow& GridRowOf(TTreeNode& node) const;
    QStringList gridHeadings_;
    QStringList gridHints_;
    QHash<int, QIcon> gridIcons_;
    std::function<TGridRow(TTreeNode&)> gridRowOf_;
    mutable std::unordered_map<const TTreeNode*, TGridRow> gridRows_;
    // Persistent indexes and their nodes across an order change.
    QModelIndexList movingIndexes_;
    QList<TTreeNode*> movingNodes_;
};
