#pragma once
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

#include "core/devices/dali/dali_lamp_page.h"

class LanguageDocument;
class QAction;
class QGroupBox;
class QMenu;
class QPoint;
class QPushButton;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TDALISEARCH;

// The lamp page of the DALI configuration dialog: the bus as a tree (interface, groups, lamps),
// the parameter grid of the selected lamp, group or broadcast with its query, store and preset
// buttons, the level tool buttons and the tool menu (saving the persistent variables, the reset,
// the dimming curve and the colour temperature). Values travel through the engine.
class TDaliLampPage final : public QWidget {
    Q_OBJECT
public:
    explicit TDaliLampPage(QWidget* parent = nullptr);

    void SetTexts(const LanguageDocument* lng);
    // The engine to show and command; null once it is gone. Offline nothing can be sent.
    void Attach(TDALISEARCH* engine, bool online);

    // After every refresh of the lists: the tree is brought to the engine's lamps.
    void UpdateLampTree();
    void SelectLampNode(int32_t data);
    // Part of the dialog's control refresh: the grid, the buttons and what can be sent.
    void FillLampStateGrid();
    // The selected address byte; -1 for none.
    int32_t Selected() const { return selected_; }

    // Handlers.
    void LampEditStateGridSelectCell(int row);
    void LampValueCommand(TDaliValueSender sender, int32_t preset = -1);
    void LampEditReadStateButtonClick();
    void LampEditAPCXButtonClick(int32_t tag);
    void LampEditResetPMNUClick();
    void LampEditSetColorPMNUClick(int32_t mirek);
    void LampEditToolPopupMenuPopup();

    // After an action: the dialog refreshes its controls; the lists (and with them the tree) are
    // refilled; the lamp menu of lamp 0..63 and the group menu of group 0..15 open at a point.
    std::function<void()> OnAction;
    std::function<void()> OnRefreshLists;
    std::function<void(int32_t lampIndex, const QPoint& at)> OnLampMenu;
    std::function<void(int32_t group, const QPoint& at)> OnGroupMenu;

    QTreeWidget* LampEditTree = nullptr;
    QGroupBox* LampEditStateGroup = nullptr;
    QWidget* LampEditStatePanel = nullptr;
    QTableWidget* LampEditStateGrid = nullptr;
    QPushButton* LampEditUniButton0Query = nullptr;
    QPushButton* LampEditUniButton1Store = nullptr;
    std::array<QPushButton*, 4> LampEditUniButtonPresets{};  // LampEditUniButton2..5
    QPushButton* LampEditReadStateButton = nullptr;
    QToolButton* LampEditReadAllToolButton = nullptr;
    QToolButton* LampEditAPCOFFButton = nullptr;
    QToolButton* LampEditAPCMinButton = nullptr;
    QToolButton* LampEditAPC25Button = nullptr;
    QToolButton* LampEditAPC50Button = nullptr;
    QToolButton* LampEditAPC75Button = nullptr;
    QToolButton* LampEditAPCMAXButton = nullptr;
    QToolButton* LampEditToolButton = nullptr;
    QMenu* LampEditToolPopupMenu = nullptr;
    QAction* LampEditSavePersistPMNU = nullptr;
    QAction* LampEditResetPMNU = nullptr;
    QMenu* LampEditSetCurvePMNU = nullptr;
    QAction* LampEditSetCurveLogPMNU = nullptr;
    QAction* LampEditSetCurveLinPMNU = nullptr;
    QMenu* LampEditSetColorPMNU = nullptr;

private:
    void BuildTree();
    void BuildStatePanel();
    void BuildToolMenu();
    void ShowButtons(const TDaliLampButtons& buttons);
    void SyncChildren(QTreeWidgetItem* parent, const std::vector<TDaliTreeNode>& nodes);
    void TreeContextMenu(const QPoint& pos);
    void AfterCommand(bool refreshLists);
    void SayWhyNothing(TDaliValueResult result);
    bool CanSend() const;
    int32_t CurrentRowCode() const;

    TDALISEARCH* engine_ = nullptr;
    bool online_ = false;
    int32_t selected_ = -1;
    const LanguageDocument* lng_ = nullptr;
    TDaliLampButtons buttons_;
    bool curveItems_ = false;
    std::vector<QToolButton*> levelButtons_;
};
