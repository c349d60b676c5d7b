#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TSettingMap;
class TTOLKElement;
class TTOLKObject;
struct TTOLKMem;

// A change made to settings of a found device that were never read from it (a memory, or a
// channel's configuration). The bytes it was made on are the program's, not the device's: written
// whole they would put the program's defaults over the device's own settings. So a write leaves
// such a change alone, and the read that comes later meets it: it takes the device's bytes and
// lays over them, setting by setting, only the settings the change changed.
struct TUnreadChange {
    // The bytes as they were before the change, kept when a setup opened on settings never read;
    // empty when none were kept (the change came another way, or the project was opened since).
    std::vector<uint8_t> base;
    // The bytes as the change left them, held aside while the read that meets it runs.
    std::vector<uint8_t> made;
    // The settings are the user's plan, moved onto the device from a planned one: written whole.
    bool plan = false;
    // The read could not lay the change over the device's bytes: it stays held back until the
    // user reads the device (which drops it, when the user agrees) or its settings are read.
    bool unmet = false;
    // The setup loaded a preset into the bytes (a meter template), which sets each setting it
    // holds whatever the bytes held before: the class lays those settings as the change's, also
    // where the bytes it was made on held them already.
    bool preset = false;
    // The setup wrote into these bytes what it read from another channel of the device (an
    // input's dialog applied to the inputs after it): the index of the channel the dialog was
    // opened on, -1 for none. The change was then made on that channel's bytes (`base`), and the
    // class lays it over that channel's bytes as the device holds them.
    int32_t from = -1;
    // Bits the setup set as it set another setting the user changed (a mode that knows no such
    // reaction clears it), whatever they held; the class lays them as the change left them where
    // the device's own settings make the setup set them too, also where the bytes the change was
    // made on held that already. Empty for none.
    std::vector<uint8_t> forced;
    // A value one control of the setup writes into every channel where it applies (the one
    // watchdog list of all the relay's channels), chosen with this change: the class lays it
    // wherever the device's channel has that setting, also where the bytes the change was made
    // on did not. Nothing where none was chosen.
    std::optional<int64_t> shared;
    // The device's bytes the read that met the change laid it over, or could not (the channel's
    // own, or those of the channel its setup read from), kept while the device's other channels
    // are met: a change written from this channel is laid over them as well.
    std::vector<uint8_t> laidOver;

    // Read or written: the bytes are the device's now.
    void Forget() { *this = TUnreadChange{}; }
    // The read that was to meet the change failed: the change stays as made, held back, until
    // the device is read again (Reconnect) or the user has it read over.
    void GiveUp() {
        made.clear();
        laidOver.clear();
        unmet = true;
    }
};

// The setup set the bits of `mask` of a change made on settings never read (its bytes kept) as a
// consequence of another setting: the class's map lays them where the device's own settings make
// the setup set them too.
void ForceUnreadBits(TUnreadChange& change, const std::vector<uint8_t>& mask);

// What became of a change held aside when the device's bytes it was to meet came.
enum class TUnreadMeeting {
    None,     // none was held aside: the bytes are the device's
    Same,     // laid over them, the change leaves the device's bytes as they are
    Differs,  // laid over them, the bytes differ from the device's in what the change changed
    GivenUp,  // it cannot be laid over them: the bytes are the change's again, held back
};

// The device's bytes just read (`bytes`) meet the change held aside for them: they become the
// device's with the change laid over them setting by setting (`settings`: where the device's class
// keeps them), and the change is forgotten; or, where that cannot be done (the lengths differ, or
// the change changed what no setting of the class holds), the change's own again, held back.
TUnreadMeeting MeetUnreadChange(TUnreadChange& change, std::vector<uint8_t>& bytes, const TSettingMap& settings);

// Where the device keeps its settings in memory `memId`: its class says, but for what every class
// keeps alike (the name memory's 32-byte label slots; the object memory's channel configurations,
// each where its class says, at its place in the image while the image's sizes are the ones the
// change was made on; `bytes`: the device's, just read).
TSettingMap SettingsOfMemory(const TTOLKElement& device, int32_t memId, const TUnreadChange& change,
                             const std::vector<uint8_t>& bytes);
// Where the channel's class keeps its settings in the channel's configuration.
TSettingMap SettingsOfConfig(const TTOLKObject& obj);

// The read that was to meet the change failed: the bytes are the change's again, held back
// (`laidNever`: the device's bytes can never take it, as they differ in length). False when none
// was held aside.
bool RestoreUnreadChange(TUnreadChange& change, std::vector<uint8_t>& bytes, bool laidNever = false);

// The memory was never read from the device (no read date, not read now).
bool MemNeverRead(const TTOLKMem& mem);
// The channel's configuration was never read: not taken from the device nor read now, and
// nothing of its device ever, or its bytes kept while it was not read (KeepUnreadBases).
bool ConfigNeverRead(const TTOLKObject& obj);

// Whether the session reads the settings to meet the change made on them, holding it aside
// (changed, or asked to be read again, with the bytes it was made on kept and nothing held aside
// yet; a change whose read failed only when asked to be read again). Then the change is held aside.
bool HoldAsideForRead(TUnreadChange& change, const std::vector<uint8_t>& bytes, int32_t state);

// A change of a memory (or a channel's configuration) that writes leave alone: changed or marked
// to write, never read from the device (or its read could not meet the change), and no plan.
bool MemChangeHeldBack(const TTOLKMem& mem);
bool ConfigChangeHeldBack(const TTOLKObject& obj);
// A found device with such a change (a planned device's settings are the user's plan).
bool HoldsUnreadChanges(const TTOLKElement& device);

// A change held back that the next read of the device lays over the device's own settings: the
// bytes it was made on are kept and no read has failed to lay it yet. A read keeps it (the read
// meets it) rather than overwriting it.
bool ReadLaysMemChange(const TTOLKMem& mem);
bool ReadLaysConfigChange(const TTOLKObject& obj);

// A change held back that a read of the device could not lay over its settings: what the device's
// settings hold of it is the change over the program's own bytes, and no read lays it any more.
bool MemChangeUnmet(const TTOLKMem& mem);
bool ConfigChangeUnmet(const TTOLKObject& obj);
// A found device with such a change.
bool HoldsUnmetChanges(const TTOLKElement& device);
// Which settings such changes were made to, for the user: "configuration memory, channel 2".
std::string HeldChangesText(const TTOLKElement& device);

// The device's first settings are about to be taken from it: a channel's change made on a
// configuration never read that no read can meet (no bytes were kept of what it was made on)
// stays held back, also once the device counts as read.
void HoldBackUnmetConfigs(TTOLKElement& device);
// Likewise a memory's change no read can meet (no bytes were kept of what it was made on): the
// device's settings are being read and this one's change is not laid over them.
void HoldBackUnmetMemories(TTOLKElement& device);

// While a setup is open on the device (TTOLKElement::SetupsOpen), a read of settings it shows and
// that were never read waits: the setup shows the program's bytes, and would write them over what
// such a read brought. Memory `memId` in `state`, or a channel's configuration in `state` (read
// requested, to read, or changed before its first read and to be read to lay the change).
// Reads of what it never read over (the DALI link table, scenes, diagnostics) go on.
bool SettingsReadWaits(const TTOLKElement& device, int32_t memId, int32_t state);
bool ConfigReadWaits(const TTOLKObject& obj, int32_t state);

// Keeps the bytes a setup is about to change, of a found device's memories and channel
// configurations that were never read and are not changed yet: the read that comes later then
// lays only the change over the device's own settings.
void KeepUnreadBases(TTOLKElement& device);
