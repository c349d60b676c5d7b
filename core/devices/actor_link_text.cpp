/*
 * Builds the grid text of a link record, letting the base element answer first and adding the
 * family's own wording only where the base returns a negative result.
 */
#include "core/devices/actor_link_text.h"

#include "core/devices/actor_new_link.h"
#include "core/model/element.h"
#include "core/model/link_record.h"
#include "core/model/object.h"

namespace {

constexpr int32_t kOutputMaskByte = 7;

std::string InputText(TTOLKElement& owner, TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ) {
    if (!SnimacOBJ) return owner.TTOLKElement::DejVstupPopis(nullptr, Snimac);
    TTOLKElement* transmitter = SnimacOBJ->Parent ? SnimacOBJ->Parent : &owner;
    return transmitter->DejVstupPopis(SnimacOBJ, Snimac);
}

}  // namespace

int32_t ActorLinkText(TTOLKElement& owner, TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                      std::string& PopisFunkce, const TActorFunctionText& functionText) {
    // The qualified call bypasses the family's override, which would otherwise lead back here.
    const int32_t base = owner.TTOLKElement::DejSnimac(Snimac, SnimacOBJ, Kanal, PopisFunkce);
    if (base >= 0 || !Snimac) return base;
    PopisFunkce = InputText(owner, Snimac, SnimacOBJ) + " -> ";
    if (functionText) PopisFunkce += functionText(*Snimac);
    if (!Kanal) return 0;
    // With byte 7 at 0x05, channel index 2 matches and returns 3. An index above 7 has no bit and
    // never matches.
    return Snimac->GetRecData(kOutputMaskByte, 0xFF) & static_cast<uint32_t>(OutputChannelBit(*Kanal))
               ? Kanal->Index + 1
               : base;
}
