/*
 * Builds the links view's context menu once and readies it again for each opening. The constructor
 * creates the items and records them in entries_, the list that Prepare walks to set captions,
 * visibility and enabled state and that Item searches. A choice leaves the menu through a
 * callback: OnAction with the action bit, OnToggle with a record flag or OnLocal with a block ID.
 * The owner sets the callbacks and calls Prepare before showing the menu.
 */
#include "gui/main/links_popup_menu.h"

#include "core/model/language.h"
#include "core/model/link_action_rules.h"
#include "core/model/link_record.h"

namespace {

constexpr uint32_t kLocalBlock0 = 0x40000;  // the ID of local function block 0

QString Lng(const char* key) { return QString::fromStdString(LngText(nullptr, key)); }

// Splits the items in two: Add gives these a check mark and OnToggle, and Prepare exempts them
// from actionsConnected.
bool IsToggle(TLinksPopupItem item) {
    return item == TLinksPopupItem::Enabled || item == TLinksPopupItem::Locked || item == TLinksPopupItem::Ack;
}

}  // namespace

TLinksPopupMenu::TLinksPopupMenu(QWidget* parent) : QMenu(parent) {
    setObjectName("VazbyPopupMenu");
    using I = TLinksPopupItem;
    Add(*this, I::New, "mnuVazbyNova", "ControlTab/NewButton", lafNewTx);
    // The null key keeps this fixed caption, as Prepare sets texts only for entries with a key.
    Add(*this, I::Insert, "mnuVazbyVlozit", nullptr, 0)->setText("vlozit");
    Add(*this, I::AddOutput, "mnuVazbyPridatVystup", "ControlTab/AddOutputButton", lafAddCh);
    Add(*this, I::Edit, "mnuVazbyEdit", "ControlTab/EditButton", lafEdit);
    Add(*this, I::Delete, "mnuVazbySmazat", "ControlTab/DeleteButton", lafDel);
    settings_ = addMenu(QString());
    settings_->setObjectName("mnuVazbySettingsMenu");
    // A submenu is entered through its menuAction, so Prepare can caption and hide it like a plain
    // item.
    entries_.push_back({I::Settings, settings_->menuAction(), "Base/Control/SensSettings/Title"});
    settings_->menuAction()->setObjectName("mnuVazbySettings");
    Add(*settings_, I::Enabled, "mnuVazbyEnabled", "Base/Control/SensSettings/Enabled", 0);
    Add(*settings_, I::Locked, "mnuVazbyLock", "Base/Control/SensSettings/Locked", 0);
    Add(*settings_, I::Ack, "mnuVazbyAck", "Base/Control/SensSettings/ACK", 0);
    addSeparator();
    Add(*this, I::Clone, "mnuVazbyKlonovat", "ControlTab/CloneButton", lafClone);
    Add(*this, I::Copy, "mnuVazbyKopirovat", "ControlTab/CopyAndReplaceButton", lafCopy);
    Add(*this, I::Move, "mnuVazbyPresunout", "ControlTab/ReplaceOutputButton", lafMove);
    Add(*this, I::Replace, "mnuVazbyNahradit", "ControlTab/ReplaceButton", lafReplace);
    addSeparator();
    Add(*this, I::NewRetr, "mnuVazbyNovaRetr", "ControlTab/NewRetrButton", lafRetr);
    Add(*this, I::NewPri, "mnuVazbyNovaPri", "ControlTab/NewPriButton", lafPR);
    local_ = addMenu(QString());
    local_->setObjectName("mnuVazbyNovaLFBMenu");
    local_->menuAction()->setObjectName("mnuVazbyNovaLFB");
    entries_.push_back({I::NewLocal, local_->menuAction(), "ControlTab/NewLocalButton"});
    QAction* lfb0 = local_->addAction(QString());
    lfb0->setObjectName("mnuVazbyNovaLFB0");
    lfb0->setData(kLocalBlock0);
    // Calling an empty std::function throws, so each callback is tested before use.
    connect(lfb0, &QAction::triggered, this, [this] {
        if (OnLocal) OnLocal(kLocalBlock0);
    });
    addSeparator();
    Add(*this, I::MoveUp, "mnuVazbyPosunNahoru", "ControlTab/MoveUpButton", lafMoveUp);
    Add(*this, I::MoveDown, "mnuVazbyPosunDolu", "ControlTab/MoveDownButton", lafMoveDown);
    // Nothing is reachable before the first opening decides it.
    Prepare(0, nullptr, false);
}

// Creates an item, enters it in entries_ and wires its signal. Toggles report their record flag,
// other items their tag; a non-toggle with tag 0 gets no handler. The caption stays empty until
// Prepare fills it.
QAction* TLinksPopupMenu::Add(QMenu& menu, TLinksPopupItem item, const char* name, const char* key, uint32_t tag) {
    QAction* a = menu.addAction(QString());
    a->setObjectName(name);
    a->setData(tag);
    entries_.push_back({item, a, key});
    if (IsToggle(item)) {
        a->setCheckable(true);
        const TLinksRecordFlag flag = item == TLinksPopupItem::Enabled  ? TLinksRecordFlag::Enabled
                                      : item == TLinksPopupItem::Locked ? TLinksRecordFlag::Locked
                                                                        : TLinksRecordFlag::Ack;
        connect(a, &QAction::triggered, this, [this, flag] {
            if (OnToggle) OnToggle(flag);
        });
    } else if (tag > 0) {
        connect(a, &QAction::triggered, this, [this, tag] {
            if (OnAction) OnAction(tag);
        });
    }
    return a;
}

// Null for an item that was not entered. Prepare uses the results for Clone and the toggles
// untested, so the constructor must have added those first.
QAction* TLinksPopupMenu::Item(TLinksPopupItem item) const {
    for (const TEntry& e : entries_)
        if (e.item == item) return e.action;
    return nullptr;
}

void TLinksPopupMenu::Prepare(int32_t tag, const TTOLKTxRec* record, bool actionsConnected) {
    tag_ = tag;
    for (const TEntry& e : entries_) {
        if (e.key) e.action->setText(Lng(e.key));
        e.action->setVisible(VazbyPopupItemVisible(e.item, tag, record));
        // The toggles change the record here; every other item runs a link action.
        if (!IsToggle(e.item) && e.item != TLinksPopupItem::Settings) e.action->setEnabled(actionsConnected);
    }
    // Must follow the loop, which has just put the ordinary clone caption back and would overwrite
    // this one.
    if (tag & lafInOutMulti) Item(TLinksPopupItem::Clone)->setText(Lng("ControlTab/GroupCloneButton"));
    // The block entries are not in entries_, so the loop above does not reach them.
    for (QAction* lfb : local_->actions()) {
        lfb->setText(Lng("Base/SensLFB/LFB0000/Name"));
        lfb->setEnabled(actionsConnected);
    }
    // Without the edit bit or without a record the check marks are cleared. setChecked does not
    // emit triggered, so OnToggle is not called from here.
    const bool edit = (tag & lafEdit) != 0 && record;
    Item(TLinksPopupItem::Enabled)->setChecked(edit && record->GetEnabled());
    Item(TLinksPopupItem::Locked)->setChecked(edit && record->GetLocked());
    Item(TLinksPopupItem::Ack)->setChecked(edit && record->GetAck());
}
