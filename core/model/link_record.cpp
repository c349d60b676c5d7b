/*
 * Decodes, edits, matches and compares link records, each a window onto a device's link memory or
 * onto bytes of its own. Every access goes through Data(), which finds the bytes anew from TxMem,
 * Adresa and Delka, and mostly through Fixed, which also demands a minimum length. Bytes 0 to 2
 * hold the transmitter ID, 3 the flags and message type, 4 to 6 mask and conversion, 7 the output
 * mask, 8 the function and 9 to 15 its parameters. The byte setters change only the image;
 * SetChanged must follow for the record and its device to be marked as edited.
 */
#include "core/model/link_record.h"

#include <bit>

#include "core/model/element.h"
#include "core/model/object.h"

namespace {

constexpr int32_t kObjectLinkType = 15;

// The record's bytes only when it is at least `bytes` long: a short record (an address rounded
// to 8, a damaged image or project file) is never read or written past its end.
const uint8_t* Fixed(const TTOLKTxRec& record, int32_t bytes) {
    return record.Length() >= bytes ? record.Data() : nullptr;
}
uint8_t* Fixed(TTOLKTxRec& record, int32_t bytes) { return record.Length() >= bytes ? record.Data() : nullptr; }
constexpr int32_t kDestinationType = 13;

}  // namespace

TTOLKTxRec::~TTOLKTxRec() { FreeTxRecChain(Dalsi); }

// Leaves the chain link and any own bytes alone. With TxMem null the record has no data until it
// is attached to an image.
void TTOLKTxRec::Init() {
    Predchozi = nullptr;
    Prvek = nullptr;
    TxMem = nullptr;
    Adresa = 0;
    Delka = 0;
    State = trsFREE;
    InDevice = -1;
}

// Copies the bytes and starts at address 0 of the private buffer. An earlier private buffer is
// freed, so pointers taken from Data() before the call are stale. The owner in Prvek is not
// touched.
void TTOLKTxRec::SetOwnData(const std::vector<uint8_t>& bytes) {
    ownData_ = std::make_unique<TTOLKMem>();
    ownData_->Mem = bytes;
    ownData_->Length = static_cast<int32_t>(bytes.size());
    TxMem = ownData_.get();
    Adresa = 0;
    Delka = static_cast<int32_t>(bytes.size());
}

uint8_t* TTOLKTxRec::Data() {
    return const_cast<uint8_t*>(static_cast<const TTOLKTxRec*>(this)->Data());
}

const uint8_t* TTOLKTxRec::Data() const {
    if (!TxMem || Adresa < 0 || Delka <= 0) return nullptr;
    // Both values are known to be non-negative here, and adding them as size_t avoids signed
    // overflow. Address 32 with length 16 needs an image of at least 48 bytes.
    if (static_cast<size_t>(Adresa) + static_cast<size_t>(Delka) > TxMem->Mem.size()) return nullptr;
    return TxMem->Mem.data() + Adresa;
}

int32_t TTOLKTxRec::Byte(int32_t index) const {
    const uint8_t* d = Data();
    if (!d || index < 0 || index >= Delka) return -1;
    return d[index];
}

// Rounds the length up to whole 16-byte blocks and counts at least one, so a walk over the records
// moves on even at length 0. Address 32 with length 20 gives 64.
int32_t TTOLKTxRec::NextAddres() const {
    int32_t blocks = (Delka + 15) / 16;
    if (blocks < 1) blocks = 1;
    return Adresa + blocks * 16;
}

// The ID is stored high byte first: 02 00 05 reads as 0x020005. A record too short for it gives 0,
// the same as an ID of zero.
int32_t TTOLKTxRec::GetID() const {
    const uint8_t* d = Fixed(*this, 3);
    return d ? (d[0] << 16) | (d[1] << 8) | d[2] : 0;
}

void TTOLKTxRec::SetID(int32_t value) {
    uint8_t* d = Fixed(*this, 3);
    // Negative values are ignored; bits above the low 24 are dropped.
    if (!d || value < 0) return;
    d[0] = static_cast<uint8_t>(value >> 16);
    d[1] = static_cast<uint8_t>(value >> 8);
    d[2] = static_cast<uint8_t>(value);
}

int32_t TTOLKTxRec::GetIDwithFC() const { return TTOLKElement::ConvertVirtualIDtoFull(GetID()); }

int32_t TTOLKTxRec::GetFlags() const {
    const uint8_t* d = Fixed(*this, 4);
    return d ? d[3] : 0;
}

void TTOLKTxRec::SetFlags(int32_t value) {
    if (uint8_t* d = Fixed(*this, 4)) d[3] = static_cast<uint8_t>(value);
}

bool TTOLKTxRec::FlagBit(uint8_t bit) const { return (GetFlags() & bit) != 0; }

void TTOLKTxRec::SetFlagBit(uint8_t bit, bool value) {
    uint8_t* d = Fixed(*this, 4);
    if (!d) return;
    d[3] = static_cast<uint8_t>(value ? (d[3] | bit) : (d[3] & ~bit));
}

// -1 marks a missing type, since 0 is a possible value of the four bits.
int32_t TTOLKTxRec::GetMsgType() const {
    const uint8_t* d = Fixed(*this, 4);
    return d ? d[3] & 15 : -1;
}

void TTOLKTxRec::SetMsgType(int32_t value) {
    uint8_t* d = Fixed(*this, 4);
    // The upper half of the byte holds the flags and is kept. value must lie within 0 to 15, as
    // higher bits would spill into those flags.
    if (d) d[3] = static_cast<uint8_t>((d[3] & 0xF0) | value);
}

uint32_t TTOLKTxRec::GetMaskAndConvert() const {
    const uint8_t* d = Fixed(*this, 7);
    if (!d) return 0;
    // The message type sits on top of the three bytes: 83 12 34 56 in bytes 3 to 6 gives
    // 0x03123456. SetMaskAndConvert drops that top part, so a value read here can be written back
    // without changing the type.
    return (static_cast<uint32_t>(d[3] & 15) << 24) | (static_cast<uint32_t>(d[4]) << 16) |
           (static_cast<uint32_t>(d[5]) << 8) | d[6];
}

void TTOLKTxRec::SetMaskAndConvert(uint32_t value) {
    uint8_t* d = Fixed(*this, 7);
    if (!d) return;
    d[4] = static_cast<uint8_t>(value >> 16);
    d[5] = static_cast<uint8_t>(value >> 8);
    d[6] = static_cast<uint8_t>(value);
}

int32_t TTOLKTxRec::GetFnc() const {
    const uint8_t* d = Fixed(*this, 9);
    if (!d) return -1;
    // 512 cannot come from a byte, so object links never look like an ordinary function; masked
    // with 0xFF, as in CheckParam, it becomes 0.
    return (d[3] & 15) == kObjectLinkType ? 512 : d[8];
}

void TTOLKTxRec::SetFnc(int32_t value) {
    if (uint8_t* d = Fixed(*this, 9)) d[8] = static_cast<uint8_t>(value);
}

// Packs the output mask into one number: -2 for a record that is too short, -1 for no output, 0 to
// 7 for a single output, and the mask plus 256 for several. Mask 0x04 gives 2 and mask 0x05 gives
// 261.
int32_t TTOLKTxRec::GetObjIndex() const {
    const uint8_t* d = Fixed(*this, 8);
    if (!d) return -2;
    const uint8_t mask = d[7];
    if (mask == 0) return -1;
    if (std::has_single_bit(mask)) return std::countr_zero(mask);
    return mask + 256;
}

// Takes the values GetObjIndex returns, except that -2 is ignored. 261 is cut to its low byte
// 0x05, which restores the mask; 8 to 255 are stored as a mask directly.
void TTOLKTxRec::SetObjIndex(int32_t value) {
    uint8_t* d = Fixed(*this, 8);
    if (!d || value < -1) return;
    if (value == -1) d[7] = 0;
    else if (value <= 7) d[7] = static_cast<uint8_t>(1u << value);
    else d[7] = static_cast<uint8_t>(value);
}

int32_t TTOLKTxRec::GetChMask() const {
    const uint8_t* d = Fixed(*this, 8);
    return d ? d[7] : 0;
}

uint32_t TTOLKTxRec::GetRecData(int32_t aByteIndex, uint32_t ResultMask) const {
    const int32_t b = Byte(aByteIndex);
    return b < 0 ? 0 : static_cast<uint32_t>(b) & ResultMask;
}

uint32_t TTOLKTxRec::GetRecDataLongWord(int32_t aFirstByteIndex, bool LittleEndian, uint32_t ResultMask) const {
    if (!Data() || aFirstByteIndex < 0 || aFirstByteIndex >= 253) return 0;
    uint32_t value = 0;
    for (int32_t k = 0; k < 4; ++k) {
        // The first byte taken ends up highest, so little endian starts from the last one. Bytes
        // 01 02 03 04 give 0x01020304, or 0x04030201 in little endian.
        const int32_t index = LittleEndian ? aFirstByteIndex + 3 - k : aFirstByteIndex + k;
        // Positions past byte 15 or past the end of the record read as zero, even in a record
        // longer than 16 bytes.
        const int32_t b = index <= 15 ? Byte(index) : 0;
        value = (value << 8) | static_cast<uint32_t>(b < 0 ? 0 : b);
    }
    return value & ResultMask;
}

// aIndex counts the driven outputs from 1, not the device's objects. With mask 0x0A, aIndex 2
// finds the object with Index 3. For a single output 0 works as well as 1; with several, 0 finds
// nothing.
TTOLKObject* TTOLKTxRec::GetObject(int32_t aIndex) const {
    const int32_t objIndex = GetObjIndex();
    if (objIndex < 0 || !Prvek) return nullptr;
    int32_t output = -1;
    if (objIndex < 256) {
        if (aIndex == 0 || aIndex == 1) output = objIndex;
    } else if (aIndex >= 1) {
        const uint32_t mask = static_cast<uint32_t>(objIndex - 256);
        int32_t seen = 0;
        for (int32_t bit = 0; bit < 8 && output < 0; ++bit)
            if ((mask >> bit) & 1u && ++seen == aIndex) output = bit;
    }
    if (output < 0) return nullptr;
    for (TTOLKObject* o = Prvek->Objects.get(); o; o = o->Next())
        if (o->Index == output) return o;
    return nullptr;
}

int32_t TTOLKTxRec::GetObjectType(int32_t aIndex) const {
    TTOLKObject* o = GetObject(aIndex);
    return o && Prvek ? Prvek->DejTyp(o, true) : 0;
}

int32_t TTOLKTxRec::GetOutputDeviceID() const { return Prvek ? Prvek->ID : 0; }

bool TTOLKTxRec::IsDeviceFWParam(uint32_t nParamMask, uint32_t nParamBits) const {
    return Prvek && Prvek->IsFWParam(nParamMask, nParamBits);
}

// Returns the index plus one, so that output 0 differs from the 0 that means not driven. An object
// link names one output in the low 7 bits of byte 5, while other records use the mask and can
// reach only outputs 0 to 7.
int32_t TTOLKTxRec::CheckOutIndex(int32_t aOutIndex) const {
    const uint8_t* d = Fixed(*this, 8);
    if (!d || !Prvek || aOutIndex < 0 || aOutIndex >= Prvek->ObjNum) return 0;
    const bool drives = (d[3] & 15) == kObjectLinkType ? aOutIndex == (d[5] & 127)
                                                        : aOutIndex < 8 && ((d[7] >> aOutIndex) & 1);
    return drives ? aOutIndex + 1 : 0;
}

// Returns -1 for a record that does not fit, 256 to 258 for special kinds the caller asked to have
// reported, and otherwise the CheckOutIndex result. Bits 0 to 6 of aMode list the accepted states,
// 0x100 compares the transmitter, 0x200 looks at the output, 0x400 demands an enabled record,
// 0x800 turns away the default functions, and 0x1000, 0x2000 and 0x4000 ask for the special kinds.
int32_t TTOLKTxRec::CheckParam(int32_t aSensID, int32_t aOutIndex, int32_t aMode) const {
    const uint8_t* d = Fixed(*this, 9);
    if (!d || State < 0 || State > 6 || !(aMode & (1 << State))) return -1;
    if ((aMode & 0x400) && !GetEnabled()) return -1;
    const int32_t fnc = GetFnc() & 0xFF;
    if (aSensID > 0 && (aMode & 0x100) && aSensID != GetID()) {
        // A retranslation record also answers transmitters that differ in the low ID bits it masks.
        const int32_t differ = aSensID ^ GetID();
        // Bits set in byte 15 must agree and clear ones may differ. With byte 15 equal to 2, a
        // difference of 5 matches and a difference of 2 does not; 0 there allows no deviation at
        // all.
        const bool retrMatch = fnc == 1 && (differ & ~7) == 0 && Delka > 15 && d[15] != 0 && (d[15] & differ) == 0;
        if (!retrMatch) return -1;
    }
    const int32_t type = d[3] & 15;
    switch (fnc) {
    case 1: return (aMode & 0x4000) ? 256 : 0;
    case 7: return (aMode & 0x1000) ? 257 : 0;
    case 5:
    case 6:
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
        if (aMode & 0x2000) return 258;
        break;
    default:
        // Function 0 of a destination or object link record is exempt and goes on to the output
        // check.
        if (!(fnc == 0 && (type == kDestinationType || type == kObjectLinkType)) && (aMode & 0x800)) return -1;
        break;
    }
    const int32_t outIndex = (aMode & 0x200) ? aOutIndex : -1;
    // 0 is still a fit: either no output was asked about, or the record does not drive the given
    // one.
    return outIndex == -1 ? 0 : CheckOutIndex(outIndex);
}

// A null transmitter becomes 0, which switches the ID comparison off; a null output becomes -1,
// which skips the output check.
int32_t TTOLKTxRec::CheckParamObj(const TTOLKObject* aSensObj, const TTOLKObject* aOutObj, int32_t aMode) const {
    return CheckParam(aSensObj ? aSensObj->ID : 0, aOutObj ? aOutObj->Index : -1, aMode);
}

// Trims the text built by DejSnimac. From "A -> B (C)", dropping the state leaves "B (C)" and
// dropping the parameters leaves "A -> B". Without an owner, or when DejSnimac returns a negative
// value, the result is "!".
std::string TTOLKTxRec::GetFunctionName(TTOLKObject* aSensObj, bool withSensState, bool withParam) {
    if (!Prvek) return "!";
    std::string text;
    if (Prvek->DejSnimac(this, aSensObj, nullptr, text) < 0) return "!";
    static const std::string arrow = " -> ";
    if (!withSensState) {
        const size_t pos = text.find(arrow);
        if (pos != std::string::npos) text.erase(0, pos + arrow.size());
    }
    if (!withParam) {
        // The search for the bracket starts behind the arrow, so that brackets in the part before
        // it are not cut.
        const size_t a = text.find(arrow);
        const size_t from = a == std::string::npos ? 0 : a + arrow.size();
        const size_t p = text.find(" (", from);
        if (p != std::string::npos) text.erase(p);
    }
    return text;
}

// Joins the driven outputs in list order, or just aOutIndex when it is not negative. Those without
// configuration bit 128 stand in brackets, as in "A, (B)". "-" means no output was found, while
// functions 1 and 7 give an empty text.
std::string TTOLKTxRec::GetOutputsName(int32_t aOutIndex, bool useTreeCacheText) const {
    const int32_t fnc = GetFnc();
    if (fnc == 1 || fnc == 7) return {};
    std::string names = "-";
    bool first = true;
    if (!Prvek) return names;
    for (TTOLKObject* o = Prvek->Objects.get(); o; o = o->Next()) {
        if ((aOutIndex >= 0 && o->Index != aOutIndex) || CheckOutIndex(o->Index) <= 0) continue;
        std::string name = useTreeCacheText ? o->TreeCacheGetText() : o->Nazev(false, false, false);
        if (!o->IsObjConfigSet(128, 128)) name = "(" + name + ")";
        names = first ? name : names + ", " + name;
        first = false;
    }
    return names;
}

uint32_t TTOLKTxRec::GetFcnImageIndex3(uint8_t DataM3, uint8_t DataM8, int32_t aState) {
    const int32_t type = DataM3 & 15;
    const int32_t fnc = type == kObjectLinkType ? 512 : DataM8;
    uint32_t image = fnc == 1 ? 8 : (fnc >= 5 && fnc <= 15) ? 9 : type == kDestinationType ? 7 : 6;
    // A disabled record uses the picture 8 places further on. Function 1 in state trsREAD gives
    // 0x10008 when enabled and 0x10410 when disabled.
    if (!(DataM3 & 0x80)) image = (image + 8) | 0x400;
    image += aState == trsREAD ? 0x10000 : 0x20000;
    if (DataM3 & 0x40) image |= 0x3000000;
    return image;
}

uint32_t TTOLKTxRec::GetFcnImageIndex2(int32_t& bkColorIndex) const {
    const uint8_t* d = Fixed(*this, 12);
    // A record under 12 bytes is treated as having zero flags, so unless it is free or deleted it
    // shows as disabled.
    const uint8_t b3 = d ? d[3] : 0;
    const uint8_t b8 = d ? d[8] : 0;
    if (State == trsFREE || State == trsDELE) {
        bkColorIndex = 1;
    } else if (!(b3 & 0x80)) {
        bkColorIndex = 3;
    } else {
        bkColorIndex = 2;
        if (d && b8 == 1 && (d[9] & 0xC3) == 0x42 && d[10] == 0 && d[11] == 0 && Prvek &&
            ((Prvek->GetRetrID(false, -1) >> 22) & 3) != 1)
            bkColorIndex = 4;
        else if ((b3 & 15) == kDestinationType && !(b3 & 0x10))
            bkColorIndex = 5;
    }
    return GetFcnImageIndex3(b3, b8, State);
}

uint32_t TTOLKTxRec::GetFcnImageIndex(int32_t& BackgroundColor) const {
    int32_t colorIndex = 0;
    const uint32_t image = GetFcnImageIndex2(colorIndex);
    BackgroundColor = GetBkColor(colorIndex);
    return image;
}

// Indexes 4 and 5 share the last colour; 0 is returned for the normal index 2 and for anything not
// positive.
int32_t TTOLKTxRec::GetBkColor(int32_t bkColorIndex) {
    if (bkColorIndex <= 0 || bkColorIndex == 2) return 0;
    if (bkColorIndex == 1) return 0xC0C0FF;
    if (bkColorIndex == 3) return 0xC0C0C0;
    return 0xA0B0FF;
}

int32_t TTOLKTxRec::GetStateAsMemState() const {
    switch (State) {
    case trsFREE:
    case trsREAD: return msRead;
    case trsDELE:
    case trsNEWx:
    case trsEDIT: return msChange;
    case trsTOWR:
    case trsTOER: return msToWrite;
    default: return 0;
    }
}

bool TTOLKTxRec::RecIsOccupied(bool bDeleteToo) const {
    switch (State) {
    case trsNEWx:
    case trsREAD:
    case trsEDIT:
    case trsTOWR: return true;
    case trsDELE:
    case trsTOER: return bDeleteToo;
    default: return false;
    }
}

// The ID and the state change even without an owner; false then says that no device was marked as
// changed. An ID of 0 or less keeps the present one, and a negative state means trsEDIT.
bool TTOLKTxRec::SetChanged(int32_t recState, int32_t newSensID) {
    if (newSensID > 0) SetID(newSensID);
    State = recState < 0 ? trsEDIT : recState;
    if (!Prvek) return false;
    Prvek->MemTx.State = msChange;
    Prvek->ZmenaZobrazeni = true;
    return true;
}

uint32_t TTOLKTxRec::CompareRec(const TTOLKTxRec* CompRec, uint32_t /*ResultMask*/) const {
    if (!CompRec) return 0xFFFF0000u;
    uint32_t result = 0;
    // Each test sets its bit when the records agree, or the same bit 16 places higher when they
    // differ. Equal output masks give 0x400, different ones 0x4000000. A missing record yields the
    // whole upper half.
    auto put = [&result](uint32_t bit, bool agree) { result |= agree ? bit : bit << 16; };
    // Unless both records have 16 bytes, tests on these pointers count as differing, while the
    // getters go on comparing their fallback values.
    const uint8_t* a = Fixed(*this, 16);
    const uint8_t* b = Fixed(*CompRec, 16);
    put(1, ((GetIDwithFC() >> 16) & 0xFF) == ((CompRec->GetIDwithFC() >> 16) & 0xFF));
    const bool sameID = GetID() == CompRec->GetID();
    put(2, sameID);
    const int32_t flagsA = GetFlags();
    const int32_t flagsB = CompRec->GetFlags();
    for (uint32_t bit : {0x10u, 0x20u, 0x40u, 0x80u}) put(bit, (flagsA & bit) == (flagsB & bit));
    const int32_t typeA = GetMsgType();
    const bool sameType = typeA == CompRec->GetMsgType();
    put(4, sameType);
    put(0x100, sameType && a && b && (a[4] & 15) == (b[4] & 15));
    put(0x200, sameType && GetMaskAndConvert() == CompRec->GetMaskAndConvert());
    bool sameTrigger = sameID && sameType;
    // For these types the trigger also includes bytes 5 and 6; for other types ID and type are
    // enough.
    if (sameTrigger && (typeA == 1 || typeA == 3 || typeA == 7))
        sameTrigger = a && b && a[5] == b[5] && a[6] == b[6];
    put(8, sameTrigger);
    const int32_t maskA = GetChMask();
    const int32_t maskB = CompRec->GetChMask();
    put(0x400, maskA == maskB);
    put(0x800, (maskA & maskB) != 0);
    put(0x1000, a && b && GetFnc() == CompRec->GetFnc());
    bool sameParams = a && b;
    for (int i = 9; sameParams && i <= 15; ++i) sameParams = a[i] == b[i];
    put(0x2000, sameParams);
    return result;
}

// Condenses what the device holds into the flags byte plus the function byte shifted up by 8: 0x83
// and 0x05 give 0x0583. Keeping the flags lowest lets IsLockInDevice test 0x40 directly. -1 stands
// for no record, here an ID of FF FF FF or four leading zero bytes, and 0 for a first byte of 1.
int32_t TTOLKTxRec::CreateInDeviceValue(const std::vector<uint8_t>* aData, int32_t aAddress) {
    if (!aData || aAddress < 0 || static_cast<size_t>(aAddress) + 9 > aData->size()) return -1;
    const uint8_t* p = aData->data() + aAddress;
    if (p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF) return -1;
    if (p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 0) return -1;
    if (p[0] == 1) return 0;
    return p[3] | (p[8] << 8);
}

// Reverses the packing for bytes 3 and 8 only; the rest of the record stays as it is in the
// buffer. Negative values write nothing.
void TTOLKTxRec::RestoreInDeviceValue(std::vector<uint8_t>* aData, int32_t aAddress, int32_t nInDevice) {
    if (!aData || nInDevice < 0 || aAddress < 0 || static_cast<size_t>(aAddress) + 9 > aData->size()) return;
    (*aData)[static_cast<size_t>(aAddress) + 3] = static_cast<uint8_t>(nInDevice);
    (*aData)[static_cast<size_t>(aAddress) + 8] = static_cast<uint8_t>(nInDevice >> 8);
}

void TTOLKTxRec::SetInDevice(int32_t nInDevice) {
    if (nInDevice < -2) return;
    if (nInDevice == -2) {
        // Data() is asked first because it proves that TxMem is set before it is dereferenced.
        InDevice = Data() ? CreateInDeviceValue(&TxMem->Mem, Adresa) : -1;
        return;
    }
    InDevice = nInDevice;
}

void FreeTxRecChain(std::unique_ptr<TTOLKTxRec>& head) {
    // Each record's link is moved out before that record is deleted, so its destructor finds an
    // empty chain. Otherwise the destructors would nest once per record and a long list could
    // exhaust the stack.
    std::unique_ptr<TTOLKTxRec> next = std::move(head);
    while (next) next = std::move(next->Dalsi);
}
