#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TDimmSetup2Model;

// The DALI channels behind the output channels of a DALI gateway's setup: which application
// channel an output is, and the DALI channels kept active with the outputs they serve. With a
// DALI application controller its configuration is edited (ChangeObjDaliAC); without one the
// channel flags in the element's configuration memory shadow (ChangeCfgMem).

// The application-channel code of an output channel: 0xC0 + n for a colour channel, 0x80 + n
// for a level channel, 0 for a channel that is not a DALI output, on a device without a
// controller, or (with `onlyEnabled`) for a disabled channel.
uint32_t DimmAppChCode(const TDimmSetup2Model& model, int32_t channel, bool onlyEnabled);
// The application-channel mask of the codes of all output channels.
uint32_t DimmAppChMask(const TDimmSetup2Model& model, bool onlyEnabled);

// A DALI output channel was enabled or disabled on its page: the DALI channel serving it
// follows. Disabling leaves a DALI channel active while another enabled channel uses it.
void DimmDaliChannelFollows(TDimmSetup2Model& model, int32_t channel, bool enabled);

// The DALI channels that enabled outputs need but that are inactive (controller only).
std::vector<int32_t> DimmInactiveDaliChannels(const TDimmSetup2Model& model);
// "AC0, AC2" for the channels given.
std::string DimmDaliChannelList(const std::vector<int32_t>& channels);
// On opening: asks once whether to activate the DALI channels enabled outputs need; Yes
// activates them. True when it asked.
bool DimmDaliChannelCheck(TDimmSetup2Model& model);
