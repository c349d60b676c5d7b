// Labels and placements of a device and its objects, kept in 32-byte slots of the
// device's name memory, and the device and object type names from the language file.
#include <algorithm>
#include <span>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/name_slot.h"

namespace {

std::string Hex(uint32_t v, int digits) { return IntToHexStrAnsi(v, digits); }

// From 63 up a LabelID names a type instead of a stored label: 64 + i is the type name of object i
// and 256 + i its info text, for i from 0 to 7.
constexpr int32_t kLabelDeviceType = 63;
constexpr int32_t kLabelObjectType = 64;
constexpr int32_t kLabelDeviceInfo = 255;
constexpr int32_t kLabelObjectInfo = 256;
constexpr int32_t kObjectTypeLabels = 8;

// Byte offsets inside a slot.
constexpr int32_t kTextWithPlace = 8;
constexpr int32_t kTextWithoutPlace = 1;
// Bytes 1-24 hold the label that moves behind an inserted placement.
constexpr int32_t kMovedBytes = kNameSlotSize - kTextWithPlace;

}  // namespace

// ---- slots ----

int32_t TTOLKElement::NameSlotOf(int32_t LabelID) const {
    // Slot 0 holds the device's own label and object i has slot i + 1, so the label of object 2
    // starts at byte 96. Other IDs give -1, which NameSlotUsable refuses.
    if (LabelID == -1) return 0;
    if (LabelID >= 0 && LabelID < ObjNum) return (LabelID + 1) * kNameSlotSize;
    return -1;
}

bool TTOLKElement::NameSlotUsable(int32_t slot) const {
    // The whole slot has to fit both limits, because callers index Mem after this check without
    // testing again.
    return slot >= 0 && slot + kNameSlotSize <= MemOBJName.Length && slot + kNameSlotSize <= MemOBJName.ByteCount();
}

int32_t TTOLKElement::ObjNameAnalyse(int32_t LabelID, int32_t& varLabelStartIndex) const {
    const int32_t slot = NameSlotOf(LabelID);
    if (!NameSlotUsable(slot)) return -1;
    // The flag byte is returned as 0 to 255, so a negative result can only mean an unusable slot;
    // varLabelStartIndex is then left as it was.
    const uint8_t flags = MemOBJName.Mem[static_cast<size_t>(slot)];
    varLabelStartIndex = slot + ((flags & kNameFlagPlace) ? kTextWithPlace : kTextWithoutPlace);
    return flags;
}

void TTOLKElement::NameMemChanged() {
    // Transmit-only devices cannot be written: their labels live in the project only.
    MemOBJName.State = CMDIMode == cmdiTxOnly ? msRead : msChange;
    ZmenaZobrazeni = true;
}

// Inserts (toPlacement) or removes the placement bytes 1-7 of a usable slot, moving the
// text area behind them. An inserted placement pushes the last seven label bytes out; a
// UTF-8 label is then cut where a character starts, so no broken character remains.
void TTOLKElement::NameSlotMoveText(int32_t slot, bool toPlacement) {
    auto bytes = std::span<uint8_t>(MemOBJName.Mem).subspan(static_cast<size_t>(slot), kNameSlotSize);
    if (toPlacement) {
        bytes[0] |= kNameFlagPlace;
        // Bytes 1-24 move to 8-31. The ranges overlap with the target higher, so the copy has to
        // run from the end, and before the fill below clears bytes 1-7.
        std::copy_backward(bytes.begin() + 1, bytes.begin() + 1 + kMovedBytes, bytes.end());
        std::fill(bytes.begin() + 1, bytes.begin() + kTextWithPlace, uint8_t{0});
        if ((bytes[0] & kNameFlagCodePage) && bytes[kTextWithPlace] == kCodePageByteUtf8) {
            auto label = bytes.subspan(kTextWithPlace + 1);
            // A 0 or 0xFF among the 23 bytes after the code page byte shows that the text ended
            // before the slot did, so no character was cut.
            const auto end = std::find_if(label.begin(), label.end(), [](uint8_t b) { return b == 0 || b == 0xFF; });
            if (end == label.end()) {
                const size_t keep = LabelCutLength(label, label.size(), true);
                std::fill(label.begin() + static_cast<std::ptrdiff_t>(keep), label.end(), uint8_t{0});
            }
        }
    } else {
        bytes[0] &= static_cast<uint8_t>(~kNameFlagPlace);
        // The target lies below the source, so a forward copy reads each byte before overwriting
        // it. Bytes 8-31 land on 1-24; 25-31 are then zeroed, or the end of a long label would
        // appear twice.
        std::copy(bytes.begin() + kTextWithPlace, bytes.end(), bytes.begin() + 1);
        std::fill(bytes.begin() + 1 + kMovedBytes, bytes.end(), uint8_t{0});
    }
}

int32_t TTOLKElement::ObjNameReset(int32_t PNRStartIndex, int32_t nCodePage) {
    if (PNRStartIndex < 0) return -1;
    // Any index inside the slot will do: 70 is rounded down to slot 64.
    const int32_t slot = PNRStartIndex & 0xFFE0;
    if (!NameSlotUsable(slot)) return -1;
    auto bytes = std::span<uint8_t>(MemOBJName.Mem).subspan(static_cast<size_t>(slot), kNameSlotSize);
    if (nCodePage != 0) bytes[0] |= kNameFlagCodePage;
    else bytes[0] &= static_cast<uint8_t>(~kNameFlagCodePage);
    int32_t at = (bytes[0] & kNameFlagPlace) ? kTextWithPlace : kTextWithoutPlace;
    if (nCodePage != 0) bytes[static_cast<size_t>(at++)] = static_cast<uint8_t>(nCodePage);
    std::fill(bytes.begin() + at, bytes.end(), uint8_t{0});
    // The placement is kept and the result is where the text begins: for slot 64 with placement
    // and code page byte, 64 + 8 + 1 = 73. MemOBJName.State is not touched here.
    return slot + at;
}

int32_t TTOLKElement::ObjPlaceResize(int32_t PNRStartIndex, int32_t nPlaceHeader) {
    if (PNRStartIndex < 0) return -1;
    const int32_t slot = PNRStartIndex & 0xFFE0;
    if (!NameSlotUsable(slot)) return -1;
    const bool hasPlace = (MemOBJName.Mem[static_cast<size_t>(slot)] & kNameFlagPlace) != 0;
    // Only the placement flag of the header counts. The text moves only when the layout changes,
    // since a second insertion would push out seven more bytes.
    if (nPlaceHeader & kNameFlagPlace) {
        if (!hasPlace) NameSlotMoveText(slot, true);
        return slot + kTextWithPlace;
    }
    if (hasPlace) NameSlotMoveText(slot, false);
    return slot + kTextWithoutPlace;
}

// ---- labels ----

std::string TTOLKElement::ObjDefName(int32_t LabelID, const std::string& rdName) {
    if (!rdName.empty()) return rdName;
    if (LabelID == -1) return Hex(static_cast<uint32_t>(ID), 6);
    if (LabelID >= 0 && LabelID < kObjectTypeLabels)
        return LngTextDef(lngSoubor, "Base/Config/Channel", "Kanal") + " " + std::to_string(LabelID + 1);
    return {};
}

std::string TTOLKElement::ObjNameText(int32_t LabelID, bool Popis) {
    std::string name;
    int32_t start = 0;
    const int32_t flags = ObjNameAnalyse(LabelID, start);
    if (flags >= 0) {
        const int32_t slotEnd = NameSlotOf(LabelID) + kNameSlotSize;
        const auto area = std::span<const uint8_t>(MemOBJName.Mem)
                              .subspan(static_cast<size_t>(start), static_cast<size_t>(slotEnd - start));
        name = DecodeLabel(area, (flags & kNameFlagCodePage) != 0);
    }
    // An unusable slot arrives here with an empty name too. Without Popis the caller gets the
    // empty text and no substitute.
    if (name.empty() && Popis) name = ObjDefName(LabelID, "");
    return name;
}

std::string TTOLKElement::Nazev(int32_t LabelID, bool Popis, bool PreEn, bool /*PreAuto*/) {
    if (LabelID <= -1000) {
        // IDs from -1000 down are the indexes AddLFBObject gives: -1016 yields n = 16, looked up
        // as LFB0010 in hex, while the fallback text appends the decimal 16. The 64-bit type keeps
        // the negation of the lowest int32_t from overflowing.
        const int64_t n = -static_cast<int64_t>(LabelID) - 1000;
        std::string text =
            LngTextDef(lngSoubor, "Base/SensLFB/LFB" + Hex(static_cast<uint32_t>(n), 4) + "/Name", "");
        if (text.empty()) text = LngText(lngSoubor, "Base/SensLFB/LFBxxxx/Name") + std::to_string(n);
        return text;
    }
    if (LabelID >= -1 && LabelID < kLabelDeviceType) {
        std::string name = ObjNameText(LabelID, Popis);
        if (PreEn && LabelID >= 0) name = Nazev(-1, Popis, false, false) + " - " + name;
        return name;
    }
    if (LabelID == kLabelDeviceType) return NazevLngFC(Popis, 0, false, true, "");
    if (LabelID == kLabelDeviceInfo) return NazevLngFC(Popis, 0, false, true, "info");
    const bool typeName = LabelID >= kLabelObjectType && LabelID < kLabelObjectType + kObjectTypeLabels;
    const bool typeInfo = LabelID >= kLabelObjectInfo && LabelID < kLabelObjectInfo + kObjectTypeLabels;
    if (!typeName && !typeInfo) return {};
    const TTOLKObject* o = ObjectOfIndex(LabelID - (typeName ? kLabelObjectType : kLabelObjectInfo));
    if (!o) return {};
    // Bit 7 of the type byte is masked off, so 0x81 and 0x01 share the texts of type 01. A missing
    // name falls back on the hex digits, a missing info text stays empty.
    const std::string t = Hex(static_cast<uint32_t>(DejTyp(o, true)) & 0x7F, 2);
    if (typeName) return LngTextDef(lngSoubor, "OBJTypes/OBJType" + t, t);
    return LngTextDef(lngSoubor, "OBJTypes/OBJType" + t + "info", "");
}

int32_t TTOLKElement::NastavNazev(int32_t LabelID, const std::string& InNazev) {
    int32_t start = 0;
    if (ObjNameAnalyse(LabelID, start) < 0) return -1;
    const int32_t slot = NameSlotOf(LabelID);
    auto bytes = std::span<uint8_t>(MemOBJName.Mem).subspan(static_cast<size_t>(slot), kNameSlotSize);
    const EncodedLabel label = EncodeLabel(InNazev);
    // Placement bytes in front of this offset stay untouched. A code page byte shortens the room
    // for text from 31 to 30 bytes, or from 24 to 23 behind a placement.
    size_t at = static_cast<size_t>(start - slot);
    if (label.codePageByte != 0) {
        bytes[0] |= kNameFlagCodePage;
        bytes[at++] = label.codePageByte;
    } else {
        bytes[0] &= static_cast<uint8_t>(~kNameFlagCodePage);
    }
    const auto text = std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(label.bytes.data()), label.bytes.size());
    // A long label is cut at the slot end, never inside a character.
    const size_t n = LabelCutLength(text, bytes.size() - at, label.codePageByte == kCodePageByteUtf8);
    std::copy_n(text.begin(), n, bytes.begin() + static_cast<std::ptrdiff_t>(at));
    // The rest is zeroed so that a shorter label leaves nothing of the old one: Hall over Kitchen
    // would otherwise read Hallhen.
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(at + n), bytes.end(), uint8_t{0});
    NameMemChanged();
    return slot + kNameSlotSize;
}

// ---- placements ----

TTOLKObject* TTOLKElement::ObjNameGetPlacePointer(int32_t LabelID, TTOLKPlace*& varPPlace) {
    // The device has a place but no object, so callers must test varPPlace and not the returned
    // object.
    varPPlace = nullptr;
    if (LabelID == -1) {
        varPPlace = &Umisteni;
        return nullptr;
    }
    if (LabelID < 0) return nullptr;
    TTOLKObject* o = ObjectOfIndex(LabelID);
    if (o) varPPlace = &o->PlaceData;
    return o;
}

TTOLKPlace* TTOLKElement::GetUmisteni(int32_t LabelID, bool DecodeData) {
    TTOLKPlace* place = nullptr;
    ObjNameGetPlacePointer(LabelID, place);
    if (!place) return nullptr;
    place->Channel = LabelID >= 0;
    // Without DecodeData the place holds what was last put there, with only Channel set anew.
    if (!DecodeData) return place;
    auto placeOf = [this](int32_t label) -> int32_t {
        int32_t start = 0;
        const int32_t flags = ObjNameAnalyse(label, start);
        return (flags >= 0 && (flags & kNameFlagPlace)) ? NameSlotOf(label) : -1;
    };
    int32_t slot = placeOf(LabelID);
    // Enabled is set before the fallback, so an object that inherits the device's place gets the
    // location but stays marked as having none of its own.
    place->Enabled = slot >= 0;
    // An object without a placement of its own stands where its device stands.
    if (slot < 0 && LabelID >= 0) slot = placeOf(-1);
    if (slot < 0) {
        PlaceClearLocation(*place);
        return place;
    }
    const auto bytes = std::span<const uint8_t>(MemOBJName.Mem).subspan(static_cast<size_t>(slot) + 1);
    PlaceFromSlotBytes(bytes.first<kPlaceBytes>(), *place);
    return place;
}

int32_t TTOLKElement::NastavUmisteni(int32_t LabelID, const TTOLKPlace& InPlace) {
    int32_t result = -1;
    int32_t start = 0;
    const int32_t flags = ObjNameAnalyse(LabelID, start);
    if (flags >= 0) {
        const int32_t slot = NameSlotOf(LabelID);
        if (InPlace.Enabled) {
            // The label has to move behind byte 7 first, or the placement bytes would overwrite
            // its start.
            if (!(flags & kNameFlagPlace)) NameSlotMoveText(slot, true);
            auto bytes = std::span<uint8_t>(MemOBJName.Mem).subspan(static_cast<size_t>(slot) + 1);
            PlaceToSlotBytes(InPlace, bytes.first<kPlaceBytes>());
            // The slot end is returned only after a placement was written; a removal leaves -1
            // just as an unusable slot does.
            result = slot + kNameSlotSize;
        } else if (flags & kNameFlagPlace) {
            NameSlotMoveText(slot, false);
        }
        NameMemChanged();
    }
    GetUmisteni(LabelID, true);
    if (LabelID == -1) {
        // Objects without a placement take the device's, so a change there has to be decoded again
        // for each object.
        for (int32_t i = 0; i < ObjNum; ++i) GetUmisteni(i, true);
    }
    return result;
}

void TTOLKElement::UpdateUmisteni() {
    for (int32_t i = -1; i < ObjNum; ++i) GetUmisteni(i, true);
}

// ---- type names ----

std::string TTOLKElement::NazevLngFC(bool /*Popis*/, int32_t aBaseID, bool checkSubFC, bool checkVariant,
                                     const std::string& aPostFix) {
    // A planned device's own ID names its type as the ID it stands for.
    aBaseID = aBaseID <= 0 ? GetFC(0xFFF000) : ConvertVirtualIDtoFull(aBaseID);
    const std::string family = Hex((static_cast<uint32_t>(aBaseID) >> 16) & 0xFF, 2);
    std::string key = "FCS/FC" + family;
    // For the ID 0x0D9123 the family is 0D, bit 15 adds an 8 and bits 12-14 add a 1, giving
    // FCS/FC0D81.
    if (aBaseID & 0x8000) key += "8";
    if (checkSubFC) key += Hex((static_cast<uint32_t>(aBaseID) >> 12) & 7, 1);
    std::string text;
    const uint32_t variant = TOLKMEM(&MemBase).GetByte(13);
    // The most exact key is tried first, such as FCS/FC0D81V02 for variant 2, then the one without
    // a variant. Variant 0 skips the first try.
    if (checkVariant && variant != 0) text = LngTextDef(lngSoubor, key + "V" + Hex(variant, 2) + aPostFix, "");
    if (text.empty()) text = LngTextDef(lngSoubor, key + aPostFix, "");
    if (text.empty() && aPostFix.empty()) text = "(" + family + ")";
    return text;
}

std::string TTOLKElement::NazevLngFCIdVar(bool Popis, int32_t aBaseID, int32_t aSubFCMask, int32_t aVarVerBuild,
                                          const std::string& aPostFix) {
    const uint32_t b = static_cast<uint32_t>(ConvertVirtualIDtoFull(aBaseID));
    const uint32_t mask = static_cast<uint32_t>(aSubFCMask);
    std::string code = Hex((b >> 16) & 0xFF, 2);
    if (b & 0x8000) code += "8";
    // The mask chooses one digit, and bits 12-14 win over the low four: for 0x0D9123 the mask
    // 0x7000 gives 0D81 and 0xF gives 0D83. A mask of 0 or less adds none.
    if (aSubFCMask > 0 && (mask & 0x7000)) code += Hex(((mask & b) >> 12) & 7, 1);
    else if (aSubFCMask > 0 && (mask & 0xF)) code += Hex(mask & b & 0xF, 1);
    const std::string key = "FCS/FC" + code;
    // Bits 16-23 of the word are the variant, so 0x00020105 gives V02. Unlike in NazevLngFC,
    // variant 0 is looked up as well, as V00.
    const uint32_t v = (static_cast<uint32_t>(aVarVerBuild) >> 16) & 0xFF;
    std::string text;
    if (aVarVerBuild >= 0) text = LngTextDef(nullptr, key + "V" + Hex(v, 2) + aPostFix, "");
    if (text.empty()) text = LngTextDef(nullptr, key + aPostFix, "");
    // A negative word means no firmware variant: the fallback names none either.
    if (text.empty() && aPostFix.empty() && Popis)
        text = "(" + code + (aVarVerBuild >= 0 && v > 0 ? "V" + Hex(v, 1) : "") + ")";
    return text;
}
