/*
 * Keeps the DALI channels active that the enabled outputs depend on. Outputs are translated to
 * application-channel codes, and the controller maps those codes to DALI channels.
 * DimmDaliChannelFollows reacts to a single output being switched, while DimmDaliChannelCheck
 * compares all enabled outputs with the active channels and asks the user about the gaps. Edits
 * stay in the model, and a change flag is set with them.
 */
#include "core/devices/actors/dimm_dali_channels.h"

#include "core/devices/actors/dimm_setup_model.h"
#include "core/devices/dali_ac.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"

namespace {

constexpr int32_t kDaliOutput = 4;
constexpr uint32_t kLevelCode = 0x80;
constexpr uint32_t kColourCode = 0xC0;
// Bits 6-7 of the element configuration bytes 8, 10, 12, 14: the DALI channel is active.
constexpr uint8_t kCfgMemActive = 0xC0;
constexpr int32_t kCfgMemChannels = 8;
// CompareDDActive: bit 8 + d when channel d is wanted but inactive.
constexpr int32_t kInactiveBits = 8;
constexpr int32_t kMostDaliChannels = 8;

uint32_t ChannelMask(const TDimmSetup2Model& model, int32_t channel) {
    return TDALIAC::AppChToMask(DimmAppChCode(model, channel, false), 0);
}

}  // namespace

uint32_t DimmAppChCode(const TDimmSetup2Model& model, int32_t channel, bool onlyEnabled) {
    if (model.Kind(channel) != kDaliOutput || !model.HasDaliAC()) return 0;
    if (onlyEnabled && !model.Enabled(channel)) return 0;
    const auto n = static_cast<uint32_t>(channel);
    return model.IsColour(channel) ? kColourCode + n : kLevelCode + n;
}

uint32_t DimmAppChMask(const TDimmSetup2Model& model, bool onlyEnabled) {
    uint32_t mask = 0;
    for (int32_t n = 0; n < TDimmSetup2Model::kChannels; ++n)
        mask = TDALIAC::AppChToMask(DimmAppChCode(model, n, onlyEnabled), mask);
    return mask;
}

void DimmDaliChannelFollows(TDimmSetup2Model& model, int32_t channel, bool enabled) {
    if (model.Kind(channel) != kDaliOutput) return;
    if (!model.HasDaliAC()) {
        // Each channel has two bytes from byte 8 on, so channel 3 uses byte 14. If the shadow is
        // too short, nothing is written and no change is flagged.
        const auto at = static_cast<size_t>(kCfgMemChannels + 2 * channel);
        if (at >= model.CfgMem.size()) return;
        uint8_t& flags = model.CfgMem[at];
        flags = static_cast<uint8_t>(enabled ? flags | kCfgMemActive : flags & ~kCfgMemActive);
        model.ChangeCfgMem = true;
        return;
    }
    TDALIAC& ac = *model.DaliAC;
    // The code is requested without the enabled filter; otherwise an output already marked
    // disabled would give code 0 and its DALI channel could not be found.
    const int32_t d = ac.GetDimmOfAppCh(DimmAppChCode(model, channel, false), false);
    if (ac.IsValidDDIndex(d, false)) {
        if (enabled) {
            ac.SetDDActive(d, 1);
        } else {
            bool stillUsed = false;
            for (int32_t other = 0; other < TDimmSetup2Model::kChannels; ++other) {
                // The output being disabled must not count as a user of its own DALI channel,
                // whatever its shadow says at this moment.
                if (other == channel) continue;
                const uint32_t code = DimmAppChCode(model, other, true);
                if (code != 0 && ac.GetDimmOfAppCh(code, false) == d) stillUsed = true;
            }
            if (!stillUsed) ac.SetDDActive(d, 0);
        }
    }
    model.ChangeObjDaliAC = true;
    // Runs after the activation above, and only for the channel just enabled; disabling needs no
    // command address.
    if (enabled) ac.CheckAssignedCmdAddr(ChannelMask(model, channel), false);
}

std::vector<int32_t> DimmInactiveDaliChannels(const TDimmSetup2Model& model) {
    std::vector<int32_t> inactive;
    if (!model.HasDaliAC()) return inactive;
    const TDALIAC& ac = *model.DaliAC;
    const uint32_t wanted = ac.GetDimmMaskOfAppChMask(DimmAppChMask(model, true));
    const uint32_t compared = ac.CompareDDActive(wanted);
    // The inactive flags start at bit 8, so bit 10 reports DALI channel 2.
    for (int32_t d = 0; d < kMostDaliChannels; ++d)
        if ((compared >> (kInactiveBits + d)) & 1) inactive.push_back(d);
    return inactive;
}

std::string DimmDaliChannelList(const std::vector<int32_t>& channels) {
    std::string list;
    for (const int32_t d : channels) list += (list.empty() ? "AC" : ", AC") + std::to_string(d);
    return list;
}

bool DimmDaliChannelCheck(TDimmSetup2Model& model) {
    const std::vector<int32_t> inactive = DimmInactiveDaliChannels(model);
    if (inactive.empty()) return false;
    const LanguageDocument* lng = model.Prvek ? model.Prvek->lngSoubor : nullptr;
    const std::string text =
        StrReplace(LngText(lng, "Dimm/Config/DALIAC/DACDDActiveErr"), "%A", DimmDaliChannelList(inactive), true);
    const int answer = Ctx().messagePort().ShowMessage(MessageRequestFromFlags(
        text, LngText(lng, "Dimm/Config/DALIAC/DACDDActiveErrTitle"), MB_YESNO | MB_ICONQUESTION));
    // The result tells whether the question was asked, not how it was answered, so declining
    // returns true as well.
    if (answer != mrYes) return true;
    // The list is filled only when HasDaliAC holds, so DaliAC is not tested again here.
    for (const int32_t d : inactive) model.DaliAC->SetDDActive(d, 1);
    model.ChangeObjDaliAC = true;
    return true;
}
