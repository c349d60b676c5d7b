/*
 * Finds the planned device that already holds a real ID and builds the messages that name it,
 * filling text placeholders with six-digit IDs and labels.
 */
#include "core/workspace/real_id_holder.h"

#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/text_helpers.h"

TTOLKElement* RealIDHolder(const TTOLKElements& list, int32_t realID, const TTOLKElement* except) {
    // Without this guard, asking for 0 would find a device whose RealID() is 0.
    if (realID <= 0) return nullptr;
    // Walks the list in order and returns the first match; devices with Platny unset do not hold
    // an ID any more.
    for (TTOLKElement* e = list.FirstElement(); e; e = e->Dalsi.get())
        if (e != except && e->Platny && e->RealID() == realID) return e;
    return nullptr;
}

namespace {

// A device as the messages name it: its ID and, when it has one, its label.
std::string IdAndLabel(TTOLKElement& device) {
    // The mask keeps the low 24 bits, which is six hex digits.
    std::string text = IntToHexStrAnsi(static_cast<uint32_t>(device.ID) & 0xFFFFFF, 6);
    if (const std::string label = device.Nazev(-1, false, false, false); !label.empty()) text += " " + label;
    return text;
}

std::string FillHeld(const char* key, int32_t realID, TTOLKElement& holder) {
    const std::string text = StrReplace(LngText(nullptr, key), "%i",
                                        IntToHexStrAnsi(static_cast<uint32_t>(realID) & 0xFFFFFF, 6), true);
    return StrReplace(text, "%n", IdAndLabel(holder), true);
}

}  // namespace

std::string RealIDHeldText(int32_t realID, TTOLKElement& holder) {
    return FillHeld("PopupMenu/PMVDRealIDHeld", realID, holder);
}

// Fills the holder's placeholders first, then %d with the new device and %m with the caption of a
// menu item.
std::string RealIDHeldNewDeviceText(int32_t realID, TTOLKElement& holder, TTOLKElement& made) {
    const std::string text = StrReplace(FillHeld("VirtualDevice/RealIDHeld", realID, holder), "%d", IdAndLabel(made), true);
    return StrReplace(text, "%m", LngText(nullptr, "PopupMenu/PMCopyTools"), true);
}
