#include "core/workspace/real_id_holder.h"

#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/text_helpers.h"

TTOLKElement* RealIDHolder(const TTOLKElements& list, int32_t realID, const TTOLKElement* except) {
    if (realID <= 0) return nullptr;
    for (TTOLKElement* e = list.FirstElement(); e; e = e->Dalsi.get())
        if (e != except && e->Platny && e->RealID() == realID) return e;
    return nullptr;
}

std::string RealIDHeldText(int32_t realID, TTOLKElement& holder) {
    std::string name = IntToHexStrAnsi(static_cast<uint32_t>(holder.ID) & 0xFFFFFF, 6);
    if (const std::string label = holder.Nazev(-1, false, false, false); !label.empty()) name += " " + label;
    std::string text = LngText(nullptr, "PopupMenu/PMVDRealIDHeld");
    text = StrReplace(text, "%i", IntToHexStrAnsi(static_cast<uint32_t>(realID) & 0xFFFFFF, 6), true);
    return StrReplace(text, "%n", name, true);
}
