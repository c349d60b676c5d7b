/*
 * Holds a working copy of the node's setup between reading it from the element and writing it
 * back. Load fills fixed blocks from the objects, decodes the configuration records and base setup
 * bytes, and clears the change flags; Apply writes back the parts whose flag has been set since.
 * Blocks remember object indexes, not pointers, with -1 for a block without an object, so each
 * write looks its object up again. Load has to run before Apply, which relies on those indexes.
 */
#include "core/devices/datanode/datix_setup_state.h"

#include <algorithm>

#include "core/devices/datanode/datix_notes.h"
#include "core/devices/device_setup_bytes.h"
#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"

namespace {

constexpr char kBadRelayText[] = "Neplatna data nastaveni rele!";
constexpr char kBadDataText[] = "Neplatna data nastaveni kanalu DATA!";
constexpr int32_t kRelayMaxLength = 7;
constexpr int32_t kDataChannelLengths[] = {15, 16};
constexpr int32_t kDataTxLength = 8;
constexpr uint8_t kModeBase = 0x45;
constexpr int32_t kRetrOnOffBits = 0xC00000;
constexpr int32_t kRetrOn = 0x400000;
constexpr int32_t kRetrOff = 0x800000;

// Null for a negative index or one no longer in the list; Apply then skips that block.
TTOLKObject* ObjectOfIndex(TTOLKElement& element, int32_t index) {
    if (index < 0) return nullptr;
    for (TTOLKObject* o = element.Objects.get(); o; o = o->Next())
        if (o->Index == index) return o;
    return nullptr;
}

// The object's length as stored, its bytes up to what the block holds.
template <size_t N>
int32_t CopyIn(const TTOLKObject& obj, std::array<uint8_t, N>& bytes) {
    // Returns the full stored length even when fewer bytes were copied, so callers clamp it before
    // using it as the block's Length.
    const size_t n = std::min(obj.MemConfig.size(), N);
    std::copy_n(obj.MemConfig.begin(), n, bytes.begin());
    return static_cast<int32_t>(obj.MemConfig.size());
}

// Writes the block's bytes (never more than it holds) and marks the object changed.
template <size_t N>
void CopyOut(const std::array<uint8_t, N>& bytes, TTOLKObject& obj) {
    // The object keeps its size: bytes past the block stay as they were, and a shorter object
    // takes only the start of the block.
    const size_t n = std::min(obj.MemConfig.size(), N);
    std::copy_n(bytes.begin(), n, obj.MemConfig.begin());
    obj.MemConfigState = msChange;
}

}  // namespace

bool TDatixSetupState::RetrGiven() const {
    // Exactly one of the two top bits must be set; both clear or both set count as not given.
    const int32_t onOff = RetrCfgData & kRetrOnOffBits;
    return RetrAble && (onOff == kRetrOn || onOff == kRetrOff);
}

std::vector<std::string> TDatixSetupState::Load(TTOLKElement& element) {
    std::vector<std::string> messages;
    FWVer = element.FWVer;
    IsFw0112 = FWVer >= 0x0112;
    NastaveniDATA = {};
    NastaveniRELAY = {};
    // -1 marks a block as free, and clearing everything first lets the same state be loaded again.
    DataObjIndex.fill(-1);
    RelayObjIndex.fill(-1);
    ObjDataCount = 0;
    ObjRelayCount = 0;

    Caps = DatixReadCapacities(&element);
    CfgMemSize = element.MemConfig.ByteCount();

    // Transmit objects start at block 1 even when the node has no data channel, since block 0 is
    // kept for that one.
    int32_t nextTxBlock = 1;
    for (TTOLKObject* o = element.Objects.get(); o; o = o->Next()) {
        if (o->Index < 0 || o->Index >= kObjectsScanned) continue;
        const int32_t type = element.DejTyp(o, true);
        const auto length = static_cast<int32_t>(o->MemConfig.size());
        if (type == kDatixObjRelay) {
            // A wrong length only adds a message; the object is still loaded, cut to the block if
            // need be. The check precedes the block limit, so objects left out are reported too.
            if (length > kRelayMaxLength) messages.emplace_back(kBadRelayText);
            // Relays beyond the blocks stay as they are.
            if (ObjRelayCount >= kBlocks) continue;
            TDatixRelayCfg& block = NastaveniRELAY[static_cast<size_t>(ObjRelayCount)];
            block.Length = std::min(CopyIn(*o, block.Bytes), TDatixRelayCfg::kMaxBytes);
            RelayObjIndex[static_cast<size_t>(ObjRelayCount)] = o->Index;
            ++ObjRelayCount;
        } else if (type == kDatixObjData) {
            if (std::ranges::find(kDataChannelLengths, length) == std::end(kDataChannelLengths))
                messages.emplace_back(kBadDataText);
            // Only the first data channel owns block 0.
            if (DataObjIndex[0] >= 0) continue;
            TDatixObjCfg& block = NastaveniDATA[0];
            block.Length = std::min(CopyIn(*o, block.Bytes), TDatixObjCfg::kMaxBytes);
            DataObjIndex[0] = o->Index;
            ++ObjDataCount;
        } else if (type == kDatixObjDataTx) {
            if (length != kDataTxLength) messages.emplace_back(kBadDataText);
            if (nextTxBlock >= kBlocks) continue;
            TDatixObjCfg& block = NastaveniDATA[static_cast<size_t>(nextTxBlock)];
            block.Length = std::min(CopyIn(*o, block.Bytes), TDatixObjCfg::kMaxBytes);
            DataObjIndex[static_cast<size_t>(nextTxBlock)] = o->Index;
            ++nextTxBlock;
            ++ObjDataCount;
        }
    }

    // Zeroed first so that an image shorter than CfgMem leaves zeros behind it, not bytes of an
    // earlier load.
    CfgMem.fill(0);
    std::copy_n(element.MemConfig.Mem.begin(), std::min<size_t>(element.MemConfig.Mem.size(), CfgMem.size()),
                CfgMem.begin());
    // The records are decoded before the notes are loaded, because DatixLoadNotes works on CfgRec
    // and Caps.
    TTOLKCfgRecord::DeCodeCfgMem(CfgRec, &element, kDatixCfgBaseAddr);
    if (const TTOLKObject* data = DataObject(element)) DatixLoadNotes(*data, CfgRec, Caps);

    DeviceLabel = element.Nazev(-1, false, false, false);
    // The stored labels themselves: the node's own Nazev answers "?" for a channel without one,
    // which OK would then write as its label.
    for (int32_t i = 0; i < kBlocks; ++i)
        ChannelLabels[static_cast<size_t>(i)] = element.TTOLKElement::Nazev(i, false, false, false);
    const std::vector<uint8_t>& base = element.MemBase.Mem;
    const uint8_t mode = base.size() > kModeByte ? base[kModeByte] : 0;
    ManProg = (mode & 0x04) != 0;
    ManControl = (mode & 0x01) != 0;
    // The top two bits hold the search mode plus one, giving -1 to 2; a missing mode byte reads as
    // 0 and so gives -1.
    SearchMode = mode / 64 - 1;
    RetrCfgData = 0;
    // Three bytes, highest first: $40 $00 $05 become $400005, which RetrGiven reads as on. A
    // missing byte counts as 0 but still takes its place in the shift.
    for (int32_t i = kRetrByte; i < kRetrByte + 3; ++i)
        RetrCfgData = (RetrCfgData << 8) | (base.size() > static_cast<size_t>(i) ? base[static_cast<size_t>(i)] : 0);
    RetrAble = base.size() > static_cast<size_t>(kRetrByte + 2);

    ChangeLabels = ChangeConfig = ChangeObjDATA = ChangeObjRELAY = ChangeCfgMem = false;
    return messages;
}

TTOLKObject* TDatixSetupState::DataObject(TTOLKElement& element) const {
    return ObjectOfIndex(element, DataObjIndex[0]);
}

int32_t TDatixSetupState::DataBlockOf(int32_t objIndex) const {
    // Free blocks hold -1 too, so without this test a search for -1 would return the first free
    // block.
    if (objIndex < 0) return -1;
    const auto it = std::ranges::find(DataObjIndex, objIndex);
    return it == DataObjIndex.end() ? -1 : static_cast<int32_t>(it - DataObjIndex.begin());
}

bool TDatixSetupState::CfgRecFits(const TTOLKElement& element) {
    // Zero unused bytes still fits; only a negative rest means the records need more room than the
    // memory has.
    return TTOLKCfgRecord::GetUnusedBytes(CfgRec, element.MemConfig.ByteCount(), kDatixCfgBaseAddr) >= 0;
}

TDatixSetupState::ApplyResult TDatixSetupState::Apply(TTOLKElement& element) {
    // A record list that does not fit would be lost; apply nothing so the user can shorten it.
    if (ChangeCfgMem && !CfgRecFits(element)) return ApplyResult::CfgMemFull;

    if (ChangeLabels) {
        element.NastavNazev(-1, DeviceLabel);
        // Blocks of Length 0 are passed over, so a channel that was not loaded gets no label
        // written.
        for (int32_t i = 0; i < kBlocks; ++i)
            if (NastaveniDATA[static_cast<size_t>(i)].Length != 0)
                element.NastavNazev(i, ChannelLabels[static_cast<size_t>(i)]);
    }

    if (ChangeObjRELAY) {
        // Relay blocks are filled without gaps, so the count is enough as the limit here.
        for (int32_t b = 0; b < ObjRelayCount; ++b)
            if (TTOLKObject* o = ObjectOfIndex(element, RelayObjIndex[static_cast<size_t>(b)]))
                CopyOut(NastaveniRELAY[static_cast<size_t>(b)].Bytes, *o);
    }
    TTOLKObject* data = DataObject(element);
    if (data && data->Index == 0 && ChangeCfgMem) DatixStoreNotes(*data, CfgRec, Caps);
    if (ChangeObjDATA) {
        // Goes over all blocks instead of stopping at ObjDataCount: with two transmit objects and
        // no data channel the count is 2, yet blocks 1 and 2 are the ones in use.
        for (int32_t b = 0; b < kBlocks; ++b)
            if (TTOLKObject* o = ObjectOfIndex(element, DataObjIndex[static_cast<size_t>(b)]))
                CopyOut(NastaveniDATA[static_cast<size_t>(b)].Bytes, *o);
    }

    if (ChangeConfig) {
        std::vector<uint8_t>& base = element.MemBase.Mem;
        // This has to be a copy taken before the writes below, as MarkBaseSetupWritten is given
        // the old bytes along with the new.
        const std::vector<uint8_t> before = base;
        // Each switch is a pair of bits, 01 for true and 10 for false, so adding 4 or 1 to the
        // base flips its pair. ManProg true, ManControl false and SearchMode 1 give $45 + 1 + $40
        // = $86, which Load reads back as the same three values.
        const int32_t mode = kModeBase + (ManProg ? 0 : 4) + (ManControl ? 0 : 1) + SearchMode * 64;
        if (base.size() > kModeByte) base[kModeByte] = static_cast<uint8_t>(mode & 0xFF);
        for (int32_t i = 0; i < 3; ++i) {
            const auto at = static_cast<size_t>(kRetrByte + i);
            if (base.size() > at) base[at] = static_cast<uint8_t>((RetrCfgData >> (8 * (2 - i))) & 0xFF);
        }
        MarkBaseSetupWritten(element.MemBase, before);
    }

    if (ChangeCfgMem) {
        std::vector<uint8_t>& mem = element.MemConfig.Mem;
        // The raw image goes in first and the records are encoded after it; in the other order the
        // copy would overwrite the encoded records.
        std::copy_n(CfgMem.begin(), std::min(mem.size(), CfgMem.size()), mem.begin());
        TTOLKCfgRecord::EnCodeCfgMem(CfgRec, &element, kDatixCfgBaseAddr);
        element.MemConfig.State = msChange;
    }
    // Set on every successful call, even when no change flag was set.
    element.ZmenaZobrazeni = true;
    return ApplyResult::Applied;
}
