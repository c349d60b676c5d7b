#pragma once
#include <cstdint>

class TDaliOldEngine;

// What the older DALI dialog decides from its engine besides drawing: which buttons an installer
// may use now, what a group or lamp button does, what OK stores and how the dialog closes.

struct TDaliOldButtonStates {
    bool busy = false;
    bool startVisible = false;
    bool stopVisible = false;
    bool modesEnabled = false;
    bool modesVisible = false;
    // Write and Discard of pending group changes.
    bool changesVisible = false;
    bool okEnabled = false;
    bool eraseLostVisible = false;
};
TDaliOldButtonStates DaliOldButtonStates(const TDaliOldEngine& engine);

// The Tags of the group and lamp buttons: the lamp's address byte in bits 8-15 and the DALI
// command in bits 0-7 (ADD TO / REMOVE FROM GROUP g, RECALL MAX LEVEL); OFF is a direct level 0
// to the address byte with bit 0 cleared, the lamp number above bit 16 tells which lamp.
int32_t DaliOldAddTag(int32_t lamp, int32_t group);
int32_t DaliOldRemoveTag(int32_t lamp, int32_t group);
int32_t DaliOldOnTag(int32_t lamp);
int32_t DaliOldOffTag(int32_t lamp);

// A group button changes only the lamp's wanted groups (nothing is sent); ON and OFF go to the
// gateway as a single command. Nothing while the engine is busy or for a Tag of no lamp.
void DaliOldShortButton(TDaliOldEngine& engine, int32_t tag);

// OK: each lamp 0..63 whose record differs from its entry in the element's lamp cache is stored;
// an unchanged lamp's entry is left as it stands (the newer dialog's bits in it stay). How many
// entries were written or deleted; when any, the project is told it changed.
int32_t DaliOldStoreChangedLamps(const TDaliOldEngine& engine);

// The close while online: the state report goes to the driver and the dialog waits through the
// program's pump until the first object took it (at most 4 s); a configuration of version 0x0107
// or later then gets four pauses of 1 s. The engine's bar shows the way. Nothing offline.
void DaliOldCloseSequence(TDaliOldEngine& engine);
