#pragma once
#include <cstdint>
#include <string>

class TTOLKObject;

// What the dimmer dialogs read of a dimmer channel object. A channel's state image: byte 0
// bits 0-4 the channel status (7 = identification running), byte 1 the current level (during
// identification bit 0 tells which of the two levels in bytes 3 and 4 is on).

// Whether the channel sets a colour temperature (object type 4 with configuration byte 2 bit 7).
bool DimmObjIsColor(const TTOLKObject* Obj);
// The channel's current level (during identification the level that is on); 0 without an
// object or with a state image of 4 bytes or fewer.
int DimmObjActLevel(const TTOLKObject* Obj);
// "Identification (a/b) " while the channel identifies itself, else empty.
std::string DimmIdentStatusText(const TTOLKObject* Obj);
// The text-kind word of a channel for the level and voltage texts: Flags, the object type in
// bits 24-31, the family code in bits 16-23 and configuration byte 2 in bits 8-15 (its bits 6-7,
// bits 14-15 of the word, select the output characteristic). Flags alone without an object.
uint32_t DimmObjKind(const TTOLKObject* Obj, uint32_t Flags);
