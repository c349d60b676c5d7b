/*
 * Keeps the gateway's Modbus objects in a doubly linked list and copies their configuration blocks
 * from and to the register image. Each node owns the next one and the links back are plain
 * pointers, so linking and unlinking move ownership through a single holder, the previous node's
 * Next_ or the list's First_. Row numbers count within one object type, and inserting or deleting
 * shifts the later rows of that type. Reading or writing a block first recomputes its size and
 * addresses from the map, so type and index must be set before.
 */
#include "core/devices/gateways/gatix_element.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr size_t kMinConfigWords = 4;

// Row numbers move by one; they never wrap, whatever numbers a caller gave.
int32_t RowAfter(int32_t row) { return row < std::numeric_limits<int32_t>::max() ? row + 1 : row; }
int32_t RowBefore(int32_t row) { return row > std::numeric_limits<int32_t>::min() ? row - 1 : row; }

// Offset + Index x Step as a register address; 0 when no 32-bit integer holds it.
int32_t BlockAddress(int32_t offset, int32_t index, int32_t step) {
    // Computed in 64 bits so that an overflow is seen instead of wrapping; offset 1000, index 3
    // and step 8 give 1024.
    const int64_t addr = int64_t{offset} + int64_t{index} * step;
    if (addr < std::numeric_limits<int32_t>::min() || addr > std::numeric_limits<int32_t>::max()) return 0;
    return static_cast<int32_t>(addr);
}

// Word and byte of a byte position: bytes are counted from the high byte of word RegIndex.
struct BytePlace {
    int64_t word;
    bool high;
};

// Even positions are high bytes and odd ones low bytes, two to a word; the sign is dropped. With
// RegIndex 2, size 3 is the low byte of word 3 and size -4 the high byte of word 4.
BytePlace PlaceOfByte(int32_t RegIndex, int32_t size) {
    const int64_t b = size < 0 ? -int64_t{size} : int64_t{size};
    return BytePlace{int64_t{RegIndex} + b / 2, b % 2 == 0};
}

}  // namespace

TGatixElement::~TGatixElement() {
    // Frees a chain behind the node one node at a time, never by recursion.
    std::unique_ptr<TGatixElement> next = std::move(Next_);
    while (next) next = std::move(next->Next_);
}

TGatixElement* TGatixElement::FindNext(int32_t nMBType) const {
    for (TGatixElement* node = Next(); node; node = node->Next()) {
        if (node->MBType == nMBType) return node;
    }
    return nullptr;
}

int32_t TGatixElement::InitElement(const TEIOClass* nPrvek, int32_t nMBType, int32_t nMBConfigDef,
                                   int32_t nMBConfigExtDef, std::string_view nPopis) {
    if (nPrvek == nullptr) {
        MBType = nMBType;
        SetMBConfigDef(nMBConfigDef);
        SetMBConfigExtDef(nMBConfigExtDef);
        Popis = nPopis;
    }
    return -1;
}

int32_t TGatixElement::VirtualSetValue(int32_t nMBConfigDef, int32_t nMBConfigExtDef, std::string_view nPopis) {
    Popis = nPopis;
    if (MBConfigArray.size() < kMinConfigWords) MBConfigArray.resize(kMinConfigWords);
    SetMBConfigDef(nMBConfigDef);
    SetMBConfigExtDef(nMBConfigExtDef);
    return 0;
}

// Fits the block to the map's step and derives both addresses. The old addresses are cleared
// first, so a type or index out of range leaves them at 0. The size is set before the index is
// checked, so a valid type sizes the block even without a usable index.
int32_t TGatixElement::UpdateMBData(const TZ9GatixCfgRegMap& nMBCM, bool resultStateAddr) {
    MBAddr = 0;
    MBCfgAddr = 0;
    if (MBType < 1 || MBType > kGatixObjTypeMax) return 0;
    const TZ9GatixMBECfg& obj = nMBCM.MBObj[static_cast<size_t>(MBType)];

    MBCfgSize = obj.ConfigStep;
    if (MBCfgSize > 0 && static_cast<size_t>(MBCfgSize) > MBConfigArray.size()) {
        // No block is longer than the register image, whatever step a map gives.
        const size_t words = std::min(std::max(static_cast<size_t>(MBCfgSize), kMinConfigWords), kGatixImageWords);
        if (words > MBConfigArray.size()) MBConfigArray.resize(words);
    } else if (MBCfgSize >= static_cast<int32_t>(kMinConfigWords) &&
               MBConfigArray.size() > static_cast<size_t>(MBCfgSize)) {
        // Shrinking stops at 4 words, as a smaller step would cut into the two 32-bit values in
        // words 0-3.
        MBConfigArray.resize(static_cast<size_t>(MBCfgSize));
    }

    if (MBIndex < 0 || MBIndex >= obj.Count) return 0;
    if (MBCfgSize > 0) MBCfgAddr = BlockAddress(obj.ConfigOffset, MBIndex, obj.ConfigStep);
    if (obj.DataStep > 0) MBAddr = BlockAddress(obj.DataOffset, MBIndex, obj.DataStep);
    return resultStateAddr ? MBAddr : MBCfgAddr;
}

int32_t TGatixElement::ReadMBConfig(const TZ9GatixCfgRegMap& nMBCM, std::span<const uint16_t> nModbusTemp) {
    const int32_t addr = UpdateMBData(nMBCM, false);
    // An address of 0 means there is no block and nothing is copied; past this line MBCfgSize is
    // above 0, so its cast to size_t holds.
    if (addr <= 0) return addr;
    const auto start = static_cast<size_t>(addr);
    if (start >= nModbusTemp.size()) return addr;
    // Copies no more than the block, the array and the rest of the image hold: an 8-word block
    // starting 3 words before the end gets 3, and its other words keep their values.
    const size_t words =
        std::min({static_cast<size_t>(MBCfgSize), MBConfigArray.size(), nModbusTemp.size() - start});
    std::copy_n(nModbusTemp.begin() + static_cast<ptrdiff_t>(start), words, MBConfigArray.begin());
    return addr;
}

int32_t TGatixElement::WriteMBConfig(const TZ9GatixCfgRegMap& nMBCM, std::span<uint16_t> nModbusTemp) {
    const int32_t addr = UpdateMBData(nMBCM, false);
    if (addr <= 0) return addr;
    const auto start = static_cast<size_t>(addr);
    if (start >= nModbusTemp.size()) return addr;
    const size_t words = std::min(static_cast<size_t>(MBCfgSize), nModbusTemp.size() - start);
    // Words the array lacks are written as 0, so no old image content stays within the range
    // written.
    for (size_t i = 0; i < words; ++i) nModbusTemp[start + i] = i < MBConfigArray.size() ? MBConfigArray[i] : 0;
    return addr;
}

int32_t TGatixElement::GetMBConfigReg(int32_t RegIndex, int32_t ResultSize) const {
    if (RegIndex < 0 || ResultSize > 4) return 0;
    const auto words = static_cast<int64_t>(MBConfigArray.size());
    const auto word = [&](int64_t i) -> uint32_t { return MBConfigArray[static_cast<size_t>(i)]; };
    if (ResultSize == 4) {
        if (int64_t{RegIndex} + 1 >= words) return 0;
        return static_cast<int32_t>(word(RegIndex) << 16 | word(int64_t{RegIndex} + 1));
    }
    if (ResultSize == 2) return RegIndex < words ? static_cast<int32_t>(word(RegIndex)) : 0;
    const BytePlace place = PlaceOfByte(RegIndex, ResultSize);
    if (place.word >= words) return 0;
    return static_cast<int32_t>(place.high ? word(place.word) >> 8 : word(place.word) & 0xFF);
}

// The block grows to 4 words here but no further. A place beyond its end is skipped and newValue
// comes back all the same, so the return does not tell whether the value was stored.
int32_t TGatixElement::SetMBConfigReg(int32_t RegIndex, int32_t ValueSize, int32_t newValue) {
    if (RegIndex < 0) return newValue;
    if (MBConfigArray.size() < kMinConfigWords) MBConfigArray.resize(kMinConfigWords);
    const auto words = static_cast<int64_t>(MBConfigArray.size());
    const auto value = static_cast<uint32_t>(newValue);
    const auto reg = static_cast<size_t>(RegIndex);
    if (ValueSize == 4) {
        if (int64_t{RegIndex} + 1 < words) {
            MBConfigArray[reg] = static_cast<uint16_t>(value >> 16);
            MBConfigArray[reg + 1] = static_cast<uint16_t>(value);
        }
    } else if (ValueSize == 2) {
        if (RegIndex < words) MBConfigArray[reg] = static_cast<uint16_t>(value);
    } else {
        const BytePlace place = PlaceOfByte(RegIndex, ValueSize);
        if (place.word < words) {
            uint16_t& word = MBConfigArray[static_cast<size_t>(place.word)];
            const uint16_t byte = static_cast<uint16_t>(value & 0xFF);
            // Only the addressed half changes: 0x1234 with 0xAB as its high byte becomes 0xAB34.
            word = place.high ? static_cast<uint16_t>((word & 0x00FF) | (byte << 8))
                              : static_cast<uint16_t>((word & 0xFF00) | byte);
        }
    }
    return newValue;
}

TGatixElementList::~TGatixElementList() { ClearAll(-1); }

namespace {

// Calls visit(node) for the nodes from the head, at most the walk limit of them; visit
// returns false to stop. Gives the last node visited.
template <typename Visit>
TGatixElement* WalkList(TGatixElement* first, Visit&& visit) {
    // The last node visited is what Insert links a node behind when no later row of its type
    // follows.
    TGatixElement* last = nullptr;
    int32_t visited = 0;
    for (TGatixElement* node = first; node && visited < TGatixElementList::kWalkLimit; node = node->Next()) {
        ++visited;
        last = node;
        if (!visit(node)) break;
    }
    return last;
}

// The first node of the type whose field holds the value; the type's first node for a value below 1.
TGatixElement* FindFirstOfType(TGatixElement* first, int32_t type, int32_t TGatixElement::*field, int32_t value) {
    TGatixElement* found = nullptr;
    WalkList(first, [&](TGatixElement* node) {
        if (node->MBType == type && (value < 1 || node->*field == value)) found = node;
        return found == nullptr;
    });
    return found;
}

}  // namespace

TGatixElement* TGatixElementList::FindRow(int32_t nMBType, int32_t nRowIndex) const {
    return FindFirstOfType(First(), nMBType, &TGatixElement::RowIndex, nRowIndex);
}

TGatixElement* TGatixElementList::FindIndex(int32_t nMBType, int32_t nMBIndex) const {
    return FindFirstOfType(First(), nMBType, &TGatixElement::MBIndex, nMBIndex);
}

int32_t TGatixElementList::Count(int32_t nMBType) const {
    int32_t count = 0;
    WalkList(First(), [&](TGatixElement* node) {
        if (nMBType < 1 || node->MBType == nMBType) ++count;
        return true;
    });
    return count;
}

int32_t TGatixElementList::Sort(int32_t nMBType, int32_t /*nSortType*/) {
    if (nMBType < 1) return 0;
    int32_t row = 0;
    WalkList(First(), [&](TGatixElement* node) {
        // Numbers follow list order, not the old rows, so gaps and duplicates go: 2, 5, 5 becomes
        // 1, 2, 3.
        if (node->MBType == nMBType) node->RowIndex = ++row;
        return true;
    });
    return row;
}

int32_t TGatixElementList::ClearAll(int32_t nMBType) {
    if (nMBType < 1) {
        // Every node goes, one at a time, however long the list is.
        while (First_) First_ = std::move(First_->Next_);
        return 0;
    }
    // The nodes are gathered first, since freeing one during the walk would take away the link to
    // the next.
    std::vector<TGatixElement*> doomed;
    WalkList(First(), [&](TGatixElement* node) {
        if (node->MBType == nMBType) doomed.push_back(node);
        return true;
    });
    for (TGatixElement* node : doomed) Unlink(node);
    return 0;
}

// Takes the node out of the pointer that owns it and closes the gap with its successor. The node
// must be in this list. Clearing Owner_ makes Delete and Move refuse the node until it is linked
// again.
std::unique_ptr<TGatixElement> TGatixElementList::Unlink(TGatixElement* node) {
    TGatixElement* prev = node->Prev_;
    std::unique_ptr<TGatixElement>& holder = prev ? prev->Next_ : First_;
    std::unique_ptr<TGatixElement> owned = std::move(holder);
    holder = std::move(owned->Next_);
    if (holder) holder->Prev_ = prev;
    owned->Prev_ = nullptr;
    owned->Owner_ = nullptr;
    return owned;
}

void TGatixElementList::LinkBefore(std::unique_ptr<TGatixElement> node, TGatixElement* before, TGatixElement* last) {
    node->Owner_ = this;
    TGatixElement* prev = before ? before->Prev_ : last;
    std::unique_ptr<TGatixElement>& holder = prev ? prev->Next_ : First_;
    node->Prev_ = prev;
    // The rest of the list moves into the node before the holder takes the node; the other way
    // round it would be freed.
    node->Next_ = std::move(holder);
    if (node->Next_) node->Next_->Prev_ = node.get();
    holder = std::move(node);
}

TGatixElement* TGatixElementList::Insert(std::unique_ptr<TGatixElement> node, int32_t nRowIndex) {
    if (!node) return nullptr;
    TGatixElement* const inserted = node.get();
    const int32_t type = node->MBType;
    TGatixElement* before = nullptr;
    TGatixElement* last = nullptr;
    // With rows 1, 2, 3 an insert at 2 turns the old rows into 1, 3, 4 and puts the node before
    // the old 2. A row past the end is kept as given: 10 after three rows leaves a gap.
    if (nRowIndex >= 1) {
        last = WalkList(First(), [&](TGatixElement* other) {
            if (other->MBType == type && other->RowIndex >= nRowIndex) {
                other->RowIndex = RowAfter(other->RowIndex);
                if (!before) before = other;
            }
            return true;
        });
        node->RowIndex = nRowIndex;
    } else {
        int32_t highest = 0;
        last = WalkList(First(), [&](TGatixElement* other) {
            if (other->MBType == type) highest = std::max(highest, other->RowIndex);
            return true;
        });
        node->RowIndex = RowAfter(highest);
    }
    LinkBefore(std::move(node), before, last);
    return inserted;
}

std::unique_ptr<TGatixElement> TGatixElementList::Delete(TGatixElement* node) {
    if (!node || node->Owner_ != this) return nullptr;
    int32_t visited = 0;
    // Rows of a type stand in list order, so the ones to move up are behind the node and the walk
    // starts there.
    for (TGatixElement* other = node->Next(); other && visited < kWalkLimit; other = other->Next(), ++visited) {
        if (other->MBType == node->MBType && other->RowIndex >= node->RowIndex)
            other->RowIndex = RowBefore(other->RowIndex);
    }
    return Unlink(node);
}

int32_t TGatixElementList::Move(TGatixElement* node, int32_t nRowIndex) {
    if (!node || node->Owner_ != this) return 0;
    const int32_t oldRow = node->RowIndex;
    // Delete has already moved the later rows up, so a target after the old row drops by one: of
    // rows 1 to 4, moving row 1 to 3 inserts at 2, just before the old row 3. A target below 1
    // puts the node last.
    Insert(Delete(node), nRowIndex > oldRow ? nRowIndex - 1 : nRowIndex);
    return 1;
}
