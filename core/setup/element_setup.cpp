/*
 * Loads an element's memories into shadow buffers, lets a dialog read and edit those, and writes
 * the differences back on request. SetElement fills the shadows through CreateShadow, the setters
 * change them and raise Change flags, and ApplyShadow copies them into the element. Memories that
 * were changed get the to-write state; nothing is sent from here. DifferentCfgInDevice collects,
 * across all loaders, whether any memory was not in the read state. Loading again discards edits
 * that were not applied.
 */
#include "core/setup/element_setup.h"

#include <algorithm>

#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/object.h"

namespace {

constexpr int32_t kStateRead = 8;
constexpr int32_t kStateToWrite = 16;

bool IsRecordAllocType(int32_t t) { return t >= 256 && t <= 511; }

}  // namespace

// With the bytes 12 34 at address 0, a count of 2 gives 0x1234 and a count of -2 gives 0x3412. The
// mask applies to the assembled number, while DefaultResult and the length are returned unmasked.
int32_t SetupBytesValue(const uint8_t* bytes, int32_t length, int32_t address, int32_t ByteCount, int32_t ResultMask,
                        int32_t DefaultResult) {
    if (address == 0 && ByteCount == 0) return length;
    const int32_t n = std::min(ByteCount < 0 ? -ByteCount : ByteCount, 4);
    // Addresses before the block are refused as well: they would read outside it.
    if (address < 0 || static_cast<int64_t>(address) + n > length) return DefaultResult;
    uint32_t value = 0;
    for (int32_t k = 0; k < n; ++k) {
        // A negative count walks from the last byte down, so the byte at the highest address ends
        // up most significant.
        const int32_t at = ByteCount > 0 ? address + k : address + n - 1 - k;
        value = (value << 8) | bytes[at];
    }
    return static_cast<int32_t>(value & static_cast<uint32_t>(ResultMask));
}

TTOLKElementSetup::TTOLKElementSetup() {
    SetElement(nullptr);
    DbgLogTimer = std::make_unique<TDEBUGLOGTIMER>();
}

// The element is not owned and stays untouched; only the decoded record list is cleared. Copying
// is deleted in the class, so no second instance can clear the same list.
TTOLKElementSetup::~TTOLKElementSetup() { TTOLKCfgRecord::Clear(CfgRec); }

// Must be called again whenever another element is to be edited, since the shadows hold copies and
// do not follow the pointer. With nullptr the load stops after resetting DifferentCfgInDevice.
void TTOLKElementSetup::SetElement(TTOLKElement* nElement) {
    Element = nElement;
    CreateShadow(0xFFFFFF);
}

void TTOLKElementSetup::SetElementExt(TTOLKElement* nElement, bool nOnline, int32_t nStartObjIndex) {
    SetElement(nElement);
    Online = nOnline;
    StartObjIndex = nStartObjIndex;
}

// ---- shadows ----

void TTOLKElementSetup::CreateShadow(int32_t /*aMode*/) {
    // Reset before the loaders run, because they only ever raise it; a later reset would lose what
    // they found.
    DifferentCfgInDevice = false;
    if (Element == nullptr) return;
    Element->GetFWParams(true);
    CreateBaseMemShadow();
    CreateCfgMemShadow();
    CreateNamesShadow();
    // The bound is inclusive. Indexes without an object, or outside the eight slots, are dropped
    // by ObjectFor.
    for (int32_t i = 0; i <= Element->ObjNum; ++i) CreateShadowObj(i, nullptr);
}

void TTOLKElementSetup::CreateBaseMemShadow() {
    if (Element == nullptr) return;
    const auto& mem = Element->MemBase.Mem;
    const size_t n = std::min<size_t>(mem.size(), kBaseShadowSize);
    // Zeroing first makes bytes beyond a short image read as 0 instead of keeping those of the
    // element loaded before. ShadowDiffersOutside relies on the same 0.
    ShadowBaseMem.fill(0);
    std::copy_n(mem.begin(), n, ShadowBaseMem.begin());
    ChangeBaseMem = false;
    if (Element->MemBase.State != kStateRead) DifferentCfgInDevice = true;
}

// The raw bytes are always copied, but the record list is decoded only for the allocation types
// 256 to 511. An empty configuration memory does not count as different, whatever its state.
void TTOLKElementSetup::CreateCfgMemShadow() {
    if (Element == nullptr) return;
    ShadowCfgMem = Element->MemConfig.Mem;
    if (!ShadowCfgMem.empty()) {
        if (Element->MemConfig.State != kStateRead) DifferentCfgInDevice = true;
        if (CfgIsRecordKind()) TTOLKCfgRecord::DeCodeCfgMem(CfgRec, Element, 0);
    }
    ChangeCfgMem = false;
    ChangeCfgRec = false;
}

// Names take 32 bytes each and the first has index -1, hence the 2 subtracted: 96 bytes hold
// indexes -1 to 1, and 288 bytes or more reach the cap of 7. Fewer than 32 bytes give -2.
int32_t TTOLKElementSetup::NameSlotLimit() const {
    if (Element == nullptr) return -2;
    return std::min<int32_t>(Element->MemOBJName.ByteCount() / 32 - 2, 7);
}

void TTOLKElementSetup::CreateNamesShadow() {
    if (Element == nullptr) return;
    const int32_t s = NameSlotLimit();
    for (int32_t i = -1; i <= 7; ++i) {
        // Slots the element has no room for are blanked, so that no name of an earlier element
        // stays visible.
        ShadowNameAt(i) = i > s ? std::string() : Element->Nazev(i, false, false, false);
        ChangeNameAt(i) = false;
    }
}

// A given object wins over the index. Callers must then use the object's own Index for the slot
// arrays; the range check here is what keeps that access inside them.
TTOLKObject* TTOLKElementSetup::ObjectFor(int32_t aObjIndex, TTOLKObject* aObj) const {
    if (Element == nullptr) return nullptr;
    if (aObj == nullptr) aObj = Element->ObjectOfIndex(aObjIndex);
    if (aObj == nullptr || aObj->Index < 0 || aObj->Index >= kObjSlots) return nullptr;
    return aObj;
}

void TTOLKElementSetup::CreateShadowObj(int32_t aObjIndex, TTOLKObject* aObj) {
    TTOLKObject* obj = ObjectFor(aObjIndex, aObj);
    if (obj == nullptr) return;
    auto& block = ShadowObjConfig[static_cast<size_t>(obj->Index)];
    // Byte 0 of the block holds the count, which leaves room for 31 data bytes. A longer
    // configuration is cut in the shadow, and its tail is never touched by ApplyObjConfig.
    const size_t n = std::min<size_t>(obj->MemConfig.size(), kObjBlockSize - 1);
    block.fill(0);
    block[0] = static_cast<uint8_t>(n);
    std::copy_n(obj->MemConfig.begin(), n, block.begin() + 1);
    ChangeObjConfig[static_cast<size_t>(obj->Index)] = false;
    // Back to -1 for both indexes, which marks the settings as the object's own.
    CopiedObjConfig[static_cast<size_t>(obj->Index)] = {};
    if (obj->MemConfigState != kStateRead) DifferentCfgInDevice = true;
}

bool TTOLKElementSetup::ApplyShadow(int32_t /*aMode*/) {
    if (Element == nullptr) return true;
    // The size is checked before the first write, since the base memory is applied ahead of the
    // records and a later refusal would leave the element half changed.
    if (CfgIsRecordKind() && ChangeCfgRec &&
        TTOLKCfgRecord::GetUnusedBytes(CfgRec, Element->MemConfig.ByteCount()) < 0)
        return false;
    ApplyBasemMem();
    ApplyCfgMem();
    ApplyNames();
    for (int32_t i = 0; i <= Element->ObjNum; ++i) ApplyObjConfig(i, nullptr);
    Element->ZmenaZobrazeni = true;
    return true;
}

void TTOLKElementSetup::ApplyBasemMem() {
    if (Element == nullptr) return;
    auto& mem = Element->MemBase.Mem;
    // An empty image gives -1, so the loop below does not run.
    const int32_t last = std::min<int32_t>(kBaseShadowSize - 1, static_cast<int32_t>(mem.size()) - 1);
    bool written = false;
    for (int32_t i = kFirstWritableBaseByte; i <= last; ++i) {
        if (mem[static_cast<size_t>(i)] != ShadowBaseMem[static_cast<size_t>(i)]) {
            mem[static_cast<size_t>(i)] = ShadowBaseMem[static_cast<size_t>(i)];
            written = true;
        }
    }
    // Also catches shadow bytes that were set directly, without BMSetByte raising the flag.
    if (written) ChangeBaseMem = true;
    // A change undone before OK (a box unticked and ticked again) is nothing to write; a change to a
    // byte OK does not write (below 27, beyond the image) still marks the memory.
    if (written || (ChangeBaseMem && ShadowDiffersOutside(kFirstWritableBaseByte, last)))
        Element->MemBase.State = kStateToWrite;
}

bool TTOLKElementSetup::ShadowDiffersOutside(int32_t first, int32_t last) const {
    const auto& mem = Element->MemBase.Mem;
    for (int32_t i = 0; i < kBaseShadowSize; ++i) {
        if (i >= first && i <= last) continue;
        // The shadow holds 0 where the image ends.
        const uint8_t held = static_cast<size_t>(i) < mem.size() ? mem[static_cast<size_t>(i)] : 0;
        if (ShadowBaseMem[static_cast<size_t>(i)] != held) return true;
    }
    return false;
}

bool TTOLKElementSetup::CfgIsRecordKind() const {
    return Element != nullptr && IsRecordAllocType(Element->MemConfig.DataAllocType);
}

// Which flag counts depends on the kind: record memories are written only from CfgRec, the others
// only from the raw shadow bytes.
bool TTOLKElementSetup::ApplyCfgMem() {
    if (Element == nullptr || Element->MemConfig.Mem.empty()) return true;
    if (CfgIsRecordKind()) {
        if (!ChangeCfgRec) return true;
        // Marking the old image for writing would report the records as stored.
        if (TTOLKCfgRecord::EnCodeCfgMem(CfgRec, Element, 0) < 0) return false;
    } else {
        if (!ChangeCfgMem) return true;
        auto& mem = Element->MemConfig.Mem;
        // Copying the shorter length keeps the element's memory at its own size.
        const size_t m = std::min(mem.size(), ShadowCfgMem.size());
        std::copy_n(ShadowCfgMem.begin(), m, mem.begin());
    }
    Element->MemConfig.State = kStateToWrite;
    return true;
}

void TTOLKElementSetup::ApplyNames() {
    if (Element == nullptr) return;
    // Starts at the highest slot the element holds; a limit of -2 means no pass at all.
    for (int32_t i = NameSlotLimit(); i >= -1; --i) {
        if (!ChangeNameAt(i)) continue;
        Element->NastavNazev(i, ShadowNameAt(i));
        ChangeNameAt(i) = false;
    }
}

void TTOLKElementSetup::ApplyObjConfig(int32_t aObjIndex, TTOLKObject* aObj) {
    TTOLKObject* obj = ObjectFor(aObjIndex, aObj);
    if (obj == nullptr) return;
    const auto& block = ShadowObjConfig[static_cast<size_t>(obj->Index)];
    // Takes the smallest of the object's size, the block's capacity and the stored count, so
    // neither side is read or written past its end.
    const size_t n = std::min<size_t>({obj->MemConfig.size(), kObjBlockSize - 1, block[0]});
    // A reference to the stored flag: a change recorded earlier marks the configuration for
    // writing even if no byte differs now.
    bool& changed = ChangeObjConfig[static_cast<size_t>(obj->Index)];
    for (size_t k = 1; k <= n; ++k) {
        if (obj->MemConfig[k - 1] != block[k]) {
            obj->MemConfig[k - 1] = block[k];
            changed = true;
        }
    }
    const TObjConfigCopy& copy = CopiedObjConfig[static_cast<size_t>(obj->Index)];
    // A copy index of -1, or the object itself as the source, means there is no foreign base to
    // take over.
    if (copy.read >= 0 && copy.read != obj->Index) TakeCopiedBase(*obj, copy, changed);
    if (changed) obj->MemConfigState = kStateToWrite;
}

void TTOLKElementSetup::TakeCopiedBase(TTOLKObject& obj, const TObjConfigCopy& copy, bool& changed) const {
    TUnreadChange& change = obj.ConfigUnread;
    // Only a configuration whose change a read lays over the device's (its bytes never read).
    if (change.base.empty() || !change.made.empty() || change.plan) return;
    // The change was made on the bytes of the object the dialog read, not on this one's: on the
    // device's bytes the dialog writes that object's settings here, also where the program's held
    // them already. Where that object's were never kept (it was read, so the bytes the dialog
    // wrote are the device's settings), no read lays it: it is written as made.
    const TTOLKObject* source = Element ? Element->ObjectOfIndex(copy.read) : nullptr;
    if (source && !source->ConfigUnread.base.empty() && source->ConfigUnread.base.size() == change.base.size()) {
        change.base = source->ConfigUnread.base;
        change.from = copy.opened;
    } else {
        // An empty base also makes the check at the top return if this runs again.
        change.base.clear();
        change.from = -1;
    }
    // Raised even when all bytes were equal, so that the caller still marks the configuration for
    // writing.
    changed = true;
}

// The answer sticks: once true it stays so until CreateShadow resets it, even if the edit is
// undone.
bool TTOLKElementSetup::CheckDifferentCfgInDevice() {
    if (DifferentCfgInDevice) return true;
    const auto any = [](const auto& flags) { return std::any_of(flags.begin(), flags.end(), [](bool f) { return f; }); };
    DifferentCfgInDevice = ChangeBaseMem || ChangeCfgMem || ChangeCfgRec || any(ChangeName) || any(ChangeObjConfig);
    return DifferentCfgInDevice;
}

// ---- values ----

uint8_t TTOLKElementSetup::BMGetByte(uint8_t byteIndex) const {
    return byteIndex < kBaseShadowSize ? ShadowBaseMem[byteIndex] : 0;
}

// Setting the value already held raises no flag. Restoring an old value does not lower it either;
// ApplyBasemMem settles that by comparing bytes.
void TTOLKElementSetup::BMSetByte(uint8_t byteIndex, uint8_t byteValue) {
    if (byteIndex >= kBaseShadowSize) return;
    if (ShadowBaseMem[byteIndex] != byteValue) ChangeBaseMem = true;
    ShadowBaseMem[byteIndex] = byteValue;
}

int32_t TTOLKElementSetup::Get24(uint8_t first) const {
    return (BMGetByte(first) << 16) | (BMGetByte(static_cast<uint8_t>(first + 1)) << 8) |
           BMGetByte(static_cast<uint8_t>(first + 2));
}

// Stores the high byte first, as Get24 reads it: 0x010203 at 29 puts 01, 02 and 03 into bytes 29
// to 31. Bits above the 24th are dropped, so a negative number reads back as positive.
void TTOLKElementSetup::Set24(uint8_t first, int32_t v) {
    BMSetByte(first, static_cast<uint8_t>(v >> 16));
    BMSetByte(static_cast<uint8_t>(first + 1), static_cast<uint8_t>(v >> 8));
    BMSetByte(static_cast<uint8_t>(first + 2), static_cast<uint8_t>(v));
}

int32_t TTOLKElementSetup::GetCfgMemValue(int32_t address, int32_t ByteCount, int32_t ResultMask,
                                          int32_t DefaultResult) const {
    return SetupBytesValue(ShadowCfgMem.data(), static_cast<int32_t>(ShadowCfgMem.size()), address, ByteCount,
                           ResultMask, DefaultResult);
}

// Address 0 is the first data byte, not the count in front of it. The shadow is read, so edits
// show before they are applied.
int32_t TTOLKElementSetup::GetObjCfgValue(int32_t aObjIndex, int32_t address, int32_t ByteCount, int32_t ResultMask,
                                          int32_t DefaultResult) const {
    if (aObjIndex < 0 || aObjIndex >= kObjSlots) return DefaultResult;
    const auto& block = ShadowObjConfig[static_cast<size_t>(aObjIndex)];
    return SetupBytesValue(block.data() + 1, std::min<int32_t>(block[0], kObjBlockSize - 1), address, ByteCount,
                           ResultMask, DefaultResult);
}

// ---- names and texts ----

bool TTOLKElementSetup::NameEdited(int32_t editTag, const std::string& text) {
    // Tag 999 maps to index -1 and 1007 to 7. The result tells whether the tag belongs to a name,
    // not whether the text changed.
    const int32_t index = editTag - 1000;
    if (index < -1 || index > 7) return false;
    if (ShadowNameAt(index) != text) {
        ShadowNameAt(index) = text;
        ChangeNameAt(index) = true;
    }
    return true;
}

std::string TTOLKElementSetup::LngSetupText(int32_t tIndex) const {
    static constexpr const char* kSettingKeys[] = {"Base/Config/Setting", "Base/Config/SettingChange",
                                                   "Base/Config/SettingOfAllCh", "Base/Config/SettingOfInputs",
                                                   "Base/Config/SettingOfOutputs"};
    static constexpr const char* kStateKeys[] = {"Base/Config/StateControl", "Base/Config/State",
                                                 "Base/Config/StateOfAllCh", "Base/Config/StateOfInputs",
                                                 "Base/Config/StateOfOutputs"};
    // These indexes give a question mark, whereas an index in no known range gives an empty text.
    if (tIndex == 1 || (tIndex >= 0x10000 && tIndex <= 0x1FFFF)) return "?";
    if (tIndex >= 100 && tIndex <= 104) return LngText(nullptr, kSettingKeys[tIndex - 100]);
    if (tIndex >= 200 && tIndex <= 204)
        return LngText(Element != nullptr ? Element->lngSoubor : nullptr, kStateKeys[tIndex - 200]);
    return {};
}
