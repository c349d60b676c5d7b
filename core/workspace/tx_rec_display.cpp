/*
 * Turns a link record into the texts, colour index and image index that a link grid shows. SetRec
 * binds a display to the record's owner ID and index, and UpdateData then finds the record again,
 * compares its state and bytes with the copy kept from the last look, and rebuilds the texts if
 * needed. The transmitter is looked up from the nearest source outwards: the caller's input first,
 * then the project. Because the binding is by ID and index, the lookup has to succeed before any
 * other field is refreshed.
 */
#include "core/workspace/tx_rec_display.h"

#include <algorithm>
#include <exception>

#include "core/app/project_file.h"
#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/link_record.h"
#include "core/model/object.h"

namespace {

constexpr int32_t kAllArrays = 0x7FFF;
// Transmitter IDs of a receiver's own local function blocks: byte 2 is 4.
constexpr int32_t kLFBFamily = 0x04;
constexpr size_t kFcnTextMax = 200;
constexpr const char* kFcnSeparator = " -> ";

// Null is a possible result, when no project was given and there is no main project, so callers
// test it.
const TTOLKElements* Devices(const TTOLKElements* project) {
    if (project) return project;
    const TTOLKProjectFile* main = TTOLKProjectFile::GetMainProject();
    return main ? main->Elements.get() : nullptr;
}

std::string Hex6(int32_t id) { return IntToHexStrAnsi(static_cast<uint32_t>(id), 6); }

std::string DeviceName(TTOLKElement& device) { return device.Nazev(-1, true, false, false); }

// The first 200 characters (UTF-16 code units) of a text, never splitting a character.
std::string Utf16Head(const std::string& text, size_t units) {
    // Counts UTF-16 units while walking UTF-8 bytes: a four-byte character needs two units, others
    // one. With 199 of 200 units used, such a character no longer fits and the cut falls before
    // it.
    size_t count = 0;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        const size_t need = len == 4 ? 2 : 1;
        if (count + need > units) return text.substr(0, i);
        count += need;
        i += len;
    }
    return text;
}

}  // namespace

// project_ is set in the initialiser list because SetRec already searches through it.
TTOLKTxRecDisplay::TTOLKTxRecDisplay(TTOLKTxRec* sTxRec, TEIOClass* nInput, const TTOLKElements* project)
    : project_(project) {
    Clear();
    SetRec(sTxRec, nInput);
}

TTOLKTxRecDisplay::~TTOLKTxRecDisplay() { FreeTxRecDisplayChain(Next); }

// Letting the unique_ptr chain destroy itself would nest one destructor call per display and could
// exhaust the stack on a long chain. Next is detached first, so each display is destroyed with an
// empty Next.
void FreeTxRecDisplayChain(std::unique_ptr<TTOLKTxRecDisplay>& head) {
    while (head) {
        std::unique_ptr<TTOLKTxRecDisplay> rest = std::move(head->Next);
        head = std::move(rest);
    }
}

// Next, Tag, ExtString, ExtObject, GridRow and the project are left as they are, so a cleared
// display keeps its place in the chain and grid.
void TTOLKTxRecDisplay::Clear() {
    OutDevID = 0;
    Index = 0;
    OutDevice = nullptr;
    RecState = 0;
    RecData.fill(0xFF);
    InID = 0;
    InDevName.clear();
    InObjName.clear();
    OutDevName.clear();
    OutObjName.clear();
    OutChMask = 0;
    bkColorIndex = 0;
    FcnImageIndex = 0;
    FcnInState.clear();
    FcnText.clear();
    FcnFullText.clear();
    Changed = true;
}

int32_t TTOLKTxRecDisplay::SetRec(TTOLKTxRec* sTxRec, TEIOClass* nInput) {
    if (!sTxRec) {
        Clear();
        return -1;
    }
    TTOLKElement* owner = sTxRec->Parent();
    if (!owner) return -1;
    // The same owner and index means the display already follows this record, so a light refresh
    // is enough and Changed is not raised. Any other record forces a full rebuild.
    if (owner->ID == OutDevID && sTxRec->GetRecIndex() == Index) {
        OutDevice = owner;
        UpdateData(true, sTxRec, nInput);
        return -1;
    }
    OutDevID = owner->ID;
    Index = sTxRec->GetRecIndex();
    OutDevice = owner;
    UpdateData(false, sTxRec, nInput);
    Changed = true;
    return -1;
}

// An ID of 0 or less is taken from aDevice; if there is still none, or the index is negative, the
// result is null. The hint is dereferenced, so it must be null or a live record.
TTOLKTxRec* TTOLKTxRecDisplay::SearchTxRec(int32_t aOutDevID, int32_t aIndex, TTOLKTxRec* nTxRec,
                                           TTOLKElement* aDevice, const TTOLKElements* project) {
    if (aOutDevID <= 0 && aDevice) aOutDevID = aDevice->ID;
    if (aOutDevID <= 0 || aIndex < 0) return nullptr;
    const int32_t address = aIndex * 16;
    // The hint counts only if both address and owner match; index 3, for example, needs address
    // 48.
    if (nTxRec && nTxRec->Address() == address && nTxRec->Parent() && nTxRec->Parent()->ID == aOutDevID)
        return nTxRec;
    TTOLKElement* device = aDevice && aDevice->ID == aOutDevID ? aDevice : nullptr;
    if (!device) {
        const TTOLKElements* devices = Devices(project);
        if (devices) device = devices->SearchElementID(aOutDevID, kAllArrays, false);
    }
    if (!device) return nullptr;
    for (TTOLKTxRec* rec = device->FirstTxRec(); rec; rec = rec->Next())
        if (rec->Address() == address) return rec;
    return nullptr;
}

// The display's own lookups go by owner ID through the project: the device remembered from an
// earlier look may have been deleted since, and is never read again.
TTOLKTxRec* TTOLKTxRecDisplay::GetTxRec(TTOLKTxRec* nTxRec) const {
    return SearchTxRec(OutDevID, Index, nTxRec, nullptr, project_);
}

int32_t TTOLKTxRecDisplay::UpdateData(bool onlyChanges, TTOLKTxRec* nTxRec, TEIOClass* nInput) {
    TTOLKTxRec* rec = GetTxRec(nTxRec);
    if (!rec) {
        RecState = -1;
        return -1;
    }
    TTOLKElement& receiver = *rec->Parent();
    // The device found by ID may be another instance than the one remembered, so the pointer is
    // refreshed along with the ID.
    OutDevice = &receiver;
    OutDevID = receiver.ID;
    OutDevName = receiver.TreeCacheGetText();

    // Bytes beyond the record's length stay 0xFF, so a 10-byte record fills bytes 0 to 9 and
    // leaves 10 to 15 at 0xFF. A negative length copies nothing.
    std::array<uint8_t, 16> bytes;
    bytes.fill(0xFF);
    if (const uint8_t* data = rec->Data())
        std::copy_n(data, std::min<int32_t>(16, std::max<int32_t>(0, rec->Length())), bytes.begin());
    const bool same = RecState == rec->State && RecData == bytes;
    RecState = rec->State;
    RecData = bytes;
    // The receiver's name above is refreshed even on this early exit, but the transmitter's names
    // and the function text are not; they need onlyChanges false or a changed record.
    if (same && onlyChanges) return -1;

    InID = rec->GetID();
    TTOLKObject* tx = nullptr;
    // An object that is itself the transmitter is used directly; otherwise its parent device is
    // asked for the ID.
    if (auto* object = dynamic_cast<TTOLKObject*>(nInput)) {
        if (object->ID == InID) tx = object;
        else if (object->Parent) tx = object->Parent->ObjectOfTxID(InID, true);
    } else if (auto* device = dynamic_cast<TTOLKElement*>(nInput)) {
        tx = device->ObjectOfTxID(InID, true);
    }
    // For ID 0x041234 the shift gives 4, so it is a local function block and is looked up in the
    // receiver alone. Other IDs fall back to the whole project, and then to "?" when nothing
    // matches.
    if (((InID >> 16) & 0xFF) != kLFBFamily) {
        if (!tx) {
            if (const TTOLKElements* devices = Devices(project_)) tx = devices->SearchID(InID, kAllArrays);
        }
        if (tx && tx->Parent) {
            InDevName = DeviceName(*tx->Parent);
            InObjName = tx->Nazev(true, false, false);
        } else {
            InDevName = "?";
            InObjName = "?";
        }
    } else {
        InDevName = LngText(nullptr, "SensLFB/LFBDevice");
        tx = receiver.ObjectOfTxID(InID, true);
        InObjName = tx ? tx->Nazev(true, false, false) : Hex6(InID);
    }

    FcnImageIndex = rec->GetFcnImageIndex2(bkColorIndex);
    std::string function;
    try {
        function = rec->GetFunctionName(tx, true, true);
    } catch (const std::exception&) {
        // A family that cannot describe the record leaves its function text empty.
    }
    SetFcnFullText(function);
    OutObjName = rec->GetOutputsName(-1, true);
    return -1;
}

int32_t TTOLKTxRecDisplay::BackgroundColor() const { return TTOLKTxRec::GetBkColor(bkColorIndex); }

void TTOLKTxRecDisplay::SetFcnFullText(const std::string& text) {
    FcnFullText = text;
    // Only the first separator splits: "A -> B -> C" gives the input state "A" and the text "B ->
    // C". Without a separator the whole text goes to FcnText and is not shortened.
    const size_t at = text.find(kFcnSeparator);
    if (at == std::string::npos) {
        FcnInState.clear();
        FcnText = text;
        return;
    }
    FcnInState = text.substr(0, at);
    FcnText = Utf16Head(text.substr(at + std::char_traits<char>::length(kFcnSeparator)), kFcnTextMax);
}

void TTOLKTxRecDisplay::SetDevObjNames(bool bOutNames, const std::string& nDevName, const std::string& nObjName) {
    if (bOutNames) {
        OutDevName = nDevName.empty() ? Hex6(InID) : nDevName;
        OutObjName = nObjName;
        return;
    }
    // On the input side both names fall back to the six-digit hex ID, while an empty output object
    // name above stays empty.
    InDevName = nDevName.empty() ? Hex6(InID) : nDevName;
    InObjName = nObjName.empty() ? Hex6(InID) : nObjName;
}
