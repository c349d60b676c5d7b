#include "core/setup/cfg_rec_editor.h"

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/setup/cfg_rec_ui.h"

bool ShowCfgRecEditor(ICfgRecEditorPort& editor, TTOLKElement* nPrvek, TTOLKCfgRecord::Head& CfgRec, int32_t Mode,
                      int32_t RqFreeSize) {
    if (!nPrvek || !CfgRec) return false;
    if (Mode & crmLRxx) Mode |= crmEditCrv;
    return editor.ShowCfgRecEditor(nPrvek, CfgRec, Mode, RqFreeSize);
}

std::string CfgRecEditorRefusalKey(const TTOLKElement* nPrvek, const TTOLKCfgRecord::Head& CfgRec) {
    if (nPrvek && CfgRec) return {};
    // A memory the user changed here holds what is there, read or not.
    if (nPrvek && (nPrvek->MemConfig.State & (msRead | msChange)) == 0) return "Base/Config/CfgRec/NotReadHint";
    return "Base/Config/CfgRec/NoRecordsHint";
}

TTOLKCfgRecord* GetOrAddCfgRec(ICfgRecEditorPort& editor, TTOLKElement* Prvek, TTOLKCfgRecord::Head& FirstRec,
                               int32_t Mode, uint32_t RecType) {
    const auto type = static_cast<int32_t>(RecType & 0xFF);
    const auto index = static_cast<int32_t>((RecType >> 8) & 0xFF);
    if (TTOLKCfgRecord* found = TTOLKCfgRecord::GetRecOfIndex(FirstRec, type, index)) return found;
    if (!Prvek) return nullptr;
    const auto size = static_cast<int32_t>((RecType >> 16) & 0xFF);
    const auto headerLen = static_cast<int32_t>(RecType >> 24);
    const int32_t needed = headerLen == 0 ? 1 + (size - 2) + 1 : headerLen + size + 1;
    // A record no memory can hold is refused rather than asked for over and over.
    if (needed > TTOLKCfgRecord::kMaxRecLen || headerLen > TTOLKCfgRecord::kMaxHeaderLen) return nullptr;
    for (;;) {
        if (TTOLKCfgRecord* added = TTOLKCfgRecord::TryAddRec(FirstRec, RecType, Prvek->MemConfig.ByteCount()))
            return added;
        // An empty list has nothing the user could free.
        if (!FirstRec) return nullptr;
        MessageRequest ask;
        ask.caption = LngText(nullptr, "Base/Config/CfgRec/MemFullTitle");
        ask.text = LngText(nullptr, "Base/Config/CfgRec/MemFullCaption") + "\r" +
                   LngText(nullptr, "Base/Config/CfgRec/MemFullQuery");
        ask.icon = MessageIcon::Warning;
        ask.buttons = mbtYes | mbtNo;
        ask.defaultResult = mrNo;
        const int answer = Ctx().messagePort().ShowMessage(ask);
        if (answer != mrYes && answer != mrOk) return nullptr;
        // The mode's seven bits keep the request's low part for hosts that read them; the size
        // itself travels in full.
        const int32_t rqMode = (Mode & 0xFF0FFF) | (1 << crmWarningShift) | ((needed & 0x7F) << crmRqFreeSizeShift);
        ShowCfgRecEditor(editor, Prvek, FirstRec, rqMode, needed);
    }
}
