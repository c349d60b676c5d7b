/*
 * Holds one object of a device: its configuration, state and slave-data images, its scene and
 * priority data and its subchannels. Objects form a chain in which each owns the next through
 * Dalsi, while Parent leads to the device that answers for names, types and commands; without a
 * Parent the methods return fixed fallbacks. ReInit resets chosen groups of fields and serves both
 * construction and configuration changes. Configuration edits set MemConfigState along with the
 * bytes, so the two must be changed together.
 */
#include "core/model/object.h"

#include <algorithm>
#include <cstdlib>

#include "core/model/device_id.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/memory_image.h"
#include "core/model/route_ids.h"

// Frees the chain in a loop. Each object has already given up its Dalsi when it is deleted, so its
// destructor finds nothing to follow and a long chain does not recurse once per object. The head
// is null afterwards.
void FreeObjectChain(std::unique_ptr<TTOLKObject>& head) {
    std::unique_ptr<TTOLKObject> next = std::move(head);
    while (next) next = std::move(next->Dalsi);
}

TTOLKObject::TTOLKObject() {
    EIOValue = eioObject;
    ReInit(false, true, true, true, true, true);
}

TTOLKObject::~TTOLKObject() { FreeObjectChain(Dalsi); }

int32_t TTOLKObject::TreeCacheConfigImage() const {
    // The stricter test comes first, since a byte with both 0x80 and 0x10 set would pass the
    // second one too. A configuration shorter than two bytes gives 41.
    return IsObjConfigSet(0x90, 0x90) ? 40 : IsObjConfigSet(0x80, 0x80) ? 42 : 41;
}

std::string TTOLKObject::TreeCacheGenText(int32_t& nImageIndex) {
    nImageIndex = TreeCacheConfigImage();
    return Nazev(true, false, false);
}

std::string TTOLKObject::Nazev(bool Popis, bool PreEn, bool PreAuto) {
    if (!Parent) return "(!!!notHaveDevice!!!)";
    return Parent->Nazev(Index, Popis, PreEn, PreAuto);
}

// The bits of aMode are tried in turn: 1 the object's own ID, 2 its address, 8 a dash. With 11, an
// object without a usable ID shows its address, and the dash only if that is missing too.
std::string TTOLKObject::IDhexStr(int32_t aMode) const {
    if (aMode & 1) {
        const bool ownID = ID >= 1 && ID <= 0xFEFFFF && Parent && Index < Parent->IDNum && ObjType > 8 &&
                           (!Parent->IsRCSupports() || IsObjConfigSet(0x90, 0x90));
        if (ownID) return FormatTolkID(ID);
    }
    if (aMode & 2) {
        const int32_t address = GetObjID();
        if (address > 0) return FormatTolkID(address);
    }
    if (aMode & 8) return "-";
    return {};
}

void TTOLKObject::ReInit(bool nID, bool nCmd, bool nState, bool nConfig, bool nScenePR, bool nSubCh) {
    // The device's IDs run on from its own: index 3 gets Parent->ID + 3. Without a device, or with
    // an index outside IDNum, the ID becomes 0.
    if (nID) ID = (Parent && Index >= 0 && Index < Parent->IDNum) ? Parent->ID + Index : 0;
    if (nCmd) {
        // Must stay ahead of the state group, which sets 0 over this 8 when both are reset.
        if (MemStateState == 32 || MemStateState == 128) MemStateState = 8;
        MemCMD.clear();
        CMD.clear();
    }
    if (nState) {
        MemStateState = 0;
        MemState.clear();
        MemStateTime = 0;
        MemSlaveState.clear();
        MemSlaveIndex = 0;
        MemSlaveData.clear();
    }
    if (nConfig) {
        MemConfigState = 0;
        MemConfig.clear();
        ConfigUnread.Forget();
        ConfigTaken = false;
    }
    if (nScenePR) {
        SceneNum = 0;
        SceneRecSize = 0;
        Scene.clear();
        // GetPriorityLevel reports this value as -1.
        Priority = 0xFFFF;
    }
    if (nSubCh) ClearSubChannel();
}

// MemID chooses the image: 0 configuration, 1 state, 2 slave state, 3 slave data. Another number
// or an empty mask gives 0.
uint32_t TTOLKObject::GetMemData(int32_t MemID, int32_t nAddr, int32_t nBESize, uint32_t nResultMask) const {
    if (nResultMask == 0) return 0;
    switch (MemID) {
    case 0: return MemBytesValue(MemConfig, nAddr, nBESize, nResultMask);
    case 1: return MemBytesValue(MemState, nAddr, nBESize, nResultMask);
    case 2: return MemBytesValue(MemSlaveState, nAddr, nBESize, nResultMask);
    case 3: return MemBytesValue(MemSlaveData, nAddr, nBESize, nResultMask);
    default: return 0;
    }
}

namespace {

// |ByteCount| bytes (at most 4) at address: positive big-endian, negative little-endian.
uint32_t ReadBytes(const std::vector<uint8_t>& bytes, int32_t address, int32_t ByteCount, uint32_t ResultMask,
                   uint32_t DefaultResult) {
    // Address 0 with count 0 asks for the size of the image; the mask is not applied to it.
    if (address == 0 && ByteCount == 0) return static_cast<uint32_t>(bytes.size());
    const int32_t width = std::min(std::abs(ByteCount), 4);
    // The sum is formed in 64 bits, so an address near the int32 limit cannot wrap round and pass
    // the test.
    if (address < 0 || static_cast<int64_t>(address) + width > static_cast<int64_t>(bytes.size()))
        return DefaultResult;
    uint32_t v = 0;
    for (int32_t i = 0; i < width; ++i) {
        // Bytes 12 34 (hex) give 0x1234 for a count of 2 and 0x3412 for -2.
        const int32_t at = ByteCount > 0 ? address + i : address + width - 1 - i;
        v = (v << 8) | bytes[static_cast<size_t>(at)];
    }
    return v & ResultMask;
}

}  // namespace

uint32_t TTOLKObject::GetCfgValue(int32_t address, int32_t ByteCount, uint32_t ResultMask,
                                  uint32_t DefaultResult) const {
    return ReadBytes(MemConfig, address, ByteCount, ResultMask, DefaultResult);
}

uint32_t TTOLKObject::GetStateValue(int32_t address, int32_t ByteCount, uint32_t ResultMask,
                                    uint32_t DefaultResult) const {
    return ReadBytes(MemState, address, ByteCount, ResultMask, DefaultResult);
}

void TTOLKObject::SetCfgByte(int32_t address, uint8_t nCfgValue, uint8_t nValueMask) {
    // Byte 0 holds the object type and cannot be changed here.
    if (address <= 0 || address >= static_cast<int32_t>(MemConfig.size())) return;
    uint8_t& b = MemConfig[static_cast<size_t>(address)];
    // Only bits in the mask change: 0xA5 with value 0x0F and mask 0x0F becomes 0xAF.
    const auto v = static_cast<uint8_t>((b & ~nValueMask) | (nCfgValue & nValueMask));
    // Writing the value already there leaves MemConfigState as it was.
    if (v == b) return;
    b = v;
    MemConfigState = 16;
}

// False while fewer than two bytes are present, even for Values 0. Bits of Values outside CfgMask
// make a match impossible.
bool TTOLKObject::IsObjConfigSet(uint8_t CfgMask, uint8_t Values) const {
    return MemConfig.size() >= 2 && (MemConfig[1] & CfgMask) == Values;
}

// Gives -2 when the device has no priority for this index, -1 when none is set, else the low byte:
// 0x0105 gives 5.
int32_t TTOLKObject::GetPriorityLevel() const {
    if (!Parent || Parent->PriorityAble(Index) <= 0) return -2;
    if (Priority == 0xFFFF || Priority == 0 || (Priority & 0x80)) return -1;
    return static_cast<int32_t>(Priority & 0xFF);
}

int32_t TTOLKObject::GetFC(int32_t maskID) const { return ConvertVirtualIDtoFull(ID) & maskID; }
int32_t TTOLKObject::IDwithFC() const { return ConvertVirtualIDtoFull(ID); }

int32_t TTOLKObject::GetObjID() const {
    if (!Parent || Index < 0) return 0;
    return ObjectAddress(Parent->ID, Index);
}

// Without a device only the message type can be told, from configuration byte 0, or 0 when there
// is no configuration.
int32_t TTOLKObject::DejTyp(bool ObjMsgType) const {
    if (Parent) return Parent->DejTyp(this, ObjMsgType);
    if (!ObjMsgType) return -1;
    return MemConfig.empty() ? 0 : MemConfig[0];
}

std::string TTOLKObject::DejPopisStavuKanalu(const std::vector<uint8_t>& LastMsgData, int32_t DataLength) {
    if (!Parent) return "?";
    return Parent->DejPopisStavuKanalu(this, LastMsgData, DataLength);
}

int32_t TTOLKObject::CmdForObject(const std::string& sCmd, int32_t aType) {
    if (!Parent || Index < 0 || Index > 7) return -1;
    return Parent->CmdForObject(Index, sCmd, aType);
}

bool TTOLKObject::ParentIsInArray(int32_t bmArray) const { return Parent && Parent->IsInArray(bmArray); }

void TTOLKObject::ClearSubChannel() { TTOLKSubChannel::Clear(SubChannel); }

void TTOLKObject::SetSubChannel(int32_t aCode, int32_t aObjType, const std::string& aPopis) {
    // Codes that do not fit into 16 bits are all passed on as 0xFFFF.
    TTOLKSubChannel::SetValue(SubChannel, aCode >= 0x10000 ? 0xFFFF : aCode, aObjType, aPopis);
}

void TTOLKObject::DeleteSubChannel(int32_t aCode) { TTOLKSubChannel::Delete(SubChannel, aCode); }

// Sizes 1 to 4 read a little-endian number, 0 or more than 4 give the length of the data, and -1
// gives the length without trailing zero bytes, counted from the start whatever nAddress is. The
// range check comes first, so a size above 4 must fit into the data as well.
int32_t TTOLKObject::MemSlaveDataGetValue(int32_t nAddress, int32_t nSize) const {
    const auto length = static_cast<int32_t>(MemSlaveData.size());
    if (nAddress < 0 || static_cast<int64_t>(nAddress) + std::max(nSize, 0) > length) return -1;
    if (nSize == 0 || nSize > 4) return length;
    if (nSize == -1) {
        int32_t n = length;
        while (n > 0 && MemSlaveData[static_cast<size_t>(n - 1)] == 0) --n;
        return n;
    }
    if (nSize < 0) return -1;
    uint32_t v = 0;
    for (int32_t i = nSize - 1; i >= 0; --i) v = (v << 8) | MemSlaveData[static_cast<size_t>(nAddress + i)];
    return static_cast<int32_t>(v);
}

void TTOLKObject::MemSlaveDataResize(int32_t nLength, uint8_t nFillByte) {
    if (nLength < 0) nLength = 0;
    if (MemSlaveData.empty()) MemSlaveData.assign(static_cast<size_t>(nLength), nFillByte);
    else MemSlaveData.resize(static_cast<size_t>(nLength), nFillByte);
}

int32_t TTOLKObject::ReplaceConfig(const TTOLKObject* srcObj, int32_t /*aMode*/) {
    if (!srcObj) return -1;
    int32_t result = -1;
    // Both configurations must have the same length and the same type byte, so the copy can leave
    // byte 0 out.
    if (MemConfig.size() > 1 && srcObj->MemConfig.size() == MemConfig.size() &&
        srcObj->MemConfig[0] == MemConfig[0]) {
        std::copy(srcObj->MemConfig.begin() + 1, srcObj->MemConfig.end(), MemConfig.begin() + 1);
        MemConfigState = 16;
        // The plan moved onto the device is the user's own: written whole, read from it or not.
        ConfigUnread.Forget();
        ConfigUnread.plan = true;
        TTOLKSubChannel::ReplaceAll(SubChannel, srcObj->SubChannel.get());
        // Drops the pending command, scene and priority; the configuration and subchannel flags
        // stay false, or the data just copied would be cleared.
        ReInit(false, true, false, false, true, false);
        result = 0;
    }
    // Set even when the configuration was refused; only a null source returns before it.
    ZmenaZobrazeni = true;
    return result;
}

void TTOLKObject::ReplaceConfigByStr(const std::string& sHexCfg, int32_t nMemConfigState) {
    // A pair written "XX" keeps the byte that stood there.
    std::vector<uint8_t> bytes(sHexCfg.size() / 2, 0);
    // The old bytes go in first because the parser leaves XX positions untouched; positions beyond
    // the old configuration start as 0.
    std::copy_n(MemConfig.begin(), std::min(MemConfig.size(), bytes.size()), bytes.begin());
    const int n = HexTextToBytes(sHexCfg, bytes, false, static_cast<int>(bytes.size()));
    // A negative count empties the configuration, and ObjType then keeps its former value.
    bytes.resize(static_cast<size_t>(std::max(n, 0)));
    MemConfig = std::move(bytes);
    if (!MemConfig.empty()) ObjType = MemConfig[0];
    MemConfigState = nMemConfigState;
}

void TTOLKObject::Lockup() {
    ++Lock;
    if (Parent) Parent->Lockup();
}

// Calls must pair with Lockup: the own count stops at 0, but an extra call is still passed on to
// the device.
void TTOLKObject::Unlock() {
    if (Lock > 0) --Lock;
    if (Parent) Parent->Unlock();
}

const std::vector<uint8_t>& TakenStateImage(const TTOLKObject& object) {
    // Static, so the returned reference stays valid; otherwise the reference is to the object's
    // own MemState and lasts only as long as the object.
    static const std::vector<uint8_t> kNotTaken;
    return object.StateTaken() ? object.MemState : kNotTaken;
}
