/*
 * Reads a dimmer channel's state and configuration images for the dialogs. Each function accepts a
 * null object, and the state readers check the image length before they touch a byte. DimmObjKind
 * packs what DimmLevelVoltText later unpacks, so the two must agree on the bit layout.
 */
#include "core/devices/dimm_objects.h"

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/object.h"

namespace {

constexpr int kStatusIdentification = 7;
constexpr size_t kStateBytesNeeded = 5;

// Reads byte 0 unchecked: callers test the size of the state image first.
bool Identifies(const TTOLKObject& o) { return (o.MemState[0] & 0x1F) == kStatusIdentification; }

}  // namespace

bool DimmObjIsColor(const TTOLKObject* Obj) {
    return Obj && Obj->GetCfgValue(0, 1, 0x7F, 0) == 4 && Obj->GetCfgValue(2, 1, 0x80, 0) != 0;
}

int DimmObjActLevel(const TTOLKObject* Obj) {
    if (!Obj || Obj->MemState.size() < kStateBytesNeeded) return 0;
    const std::vector<uint8_t>& s = Obj->MemState;
    if (!Identifies(*Obj)) return s[1];
    return (s[1] & 1) ? s[4] : s[3];
}

std::string DimmIdentStatusText(const TTOLKObject* Obj) {
    if (!Obj || Obj->MemState.size() < kStateBytesNeeded || !Identifies(*Obj)) return {};
    const LanguageDocument* doc = Obj->Parent ? Obj->Parent->lngSoubor : nullptr;
    return LngText(doc, "Dimm/State/Status7Ident") + " (" + LevelToPercentText(Obj->MemState[3]) + "/" +
           LevelToPercentText(Obj->MemState[4]) + ") ";
}

uint32_t DimmObjKind(const TTOLKObject* Obj, uint32_t Flags) {
    if (!Obj) return Flags;
    uint32_t kind = Flags | (static_cast<uint32_t>(Obj->DejTyp(true)) & 0xFF) << 24;
    // Joined without a shift, so the masked family code has to stand in bits 16-23 already.
    if (Obj->Parent) kind |= static_cast<uint32_t>(Obj->Parent->GetFC(0xFF0000));
    if (Obj->MemConfig.size() >= 4) kind |= static_cast<uint32_t>(Obj->MemConfig[2]) << 8;
    return kind;
}
