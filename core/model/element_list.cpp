/*
 * Keeps elements in a doubly linked list and finds them, their objects and their link records by
 * ID. Ownership runs forward from iFirstTolkElement through Dalsi, while Predchozi and
 * iLastTolkElement merely point. The latter is a remembered end that saves walking the list, so it
 * has to be forgotten before elements are freed. Replacing an element moves its configuration over
 * and then rewrites the links of the whole list.
 */
#include "core/model/element_list.h"

#include "core/model/list_membership.h"
#include "core/model/program_context.h"
#include "core/model/replace_id_setup.h"

TTOLKElement* TTOLKElements::Add(std::unique_ptr<TTOLKElement> aElement, bool /*aCheckDuplicity*/) {
    if (!aElement) return nullptr;
    TTOLKElement* added = aElement.get();
    added->Predchozi = nullptr;
    // Resetting Dalsi destroys whatever still hangs behind the element, so a chain cannot be added
    // in one call.
    added->Dalsi.reset();
    if (!iFirstTolkElement) {
        iFirstTolkElement = std::move(aElement);
        return added;
    }
    if (AddOnEnd) {
        if (!iLastTolkElement) {
            // The end is not known after a clear, so it is found once and remembered.
            iLastTolkElement = iFirstTolkElement.get();
            while (iLastTolkElement->Dalsi) iLastTolkElement = iLastTolkElement->Dalsi.get();
        }
        added->Predchozi = iLastTolkElement;
        iLastTolkElement->Dalsi = std::move(aElement);
        iLastTolkElement = added;
        return added;
    }
    const int32_t id = added->ID;
    // Sorted insertion by ID. If the remembered element has a smaller ID the walk can begin there,
    // which makes adding in ascending order cheap.
    TTOLKElement* cur =
        (iLastTolkElement && iLastTolkElement->ID < id) ? iLastTolkElement : iFirstTolkElement.get();
    while (cur->Dalsi && cur->ID < id) cur = cur->Dalsi.get();
    if (!cur->Dalsi) iLastTolkElement = cur;
    // An equal ID also lands here, so a duplicate goes in front of the existing element: adding 20
    // to 10, 20, 30 puts it second.
    if (cur->ID >= id) {
        std::unique_ptr<TTOLKElement>& link = LinkTo(*cur);
        added->Predchozi = cur->Predchozi;
        added->Dalsi = std::move(link);
        cur->Predchozi = added;
        link = std::move(aElement);
    } else {
        added->Predchozi = cur;
        cur->Dalsi = std::move(aElement);
        iLastTolkElement = added;
    }
    return added;
}

// Takes an element out and hands its ownership to the caller. iLastTolkElement is not adjusted, so
// it must be cleared beforehand, as ArrayClear does.
std::unique_ptr<TTOLKElement> TTOLKElements::Unlink(TTOLKElement& e) {
    std::unique_ptr<TTOLKElement>& link = LinkTo(e);
    std::unique_ptr<TTOLKElement> owned = std::move(link);
    link = std::move(owned->Dalsi);
    if (link) link->Predchozi = owned->Predchozi;
    owned->Predchozi = nullptr;
    return owned;
}

void TTOLKElements::ArrayClear(TTOLKElement* APrvniPrvek, TACType acType) {
    // The remembered last element may be among those freed; it is found again when needed.
    iLastTolkElement = nullptr;
    TTOLKElement* e = APrvniPrvek;
    while (e) {
        // Read before the removal, since owned destroys the element at the end of the block.
        TTOLKElement* next = e->Dalsi.get();
        const bool remove = acType == acForce || (acType == acInvalid && !e->Platny) ||
                            (acType == acUnlock && e->Lock <= 0);
        if (remove) {
            std::unique_ptr<TTOLKElement> owned = Unlink(*e);
            owned->Lock = 0;
            owned->Platny = false;
        }
        e = next;
    }
}

void TTOLKElements::Clear(TACType acType) {
    iLastTolkElement = nullptr;
    ArrayClear(iFirstTolkElement.get(), acType);
}

int32_t TTOLKElements::Count(int32_t aArrayIdent) const {
    int32_t n = 0;
    for (const TTOLKElement* e = FirstElement(); e; e = e->Dalsi.get())
        if (e->IsInArray(aArrayIdent)) ++n;
    return n;
}

TTOLKElement* TTOLKElements::SearchElementID(int32_t AID, int32_t aArrayIdent, bool aOnlyBaseID) const {
    if (AID <= 0) return nullptr;
    for (TTOLKElement* e = FirstElement(); e; e = e->Dalsi.get()) {
        if (!e->IsInArray(aArrayIdent)) continue;
        // An element answers for the range from ID to ID + IDNum - 1: with ID 0x100 and IDNum 4,
        // 0x103 matches and 0x104 does not. The subtraction is done in 64 bits so it cannot
        // overflow.
        const int64_t offset = static_cast<int64_t>(AID) - e->ID;
        if (aOnlyBaseID ? e->ID == AID : (offset >= 0 && offset < e->IDNum)) return e;
    }
    return nullptr;
}

TTOLKObject* TTOLKElements::SearchID(int32_t AID, int32_t aArrayIdent) const {
    if (AID <= 0) return nullptr;
    const int32_t top = (AID >> 24) & 0xFF;
    // In this form the low four bits of the top byte are an object index and the rest is the
    // device ID: 0x42012345 asks for object 2 of device 0x012345, which needs an IDNum above 2. A
    // miss does not fall back to the range search.
    if (top >= 0x40 && top <= 0x4F) {
        const int32_t k = top & 0xF;
        const int32_t deviceID = AID & 0xFFFFFF;
        for (TTOLKElement* e = FirstElement(); e; e = e->Dalsi.get())
            if (e->IsInArray(aArrayIdent) && e->ID == deviceID && e->IDNum > k) return e->ObjectOfIndex(k);
        return nullptr;
    }
    TTOLKElement* e = SearchElementID(AID, aArrayIdent, false);
    return e ? e->ObjectOfTxID(AID, false) : nullptr;
}

TTOLKElement* TTOLKElements::SearchVirtualByRealID(int32_t AID, bool /*aOnlyRealID*/) const {
    // Turning these away keeps elements whose RealID() is zero or negative from matching.
    if (AID <= 0) return nullptr;
    for (TTOLKElement* e = FirstElement(); e; e = e->Dalsi.get())
        if (e->RealID() == AID) return e;
    return nullptr;
}

TTOLKTxRec* TTOLKElements::SearchTxRecWithID(int32_t AID, const TTOLKTxRec* prevTxRec, int32_t aArrayIdent) const {
    // The whole list is walked: the records are owned along the list, so it cannot loop and
    // a step limit would only hide links that lie far apart.
    const TTOLKElement* element = nullptr;
    TTOLKTxRec* rec = nullptr;
    if (prevTxRec) {
        // Resumes behind an earlier hit, so passing each result back in lists all links to AID.
        // The record passed must still be in its list.
        element = prevTxRec->Prvek;
        rec = prevTxRec->Next();
    } else {
        element = FirstElement();
        // The search covers the asked lists only, the first element included.
        if (element && !element->IsInArray(aArrayIdent)) element = element->NextElement(aArrayIdent);
        rec = element ? element->FirstTxRec() : nullptr;
    }
    while (element) {
        for (; rec; rec = rec->Next())
            if (rec->State != trsDELE && rec->GetID() == AID) return rec;
        element = element->NextElement(aArrayIdent);
        rec = element ? element->FirstTxRec() : nullptr;
    }
    return nullptr;
}

TTOLKElements* ProjectElements() { return Ctx().deviceServicesPort().ProjectElements(); }

int32_t TTOLKElements::ReplaceElement(TTOLKElement* srcElement, TTOLKElement* destElement, bool bSrcDelete) {
    if (!srcElement || !destElement || srcElement == destElement) return -1;
    // Nothing has been changed up to here, so a refusal leaves both elements as they were.
    if (!destElement->LngMessageBoxYesNo("VirtualDevice/MoveAllToRealQuery", "VirtualDevice/MoveAllToRealTitle",
                                         srcElement))
        return -1;
    destElement->ReplaceConfig(srcElement, true);
    TTOLKReplaceIDSetup setup;
    setup.Setup(eridsREPLACE, true, srcElement->ID, destElement->ID, destElement->IDNum);
    // Links are rewritten in all elements the walk reaches, since any of them may point to the
    // replaced ID.
    for (TTOLKElement* e = FirstElement(); e; e = e->NextElement(laAny)) e->ReplaceIDinLink(setup);
    if (bSrcDelete) {
        // The element is marked and stays in the list, so pointers to it remain valid until a
        // later ArrayClear with acInvalid frees it.
        srcElement->ArrayIdent = laRemoved;
        srcElement->Platny = false;
        srcElement->ZmenaZobrazeni = true;
    }
    return -1;
}
