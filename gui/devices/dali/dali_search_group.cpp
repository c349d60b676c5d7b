/*
 * Builds the row of search buttons and the advance menu that repeats some of them, and reports a
 * choice through OnAction. The Tag ties it together: it is the action reported, it selects caption
 * and hint, it matches a menu item to its button, and it indexes the look in Apply. SetTexts may
 * change the Tags of three buttons and their menu items, so it should run before Apply, which
 * otherwise uses the Tags given at construction.
 */
#include "gui/devices/dali/dali_search_group.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <string>

#include "core/model/language.h"
#include "gui/common/control_tags.h"
#include "gui/common/multi_line.h"

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// The buttons' hints: what each does, and for unlock that the bus is locked until then.
const char* HintKey(int32_t tag) {
    switch (tag) {
    case dscLock: return "DALIConfig/SLockHint";
    case dscUnlock: return "DALIConfig/SUnlockHint";
    case dscStop: return "DALIConfig/StopHint";
    // Both short address actions share one hint.
    case dscShort:
    case dscShortRead: return "DALIConfig/SShortHint";
    case dscNew: return "DALIConfig/SNewHint";
    case dscReAddress: return "DALIConfig/SReAddressHint";
    case dscScan: return "DALIConfig/SScanHint";
    case dscClearAllAddr: return "DALIConfig/SClearAllAddrHint";
    case dscEraseLost: return "DALIConfig/RemoveLampsHint";
    case dscWrite: return "DALIConfig/WriteGroupChangesHint";
    case dscDiscard: return "DALIConfig/DiscardGroupChangesHint";
    // Actions without a hint, such as dscRepair, leave the tool tip untouched.
    default: return nullptr;
    }
}

}  // namespace

TDaliSearchGroup::TDaliSearchGroup(QWidget* parent) : QGroupBox(parent) {
    setObjectName("SearchGroup");
    body_ = new QVBoxLayout(this);
    // With every button hidden (the gateway out of reach) their row keeps its height, so the
    // panel below does not jump.
    auto* buttonRow = new QWidget(this);
    buttonRow->setObjectName("SearchButtonRow");
    auto* row = new QHBoxLayout(buttonRow);
    row->setContentsMargins(0, 0, 0, 0);
    body_->addWidget(buttonRow);
    // The write button stands where the first re-addressing button stands, the discard button
    // where the second does; repair, erase lost, unlock and lock share one place. Buttons of one
    // place are never shown together, so a hidden one leaves no gap.
    SearchSABtn = AddButton("SearchSABtn", dscShort);
    searchWritechangesBtn = AddButton("searchWritechangesBtn", dscWrite);
    SearchNewBtn = AddButton("SearchNewBtn", dscNew);
    SearchEraseChangesBtn = AddButton("SearchEraseChangesBtn", dscDiscard);
    SearchAllBtn = AddButton("SearchAllBtn", dscReAddress);
    SearchRepareGroupBtn = AddButton("SearchRepareGroupBtn", dscRepair);
    SearchEraseLostLampsBtn = AddButton("SearchEraseLostLampsBtn", dscEraseLost);
    SearchUnlockBtn = AddButton("SearchUnlockBtn", dscUnlock);
    SearchLockBtn = AddButton("SearchLockBtn", dscLock);
    SearchStopBtn = AddButton("SearchStopBtn", dscStop);
    SearchAdvanceBtn = AddButton("SearchAdvanceBtn", dscAdvance);
    // This caption is fixed; SetTexts passes over the advance button.
    SearchAdvanceBtn->setText(QStringLiteral("..."));
    // The buttons stand in the order of the AddButton calls above, so moving a call moves the
    // button.
    for (QPushButton* b : buttons_) row->addWidget(b);
    row->addStretch(1);
    // A button's size hint does not depend on its being shown, so it can hold the row's height
    // while the whole row is empty.
    buttonRow->setMinimumHeight(SearchStopBtn->sizeHint().height());

    SearchAdvancePopupMenu = new QMenu(this);
    SearchAdvancePopupMenu->setObjectName("SearchAdvancePopupMenu");
    searchSAmenu = AddItem(SearchAdvancePopupMenu, "searchSAmenu", dscShort);
    searchNewMenu = AddItem(SearchAdvancePopupMenu, "searchNewMenu", dscNew);
    SearchAllMenu = AddItem(SearchAdvancePopupMenu, "SearchAllMenu", dscReAddress);
    SearchAdvancePopupMenu->addSeparator();
    SearchLockMenu = AddItem(SearchAdvancePopupMenu, "SearchLockMenu", dscLock);
    SearchUnlockMenu = AddItem(SearchAdvancePopupMenu, "SearchUnlockMenu", dscUnlock);
    SearchEraseLostMenu = AddItem(SearchAdvancePopupMenu, "SearchEraseLostMenu", dscEraseLost);
    searchRepareGroupMenu = AddItem(SearchAdvancePopupMenu, "searchRepareGroupMenu", dscRepair);
    SearchBetaSubMenu = SearchAdvancePopupMenu->addMenu(QString());
    SearchBetaSubMenu->setObjectName("SearchBetaSubMenu");
    SearchBetaSubMenu->menuAction()->setObjectName("SearchBetaSubMenuItem");
    // This item is made without AddItem and so is not in items_: SetTexts and Apply do not touch
    // it, and its Tag is not used as an index into the look. It is offered or withheld with its
    // submenu.
    SearchReadDiagMenu = SearchBetaSubMenu->addAction(QStringLiteral("download diagnostic data"));
    SearchReadDiagMenu->setObjectName("SearchReadDiagMenu");
    SetControlTag(SearchReadDiagMenu, kDaliReadDiagTag);
    connect(SearchReadDiagMenu, &QAction::triggered, this, [this] {
        if (OnAction) OnAction(kDaliReadDiagTag);
    });
}

// The handler reads the Tag at the moment of the click instead of capturing the number, because
// SetTexts can give the button another action later. The button is also entered in buttons_, which
// SetTexts and Apply walk through.
QPushButton* TDaliSearchGroup::AddButton(const char* name, int32_t tag) {
    auto* button = new QPushButton(this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    SetControlTag(button, tag);
    connect(button, &QPushButton::clicked, this, [this, button] {
        if (OnAction) OnAction(ControlTag(button));
    });
    buttons_.push_back(button);
    return button;
}

// The item has no text until SetTexts copies the caption of the button with the same Tag. As with
// the buttons, its Tag is read when it is chosen.
QAction* TDaliSearchGroup::AddItem(QMenu* menu, const char* name, int32_t tag) {
    QAction* item = menu->addAction(QString());
    item->setObjectName(name);
    SetControlTag(item, tag);
    connect(item, &QAction::triggered, this, [this, item] {
        if (OnAction) OnAction(ControlTag(item));
    });
    items_.push_back(item);
    return item;
}

void TDaliSearchGroup::SetTexts(const LanguageDocument* lng, bool withAddressCache) {
    setTitle(Q(" " + LngText(lng, "DALIConfig/Search") + " "));
    const std::pair<QPushButton*, QAction*> variable[] = {
        {SearchSABtn, searchSAmenu}, {SearchNewBtn, searchNewMenu}, {SearchAllBtn, SearchAllMenu}};
    // The Tags come first, since captions, hints and the matching of menu items below all go by
    // them. Button and menu item of a slot get the same Tag, or the item would not find its
    // caption.
    for (int32_t slot = 0; slot < 3; ++slot) {
        const TDaliVariableButton v = DaliVariableButton(slot, withAddressCache);
        SetControlTag(variable[slot].first, v.tag);
        SetControlTag(variable[slot].second, v.tag);
    }
    for (QPushButton* b : buttons_) {
        const int32_t tag = ControlTag(b);
        if (tag == dscAdvance) continue;
        // An empty key means that the action has no fixed caption. The slots are then searched for
        // the one with this Tag, and the loop stops at the first key found.
        std::string key = DaliSearchCaptionKey(tag);
        for (int32_t slot = 0; slot < 3 && key.empty(); ++slot)
            if (DaliVariableButton(slot, withAddressCache).tag == tag) key = DaliVariableButton(slot, withAddressCache).captionKey;
        b->setText(Q(LngText(lng, key)));
        if (const char* hint = HintKey(tag)) b->setToolTip(WrappedHint(LngText(lng, hint)));
    }
    // The twins copy caption and Tag of their buttons.
    for (QAction* item : items_)
        for (QPushButton* b : buttons_)
            if (ControlTag(b) == ControlTag(item)) item->setText(b->text());
    SearchBetaSubMenu->setTitle(Q(LngText(lng, "DALIConfig/DeveloperMenu")));
    // Both values are kept so the owner can ask whether the texts are set and for which address
    // cache answer.
    textsSet_ = true;
    withAddressCache_ = withAddressCache;
}

void TDaliSearchGroup::Apply(const TDaliSearchLook& look) {
    for (QPushButton* b : buttons_) {
        const TDaliControlLook& l = look.buttons[static_cast<size_t>(ControlTag(b))];
        // The two flags are opposites, so being equal means that a change is due: hidden and
        // wanted visible, or shown and wanted hidden. isHidden tells the button's own state, while
        // isVisible would also be false whenever a parent is hidden.
        if (b->isHidden() == l.visible) b->setVisible(l.visible);
        if (b->isEnabled() != l.enabled) b->setEnabled(l.enabled);
    }
    for (QAction* item : items_) {
        const TDaliControlLook& l = look.menu[static_cast<size_t>(ControlTag(item))];
        item->setVisible(l.visible);
        item->setEnabled(l.enabled);
    }
}

void TDaliSearchGroup::ShowAdvanceMenu(bool developerItems) {
    // A submenu's entry in its parent menu is its menuAction, so hiding that removes the entry.
    SearchBetaSubMenu->menuAction()->setVisible(developerItems);
    // popup returns at once and does not wait for a choice; the choice arrives later through
    // OnAction.
    SearchAdvancePopupMenu->popup(SearchAdvanceBtn->mapToGlobal(SearchAdvanceBtn->rect().bottomLeft()));
}
