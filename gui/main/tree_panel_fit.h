#pragma once
#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class QSplitter;
class QWidget;
class TDeviceTreeView;

// The width a tree's visible node captions need (device names with their types, indented as
// the tree shows them), with the view's frame and room for its scroll bar; 0 for an empty tree.
int TreeCaptionsWidth(const TDeviceTreeView& view);

// A tree panel without a stored width (the first start) fits its trees: whenever their nodes
// change or the panel shows, it grows to the widest caption of its shown trees, up to a third
// of the window, and never shrinks. Once the user moves the panel's splitter the width is the
// user's and the fit ends; a panel with a stored width gets no fit at all.
class TTreePanelFit final : public QObject {
public:
    using WidthGetter = std::function<int()>;
    using WidthSetter = std::function<void(int)>;
    TTreePanelFit(QWidget& window, QWidget& panel, QSplitter& splitter, std::vector<TDeviceTreeView*> trees,
                  WidthGetter width, WidthSetter apply);

    // One fit now; the views' signals ask for one after their events.
    void Fit();
    bool Active() const { return active_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Later();

    QPointer<QWidget> window_;
    QPointer<QWidget> panel_;
    std::vector<QPointer<TDeviceTreeView>> trees_;
    WidthGetter width_;
    WidthSetter apply_;
    bool active_ = true;
    bool pending_ = false;
};
