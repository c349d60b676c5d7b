#pragma once
#include <QObject>

#include <cstdint>

class QMenu;
class QPoint;
class QToolButton;
class TMainWindowCore;
class TTreeToolPanel;

// The menu of the trees' " G " tool buttons (expand and collapse the tree's nodes), opened by
// a right click on the button. Its tag says which tree it acts on: 1 the outputs tree.
class TTreeGeneralMenu final : public QObject {
public:
    // Fills the window's (empty) general tree menu.
    TTreeGeneralMenu(QMenu& menu, TMainWindowCore& core);
    // The button's right click opens the menu for its tree.
    void AttachButton(QToolButton& button, bool outputsTree);
    // Sets the captions and the tag; Open also shows the menu at a point of the screen.
    void Prepare(int32_t tag);
    void Open(int32_t tag, const QPoint& at);
    QMenu* Menu() const { return menu_; }

private:
    TMainWindowCore& core_;
    QMenu* menu_ = nullptr;
    int32_t tag_ = 0;
};

// Creates the menu on the window's general tree menu and attaches it to the " G " buttons of
// the left (project and inputs) and right (outputs) tree panels.
TTreeGeneralMenu* WireTreeGeneralMenu(QMenu& menu, TMainWindowCore& core, TTreeToolPanel* left, TTreeToolPanel* right);
