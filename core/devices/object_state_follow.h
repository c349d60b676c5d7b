#pragma once
#include <cstdint>
#include <functional>

class TTOLKElement;
class TTOLKObject;

// Reading and switching the objects of a connected device from a setup dialog: the session
// kernel does the radio work, the dialog asks for it through the objects' state fields and
// follows the results in steps.

// Object state fields the session kernel works on.
inline constexpr int32_t kObjStateReadRq = 1;
inline constexpr int32_t kObjStateRead = 8;
inline constexpr int32_t kObjStateCmdPending = 64;

// The one-byte switching commands.
inline constexpr uint8_t kObjCmdOn = 0x1F;
inline constexpr uint8_t kObjCmdOff = 0x0F;

// Whether the object is on: bit 0 of its state byte 0 (off while no state is known).
bool ObjectIsOn(const TTOLKObject& object);
// Asks for the state of every object that is not busy with something else (state at 8 or below).
void RequestObjectStates(TTOLKElement& element);
// Queues the switching command for the object and marks it pending; its state is read after it.
void QueueObjectSwitch(TTOLKObject& object, bool on);
// One step: `show` is called for every object whose state is read. True when all objects are
// read (nothing left to follow).
bool FollowObjectStates(TTOLKElement& element, const std::function<void(TTOLKObject&)>& show);
