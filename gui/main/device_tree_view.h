#pragma once
#include <QTreeView>

#include <cstdint>
#include <functional>

#include "core/workspace/device_tree.h"

class TDeviceTreeModel;

// The data type of a device tree's drag (the dragged entry is the source tree's selected node).
inline constexpr const char* kDeviceTreeDragMime = "application/x-vorna-device-tree-node";

// A device tree of the main window: a QTreeView over an item model on a tree of the core. The
// core's expansions, selection, scrolling and update brackets reach the view; the user's own
// selection, expansion and scrolling go back to the core tree.
class TDeviceTreeView final : public QTreeView, private IDeviceTreeObserver {
    Q_OBJECT
public:
    // Every row is this high, whatever the first row shows (the rows share one height).
    static constexpr int kRowHeight = 18;

    explicit TDeviceTreeView(QWidget* parent = nullptr);
    ~TDeviceTreeView() override;

    // Shows a tree of the core (null: nothing); the tree must outlive the binding.
    void Bind(TDeviceTree* tree);
    TDeviceTree* Tree() const { return tree_; }
    TDeviceTreeModel* Model() const { return model_; }
    TTreeNode* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const TTreeNode* node) const;

    // A tool key released over the tree (Windows key code and shift bits); keys it takes are
    // not handled otherwise. The shift bits are those held at the key's press or its release,
    // so that letting go of Ctrl before R still reads. Set by the window; none by default.
    std::function<bool(int32_t key, uint32_t shift)> IsToolKey;
    std::function<void(int32_t key, uint32_t shift)> OnToolKey;

    // The tree's events as the window handles them; none by default. The selection changed
    // (by the user or the core), a node was expanded or collapsed, a node double-clicked, a
    // mouse button released at a point of the viewport.
    std::function<void()> OnChange;
    std::function<void(TTreeNode* node)> OnExpCol;
    std::function<void()> OnDblClick;
    std::function<void(Qt::MouseButton button, QPoint pos)> OnMouseUp;
    // Whether a drag from source may drop at a point of the viewport; with drop the drop is
    // done. Without it the tree takes no drops.
    std::function<bool(QObject* source, QPoint pos, bool drop)> OnDragDrop;
    // The drop decision as a drag over (drop false) or a drop at pos would ask it.
    bool DragDecision(QObject* source, QPoint pos, bool drop);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Model parts go to the model.
    void NodesAboutToBeInserted(TTreeNode* parent, int32_t first, int32_t last) override;
    void NodesInserted() override;
    void NodesAboutToBeRemoved(TTreeNode* parent, int32_t first, int32_t last) override;
    void NodesRemoved() override;
    void AboutToReset() override;
    void ResetDone() override;
    void LayoutAboutToChange() override;
    void LayoutChanged() override;
    void NodeChanged(TTreeNode& node) override;
    // The rest is the view's.
    void ExpandedChanged(TTreeNode& node) override;
    void SelectionChanged(TTreeNode* node) override;
    void TopItemChanged(TTreeNode* node) override;
    void UpdateBegun() override;
    void UpdateEnded() override;
    TTreeNode* NodeAt(int32_t x, int32_t y) override;

    void FollowCurrent(const QModelIndex& current);
    void FollowScrolling();
    // The key as the tree's tool keys see it, 0 for others.
    static int32_t ToolKeyCode(const QKeyEvent& event);
    static uint32_t ShiftBits(const QKeyEvent& event);

    TDeviceTree* tree_ = nullptr;
    TDeviceTreeModel* model_ = nullptr;
    int updateDepth_ = 0;
    // The tool key pressed last and the shift bits held at its press.
    int32_t pressedToolKey_ = 0;
    uint32_t pressedShift_ = 0;
};
