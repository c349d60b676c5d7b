// Taking over another device's configuration and links, and moving link records to new
// transmitter IDs.
#include <algorithm>
#include <vector>

#include "core/model/element.h"
#include "core/model/init_record.h"
#include "core/model/link_record.h"
#include "core/model/program_context.h"
#include "core/model/replace_id_setup.h"

namespace {

constexpr int32_t kRetrOnMask = 0xC00000;  // bits 22-23 of the retranslator value
constexpr int32_t kRetrOn = 0x400000;      // 01: retransmission switched on

// The link records of a device at this moment; the walks below change the list as they go.
std::vector<TTOLKTxRec*> TxRecSnapshot(const TTOLKElement& e) {
    std::vector<TTOLKTxRec*> recs;
    for (TTOLKTxRec* r = e.FirstTxRec(); r; r = r->Next()) recs.push_back(r);
    return recs;
}

// Whether a record of the snapshot is still one of the device's records (a paired deletion or a
// removal of a record the device never held may have freed it).
bool StillHeld(const TTOLKElement& e, const TTOLKTxRec* rec) {
    for (const TTOLKTxRec* r = e.FirstTxRec(); r; r = r->Next())
        if (r == rec) return true;
    return false;
}

std::string RecLine(const TTOLKTxRec* rec) {
    TTOLKInitRec line;
    line.SetRecFromTxRec(rec, true, true, true, 0);
    return line.EncodeRec(0);
}

void CopyBytes(TTOLKMem& own, const TTOLKMem& src, size_t from, size_t to) {
    to = std::min({to, own.Mem.size(), src.Mem.size()});
    for (size_t i = from; i < to; ++i) own.Mem[i] = src.Mem[i];
}

}  // namespace

int32_t TTOLKElement::ReplaceIDinLink(TTOLKReplaceIDSetup& aReplaceSetup) {
    for (TTOLKTxRec* rec : TxRecSnapshot(*this)) {
        if (!StillHeld(*this, rec) || rec->State == trsDELE) continue;
        const int32_t i = aReplaceSetup.IndexOfOriginID(rec->GetID());
        if (i < 0) continue;
        const int32_t newID = aReplaceSetup.GetNewID(i);
        TTOLKInitRec line;
        line.SetRecFromTxRec(rec, true, true, true, 0);
        std::string text;
        switch (aReplaceSetup.Mode) {
        case eridsDELETE:
            if (aReplaceSetup.Active) {
                text = line.EncodeRec(0);
                const int32_t r = DeleteSens(rec, false, true, true);
                if (r == 1) text += "OK.";
                else if (r < 0) text += "ERR!";
            } else {
                line.recState = trsDELE;
                text = line.EncodeRec(0);
            }
            break;
        case eridsREPLACE:
            if (aReplaceSetup.Active) {
                rec->SetID(newID);
                rec->State = trsEDIT;
                text = RecLine(rec);
            } else {
                line.recState = trsEDIT;
                line.SetRecDataTxRecID(newID);
                text = line.EncodeRec(0);
            }
            break;
        case eridsCLONE:
            if (aReplaceSetup.Active) {
                // A full link memory leaves no clone: the line says so instead of claiming one.
                if (const TTOLKTxRec* clone = NewCloneSens(rec, newID, trsEDIT)) text = RecLine(clone);
                else text = line.EncodeRec(0) + "ERR!";
            } else {
                line.recState = trsNEWx;
                line.recIndex = -1;
                line.SetRecDataTxRecID(newID);
                text = line.EncodeRec(0);
            }
            break;
        }
        aReplaceSetup.AddResult(text, i);
    }
    return 0;
}

void TTOLKElement::ReplaceBaseConfig(TTOLKElement& src) {
    TTOLKMem& own = MemBase;
    CopyBytes(own, src.MemBase, 27, 29);  // device group
    const auto stored = static_cast<int32_t>(GetMemData(kMemBase, 29, 3, 0xFFFFFF));
    if (own.ByteCount() >= 32 && (stored & kRetrOnMask) == kRetrOn) {
        RetrConfigSet(GetRetrID(false, -1));
        src.RetrConfigDisable(false);
    } else {
        RetrConfigDisable(false);
    }
    CopyBytes(own, src.MemBase, 32, own.Mem.size());
}

void TTOLKElement::ReplaceLinks(const TTOLKElement& src) {
    for (TTOLKTxRec* rec : TxRecSnapshot(*this))
        if (StillHeld(*this, rec)) DeleteSens(rec, true, false, true);
    for (const TTOLKTxRec* rec = src.FirstTxRec(); rec; rec = rec->Next())
        if (rec->State != trsDELE) NewCloneSens(rec, 0, trsEDIT);
}

int32_t TTOLKElement::ReplaceConfig(TTOLKElement* srcElement, bool /*bSrcReset*/) {
    if (!srcElement) return -1;
    for (int32_t id = kMemBase; id <= kMemTx; ++id) {
        TTOLKMem* own = GetMemP(id);
        const TTOLKMem* src = srcElement->GetMemP(id);
        if (!own || !src || own->Mem.empty() || src->Mem.empty()) continue;
        switch (id) {
        case kMemBase: ReplaceBaseConfig(*srcElement); break;
        case kMemOBJ: continue;
        case kMemLowBat: std::fill(own->Mem.begin(), own->Mem.end(), 0); break;
        case kMemTx: ReplaceLinks(*srcElement); continue;
        default: CopyBytes(*own, *src, 0, own->Mem.size()); break;
        }
        own->State = msChange;
        // The plan moved onto the device is the user's own: written whole, read from it or not.
        own->Unread.Forget();
        own->Unread.plan = true;
    }
    for (TTOLKObject* o = Objects.get(); o && o->Index < ObjNum; o = o->Next())
        o->ReplaceConfig(srcElement->ObjectOfIndex(o->Index), 0);
    CfgPlus.ReplaceAll(srcElement->CfgPlus.First());
    for (int32_t code : {kCfgPlusRealDevice, -6, kCfgPlusCMDIErrData}) CfgPlus.Delete(code);
    GetFWParams(true);
    // The names and places came with the name memory: what the trees show is read from them anew.
    UpdateUmisteni();
    TreeCacheUpdate(-1);
    ZmenaZobrazeni = true;
    return -1;
}
