#include "gui/main/device_tree_model.h"

TDeviceTreeModel::TDeviceTreeModel(TDeviceTree* tree, QObject* parent) : QAbstractItemModel(parent), tree_(tree) {}

TTreeNode* TDeviceTreeModel::NodeOf(const QModelIndex& index) const {
    return index.isValid() && index.model() == this ? static_cast<TTreeNode*>(index.internalPointer()) : nullptr;
}

QModelIndex TDeviceTreeModel::IndexOf(const TTreeNode* node) const {
    return node ? createIndex(node->Index(), 0, const_cast<TTreeNode*>(node)) : QModelIndex();
}

QList<TTreeNode*> TDeviceTreeModel::NodesOf(const QModelIndexList& indexes) const {
    QList<TTreeNode*> nodes;
    for (const QModelIndex& index : indexes)
        if (TTreeNode* node = NodeOf(index)) nodes.append(node);
    return nodes;
}

QModelIndex TDeviceTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (!tree_ || column != 0 || row < 0) return {};
    const TTreeNode* parentNode = NodeOf(parent);
    if (parent.isValid() && !parentNode) return {};
    const auto& children = tree_->ChildrenOf(parentNode);
    if (row >= static_cast<int>(children.size())) return {};
    return createIndex(row, 0, children[static_cast<size_t>(row)].get());
}

QModelIndex TDeviceTreeModel::parent(const QModelIndex& child) const {
    const TTreeNode* node = NodeOf(child);
    return node ? IndexOf(node->Parent()) : QModelIndex();
}

int TDeviceTreeModel::rowCount(const QModelIndex& parent) const {
    if (!tree_ || parent.column() > 0) return 0;
    if (!parent.isValid()) return tree_->RootCount();
    const TTreeNode* node = NodeOf(parent);
    return node ? node->Count() : 0;
}

int TDeviceTreeModel::columnCount(const QModelIndex& /*parent*/) const { return 1; }

QVariant TDeviceTreeModel::data(const QModelIndex& index, int role) const {
    const TTreeNode* node = NodeOf(index);
    if (!node) return {};
    switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(node->Text());
    case Qt::DecorationRole: return icons_.Icon(node->Look());
    default: return {};
    }
}

Qt::ItemFlags TDeviceTreeModel::flags(const QModelIndex& index) const {
    if (!NodeOf(index)) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

void TDeviceTreeModel::NodesAboutToBeInserted(TTreeNode* parent, int32_t first, int32_t last) {
    beginInsertRows(IndexOf(parent), first, last);
}

void TDeviceTreeModel::NodesInserted() { endInsertRows(); }

void TDeviceTreeModel::NodesAboutToBeRemoved(TTreeNode* parent, int32_t first, int32_t last) {
    beginRemoveRows(IndexOf(parent), first, last);
}

void TDeviceTreeModel::NodesRemoved() { endRemoveRows(); }

void TDeviceTreeModel::AboutToReset() { beginResetModel(); }

void TDeviceTreeModel::ResetDone() { endResetModel(); }

void TDeviceTreeModel::LayoutAboutToChange() {
    emit layoutAboutToBeChanged();
    movingIndexes_ = persistentIndexList();
    movingNodes_.clear();
    for (const QModelIndex& index : std::as_const(movingIndexes_)) movingNodes_.append(NodeOf(index));
}

void TDeviceTreeModel::LayoutChanged() {
    QModelIndexList moved;
    for (TTreeNode* node : std::as_const(movingNodes_)) moved.append(IndexOf(node));
    changePersistentIndexList(movingIndexes_, moved);
    movingIndexes_.clear();
    movingNodes_.clear();
    emit layoutChanged();
}

void TDeviceTreeModel::NodeChanged(TTreeNode& node) {
    const QModelIndex index = IndexOf(&node);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::DecorationRole});
}
