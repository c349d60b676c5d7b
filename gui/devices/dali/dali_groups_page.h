#pragma once
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

#include "core/devices/dali/dali_groups_page.h"

class LanguageDocument;
class QLabel;
class QListWidget;
class QMenu;
class QPoint;
class QPushButton;
class QToolButton;
class TDALISEARCH;
class TWrappedNoteLabel;

// The groups page of the DALI configuration dialog: the list of the gear no channel reaches and
// up to four lists of the DALI channels with the lamps of their groups, the buttons that move a
// lamp into or out of a channel's group, the short panel at the selected lamp (ON, OFF, blink and
// its menu), the lamp menu and the group menu that assigns a group to a channel.
class TDaliGroupsPage final : public QWidget {
    Q_OBJECT
public:
    explicit TDaliGroupsPage(QWidget* parent = nullptr);

    void SetTexts(const LanguageDocument* lng);
    // The engine to show and command; null once it is gone. Offline nothing can be sent.
    void Attach(TDALISEARCH* engine, bool online);

    void RefreshChannelHeaders(bool clear);
    void RefreshGroupLists();
    // The short panel and the add and remove buttons (part of the dialog's control refresh).
    void UpdateShortPanel();

    // The lamp menu of lamp 0..63 below `at` (global), the group menu of group g.
    void OpenLampMenu(int32_t lampIndex, const QPoint& at);
    void LampPopupMenuPopup(int32_t lampIndex);
    void GroupPopupMenuPopup(int32_t group);

    // Handlers.
    void ShortBtnClick(QWidget* button);
    void LampPopupClick(uint32_t word);
    void GroupPopupDDxAssignClick(int32_t channel);
    void DebugAssignGtoDevBtnClick();
    void GroupLabelDblClick(int32_t channel);
    void GroupListDblClick(QListWidget* list);

    // After an action: the dialog refreshes its controls.
    std::function<void()> OnAction;
    // After the lists were refilled (the lamp page's tree follows them).
    std::function<void()> OnListsRefreshed;

    TDaliChannelDA ChannelDA{};
    QLabel* GroupXLabel = nullptr;
    QListWidget* GroupXList = nullptr;
    std::array<QLabel*, kDaliGroupChannels> GroupLabels{};
    std::array<QListWidget*, kDaliGroupChannels> GroupLists{};
    std::array<QPushButton*, kDaliGroupChannels> GroupAddButtons{};
    std::array<QPushButton*, kDaliGroupChannels> GroupDelButtons{};
    std::array<QWidget*, kDaliGroupChannels> GroupRows{};
    // Says which of the device's channels the page does not show, and why; wholly, however
    // narrow the page.
    TWrappedNoteLabel* ChannelsNoteLabel = nullptr;
    QWidget* ShortPanel = nullptr;
    QToolButton* ShortOnBtn = nullptr;
    QToolButton* ShortOffBtn = nullptr;
    QToolButton* ShortBlinkBtn = nullptr;
    QToolButton* ShortPopupBtn = nullptr;
    QPushButton* DebugAssignGtoDevBtn = nullptr;
    QMenu* LampPopupMenu = nullptr;
    QMenu* GroupPopupMenu = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildChannelRow(int32_t d, QWidget* parent);
    // The list, caption and buttons of channel n (0..3), or the unassigned list (-1).
    bool SelectGroupControls(int32_t n, QListWidget*& list, QLabel*& label, QPushButton*& add, QPushButton*& del) const;
    void FillList(QListWidget* list, const TDaliGroupList& wanted);
    QListWidget* ListOfTag(int32_t tag) const;
    void PlaceShortPanel(QListWidget* list);
    void AfterChange();
    TDALISEARCH* engine_ = nullptr;
    const LanguageDocument* lng_ = nullptr;
    bool online_ = false;
    int32_t menuLamp_ = -1;
    int32_t menuGroup_ = 0;
    // The list the short panel serves (9 unassigned, 10..13 channels).
    int32_t shortListTag_ = 9;
};
