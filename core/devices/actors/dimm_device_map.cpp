/*
 * Offers ready-made assignments of level and colour roles to the output channels, and applies the
 * chosen one. One 32-bit word describes an assignment: option bits in 0-7, two role bits per
 * channel from bit 8, the number of active DALI channels in 24-27 and the map index in 28-29.
 * DimmDeviceMapCurrent builds such a word from the model, DimmDeviceMapSelected finds it among the
 * offered items, and DimmDeviceMapChoose writes a word back into the shadows and the controller
 * object.
 */
#include "core/devices/actors/dimm_device_map.h"

#include <algorithm>
#include <array>

#include "core/devices/actors/dimm_setup_model.h"
#include "core/devices/dali_ac.h"
#include "core/model/element.h"
#include "core/model/language.h"

namespace {

constexpr std::array<uint32_t, 6> kLevelWords = {0x01000100, 0x02000500, 0x03001500,
                                                 0x04005500, 0x05015500, 0x06055500};
constexpr std::array<uint32_t, 2> kColourWords = {0x11000900, 0x12009900};
// Leaves out the option bits 0-7 and the two unused top bits, so channels with other options still
// match their item.
constexpr uint32_t kCompared = 0x3FFFFF00;
constexpr int32_t kMostRoles = 8;
constexpr int32_t kCfgMemChannels = 8;
constexpr uint8_t kCfgMemActive = 0xC0;
constexpr uint8_t kEnabled = 0x80;
constexpr uint8_t kColour = 0x80;
constexpr uint8_t kOptionBit = 0x20;

// For 0x11000900 this gives 1 for channel 0, 2 for channel 1 and 0 for the rest. Channel 7 is the
// last one; beyond it the shift would reach the count bits.
uint32_t Role(uint32_t word, int32_t channel) { return (word >> (8 + 2 * channel)) & 3; }

// n is a count starting at 1. Counts beyond the table reuse its last word, so 8 level channels get
// the sixth entry.
template <size_t N>
uint32_t WordFor(const std::array<uint32_t, N>& words, int32_t n) {
    return words[static_cast<size_t>(std::min<int32_t>(n, static_cast<int32_t>(N)) - 1)];
}

void SetBit(uint8_t& byte, uint8_t mask, bool on) { byte = static_cast<uint8_t>(on ? byte | mask : byte & ~mask); }

void SetCfgMemActive(TDimmSetup2Model& model, int32_t channel, bool active) {
    const auto at = static_cast<size_t>(kCfgMemChannels + 2 * channel);
    if (at >= model.CfgMem.size()) return;
    SetBit(model.CfgMem[at], kCfgMemActive, active);
    model.ChangeCfgMem = true;
}

}  // namespace

std::vector<TDimmDeviceMapItem> DimmDeviceMapItems(const TDimmSetup2Model& model) {
    std::vector<TDimmDeviceMapItem> items;
    if (!model.DaliAC || !model.Prvek) return items;
    const LanguageDocument* lng = model.Prvek->lngSoubor;
    const std::string power = LngText(lng, "Dimm/Config/PowerControl");
    const TDALIAC& ac = *model.DaliAC;
    if (!ac.IsDeviceWithDT8) {
        for (int32_t n = 1; n <= ac.AppObjCount; ++n)
            items.push_back({std::to_string(n) + "x " + power, WordFor(kLevelWords, n)});
    } else {
        const std::string colour = LngText(lng, "Dimm/Config/ColorControl");
        // Each item takes a level and a colour channel together, so the device offers half as
        // many: 4 channels give 2 items.
        for (int32_t n = 1; n <= ac.AppObjCount / 2; ++n)
            items.push_back({std::to_string(n) + "x (" + power + " + " + colour + ")", WordFor(kColourWords, n)});
    }
    return items;
}

uint32_t DimmDeviceMapCurrent(const TDimmSetup2Model& model) {
    if (!model.DaliAC) return 0;
    const TDALIAC& ac = *model.DaliAC;
    uint32_t word = 0;
    for (int32_t n = 0; n < std::min(ac.AppObjCount, TDimmSetup2Model::kChannels); ++n) {
        // Absent and disabled channels add nothing and so keep role 0 in the word.
        if (model.Kind(n) == 0 || !model.Enabled(n)) continue;
        const uint32_t role = model.IsColour(n) ? kDimmMapRoleColour : kDimmMapRoleLevel;
        word |= role << (8 + 2 * n);
    }
    int32_t active = 0;
    if (model.HasDaliAC()) {
        active = ac.GetNumOfDDActive();
    } else {
        // A channel counts only if both top bits of its flag byte are set, which is what comparing
        // with 0xC0 tests.
        for (int32_t n = 0; n < 4; ++n)
            if (model.CfgMem[static_cast<size_t>(kCfgMemChannels + 2 * n)] >= kCfgMemActive) ++active;
        active = std::min(active, ac.GetNumOfDDimm());
    }
    word |= static_cast<uint32_t>(active & 0x0F) << 24;
    word |= static_cast<uint32_t>(ac.GetDDMapIndex() & 3) << 28;
    return word;
}

// Returns -1 when the present setup matches none of the offered items.
int32_t DimmDeviceMapSelected(const std::vector<TDimmDeviceMapItem>& items, uint32_t current) {
    for (size_t i = 0; i < items.size(); ++i)
        if ((items[i].Word & kCompared) == (current & kCompared)) return static_cast<int32_t>(i);
    return -1;
}

bool DimmDeviceMapChoose(TDimmSetup2Model& model, uint32_t word) {
    if (!model.DaliAC) return false;
    TDALIAC& ac = *model.DaliAC;
    const int32_t channels = std::min(ac.AppObjCount, TDimmSetup2Model::kChannels);
    // All roles are checked before the first write, so a refused word leaves the model unchanged.
    // A role on a channel the device does not have is refused here, the undefined role 3 just
    // below.
    for (int32_t n = channels; n < kMostRoles; ++n)
        if (Role(word, n) != kDimmMapRoleUnused) return false;
    for (int32_t n = 0; n < channels; ++n)
        if (Role(word, n) == 3) return false;

    const bool hasAC = model.HasDaliAC();
    ac.SetDDMap(static_cast<int32_t>((word >> 28) & 3));
    ac.SetNumOfDDActive(static_cast<int32_t>((word >> 24) & 0x0F));
    if (hasAC) model.ChangeObjDaliAC = true;

    uint32_t mask = 0;
    for (int32_t n = 0; n < channels; ++n) {
        if (model.Kind(n) == 0) continue;
        TDimmSetup2Model::Shadow& b = model.ChannelCfgShadow[static_cast<size_t>(n)];
        const bool enabled = (b[1] & kEnabled) != 0;
        const bool colour = (b[2] & kColour) != 0;
        const auto index = static_cast<uint32_t>(n);
        switch (Role(word, n)) {
        case kDimmMapRoleLevel:
            // A channel that already has this role keeps its options; only one that changes role
            // takes them from the word.
            if (!enabled || colour) {
                b[1] |= kEnabled;
                SetBit(b[1], kOptionBit, (word & 0x08) != 0);
                // Word bits 0-2 move to bits 4-6 and the low four bits stay. Bit 7 is dropped,
                // which makes the channel a level channel: 0x05 over 0x83 gives 0x53.
                b[2] = static_cast<uint8_t>((b[2] & 0x0F) | ((word << 4) & 0x70));
                SetCfgMemActive(model, n, true);
                model.ChangeObjConfig[static_cast<size_t>(n)] = true;
            }
            mask = TDALIAC::AppChToMask(0x80 + index, mask);
            break;
        case kDimmMapRoleColour:
            if (!enabled || !colour) {
                if (hasAC) {
                    b[1] |= kEnabled;
                    SetBit(b[1], kOptionBit, (word & 0x80) != 0);
                    // Colour options sit in word bits 4-6, already in place, and bit 7 serves as
                    // the option bit above. A low byte of 0xD0 over 0x03 gives 0xD3.
                    b[2] = static_cast<uint8_t>((word & 0x70) | kColour | (b[2] & 0x0F));
                }
                model.ChangeObjConfig[static_cast<size_t>(n)] = true;
            }
            mask = TDALIAC::AppChToMask(0xC0 + index, mask);
            break;
        default:
            // A channel that is already off is left alone and is not marked as changed.
            if (enabled) {
                b[1] = static_cast<uint8_t>(b[1] & ~kEnabled);
                model.ChangeObjConfig[static_cast<size_t>(n)] = true;
                if (!hasAC) SetCfgMemActive(model, n, false);
            }
            break;
        }
    }
    // Has to wait for the end of the loop, because the mask collects every channel with a role,
    // including those that did not change.
    if (hasAC) ac.CheckAssignedCmdAddr(mask, false);
    model.AdvanceBitBtnClick();
    return true;
}
