/*
 * Finds both ends of an input-to-output link from one of its records, describes them for display
 * and writes the two mirrored records together. FindDyadPair fills a TDyadPair, and the other
 * functions read their devices, objects and records from it. Each of its four pointers can be
 * null, so what a function needs is tested before use. WriteDyadPair creates missing records and
 * stores their pointers back in the pair, while the last functions turn repeaters and the loss
 * action into list items and back.
 */
#include "core/devices/transmitters/dyad_pair.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/list_membership.h"
#include "core/model/object.h"
#include "core/setup/uni_sens_grafika.h"

namespace {

constexpr int32_t kFirmwareWithLossOn = 0x2FF;  // the ON action needs a firmware above this

uint8_t ByteOf(const TTOLKTxRec& record, int32_t index) { return static_cast<uint8_t>(record.GetRecData(index, 0xFF)); }

// Returns a copy, not a view, so WriteDyadPair can compare the bytes from before its write with
// those after it.
std::vector<uint8_t> RecordBytes(const TTOLKTxRec& record) {
    const uint8_t* d = record.Data();
    return d ? std::vector<uint8_t>(d, d + record.Length()) : std::vector<uint8_t>();
}

// The project's device with the ID, looked for from `from` backwards, then forwards (a copy in
// the search lists is passed over).
TTOLKElement* PartnerDevice(TTOLKElement& from, int32_t id) {
    // The walk begins at `from` itself, so a record that names its own device can find that
    // device.
    for (TTOLKElement* e = &from; e; e = e->Predchozi)
        if (e->ID == id && e->IsInArray(laProject)) return e;
    for (TTOLKElement* e = from.Dalsi.get(); e; e = e->Dalsi.get())
        if (e->ID == id && e->IsInArray(laProject)) return e;
    return nullptr;
}

// The partner's record that names `record`'s device with the object indexes crossed.
TTOLKTxRec* PartnerRecord(const TTOLKElement& partner, const TTOLKTxRec& record) {
    const int32_t ownID = record.Prvek->ID;
    // Only the low nibble is the index, because byte 5 also carries the source mark in bit 7. A
    // source record with byte 4 = 2 and byte 5 = 0x81 matches a partner record with byte 4 = 1 and
    // byte 5 = 2.
    const uint8_t index4 = ByteOf(record, 4) & 0x0F;
    const uint8_t index5 = ByteOf(record, 5) & 0x0F;
    for (TTOLKTxRec* r = partner.FirstTxRec(); r; r = r->Next())
        if (r->GetID() == ownID && IsFullPairRecord(*r) && (ByteOf(*r, 4) & 0x0F) == index5 &&
            (ByteOf(*r, 5) & 0x0F) == index4)
            return r;
    return nullptr;
}

TDyadPairEnd EndOf(const TTOLKObject& object) {
    return {object.Parent ? object.Parent->ID : 0, object.Index, object.ObjType};
}

// Used only to build sort keys. The lambda takes unsigned char because std::tolower is undefined
// for negative values, which a plain char can hold for non-ASCII text.
std::string Lower(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

TTOLKElement* TDyadPair::SourceDevice() const { return SourceObj ? SourceObj->Parent : nullptr; }
TTOLKElement* TDyadPair::DestDevice() const { return DestObj ? DestObj->Parent : nullptr; }

// Fills the result in stages, so a partial pair is a normal outcome. The source mark decides which
// side the record is on; byte 5 then gives its own object and byte 4 the partner's.
TDyadPair FindDyadPair(TTOLKTxRec* record) {
    TDyadPair pair;
    if (!record || !record->Prvek || !IsFullPairRecord(*record)) return pair;
    TTOLKElement& device = *record->Prvek;
    const bool source = IsSourcePairRecord(*record);
    TTOLKObject* own = device.ObjectOfIndex(ByteOf(*record, 5) & 0x0F);
    (source ? pair.SourceTxRec : pair.DestTxRec) = record;
    (source ? pair.SourceObj : pair.DestObj) = own;
    TTOLKElement* partner = PartnerDevice(device, record->GetID());
    // The record's own side stays filled here, so DyadPairSideText can still name the missing
    // partner by the ID in this record.
    if (!partner) return pair;
    (source ? pair.DestObj : pair.SourceObj) = partner->ObjectOfIndex(ByteOf(*record, 4) & 0x0F);
    (source ? pair.DestTxRec : pair.SourceTxRec) = PartnerRecord(*partner, *record);
    return pair;
}

TDyadPairSideText DyadPairSideText(const TDyadPair& pair, bool source) {
    TDyadPairSideText side;
    const TTOLKObject* object = source ? pair.SourceObj : pair.DestObj;
    if (object && object->Parent) {
        TTOLKElement& device = *object->Parent;
        side.Known = true;
        side.Caption = "  " + device.Nazev(63, true, false, false) + " - " + device.Nazev(-1, true, false, false) + "  ";
        side.ChannelIndex = object->Index;
        side.ChannelLabel = device.Nazev(object->Index, true, false, false);
        side.PictureFile = TUniSensGrafika::GetDefImgFile(device.ID, false, 0);
        return side;
    }
    // The other side's record names the missing device and its object.
    const TTOLKTxRec* other = source ? pair.DestTxRec : pair.SourceTxRec;
    const std::string id = "Unknown " + IntToHexStrAnsi(static_cast<uint32_t>(other ? other->GetID() : 0), 6);
    // Byte 4 of the other side's record is the index of the object on this side, so the channel
    // can be labelled although its device is missing. Without any record both ID and index fall
    // back to 0.
    side.ChannelIndex = other ? ByteOf(*other, 4) & 0x0F : 0;
    side.Caption = "  " + id + "  ";
    side.ChannelLabel = id + " [" + std::to_string(side.ChannelIndex) + "]";
    return side;
}

bool PairLossOnAvailable(const TDyadPair& pair) {
    for (const TTOLKObject* object : {pair.SourceObj, pair.DestObj}) {
        // An end that is not known has no say, so a pair with neither device known reports the
        // action as available.
        if (!object || !object->Parent) continue;
        object->Parent->GetFWParams(true);
        // One device at or below the limit is enough to refuse: 0x2FF fails, 0x300 passes.
        if (object->Parent->FWVer <= kFirmwareWithLossOn) return false;
    }
    return true;
}

TDyadPairSetting PairSettingOf(const TTOLKTxRec& record, const TDyadPair& pair) {
    TDyadPairSetting setting;
    setting.Flags = ByteOf(record, 3) & 0xF0;
    setting.Config = ByteOf(record, 7);
    setting.TimeIndex = ByteOf(record, 8);
    setting.LossValue = ByteOf(record, 9);
    // The route is taken from the pair and not from `record`, because a destination record stores
    // its repeaters in reverse. PairRoute returns them in travel order whichever side was opened.
    const TDyadRoute route = PairRoute(pair.SourceTxRec, pair.DestTxRec);
    setting.Repeater1 = route.First;
    setting.Repeater2 = route.Second;
    return setting;
}

// Works in a fixed order: check both ends, create missing records, copy the bytes, write, compare.
// The copies must be taken before WritePairRecords, or no change could be detected.
TDyadPairRefusal WriteDyadPair(TDyadPair& pair, const TDyadPairSetting& setting) {
    if (!pair.SourceObj || !pair.DestObj || !pair.SourceObj->Parent || !pair.DestObj->Parent)
        return TDyadPairRefusal::EndUnknown;
    TTOLKElement& sourceDevice = *pair.SourceObj->Parent;
    TTOLKElement& destDevice = *pair.DestObj->Parent;
    TTOLKTxRec* madeSource = nullptr;
    // madeSource is set only when the record is created here, so dropMadeSource can't delete a
    // source record that already existed.
    if (!pair.SourceTxRec) pair.SourceTxRec = madeSource = sourceDevice.NewSens(pair.SourceObj, pair.DestObj);
    if (!pair.SourceTxRec) return TDyadPairRefusal::SourceNotMade;
    // Either both records stand or neither does: a source record made for nothing goes again.
    const auto dropMadeSource = [&] {
        if (!madeSource) return;
        sourceDevice.DeleteSens(madeSource, true, false, false);
        // The pointer is cleared along with the deletion so that the caller's pair does not keep a
        // dangling record.
        pair.SourceTxRec = nullptr;
    };
    if (!pair.DestTxRec) pair.DestTxRec = destDevice.NewSens(pair.DestObj, pair.SourceObj);
    if (!pair.DestTxRec) {
        dropMadeSource();
        return TDyadPairRefusal::DestNotMade;
    }
    const std::vector<uint8_t> sourceBefore = RecordBytes(*pair.SourceTxRec);
    const std::vector<uint8_t> destBefore = RecordBytes(*pair.DestTxRec);
    if (!WritePairRecords(*pair.SourceTxRec, *pair.DestTxRec, EndOf(*pair.SourceObj), EndOf(*pair.DestObj), setting)) {
        dropMadeSource();
        return TDyadPairRefusal::RecordTooShort;
    }
    // The two records are one pair: a change of either (or a record new to it) marks both to be
    // written; an OK that left the pair as it stood marks neither.
    const auto changed = [](const TTOLKTxRec& record, const std::vector<uint8_t>& before) {
        // The state is tested as well as the bytes because a new record may already hold exactly
        // the values of the setting, and it still has to count as changed.
        return record.State == trsNEWx || RecordBytes(record) != before;
    };
    if (!changed(*pair.SourceTxRec, sourceBefore) && !changed(*pair.DestTxRec, destBefore))
        return TDyadPairRefusal::None;
    pair.SourceTxRec->State = trsEDIT;
    pair.DestTxRec->State = trsEDIT;
    sourceDevice.ZmenaZobrazeni = true;
    destDevice.ZmenaZobrazeni = true;
    return TDyadPairRefusal::None;
}

// For an unknown end the text carries an ID, for a record that was not made it carries the device
// name.
std::string DyadPairRefusalText(TDyadPairRefusal refusal, const TDyadPair& pair, const LanguageDocument* lng) {
    switch (refusal) {
        case TDyadPairRefusal::None: return {};
        case TDyadPairRefusal::EndUnknown: {
            // The record at hand names the device that is missing.
            const TTOLKTxRec* known = pair.SourceObj ? pair.SourceTxRec : pair.DestTxRec;
            if (!known) known = pair.SourceTxRec ? pair.SourceTxRec : pair.DestTxRec;
            const uint32_t id = known ? static_cast<uint32_t>(known->GetID()) : 0;
            return LngGetTextRepl(lng, "Dyad/Control/PartnerUnknown", "%i", IntToHexStrAnsi(id, 6));
        }
        case TDyadPairRefusal::SourceNotMade:
        case TDyadPairRefusal::DestNotMade: {
            TTOLKElement* device =
                refusal == TDyadPairRefusal::SourceNotMade ? pair.SourceDevice() : pair.DestDevice();
            return LngGetTextRepl(lng, "Dyad/Control/RecordNotMade", "%d",
                                  device ? device->Nazev(-1, true, false, false) : std::string());
        }
        case TDyadPairRefusal::RecordTooShort: return LngTextDef(lng, "Messages/NoCoupl", "Nelze!");
    }
    return {};
}

std::vector<TRepeaterItem> DyadRepeaterItems(const TTOLKElements* elements, const TDyadPair& pair,
                                             const LanguageDocument* lng) {
    std::vector<TRepeaterItem> items;
    const TTOLKElement* source = pair.SourceDevice();
    const TTOLKElement* dest = pair.DestDevice();
    // A null list skips the loop, leaving only the item for the direct way.
    for (TTOLKElement* e = elements ? elements->FirstElement() : nullptr; e; e = e->Dalsi.get())
        if (e->IsRCAvailable() && e != source && e != dest)
            items.push_back({e->Nazev(-1, true, false, false) + " [" + IntToHexStrAnsi(static_cast<uint32_t>(e->ID), 6) + "]",
                             e->ID});
    // Sorting ignores case and keeps list order for equal texts. It has to come before the direct
    // item is inserted, or that item would be sorted in among the devices and lose position 0.
    std::stable_sort(items.begin(), items.end(),
                     [](const TRepeaterItem& a, const TRepeaterItem& b) { return Lower(a.Text) < Lower(b.Text); });
    items.insert(items.begin(), {"---- " + LngText(lng, "Dyad/Control/Directly") + " ----", 0});
    return items;
}

// May change `items`, so a view filled from the list must be filled after this call.
int32_t SelectRepeaterItem(std::vector<TRepeaterItem>& items, int32_t id) {
    if (id == 0) return 0;
    // Starts at 1 because position 0 belongs to the direct way, which the test above has already
    // dealt with.
    for (size_t i = 1; i < items.size(); ++i)
        if (items[i].ID == id) return static_cast<int32_t>(i);
    // An empty list takes the new item at 0, since begin() + 1 would lie past its end.
    const int32_t at = items.empty() ? 0 : 1;
    items.insert(items.begin() + at, {"? [" + IntToHexStrAnsi(static_cast<uint32_t>(id), 6) + "]", id});
    return at;
}

// Config 0x4E has action bits 2, so loss value 0 selects OFF and 21 selects ON. Every value other
// than 0 counts as ON, not just 21.
int32_t PairActionItem(uint8_t config, uint8_t lossValue, bool onAvailable) {
    if ((config & kPairCfgActionMask) != kPairCfgAction) return paiNone;
    if (lossValue == kPairLossOff) return paiOff;
    return onAvailable ? paiOn : -1;
}

// Choosing none turns Config 0x4E into 0x4C and resets the loss value to 0. Item -1 from
// PairActionItem has the same effect as none, because only items above paiNone set the action
// bits.
void SetPairAction(TDyadPairSetting& setting, int32_t item) {
    setting.Config = static_cast<uint8_t>((setting.Config & ~kPairCfgActionMask) | (item > paiNone ? kPairCfgAction : 0));
    setting.LossValue = item == paiOn ? kPairLossOn : kPairLossOff;
}
