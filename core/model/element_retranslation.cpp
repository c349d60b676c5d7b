// The device's retranslator value and pseudo-object, and its ATSO setting: three-byte
// values in the base memory, big-endian.
#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/firmware_flags.h"
#include "core/model/retranslator_value.h"

namespace {

// The two values lie back to back in the base memory: bytes 29-31 hold the retranslator value and
// bytes 32-34 the ATSO value. Each minimum size is therefore the address plus three, and both have
// to move together if an address changes.
constexpr int32_t kRetrAddr = 29;
constexpr int32_t kATSOAddr = 32;
constexpr int32_t kRetrMinBase = 32;   // bytes the base image needs for the retranslator value
constexpr int32_t kATSOMinBase = 35;   // and for the ATSO value
constexpr uint32_t kATSOAbleSetup = 0x40;
constexpr int32_t kATSOOn = 0x800000;
// The two defaults differ only in bit 23, the kATSOOn bit, so switching one off by clearing that
// bit gives the other.
constexpr int32_t kATSODefaultOn = 0xB8FFF8;
constexpr int32_t kATSODefaultOff = 0x38FFF8;

int32_t Read24(const TTOLKMem& mem, int32_t addr) {
    return static_cast<int32_t>(MemBytesValue(mem.Mem, addr, 3, 0xFFFFFF));
}

// Stores the high byte first and drops anything above 24 bits, so 0x820000 becomes 82 00 00. The
// vector is indexed without a check; callers compare ByteCount with the minimum size first.
// Setting State marks the memory as changed.
void Write24(TTOLKMem& mem, int32_t addr, int32_t value) {
    const auto at = static_cast<size_t>(addr);
    mem.Mem[at] = static_cast<uint8_t>(value >> 16);
    mem.Mem[at + 1] = static_cast<uint8_t>(value >> 8);
    mem.Mem[at + 2] = static_cast<uint8_t>(value);
    mem.State = msChange;
}

// Low five bits of a well-formed value: the number in bits 3-4 and its one-hot mark.
bool RetrNumberWellFormed(int32_t v) {
    // The accepted patterns are number 0 with mark 1, number 1 with mark 2, number 2 with mark 4,
    // and number 3 with no mark at all.
    const int32_t low = v & 0x1F;
    return low == 0x01 || low == 0x0A || low == 0x14 || low == 0x18;
}

}  // namespace

// A tempRETRID of -2 returns the stored value raw, another negative one reads it and fills in an
// empty value from the ID, and zero or more is used in place of the stored value. The result is 0
// when the firmware lacks the feature or the base memory is too short.
int32_t TTOLKElement::GetRetrID(bool factory, int32_t tempRETRID) {
    if (!IsFWParam(fwRetr, 0)) return 0;
    int32_t v = kRetrFactoryValue;
    if (!factory) {
        if (tempRETRID < 0) {
            if (MemBase.ByteCount() < kRetrMinBase) return 0;
            v = Read24(MemBase, kRetrAddr);
            if (tempRETRID == -2) return v;
        } else {
            v = tempRETRID;
        }
        if (!RetrIsEmpty(v)) return v;
    }
    // Group and number from the device ID: group = ID low byte shl 3 + ID bits 16-18,
    // number from ID bits 19-20.
    const uint32_t id = static_cast<uint32_t>(ID);
    // For ID 0x0A1234 the number bits are 1, so k is 0x0A; the low byte gives 0x3400 and bits
    // 16-18 give 0x40, together 0x344A under the kept top byte. Number bits 2 and 3 both yield
    // 0x14.
    const uint32_t numberBits = (id >> 19) & 3;
    const int32_t k = numberBits == 0 ? 0x01 : numberBits == 1 ? 0x0A : 0x14;
    return (v & 0xFF0000) + k + static_cast<int32_t>((id & 0xFF) << 8) + static_cast<int32_t>(((id >> 16) & 7) << 5);
}

int32_t TTOLKElement::RetrConfigGet(bool replaceFactory) { return GetRetrID(false, replaceFactory ? -1 : -2); }

std::string TTOLKElement::RetrConfigGetString() {
    const int32_t v = GetRetrID(false, -1);
    return RetrIsOn(v) ? RetrConfigToText(v, true) : std::string();
}

void TTOLKElement::RetrConfigSet(int32_t nRetrConfig) {
    if (!IsFWParam(fwRetr, 0) || MemBase.ByteCount() < kRetrMinBase) return;
    int32_t v = nRetrConfig;
    const uint32_t form = (static_cast<uint32_t>(v) >> 16) & 3;
    // Only forms 1 and 2 with a non-zero group and number are repaired, by rebuilding the mark
    // from the number: 0x420009 has number 1, so it is stored as 0x42000A. Low 16 bits of zero
    // pass unchanged.
    if ((form == 1 || form == 2) && (v & 0xFFFF) != 0 && !RetrNumberWellFormed(v)) {
        static constexpr int32_t kMark[4] = {1, 2, 4, 0};
        v = (v & 0xFFFFF8) | kMark[(v >> 3) & 3];
    }
    Write24(MemBase, kRetrAddr, v);
    ZmenaZobrazeni = true;
}

void TTOLKElement::RetrConfigDisable(bool nToFactory) {
    if (!IsFWParam(fwRetr, 0)) return;
    // The raw read keeps an empty stored value from being filled in from the ID and then written
    // back.
    const int32_t v = GetRetrID(false, -2);
    if (v == 0) return;
    // Turning off replaces the top two bits by 10 and keeps the rest, so 0x42344A becomes
    // 0x82344A.
    RetrConfigSet(nToFactory ? 0x820000 : ((v & 0x3FFFFF) | 0x800000));
}

// An object already in the list is returned untouched unless aUpdate is set, whatever onlyActive
// says. Otherwise its configuration is rebuilt from the current value.
TTOLKObject* TTOLKElement::GetRetrObject(bool onlyActive, bool aUpdate) {
    if (!IsFWParam(fwRetr, 0)) return nullptr;
    TTOLKObject* found = nullptr;
    TTOLKObject* last = nullptr;
    // The walk runs to the end even after a hit, because the tail is needed for appending.
    for (TTOLKObject* o = VirtObjects.get(); o; o = o->Next()) {
        if (!found && o->ObjType == kRetrObjectType) found = o;
        last = o;
    }
    if (found && !aUpdate) return found;
    const int32_t v = GetRetrID(false, -1);
    const bool on = (v & 0x400000) != 0;
    if (!found) {
        if (onlyActive && !on) return nullptr;
        auto created = std::make_unique<TTOLKObject>();
        created->Parent = this;
        found = created.get();
        // Each object owns its successor through Dalsi, while Predchozi is a plain back pointer.
        // The raw pointer in found stays valid after the move.
        if (last) {
            created->Predchozi = last;
            last->Dalsi = std::move(created);
        } else {
            VirtObjects = std::move(created);
        }
    }
    found->Index = kRetranslatorObjectIndex;
    found->ObjType = kRetrObjectType;
    if (found->MemConfig.size() < 7) found->MemConfig.resize(7);
    found->MemConfig[0] = kRetrObjectType;
    found->MemConfig[1] = (onlyActive && !on) ? 0x00 : 0x80;
    found->MemConfig[2] = 0;
    found->MemConfig[3] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> 24);
    found->MemConfig[4] = static_cast<uint8_t>(v >> 16);
    found->MemConfig[5] = static_cast<uint8_t>(v >> 8);
    found->MemConfig[6] = static_cast<uint8_t>(v);
    found->MemConfigState = msRead;
    found->MemStateState = msRead;
    TreeCacheUpdate(-1);
    // An inactive object stays in the list, marked inactive.
    return (onlyActive && !on) ? nullptr : found;
}

// Mode 0 reads, 1 and -1 set and clear the on bit, 2 stores a value, -2 stores the off default, 3
// toggles, and 4 toggles while replacing the value. The result is the value now held, or -1 when
// the device has no such setting.
int32_t TTOLKElement::ATSOConfig(int32_t aSetMode, int32_t nATSOval) {
    if (!IsFWParam(fwATSO, 0) || !(FWAbleSetup & kATSOAbleSetup) || MemBase.ByteCount() < kATSOMinBase) return -1;
    const int32_t r = Read24(MemBase, kATSOAddr);
    const bool enabled = (r & kATSOOn) != 0;
    int32_t mode = aSetMode;
    if (mode == 0) {
        const bool luvo = ElementClassType == ectLuvo || ElementClassType == ectLuvo2;
        return (luvo && !enabled) ? -1 : r;
    }
    int32_t value = nATSOval;
    if (mode == 3) {
        mode = enabled ? -1 : 1;
    } else if (mode == 4) {
        if (enabled) {
            // With 0x123456 passed in, an enabled device stores 0x123456 and a disabled one
            // 0x923456. A negative value picks the matching default instead.
            mode = value < 0 ? -2 : 2;
            if (value >= 0) value &= 0x7FFFFF;
        } else {
            mode = 2;
            if (value >= 0) value |= kATSOOn;
        }
    }
    int32_t n = 0;
    switch (mode) {
    case 1: n = r | kATSOOn; break;
    case -1: n = r & 0x7FFFFF; break;
    case 2: n = value < 0 ? kATSODefaultOn : value; break;
    case -2: n = kATSODefaultOff; break;
    default: return r;
    }
    n &= 0xFFFFFF;
    ZmenaZobrazeni = true;
    // An unchanged value is not written, so the memory is not marked as changed; the display flag
    // has been set by then anyway.
    if (n == r) return r;
    Write24(MemBase, kATSOAddr, n);
    return n;
}

bool TTOLKElement::ATSOEnabled() {
    const int32_t v = ATSOConfig(0, -1);
    // The sign test comes first because -1 has bit 23 set and would otherwise count as enabled.
    return v > 0 && (v & kATSOOn) != 0;
}
