#pragma once
#include <cstdint>
#include <memory>

#include "core/model/element.h"

// What ArrayClear removes.
enum TACType : int32_t {
    acInvalid = 0,  // elements that are not valid
    acUnlock = 1,   // elements whose Lock is 0 or less
    acForce = 2,    // all
};

// The project's list of devices: one doubly linked list of elements in ascending ID order
// (or arrival order with AddOnEnd), holding the project, search and listening lists
// told apart by each element's ArrayIdent. The list owns its elements; they keep their addresses.
class TTOLKElements {
public:
    TTOLKElements() = default;
    ~TTOLKElements() { Clear(acForce); }
    TTOLKElements(const TTOLKElements&) = delete;
    TTOLKElements& operator=(const TTOLKElements&) = delete;

    TTOLKElement* FirstElement() const { return iFirstTolkElement.get(); }
    // Takes the element into the list; returns it (null for a null element). An element owned
    // by the caller cannot already be in the list, so aCheckDuplicity has nothing left to check.
    TTOLKElement* Add(std::unique_ptr<TTOLKElement> aElement, bool aCheckDuplicity = false);
    // Removes and frees every element from APrvniPrvek on that matches acType.
    void ArrayClear(TTOLKElement* APrvniPrvek, TACType acType);
    void Clear(TACType acType);
    int32_t Count(int32_t aArrayIdent) const;
    static bool CompareID(int32_t AID, int32_t BID) { return AID == BID; }
    TTOLKElement* SearchElementID(int32_t AID, int32_t aArrayIdent, bool aOnlyBaseID) const;
    TTOLKObject* SearchID(int32_t AID, int32_t aArrayIdent) const;
    // The next link record after prevTxRec (from the start without it) whose transmitter is AID
    // and which is not deleted, over the elements of the lists aArrayIdent; null at the end.
    TTOLKTxRec* SearchTxRecWithID(int32_t AID, const TTOLKTxRec* prevTxRec, int32_t aArrayIdent) const;
    TTOLKElement* SearchVirtualByRealID(int32_t AID, bool aOnlyRealID) const;
    // Moves a virtual device's configuration and the links that name it onto a real device,
    // after the user agreed; always -1.
    int32_t ReplaceElement(TTOLKElement* srcElement, TTOLKElement* destElement, bool bSrcDelete);

    bool AddOnEnd = false;

private:
    std::unique_ptr<TTOLKElement>& LinkTo(TTOLKElement& e) { return e.Predchozi ? e.Predchozi->Dalsi : iFirstTolkElement; }
    std::unique_ptr<TTOLKElement> Unlink(TTOLKElement& e);

    std::unique_ptr<TTOLKElement> iFirstTolkElement;
    TTOLKElement* iLastTolkElement = nullptr;
};

// Element list of the open project; null when there is no project.
TTOLKElements* ProjectElements();
