/*
 * Tests a doubly linked list of devices kept in ascending ID order: insertion, clearing by kind,
 * and lookups by ID, object address and real ID. Make builds a valid element, Add takes it over as
 * a unique_ptr and returns a raw pointer, and the tests use that pointer to change flags on an
 * element already in the list. Ids turns the list into a vector for comparison and checks the back
 * links on the way. Each test has its own list, so no state carries over between them.
 */
#include "core/model/element_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/model/list_membership.h"

namespace VORNA_UNITY_ID {

namespace {

// The one count serves as both IDNum and ObjNum, and both are set before CheckObjectCount runs;
// keep that order.
std::unique_ptr<TTOLKElement> Make(int32_t id, int32_t lists = laReal, uint8_t ids = 1) {
    auto e = std::make_unique<TTOLKElement>();
    e->ID = id;
    e->Platny = true;
    e->ArrayIdent = lists;
    e->IDNum = ids;
    e->ObjNum = ids;
    e->CheckObjectCount(true, true, false);
    return e;
}

// The expectation is non-fatal, so a wrong back link is reported and the walk still returns the
// full order. The head must point back to null; an empty list gives an empty vector.
std::vector<int32_t> Ids(const TTOLKElements& list) {
    std::vector<int32_t> ids;
    const TTOLKElement* prev = nullptr;
    for (const TTOLKElement* e = list.FirstElement(); e; e = e->Dalsi.get()) {
        EXPECT_EQ(e->Predchozi, prev) << "back link of " << e->ID;
        prev = e;
        ids.push_back(e->ID);
    }
    return ids;
}

}  // namespace

TEST(ElementList, SortedInsertion) {
    TTOLKElements list;
    list.Add(Make(5));
    list.Add(Make(3));
    list.Add(Make(9));
    list.Add(Make(4));
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{3, 4, 5, 9}));
    TTOLKElement* second5 = list.Add(Make(5));
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{3, 4, 5, 5, 9}));
    EXPECT_EQ(list.FirstElement()->Dalsi->Dalsi.get(), second5) << "an equal ID goes before the old one";
    list.Add(Make(1));
    list.Add(Make(12));
    list.Add(Make(10));
    list.Add(Make(-7));
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{-7, 1, 3, 4, 5, 5, 9, 10, 12}));
    list.Add(Make(INT32_MIN));
    EXPECT_EQ(list.FirstElement()->ID, INT32_MIN);
    EXPECT_EQ(list.SearchElementID(INT32_MAX, laAny, false), nullptr) << "ranges far apart do not overflow";
    EXPECT_EQ(list.Add(nullptr), nullptr);
}

TEST(ElementList, ArrivalOrderAndStableAddresses) {
    TTOLKElements list;
    list.AddOnEnd = true;
    std::vector<TTOLKElement*> added;
    for (int32_t id : {7, 2, 9, 1}) added.push_back(list.Add(Make(id)));
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{7, 2, 9, 1}));
    list.AddOnEnd = false;
    list.Add(Make(8));
    // The remembered last element has a lower ID, so the sorted insertion appends after it.
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{7, 2, 9, 1, 8}));
    // The last element is now 8, so 3 cannot be appended; the scan from the head stops at once, at
    // 7.
    list.Add(Make(3));
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{3, 7, 2, 9, 1, 8})) << "from the head: before the first ID not lower";
    int i = 0;
    for (int32_t id : {7, 2, 9, 1}) EXPECT_EQ(added[static_cast<size_t>(i++)]->ID, id);
}

TEST(ElementList, ClearingByKind) {
    TTOLKElements list;
    TTOLKElement* a = list.Add(Make(1));
    TTOLKElement* b = list.Add(Make(2));
    TTOLKElement* c = list.Add(Make(3));
    list.Add(Make(4));
    // Validity is changed after insertion, so Clear has to go by the flag's current value.
    // Elements 1 and 3 cover removal at the head and in the middle; a and c must not be used after
    // it.
    a->Platny = false;
    c->Platny = false;
    b->Lockup();
    list.Clear(acInvalid);
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{2, 4}));
    // This removes the tail, 4, so the next Add only works if the remembered last element has
    // moved back to 2.
    list.Clear(acUnlock);
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{2}));
    list.Add(Make(3));
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{2, 3})) << "the list still appends after clean-ups";
    list.Clear(acForce);
    EXPECT_EQ(list.FirstElement(), nullptr);
    list.Add(Make(6));
    EXPECT_EQ(Ids(list), (std::vector<int32_t>{6}));
}

TEST(ElementList, SearchesOverAFewHundredElements) {
    TTOLKElements list;
    // 300 devices in scrambled order; every third a 4-ID transmitter, some in search lists or invalid.
    for (int32_t k = 0; k < 300; ++k) {
        // 7919 and 300 share no factor, so n takes each value from 0 to 299 once: 0, 119, 238, 57
        // and so on.
        const int32_t n = (k * 7919) % 300;
        // A step of 16 leaves a gap after even a 4-ID device, so ID ranges never overlap.
        const int32_t id = 0x9A0000 + n * 16;
        const int32_t lists = n % 10 == 0 ? laSearch200 : laReal;
        auto e = Make(id, lists, n % 3 == 0 ? 4 : 1);
        if (n % 25 == 24) e->Platny = false;
        list.Add(std::move(e));
    }
    const std::vector<int32_t> ids = Ids(list);
    ASSERT_EQ(ids.size(), 300u);
    for (size_t i = 1; i < ids.size(); ++i) ASSERT_LT(ids[i - 1], ids[i]);
    // Invalid elements are not counted: n = 24, 49, ... 299 makes 12. Those end in 4 or 9 and the
    // 30 search-list ones in 0, so the groups are disjoint and 258 remain for the project.
    EXPECT_EQ(list.Count(laAny), 300 - 12);
    EXPECT_EQ(list.Count(laSearch), 30);
    EXPECT_EQ(list.Count(laProject), 300 - 12 - 30);

    const int32_t four = 0x9A0000 + 3 * 16;  // a 4-ID device
    for (int32_t off = 0; off < 4; ++off) EXPECT_EQ(list.SearchElementID(four + off, laProject, false)->ID, four);
    EXPECT_EQ(list.SearchElementID(four + 4, laProject, false), nullptr);
    // With the last argument true only the device's own first ID matches, not the others in its
    // range.
    EXPECT_EQ(list.SearchElementID(four + 2, laProject, true), nullptr);
    EXPECT_EQ(list.SearchElementID(four, laProject, true)->ID, four);
    EXPECT_EQ(list.SearchElementID(0x9A0000 + 10 * 16, laProject, true), nullptr) << "in a search list only";
    EXPECT_NE(list.SearchElementID(0x9A0000 + 10 * 16, laSearch, true), nullptr);
    EXPECT_EQ(list.SearchElementID(0x9A0000 + 24 * 16, laAny, true), nullptr) << "invalid";
    EXPECT_EQ(list.SearchElementID(0, laAny, false), nullptr);
    EXPECT_EQ(list.SearchElementID(-5, laAny, false), nullptr);

    // Object addresses and transmitter IDs.
    const int32_t dev = 0x9A0000 + 6 * 16;
    // The top byte is 0x40 plus the object index, so 0x42 asks for object 2; n = 6 is a multiple
    // of 3 and has objects 0 to 3.
    TTOLKObject* o2 = list.SearchID((0x42 << 24) | dev, laProject);
    ASSERT_NE(o2, nullptr);
    EXPECT_EQ(o2->Index, 2);
    EXPECT_EQ(o2->Parent->ID, dev);
    EXPECT_EQ(list.SearchID((0x44 << 24) | dev, laProject), nullptr) << "beyond the device's IDs";
    EXPECT_EQ(list.SearchID((0x41 << 24) | (dev + 16), laProject), nullptr) << "a one-ID device";
    EXPECT_EQ(list.SearchID((0x40 << 24) | (dev + 16), laProject)->Parent->ID, dev + 16);
    EXPECT_EQ(list.SearchID(dev + 3, laProject), o2->Parent->ObjectOfIndex(3));
    EXPECT_EQ(list.SearchID(dev + 5, laProject), nullptr);

    // Walking one list.
    int walked = 0;
    // NextElement starts after the element it is called on, so the head is tested separately. Here
    // the head is n = 0, itself a search-list element.
    for (TTOLKElement* e = list.FirstElement()->IsInArray(laSearch) ? list.FirstElement()
                                                                    : list.FirstElement()->NextElement(laSearch);
         e; e = e->NextElement(laSearch))
        ++walked;
    EXPECT_EQ(walked, 30);
}

TEST(ElementList, VirtualByRealID) {
    TTOLKElements list;
    auto v = Make(0xC9A1F4, laVirtual);
    v->RealIDSet(0x9A1234);
    TTOLKElement* virt = list.Add(std::move(v));
    // A real device with the searched ID is also present, so the lookup must compare stored real
    // IDs of virtual devices, not plain IDs.
    list.Add(Make(0x9A1234));
    EXPECT_EQ(list.SearchVirtualByRealID(0x9A1234, false), virt);
    EXPECT_EQ(list.SearchVirtualByRealID(0x9A1235, true), nullptr);
    EXPECT_EQ(list.SearchVirtualByRealID(0, true), nullptr);
    virt->Platny = false;
    EXPECT_EQ(list.SearchVirtualByRealID(0x9A1234, false), nullptr) << "only valid virtual devices";
}

// Each element owns its successor through Dalsi, so plainly destroying the head would nest one
// destructor call per element, 20000 deep, and could exhaust the stack.
TEST(ElementList, ManyElementsFreeWithoutDeepRecursion) {
    TTOLKElements list;
    list.AddOnEnd = true;
    for (int32_t i = 0; i < 20000; ++i) list.Add(std::make_unique<TTOLKElement>());
    list.Clear(acForce);
    EXPECT_EQ(list.FirstElement(), nullptr);
}

}  // namespace VORNA_UNITY_ID
