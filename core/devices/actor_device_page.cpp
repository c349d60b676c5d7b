/*
 * Translates between the option bytes of a device's base image and the plain fields a dialog
 * shows. Load decodes the bytes and remembers the mode byte, the click handlers adjust the fields
 * and raise the change flags, and Write encodes them back, so Load has to come before Write. A
 * manual repeater setting is kept apart from the displayed one, which lets the user tick Auto and
 * clear it again without losing it.
 */
#include "core/devices/actor_device_page.h"

#include <algorithm>
#include <vector>

#include "core/devices/unread_device_options.h"

#include "core/model/element.h"
#include "core/model/memory_image.h"
#include "core/model/name_slot.h"
#include "core/model/retranslator_value.h"

namespace {

constexpr uint8_t kRetrOn = 0x42;
constexpr uint8_t kRetrOff = 0x82;
// Bits 2-5 are ignored when reading, so a byte counts as on by its top two and lowest two bits
// alone.
constexpr uint8_t kRetrActiveMask = 0xC3;
// Byte 31's low part for the first, second and third repeater: the index in bits 3-4 and the
// same repeater as one bit in bits 0-2.
constexpr uint8_t kRepeaterSlot[] = {0x01, 0x0A, 0x14};

bool Holds(const TTOLKMem& base, int32_t index) { return index < base.ByteCount(); }
uint8_t At(const TTOLKMem& base, int32_t index) { return base.Mem[static_cast<size_t>(index)]; }

}  // namespace

int32_t TActorDevicePage::RetrIdOf(int32_t repeater) { return 1 << std::clamp(repeater, 0, 2); }

int32_t TActorDevicePage::RepeaterOfRetrId(int32_t retrId) { return retrId == 4 ? 2 : retrId == 2 ? 1 : 0; }

int32_t TActorDevicePage::AutoGroup(int32_t deviceId) {
    // The low ID byte gives the upper eight bits and ID bits 16-18 the lower three: 0x0D0012 gives
    // 18 * 8 + 5 = 149.
    return ((deviceId & 0xFF) << 3) | ((deviceId >> 16) & 7);
}

// Takes ID bits 19-20, so 0x0D0012 gives 1, the second repeater; a value of 3 is capped to the
// third.
int32_t TActorDevicePage::AutoRepeater(int32_t deviceId) { return std::min((deviceId >> 19) & 3, 2); }

void TActorDevicePage::Load(TTOLKElement& Prvek) {
    DeviceID = Prvek.ID;
    DeviceName = Prvek.Nazev(-1, false, false, false);
    NameRoom = LabelRoom(Prvek, -1);
    const TTOLKMem& base = Prvek.MemBase;
    ModeEnabled = Holds(base, kModeByte);
    RetrActiveEnabled = Holds(base, kRetrActiveByte);
    // Byte 31 being present implies byte 30, so one check covers the pair.
    RetrSettingEnabled = Holds(base, kRetrSlotByte);
    const uint8_t mode = ModeEnabled ? At(base, kModeByte) : 0;
    loadedMode_ = mode;
    ManProg = (mode & 0x04) != 0;
    ManControl = (mode & 0x01) != 0;
    // Bits 6-7 hold the choice plus one: 0 reads as -1, no choice, and 1 to 3 as list items 0 to
    // 2.
    SearchItem = (mode >> 6) - 1;
    RetrActive = RetrActiveEnabled && (At(base, kRetrActiveByte) & kRetrActiveMask) == kRetrOn;
    const uint8_t group = RetrSettingEnabled ? At(base, kRetrGroupByte) : 0;
    const uint8_t slot = RetrSettingEnabled ? At(base, kRetrSlotByte) : 0;
    RetrAuto = group == 0 && slot == 0;
    if (!RetrAuto) {
        // Group byte 18 with slot byte 0xAA gives 18 * 8 + 5 = 149, and the index below comes out
        // as 1.
        RetrGroupID = (group << 3) | (slot >> 5);
        // Index 3 in bits 3-4 counts as the first repeater.
        const int32_t index = (slot >> 3) & 3;
        Repeater = index == 3 ? 0 : index;
        RetrID = RetrIdOf(Repeater);
        RetrGroup = std::clamp(RetrGroupID, kRetrGroupMin, kRetrGroupMax);
    } else {
        ShowAuto();
        RetrGroupID = Variant.RememberAutoSetting ? AutoGroup(DeviceID) : 0;
        RetrID = Variant.RememberAutoSetting ? RetrIdOf(AutoRepeater(DeviceID)) : 0;
    }
    ChangeLabels = false;
    ChangeConfig = false;
}

void TActorDevicePage::ShowAuto() {
    RetrGroup = std::clamp(AutoGroup(DeviceID), kRetrGroupMin, kRetrGroupMax);
    Repeater = AutoRepeater(DeviceID);
}

void TActorDevicePage::RetrAutoBoxClick() {
    if (RetrAuto) {
        ShowAuto();
    } else {
        // Nothing remembered shows group 0 at the edit's minimum and leaves the radios.
        RetrGroup = std::clamp(RetrGroupID, kRetrGroupMin, kRetrGroupMax);
        if (RetrID == 1 || RetrID == 2 || RetrID == 4) Repeater = RepeaterOfRetrId(RetrID);
    }
    ChangeConfig = true;
}

void TActorDevicePage::RetrChange() {
    ChangeConfig = true;
    // While Auto is ticked the fields show the automatic values, which must not replace the
    // remembered manual setting.
    if (!RetrManualEnabled()) return;
    RetrGroupID = RetrGroup;
    RetrID = RetrIdOf(Repeater);
}

void TActorDevicePage::Write(TTOLKElement& Prvek) const {
    if (ChangeLabels) Prvek.NastavNazev(-1, DeviceName);
    if (!ChangeConfig) return;
    TTOLKMem& base = Prvek.MemBase;
    // Kept to find out at the end whether the image really differs.
    const std::vector<uint8_t> before = base.Mem;
    bool written = false;
    const auto put = [&base, &written](int32_t index, uint8_t value) {
        if (!Holds(base, index)) return;
        base.Mem[static_cast<size_t>(index)] = value;
        written = true;
    };
    if (ModeEnabled) {
        const int32_t item = std::clamp(SearchItem, -1, kSearchItems - 1);
        uint8_t control = ManControl ? 0x01 : 0x02;
        if (Variant.ManualControlAlwaysAllowed) control = 0x01;
        else if (!Variant.ManualControlShown) control = loadedMode_ & 0x03;
        put(kModeByte, static_cast<uint8_t>(((item + 1) << 6) | (ManProg ? 0x04 : 0x08) | control));
    }
    if (RetrActiveEnabled) put(kRetrActiveByte, RetrActive ? kRetrOn : kRetrOff);
    if (RetrSettingEnabled) {
        const int32_t g = std::clamp(RetrGroup, kRetrGroupMin, kRetrGroupMax);
        // Both bytes zero mean Auto. A manual setting cannot be mistaken for it, as each repeater
        // code is nonzero. Group 149 on the second repeater gives 18 and 0xA0 + 0x0A = 0xAA.
        put(kRetrGroupByte, RetrAuto ? 0 : static_cast<uint8_t>((g >> 3) & 0xFF));
        put(kRetrSlotByte, RetrAuto ? 0
                                    : static_cast<uint8_t>(((g & 7) << 5) +
                                                           kRepeaterSlot[std::clamp(Repeater, 0, 2)]));
    }
    // Runs before the comparison below, which therefore sees the image as this call leaves it.
    KeepOptionsLeft(before, base.Mem);
    // Options written as they were loaded are nothing to send, nor to lay over a memory never read.
    if (written && base.Mem != before) base.State = msChange;
}
