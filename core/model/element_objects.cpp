/*
 * Keeps and searches a device's two chains of objects and takes commands for them.
 * CheckObjectCount numbers the main chain from 0 and fits it to ObjNum; the index lookups rely on
 * that numbering. The LFB chain stays in ascending ID order, which stepping from one LFB object to
 * the next depends on, and a lookup there may create the default object. A command is either
 * stored in one object or collected with others in the ObjMulti caches. In both chains an object
 * owns the next one and only points back to the previous.
 */
#include "core/model/element.h"
#include "core/model/firmware_flags.h"
#include "core/model/hex_texts.h"

namespace {

std::string Hex2(uint8_t v) { return ByteToHex2(v); }

// The byte of the hex pair at pair index i; -1 when it is missing or not two hex digits.
int HexPair(const std::string& s, size_t i) {
    uint8_t hi = 0;
    uint8_t lo = 0;
    const int pos = static_cast<int>(2 * i) + 1;  // 1-based
    if (!HexCharToNibble(s, hi, pos) || !HexCharToNibble(s, lo, pos + 1)) return -1;
    return hi * 16 + lo;
}

// Number of data bytes that follow a command byte.
int CmdDataCount(uint8_t c) { return c >= 0xC0 ? (c & 7) : (c & 0x3F); }

constexpr int32_t kLFBFamilyBits = 0x40000;
constexpr uint32_t kDefaultLFBFlags = fwUSMPOn | fwUSMTX | fwTXMem;

}  // namespace

TTOLKObject* TTOLKElement::ObjectOfIndex(int32_t aObjIndex) {
    for (TTOLKObject* o = Objects.get(); o; o = o->Next())
        if (o->Index == aObjIndex) return o;
    return nullptr;
}

TTOLKObject* TTOLKElement::ObjectOfType(int32_t aObjType) {
    for (TTOLKObject* o = Objects.get(); o; o = o->Next())
        if (o->ObjType == aObjType) return o;
    return nullptr;
}

TTOLKObject* TTOLKElement::ObjectOfTxID(int32_t aTxID, bool alsoLFB) {
    // IDs such as 0x040005 are looked up in the LFB chain only, and asking for the default one can
    // create it.
    if (alsoLFB && ((aTxID >> 16) & 0xFF) == 0x04) return GetLFBObject(aTxID, false);
    for (TTOLKObject* o = Objects.get(); o; o = o->Next())
        if (o->ID == aTxID) return o;
    return nullptr;
}

int32_t TTOLKElement::CheckObjectCount(bool aDelObj, bool aAddObj, bool aReinit) {
    int32_t count = 0;
    // link is the pointer that owns the next object, so cutting and appending work the same on an
    // empty chain and at its end.
    std::unique_ptr<TTOLKObject>* link = &Objects;
    TTOLKObject* prev = nullptr;
    while (*link && count < ObjNum) {
        TTOLKObject& o = **link;
        o.Parent = this;
        o.Predchozi = prev;
        o.Index = count++;
        if (aReinit) o.ReInit(true, true, true, true, true, true);
        else o.ReInit(true, false, false, false, false, false);
        prev = &o;
        link = &o.Dalsi;
    }
    if (aDelObj) {
        FreeObjectChain(*link);
    } else {
        // Surplus objects that are kept count in the result, but their Index and Parent are not
        // set anew.
        for (TTOLKObject* o = link->get(); o; o = o->Next()) ++count;
    }
    if (aAddObj) {
        // There is room left only when the first loop ran to the chain's end, so link is empty
        // here. With ObjNum 4 and two objects present, indexes 2 and 3 are added.
        while (count < ObjNum) {
            auto o = std::make_unique<TTOLKObject>();
            o->Parent = this;
            o->Predchozi = prev;
            o->Index = count++;
            o->ReInit(true, false, false, false, false, false);
            // Taken before the move, which leaves o null.
            prev = o.get();
            *link = std::move(o);
            link = &(*link)->Dalsi;
        }
    }
    return count;
}

TTOLKObject* TTOLKElement::AddLFBObject(int32_t nLFBID, int32_t nObjType, uint32_t nMaC) {
    // Only the low 16 bits of the given ID count: 0x0005 and 0x040005 both become 0x040005.
    const int32_t id = (nLFBID & 0xFFFF) | kLFBFamilyBits;
    std::unique_ptr<TTOLKObject>* link = &LFBObjects;
    TTOLKObject* prev = nullptr;
    while (*link && (*link)->ID < id) {
        prev = link->get();
        link = &(*link)->Dalsi;
    }
    TTOLKObject* o = link->get();
    if (!o || o->ID != id) {
        // Insert after the last object with a lower ID (or at the head).
        auto created = std::make_unique<TTOLKObject>();
        created->Parent = this;
        created->ID = id;
        created->Predchozi = prev;
        // The rest of the chain is handed to the new object before link receives that object; the
        // assignment would otherwise destroy it.
        created->Dalsi = std::move(*link);
        if (created->Dalsi) created->Dalsi->Predchozi = created.get();
        *link = std::move(created);
        o = link->get();
    }
    // 0x040005 gets the index -1005, a LabelID that Nazev resolves. An object that already existed
    // is overwritten from here on as well.
    o->Index = -1000 - (id & 0x7FFF);
    o->ObjType = nObjType;
    if (o->MemConfig.size() < 7) o->MemConfig.resize(7);
    o->MemConfig[0] = 0xFF;
    o->MemConfig[1] = 0xD0;
    // For 0x8008FFFF this byte is 0 and bytes 3-6 are 80 08 FF FF.
    o->MemConfig[2] = static_cast<uint8_t>((nMaC >> 24) & 0xF);
    o->MemConfig[3] = static_cast<uint8_t>(nMaC >> 24);
    o->MemConfig[4] = static_cast<uint8_t>(nMaC >> 16);
    o->MemConfig[5] = static_cast<uint8_t>(nMaC >> 8);
    o->MemConfig[6] = static_cast<uint8_t>(nMaC);
    o->MemConfigState = 8;
    o->MemStateState = 8;
    return o;
}

TTOLKObject* TTOLKElement::EnsureDefaultLFBObject() {
    TTOLKObject* o = AddLFBObject(kLFBFamilyBits, 97, 0x8008FFFF);
    TreeCacheUpdate(-1);
    return o;
}

TTOLKObject* TTOLKElement::GetLFBObject(int32_t LFBID, bool searchNext) {
    const bool defaultAble = IsFWParam(kDefaultLFBFlags, 0);
    if (searchNext) {
        // A walk starts with an ID below 0x040000 and goes on with the ID last returned until
        // null. The default object is made before the search so that the walk finds it.
        if (LFBID < kLFBFamilyBits && defaultAble) EnsureDefaultLFBObject();
        for (TTOLKObject* o = LFBObjects.get(); o; o = o->Next())
            if (o->ID > LFBID) return o;
        return nullptr;
    }
    for (TTOLKObject* o = LFBObjects.get(); o; o = o->Next())
        if (o->ID == LFBID) return o;
    if (LFBID == kLFBFamilyBits && defaultAble) return EnsureDefaultLFBObject();
    return nullptr;
}

int32_t TTOLKElement::DejTyp(const TTOLKObject* Kanal, bool ObjMsgType) {
    if (!Kanal) return -1;
    // An object without configuration gives 0, a missing object -1.
    if (ObjMsgType) return Kanal->MemConfig.empty() ? 0 : Kanal->MemConfig[0];
    if (Kanal->Index < kLFBIndexLimit && Kanal->MemConfig.size() > 2) return Kanal->MemConfig[2];
    return -1;
}

int32_t TTOLKElement::DejTypIndex(int32_t ObjIndex, bool ObjMsgType) {
    TTOLKObject* o = ObjectOfIndex(ObjIndex);
    return o ? DejTyp(o, ObjMsgType) : -1;
}

int32_t TTOLKElement::PriorityAble(int32_t ObjIndex) {
    if (CMDIMode == cmdiTxOnly) return -1;
    bool any = false;
    for (const TTOLKObject* o = Objects.get(); o && !any; o = o->Next())
        if ((ObjIndex < 0 || o->Index == ObjIndex) && o->IsObjConfigSet(0xC0, 0x80)) any = true;
    if (!any) return -1;
    // From here on an object qualifies: 0 is returned for a short MemTx or a CMDIMode other than
    // 0, 3 for the listed states and failed transfers, 2 otherwise.
    if (MemTx.ByteCount() < 16 || CMDIMode != 0) return 0;
    if (CMDIState == stCMDIOff || CMDIState == stCMDILost || CMDIState == stCMDIActiveMenu ||
        TransferFailed(CMDIState))
        return 3;
    return 2;
}

int32_t TTOLKElement::CmdForObject(int32_t aObjIndex, const std::string& sCmd, int32_t aType) {
    // Checked for each type, even clear and set, which make no other use of the index.
    if (aObjIndex < 0 || aObjIndex >= ObjNum) return -1;
    const bool multiAble = (FWAbleFnc & fwMultiObjCmd) != 0;
    // The old queue is dropped before the new text is parsed, so a malformed first command leaves
    // it empty.
    if (aType == cfoMULTIclear || aType == cfoMULTIfirst || aType == cfoMULTIset) {
        ObjMultiState = 0;
        ObjMultiCmdCache.clear();
        ObjMultiReplyCache.clear();
        ObjMultiSessionAddr = 0;
        if (aType == cfoMULTIclear) return 0;
    }
    std::vector<uint8_t> entry;  // command byte and its data
    if (aType != cfoMULTIset && aType != cfoMULTItx) {
        const int c = HexPair(sCmd, 0);
        if (c < 0) return -2;
        // The command byte states its own length: 0xC3 takes three data bytes, 0x85 five. Further
        // text is ignored, too little gives -2.
        const int n = CmdDataCount(static_cast<uint8_t>(c));
        entry.push_back(static_cast<uint8_t>(c));
        for (int i = 1; i <= n; ++i) {
            const int d = HexPair(sCmd, static_cast<size_t>(i));
            if (d < 0) return -2;
            entry.push_back(static_cast<uint8_t>(d));
        }
    }
    if (aType == cfoMULTIfirst || aType == cfoMULTIadd || aType == cfoMULTIaddTX) {
        if (!multiAble) {
            // Without multi-command support the command is stored for this one object instead.
            aType = cfoSINGLEtx;
        } else {
            // An entry is the index with bit 7 set, then command and data: C2 01 02 for object 2
            // is queued as 82 C2 01 02.
            ObjMultiCmdCache.push_back(static_cast<uint8_t>(aObjIndex | 0x80));
            ObjMultiCmdCache.insert(ObjMultiCmdCache.end(), entry.begin(), entry.end());
            ObjMultiState = 16;
            ObjMultiSessionAddr = 0;
            ObjMultiReplyCache.clear();
            if (aType != cfoMULTIaddTX) return 0;
        }
    }
    if (aType == cfoMULTIset) {
        if (!multiAble) return -6;
        std::vector<uint8_t> bytes;
        // The bytes are taken as they stand, index bytes included; an odd last digit is ignored.
        for (size_t i = 0; i < sCmd.size() / 2; ++i) {
            const int b = HexPair(sCmd, i);
            if (b < 0) return -2;  // a malformed text queues nothing
            bytes.push_back(static_cast<uint8_t>(b));
        }
        ObjMultiCmdCache = std::move(bytes);
        ObjMultiState = 16;
        ObjMultiSessionAddr = 0;
        ObjMultiReplyCache.clear();
        return 0;
    }
    if (aType == cfoMULTIaddTX || aType == cfoMULTItx) {
        // Two bytes are the shortest entry, an index and a command. State 32 passes too, so a
        // queue that is still held can be requested again.
        if (!multiAble || ObjMultiState < 16 || ObjMultiCmdCache.size() < 2) return -4;
        ObjMultiState = 32;
        return 0;
    }
    if (aType == cfoSINGLEtx) {
        TTOLKObject* o = ObjectOfIndex(aObjIndex);
        if (!o) return -5;
        o->CMD = std::move(entry);
        o->MemStateState = 32;
        return 0;
    }
    return -10;
}

int32_t TTOLKElement::HasCmdForObject() const { return (FWAbleFnc & fwMultiObjCmd) ? ObjMultiState : 0; }

std::string TTOLKElement::ObjMultiCacheText(const std::vector<uint8_t>& cache, bool OnlyHEX) const {
    std::string s;
    size_t i = 0;
    while (i + 1 < cache.size()) {
        const uint8_t index = cache[i];
        const uint8_t c = cache[i + 1];
        if (!OnlyHEX) s += (index & 0x80) ? "+" : "!";
        s += Hex2(index);
        if (!OnlyHEX) s += "/";
        s += Hex2(c);
        i += 2;
        // The data count comes from the command byte, so the cache end is tested too in case an
        // entry is cut short. For 82 C2 01 02 the text is +82/C2,01,02 and with OnlyHEX 82C20102.
        for (int n = CmdDataCount(c); n > 0 && i < cache.size(); --n, ++i) {
            if (!OnlyHEX) s += ",";
            s += Hex2(cache[i]);
        }
        if (!OnlyHEX) s += " ";
    }
    if (i < cache.size()) s += Hex2(cache[i]);  // a lone trailing byte is shown as it stands
    return s;
}

std::string TTOLKElement::GetCmdForObjectString(bool OnlyHEX, bool ShowCmd, bool ShowReply) const {
    if (!(FWAbleFnc & fwMultiObjCmd)) return {};
    std::string s;
    if (!OnlyHEX) s = TolkMemStateToStr(ObjMultiState) + " ";
    if (ShowCmd) {
        if (!OnlyHEX && !ObjMultiCmdCache.empty()) s += "CMD=";
        s += ObjMultiCacheText(ObjMultiCmdCache, OnlyHEX);
    }
    if (ShowReply) {
        if (!OnlyHEX && !ObjMultiReplyCache.empty()) s += "RES=";
        s += ObjMultiCacheText(ObjMultiReplyCache, OnlyHEX);
    }
    return s;
}
