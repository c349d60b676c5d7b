#pragma once
#include <cstdint>

#include "core/model/cfg_record.h"

class TTOLKObject;
struct TDatixCapacities;

// A template or variable may carry a note that stays in the program: a sub-channel entry
// of the data channel (object type 24, index 0) with the code -(1000 + n) for transmit
// template n, -(2000 + n) for receive template n, -(3000 + n) for variable n, the note as
// its text and the record type as its object type. A record without a note has no entry.

// The entry code of record n of a type; 0 for types that carry no notes.
int32_t DatixNoteCode(int32_t recType, int32_t number);

// Every template and variable of the list up to its type's capacity takes its note from
// the data channel (empty without an entry).
void DatixLoadNotes(const TTOLKObject& dataChannel, TTOLKCfgRecord::Head& list, const TDatixCapacities& caps);
// Writes the notes back: an entry for each such record with a note, none for the others.
void DatixStoreNotes(TTOLKObject& dataChannel, const TTOLKCfgRecord::Head& list, const TDatixCapacities& caps);
