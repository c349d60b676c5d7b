#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/model/setting_map.h"

// Where the settings lie that the setups of several families edit alike; a family's element adds
// them to the map of its own memory or object.

// Base bytes 27 and 29-31 of the actors' device page: the visibility, manual programming and
// manual control in byte 27, the repeater switch in byte 29 and the repeater group and choice
// in bytes 30-31 (one value: automatic, or a group with one of three repeaters).
TSettingMap ActorDevicePageSettings();

// Base byte 27 alone (the setups of the presence and light sensors keep no repeater there, or
// keep it as one word of their own).
TSettingMap DeviceModeByteSettings();

// The configuration of a DALI application-controller object: its own group flags, operating
// mode and short address, its presence flags, the active DALI channels, the repeat mode and the
// channel map, and the power-on word (timer code, mode and option).
TSettingMap DaliAcConfigSettings();

// The settings of a channel whose page the setup shows only where `shown` holds for the channel's
// bytes (a channel in use gets a tab): over a channel the device's bytes leave without a page
// nothing is set, so a change of a setting there cannot be had and waits, unwritten,
// rather than vanish in a read that says done. Elsewhere each setting is as `map` has it.
TSettingMap OnlyWhereShown(const TSettingMap& map, std::function<bool(const std::vector<uint8_t>&)> shown);
