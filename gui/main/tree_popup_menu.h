#pragma once
#include <QObject>

#include <functional>
#include <map>
#include <string>

#include "core/workspace/tree_popup_port.h"

class QAction;
class QMenu;
class TMainWindowCore;
struct TPopupItemState;

// The device tree popup menu: set anew from the core's popup context on each opening; items
// whose command is not built stay disabled.
class TTreePopupMenu final : public QObject {
public:
    // Fills the window's (empty) tree popup menu.
    TTreePopupMenu(QMenu& menu, TMainWindowCore& core);
    ~TTreePopupMenu() override;

    // Sets every item from the popup context; Open also shows the menu at the cursor.
    void Prepare();
    void Open();
    // Runs when an item is clicked; an item without a command is never enabled.
    void SetCommand(const std::string& item, std::function<void(int32_t tag)> command);
    // The same, for a command that can run only while available() says so (its dialog exists).
    void SetCommand(const std::string& item, std::function<void(int32_t tag)> command, std::function<bool()> available);
    QMenu* Menu() const { return menu_; }
    QAction* Action(const std::string& item) const;

private:
    void Build();
    void Apply(QAction& action, const std::string& name, const TPopupItemState& state);

    TMainWindowCore& core_;
    QMenu* menu_ = nullptr;
    std::map<std::string, QAction*> actions_;
    std::map<std::string, std::function<void(int32_t)>> commands_;
    std::map<std::string, std::function<bool()>> available_;
};

// The core's port onto the menu.
class TQtTreePopupPort final : public ITreePopupPort {
public:
    explicit TQtTreePopupPort(TTreePopupMenu& menu) : menu_(menu) {}
    void PopupTreeMenu() override { menu_.Open(); }

private:
    TTreePopupMenu& menu_;
};
