#pragma once
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

class QMenuBar;
class QWidget;
class IMainWindowShell;
class TMainActions;
class TMainCommands;
class TMainWindowCore;
struct TMainActionState;

// Puts the commands of the main window's menus, toolbar, keyboard actions and developer line
// on their actions and widgets, and fills the windows the commands open that exist now.
class TMainMenuCommands final : public QObject {
    Q_OBJECT
public:
    TMainMenuCommands(QWidget& window, TMainWindowCore& core, IMainWindowShell& shell, TMainActions& actions,
                      QWidget* firstRouteLabel);
    ~TMainMenuCommands() override;

    TMainCommands& Commands() const { return *commands_; }
    // The manual items' captions and states follow the manuals found now.
    void HelpFilesUpdate();
    // What the menus' rules read besides the window core's state.
    void AddToActionState(TMainActionState& state) const;
    // Hook for the window: its actions' states are to be applied again.
    std::function<void()> OnUpdateActions;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WireRadio();
    void WireHelp();
    void WireDeveloper();
    void WireKeys();
    void FillWindows();
    QMenuBar* MenuBar() const;
    // F10: opens the first menu of the menu bar; the arrow keys go on from there.
    void OpenMainMenu();
    // Opens the File menu with one item highlighted, or with its submenu open.
    void OpenFileMenuAt(const char* itemName, bool openSubmenu);
    void ResizeToTag(int tag);
    void UpdateActions();

    QWidget& window_;
    TMainWindowCore& core_;
    TMainActions& actions_;
    QWidget* firstRouteLabel_ = nullptr;
    QWidget* setupButton_ = nullptr;
    std::unique_ptr<TMainCommands> commands_;
    // The last device the virtual device window made, selected in the tree once it closes.
    int32_t lastVirtualDeviceID_ = 0;
};
