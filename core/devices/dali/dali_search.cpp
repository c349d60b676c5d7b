// The commissioning engine's creation: the channel object, the driver information, the
// gateway model and the 81 lamp slots loaded from the element's cache (a short-address slot
// without cache entry from the gateway's gear table).
#include "core/devices/dali/dali_search.h"

#include "core/model/element.h"
#include "core/model/object.h"
#include "core/model/program_context.h"

namespace {
constexpr int32_t kTypeDimmer = 4;
constexpr int32_t kTypeDaliAC = 8;
constexpr int32_t kStateSavePerVar = 8704;
constexpr int32_t kStateIdle = 2;
constexpr uint32_t kIdleAge = 400000;
}  // namespace

// The gear table object has to exist before the lamp loop, which reads from it, and the channel
// object has to be found before the driver information is taken from its state.
TDALISEARCH::TDALISEARCH(TTOLKElement* nPrvek, bool nOnline) : Prvek(nPrvek), Online(nOnline) {
    SetDriverInfo(0, 0);
    DaliACMB2 = std::make_unique<TDALIAC>(Prvek);
    TDaliLamp* prev = nullptr;
    for (auto& lamp : Lamps) {
        lamp = std::make_unique<TDaliLamp>(prev);
        prev = lamp.get();
        if (lamp->LoadDataFromElement(Prvek) < 0 && lamp->index < kDaliLampGroup0) {
            DaliACMB2->LampMB2Sync(lamp.get(), -1);
            // A slot the element's cache does not know takes its data from the gear table when its
            // entry is not zero; slot 5 gets short address 11. Groups and GroupsRead start equal.
            if (lamp->MB2CGConfig != 0) {
                lamp->ShortAddr = static_cast<uint8_t>(lamp->index * 2 + 1);
                lamp->ConfigState = 3;
                lamp->Groups = lamp->GroupsRead = lamp->MB2CGC2Groups() << 8;
            }
        }
    }
    TTOLKObject* substitute = nullptr;
    for (TTOLKObject* o = Prvek ? Prvek->Objects.get() : nullptr; o; o = o->Next()) {
        const int32_t typ = o->DejTyp(true);
        // A dimmer object is a fallback: the first one is remembered, but the walk goes on and an
        // object of type 8 wins wherever it stands.
        if (typ == kTypeDimmer && !substitute) substitute = o;
        if (typ == kTypeDaliAC) {
            DaliACObject = o;
            break;
        }
    }
    if (!DaliACObject) DaliACObject = substitute;
    const auto* state = DaliACObject && DaliACObject->DejTyp(true) == kTypeDaliAC ? &DaliACObject->MemState : nullptr;
    // The state bytes count when the state was read, is longer than 5 bytes and has bit 0x10 of
    // byte 0 clear. Otherwise version 0x0400 with the record cache is assumed.
    if (state && DaliACObject->MemStateState == 8 && state->size() > 5 && !((*state)[0] & 0x10))
        SetDriverInfo(static_cast<uint32_t>((*state)[2]) << 8, (*state)[3]);
    else
        SetDriverInfo(0x0400, RCacheAvailable | kDaliDrvRCache);
    channelKnown_ = DaliACObject && DaliACObject->MemStateState == 8;
    LastRxTime = Ctx().clock().Now();
    AttemptsToCon = 0;
    StateAge = 0;
    // RCType starts as 0, so without bit 0x80 a call for kind 0 would return before clearing
    // anything.
    SetRCType(0x80, 0);
    RCFLASHInit();
    MB2ToLamps();
}

TDALISEARCH::~TDALISEARCH() {
    // Free from the last slot on, so each lamp unlinks from a living neighbour.
    for (auto it = Lamps.rbegin(); it != Lamps.rend(); ++it) it->reset();
}

void TDALISEARCH::FinishStep(bool checkPerVar) {
    NewRqDaliCmd = 0;
    // Lamps still marked as changed divert the engine to the saving state; the pending request is
    // dropped either way.
    if (checkPerVar && IsPerVarChanged()) {
        Progress(99, "Save Persistent Variables");
        AState = kStateSavePerVar;
        return;
    }
    Progress(100, " ");
    AState = kStateIdle;
    StateAge = kIdleAge;
}
