/*
 * Turns the state bytes of object 0 into what the dialog shows, and puts level commands and read
 * requests into that same object. Apply and ReadState mark record 0 of poll_ as pending, and Poll
 * marks it settled once the object is done and enough time has passed. FollowLevel then gives the
 * bar its level a single time, from a view built by View. StateInit carries this hand-over: 1
 * while an answer is awaited, 0 when a settled level is to be taken, -1 once it was taken or the
 * user moved the bar.
 */
#include "core/devices/actors/valve_state_control.h"

#include <algorithm>

#include "core/devices/channel_state_caption.h"
#include "core/devices/actors/valve_sens_model.h"
#include "core/devices/actors/valve_setup_model.h"
#include "core/model/element.h"
#include "core/model/language.h"
#include "core/model/mode_flags.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/time_codes.h"

namespace {

constexpr int32_t kStateDone = 8;
constexpr int32_t kStateCommand = 64;
constexpr uint8_t kCmdLength = 3;
constexpr uint8_t kCmdSetLevel = 0x01;
constexpr uint32_t kPollEveryMs = 1000;
// A command is polled back at once when the kernel reports it done.
constexpr uint32_t kFirstPollBackMs = 1800;
constexpr int32_t kStable = 2;
constexpr int32_t kReadRequested = 1;
constexpr size_t kStateBytes = 5;
constexpr size_t kPositionByte = 5;
constexpr uint8_t kPwmOn = 0x40;
constexpr uint8_t kSlowPwm = 0x20;
constexpr int32_t kMinutesFrom = 128;
constexpr int32_t kLongPeriod = 60;
constexpr uint32_t kAdvancedFunctions = 2;

constexpr const char* kStatusKeys[] = {"Valve/State/StatusOK", "Valve/State/StatusDetect",
                                       "Valve/State/StatusOverHeat", "Valve/State/StatusErr"};

std::string Time(double seconds) { return SecondsToTimeText(seconds, 1, false); }

bool ValveOutput(const TTOLKObject& o) {
    return !o.MemConfig.empty() && (o.MemConfig[0] & 0x7F) == TValveSetupModel::kValveOutput;
}

}  // namespace

TValveStateControl::TValveStateControl(TValveSetupModel& model, TTOLKElement& element)
    : model_(model), element_(element) {}

// Codes up to 128 are seconds as they stand, and above that the excess counts minutes: 129 gives
// 60 and 130 gives 120. A higher code can therefore mean a shorter period.
int32_t TValveStateControl::PwmPeriodSeconds(int32_t code) {
    if (code <= 0) return 0;
    return code <= kMinutesFrom ? code : (code - kMinutesFrom) * 60;
}

TTOLKObject* TValveStateControl::Object(int32_t channel) const {
    if (channel < 0 || channel >= kChannels) return nullptr;
    for (TTOLKObject* o = element_.Objects.get(); o; o = o->Next())
        if (o->Index == channel) return o;
    return nullptr;
}

const TValveChannelPoll& TValveStateControl::Channel(int32_t channel) const {
    return poll_[static_cast<size_t>(std::clamp(channel, 0, kChannels - 1))];
}

void TValveStateControl::Load() {
    poll_.fill(TValveChannelPoll{});
    ReadState();
}

bool TValveStateControl::ControlsEnabled() const {
    const TTOLKObject* o = Object(0);
    return o && o->MemConfig.size() > 2 && (o->MemConfig[TValveSetupModel::kFlagsByte] & 0x80) != 0;
}

bool TValveStateControl::DiagnosticsApply() const {
    return model_.Channels[0].Type() == TValveSetupModel::kValveOutput && DbgFcnTest(kAdvancedFunctions);
}

std::string TValveStateControl::LevelHint(const TTOLKObject& o, int32_t level) const {
    // The period is known only while the dialog has not changed the channel's settings.
    const std::vector<uint8_t>& cfg = o.MemConfig;
    if (model_.Channels[0].ChangeObjConfig || cfg.size() <= TValveSetupModel::kPwmByte ||
        (cfg[TValveSetupModel::kModeByte] & kSlowPwm) == 0)
        return {};
    const int32_t period = PwmPeriodSeconds(cfg[TValveSetupModel::kPwmByte]);
    if (period == 0) return {};
    std::string hint;
    // Levels run to 200, so level 50 of a 60 second period gives 15 seconds on and 45 off. At 0
    // and from 200 up there is no switching to describe.
    if (level > 0 && level < kMaxLevel)
        hint = "ON (" + Time(level * period / double(kMaxLevel)) + ")" + " / OFF (" +
               Time((kMaxLevel - level) * period / double(kMaxLevel)) + ")";
    const std::vector<uint8_t>& s = o.MemState;
    // Byte 5 is the sixth byte, which an image of the five bytes View asks for may lack, so its
    // length is tested again here.
    if (s.size() > kPositionByte && period >= kLongPeriod)
        hint += " ActualTime: " + Time(period * s[kPositionByte] / double(kMaxLevel)) + "/ MaxTime: " + Time(period);
    return hint;
}

TValveStateView TValveStateControl::View() const {
    TValveStateView v;
    v.LevelText = "? %";
    const TTOLKObject* o = Object(0);
    if (!o) return v;
    v.ControlsEnabled = ControlsEnabled();
    v.ButtonsEnabled = v.ControlsEnabled && model_.Online;
    const bool valve = ValveOutput(*o);
    v.StatusVisible = valve;
    const std::vector<uint8_t>& s = o->MemState;
    // A state image not taken from the device says nothing of the valve now.
    v.HasState = s.size() >= kStateBytes && o->StateTaken();
    if (!v.HasState) {
        v.StatusText = "?";
        return v;
    }
    v.Level = s[1];
    v.Selection = std::min<int32_t>(v.Level, kMaxLevel);
    v.LevelText = TValveSensModel::LevelText(v.Level);
    v.LevelHint = LevelHint(*o, v.Level);
    if (!valve) return v;
    // Two bits give 0..3, just the range of the four status keys. Bit 1 is set in 2 and 3, so the
    // overheat and error texts take the error colour.
    const int32_t status = s[0] & 0x03;
    v.StatusText = LngText(element_.lngSoubor, kStatusKeys[status]);
    v.StatusColour = (s[0] & 0x02) ? TDimmStatusColour::Error : TDimmStatusColour::Highlight;
    v.PwmVisible = true;
    v.PwmOn = (s[0] & kPwmOn) != 0;
    v.Diagnostics = true;
    return v;
}

std::optional<int32_t> TValveStateControl::FollowLevel(const TValveStateView& view) {
    TValveChannelPoll& p = poll_[0];
    // Any StateInit but 0 means the level is still awaited or was already used. Setting -1 below
    // keeps later calls from pulling the bar away from where the user puts it.
    if (!view.HasState || p.StateInit != 0) return std::nullopt;
    p.StateInit = -1;
    return std::min<int32_t>(view.Level, kMaxLevel);
}

void TValveStateControl::UserMovedBar() { poll_[0].StateInit = -1; }

TValveStateSide TValveStateControl::Side() const {
    TValveStateSide side;
    side.ReloadEnabled = model_.Online;
    const LanguageDocument* lng = element_.lngSoubor;
    const std::string control = LngText(lng, "Config/StateControl");
    const int32_t tab = model_.TabChannel();
    // The all-states tab shows the group only for a channel in use, while the channel's own tab
    // shows it regardless. Other tabs keep the hidden defaults.
    if (tab == TValveSetupModel::kAllStatesTab) {
        side.GroupVisible = model_.Channels[0].InUse();
        side.GroupCaption = ChannelStateCaption(lng, 0, model_.Channels[0].Name);
        side.DiagVisible = DiagnosticsApply();
        side.ReadAllVisible = model_.Online;
    } else if (tab == 0) {
        side.GroupVisible = true;
        side.GroupCaption = control;
    }
    return side;
}

bool TValveStateControl::Apply(int32_t level) {
    TTOLKObject* o = Object(0);
    if (!model_.Online || !o || !ControlsEnabled()) return false;
    // The length 3 counts the bytes after it. The level is clamped before the cast, so 300 is sent
    // as 200 and does not wrap to 44.
    o->CMD = {kCmdLength, kCmdSetLevel, static_cast<uint8_t>(std::clamp(level, 0, kMaxLevel)), 0x00};
    o->MemStateState = kStateCommand;
    TValveChannelPoll& p = poll_[0];
    // Dated 1800 ms back, the stamp already passes Poll's 1000 ms limit, so the wait ends on the
    // first tick that finds the object done.
    p.ReadStateTime = Ctx().clock().TickMs() - kFirstPollBackMs;
    p.ReadStateStable = 0;
    p.StateInit = 1;
    return true;
}

bool TValveStateControl::ReadState() {
    TTOLKObject* o = Object(0);
    if (!model_.Online || !o || !ControlsEnabled()) return false;
    DimmRequestStateRead(*o);
    TValveChannelPoll& p = poll_[0];
    // Unlike after a command, the stamp is the present time, so Poll leaves the read pending for
    // more than 1000 ms even when the object is done earlier.
    p.ReadStateTime = Ctx().clock().TickMs();
    p.ReadStateStable = kReadRequested;
    p.StateInit = 1;
    ReloadDiagnostics();
    return true;
}

bool TValveStateControl::ReloadDiagnostics() {
    if (!model_.Online) return false;
    DimmRequestConfigRead(element_);
    return true;
}

void TValveStateControl::Poll() {
    if (!model_.Online) return;
    const uint32_t now = Ctx().clock().TickMs();
    for (int32_t n = 0; n < kChannels; ++n) {
        const TTOLKObject* o = Object(n);
        TValveChannelPoll& p = poll_[static_cast<size_t>(n)];
        if (!o || o->MemStateState != kStateDone || TickElapsed(now, p.ReadStateTime) <= kPollEveryMs) continue;
        if (p.ReadStateStable == kStable) {
            p.ReadStateTime = now;
            continue;
        }
        p.ReadStateStable = kStable;
        // Only a pending 1 drops to 0. If the user moved the bar while the answer was awaited, the
        // -1 stays and FollowLevel leaves the bar alone.
        if (p.StateInit > 0) p.StateInit = 0;
    }
}
