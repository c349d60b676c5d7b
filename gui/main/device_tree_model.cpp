/*
 * Presents a device tree to Qt views without copying its nodes: each index carries a node's
 * address, and the tree is asked for rows and parents on demand. Column 0 comes from the node
 * itself, and the columns after it come from rows that a callback builds and a cache keeps by node
 * address. The tree's notifications arrive in pairs around a change, the first before the nodes
 * move and the second after, and they become the matching Qt signals. They also drop cached rows
 * that could go stale.
 */
#include "gui/main/device_tree_model.h"

#include <string>

#include "core/model/eio_class.h"
#include "core/model/element.h"
#include "core/workspace/device_state_text.h"
#include "gui/common/multi_line.h"

TDeviceTreeModel::TDeviceTreeModel(TDeviceTree* tree, QObject* parent) : QAbstractItemModel(parent), tree_(tree) {}

// The model check comes before the cast, as another model's internal pointer needn't be a node.
TTreeNode* TDeviceTreeModel::NodeOf(const QModelIndex& index) const {
    return index.isValid() && index.model() == this ? static_cast<TTreeNode*>(index.internalPointer()) : nullptr;
}

// The result is in column 0, with the node's place among its siblings as the row. Null gives the
// invalid index, which Qt takes for the root, so top-level nodes need no special case in the
// callers.
QModelIndex TDeviceTreeModel::IndexOf(const TTreeNode* node) const {
    return node ? createIndex(node->Index(), 0, const_cast<TTreeNode*>(node)) : QModelIndex();
}

QList<TTreeNode*> TDeviceTreeModel::NodesOf(const QModelIndexList& indexes) const {
    QList<TTreeNode*> nodes;
    for (const QModelIndex& index : indexes)
        if (TTreeNode* node = NodeOf(index)) nodes.append(node);
    return nodes;
}

void TDeviceTreeModel::SetGridColumns(const QStringList& headings, const QStringList& hints,
                                      std::function<TGridRow(TTreeNode&)> rowOf) {
    // A full reset, since the column count may change, and the cached rows came from the former
    // callback.
    beginResetModel();
    gridHeadings_ = headings;
    gridHints_ = hints;
    gridRowOf_ = std::move(rowOf);
    gridRows_.clear();
    endResetModel();
}

void TDeviceTreeModel::GridUpdate() { gridRows_.clear(); }

const TGridRow& TDeviceTreeModel::GridRowOf(TTreeNode& node) const {
    auto it = gridRows_.find(&node);
    // An empty row is cached too, so without a callback the lookup still ends here. The returned
    // reference survives later insertions into the map, but not the erasing of this node's entry.
    if (it == gridRows_.end()) it = gridRows_.emplace(&node, gridRowOf_ ? gridRowOf_(node) : TGridRow{}).first;
    return it->second;
}

QVariant TDeviceTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Section 0 is the tree's own column, so grid column i is section i + 1: section 3 reads
    // heading 2.
    if (orientation != Qt::Horizontal || section < 1 || section > GridColumnCount()) return {};
    // A heading with an icon loses the blanks that would make room for it in a plain grid.
    if (role == Qt::DisplayRole) {
        const QString& text = gridHeadings_[section - 1];
        if (!gridIcons_.contains(section - 1)) return text;
        qsizetype blanks = 0;
        while (blanks < text.size() && text[blanks] == ' ') ++blanks;
        return text.mid(blanks);
    }
    // There may be fewer hints than headings; a column past the last hint has no tooltip.
    if (role == Qt::ToolTipRole && section - 1 < gridHints_.size()) return gridHints_[section - 1];
    if (role == Qt::DecorationRole && gridIcons_.contains(section - 1)) return gridIcons_.value(section - 1);
    return {};
}

void TDeviceTreeModel::SetGridHeaderIcon(int gridColumn, const QIcon& icon) {
    if (icon.isNull()) gridIcons_.remove(gridColumn);
    else gridIcons_.insert(gridColumn, icon);
    emit headerDataChanged(Qt::Horizontal, gridColumn + 1, gridColumn + 1);
}

QModelIndex TDeviceTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (!tree_ || column < 0 || column > GridColumnCount() || row < 0) return {};
    const TTreeNode* parentNode = NodeOf(parent);
    // A valid parent that isn't ours must stop here, or its null node would be taken for the top
    // level.
    if (parent.isValid() && !parentNode) return {};
    const auto& children = tree_->ChildrenOf(parentNode);
    if (row >= static_cast<int>(children.size())) return {};
    return createIndex(row, column, children[static_cast<size_t>(row)].get());
}

QModelIndex TDeviceTreeModel::parent(const QModelIndex& child) const {
    const TTreeNode* node = NodeOf(child);
    return node ? IndexOf(node->Parent()) : QModelIndex();
}

int TDeviceTreeModel::rowCount(const QModelIndex& parent) const {
    // Only column 0 has children, so the grid cells of a row don't repeat its subtree.
    if (!tree_ || parent.column() > 0) return 0;
    if (!parent.isValid()) return tree_->RootCount();
    const TTreeNode* node = NodeOf(parent);
    return node ? node->Count() : 0;
}

int TDeviceTreeModel::columnCount(const QModelIndex& /*parent*/) const { return 1 + GridColumnCount(); }

QVariant TDeviceTreeModel::data(const QModelIndex& index, int role) const {
    TTreeNode* node = NodeOf(index);
    if (!node) return {};
    if (index.column() > 0) {
        const TGridRow& row = GridRowOf(*node);
        const auto cell = static_cast<size_t>(index.column() - 1);
        // A row may have fewer cells than there are headings; the missing ones stay blank.
        if (cell >= row.size()) return {};
        if (role == Qt::DisplayRole) return QString::fromStdString(row[cell].Text);
        // A text cut by its column (a failed session's note names what failed) reads whole here.
        if (role == Qt::ToolTipRole && !row[cell].Hint.empty()) return MultiLine(row[cell].Hint);
        if (role == Qt::ToolTipRole && !row[cell].Text.empty()) return QString::fromStdString(row[cell].Text).trimmed();
        if (role == kGridValueRole) return row[cell].Value;
        return {};
    }
    switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(node->Text());
    case Qt::DecorationRole: return icons_.Icon(node->Look());
    case Qt::ToolTipRole: {
        // A device's state mark said in words.
        TEIOClass* data = node->Data();
        // The type is checked before the cast, so nodes holding anything but an element get no
        // tooltip.
        TTOLKElement* device = GetEIOType(data) == eioElement ? asTTOLKElement(data, false) : nullptr;
        const std::string text = device ? DeviceStateText(*device) : std::string();
        return text.empty() ? QVariant() : QVariant(QString::fromStdString(text));
    }
    default: return {};
    }
}

Qt::ItemFlags TDeviceTreeModel::flags(const QModelIndex& index) const {
    if (!NodeOf(index)) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

void TDeviceTreeModel::NodesAboutToBeInserted(TTreeNode* parent, int32_t first, int32_t last) {
    // Must run before the tree changes, with first and last as the new nodes' final positions: two
    // nodes put in front of row 3 are 3 and 4.
    beginInsertRows(IndexOf(parent), first, last);
}

void TDeviceTreeModel::NodesInserted() { endInsertRows(); }

void TDeviceTreeModel::NodesAboutToBeRemoved(TTreeNode* parent, int32_t first, int32_t last) {
    // Clearing everything also covers the nodes below the removed ones, which first and last don't
    // name.
    gridRows_.clear();  // a freed node's address may come back for another node
    beginRemoveRows(IndexOf(parent), first, last);
}

void TDeviceTreeModel::NodesRemoved() { endRemoveRows(); }

void TDeviceTreeModel::AboutToReset() {
    gridRows_.clear();
    beginResetModel();
}

void TDeviceTreeModel::ResetDone() { endResetModel(); }

void TDeviceTreeModel::LayoutAboutToChange() {
    emit layoutAboutToBeChanged();
    // Read after the signal, because listeners may still create persistent indexes while handling
    // it. The nodes are noted beside them, since row numbers change with the order but addresses
    // don't.
    movingIndexes_ = persistentIndexList();
    movingNodes_.clear();
    for (const QModelIndex& index : std::as_const(movingIndexes_)) movingNodes_.append(NodeOf(index));
}

void TDeviceTreeModel::LayoutChanged() {
    QModelIndexList moved;
    for (qsizetype i = 0; i < movingNodes_.size(); ++i) {
        const QModelIndex index = IndexOf(movingNodes_[i]);
        // IndexOf gives column 0, so the old column is put back: a node that moves from row 2 to
        // row 0 turns index (2, 3) into (0, 3). Both lists must keep the same length and order for
        // the exchange below.
        moved.append(index.isValid() ? index.siblingAtColumn(movingIndexes_[i].column()) : index);
    }
    changePersistentIndexList(movingIndexes_, moved);
    movingIndexes_.clear();
    movingNodes_.clear();
    emit layoutChanged();
}

void TDeviceTreeModel::NodeChanged(TTreeNode& node) {
    // Dropped before the signal, so that a listener reading the cells at once gets a newly built
    // row.
    gridRows_.erase(&node);
    const QModelIndex index = IndexOf(&node);
    emit dataChanged(index, index.siblingAtColumn(GridColumnCount()), {Qt::DisplayRole, Qt::DecorationRole});
}
