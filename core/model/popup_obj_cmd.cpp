/*
 * Keeps a table of captions and commands: AddCmd fills the slots from 0 up, MenuItemUpdate shows
 * or hides the menu item of a slot, and CmdProcess sends the chosen slot's command to an object.
 */
#include "core/model/popup_obj_cmd.h"

#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/platform/code_page.h"

void TTOLKPopupObjCmd::Clear() { *this = TTOLKPopupObjCmd{}; }

int32_t TTOLKPopupObjCmd::AddCmd(const std::string& nCmdTitle, const std::string& nCmd, TTOLKObject* /*nObject*/) {
    // CmdCount is a public field, so a negative value is refused before it becomes an array index.
    if (CmdCount < 0 || CmdCount >= kMaxCmd) return -1;
    const auto i = static_cast<size_t>(CmdCount);
    CmdTitle[i] = nCmdTitle;
    Cmd[i] = nCmd;
    return CmdCount++;
}

void TTOLKPopupObjCmd::MenuItemUpdate(IPopupMenuItem& aItem, int32_t aItemIndex) const {
    if (!Holds(aItemIndex)) {
        aItem.SetVisible(false);
        return;
    }
    aItem.SetCaption(CmdTitle[static_cast<size_t>(aItemIndex)]);
    aItem.SetVisible(true);
}

void TTOLKPopupObjCmd::CmdProcess(int32_t aItemIndex, TTOLKObject* PopupObject) const {
    if (!PopupObject || !Holds(aItemIndex)) return;
    const std::string& text = Cmd[static_cast<size_t>(aItemIndex)];
    if (text.empty()) return;
    PopupObject->CmdForObject(Utf8ToCodePage(text, Ctx().ansiCodePage), cfoSINGLEtx);
}
