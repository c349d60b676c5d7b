#pragma once
#include <cstdint>
#include <functional>

class TTOLKObject;
class TTOLKTxRec;

// What OK of a link editor ended with.
enum class TLinkApplyResult {
    Applied,          // the record holds the dialog's bytes, marked changed when they differ
    TypedValueBad,    // a typed value could not be read; nothing was written
    TransmitterRefused,  // the transmitter's device refused its bytes; the editor wrote none of its own
    NoRecordData,        // the record holds no 16 bytes to write; nothing was written
};

// OK of a link editor: the typed values are read first (readTypedValues false: stop, the dialog
// stays open); then the transmitter's device writes bytes 0-6 (a negative answer stops before
// any of the family's bytes is written); then writeFamilyBytes writes the family's part of the
// record, which becomes changed (state 4) when its bytes now differ or it is new; an OK over a
// link as it stood leaves its state, so that nothing is written or marked. Without a transmitter object the
// transmitter bytes stay as they are.
TLinkApplyResult LinkEditorApply(TTOLKTxRec& TxRec, TTOLKObject* SensObj, const std::function<bool()>& readTypedValues,
                                 const std::function<void(uint8_t* data)>& writeFamilyBytes);
