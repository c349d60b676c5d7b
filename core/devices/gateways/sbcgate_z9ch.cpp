/*
 * Turns a project object into a gateway channel, gives the channel its data points, and stores it
 * as a configuration line. UpdateDataFromObj fills the words and puts value types in the slots;
 * PIDsDefine then reads those words to choose the points and replaces types with PIDs, and
 * PIDsFree turns PIDs back into types. A slot therefore holds either a type or a PID, told apart
 * by size alone. The list owns its channels and adjusts row numbers as they are inserted, deleted
 * or moved.
 */
#include "core/devices/gateways/sbcgate_z9ch.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/devices/gateways/sbcgate_pid.h"
#include "core/devices/gateways/sbcgate_tsv.h"
#include "core/model/element.h"
#include "core/model/object.h"

namespace {

constexpr std::string_view kKindZ9CH = "z9ch";
// 80 plus the number of value fields: four words and six slots.
constexpr int32_t kZ9CHCode = 90;
// Codes above this store one slot per field, codes below it two slots per field, and the code
// itself no slots.
constexpr int32_t kPackedCodeLimit = 80;
// Applied when a line is read; EncodeTSVLine writes the description at its full length.
constexpr size_t kPopisMaxChars = 200;
constexpr uint32_t kAddressBits = 0x0FFFFFFF;
constexpr int32_t kObjectAddressMarker = 0x40000000;

// The openHAB item a default data point gets. These texts are the gateway's own and go
// into its files as they stand.
struct ItemDef {
    const char* ItemType;
    const char* Text;
    const char* Icon;
};

// One default data point: its slot, value type, names and item (nullptr for none).
struct SlotDef {
    // Index into the channel's PIDs, 0 to 5.
    size_t slot;
    uint8_t type;
    const char* prefix;
    const char* postfix;
    const ItemDef* item;
};

constexpr ItemDef kOn1Item{"Contact", "On1 [%d %%]", ""};
constexpr ItemDef kLevel1Item{"Dimmer", "Vystup č.1 [%d %%]", "slider"};

// The value a sensor of message type 6 reports, by its unit (the object type code).
struct UnitDef {
    // Compared with bits 24-30 of Cfg[3].
    int32_t unit;
    const char* prefix;
    const char* postfix;
    ItemDef item;
};

constexpr UnitDef kUnits[] = {
    {80, "Teplota", "°C", {"Number", "Teplota [%.1f °C]", "temperature"}},
    {81, "Vlhkost", "%", {"Number", "Vlhkost [%.1f _proc]", ""}},
    {82, "Obsah CO2", "ppm", {"Number", "Obsah CO2 [%.0f ppm]", ""}},
    {83, "Osvětlení", "lux", {"Number", "Osvětlení [%.0f lux]", ""}},
};

constexpr SlotDef kStatusSlot{0, kSbcgateInt32, "Status", "", nullptr};

// Slots 1 to 5 of the message type's default data points; false for a message type
// without any (its slots stay empty).
bool DefaultSlots(int32_t msgType, int32_t unit, std::vector<SlotDef>& slots) {
    // The unit matters only for type 6. Slots left out of a list, such as slot 3 for types 5 and
    // 6, get no data point and keep what they held.
    switch (msgType) {
        case 0:
            slots = {{1, kSbcgateInt32, "Buttons", "", nullptr},
                     {2, kSbcgateBool, "On1", "", &kOn1Item},
                     {3, kSbcgateBool, "Off1", "", nullptr},
                     {4, kSbcgateBool, "On2", "", nullptr},
                     {5, kSbcgateBool, "Off2", "", nullptr}};
            return true;
        case 2:
            slots = {{1, kSbcgateBool, "On1", "", nullptr},
                     {2, kSbcgateBool, "On2", "", nullptr},
                     {3, kSbcgateInt32, "CState", "", nullptr}};
            return true;
        case 4:
            slots = {{1, kSbcgateInt32, "CState", "", nullptr},
                     {2, kSbcgateFloat, "Level 1", "%", &kLevel1Item},
                     {3, kSbcgateFloat, "Level 2", "%", nullptr}};
            return true;
        case 5:
            slots = {{1, kSbcgateInt32, "CState", "", nullptr},
                     {2, kSbcgateInt32, "Value ", "", nullptr},
                     {4, kSbcgateBool, "Valid ", "", nullptr}};
            return true;
        case 6: {
            const auto* known = std::find_if(std::begin(kUnits), std::end(kUnits),
                                             [unit](const UnitDef& u) { return u.unit == unit; });
            // The item pointer refers into the static kUnits table, so it stays valid after this
            // function returns. An unlisted unit still gets a value point, but no item.
            const SlotDef value = known != std::end(kUnits)
                                      ? SlotDef{2, kSbcgateFloat, known->prefix, known->postfix, &known->item}
                                      : SlotDef{2, kSbcgateFloat, "Value", "", nullptr};
            slots = {{1, kSbcgateInt32, "CState", "", nullptr}, value, {4, kSbcgateBool, "Valid ", "", nullptr}};
            return true;
        }
        default:
            return false;
    }
}

// A decoded 16-bit slot; 0 unless the field holds such a number.
uint16_t SlotValue(int32_t value) { return value >= 0 && value <= 0xFFFF ? static_cast<uint16_t>(value) : 0; }

}  // namespace

// Slots are overwritten without access to the data point list, so call PIDsFree first on a channel
// that already has points; otherwise their PIDs are lost here.
void TSBCGATEZ9CH::UpdateDataFromObj(TTOLKObject* aKanal) {
    if (!aKanal) return;
    Kanal = aKanal;
    Prvek = aKanal->Parent;
    const uint32_t deviceID = Prvek ? static_cast<uint32_t>(Prvek->ID) & 0xFFFFFF : 0;
    // Device 012345 and object index 2 give 0x02012345; an index above 255 loses its higher bits.
    Cfg[0] = deviceID | (static_cast<uint32_t>(aKanal->Index) & 0xFF) << 24;

    const int32_t t = Prvek ? Prvek->DejTyp(aKanal, false) : -1;
    // A type outside 0 to 14, type 13 or a missing device leaves the word 0. MsgType() then reads
    // 0 as well, so such a channel takes the slot pattern of type 0 but lacks the transmitter bit.
    Cfg[1] = t < 0 || t > 14 || t == 13
                 ? 0
                 : (static_cast<uint32_t>(aKanal->ID) & 0xFFFFFF) | (static_cast<uint32_t>(t) & 0xF) << 24 |
                       kCfgTransmitter;
    Cfg[2] = 0;
    const int32_t objType = Prvek ? Prvek->DejTyp(aKanal, true) : -1;
    // A type of -1 is stored as 0x7F, because only seven bits are kept.
    Cfg[3] = (static_cast<uint32_t>(objType) & 0x7F) << 24 | kCfg3LowBits;
    Popis = Prvek ? Prvek->Nazev(aKanal->Index, true, false, true) : std::string();

    // MsgType() reads Cfg[1], so that word has to be set before this point. Slots passed as -1
    // keep their earlier values.
    switch (MsgType()) {
        case 0: SetPIDsType(1, 1, 3, 3, 3, 3); break;
        case 2: SetPIDsType(1, 3, 3, -1, -1, -1); break;
        case 4: SetPIDsType(1, 1, 2, 2, -1, -1); break;
        case 5: SetPIDsType(1, 1, 1, 0, 3, -1); break;
        case 6: SetPIDsType(1, 1, 2, 0, 3, 1); break;
        default: SetPIDsType(1, 0, 0, 0, 0, 0); break;
    }
}

void TSBCGATEZ9CH::SetPIDsType(int32_t Pid0, int32_t Pid1, int32_t Pid2, int32_t Pid3, int32_t Pid4, int32_t Pid5) {
    const int32_t values[] = {Pid0, Pid1, Pid2, Pid3, Pid4, Pid5};
    for (size_t i = 0; i < PIDs.size(); ++i) {
        if (values[i] != -1) PIDs[i] = static_cast<uint16_t>(values[i]);
    }
}

// Needs Cfg filled in, since the message type, the unit and the item names all come from it. PIDs
// already in the slots are replaced without freeing their points, so PIDsFree comes first when
// points are made anew.
void TSBCGATEZ9CH::PIDsDefine(TSBCGATEPIDList& PIDarray, uint16_t DrvMask) {
    const auto define = [&](const SlotDef& def) {
        TSBCGATEPID* point = PIDarray.InsertNewPID(def.type, 0);
        if (!point) {
            // The type is small enough for PIDsFree to skip it later, so the slot is not mistaken
            // for a PID.
            PIDs[def.slot] = def.type;
            return;
        }
        PIDs[def.slot] = point->PID;
        point->NewSetting(-1, DrvMask, 0, def.prefix, def.postfix, "R");
        if (def.item) {
            point->AddOHItem()->Config(true, point->PID, 0, def.item->ItemType,
                                       GetUnicatePIDName(static_cast<int32_t>(def.slot)), def.item->Text,
                                       def.item->Icon, "", "*");
        }
    };
    // The status point is made for every message type, even one without default slots.
    define(kStatusSlot);
    std::vector<SlotDef> slots;
    if (DefaultSlots(MsgType(), static_cast<int32_t>((Cfg[3] >> 24) & 0x7F), slots)) {
        for (const SlotDef& def : slots) define(def);
    } else {
        std::fill(PIDs.begin() + 1, PIDs.end(), uint16_t{0});
    }
}

void TSBCGATEZ9CH::PIDsFree(TSBCGATEPIDList& PIDarray, bool TypeStore) {
    for (uint16_t& slot : PIDs) {
        // Zero and plain value types own no point and are left alone.
        if (slot <= kSbcgateMaxSlotType) continue;
        // The removed point lives until the end of this if statement, long enough to read its
        // type, and is then destroyed. When the list gives nothing back, the type is worked out
        // from the PID number instead.
        if (std::unique_ptr<TSBCGATEPID> point = PIDarray.Delete(PIDarray.Search(slot)))
            slot = point->ValueType;
        else
            slot = TSBCGATEPID::TypeFromPID(slot);
    }
    // Clearing comes last because the loop needs the PIDs to find the points.
    if (!TypeStore) PIDs.fill(0);
}

std::string TSBCGATEZ9CH::GetUnicatePIDName(int32_t PidIndex) const {
    char name[32];
    const char slot = PidIndex >= 0 && PidIndex < 26 ? static_cast<char>('a' + PidIndex) : '?';
    // Cfg[0] 0x02012345 on a transmitter with slot 2 gives "RF012345t2c"; a low word of 0x0001 in
    // Cfg[2] extends it to "RF012345t2c0001".
    std::snprintf(name, sizeof name, "RF%06X%c%X%c", static_cast<unsigned>(Cfg[0] & 0xFFFFFF),
                  (Cfg[1] & kCfgTransmitter) ? 't' : 'r', static_cast<unsigned>((Cfg[0] >> 24) & 0x7), slot);
    std::string text = name;
    if ((Cfg[2] & 0xFFFF) != 0) {
        std::snprintf(name, sizeof name, "%04X", static_cast<unsigned>(Cfg[2] & 0xFFFF));
        text += name;
    }
    return text;
}

int32_t TSBCGATEZ9CH::EncodeTSVLine(std::string& tsvline) const {
    TSVLineStart(tsvline, kKindZ9CH, kSbcgateDelim);
    // 90 is 0x5A, and its low four bits give the 10 value fields that DecodeTSVLine expects, which
    // puts the description in field 12.
    TSVSetIntField(tsvline, 1, kZ9CHCode, kSbcgateDelim);
    int32_t index = 2;
    for (uint32_t word : Cfg) TSVSetHexField(tsvline, index++, word, kSbcgateDelim, 8);
    for (uint16_t slot : PIDs) TSVSetIntField(tsvline, index++, slot, kSbcgateDelim);
    // The leading "=" marks the description for the reader. Without a description the line has 12
    // fields, with one 13.
    if (!Popis.empty()) TSVSetField(tsvline, index, "=" + Popis, kSbcgateDelim);
    return TSVFieldCount(tsvline, kSbcgateDelim);
}

int32_t TSBCGATEZ9CH::DecodeTSVLine(std::string_view tsvLine) {
    const int32_t code = TSVGetIntField(tsvLine, 1, -1, kSbcgateDelim);
    // Rejection happens before any member changes, so a channel keeps its contents when -1 is
    // returned. A missing code reads as -1 and is refused too.
    if (TSVGetField(tsvLine, 0, "", kSbcgateDelim) != kKindZ9CH || code < 4) return -1;
    const int32_t valueFields = code & 0xF;
    const auto value = [&](int32_t k) {
        // The limit keeps the description from being read as a number when the code covers fewer
        // fields.
        return k < valueFields ? TSVGetIntField(tsvLine, 2 + k, 0, kSbcgateDelim) : 0;
    };

    for (int32_t k = 0; k < 4; ++k) Cfg[static_cast<size_t>(k)] = static_cast<uint32_t>(value(k));
    PIDs.fill(0);
    if (code > kPackedCodeLimit) {
        for (int32_t k = 0; k < 6; ++k) PIDs[static_cast<size_t>(k)] = SlotValue(value(4 + k));
    } else if (code < kPackedCodeLimit) {
        // Code 7 means four words and three pairs, the low half going to the even slot: 0x00030001
        // puts 1 in slot 0 and 3 in slot 1.
        for (int32_t k = 0; k < 3; ++k) {
            const uint32_t pair = static_cast<uint32_t>(value(4 + k));
            PIDs[static_cast<size_t>(2 * k)] = static_cast<uint16_t>(pair & 0xFFFF);
            PIDs[static_cast<size_t>(2 * k + 1)] = static_cast<uint16_t>(pair >> 16);
        }
    }
    const std::string popis = TSVGetField(tsvLine, 2 + valueFields, "", kSbcgateDelim);
    // Text without the leading "=" is ignored and leaves the description empty.
    Popis = popis.starts_with('=') ? TSVLeftChars(std::string_view(popis).substr(1), kPopisMaxChars) : std::string();
    return static_cast<int32_t>(Cfg[0] & kAddressBits);
}

TSBCGATEZ9CH* TSBCGATEZ9CHList::Insert(std::unique_ptr<TSBCGATEZ9CH> node, int32_t nRowIndex) {
    // The list has not taken the channel at this point, so a refused one is destroyed along with
    // the parameter.
    if (!node || list_.Full()) return nullptr;
    TSBCGATEZ9CH* before = nullptr;
    if (nRowIndex >= 1) {
        for (TSBCGATEZ9CH* other = First(); other; other = other->Next()) {
            // Inserting at row 2 into rows 1, 2, 3 links before the old row 2 and renumbers the
            // old rows 2 and 3 to 3 and 4.
            if (other->RowIndex < nRowIndex) continue;
            if (!before) before = other;
            if (other->RowIndex < INT32_MAX) ++other->RowIndex;
        }
        node->RowIndex = nRowIndex;
    } else {
        int32_t last = 0;
        for (const TSBCGATEZ9CH* other = First(); other; other = other->Next()) last = std::max(last, other->RowIndex);
        node->RowIndex = last < INT32_MAX ? last + 1 : last;
    }
    return list_.LinkBefore(std::move(node), before);
}

std::unique_ptr<TSBCGATEZ9CH> TSBCGATEZ9CHList::Delete(TSBCGATEZ9CH* node) {
    if (!list_.Owns(node)) return nullptr;
    // Renumbering runs before Unlink because it follows the links of the node being removed.
    for (TSBCGATEZ9CH* other = node->Next(); other; other = other->Next()) {
        if (other->RowIndex >= node->RowIndex && other->RowIndex > INT32_MIN) --other->RowIndex;
    }
    std::unique_ptr<TSBCGATEZ9CH> owned = list_.Unlink(node);
    owned->RowIndex = -1;
    return owned;
}

int32_t TSBCGATEZ9CHList::Move(TSBCGATEZ9CH* node, int32_t nRowIndex) {
    if (!list_.Owns(node)) return 0;
    // Read first, since Delete sets the row to -1.
    const int32_t oldRow = node->RowIndex;
    // Deleting shifts later rows up, so a target below the old place drops by one. Moving row 1 to
    // 3 inserts at 2, just before the channel that held row 3; moving row 4 to 2 needs no
    // correction. Delete has also freed a place, so the list cannot be full.
    Insert(Delete(node), oldRow < nRowIndex ? nRowIndex - 1 : nRowIndex);
    return 1;
}

TSBCGATEZ9CH* TSBCGATEZ9CHList::Find(int32_t nExpID, int32_t nRowIndex) const {
    if (nExpID > 0 && (nExpID & kObjectAddressMarker) == 0) return nullptr;
    for (TSBCGATEZ9CH* node = First(); node; node = node->Next()) {
        // Bits 28 to 31 are masked off both sides, so 0x42012345 matches a channel whose Cfg[0] is
        // 0x02012345.
        const bool idMatches =
            nExpID <= 0 || (node->Cfg[0] & kAddressBits) == (static_cast<uint32_t>(nExpID) & kAddressBits);
        if (idMatches && (nRowIndex < 1 || node->RowIndex == nRowIndex)) return node;
    }
    return nullptr;
}
