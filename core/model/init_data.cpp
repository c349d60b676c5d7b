/*
 * Moves configuration between a record text and one bound device. Reading turns the device's
 * memories, objects and sub-channel texts into records appended to InitDataStr; writing walks the
 * records in order and hands them one by one to ApplyRecord, which picks the target by record
 * type. The write methods work on the rec fields of the base class, so a record has to be decoded
 * or set before they are called. Image bytes travel beside those fields as a TInitRecBytes, which
 * lets records decoded once serve many devices.
 */
#include "core/model/init_data.h"

#include "core/model/element.h"
#include "core/model/name_slot.h"

namespace {

// Records whose bytes only go into a memory or object image.
bool IsImageRecord(uint16_t type) {
    // For these types the overload taking decoded records leaves recData and recDataMask empty. A
    // type whose handler reads those members itself, as the name and sub-channel types do, must
    // stay out of this list.
    return type == irtDM || type == irtFM || type == irtVV || type == irtOC || type == irtFO || type == irtOS;
}

}  // namespace

TTOLKInitData::TTOLKInitData(std::string nInitDataStr, TTOLKElement* nPrvek) {
    SetInitDataStr(std::move(nInitDataStr), nPrvek);
}

TTOLKInitData::~TTOLKInitData() {
    iPrvek = nullptr;
    iObject = nullptr;
    iMem = nullptr;
}

void TTOLKInitData::SetInitDataStr(std::string nInitDataStr, TTOLKElement* nPrvek) {
    AssignElement(nPrvek);
    InitDataStr = std::move(nInitDataStr);
    // The walk has to begin with DecodeNextRec(true): a call with false would step from here to
    // index 1, the second record.
    decodeIndex = 0;
    nextRecPos_ = std::string::npos;
    ClearRec();
}

void TTOLKInitData::AssignElement(TTOLKElement* nPrvek) {
    // For the same device the object and memory found earlier stay set; for another one they are
    // dropped, as they belong to the old device.
    if (nPrvek == iPrvek) return;
    iPrvek = nPrvek;
    iObject = nullptr;
    iMem = nullptr;
}

uint16_t TTOLKInitData::DecodeNextRec(bool nFirst) {
    decodeIndex = nFirst ? 0 : decodeIndex + 1;
    const char sep = SepChar();
    // The walk goes on from where the last record ended unless the text no longer fits that.
    const bool resume = !nFirst && nextRecPos_ < InitDataStr.size() && InitDataStr[nextRecPos_] == sep;
    // One separator both closes a record and opens the next. Writing # for it, #DM0#OC1# gives a
    // first record from 0 to 4 and a second from 4 to 8; the search from 8 finds no closing
    // separator and ends the walk.
    const size_t start = resume ? nextRecPos_ : RecPos(decodeIndex);
    const size_t end = start == std::string::npos ? start : InitDataStr.find(sep, start + 1);
    nextRecPos_ = end;
    if (end == std::string::npos) {
        ClearRec();
        return 0;
    }
    // Zero also comes back for a record that does not decode, so the callers' loops stop there and
    // leave the rest of the text unapplied.
    return DecodeRec(std::string_view(InitDataStr).substr(start, end - start + 1));
}

TTOLKObject* TTOLKInitData::SearchObject() {
    iObject = iPrvek ? iPrvek->ObjectOfIndex(recIndex) : nullptr;
    return iObject;
}

TTOLKMem* TTOLKInitData::SearchMemIndex(int32_t nMemIndex) {
    iMem = iPrvek ? iPrvek->GetMemP(nMemIndex) : nullptr;
    return iMem;
}

// ---- reading a device ----

void TTOLKInitData::ReadFromElement(uint32_t nMode) {
    if (!iPrvek) return;
    for (int32_t n = 0; n < 8; ++n) {
        if ((nMode & (kInitReadMem0 << n)) == 0) continue;
        const TTOLKMem* m = SearchMemIndex(n);
        if (!m || m->State == 0 || m->Mem.empty()) continue;
        // Length and DataSize share one number: 64 and 5 give 69, which WriteToElementMem splits
        // again through the low three bits. The final 1 appends the encoded record to InitDataStr.
        SetRecFromMem(irtDM, n, m->State, m->DataAllocType, m->Length | m->DataSize, 0, m->Mem, 1);
    }
    for (TTOLKObject* o = iPrvek->Objects.get(); o; o = o->Next()) {
        SetRecFromMem(irtOC, o->Index, o->MemConfigState, 0, static_cast<int32_t>(o->MemConfig.size()), 0,
                      o->MemConfig, 1);
        for (const TTOLKSubChannel* e = o->SubChannel.get(); e; e = e->Next())
            SetRec(irtSC, o->Index, e->Code, e->ObjType, -1, 0, StringToUTF8HEX(e->Popis, 0), 1);
    }
    // These entries belong to the device itself, so the index is 0. As in the object records
    // above, the state field carries the code and the extra data the type, which is how
    // WriteToElementSubCh reads them back.
    for (const TTOLKSubChannel* e = iPrvek->CfgPlus.First(); e; e = e->Next())
        SetRec(irtCP, 0, e->Code, e->ObjType, -1, 0, StringToUTF8HEX(e->Popis, 0), 1);
}

// ---- writing into a device ----

void TTOLKInitData::WriteToElement(uint32_t nMode) {
    if (!iPrvek) return;
    for (uint16_t type = DecodeNextRec(true); type != 0; type = DecodeNextRec(false)) {
        // A hand-edited size beyond any device memory ends the walk like a record that does not decode.
        if (!RecSizeFits()) break;
        ApplyRecord(nMode, RecBytes());
    }
}

void TTOLKInitData::WriteToElement(const std::vector<TInitRecFields>& records, uint32_t nMode) {
    if (!iPrvek) return;
    for (const TInitRecFields& r : records) {
        recType = r.type;
        recIndex = r.index;
        recState = r.state;
        recCopyType = r.copyType;
        recCopyTreeLevel = r.copyTreeLevel;
        recExtData = r.extData;
        recMemSize = r.memSize;
        recOffset = r.offset;
        // Images are written from the decoded record's bytes: copying them for every device
        // cost more than writing them.
        TInitRecBytes bytes{r.data, r.dataMask};
        if (IsImageRecord(r.type)) {
            recDataMask.clear();
            recData.clear();
        } else {
            recDataMask = r.dataMask;
            recData = r.data;
            // Taken after the assignments, so that it describes this record's bytes and not those
            // of the one before.
            bytes = RecBytes();
        }
        // The bytes are passed along because recDataMask is empty for images, and a size worked
        // out from an empty mask would miss their data.
        if (!RecSizeFits(bytes)) break;
        ApplyRecord(nMode, bytes);
    }
}

const std::vector<TInitRecFields>& TDecodedInitData::Records(const std::string& text) {
    // The result refers to the cache itself, so a later call with a different text replaces the
    // records behind it.
    if (filled_ && source_ == text) return records_;
    records_.clear();
    TTOLKInitData walk(text, nullptr);
    for (uint16_t type = walk.DecodeNextRec(true); type != 0; type = walk.DecodeNextRec(false)) {
        // The order must follow the fields of TInitRecFields. Mask and data have the same type, so
        // swapping them would still compile.
        records_.push_back({walk.recType, walk.recIndex, walk.recState, walk.recCopyType, walk.recCopyTreeLevel,
                            walk.recExtData, walk.recMemSize, walk.recOffset, walk.recDataMask, walk.recData});
    }
    source_ = text;
    filled_ = true;
    return records_;
}

void TTOLKInitData::ApplyRecord(uint32_t /*nMode*/, TInitRecBytes bytes) {
    switch (recType) {
    case irtCM: iPrvek->CMDIMode = recIndex; break;
    case irtIN:
        // The low eight bits are kept: index 300 becomes 44.
        iPrvek->IDNum = static_cast<uint8_t>(recIndex);
        iPrvek->CheckObjectCount(false, false, false);
        break;
    case irtON:
        iPrvek->ObjNum = static_cast<uint8_t>(recIndex);
        iPrvek->CheckObjectCount(true, true, false);
        break;
    case irtDM: WriteToElementMem(true, bytes); break;
    case irtFM: WriteToElementMem(false, bytes); break;
    case irtVV:
        // Whatever index, offset and size the record had, its data goes to byte 13 of the base
        // memory. Size -1 lets the memory grow but not shrink: two fully masked bytes need at
        // least 15 bytes.
        recIndex = kMemBase;
        recOffset = 13;
        recMemSize = -1;
        WriteToElementMem(true, bytes);
        break;
    case irtOC:
    case irtFO:
    case irtOS: WriteToElementObj(bytes); break;
    case irtNA:
    case irtPL:
    case irtPN: WriteToElementPlaceName(); break;
    case irtSC:
        if (TTOLKObject* o = SearchObject()) WriteToElementSubCh(o->SubChannel);
        break;
    case irtCP: WriteToElementSubCh(iPrvek->CfgPlus); break;
    default: break;  // link records and unknown types are not applied here
    }
}

void TTOLKInitData::WriteToElementMem(bool ResizeEnabled) { WriteToElementMem(ResizeEnabled, RecBytes()); }

void TTOLKInitData::WriteToElementMem(bool ResizeEnabled, TInitRecBytes bytes) {
    TTOLKMem* m = SearchMem();
    // Without resizing, the bytes are merged into the present memory and its length, type and
    // state stay as they are.
    if (!m || !RecDataToDynamicMem(m->Mem, ResizeEnabled, bytes) || !ResizeEnabled) return;
    m->Length = m->ByteCount() & ~7;
    if (recMemSize >= 0) m->DataSize = recMemSize & 7;
    // Zero stands for "not given", since EncodeRec leaves it out of the text, so the memory keeps
    // its own value.
    if (recExtData != 0) m->DataAllocType = recExtData;
    if (recState >= 0) m->State = recState;
    if (m == &iPrvek->MemTx) {
        // The link records follow the new image; the update works on valid devices only.
        const bool wasValid = iPrvek->Platny;
        iPrvek->Platny = true;
        iPrvek->UpdateTxRecMem(-2, -1);
        iPrvek->Platny = wasValid;
    }
}

void TTOLKInitData::WriteToElementObj() { WriteToElementObj(RecBytes()); }

void TTOLKInitData::WriteToElementObj(TInitRecBytes bytes) {
    TTOLKObject* o = SearchObject();
    if (!o) return;
    if (recType == irtFO) {
        RecDataToDynamicMem(o->MemConfig, false, bytes);
    } else if (recType == irtOC) {
        if (!RecDataToDynamicMem(o->MemConfig, true, bytes)) return;
        // The object's type is the first byte of its configuration and has to follow the new
        // image.
        if (!o->MemConfig.empty()) o->ObjType = o->MemConfig[0];
        if (recState >= 0) o->MemConfigState = recState;
    } else if (recType == irtOS) {
        if (!RecDataToDynamicMem(o->MemState, true, bytes)) return;
        if (recState >= 0) o->MemStateState = recState;
    }
}

void TTOLKInitData::DataToNames(size_t firstData, int32_t from, int32_t last) {
    std::vector<uint8_t>& mem = iPrvek->MemOBJName.Mem;
    for (size_t i = firstData; i < recData.size(); ++i) {
        const int64_t addr = from + static_cast<int64_t>(i - firstData);
        if (addr > last || addr >= static_cast<int64_t>(mem.size())) break;
        uint8_t& b = mem[static_cast<size_t>(addr)];
        const uint8_t mask = recDataMask[i];
        // Bits outside the mask keep their old value: data 0x05 with mask 0x0F over 0xA3 gives
        // 0xA5.
        b = mask == 0xFF ? recData[i] : static_cast<uint8_t>((recData[i] & mask) | (b & ~mask));
    }
}

void TTOLKInitData::WriteToElementPlaceName() {
    int32_t start = 0;
    if (iPrvek->ObjNameAnalyse(recIndex, start) < 0) return;
    // Rounds down to the start of the slot, which works for a slot size that is a power of two.
    const int32_t entry = start & ~(kNameSlotSize - 1);
    const int32_t entryLast = entry + kNameSlotSize - 1;
    std::vector<uint8_t>& mem = iPrvek->MemOBJName.Mem;
    if (recType == irtPN) {
        mem[static_cast<size_t>(entry)] = static_cast<uint8_t>(recExtData);
        DataToNames(0, entry + 1, entryLast);
        // Ends a name that is shorter than its slot; one that fills the slot up to its last byte
        // gets no zero.
        if (GetRecDataLen() <= kNameSlotSize - 2) mem[static_cast<size_t>(entry + 1 + GetRecDataLen())] = 0;
    } else if (recType == irtPL) {
        iPrvek->ObjPlaceResize(entry, recExtData & 0xFF);
        // Looked up after the resize, which may change the entry. At most seven bytes of place
        // data follow the flag byte.
        if (mem[static_cast<size_t>(entry)] & kNameFlagPlace) DataToNames(0, entry + 1, entry + 7);
    } else {
        const bool withCodePage = (recExtData & kNameFlagCodePage) != 0 && !recData.empty();
        // A flagged code page of 0 has no byte in front of the name, so data byte 0 is then
        // skipped and the name is taken from data byte 1.
        const int32_t codePage = withCodePage ? recData[0] : 0;
        const int32_t nameStart = iPrvek->ObjNameReset(entry, codePage);
        if (nameStart < 0) return;
        // The code page byte (data byte 0) lands just in front of the name.
        if (codePage != 0) DataToNames(0, nameStart - 1, entryLast);
        else DataToNames(withCodePage ? 1 : 0, nameStart, entryLast);
    }
    if (iPrvek->IsRCSupports()) iPrvek->MemOBJName.State = msChange;
}

// Mode 0 gives the digits without prefix or run counts, as UTF8HEXToString expects them.
std::string TTOLKInitData::SubChText() const { return UTF8HEXToString(GetRecDataStr(0), 0); }

void TTOLKInitData::WriteToElementSubCh(TTOLKSubChannel::Head& aSubCh) {
    TTOLKSubChannel::SetValue(aSubCh, recState, recExtData, SubChText());
}

void TTOLKInitData::WriteToElementSubCh(TTOLKSubChannelCache& aSubCh) {
    aSubCh.SetValue(recState, recExtData, SubChText());
}
