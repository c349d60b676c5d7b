#pragma once
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/workspace/tree_tool_panel.h"

class QIcon;
class QLabel;
class QToolBar;
class QToolButton;

// The picture of a tree tool button by its tag; a null icon for none.
QIcon TreeToolIcon(int32_t tag);

// The panel above one or two device trees: the master panel (tag 10), which shows which tree
// leads, and a tool bar (tag 20) of buttons tagged with their commands. The tree that owns the
// panel puts its tag on it (1000 + 100 x tree index); the tree setups find the controls by
// their tags. The trees share one image of the buttons' states.
class TTreeToolPanel final : public QWidget, public ITreeToolPanel {
    Q_OBJECT
public:
    // side: "Left" or "Right" (the names of the panel's controls); tools: the button tags to
    // build, in tool bar order (28 and 29 are separators).
    TTreeToolPanel(const QString& side, const std::vector<int32_t>& tools, QWidget* parent = nullptr);
    ~TTreeToolPanel() override;

    int32_t Tag() const override;
    void SetTag(int32_t tag) override;
    ITreeToolControl* FindControl(int32_t tag) override;
    TMasterPanelLook MasterLook() const override { return master_; }
    void SetMasterLook(const TMasterPanelLook& look) override;

    QLabel* MasterPanel() const { return masterPanel_; }
    QToolBar* ToolBar() const { return toolBar_; }
    QToolButton* Button(int32_t tag) const;

    // A button was clicked: its group tag (its own tag plus the panel's tag hundreds).
    std::function<void(int32_t groupTag)> OnToolClick;
    // The leading mark (">>>", "<<<") was clicked with the left button.
    std::function<void()> OnMasterClick;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ButtonControl;
    void AddTool(const QString& side, int32_t tag);

    QLabel* masterPanel_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    TMasterPanelLook master_;
    std::map<int32_t, std::unique_ptr<ButtonControl>> controls_;
};
