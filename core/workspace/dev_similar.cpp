/*
 * Takes a source and a destination entry, usually from a drag, and copies either one channel's
 * configuration or all links of a device between them. SetSource and SetDest split each entry into
 * device and channel, and the checks, questions and copies work on those shared pointers, so both
 * must be set first. CopyTxRecProcess also fills the counters that CopyTxRecQuestion reads, so a
 * check run has to come before that question. The copies write into the destination's memory image
 * and mark it as changed.
 */
#include "core/workspace/dev_similar.h"

#include <algorithm>

#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/list_membership.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/workspace/device_tree.h"

namespace {

constexpr int32_t kBlock = 16;
// Kinds and senders the analyser takes entries from.
constexpr int32_t kAnyKind = 0xFFFF;
// The four tree bits (0xF) and the four grid bits (0xF00) together.
constexpr int32_t kDragSenders = 0xF0F;
// Configuration read (or later) before it may be copied.
constexpr int32_t kConfigRead = 8;
// Lies above kConfigRead, so a channel that has just received a copy can serve as the source of
// the next one.
constexpr int32_t kConfigChanged = 16;
// Bits 15 to 23; the lower 15 bits take no part in the comparison.
constexpr int32_t kFamilyMask = 0xFF8000;
// Object types whose configuration a copy never overwrites (DALI controller and its kin).
constexpr int32_t kObjTypeDali = 8;
constexpr int32_t kObjTypeDaliGroup = 4;
constexpr int32_t kObjTypeDaliScene = 20;
constexpr const char* kCrLf = "\r\n";

// A grid has treeIndex -1, the same answer a caller asking for the tree index gets for an unknown
// control.
struct SenderName {
    const char* name;
    bool grid;
    int32_t bit;
    int32_t treeIndex;
};

constexpr SenderName kSenders[] = {
    {"ProjectTreeView", false, ddsProjectTree, 0}, {"LeftTreeView", false, ddsLeftTree, 1},
    {"RightTreeView", false, ddsRightTree, 2},     {"SearchTreeView", false, ddsSearchTree, 3},
    {"IdentGrid", true, ddsIdentGrid, -1},         {"VazbyGrid", true, ddsVazbyGrid, -1},
    {"VazbyZpetGrid", true, ddsVazbyZpetGrid, -1}, {"SearchGrid", true, ddsSearchGrid, -1},
};

// Rounds up: a Delka of 16 gives 1 block, 17 gives (17 + 15) / 16 = 2.
int32_t Blocks(const TTOLKTxRec& rec) { return (rec.Delka + kBlock - 1) / kBlock; }

// Blocks of the link memory that records can take: its length, within the bytes the image holds.
int32_t UsableBlocks(const TTOLKElement& device) {
    // A remainder shorter than a block is dropped: 100 bytes give 6 blocks.
    return std::min(device.MemTx.Length, static_cast<int32_t>(device.MemTx.Mem.size())) / kBlock;
}

std::string Hex6(int32_t id) { return IntToHexStrAnsi(static_cast<uint32_t>(id), 6); }

// Type 20 is left out because its refusal also depends on the other objects of the device, see
// IsCopyObjConfigAble.
bool IsDaliKind(int32_t objType) { return objType == kObjTypeDali || objType == kObjTypeDaliGroup; }

}  // namespace

// ---- drag sources ----------------------------------------------------------------------------

int32_t ddGetSenderType(const TDragControl& sender, int32_t senderMask, bool conv2ti) {
    for (const SenderName& s : kSenders) {
        // Name, grid flag and the presence of a tree must all agree, so a tree's name without its
        // tree pointer counts as unknown.
        if (sender.Name != s.name || sender.Grid != s.grid || sender.IsTree() == s.grid) continue;
        // The mask applies to the bit only. A known sender outside the mask gives 0, just like an
        // unknown one.
        return conv2ti ? s.treeIndex : s.bit & senderMask;
    }
    return conv2ti ? -1 : 0;
}

TEIOClass* ddGetEIOClassP(TEIOClass* pData, int32_t classTypeMask) {
    return pData && (pData->EIOValue & classTypeMask) != 0 ? pData : nullptr;
}

// A sender outside the mask, a tree without a selection and an entry of another kind all give
// null.
TEIOClass* ddGetEIOClass(const TDragControl& sender, int32_t classTypeMask, int32_t senderMask) {
    if ((ddGetSenderType(sender, senderMask, false) & kDragSenders) == 0) return nullptr;
    if (sender.IsTree()) {
        const TTreeNode* node = sender.Tree->Selected();
        return ddGetEIOClassP(node ? node->Data() : nullptr, classTypeMask);
    }
    return ddGetEIOClassP(sender.RowEntry, classTypeMask);
}

TEIOClass* ddGetEIOClassXY(const TDragControl& sender, int32_t X, int32_t Y, int32_t classTypeMask,
                           int32_t senderMask) {
    if ((ddGetSenderType(sender, senderMask, false) & kDragSenders) == 0 || !sender.IsTree()) return nullptr;
    const TTreeNode* node = sender.Tree->NodeAt(X, Y);
    return ddGetEIOClassP(node ? node->Data() : nullptr, classTypeMask);
}

// ---- source and destination --------------------------------------------------------------------

void TTOLKDevSimilar::Init() {
    // The drag controls and the link counters keep their values here; SetByDragAndDrop and
    // CopyTxRecProcess set them anew.
    lastResult = 0;
    SourceEIO = DestEIO = nullptr;
    SourceElement = DestElement = nullptr;
    SourceObj = DestObj = nullptr;
    ddDestNode = nullptr;
}

void TTOLKDevSimilar::SetSource(TEIOClass* nSourceEIO) {
    if (nSourceEIO == SourceEIO) return;
    lastResult = 0;
    SourceEIO = nSourceEIO;
    // Apart from Init, this is the only place in the class that sets the source pointers, which
    // keeps device and channel in step with the entry.
    EIOtoTOLK(SourceEIO, SourceElement, SourceObj);
    if (SourceElement) SourceElement->GetFWParams(true);
}

void TTOLKDevSimilar::SetDest(TEIOClass* nDestEIO) {
    if (nDestEIO == DestEIO) return;
    lastResult = 0;
    DestEIO = nDestEIO;
    EIOtoTOLK(DestEIO, DestElement, DestObj);
    if (DestElement) DestElement->GetFWParams(true);
}

int32_t TTOLKDevSimilar::SetSourceByID(int32_t nDevID, bool /*bIdentSource*/) {
    const TTOLKElements* list = ProjectElements();
    if (nDevID == 0 || !list) return 0;
    // The channel search goes first and the device search is the fallback. An ID found by neither
    // keeps the former source, and as the return value is 0 either way, a caller has to look at
    // SourceEIO.
    TEIOClass* found = list->SearchID(nDevID, laAny);
    if (!found) found = list->SearchElementID(nDevID, laAny, false);
    if (found) SetSource(found);
    return 0;
}

bool TTOLKDevSimilar::SetByDragAndDrop(const TDragControl& Sender, const TDragControl& Source, int32_t X, int32_t Y) {
    // Sender is the control under the mouse and so the destination; Source is where the drag
    // began.
    ddSource = Source;
    ddDest = Sender;
    ddDestNode = nullptr;
    TEIOClass* source = ddGetEIOClass(Source, kAnyKind, kDragSenders);
    TEIOClass* dest = ddGetEIOClassXY(Sender, X, Y, kAnyKind, kDragSenders);
    if (dest && Sender.IsTree()) ddDestNode = Sender.Tree->NodeAt(X, Y);
    // Both are stored even when one is null, so a failed drag does not leave an entry of an
    // earlier one behind.
    SetSource(source);
    SetDest(dest);
    return source && dest;
}

bool TTOLKDevSimilar::IsDDInSameTree(bool /*bNoSameDevice*/) const {
    // Without the tree test a drag within one grid would count as well, since SameControl compares
    // grids by name.
    return ddSource.IsTree() && ddSource.SameControl(ddDest);
}

bool TTOLKDevSimilar::IsDDFromSearch() const {
    // The mask is 0x908. A drag from the left tree has bit 0x2, and 0x2 & 0x908 is 0, so it does
    // not count.
    return (ddGetSenderType(ddSource, ddsIdentGrid | ddsSearchTree | ddsSearchGrid, false)) != 0;
}

bool TTOLKDevSimilar::IsFCCompatible() const {
    return SourceElement && DestElement && SourceElement->GetFC(kFamilyMask) == DestElement->GetFC(kFamilyMask);
}

int32_t TTOLKDevSimilar::Analyse(TEIOClass* nSourceEIO, TEIOClass* nDestEIO, bool /*clearCache*/) {
    if (nSourceEIO) SetSource(nSourceEIO);
    if (nDestEIO) SetDest(nDestEIO);
    lastResult = 0;
    return 0;
}

// ---- a channel's configuration ------------------------------------------------------------------

bool TTOLKDevSimilar::IsCopyObjConfigAble() const {
    if (!SourceObj || !DestObj || SourceObj == DestObj || SourceObj->ObjType != DestObj->ObjType) return false;
    if (SourceObj->MemConfigState < kConfigRead) return false;
    // The bytes are copied as they are, so both configurations must have the same size.
    if (SourceObj->MemConfig.size() != DestObj->MemConfig.size()) return false;
    // With this bit set, types 8 and 4 are refused, and type 20 only when its device also has an
    // object of type 8. Without it, type 8 alone is refused.
    if (DestObj->IsObjConfigSet(0x80, 0)) {
        if (IsDaliKind(DestObj->ObjType)) return false;
        if (DestObj->ObjType == kObjTypeDaliScene && DestElement && DestElement->ObjectOfType(kObjTypeDali))
            return false;
    } else if (DestObj->ObjType == kObjTypeDali) {
        return false;
    }
    return SourceElement && SourceElement->IsFCCompatibleE(DestElement, true);
}

int32_t TTOLKDevSimilar::CopyObjConfigMessageBox(const std::string& /*aCaption*/) {
    // Building the question dereferences all four pointers, so this test has to come first.
    if (!SourceObj || !DestObj || !SourceElement || !DestElement) return mrCancel;
    return Ctx().messagePort().ShowMessage(CopyObjConfigQuestion());
}

MessageRequest TTOLKDevSimilar::CopyObjConfigQuestion() const {
    const std::string text = LngText(nullptr, "ControlTab/CopyObjConfig") + kCrLf + DestObj->Nazev(true, true, false) +
                             kCrLf + LngText(nullptr, "ControlTab/CopyObjConfigBy") + kCrLf +
                             SourceObj->Nazev(true, true, false) + "?" + kCrLf + kCrLf +
                             LngText(nullptr, "ControlTab/CopyObjConfigPostFix");
    // After the title it reads like "(012345/2 >> 012346/5)": the device ID in six hexadecimal
    // digits, then the channel's index.
    const std::string caption = LngText(nullptr, "ControlTab/CopyObjConfigTitle") + " (" + Hex6(SourceElement->ID) +
                                "/" + std::to_string(SourceObj->Index) + " >> " + Hex6(DestElement->ID) + "/" +
                                std::to_string(DestObj->Index) + ")";
    return MessageRequestFromFlags(text, caption, MB_YESNOCANCEL | MB_ICONQUESTION);
}

bool TTOLKDevSimilar::CopyObjConfigProcess() {
    // Checking again here means a caller need not have asked before, and it guarantees equal sizes
    // by the time n is taken.
    if (!IsCopyObjConfigAble()) return false;
    const size_t n = std::min(SourceObj->MemConfig.size(), DestObj->MemConfig.size());
    std::copy_n(SourceObj->MemConfig.begin(), n, DestObj->MemConfig.begin());
    DestObj->MemConfigState = kConfigChanged;
    DestElement->ZmenaZobrazeni = true;
    return true;
}

// ---- all links of a device ----------------------------------------------------------------------

bool TTOLKDevSimilar::CopyTxRecProcess(bool bOnlyCheck) {
    // Cleared before the refusal below, so a refused run leaves zeros and not the numbers of an
    // earlier run.
    ctrSourceCount = ctrDestSize = ctrDestDelete = ctrDestCount = 0;
    // Replacing a device's links by its own would delete them all and copy nothing back.
    if (!SourceElement || !DestElement || SourceElement == DestElement) return false;
    TTOLKElement& dest = *DestElement;
    ctrDestSize = UsableBlocks(dest);
    // Records take one to four blocks; a locked record whose deletion the user refuses stays,
    // so the check counts locked records as staying.
    int32_t stayingBlocks = 0;
    for (const TTOLKTxRec* r = dest.FirstTxRec(); r; r = r->Next()) {
        if (!r->RecIsOccupied(false)) continue;
        ++ctrDestDelete;
        // A locked record still counts in ctrDestDelete, since its deletion is tried too; only its
        // blocks are not expected to become free.
        if (r->GetLocked()) stayingBlocks += Blocks(*r);
    }
    int32_t neededBlocks = 0;
    for (const TTOLKTxRec* r = SourceElement->FirstTxRec(); r; r = r->Next()) {
        if (!r->RecIsOccupied(false)) continue;
        ++ctrSourceCount;
        neededBlocks += Blocks(*r);
    }
    // Source records of 20 and 40 bytes need 2 + 3 = 5 blocks; with 64 usable blocks and 10
    // staying, 54 are left and they fit. A source without occupied records never fits, so a copy
    // cannot merely empty the destination.
    const bool fits = ctrSourceCount > 0 && neededBlocks <= ctrDestSize - stayingBlocks;
    // A check run ends here with nothing altered: the counters are filled, but ctrDestCount is
    // still 0.
    if (bOnlyCheck || !fits) return fits;

    for (TTOLKTxRec* r = dest.FirstTxRec(); r;) {
        // The successor is fetched first because the record may be gone after DeleteSens.
        TTOLKTxRec* next = r->Next();
        if (r->RecIsOccupied(false)) dest.DeleteSens(r, false, true, false);
        r = next;
    }
    for (const TTOLKTxRec* r = SourceElement->FirstTxRec(); r; r = r->Next()) {
        if (!r->RecIsOccupied(false)) continue;
        TTOLKTxRec* copy = dest.NewTxRec(r->Delka, 0);
        // A record that cannot be created is skipped and the others are still copied; ctrDestCount
        // then falls short and the result is false.
        if (!copy) continue;
        const uint8_t* from = r->Data();
        uint8_t* to = copy->Data();
        // Limited to the shorter of both lengths, so neither record is overrun if the new one has
        // another length than asked for.
        if (from && to) std::copy_n(from, std::min(r->Delka, copy->Delka), to);
        copy->State = trsEDIT;
        dest.MemTx.State = msChange;
        ++ctrDestCount;
        dest.ZmenaZobrazeni = true;
    }
    // The source count is above 0 here, as the fit required it, so equality means that something
    // was copied.
    return ctrDestCount == ctrSourceCount;
}

bool TTOLKDevSimilar::IsCopyTxRecAble(bool bDrop, const std::string& /*aCaption*/) {
    if (!SourceElement || !DestElement || !SourceElement->TxMemAble() || !DestElement->TxMemAble()) return false;
    // The check run comes before the question for two reasons: it fills the counters the question
    // names, and the user is asked only about a copy that fits.
    if (!SourceElement->IsFCCompatibleE(DestElement, false) || !CopyTxRecProcess(true)) return false;
    return !bDrop || Ctx().messagePort().ShowMessage(CopyTxRecQuestion()) == mrYes;
}

MessageRequest TTOLKDevSimilar::CopyTxRecQuestion() const {
    std::string text;
    // The sentence about deletions is left out when the destination has no occupied records.
    if (ctrDestDelete > 0)
        text = LngGetTextRepl(nullptr, "ControlTab/ReplaceLinksDelCnt", "%i", std::to_string(ctrDestDelete)) + kCrLf;
    text += LngGetTextRepl(nullptr, "ControlTab/ReplaceLinksNewCnt", "%i", std::to_string(ctrSourceCount)) + kCrLf +
            kCrLf + LngText(nullptr, "ControlTab/ReplaceLinks") + " " + DestElement->Nazev(-1, true, false, false) +
            kCrLf + LngText(nullptr, "ControlTab/ReplaceLinksWith") + " " +
            SourceElement->Nazev(-1, true, false, false) + "?";
    const std::string caption = LngText(nullptr, "ControlTab/ReplaceLinksTitle") + " (" + Hex6(SourceElement->ID) +
                                " >> " + Hex6(DestElement->ID) + ")";
    return MessageRequestFromFlags(text, caption, MB_YESNOCANCEL | MB_ICONQUESTION);
}
