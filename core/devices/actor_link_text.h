#pragma once
#include <cstdint>
#include <functional>
#include <string>

class TTOLKElement;
class TTOLKObject;
class TTOLKTxRec;

// What an actor family says of the action part of one of its link records (bytes 7-15).
using TActorFunctionText = std::function<std::string(const TTOLKTxRec& Snimac)>;

// The links-grid text of an actor's link record (the family's DejSnimac). The base element
// describes the records it knows, and answers alone without a record. Otherwise the text is the
// transmitter's input text (the device of SnimacOBJ; without one, the owner's base text), " -> "
// and the family's function text; the result is Kanal's number (index + 1) when its bit is set
// in byte 7, the base's negative result when not, and 0 without Kanal.
int32_t ActorLinkText(TTOLKElement& owner, TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                      std::string& PopisFunkce, const TActorFunctionText& functionText);
