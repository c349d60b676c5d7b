/*
 * Shows DALI lamps in one list of unassigned gear and one list per channel, and turns clicks into
 * engine commands. Attach supplies the engine; RefreshGroupLists then redraws the channel headers
 * and merges the engine's lamps into the lists, and UpdateShortPanel sets up the buttons for the
 * selected lamp. Commands travel as control tags: the update stores a tag on a button and
 * ShortBtnClick later reads it back, so the tags are only as fresh as the last update. Changes
 * made through the menus end in AfterChange, which refills the lists and tells the owner through
 * OnAction.
 */
#include "gui/devices/dali/dali_groups_page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/devices/dali/dali_lamp_menus.h"
#include "core/devices/dali/dali_search.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/mode_flags.h"
#include "core/model/program_context.h"
#include "gui/common/control_tags.h"
#include "gui/common/multi_line.h"
#include "gui/common/wrapped_note_label.h"
#include "gui/devices/dali/dali_channel_color.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// List tags: the unassigned list has 9 and channel d has 10 + d, so channel 2 has 12. ListOfTag
// turns them back into lists.
constexpr int32_t kUnassignedTag = 9;
constexpr int32_t kFirstChannelTag = 10;
constexpr int kLampRole = Qt::UserRole;
constexpr int kButtonWidth = 32;

// Gives -1 for a missing list or no current row. Callers pass that on to engine_->Lamp and test
// the result for null, or check the range themselves.
int32_t SelectedLamp(const QListWidget* list) {
    const QListWidgetItem* item = list ? list->currentItem() : nullptr;
    return item ? item->data(kLampRole).toInt() : -1;
}

// Tag 0 stands for "nothing to do", so the button is disabled along with it and a click cannot
// send a stale command.
void SetArmed(QWidget* button, int32_t tag) {
    SetControlTag(button, tag);
    button->setEnabled(tag != 0);
}

}  // namespace

TDaliGroupsPage::TDaliGroupsPage(QWidget* parent) : QWidget(parent) {
    setObjectName("DaliGroupsPage");
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* head = new QHBoxLayout;
    GroupXLabel = new QLabel(this);
    GroupXLabel->setObjectName("GroupXLabel");
    head->addWidget(GroupXLabel, 1);
    DebugAssignGtoDevBtn = new QPushButton(this);
    DebugAssignGtoDevBtn->setObjectName("DebugAssignGtoDevBtn");
    // Inside a dialog a push button is auto-default, and Enter could press it; the page's push
    // buttons all switch that off.
    DebugAssignGtoDevBtn->setAutoDefault(false);
    DebugAssignGtoDevBtn->hide();
    connect(DebugAssignGtoDevBtn, &QPushButton::clicked, this, &TDaliGroupsPage::DebugAssignGtoDevBtnClick);
    head->addWidget(DebugAssignGtoDevBtn);
    left->addLayout(head);
    GroupXList = new QListWidget(this);
    GroupXList->setObjectName("GroupXList");
    SetControlTag(GroupXList, kUnassignedTag);
    left->addWidget(GroupXList, 1);
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    ChannelsNoteLabel = new TWrappedNoteLabel(this);
    ChannelsNoteLabel->setObjectName("ChannelsNoteLabel");
    ChannelsNoteLabel->hide();
    right->addWidget(ChannelsNoteLabel);
    // The channels share what room the note leaves them: a dialog lower than all of them wants
    // squeezes their lists, never the note (a layout short of room squeezes every item, the note
    // too, and a label that keeps its height would run under the channel below).
    auto* channels = new QWidget(this);
    channels->setObjectName("ChannelRows");
    // An explicit minimum replaces the one the inner layout would ask for, and that is what lets
    // the rows be squeezed.
    channels->setMinimumHeight(1);
    auto* rows = new QVBoxLayout(channels);
    rows->setContentsMargins(0, 0, 0, 0);
    for (int32_t d = 0; d < kDaliGroupChannels; ++d) {
        BuildChannelRow(d, channels);
        rows->addWidget(GroupRows[static_cast<size_t>(d)], 1);
    }
    rows->addStretch(0);
    right->addWidget(channels, 1);
    layout->addLayout(right, 1);

    // Channels 0 to 3 are written out here and in the other loops over all lists, so these must
    // change together with kDaliGroupChannels.
    for (QListWidget* list : {GroupXList, GroupLists[0], GroupLists[1], GroupLists[2], GroupLists[3]}) {
        list->installEventFilter(this);
        connect(list, &QListWidget::currentRowChanged, this, [this, list] {
            shortListTag_ = ControlTag(list);
            if (OnAction) OnAction();
        });
        // Clicking the row that is already current changes no row, yet the short panel may have to
        // move over from another list, so clicks are handled as well.
        connect(list, &QListWidget::itemClicked, this, [this, list] {
            shortListTag_ = ControlTag(list);
            if (OnAction) OnAction();
        });
        connect(list, &QListWidget::itemDoubleClicked, this, [this, list] { GroupListDblClick(list); });
    }

    // The panel belongs to no layout: it floats over the lists and PlaceShortPanel moves it to the
    // selected row.
    ShortPanel = new QWidget(this);
    ShortPanel->setObjectName("ShortPanel");
    auto* panel = new QHBoxLayout(ShortPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(1);
    for (auto [button, name] : {std::pair{&ShortOnBtn, "ShortOnBtn"}, std::pair{&ShortOffBtn, "ShortOffBtn"},
                                std::pair{&ShortBlinkBtn, "ShortBlinkBtn"}, std::pair{&ShortPopupBtn, "ShortPopupBtn"}}) {
        *button = new QToolButton(ShortPanel);
        (*button)->setObjectName(name);
        // The lambda keeps its own copy of the button pointer, because the loop variable points at
        // the member and not at the button.
        QToolButton* b = *button;
        connect(b, &QToolButton::clicked, this, [this, b] { ShortBtnClick(b); });
        panel->addWidget(b);
    }
    ShortBlinkBtn->setText(QStringLiteral("*"));
    ShortPopupBtn->setText(QStringLiteral("..."));
    ShortPanel->hide();

    LampPopupMenu = new QMenu(this);
    LampPopupMenu->setObjectName("LampPopupMenu");
    GroupPopupMenu = new QMenu(this);
    GroupPopupMenu->setObjectName("GroupPopupMenu");
}

// Builds the widgets of channel d once and stores them in the arrays at index d. The row starts
// hidden and its buttons disabled: RefreshChannelHeaders shows the row when the channel is in use,
// and UpdateShortPanel arms the buttons.
void TDaliGroupsPage::BuildChannelRow(int32_t d, QWidget* parent) {
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("Group%1Row").arg(d));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    auto* buttons = new QVBoxLayout;
    buttons->addSpacing(12);
    for (auto [array, name, text] : {std::tuple{&GroupAddButtons, "Group%1AddButton", ">>"},
                                     std::tuple{&GroupDelButtons, "Group%1DelButton", "<<"}}) {
        auto* b = new QPushButton(row);
        b->setObjectName(QString::fromLatin1(name).arg(d));
        b->setText(QString::fromLatin1(text));
        b->setFixedWidth(kButtonWidth);
        b->setAutoDefault(false);
        b->setEnabled(false);
        // The add and remove buttons share the short panel's handler; which move they make depends
        // solely on the tag they carry at the time of the click.
        connect(b, &QPushButton::clicked, this, [this, b] { ShortBtnClick(b); });
        buttons->addWidget(b);
        (*array)[static_cast<size_t>(d)] = b;
    }
    buttons->addStretch(1);
    h->addLayout(buttons);
    auto* column = new QVBoxLayout;
    auto* label = new QLabel(row);
    label->setObjectName(QStringLiteral("Group%1Label").arg(d));
    // QLabel has no double-click signal, so eventFilter catches the event.
    label->installEventFilter(this);
    column->addWidget(label);
    auto* list = new QListWidget(row);
    list->setObjectName(QStringLiteral("Group%1List").arg(d));
    SetControlTag(list, kFirstChannelTag + d);
    column->addWidget(list, 1);
    h->addLayout(column, 1);
    GroupLabels[static_cast<size_t>(d)] = label;
    GroupLists[static_cast<size_t>(d)] = list;
    GroupRows[static_cast<size_t>(d)] = row;
    row->hide();
}

// The language document is kept as a pointer for the channel note built later, so it must stay
// alive as long as headers are refreshed.
void TDaliGroupsPage::SetTexts(const LanguageDocument* lng) {
    lng_ = lng;
    GroupXLabel->setText(Q(LngText(lng, "DALIConfig/LampGroupFree")));
    for (int32_t d = 0; d < kDaliGroupChannels; ++d) {
        // Channel captions come from the engine's data, not from the language alone; they stay
        // blank until RefreshChannelHeaders runs again.
        GroupLabels[static_cast<size_t>(d)]->clear();
        GroupAddButtons[static_cast<size_t>(d)]->setToolTip(MultiLine(LngText(lng, "DALIConfig/SetGroupHint")));
        GroupDelButtons[static_cast<size_t>(d)]->setToolTip(MultiLine(LngText(lng, "DALIConfig/ClrGroupHint")));
    }
    ShortOnBtn->setText(Q(LngText(lng, "DALIConfig/LampOnBtn")));
    ShortOffBtn->setText(Q(LngText(lng, "DALIConfig/LampOffBtn")));
    ShortOnBtn->setToolTip(MultiLine(LngText(lng, "DALIConfig/LampOnHint")));
    ShortOffBtn->setToolTip(MultiLine(LngText(lng, "DALIConfig/LampOffHint")));
    ShortBlinkBtn->setToolTip(MultiLine(LngText(lng, "DALIConfig/LampFlash")));
    ShortPopupBtn->setToolTip(MultiLine(LngText(lng, "DALIConfig/LampMenuHint")));
    DebugAssignGtoDevBtn->setText(QStringLiteral(" ! "));
    DebugAssignGtoDevBtn->setToolTip(MultiLine(LngText(lng, "Dimm/Config/DALIConfig/GroupAssignErrHint")));
}

// Only stores the state and redraws nothing. When the engine goes, the menus and the panel are
// hidden, but the lists keep their rows until RefreshChannelHeaders(true) empties them.
void TDaliGroupsPage::Attach(TDALISEARCH* engine, bool online) {
    engine_ = engine;
    online_ = online;
    if (!engine_) {
        LampPopupMenu->hide();
        GroupPopupMenu->hide();
        ShortPanel->hide();
    }
}

// For the unassigned list both buttons come back null, as it has none. An index out of range
// returns false and leaves the outputs untouched, so callers start them at null.
bool TDaliGroupsPage::SelectGroupControls(int32_t n, QListWidget*& list, QLabel*& label, QPushButton*& add,
                                          QPushButton*& del) const {
    if (n == kDaliUnassignedList) {
        list = GroupXList;
        label = GroupXLabel;
        add = del = nullptr;
        return true;
    }
    if (n < 0 || n >= kDaliGroupChannels) return false;
    const auto i = static_cast<size_t>(n);
    list = GroupLists[i];
    label = GroupLabels[i];
    add = GroupAddButtons[i];
    del = GroupDelButtons[i];
    return true;
}

QListWidget* TDaliGroupsPage::ListOfTag(int32_t tag) const {
    if (tag == kUnassignedTag) return GroupXList;
    if (tag >= kFirstChannelTag && tag < kFirstChannelTag + kDaliGroupChannels)
        return GroupLists[static_cast<size_t>(tag - kFirstChannelTag)];
    return nullptr;
}

// With `clear` the lists and channel addresses are dropped first, which works without an engine
// too. ChannelDA is then worked out anew, and RefreshGroupLists and UpdateShortPanel rely on it
// afterwards.
void TDaliGroupsPage::RefreshChannelHeaders(bool clear) {
    if (clear) {
        ChannelDA = {};
        for (QListWidget* list : {GroupXList, GroupLists[0], GroupLists[1], GroupLists[2], GroupLists[3]}) list->clear();
    }
    if (!engine_) return;
    TDALIAC& ac = *engine_->DaliACMB2;
    ChannelDA = DaliChannelDAs(ac);
    bool warning = false;
    for (int32_t d = 0; d < kDaliGroupChannels; ++d) {
        QListWidget* list = nullptr;
        QLabel* label = nullptr;
        QPushButton* add = nullptr;
        QPushButton* del = nullptr;
        SelectGroupControls(d, list, label, add, del);
        const TDaliChannelHeader h = DaliChannelHeader(ac, ChannelDA, d);
        QWidget* row = GroupRows[static_cast<size_t>(d)];
        if (!h.shown) {
            // Emptying the list also removes its current row, so UpdateShortPanel finds no lamp in
            // a hidden channel and disables its remove button.
            list->clear();
            row->hide();
            continue;
        }
        label->setText(Q(h.caption));
        // Starting from the page's own palette takes away a red or blue left from an earlier
        // refresh when the caption now has no special colour.
        QPalette p = palette();
        if (h.color == TDaliCaptionColor::Red) p.setColor(QPalette::WindowText, Qt::red);
        else if (h.color == TDaliCaptionColor::Blue) p.setColor(QPalette::WindowText, Qt::blue);
        label->setPalette(p);
        QPalette lp = list->palette();
        lp.setColor(QPalette::Base, DaliChannelColor(h.listColor, palette()));
        list->setPalette(lp);
        add->setVisible(online_);
        del->setVisible(online_);
        warning |= h.warning;
        row->show();
    }
    // This also hides the button again if GroupLabelDblClick had shown it and there is no warning.
    DebugAssignGtoDevBtn->setVisible(warning);
    const QString note = MultiLine(DaliChannelsNote(ac, ChannelDA, lng_));
    ChannelsNoteLabel->SetNote(note);
    ChannelsNoteLabel->setVisible(!note.isEmpty());
    // The button opens the group menu of G0: without an item there it would open an empty menu
    // (the note says why, and what to do instead).
    DebugAssignGtoDevBtn->setEnabled(DaliAssignButtonUsable(ac));
}

// Brings a list to the wanted rows with as little change as possible. If the lamps match row by
// row, only differing texts are replaced, which keeps the scroll position. Shown 3, 5 and wanted
// 3, 5 with a new text for 5 costs one setText; wanted 5, 3 makes the list be rebuilt.
void TDaliGroupsPage::FillList(QListWidget* list, const TDaliGroupList& wanted) {
    // Without the blocker, clearing and selecting would fire currentRowChanged, and so OnAction,
    // in the middle of a refill. The list's model is a separate object and keeps signalling, so
    // the view still repaints.
    const QSignalBlocker block(list);
    bool same = list->count() == static_cast<int>(wanted.items.size());
    for (int i = 0; same && i < list->count(); ++i) same = list->item(i)->data(kLampRole).toInt() == wanted.items[static_cast<size_t>(i)].lamp;
    if (!same) {
        list->clear();
        for (const TDaliGroupItem& w : wanted.items) {
            auto* item = new QListWidgetItem(Q(w.text), list);
            item->setData(kLampRole, w.lamp);
        }
    } else {
        for (int i = 0; i < list->count(); ++i) {
            const QString text = Q(wanted.items[static_cast<size_t>(i)].text);
            if (list->item(i)->text() != text) list->item(i)->setText(text);
        }
    }
    // A wanted row of -1 leaves the list without a current row.
    if (list->currentRow() != wanted.selected) list->setCurrentRow(wanted.selected);
}

// The headers go first because they renew ChannelDA, by which the loop decides which channels to
// fill.
void TDaliGroupsPage::RefreshGroupLists() {
    RefreshChannelHeaders(false);
    if (!engine_) return;
    for (int32_t n = kDaliUnassignedList; n < kDaliGroupChannels; ++n) {
        QListWidget* list = nullptr;
        QLabel* label = nullptr;
        QPushButton* add = nullptr;
        QPushButton* del = nullptr;
        SelectGroupControls(n, list, label, add, del);
        // The unassigned list has index -1, so n is tested before it is used as an index. A
        // channel with address 0 has nothing to list.
        if (n >= 0 && ChannelDA[static_cast<size_t>(n)] == 0) continue;
        // Serves as input and output: the present rows and selection go in, and FillList then
        // applies what DaliRefreshGroupList left in it.
        TDaliGroupList shown;
        for (int i = 0; i < list->count(); ++i)
            shown.items.push_back({list->item(i)->data(kLampRole).toInt(), list->item(i)->text().toStdString()});
        shown.selected = list->currentRow();
        DaliRefreshGroupList(*engine_, ChannelDA, n, shown);
        FillList(list, shown);
    }
    if (OnListsRefreshed) OnListsRefreshed();
}

// Needs a current item in the list, which UpdateShortPanel has checked. The item's rectangle is in
// viewport coordinates and is mapped to the page. With a right edge of 199 and a panel 90 wide,
// the panel starts at x = 109 of the viewport and ends at the row's right end.
void TDaliGroupsPage::PlaceShortPanel(QListWidget* list) {
    const QRect row = list->visualItemRect(list->currentItem());
    const int h = row.height();
    for (QToolButton* b : {ShortOnBtn, ShortOffBtn, ShortBlinkBtn, ShortPopupBtn}) b->setFixedHeight(h);
    // The button heights must be set before this, so that the panel takes its size from them.
    ShortPanel->adjustSize();
    const QPoint at = list->viewport()->mapTo(this, QPoint(row.right() - ShortPanel->width(), row.top()));
    if (ShortPanel->pos() != at) ShortPanel->move(at);
    ShortPanel->raise();
}

// Picks the list with the focus, or else the one last used: a click on a panel button takes the
// focus away from the list, but the panel must go on serving its lamp. With no engine, or with
// AState above 1, no new tags are placed on the panel and the add and remove buttons are disabled.
void TDaliGroupsPage::UpdateShortPanel() {
    QListWidget* list = nullptr;
    for (QListWidget* l : {GroupXList, GroupLists[0], GroupLists[1], GroupLists[2], GroupLists[3]})
        if (l->hasFocus()) list = l;
    if (!list) list = ListOfTag(shortListTag_);
    const bool idle = engine_ && engine_->AState <= 1;
    bool placed = false;
    if (idle && online_ && list && list->isVisible() && list->currentItem()) {
        // Items just filled in are laid out later: the row has no place before that.
        if (list->visualItemRect(list->currentItem()).isEmpty()) list->doItemsLayout();
        const QRect row = list->visualItemRect(list->currentItem());
        const TDaliLamp* lamp = engine_->Lamp(SelectedLamp(list));
        // A selected row scrolled out of view gets no panel, since it would hang outside the list.
        if (lamp && list->viewport()->rect().intersects(row)) {
            const TDaliShortTags t = DaliShortTags(*lamp);
            SetControlTag(ShortOnBtn, t.on);
            SetControlTag(ShortOffBtn, t.off);
            SetControlTag(ShortBlinkBtn, t.blink);
            SetControlTag(ShortPopupBtn, t.popup);
            shortListTag_ = ControlTag(list);
            PlaceShortPanel(list);
            placed = true;
        }
    }
    // The lamp selected in the unassigned list serves the add buttons of all channels, while each
    // remove button looks at the selection of its own list. So one free lamp can arm several add
    // buttons at once.
    const TDaliLamp* free = idle ? engine_->Lamp(SelectedLamp(GroupXList)) : nullptr;
    for (int32_t d = 0; d < kDaliGroupChannels; ++d) {
        const uint32_t da = ChannelDA[static_cast<size_t>(d)];
        const TDaliLamp* own = idle ? engine_->Lamp(SelectedLamp(GroupLists[static_cast<size_t>(d)])) : nullptr;
        SetArmed(GroupAddButtons[static_cast<size_t>(d)], free && online_ ? DaliAddButtonTag(*free, da) : 0);
        SetArmed(GroupDelButtons[static_cast<size_t>(d)], own && online_ ? DaliRemoveButtonTag(*own, da) : 0);
    }
    // The panel stays while ON or OFF has the focus, even if it was not placed now, because hiding
    // a focused button would push the focus elsewhere. It then keeps its earlier position and
    // tags.
    ShortPanel->setVisible(placed || ShortOnBtn->hasFocus() || ShortOffBtn->hasFocus());
}

// The popup button's tag is a lamp index and the next three carry a command for RCFLASHCmd; a
// button not recognised here is an add or remove button. The lists are refilled only if
// DaliGroupButtonCmd reports true.
void TDaliGroupsPage::ShortBtnClick(QWidget* button) {
    if (!engine_) return;
    const int32_t tag = ControlTag(button);
    if (button == ShortPopupBtn) {
        OpenLampMenu(tag, button->mapToGlobal(QPoint(0, button->height())));
    } else if (button == ShortOnBtn || button == ShortOffBtn || button == ShortBlinkBtn) {
        engine_->RCFLASHCmd(tag, 0);
    } else if (DaliGroupButtonCmd(*engine_, tag)) {
        RefreshGroupLists();
    }
    // QMenu::popup returns at once, so after the popup button this runs while the menu is still
    // open.
    if (OnAction) OnAction();
}

// Only numbers from 0 up to, but not including, kDaliLampGroup0 are commanded; this also drops the
// -1 of an empty selection.
void TDaliGroupsPage::GroupListDblClick(QListWidget* list) {
    const int32_t lamp = SelectedLamp(list);
    if (!engine_ || lamp < 0 || lamp >= kDaliLampGroup0) return;
    engine_->LampConfigCmd(lamp, 0x06000000);
    AfterChange();
}

void TDaliGroupsPage::OpenLampMenu(int32_t lampIndex, const QPoint& at) {
    if (!engine_ || lampIndex < 0 || lampIndex >= kDaliLampGroup0) return;
    LampPopupMenuPopup(lampIndex);
    LampPopupMenu->popup(at);
}

namespace {

// Builds the menu tree recursively. An entry with children becomes a submenu and gets no click
// handler; a leaf calls onClick with its word. The word is copied into the lambda because the item
// list is a temporary that is gone by the time of the click.
void AddMenuItems(QMenu* menu, const std::vector<TDaliMenuItem>& items, const std::function<void(uint32_t)>& onClick) {
    for (const TDaliMenuItem& item : items) {
        QAction* action = nullptr;
        if (!item.items.empty()) {
            QMenu* sub = menu->addMenu(Q(item.caption));
            sub->setObjectName(Q(item.name));
            AddMenuItems(sub, item.items, onClick);
            action = sub->menuAction();
        } else {
            action = menu->addAction(Q(item.caption));
            const uint32_t word = item.word;
            QObject::connect(action, &QAction::triggered, menu, [onClick, word] { onClick(word); });
        }
        action->setObjectName(Q(item.name));
        action->setData(item.word);
        action->setVisible(item.visible);
        action->setEnabled(item.enabled);
        // Must come before setChecked, which has no effect on an action that is not checkable.
        action->setCheckable(item.checkable);
        action->setChecked(item.checked);
    }
}

}  // namespace

void TDaliGroupsPage::LampPopupMenuPopup(int32_t lampIndex) {
    LampPopupMenu->clear();
    // clear() removes the actions, but submenus are child objects and would pile up with each
    // opening. Only direct children are deleted, since deeper submenus go with their parents.
    for (QMenu* old : LampPopupMenu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) delete old;
    // The items carry only a command word, so the lamp is remembered here for LampPopupClick.
    menuLamp_ = lampIndex;
    if (!engine_) return;
    AddMenuItems(LampPopupMenu, DaliLampMenu(*engine_, lampIndex, DbgFcnOn()), [this](uint32_t word) { LampPopupClick(word); });
}

void TDaliGroupsPage::LampPopupClick(uint32_t word) {
    if (!engine_ || !DaliLampMenuClick(*engine_, menuLamp_, word, DbgFcnOn())) return;
    AfterChange();
}

// Here an item's word is the channel number, and the group is remembered in menuGroup_ until the
// click. Without an engine the menu stays empty.
void TDaliGroupsPage::GroupPopupMenuPopup(int32_t group) {
    GroupPopupMenu->clear();
    menuGroup_ = group;
    if (!engine_) return;
    for (const TDaliMenuItem& item : DaliGroupMenu(*engine_->DaliACMB2, group)) {
        QAction* action = GroupPopupMenu->addAction(Q(item.caption));
        action->setObjectName(Q(item.name));
        action->setVisible(item.visible);
        action->setEnabled(item.enabled);
        const auto d = static_cast<int32_t>(item.word);
        connect(action, &QAction::triggered, this, [this, d] { GroupPopupDDxAssignClick(d); });
    }
}

// A refused assignment ends here with nothing redrawn. Once it has succeeded it stands, whatever
// the answer to the question about the following groups; only mrYes assigns those too.
void TDaliGroupsPage::GroupPopupDDxAssignClick(int32_t channel) {
    if (!engine_) return;
    TDALIAC& ac = *engine_->DaliACMB2;
    if (!DaliAssignGroup(ac, channel, menuGroup_)) return;
    if (DaliAskFollowingGroups(ac, channel)) {
        const int answer = Ctx().messagePort().ShowMessage(MessageRequestFromFlags(
            DaliFollowingGroupsQuestion(ac, menuGroup_), window()->windowTitle().toStdString(), MB_YESNO | MB_ICONQUESTION));
        if (answer == mrYes) DaliAssignFollowingGroups(ac, menuGroup_);
    }
    AfterChange();
}

// The menu is built for group 0 on each click, so its items match the present assignment.
void TDaliGroupsPage::DebugAssignGtoDevBtnClick() {
    GroupPopupMenuPopup(0);
    GroupPopupMenu->popup(DebugAssignGtoDevBtn->mapToGlobal(QPoint(0, DebugAssignGtoDevBtn->height())));
}

// Shows the assign button without a warning if the channel's group may be changed. The group is
// counted from the default of channel 0: with a default of 4, channel 2 asks about group 6.
void TDaliGroupsPage::GroupLabelDblClick(int32_t channel) {
    if (!engine_) return;
    const TDALIAC& ac = *engine_->DaliACMB2;
    if (ac.ChangeAssignedGroupAvailable(channel + ac.DefaultAssignedGroup(0, false), true)) DebugAssignGtoDevBtn->show();
}

// The lists come first, so that the owner's refresh in OnAction sees the new rows. FillList keeps
// the lists silent, which makes the explicit call necessary.
void TDaliGroupsPage::AfterChange() {
    RefreshGroupLists();
    if (OnAction) OnAction();
}

// Only observes and passes the event on. Reaching a list with the Tab key fires no row or click
// signal, so the focus event records which list the panel serves.
bool TDaliGroupsPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (QListWidget* l : {GroupXList, GroupLists[0], GroupLists[1], GroupLists[2], GroupLists[3]})
            if (watched == l) shortListTag_ = ControlTag(l);
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        for (int32_t d = 0; d < kDaliGroupChannels; ++d)
            if (watched == GroupLabels[static_cast<size_t>(d)]) GroupLabelDblClick(d);
    }
    return QWidget::eventFilter(watched, event);
}

// The rows move with the new size and the panel's place no longer fits; it stays hidden until the
// next UpdateShortPanel.
void TDaliGroupsPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ShortPanel->hide();
}
