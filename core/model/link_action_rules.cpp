/*
 * Works out which link operations apply between two tree nodes and an optional link record, as one
 * set of bit flags. SourceEnds and TargetEnds first reduce the nodes to device and object and note
 * the types, which RecordFlags then needs to judge the record. After that the target's link image
 * decides: without a usable one, or with a full one, the flags are trimmed and returned early.
 * Only past those two exits do the firmware bits grant new, retranslation and priority records.
 * Group nodes take a separate route that searches the objects under them.
 */
#include "core/model/link_action_rules.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/link_record.h"
#include "core/model/tree_group_children.h"

namespace {

constexpr int32_t kDestMsgType = 13;
constexpr int32_t kObjLinkMsgType = 15;
constexpr int32_t kRetrFnc = 1;
constexpr int32_t kMinRecordID = 0x20000;
constexpr int32_t kLFBFamily = 0x040000;
constexpr uint32_t kFwLFB = 0x800000;
constexpr uint32_t kFwDest = 0x1000;
constexpr uint32_t kFwPriority = 0x400;
constexpr uint32_t kFwRetr = 0x200;
// Agreement bits of CompareRec: 8 for the same transmitter and message type (for types 1, 3 and 7
// also equal bytes 5 and 6), 0x100 for the same type and equal low halves of byte 4.
constexpr int32_t kCompareIDAndInput = 0x108;

struct Ends {
    TTOLKElement* device = nullptr;
    TTOLKObject* object = nullptr;
};

int32_t ObjectCount(const TTOLKElement& e) {
    int32_t n = 0;
    for (const TTOLKObject* o = e.Objects.get(); o; o = o->Next()) ++n;
    return n;
}

// The cast is tried only for nodes with a group bit set; null means the node gets no group
// treatment.
const ITreeGroupChildren* AsGroupNode(const TEIOClass* eio) {
    if (!eio || (eio->EIOValue & eioGroupMask) == 0) return nullptr;
    return dynamic_cast<const ITreeGroupChildren*>(eio);
}

int32_t FamilyOf(int32_t id) { return ConvertVirtualIDtoFull(id) & 0xFF0000; }

bool LinkImageUsable(const TTOLKElement* e) { return e && e->MemTx.ByteCount() >= 16; }

// Any other state, fewer than 16 bytes or an ID under 0x20000 makes the caller go on as if no
// record had been given.
bool RecordCounts(const TTOLKTxRec* rec) {
    if (!rec) return false;
    const int32_t s = rec->State;
    return (s == trsNEWx || s == trsREAD || s == trsEDIT || s == trsTOWR) && rec->Delka >= 16 &&
           rec->GetID() >= kMinRecordID;
}

// Source: an object, or a device (with its only object when it has exactly one).
Ends SourceEnds(TEIOClass* source, int32_t& flags, int32_t& t) {
    // t keeps the caller's -1 when no object is known, so a later test for t >= 0 also tells that
    // a type was found.
    Ends s;
    EIOtoTOLK(source, s.device, s.object);
    if (source && source->EIOValue == eioElement) {
        flags |= lafInElement;
        if (s.device && ObjectCount(*s.device) == 1) s.object = s.device->Objects.get();
    }
    if (s.object) {
        flags |= lafInObj;
        t = s.device ? s.device->DejTyp(s.object, false) : s.object->DejTyp(false);
        flags |= t == kDestMsgType ? lafInTxDest : lafInTxState;
    }
    return s;
}

// Target: an object, or a device (with its one object marked in configuration byte 1).
Ends TargetEnds(TEIOClass* target, int32_t& flags, int32_t& ot) {
    Ends d;
    EIOtoTOLK(target, d.device, d.object);
    if (target && target->EIOValue == eioObject) flags |= lafOutObj;
    if (target && target->EIOValue == eioElement && d.device) {
        flags |= lafOutElement;
        TTOLKObject* marked = nullptr;
        int32_t count = 0;
        for (TTOLKObject* o = d.device->Objects.get(); o; o = o->Next()) {
            if (o->MemConfig.size() >= 2 && (o->MemConfig[1] & 0x80) != 0) {
                marked = o;
                ++count;
            }
        }
        // With none or several marked the choice would be arbitrary, so the object stays as
        // EIOtoTOLK left it.
        if (count == 1) {
            flags |= lafOutObjAuto;
            d.object = marked;
        }
    }
    if (d.object) ot = d.device ? d.device->DejTyp(d.object, true) : d.object->DejTyp(true);
    return d;
}

// Expects a record that passed RecordCounts and flags that already hold the source and target
// bits. The grants made here are provisional: the caller may take some back once it has looked at
// the target's link image.
void RecordFlags(const TTOLKTxRec& rec, const Ends& src, const Ends& dst, int32_t t, int32_t ot, bool aReverse,
                 int32_t& flags) {
    if (src.object && rec.GetID() == src.object->ID) flags |= lafRecSameID;
    if (aReverse && dst.device && rec.Prvek == dst.device) flags |= lafRecSameOwn;
    flags |= lafEdit;
    if (!rec.GetLocked()) flags |= lafDel;
    const int32_t msgType = rec.GetMsgType();
    // Object link records leave early; GetFnc reports 512 for them, which would otherwise land
    // them in the function branch at the end.
    if (msgType == kObjLinkMsgType) {
        flags |= lafRecOBJPair;
        return;
    }
    if (t >= 0 && t == msgType && !aReverse) {
        flags |= lafClone;
        // Replacing makes sense only for a different transmitter, as the same ID already stands in
        // the record.
        if ((flags & lafRecSameID) == 0) flags |= lafReplace;
    }
    const int32_t fnc = rec.GetFnc();
    if (fnc == kRetrFnc) {
        flags |= lafRecRetr;
    } else if (fnc >= 5 && fnc <= 15) {
        flags |= lafRecPr;
        // Functions 13 to 15 carry both marks, priority and function; 5 to 12 carry priority
        // alone.
        if (fnc >= 13) flags |= lafRecFcn;
    } else if (msgType == kDestMsgType) {
        flags |= lafRecDEST;
        if (aReverse && (flags & lafRecSameOwn) == 0 && dst.device && dst.device->IsFWParam(kFwDest, kFwDest))
            flags |= lafMove | lafCopy;
    } else {
        flags |= lafRecFcn;
        // Granted tentatively: the loop withdraws it if the record already drives the target
        // object, and the last step withdraws it if no driven output has the target's type. With
        // mask 0x05 (outputs 0 and 2, both of the target's type) it stays for a target at index 3
        // and goes for one at index 2.
        if (aReverse && (flags & lafRecSameOwn) != 0) flags |= lafAddCh;
        if (rec.Prvek && dst.object) {
            const int32_t driven = rec.GetChMask();
            for (TTOLKObject* o = rec.Prvek->Objects.get(); o; o = o->Next()) {
                // Indexes outside 0 to 7 have no bit in the one-byte mask; testing the range first
                // also keeps the shift defined.
                if (o->Index < 0 || o->Index > 7 || (driven & (1 << o->Index)) == 0) continue;
                if (rec.Prvek->DejTyp(o, true) != ot) continue;
                flags |= lafRecSameOT;
                if (o == dst.object) flags &= ~lafAddCh;
            }
        }
        if (flags & lafRecSameOT) flags |= lafMove | lafCopy;
        else flags &= ~lafAddCh;
    }
}

// Whether a group node holds another transmitter of the record's family and message type.
bool GroupHoldsSameKind(const ITreeGroupChildren& group, const TTOLKTxRec& rec) {
    const int32_t id = rec.GetID();
    const int32_t msgType = rec.GetMsgType();
    // The record's own transmitter is left out, so a hit is a different one that could stand in
    // for it.
    return group.FindObjectUnder([&](TTOLKObject& o) {
        if (o.ID == id || FamilyOf(o.ID) != FamilyOf(id)) return false;
        const int32_t type = o.Parent ? o.Parent->DejTyp(&o, false) : o.DejTyp(false);
        return type == msgType;
    }) != nullptr;
}

// Walks the target's link records; false when its link memory is full.
bool WalkTargetRecords(const TTOLKElement& dst, const TTOLKTxRec* rec, int32_t& flags, int32_t& sameTx) {
    int32_t freeBlocks = 0;
    int32_t end = 0;
    bool hasRecords = false;
    for (const TTOLKTxRec* r = dst.FirstTxRec(); r; r = r->Next()) {
        // Deleted records are passed over, so their blocks count as a gap.
        if (r->State == trsDELE) continue;
        hasRecords = true;
        // Relies on the list being in address order. With 16-byte records at 0 and 48, end is 16
        // when the second is met, and (48 - 16) / 16 gives 2 free blocks.
        if (r->Adresa > end) freeBlocks += (r->Adresa - end) / 16;
        end = std::max(end, r->NextAddres());
        if (rec && r != rec && r->GetID() == rec->GetID()) {
            ++sameTx;
            flags |= r->Adresa < rec->Adresa ? lafMoveUp : lafMoveDown;
        }
        if (!r->GetLocked()) flags |= lafUnlockedRec;
    }
    // Room means no record at all, a gap, or blocks behind the last record. flags and sameTx are
    // filled in even when the result is false.
    return !hasRecords || freeBlocks > 0 || end / 16 < dst.MemTx.Length / 16;
}

// Reverse view onto a group node: another device of the record's family that can take a clone.
bool GroupCanTakeClone(const ITreeGroupChildren& group, const TTOLKTxRec& rec) {
    const int32_t ot2 = rec.GetObjectType(1);
    if (ot2 == 0 || !rec.Prvek) return false;
    const TTOLKElement* owner = rec.Prvek;
    return group.FindObjectUnder([&](TTOLKObject& o) {
        TTOLKElement* dev = o.Parent;
        if (!dev || dev == owner || FamilyOf(dev->ID) != FamilyOf(owner->ID)) return false;
        if (dev->DejTyp(&o, true) != ot2 || !LinkImageUsable(dev)) return false;
        int32_t records = 0;
        for (const TTOLKTxRec* r = dev->FirstTxRec(); r; r = r->Next()) {
            const uint32_t same = r->CompareRec(&rec, 0xFFFFFFFF);
            // Records that agree on both bits do not count against the space. A 64-byte image has
            // 4 blocks, so 3 counted records leave room and 4 do not.
            if ((same & kCompareIDAndInput) != kCompareIDAndInput) ++records;
        }
        return records < dev->MemTx.Length / 16;
    }) != nullptr;
}

int32_t EvaluateLinkActionFlags(TEIOClass* source, TEIOClass* target, TTOLKTxRec* record, bool aReverse) {
    int32_t flags = 0;
    int32_t t = -1;
    int32_t ot = -1;
    const Ends src = SourceEnds(source, flags, t);
    const Ends dst = TargetEnds(target, flags, ot);
    TTOLKTxRec* rec = RecordCounts(record) ? record : nullptr;
    if (rec) RecordFlags(*rec, src, dst, t, ot, aReverse, flags);

    if (!LinkImageUsable(dst.device)) {
        // Editing, deleting and replacing survive a missing link image. A group node has no device
        // of its own, so in the reverse view clone can come back if a device under it fits.
        flags &= ~(lafAddCh | lafCopy | lafMove | lafClone);
        const ITreeGroupChildren* group = AsGroupNode(target);
        if (aReverse && !dst.device && group && rec && (flags & lafEdit) && GroupCanTakeClone(*group, *rec))
            flags |= lafInOutMulti | lafClone;
        return flags;
    }

    int32_t sameTx = 0;
    if (!WalkTargetRecords(*dst.device, rec, flags, sameTx)) {
        // A full image rules out whatever needs another block. lafAddCh stays, because it extends
        // a record that already exists.
        return flags & ~(lafCopy | lafMove | lafNewTx | lafClone);
    }
    const uint32_t fw = dst.device->GetFWParams(false);
    if (fw & kFwLFB) flags |= lafOutLFB;
    if (flags & lafInTxDest) {
        if (fw & kFwDest) {
            flags |= lafNewTx;
            if (fw & kFwPriority) flags |= lafPR;
        }
        if (fw & kFwRetr) flags |= lafRetr;
    } else if ((flags & lafInTxState) && t >= 0) {  // a source type the device family knows
        if (dst.object && dst.device->KompatibilniTyp(dst.object, src.object)) flags |= lafNewTx;
        if ((fw & kFwPriority) && dst.device->IsUSMCompatibleMsgType(t)) flags |= lafPR;
        // lafInTxState is set only together with a source object, so src.object needs no null test
        // in this branch.
        if ((fw & kFwRetr) && FamilyOf(src.object->ID) != kLFBFamily) flags |= lafRetr;
    } else if (!aReverse && rec && sameTx > 0) {
        // Reached without a typed source object, as for a group node. Another record of the target
        // already holds this transmitter, so a clone needs a different one of the same kind from
        // the group.
        const ITreeGroupChildren* group = AsGroupNode(source);
        if (group && GroupHoldsSameKind(*group, *rec)) flags |= lafInOutMulti | lafClone;
    }
    return flags;
}

}  // namespace

int32_t GetLinkActionFlags(TEIOClass* source, TEIOClass* target, TTOLKTxRec* record, bool aReverse) {
    try {
        return EvaluateLinkActionFlags(source, target, record, aReverse);
    } catch (const std::exception&) {
        return 0;
    }
}

std::string LinkActionFlagsToStr(int32_t flags) {
    // Names are joined in table order, not bit order, and the commas belong to them: 0x3 gives
    // "0x00000003 (InElement,InObj,)".
    static constexpr std::array<std::pair<int32_t, const char*>, 29> kNames{{
        {lafInElement, "InElement,"},   {lafInObj, "InObj,"},         {lafInTxState, "InTxState,"},
        {lafInTxDest, "InTxDest,"},     {lafInOutMulti, "InOutMulti,"}, {lafOutElement, "OutElement,"},
        {lafOutObj, "OutObj,"},         {lafOutObjAuto, "OutObjAuto,"}, {lafOutLFB, "OutLFB,"},
        {lafRecSameID, "RecSameID,"},   {lafRecSameOwn, "RecSameOwn,"}, {lafRecSameOT, "RecSameOT,"},
        {lafRecFcn, "RecFcn,"},         {lafRecDEST, "RecDEST,"},     {lafRecRetr, "RecRetr,"},
        {lafRecPr, "RecPr,"},           {lafRecOBJPair, "RecOBJPair,"}, {lafNewTx, "[NewTx]"},
        {lafAddCh, "[AddCh]"},          {lafCopy, "[Copy]"},          {lafClone, "[Clone]"},
        {lafReplace, "[Replace]"},      {lafMove, "[Move]"},          {lafEdit, "[Edit]"},
        {lafDel, "[Del]"},              {lafRetr, "[Retr]"},          {lafPR, "[PR]"},
        {lafMoveUp, "[moveUP]"},        {lafMoveDown, "[moveDOWN]"},
    }};
    std::string s = "0x" + IntToHexStrAnsi(static_cast<uint32_t>(flags), 8) + " (";
    for (const auto& [bit, name] : kNames)
        if (flags & bit) s += name;
    return s + ")";
}
