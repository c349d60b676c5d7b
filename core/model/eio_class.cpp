/*
 * Holds and fills the cache from which trees show devices, objects and group nodes: place, type,
 * groups, image indexes and text. The setters compare first and, on a change, lower the entries of
 * TreeHash through TreeCacheInvalidate. A group node makes its text from the cached place or type,
 * so EIOValue, TreeCacheMask and the filter data have to be set before TreeCacheUpdate runs. The
 * free functions at the end use EIOValue to turn a base pointer into a device or an object.
 */
#include "core/model/eio_class.h"

#include "core/model/project_places_port.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/lng_cache.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"

namespace {

std::string Hex(uint32_t v, int digits) { return IntToHexStrAnsi(v, digits); }

}  // namespace

// The qualified name spells out that the base version runs, since no derived part exists yet
// during construction. Mode -2 also brings TreeHash from 0 to -1.
TEIOClass::TEIOClass() { TEIOClass::TreeCacheUpdate(-2); }

namespace {

// A text of the tree texts' cache under a numeric ID, computed and stored when missing.
template <typename Compute>
std::string CachedText(uint32_t id, Compute compute) {
    TLngCache* cache = Ctx().lngCache.get();
    std::string text;
    if (cache && !cache->TryGetText(id, text)) return text;
    text = compute();
    if (cache) cache->AddText(id, text);
    return text;
}

// Text of the device-type part of a type group.
std::string DeviceTypeGroupText(uint32_t type) {
    // Device keys have their low 12 bits clear and object keys stay below 0x1000, so the two kinds
    // of text cannot collide in the cache they share.
    const uint32_t d = type & ~0xFFFu;
    // The mask leaves out bit 15 and the top byte. Family codes below 4 print the top byte as a
    // group number, so 0x2010000 reads G2; only 0x1010000 has a language text.
    if ((type & 0xFF7000) < 0x40000) {
        const std::string plain = "G" + std::to_string(d >> 24);
        if ((type & 0xFF7000) != 0x10000 || d != 0x1010000) return plain;
        return CachedText(d, [] { return LngTextDef(nullptr, " DG1", "DG1"); });
    }
    return CachedText(d, [d] {
        const uint32_t a = (d >> 12) & 0xFFF;
        // A zero low digit is left out of the key: 0x2051000 looks up FC051V02 and ends its
        // heading with (051xxx), while 0x50000 looks up FC05 and ends with (05xxxx).
        std::string key = (a & 0xF) ? "FC" + Hex(a, 3) : "FC" + Hex(a >> 4, 2);
        if (d >> 24) key += "V" + Hex(d >> 24, 2);
        const std::string text = LngTextDef(nullptr, key, "");
        if (text.empty()) return Hex(a, 3);
        // Several families share a type name ("Two-channel switching actuator"): the heading
        // also says which IDs it holds, so that its siblings read apart.
        const std::string ids = (a & 0xF) ? Hex(a, 3) + "xxx" : Hex(a >> 4, 2) + "xxxx";
        return text + " (" + ids + ")";
    });
}

// Text of the object-type part of a type group.
std::string ObjectTypeGroupText(uint32_t type) {
    const uint32_t t = type & 0xFFF;
    if (!(t & 0xF00)) {
        return CachedText(t, [t] {
            const std::string text = LngTextDef(nullptr, "OBJType" + Hex(t & 0xFF, 2), "");
            return text.empty() ? Hex(t, 2) : text;
        });
    }
    // Types 0x100 to 0x1FF have their own key series: 0x105 looks up OBJTypeG05 and falls back to
    // G105.
    if ((t & 0xF00) == 0x100) {
        return CachedText(t, [t] {
            const std::string text = LngTextDef(nullptr, "OBJTypeG" + Hex(t & 0xFF, 2), "");
            return text.empty() ? "G" + Hex(t, t > 0xFF ? 3 : 2) : text;
        });
    }
    return Hex(t, 3);
}

}  // namespace

std::string TEIOClass::TreeCacheGenText(int32_t& nImageIndex) {
    nImageIndex = 17;
    // Devices, objects and plain instances have no generated text here; an element, kind 2, would
    // read ?_02_?.
    if (GetEIOType(this) != eioGroupMask) return "?_" + Hex(static_cast<uint32_t>(EIOValue), 2) + "_?";
    // These are the place values made by TreeCacheMaskToEIO. 0x880 needs both bits tested, because
    // it stands for the device group alone and lacks 0x400.
    if ((EIOValue & 0x400) || (EIOValue & 0x880) == 0x880)
        return TreeCacheGenPlaceText(nImageIndex, static_cast<uint8_t>(EIOValue & 0xFF), TreeCacheMask & 3);
    if (!(EIOValue & 0x100)) return {};
    nImageIndex = (TreeCacheType & 0x8000) ? 19 : 21;
    // 0x104 shows just the object type and 0x108 just the device type; 0x10C joins both with a
    // slash.
    const std::string device = EIOValue == 0x104 ? std::string() : DeviceTypeGroupText(TreeCacheType);
    if (EIOValue == 0x108) return device;
    const std::string object = ObjectTypeGroupText(TreeCacheType);
    return device.empty() ? object : device + " / " + object;
}

// Writes the levels from coarse to fine, after TreeCacheCheckMask has thinned them. With no list
// entries, place 0x01030205, mask 0x70 and mode 0 give (3)/(2)/(5).
std::string TEIOClass::TreeCacheGenPlaceText(int32_t& nImageIndex, uint8_t nMask, int32_t nMode) const {
    const uint8_t f = TreeCacheCheckMask(nMask, nMode);
    const uint32_t place = TreeCachePlaceID;
    const std::vector<TProjectPlaceEntry> places = Ctx().projectPlacesPort().PlaceList();
    size_t at = 0;
    // The levels are sought in ascending ID order, so one walk over the sorted list serves all three.
    auto find = [&places, &at](uint32_t id, std::string& text) {
        while (at < places.size() && places[at].ID < id) ++at;
        if (at < places.size() && places[at].ID == id) {
            text += places[at].Text;
            return true;
        }
        return false;
    };
    nImageIndex = 16;
    std::string text;
    auto empty = [&nImageIndex, &text] {
        text += "-";
        nImageIndex = 17;
    };
    if (f & 0x80) {
        const uint32_t group = place >> 24;
        // Group 0 counts as empty for the image, yet its name is still requested instead of a
        // dash.
        if (group == 0) nImageIndex = 17;
        text += Ctx().projectPlacesPort().GetDeviceGroupName(group, true);
        // A slash is written only when a finer level follows, so the text never ends in a
        // separator of its own.
        if (f & 0x70) text += "/";
    }
    if (f & 0x40) {
        const uint32_t section = (place >> 16) & 0xFF;
        // An empty level is never looked up: its ID would be that of the coarser level's entry.
        if (!section) empty();
        else if (!find(place & 0xFF0000, text)) text += "(" + std::to_string(section) + ")";
        if (f & 0x30) text += "/";
    }
    if (f & 0x20) {
        // Without a list entry, a floor above 128 prints as a negative number from its low seven
        // bits: 0x82 reads (-2).
        const uint32_t floor = (place >> 8) & 0xFF;
        if (!floor) empty();
        else if (!find(place & 0xFFFF00, text))
            text += floor > 128 ? "(-" + std::to_string(floor & 0x7F) + ")" : "(" + std::to_string(floor) + ")";
        if (f & 0x10) text += "/";
    }
    if (f & 0x10) {
        const uint32_t room = place & 0xFF;
        if (!room) empty();
        else if (!find(place & 0xFFFFFF, text)) text += "(" + std::to_string(room) + ")";
    }
    return text;
}

int32_t TEIOClass::EditPlace(int32_t /*nMode*/) {
    const int32_t kind = GetEIOType(this);
    if (kind != eioElement && kind != eioObject) return 0;
    const int32_t result = Ctx().projectPlacesPort().EditPlaceDialog(*this);
    // Only result 1 reports a project change; any other result just goes back to the caller.
    if (result == 1) Ctx().workspacePort().NotifyProjectChanged(0);
    return result;
}

// Mode -2 resets, lower modes are refused, and -1 or above regenerates image and text. The result
// is true even when the new values equal the old ones; the setters then leave TreeHash alone.
bool TTOLKObjectInfo::TreeCacheUpdate(int32_t nMode) {
    if (nMode == -2) return TEIOClass::TreeCacheUpdate(nMode);
    if (nMode < -1) return false;
    int32_t image = -1;
    const std::string text = TreeCacheGenText(image);
    TreeCacheSetImage(-1, image, -1);
    TreeCacheSetText(text);
    return true;
}

// The reset leaves EIOValue, TreeCacheMask and TreeSync as they are, so a group node keeps its
// kind and levels but needs its filter data again.
bool TEIOClass::TreeCacheUpdate(int32_t nMode) {
    if (nMode != -2) return false;
    TreeCachePlaceID = 0;
    TreeCacheType = 0;
    TreeCacheGroups = 0;
    TreeCacheText.clear();
    TreeCacheStateIndex = -1;
    TreeCacheImageIndex = -1;
    TreeCacheOverlayIndex = -1;
    TreeCacheInvalidate(-1);
    return true;
}

// The type is split at bit 12: 0x02051004 prints as 02051 004.
std::string TEIOClass::TreeCacheGetString(int32_t /*nMask*/, const std::string& sSep) const {
    return "TreeCache: EIO = " + Hex(static_cast<uint32_t>(EIOValue), 3) + " [" + Hex(TreeCacheMask, 2) + "]" + sSep +
           "PlaceID/Groups = 0x" + Hex(TreeCachePlaceID, 8) + "/0x" + Hex(TreeCacheGroups, 8) + sSep +
           "DevType,ObjType = 0x" + Hex(TreeCacheType >> 12, 5) + " " + Hex(TreeCacheType & 0xFFF, 3) + sSep +
           "State/Image/Overlay = " + std::to_string(TreeCacheStateIndex) + "/" +
           std::to_string(TreeCacheImageIndex) + "/" + std::to_string(TreeCacheOverlayIndex);
}

std::string TEIOClass::LngMakroText(const LanguageDocument* Soubor, const std::string& Cesta, TEIOClass* secondEIO) {
    // Line breaks are converted before the macros are filled, so a backslash and n inside a device
    // name stay as they are.
    std::string text = StrReplace(LngGetText(Soubor, Cesta), "\\n", "\r", true);
    TTOLKElement* dest = nullptr;
    TTOLKElement* src = nullptr;
    TTOLKObject* unused = nullptr;
    // An object is resolved to its parent device, so the macros describe devices; an instance
    // without one gives a dash.
    EIOtoTOLK(this, dest, unused);
    EIOtoTOLK(secondEIO, src, unused);
    auto id = [](TTOLKElement* e) { return e ? e->IDhexStr(1) : std::string("-"); };
    auto name = [](TTOLKElement* e) { return e ? e->TreeCacheGetText() : std::string("-"); };
    auto type = [](TTOLKElement* e) { return e ? e->Nazev(63, false, false, false) : std::string("-"); };
    // The longer macros go first so that "%i" does not eat "%is" and "%id".
    const std::pair<const char*, std::string> macros[] = {
        {"%is", id(src)},  {"%ns", name(src)}, {"%ts", type(src)}, {"%id", id(dest)},
        {"%nd", name(dest)}, {"%td", type(dest)}, {"%i", id(dest)},
    };
    for (const auto& [macro, value] : macros) text = StrReplace(text, macro, value, true);
    return text;
}

int TEIOClass::LngMessageBox(const std::string& nLngText, const std::string& nLngCaption, unsigned Flags,
                             TEIOClass* secondEIO) {
    return Ctx().messagePort().ShowMessage(MessageRequestFromFlags(
        LngMakroText(nullptr, nLngText, secondEIO), LngMakroText(nullptr, nLngCaption, secondEIO), Flags));
}

bool TEIOClass::LngMessageBoxYesNo(const std::string& nLngText, const std::string& nLngCaption,
                                   TEIOClass* secondEIO) {
    return LngMessageBox(nLngText, nLngCaption, MB_YESNO | MB_ICONQUESTION, secondEIO) == mrYes;
}

bool TEIOClass::TreeCacheSetFilterData(uint32_t nPlaceID, uint32_t nCacheType, uint32_t nCacheGroups) {
    // False tells the caller that nothing changed, and TreeHash then keeps its values.
    if (nPlaceID == TreeCachePlaceID && nCacheType == TreeCacheType && nCacheGroups == TreeCacheGroups) return false;
    TreeCachePlaceID = nPlaceID;
    TreeCacheType = nCacheType;
    TreeCacheGroups = nCacheGroups;
    TreeCacheInvalidate(-1);
    return true;
}

bool TEIOClass::TreeCacheSetImage(int32_t nState, int32_t nImage, int32_t nOverlay) {
    const bool stateChanged = nState != TreeCacheStateIndex;
    const bool otherChanged = nImage != TreeCacheImageIndex || nOverlay != TreeCacheOverlayIndex;
    if (!stateChanged && !otherChanged) return false;
    // A change between two "live" states only needs a light redraw.
    const bool lightState = stateChanged && nState >= 2 && TreeCacheStateIndex >= 2;
    TreeCacheStateIndex = nState;
    TreeCacheImageIndex = nImage;
    TreeCacheOverlayIndex = nOverlay;
    // A state change from 2 to 5 with the same image and overlay passes 0, which lowers only
    // positive hashes. A change from 1 to 2, or a new image or overlay, passes -1 and resets every
    // entry.
    TreeCacheInvalidate(otherChanged || !lightState ? -1 : 0);
    return true;
}

// For an object the parent device makes the late texts, so this const call can change cached data.
// The result refers to the member itself, and later updates show through it.
const std::string& TEIOClass::TreeCacheGetText() const {
    // The texts are a cache of names the device holds: making them now is what the device
    // would have shown had they been made when it was read.
    if (TTOLKElement* device = asTTOLKElement(const_cast<TEIOClass*>(this), true)) device->TreeCacheMakeLateTexts();
    return TreeCacheText;
}

bool TEIOClass::TreeCacheSetText(const std::string& nText, const std::string& /*nTextWithPrefix*/) {
    if (nText == TreeCacheText) return false;
    TreeCacheText = nText;
    TreeCacheInvalidate(-1);
    return true;
}

// Entries are only ever lowered: 7 becomes 0 for nInv 0, but an entry at -1 stays there, so a
// light request cannot cancel a full one.
void TEIOClass::TreeCacheInvalidate(int32_t nInv) {
    for (int32_t& h : TreeHash)
        if (h > nInv) h = nInv;
}

// Packs group, section, floor and room into one byte each, with the cabinet in bit 7 of the room
// byte. Group 1, section 3, floor 2, cabinet 1 and room 5 give 0x01030285. A missing place, or one
// with neither Enabled nor Channel set, leaves only the group.
uint32_t TEIOClass::TreeCacheGenPlaceID(uint32_t nDeviceGroup, const TTOLKPlace* nPlace) {
    uint32_t id = nDeviceGroup << 24;
    if (nPlace && (nPlace->Enabled || nPlace->Channel)) {
        id |= (static_cast<uint32_t>(nPlace->Cabinet) << 7) | (static_cast<uint32_t>(nPlace->Room) & 0x7F) |
              ((static_cast<uint32_t>(nPlace->Floor) & 0xFF) << 8) |
              ((static_cast<uint32_t>(nPlace->Section) & 0xFF) << 16);
    }
    return id;
}

// Reduces the requested levels to those worth showing for this place. Masks up to 2 pass
// unchanged; larger ones lose their two low bits, so 0x81 becomes 0x80.
uint8_t TEIOClass::TreeCacheCheckMask(uint8_t nMask, int32_t nMode) const {
    uint32_t m = nMask;
    if (m > 2) m &= ~0x03u;
    // Type bits win over place levels: 0x7C comes back as 0x0C.
    if (m & 0x0C) return static_cast<uint8_t>(m & 0x0C);
    const int32_t mode = nMode & 3;
    if (!(m & 0xF0) || mode == 0) return static_cast<uint8_t>(m);
    const bool dropFiner = mode == 2 || mode == 3;  // mode bit 1: drop coarser levels of a known finer one
    const bool dropEmpty = mode == 1 || mode == 3;  // mode bit 0: drop empty levels
    const bool hasRoom = (TreeCachePlaceID & 0xFF) != 0;
    const bool hasFloor = (TreeCachePlaceID & 0xFF00) != 0;
    const bool hasSection = (TreeCachePlaceID & 0xFF0000) != 0;
    // The levels are tested from fine to coarse because each step looks at what is still in the
    // mask. With place 0x01030200, mask 0x70 and mode 2, the empty room goes first and the known
    // floor then drops the section, leaving 0x20.
    if (m & 0x10) {
        if (hasRoom) {
            if (dropFiner) m &= ~0x60u;
        } else if ((m & 0x60) || dropEmpty) {
            m &= ~0x10u;
        }
    }
    if (m & 0x20) {
        if (hasFloor) {
            if (dropFiner) m &= ~0x40u;
        } else if ((m & 0x40) || dropEmpty) {
            m &= ~0x20u;
        }
    }
    // No place level is left to fall back on here, so an empty section stays unless empty levels
    // are unwanted: for a place with no levels, mask 0x70 ends as 0x40 in mode 2 and as 0 in mode
    // 1.
    if ((m & 0x40) && !hasSection && dropEmpty) m &= ~0x40u;
    return static_cast<uint8_t>(m);
}

// Masks 1 and 2 equal the object and element kinds. Type masks get 0x100 and place masks 0x400,
// the bits TreeCacheGenText tests: 0x0C becomes 0x10C and 0x30 becomes 0x430. Type bits are tested
// first, as in TreeCacheCheckMask.
int32_t TEIOClass::TreeCacheMaskToEIO(uint8_t nMask) {
    if (nMask == 1) return 1;
    if (nMask == 2) return 2;
    if (nMask & 0x0C) return (nMask & 0x0C) | 0x100;
    if (nMask & 0x70) return (nMask & 0xF0) | 0x400;
    if (nMask == 0x80) return 0x880;
    return 0;
}

// Every group node answers eioGroupMask whatever its own bits are, so callers can compare with one
// value; GetEIOSubType tells the groups apart.
int32_t GetEIOType(const TEIOClass* eio) {
    if (!eio) return 0;
    return (eio->EIOValue & eioGroupMask) ? eioGroupMask : eio->EIOValue;
}

// The pointer must have been stored as a TEIOClass pointer, since a cast from void cannot adjust
// the address.
int32_t GetEIOTypeP(const void* aPointer) { return GetEIOType(static_cast<const TEIOClass*>(aPointer)); }
int32_t GetEIOValue(const TEIOClass* eio) { return eio ? eio->EIOValue : 0; }
// Keeps only the group bits: 0x430 gives 0x400, while objects, elements and null give 0.
// IsEIOSubType with 0 is therefore true for null as well.
int32_t GetEIOSubType(const TEIOClass* eio) { return eio ? eio->EIOValue & eioGroupMask : 0; }
bool IsEIOSubType(const TEIOClass* eio, int32_t nSubType) { return GetEIOSubType(eio) == nSubType; }
bool IsTypeElement(const TEIOClass& eio) { return eio.EIOValue == eioElement; }
bool IsTypeObject(const TEIOClass* eio) { return eio && eio->EIOValue == eioObject; }
bool IsTypeObjectInfo(const TEIOClass* eio) { return eio && (eio->EIOValue & eioGroupMask) != 0; }

// The casts here are unchecked, so EIOValue must match the real class of the instance. An object
// gives its parent only on request, otherwise null.
TTOLKElement* asTTOLKElement(TEIOClass* eio, bool ObjToParent) {
    if (!eio) return nullptr;
    if (eio->EIOValue == eioElement) return static_cast<TTOLKElement*>(eio);
    if (eio->EIOValue == eioObject && ObjToParent) return static_cast<TTOLKObject*>(eio)->Parent;
    return nullptr;
}

TTOLKObject* asTTOLKObject(TEIOClass* eio, bool ElementWithOne, bool ElementFirst) {
    if (!eio) return nullptr;
    if (eio->EIOValue == eioObject) return static_cast<TTOLKObject*>(eio);
    if (eio->EIOValue == eioElement) {
        auto* e = static_cast<TTOLKElement*>(eio);
        // ElementFirst takes the start of Objects at any count, which may be null; ElementWithOne
        // takes it only when the device has exactly one object and the choice is unambiguous.
        if (ElementFirst || (ElementWithOne && e->ObjNum == 1)) return e->Objects.get();
    }
    return nullptr;
}

int32_t EIOtoTOLK(TEIOClass* eio, TTOLKElement*& cElement, TTOLKObject*& cObject) {
    // Both outputs are cleared first, so group nodes and null leave them null. An object fills
    // both, an element only cElement.
    cElement = nullptr;
    cObject = nullptr;
    if (eio && eio->EIOValue == eioElement) {
        cElement = static_cast<TTOLKElement*>(eio);
    } else if (eio && eio->EIOValue == eioObject) {
        cObject = static_cast<TTOLKObject*>(eio);
        cElement = cObject->Parent;
    }
    return GetEIOType(eio);
}

// Gives a device its bare ID, unlike GetTOLKTreeID, which adds bit 30.
int32_t GetTOLKExtendedID(const TEIOClass* eio) {
    if (!eio) return 0;
    if (eio->EIOValue == eioObject) return static_cast<const TTOLKObject*>(eio)->GetObjID();
    if (eio->EIOValue == eioElement) return static_cast<const TTOLKElement*>(eio)->ID;
    return 0;
}

int32_t GetTOLKTreeID(const TEIOClass* eio) {
    if (!eio) return 0;
    if (eio->EIOValue == eioObject) return static_cast<const TTOLKObject*>(eio)->GetObjID();
    if (eio->EIOValue == eioElement) {
        const int32_t id = static_cast<const TTOLKElement*>(eio)->ID;
        // ID 0x51234 becomes 0x40051234, the value ObjectAddress gives for index 0. Zero and
        // negative IDs give 0, the same answer as for null and group nodes.
        return id > 0 ? (id | 0x40000000) : 0;
    }
    return 0;
}
