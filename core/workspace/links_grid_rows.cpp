/*
 * Turns link records into plain text rows for the links grid and the reverse-links grid, and picks
 * the row to select after a refill. Both builders take only records in a listed state, ask the
 * receiver's DejSnimac for the link text and the driven outputs, and share FillTxColumns. The
 * normal grid walks one receiver's records, while the reverse grid first indexes the whole project
 * by transmitter ID. A row keeps its owner and address instead of the record, so the owner must
 * still exist when LinksRowRecord looks the record up.
 */
#include "core/workspace/links_grid_rows.h"

#include <exception>
#include <unordered_map>
#include <utility>

#include "core/model/device_id.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/object.h"

namespace {

constexpr int32_t kInProject = 15;
// Equal to kInProject by value only: this one is compared with a record's message type, the other
// is passed to the list searches, so they must stay separate.
constexpr int32_t kObjectLinkType = 15;
constexpr int32_t kLFBFamily = 0x04;
constexpr int32_t kPriorityFnc = 7;

bool Listed(int32_t state) { return state == trsREAD || state == trsEDIT || state == trsTOWR; }
// A new record takes up blocks in the used count but gets no row.
bool Counted(int32_t state) { return state == trsNEWx || Listed(state); }

// The family's link text; a family that fails gives "!" and -1.
int32_t Snimac(TTOLKElement& receiver, TTOLKTxRec& rec, TTOLKObject* tx, TTOLKObject* out, std::string& text) {
    // The error is kept to one record: the reverse grid shows its "!", and the normal grid drops
    // the row because of the -1.
    try {
        return receiver.DejSnimac(&rec, tx, out, text);
    } catch (const std::exception&) {
        text = "!";
        return -1;
    }
}

std::string ObjectName(TTOLKObject& o) { return o.Parent ? o.Parent->Nazev(o.Index, true, false, false) : ""; }

// The receiver's objects the record drives, each asked of the family.
std::vector<TTOLKObject*> DrivenOutputs(TTOLKElement& receiver, TTOLKTxRec& rec, TTOLKObject* tx) {
    std::vector<TTOLKObject*> outs;
    for (int32_t i = 0; i < receiver.ObjNum; ++i) {
        TTOLKObject* o = receiver.ObjectOfIndex(i);
        std::string ignored;
        if (o && Snimac(receiver, rec, tx, o, ignored) > 0) outs.push_back(o);
    }
    return outs;
}

std::string JoinNames(const std::vector<TTOLKObject*>& outs) {
    std::string s;
    for (TTOLKObject* o : outs) {
        if (!s.empty()) s += ", ";
        s += ObjectName(*o);
    }
    return s;
}

// Columns 1 to 3 and their values, shared by both grids.
void FillTxColumns(TLinksGridRow& row, TTOLKTxRec& rec, TTOLKObject* tx, const std::string& prefix,
                   const std::string& fncText) {
    if (tx) {
        row.cells[1] = ObjectName(*tx);
        row.cells[2] = tx->Index < -999 ? LngText(nullptr, "SensLFB/LFBDevice")
                                        : (tx->Parent ? tx->Parent->Nazev(-1, true, false, false) : "");
        row.txObjectID = tx->ID;
    } else {
        row.cells[1] = IntToHexStrAnsi(static_cast<uint32_t>(rec.GetID()), 6);
    }
    row.image = rec.GetFcnImageIndex(row.colour);
    row.cells[3] = prefix + fncText;
}

}  // namespace

TUsedBarState UsedBarState(int32_t usedBlocks, int32_t sizeBlocks) {
    // The test for full comes first, since a full memory would also pass the test for three blocks
    // or fewer. Of 64 blocks, 64 used is Error, 61 is Paused and 60 is Normal; a size of 0 is
    // Error.
    if (usedBlocks >= sizeBlocks) return TUsedBarState::Error;
    if (sizeBlocks - usedBlocks <= 3) return TUsedBarState::Paused;
    return TUsedBarState::Normal;
}

std::string UsedBarText(int32_t usedBlocks, int32_t sizeBlocks) {
    return std::to_string(usedBlocks) + " / " + std::to_string(sizeBlocks);
}

TTOLKTxRec* LinksRowRecord(const TLinksGridRow& row) {
    return row.owner ? row.owner->GetTxRecByAddr(row.address, false, nullptr) : nullptr;
}

TTOLKObject* LinksTxObject(TTOLKElement& receiver, const TTOLKTxRec& rec, const TTOLKElements* project) {
    const int32_t id = rec.GetID();
    if (id == 0 || id == 0xFFFFFF) return nullptr;
    TTOLKObject* tx = nullptr;
    // Type 15 names a device by its ID and the object by an index in the record's data. The LFB
    // family is looked up in the receiver itself, which works without a project; other IDs need
    // the project search.
    if (rec.GetMsgType() == kObjectLinkType) {
        TTOLKElement* dev = project ? project->SearchElementID(id, kInProject, false) : nullptr;
        tx = dev ? dev->ObjectOfIndex(static_cast<int32_t>(rec.GetRecData(4, 0x0F))) : nullptr;
    } else if (FamilyCodeOf(id) == kLFBFamily) {
        tx = receiver.GetLFBObject(id, false);
    } else if (project) {
        tx = project->SearchID(id, kInProject);
    }
    return tx && tx->ParentIsInArray(kInProject) ? tx : nullptr;
}

TLinksGridFill VazbyGridRows(TTOLKElement& receiver, TTOLKObject* outputObject, const TTOLKElements* project,
                             int32_t indexSelected, const std::string& prefix) {
    TLinksGridFill fill;
    fill.sizeBlocks = receiver.MemTx.Length / 16;
    for (TTOLKTxRec* rec = receiver.FirstTxRec(); rec; rec = rec->Next()) {
        // Counted before the filters below, so the bar also covers records that get no row.
        if (Counted(rec->State)) fill.usedBlocks += rec->Length() / 16;
        const int32_t id = rec->GetID();
        if (!Listed(rec->State) || id == 0 || id == 0xFFFFFF) continue;
        TTOLKObject* tx = LinksTxObject(receiver, *rec, project);
        std::string text;
        int32_t a = Snimac(receiver, *rec, tx, outputObject, text);
        const int32_t fnc = rec->GetFnc();
        // Functions 5 to 7, and function 1 with an output of type 15, stay listed for a chosen
        // output even when the family answers 0. With function 6, a turns from 0 to 1 and the row
        // stays; with function 2 it is dropped.
        if (a == 0 && ((fnc >= 5 && fnc <= 7) || (fnc == 1 && outputObject && outputObject->ObjType == 15))) a = 1;
        if (!(a > 0 || (a == 0 && !outputObject))) continue;
        TLinksGridRow row;
        row.owner = &receiver;
        row.address = rec->Address();
        row.addressValue = rec->Address() & 0xFFF0;
        row.ownerID = receiver.ID;
        row.cells[0] = std::to_string(rec->Address() / 16 + 1);
        FillTxColumns(row, *rec, tx, prefix, text);
        if (fnc != kPriorityFnc) row.cells[4] = JoinNames(DrivenOutputs(receiver, *rec, tx));
        // indexSelected counts from 0 and cell 0 from 1: a value of 2 picks the record at address
        // 32, shown as 3. The row is not added yet, so the current size is its index.
        if (rec->Address() / 16 == indexSelected) fill.currentRow = static_cast<int32_t>(fill.rows.size());
        fill.rows.push_back(std::move(row));
    }
    return fill;
}

TLinksGridFill VazbyZpetGridRows(const std::vector<TTOLKObject*>& inputs, const TTOLKElements& project,
                                 bool separateOutputs, const std::string& prefix) {
    TLinksGridFill fill;
    // The listed records by transmitter ID, each list in project and record order: a whole
    // tree's inputs then cost one walk of the project instead of one walk per input.
    std::unordered_map<int32_t, std::vector<std::pair<TTOLKElement*, TTOLKTxRec*>>> byID;
    for (TTOLKElement* e = project.FirstElement(); e; e = e->Dalsi.get()) {
        if (!e->IsInArray(kInProject) || e->MemTx.Length < 16) continue;
        for (TTOLKTxRec* rec = e->FirstTxRec(); rec; rec = rec->Next())
            if (Listed(rec->State)) byID[rec->GetID()].emplace_back(e, rec);
    }
    int32_t number = 0;
    for (TTOLKObject* tx : inputs) {
        if (!tx || tx->ID <= 0) continue;
        const auto found = byID.find(tx->ID);
        if (found == byID.end()) continue;
        for (auto [e, rec] : found->second) {
            std::string text;
            Snimac(*e, *rec, tx, nullptr, text);
            TLinksGridRow row;
            row.owner = e;
            row.address = rec->Address();
            row.addressValue = rec->Address() & 0xFFF0;
            row.ownerID = e->ID;
            row.cells[5] = e->Nazev(-1, true, false, false);
            FillTxColumns(row, *rec, tx, prefix, text);
            const std::string numberText = std::to_string(++number);
            row.cells[0] = numberText;
            const auto outs = rec->GetFnc() == kPriorityFnc ? std::vector<TTOLKObject*>{}
                                                              : DrivenOutputs(*e, *rec, tx);
            if (!separateOutputs || outs.empty()) {
                row.cells[4] = JoinNames(outs);
                fill.rows.push_back(std::move(row));
                continue;
            }
            for (size_t i = 0; i < outs.size(); ++i) {
                TLinksGridRow part = row;
                // The parts share their record's number: record 4 with three outputs gives 4a, 4b
                // and 4c. A 27th output would start at "a" again.
                part.cells[0] = numberText + static_cast<char>('a' + static_cast<int>(i % 26));
                part.cells[4] = ObjectName(*outs[i]);
                // Address 0x0120 with output 3 gives 0x0123; the low four bits are free because
                // they were masked off above.
                part.addressValue = row.addressValue + outs[i]->Index;
                fill.rows.push_back(std::move(part));
            }
        }
    }
    return fill;
}

TZpetColumns VazbyZpetColumns(int32_t objects, int32_t devices, bool leftTreeHasDevices) {
    if (devices > 1 || objects > 1) return {};
    if (leftTreeHasDevices) return {false, false};
    return {false, true};
}

int32_t VazbyZpetGridSelect(const std::vector<TLinksGridRow>& rows, int32_t txID, int32_t ownerID, int32_t row,
                            int32_t address) {
    const int32_t last = static_cast<int32_t>(rows.size());
    if (ownerID > 0) {
        // Searched from the bottom, so the last match wins. Address 0x0123 finds its own split row
        // or, when the outputs are joined, the row with 0x0120.
        for (int32_t r = last; r >= 1; --r) {
            const TLinksGridRow& x = rows[static_cast<size_t>(r - 1)];
            if (x.ownerID == ownerID && (x.addressValue == address || x.addressValue == (address & 0xFFF0))) return r;
        }
    }
    if (txID > 0) {
        // Searched upwards from the old row; rows below it are looked at only when the old row is
        // out of range.
        const int32_t from = row >= 1 && row <= last ? row : last;
        for (int32_t r = from; r >= 1; --r)
            if (rows[static_cast<size_t>(r - 1)].txObjectID == txID) return r;
    }
    return row >= 1 && row <= last ? row : 1;
}
