#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TDimmSetup2Model;

// The device map of a DALI gateway: how many output channels are level channels and which are
// colour-temperature channels, how many DALI channels are active and which channel map serves
// them. A map is one word: bits 8 + 2n and 9 + 2n the role of channel n (0 unused, 1 level,
// 2 colour), bits 24-27 the number of active DALI channels, bits 28-29 the channel map index,
// bits 0-7 option bits for the channels' mode bytes.
struct TDimmDeviceMapItem {
    std::string Text;
    uint32_t Word = 0;
};

inline constexpr uint32_t kDimmMapRoleUnused = 0;
inline constexpr uint32_t kDimmMapRoleLevel = 1;
inline constexpr uint32_t kDimmMapRoleColour = 2;

// The maps the device offers: one per number of level channels, or per number of level and
// colour pairs on a device with colour-temperature gear.
std::vector<TDimmDeviceMapItem> DimmDeviceMapItems(const TDimmSetup2Model& model);
// The map the device has now.
uint32_t DimmDeviceMapCurrent(const TDimmSetup2Model& model);
// The item showing the current map (equal in bits 8..29), -1 for none.
int32_t DimmDeviceMapSelected(const std::vector<TDimmDeviceMapItem>& items, uint32_t current);
// Turns the channels into the map of `word`. False, and nothing changed, when the word names a
// channel the device does not have.
bool DimmDeviceMapChoose(TDimmSetup2Model& model, uint32_t word);
