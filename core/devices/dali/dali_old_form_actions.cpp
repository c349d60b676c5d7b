/*
 * Translates engine state into button states, packs button Tags and acts on them, stores changed
 * lamp records and runs the timed close. A Tag from the Tag functions comes back through
 * DaliOldShortButton, which either edits the engine's wanted groups or passes the Tag on as a
 * command. Storing reloads each cache entry for comparison, so it depends on no change flag.
 */
#include "core/devices/dali/dali_old_form_actions.h"

#include <string>

#include "core/devices/dali/dali_lamp.h"
#include "core/devices/dali/dali_lamp_cache_text.h"
#include "core/devices/dali/dali_old_engine.h"
#include "core/model/element.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/workspace_port.h"
#include "core/platform/clock.h"
#include "core/platform/pump_port.h"

namespace {
constexpr int32_t kAddToGroup = 0x60;
constexpr int32_t kRemoveFromGroup = 0x70;
constexpr int32_t kRecallMax = 0x05;
constexpr uint32_t kReportWaitMs = 4000;
constexpr uint32_t kPauseMs = 1000;
constexpr uint32_t kPumpSliceMs = 10;
constexpr int32_t kObjDone = 8;

// Lamp 5 gives 0x0B. The mask holds the result within 0x01..0x7F, so bit 7, which marks groups and
// broadcast, stays clear.
int32_t LampByte(int32_t lamp) { return 2 * (lamp & 0x3F) + 1; }

// The record as the lamp cache would give it back.
bool SameAsStored(const TDaliOldLamp& lamp, const TDaliOldLamp& stored) {
    // The masks drop what a save and reload would drop, otherwise such a lamp would count as
    // changed each time. GroupsRead is compared because that is what gets saved; merely wanted
    // groups cause no write.
    return lamp.ShortAddr == stored.ShortAddr && (lamp.GroupsRead & 0xFFFF00) == stored.GroupsRead &&
           (lamp.State & 0x0F) == stored.State && DaliLampCacheText(lamp.Name, lamp.Values) == DaliLampCacheText(stored.Name, stored.Values);
}
}  // namespace

TDaliOldButtonStates DaliOldButtonStates(const TDaliOldEngine& engine) {
    TDaliOldButtonStates s;
    const bool pending = engine.AnyChangesPending();
    s.busy = engine.AState > TDaliOldEngine::kIdle;
    s.startVisible = !s.busy && !pending;
    s.stopVisible = s.busy;
    s.modesEnabled = !s.busy;
    s.modesVisible = !pending;
    s.changesVisible = !s.busy && pending;
    s.okEnabled = !pending;
    s.eraseLostVisible = !s.busy && engine.AnyLostLamps();
    return s;
}

// Lamp 5 and group 3 give 0x0B63 here and 0x0B73 for the removal.
int32_t DaliOldAddTag(int32_t lamp, int32_t group) { return LampByte(lamp) << 8 | (kAddToGroup + (group & 0x0F)); }
int32_t DaliOldRemoveTag(int32_t lamp, int32_t group) { return LampByte(lamp) << 8 | (kRemoveFromGroup + (group & 0x0F)); }
int32_t DaliOldOnTag(int32_t lamp) { return (lamp & 0x3F) << 16 | LampByte(lamp) << 8 | kRecallMax; }
// Lamp 5 gives 0x050A00: bit 0 of 0x0B is cleared, which makes the low byte a level instead of a
// command. The matching ON Tag is 0x050B05.
int32_t DaliOldOffTag(int32_t lamp) { return (lamp & 0x3F) << 16 | (LampByte(lamp) & 0xFE) << 8; }

void DaliOldShortButton(TDaliOldEngine& engine, int32_t tag) {
    if (engine.AState > TDaliOldEngine::kIdle) return;
    const int32_t addr = (tag >> 8) & 0xFF;
    const int32_t code = tag & 0xFF;
    // Bit 0 must be tested too, since with an even address byte the same low byte would be a
    // level.
    if ((addr & 1) && code >= kAddToGroup && code < kRemoveFromGroup + 16) {
        // Group and broadcast bytes have bit 7 set and end here. For lamps, addr >> 1 undoes
        // LampByte: 0x0B gives lamp 5.
        if ((addr & 0x81) != 1) return;
        engine.SetLampGroup(addr >> 1, code & 0x0F, code < kRemoveFromGroup);
        return;
    }
    if (addr >= 0x80) return;  // the lamp buttons address lamps only
    engine.SendSingleCommand(tag);
}

int32_t DaliOldStoreChangedLamps(const TDaliOldEngine& engine) {
    if (!engine.Prvek) return 0;
    int32_t written = 0;
    for (int32_t n = 0; n < kDaliLampGroup0; ++n) {
        TDaliOldLamp stored;
        // Reset supplies the index that the cache key is built from, and leaves an empty record
        // when there is no entry, so an empty slot without an entry compares equal.
        stored.Reset(n);
        stored.LoadFromCache(*engine.Prvek);
        const TDaliOldLamp& lamp = *engine.Lamp(n);
        if (SameAsStored(lamp, stored)) continue;
        lamp.SaveToCache(*engine.Prvek);
        ++written;
    }
    // One notification after the loop covers all entries written or deleted.
    if (written > 0) Ctx().workspacePort().NotifyProjectChanged(engine.Prvek->ID);
    return written;
}

void DaliOldCloseSequence(TDaliOldEngine& engine) {
    TTOLKObject* first = engine.Prvek ? engine.Prvek->Objects.get() : nullptr;
    if (!engine.Online || !first) return;
    engine.ShowProgress(0, 0, ".", 100);
    const int32_t pauses = engine.SendCloseStateReport();
    const uint32_t start = Ctx().clock().TickMs();
    bool taken = first->MemStateState == kObjDone;
    while (!taken && TickElapsed(Ctx().clock().TickMs(), start) < kReportWaitMs) {
        // Waiting in short pump slices keeps the program running, so the object's state can change
        // during the wait.
        Ctx().pumpPort().PumpFor(kPumpSliceMs);
        taken = first->MemStateState == kObjDone;
    }
    // A timeout does not end the sequence: the bar gets -10 instead of 10 and the pauses still
    // follow.
    engine.ShowProgress(taken ? 10 : -10, 0, "..", 100);
    static const char* const kDots[] = {"...", "....", "....."};
    for (int32_t i = 0; i < pauses; ++i) {
        Ctx().pumpPort().PumpFor(kPauseMs);
        // The first three pauses show 30, 50 and 70; later ones have no text in kDots and leave
        // the bar alone.
        if (i < 3) engine.ShowProgress(30 + 20 * i, 0, kDots[i], 100);
    }
    engine.ShowProgress(100, 0, "......", 100);
}
