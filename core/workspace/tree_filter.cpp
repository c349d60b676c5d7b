/*
 * Decides which channels and devices a device tree lists. ViewFilterPass is the central test: the
 * input and output switches, the device's list membership and the rule for disabled objects come
 * first, and the user's criteria only count when Enabled is set. AnyObjectPasses applies it to a
 * device's channels until one passes, and UnreadDevicePass handles devices whose channels have no
 * configuration yet. The selection tables are read here through bit 0 alone.
 */
#include "core/workspace/tree_filter.h"

#include <algorithm>
#include <iterator>

#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"

namespace {

// Device types (family code with bit 15) whose objects of type 64 and above are no link
// sources; the ranges are inclusive.
struct TypeRange {
    int32_t first;
    int32_t last;
};
// The limits are compared with bit 15 included: 0x920000 to 0x930000 also takes in 0x928000 but
// not 0x938000, and an entry with equal limits matches only the type without bit 15.
constexpr TypeRange kNoSourceTypes[] = {
    {0x8C0000, 0x8C0000}, {0x8D0000, 0x8D0000}, {0x920000, 0x930000}, {0x940000, 0x970000},
    {0x980000, 0x9F0000}, {0xAD0000, 0xAE0000}, {0xD20000, 0xDF0000},
};

// Object types that are disabled unless bit $80 of configuration byte 1 is set.
constexpr uint8_t kDisableableTypes[] = {4, 15, 19, 20, 24, 25, 67, 83};
constexpr uint8_t kDaliControllerType = 8;
constexpr uint8_t kEnabledBit = 0x80;
constexpr uint8_t kSourceBits = 0x90;
constexpr int32_t kFirstSourceObjectType = 64;
constexpr int32_t kFamilyE0 = 0xE00000;
constexpr int32_t kFamilyE0GroupType = 92;
constexpr uint32_t kPlaceBits = 0xFFFFFF;

bool TableSet(const uint32_t* table, size_t size, int32_t index) {
    // An index outside the table counts as not selected, so such an object fails a criterion that
    // is on.
    return index >= 0 && static_cast<size_t>(index) < size && (table[index] & 1) != 0;
}

// The base verdict of the input and output switches.
bool SwitchesPass(const TTOLKTreeFilter& f, TTOLKElement& device, TTOLKObject& obj) {
    // With both switches on no link test is made; with both off nothing passes.
    if (f.Inputs && f.Outputs) return true;
    if (f.Outputs) return device.OutputLinkAble(&obj, 0) > -8;
    if (!f.Inputs) return false;
    if (device.DejTyp(&obj, false) == -1) return false;
    const std::vector<uint8_t>& cfg = obj.MemConfig;
    // Both bits of kSourceBits must be set: 0x90 passes at once, while 0x80 alone goes on to the
    // test by object type.
    if (cfg.size() >= 2 && (cfg[1] & kSourceBits) == kSourceBits) return true;
    if (obj.ObjType < kFirstSourceObjectType) return false;
    const int32_t type = device.GetFC(0xFF8000);
    return std::none_of(std::begin(kNoSourceTypes), std::end(kNoSourceTypes),
                        [type](const TypeRange& r) { return type >= r.first && type <= r.last; });
}

// Disabled objects stay hidden.
bool EnabledPass(const TTOLKTreeFilter& f, const TTOLKElement& device, const TTOLKObject& obj) {
    const std::vector<uint8_t>& cfg = obj.MemConfig;
    // With fewer than two configuration bytes the two tests on cfg[0] are skipped, but the family
    // rule below takes the enabled bit as not set and hides the object.
    const bool twoBytes = cfg.size() >= 2;
    const bool enabledBit = twoBytes && (cfg[1] & kEnabledBit) != 0;
    if (twoBytes && cfg[0] == kDaliControllerType && !DbgFcnOn()) return false;
    // DisableObjects set means that disabled objects are shown. When it is off, configuration
    // bytes 15, 0x00 hide the object and 15, 0x80 keep it.
    if (!f.DisableObjects && twoBytes &&
        std::find(std::begin(kDisableableTypes), std::end(kDisableableTypes), cfg[0]) != std::end(kDisableableTypes) &&
        !enabledBit)
        return false;
    // This rule holds whatever DisableObjects says.
    if (device.GetFC(0xFF0000) == kFamilyE0 && (obj.ObjType == kFamilyE0GroupType || obj.Index >= 2) && !enabledBit)
        return false;
    return true;
}

// The user's criteria.
bool CriteriaPass(const TTOLKTreeFilter& f, const TTOLKElement& device, const TTOLKObject& obj) {
    // Criteria that are on must all hold; the first that fails ends the test.
    if (f.DevicegroupEnabled && !TableSet(f.DeviceGroup.data(), f.DeviceGroup.size(), device.GetDeviceGroup()))
        return false;
    if (f.FCEnabled) {
        const int32_t fc = device.GetFC(0xFF0000) >> 16;
        // Device type 0x928000 gives 0x92 + 256 = 402, so both halves of the table stay apart.
        if (!TableSet(f.FC.data(), f.FC.size(), fc + (device.GetFC(0x8000) ? 256 : 0))) return false;
    }
    if (f.ObjectTypeEnabled && !TableSet(f.ObjectType.data(), f.ObjectType.size(), obj.ObjType)) return false;
    // With both place switches off the groups are not looked at either.
    if (!f.WithPlaceEnabled && !f.WithoutPlaceEnabled) return true;
    const uint32_t place = obj.TreeCachePlaceID;
    if ((place & kPlaceBits) == 0) {
        // An object without a place skips the place comparison but still has to meet the groups
        // mask below.
        if (!f.WithoutPlaceEnabled) return false;
    } else if (!f.WithPlaceEnabled || (place & f.PlaceMask) != f.PlaceID) {
        return false;
    }
    // One common group is enough, and an empty mask accepts every object.
    return f.GroupsMask == 0 || (obj.TreeCacheGroups & f.GroupsMask) != 0;
}

// No channel of the device has its configuration read (or changed since) yet.
bool ChannelsNotRead(const TTOLKElement& device) {
    // A device without channels counts as not read; virtual objects are not asked.
    for (const TTOLKObject* o = device.Objects.get(); o; o = o->Next())
        if (o->MemConfigState >= msRead) return false;
    return true;
}

}  // namespace

TTOLKTreeFilter::TTOLKTreeFilter(int32_t nArrayIdent, bool nInputs, bool nOutputs, bool nDisableObjects)
    : ArrayIdent(nArrayIdent), Inputs(nInputs), Outputs(nOutputs), DisableObjects(nDisableObjects) {
    Clear();
}

void TTOLKTreeFilter::Clear() {
    Enabled = false;
    WithPlaceEnabled = false;
    WithoutPlaceEnabled = false;
    DevicegroupEnabled = false;
    FCEnabled = false;
    ObjectTypeEnabled = false;
    PlaceID = 0;
    PlaceMask = 0;
    GroupsMask = 0;
    DeviceGroup.fill(0);
    FC.fill(0);
    ObjectType.fill(0);
}

bool TTOLKTreeFilter::ViewFilterPass(TTOLKObject* AObj) const {
    if (!AObj || !AObj->Parent) return false;
    TTOLKElement& device = *AObj->Parent;
    bool r = SwitchesPass(*this, device, *AObj);
    if (r && !device.IsInArray(ArrayIdent)) r = false;
    if (r) r = EnabledPass(*this, device, *AObj);
    if (!r || !Enabled) return r;
    return CriteriaPass(*this, device, *AObj);
}

bool TTOLKTreeFilter::AnyObjectPasses(TTOLKElement& device) const {
    for (TTOLKObject* first : {device.Objects.get(), device.VirtObjects.get()})
        for (TTOLKObject* o = first; o; o = o->Next())
            if (ViewFilterPass(o)) return true;
    return false;
}

bool TTOLKTreeFilter::UnreadDevicePass(const TTOLKElement& device) const {
    // Equal switches mean that the tree is no pure inputs or outputs tree.
    if (Inputs == Outputs || !device.IsRCAvailable() || !device.IsInArray(ArrayIdent)) return false;
    if (!ChannelsNotRead(device)) return false;
    // The user's criteria judge the device by its first channel, where its node goes.
    const TTOLKObject* first = device.Objects.get();
    return !Enabled || !first || CriteriaPass(*this, device, *first);
}
