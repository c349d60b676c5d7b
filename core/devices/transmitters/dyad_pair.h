#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/transmitters/dyad_pair_record.h"

class LanguageDocument;
class TTOLKElement;
class TTOLKElements;
class TTOLKObject;
class TTOLKTxRec;

// One input-to-output pair of two-in-two-out devices as found from one of its records: the
// objects and records of both ends, each missing where the project does not hold it.
struct TDyadPair {
    TTOLKObject* SourceObj = nullptr;
    TTOLKObject* DestObj = nullptr;
    TTOLKTxRec* SourceTxRec = nullptr;
    TTOLKTxRec* DestTxRec = nullptr;

    TTOLKElement* SourceDevice() const;
    TTOLKElement* DestDevice() const;
};

// The pair of a full pair record that belongs to a device: the record's own object, the partner
// device (the element with the record's ID in the project lists, searched from
// the record's device backwards, then forwards), its object and its record. Nothing is found for
// any other record.
TDyadPair FindDyadPair(TTOLKTxRec* record);

// How one side of the pair is shown: the device caption and the channel label, or "Unknown "
// and the ID the other side's record names; the picture of a known device (empty else).
struct TDyadPairSideText {
    bool Known = false;
    std::string Caption;
    std::string ChannelLabel;
    int32_t ChannelIndex = 0;
    std::string PictureFile;
};
TDyadPairSideText DyadPairSideText(const TDyadPair& pair, bool source);

// "ON" may be chosen for loss of signal only when every known device's firmware is above $2FF.
bool PairLossOnAvailable(const TDyadPair& pair);

// The setting the records of the pair hold now (from the record a dialog was opened for).
TDyadPairSetting PairSettingOf(const TTOLKTxRec& record, const TDyadPair& pair);

// Why the records of a pair could not be written.
enum class TDyadPairRefusal {
    None,            // written
    EndUnknown,      // an end's device or object is not in the project
    SourceNotMade,   // the source device's NewSens made no record
    DestNotMade,     // the destination device's NewSens made no record
    RecordTooShort,  // a record has no 16 bytes
};

// Writes the setting into both records, first creating a missing one by the NewSens of its
// device; both are then changed (state 4) and their devices redrawn, unless the pair stood as
// it was already (nothing is then marked to be written). When it cannot, nothing
// is written and no record made on the way is kept; the reason comes back.
TDyadPairRefusal WriteDyadPair(TDyadPair& pair, const TDyadPairSetting& setting);
// What the user is told for a refusal (empty for None).
std::string DyadPairRefusalText(TDyadPairRefusal refusal, const TDyadPair& pair, const LanguageDocument* lng);

// The repeaters a route may take: every device of the list that takes remote control, except
// the two ends, as label and ID, sorted by text, after the item of the direct way (ID 0).
struct TRepeaterItem {
    std::string Text;
    int32_t ID = 0;
};
std::vector<TRepeaterItem> DyadRepeaterItems(const TTOLKElements* elements, const TDyadPair& pair,
                                             const LanguageDocument* lng);
// The index of the item with the ID (the direct way for 0); an ID the list lacks is inserted at
// position 1 as "? [xxxxxx]", so that it is written back as it was.
int32_t SelectRepeaterItem(std::vector<TRepeaterItem>& items, int32_t id);

// The items of the loss-of-signal action: none, OFF, and ON where it is available.
enum TPairActionItem : int32_t { paiNone = 0, paiOff = 1, paiOn = 2 };
// The item the record's configuration and value select; -1 (nothing) for a stored ON that
// cannot be offered.
int32_t PairActionItem(uint8_t config, uint8_t lossValue, bool onAvailable);
// The action bits of byte 7 (other bits kept) and byte 9 for an item.
void SetPairAction(TDyadPairSetting& setting, int32_t item);
