/*
 * Keeps a device's identity, memory images and service settings consistent while it sits in a
 * project list. The memories are reached by number through GetMemP, and size and data queries
 * build on that lookup. Settings with no place in a memory go to the CfgPlus value store, where
 * one key can hold both a number and a text. Membership rests on Platny and ArrayIdent together:
 * clearing Platny makes IsInArray fail for every list. Other devices, the clock and message boxes
 * are reached through the ports of Ctx().
 */
#include "core/model/element.h"

#include <cctype>

#include "core/model/element_list.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/list_membership.h"
#include "core/model/program_context.h"

namespace {

std::string Hex(uint32_t v, int digits) { return IntToHexStrAnsi(v, digits); }

}  // namespace

TTOLKElement::TTOLKElement(const LanguageDocument* AlngSoubor, int32_t nEct)
    : lngSoubor(AlngSoubor), ElementClassType(nEct) {
    EIOValue = eioElement;
    // Only the base memory starts with a length, 35; the others start at 0. The loop dereferences
    // GetMemP without a null check, so ids 1 to 8 must each keep a case there.
    TOLKMEM(&MemBase).Init(kMemBase, 35, -1, 0);
    for (int32_t id = 1; id <= 8; ++id) TOLKMEM(GetMemP(id)).Init(id, 0, -1, 0);
    RssiClear(255);
}

TTOLKElement::~TTOLKElement() {
    Heslo.clear();
    HesloNew.clear();
    MasterKey.clear();
    FreeObjectChain(Objects);
    FreeObjectChain(LFBObjects);
    FreeObjectChain(VirtObjects);
    FreeTxRecChain(PrvniTx);
    SensGraphics.reset();
    // An element freed while still linked takes its successors with it; free them
    // iteratively so that a long list cannot exhaust the stack.
    std::unique_ptr<TTOLKElement> next = std::move(Dalsi);
    while (next) next = std::move(next->Dalsi);
}

// The search starts behind this element, so a caller walking a list has to test the first element
// itself. Elements with Platny false are passed over, because IsInArray rejects them.
TTOLKElement* TTOLKElement::NextElement(int32_t bmArray) const {
    for (TTOLKElement* e = Dalsi.get(); e; e = e->Dalsi.get())
        if (e->IsInArray(bmArray)) return e;
    return nullptr;
}

// Returns true when the element is out of the project, including when it was in no list to begin
// with. The element is only marked here: it stays linked and allocated, so pointers to it remain
// valid after the call.
bool TTOLKElement::DeleteFromProject(bool noShowLock, bool noConfirm) {
    if (ArrayIdent == 0) return true;
    // The usage check comes before the question, so the user is not asked to confirm a removal
    // that would then be refused. noShowLock silences the message but does not lift the refusal.
    if (Ctx().deviceServicesPort().IsTheElementUsed(this)) {
        if (!noShowLock)
            Ctx().messagePort().ShowMessage(
                MessageRequestFromFlags(LngTextDef(nullptr, "Messages/NoCoupl", "Nelze!"), "", MB_OK));
        return false;
    }
    if (!noConfirm && IsInArray(laProject) &&
        !LngMessageBoxYesNo("PopupMenu/RemoveConfText", "PopupMenu/RemoveConfCaption", nullptr))
        return false;
    ArrayIdent = laRemoved;
    if (Platny) {
        Platny = false;
        ZmenaZobrazeni = true;
    }
    return true;
}

// ---- memory access ----

TTOLKMem* TTOLKElement::GetMemP(int32_t MemID) {
    switch (MemID) {
    case kMemBase: return &MemBase;
    case kMemConfig: return &MemConfig;
    case kMemOBJ: return &MemOBJ;
    case kMemOBJName: return &MemOBJName;
    case kMemScene: return &MemScene;
    case kMemLowBat: return &MemLowBat;
    case kMemType6: return &MemType6;
    case kMemTx: return &MemTx;
    case kMemServis: return &MemServis;
    default: return nullptr;
    }
}

// The cast is sound because the other overload only picks an address and changes nothing.
const TTOLKMem* TTOLKElement::GetMemP(int32_t MemID) const { return const_cast<TTOLKElement*>(this)->GetMemP(MemID); }

// Gives the count of bytes held, not the declared Length. noneSize comes back for an unknown id, a
// Length of 0 or less, or a memory without bytes.
int32_t TTOLKElement::GetMemSize(int32_t MemID, int32_t noneSize) const {
    const TTOLKMem* m = GetMemP(MemID);
    if (!m || m->Length <= 0 || m->Mem.empty()) return noneSize;
    return m->ByteCount();
}

uint32_t TTOLKElement::GetMemData(int32_t MemID, int32_t nAddr, int32_t nBESize, uint32_t nResultMask) {
    // Ids above 100 address an object's own memory 0: 103 reads from the object with index 3. A
    // missing object or memory reads as 0, which a caller cannot tell from a stored 0.
    if (MemID > 100) {
        const TTOLKObject* o = ObjectOfIndex(MemID - 100);
        return o ? o->GetMemData(0, nAddr, nBESize, nResultMask) : 0;
    }
    const TTOLKMem* m = GetMemP(MemID);
    return m ? MemBytesValue(m->Mem, nAddr, nBESize, nResultMask) : 0;
}

bool TTOLKElement::TxMemAble() const {
    return Platny && CMDIMode != cmdiTxOnly && !MemTx.Mem.empty() && MemTx.Length > 0;
}

int32_t TTOLKElement::GetProtocolVersion() const { return MemBase.ByteCount() > 16 ? MemBase.Mem[16] : 0; }

// ---- virtual and real devices ----

int32_t TTOLKElement::RealID() {
    // The id counts only on a virtual device. The setters do not check this, so an id stored on
    // another device still reads as 0 here.
    if (!IsVirtualDevice()) return 0;
    const TTOLKSubChannel* e = CfgPlus.Find(kCfgPlusRealDevice);
    return e ? e->ObjType : 0;
}

// The id and the name of the real device share one entry, as its value and its text. Each of the
// two setters carries the other half over, and the entry goes only when both are empty.
void TTOLKElement::RealIDSet(int32_t nRealID) {
    const TTOLKSubChannel* e = CfgPlus.Find(kCfgPlusRealDevice);
    if (e) {
        // Copied first, because e points into the store that the next calls modify.
        const std::string text = e->Popis;
        if (nRealID == 0 && text.empty()) CfgPlus.Delete(kCfgPlusRealDevice);
        else CfgPlus.SetValue(kCfgPlusRealDevice, nRealID, text);
    } else if (nRealID > 0) {
        CfgPlus.SetValue(kCfgPlusRealDevice, nRealID, {});
    }
}

std::string TTOLKElement::RealIDStr() {
    const int32_t id = RealID();
    return id > 0 ? Hex(static_cast<uint32_t>(id), 6) : std::string();
}

std::string TTOLKElement::RealDeviceName() { return CfgPlus.GetText(kCfgPlusRealDevice); }

void TTOLKElement::RealDeviceNameSet(const std::string& nRealName) {
    const TTOLKSubChannel* e = CfgPlus.Find(kCfgPlusRealDevice);
    if (e) {
        const int32_t value = e->ObjType;
        if (value == 0 && nRealName.empty()) CfgPlus.Delete(kCfgPlusRealDevice);
        else CfgPlus.SetValue(kCfgPlusRealDevice, value, nRealName);
    } else if (!nRealName.empty()) {
        CfgPlus.SetValue(kCfgPlusRealDevice, 0, nRealName);
    }
}

TTOLKElement* TTOLKElement::SearchAssignedRealElement() {
    const int32_t real = RealID();
    TTOLKElements* list = Ctx().deviceServicesPort().ProjectElements();
    if (real <= 0 || !list) return nullptr;
    return list->SearchElementID(real, laAny, true);
}

// The reverse of SearchAssignedRealElement: it finds the virtual device whose stored real id is
// this ID.
TTOLKElement* TTOLKElement::SearchAssignedVirtualElement() {
    TTOLKElements* list = Ctx().deviceServicesPort().ProjectElements();
    if (IsVirtualDevice() || !list) return nullptr;
    return list->SearchVirtualByRealID(ID, false);
}

// ---- value-store extras ----

void TTOLKElement::CMDIErrDataSet(TCMDIState aValue, const std::string& nErrData) {
    // Only these two states carry data; setting any other state drops what an earlier one left.
    if (aValue == stCMDINoBaseID || aValue == stCMDIDeviceLock) CfgPlus.SetValue(kCfgPlusCMDIErrData, aValue, nErrData);
    else CfgPlus.Delete(kCfgPlusCMDIErrData);
}

std::string TTOLKElement::CMDIErrDataGet(int32_t filterCMDIState) {
    if (!IsInArray(laReal)) return {};
    const TTOLKSubChannel* e = CfgPlus.Find(kCfgPlusCMDIErrData);
    // Only the low seven bits of the filter are compared, so 0x85 matches an entry stored for
    // state 5.
    if (!e || e->ObjType != (filterCMDIState & 0x7F)) return {};
    return e->Popis;
}

int32_t TTOLKElement::CMDIErrDataGetID(int32_t filterCMDIState) {
    const std::string s = CMDIErrDataGet(filterCMDIState);
    // Ten characters, sign included, keep the sum far inside 64 bits, so the range test can wait
    // until the end: "2147483647" is returned, "2147483648" gives 0. Text that is not a number
    // also gives 0.
    if (s.empty() || s.size() > 10) return 0;
    int64_t v = 0;
    size_t i = 0;
    const bool negative = s[0] == '-';
    if (negative || s[0] == '+') i = 1;
    if (i == s.size()) return 0;
    for (; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return 0;
        v = v * 10 + (s[i] - '0');
    }
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return 0;
    return static_cast<int32_t>(v);
}

// Index -1 is the device and 0 to 7 are its objects; object 3 is stored under key -13. An empty
// value is handed to COLLECTIONClear, so index -2 with an empty value clears them all.
void TTOLKElement::COLLECTIONSet(int32_t index, int32_t aValue, const std::string& aText) {
    if (aValue == 0 && aText.empty()) {
        COLLECTIONClear(index);
        return;
    }
    if (index == -1) CfgPlus.SetValue(kCfgPlusCollection, aValue, aText);
    else if (index >= 0 && index <= 7) CfgPlus.SetValue(kCfgPlusObjCollection0 - index, aValue, aText);
}

void TTOLKElement::COLLECTIONClear(int32_t index) {
    // Keys descend with the index, so the range runs from -17, object 7, up to -9, the device.
    if (index == -2) CfgPlus.DeleteRange(kCfgPlusObjCollection0 - 7, kCfgPlusCollection);
    else if (index == -1) CfgPlus.Delete(kCfgPlusCollection);
    else if (index >= 0 && index <= 7) CfgPlus.Delete(kCfgPlusObjCollection0 - index);
}

int32_t TTOLKElement::COLLECTIONGetID(int32_t index, bool nInherit) {
    if (index == -1) return CfgPlus.GetValue(kCfgPlusCollection);
    // An index at or beyond ObjNum gives 0 even with nInherit; only an existing object falls back
    // to the device's collection.
    if (index < 0 || index > 7 || index >= ObjNum) return 0;
    const int32_t v = CfgPlus.GetValue(kCfgPlusObjCollection0 - index);
    if (v == 0 && nInherit) return CfgPlus.GetValue(kCfgPlusCollection);
    return v;
}

// ---- service connection ----

TDateTime TTOLKElement::SetCMDIHoldTime(int32_t aHoldTimeMs) {
    // Zero ends the hold, a positive time counts from now, and a negative one leaves the hold as
    // it is and just returns it.
    if (aHoldTimeMs == 0) CMDIHoldTime = 0;
    else if (aHoldTimeMs > 0) CMDIHoldTime = Ctx().clock().Now() + aHoldTimeMs / kMsPerDay;
    return CMDIHoldTime;
}

uint8_t TTOLKElement::GetDeviceGroup() const { return MemBase.ByteCount() >= 29 ? MemBase.Mem[28] : 0; }

void TTOLKElement::SetDeviceGroup(uint8_t value) {
    // Byte 28 needs at least 29 bytes, and a State below 8 refuses the write. An equal value
    // returns early, so State and the display flag change only on a real difference.
    if (MemBase.State < 8 || MemBase.ByteCount() < 29 || MemBase.Mem[28] == value) return;
    MemBase.Mem[28] = value;
    if (MemBase.State == 8) MemBase.State = 16;
    ZmenaZobrazeni = true;
}

bool TTOLKElement::UseMasterKey(const std::string& nPassString, bool bSetValidMS, bool bErrMsg) {
    // The form is 32 hex digits, a dash and 12 hex digits, 45 characters in all. The size test
    // must come first, as it guards the access to position 32. A malformed key leaves MasterKey
    // untouched.
    bool valid = nPassString.size() == 45 && nPassString[32] == '-';
    for (size_t i = 0; valid && i < nPassString.size(); ++i)
        if (i != 32 && !std::isxdigit(static_cast<unsigned char>(nPassString[i]))) valid = false;
    if (valid) {
        if (bSetValidMS) MasterKey = nPassString;
        return true;
    }
    if (bErrMsg) Ctx().messagePort().ShowMessage(MessageRequestFromFlags("Zadán neplatný formát hodnoty!", "", MB_OK));
    return false;
}

std::string IDhexStrEx(const TTOLKElement* element, int32_t aMode) {
    return element ? element->IDhexStr(aMode) : std::string("------");
}

bool IdIsRFSysCompatible(int32_t testID) { return Ctx().deviceServicesPort().IdIsRFSysCompatible(testID); }
