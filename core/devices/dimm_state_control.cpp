/*
 * Runs the manual control of dimmer channels: it queues commands on the channel objects, re-reads
 * their state until the level settles, and builds the view a dialog shows. Load comes first, then
 * Poll is called repeatedly; GroupView makes the view that FollowLevel uses to move the bar. The
 * steps are tied together by each object's MemStateState and by the channel's entry in poll_. One
 * DALI addressing at a time can run alongside, and its channel is polled by command instead of by
 * a plain read.
 */
#include "core/devices/dimm_state_control.h"

#include "core/devices/channel_state_caption.h"
#include "core/devices/dali_ac_state_text.h"
#include "core/devices/dimm_levels.h"
#include "core/devices/dimm_objects.h"
#include "core/devices/dimm_state_model.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/memory_image.h"
#include "core/model/mode_flags.h"
#include "core/model/number_format.h"
#include "core/model/object.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"

namespace {

constexpr int32_t kStateRead = 1;
constexpr int32_t kStateDone = 8;
constexpr int32_t kStateQueued = 32;
constexpr int32_t kStateCommand = 64;
constexpr int32_t kStateSent = 128;
constexpr uint8_t kCmdSetLevelV3 = 0x03;
constexpr uint8_t kCmdSetLevel = 0x21;
// Rise and decay of 2 s.
constexpr uint8_t kManualRamp = 0x33;
constexpr uint8_t kDaliCmd = 0xFE;
// The channel's gear without a short address get one: the command, its channel bits and the
// mode byte.
constexpr uint8_t kDaliAddressCmd = 0x92;
constexpr uint8_t kDaliAddressChannels = 0xB0;
constexpr uint8_t kDaliAddressMode = 0x80;
// A reply of the DALI driver is in the state (state byte 0 bit 4); byte 2 0x80..0x8F while the
// addressing runs, byte 4 its progress.
constexpr uint8_t kDaliReply = 0x10;
constexpr uint8_t kDaliRunning = 0x80;
constexpr uint32_t kPollEveryMs = 1000;
// A command is polled at once when the kernel reports it done.
constexpr uint32_t kFirstPollBackMs = 1800;
// Matching readings in a row after which a channel counts as settled and Poll stops asking for its
// state.
constexpr int32_t kStable = 2;
constexpr size_t kStateBytes = 5;
constexpr size_t kTargetStateBytes = 7;
constexpr int kColourKind = 0xC0;
constexpr int kMaxLevel = 200;
constexpr int kErrorWordByte = 10;
constexpr size_t kErrorWordMemory = 32;

std::string Text(const TTOLKObject& o, const char* key) {
    return LngText(o.Parent ? o.Parent->lngSoubor : nullptr, key);
}

int CfgKind(const TTOLKObject& o) { return o.MemConfig.empty() ? 0 : o.MemConfig[0] & 0x7F; }

}  // namespace

// A command that is queued, waiting or sent keeps its state; setting a read over it would lose the
// command.
void DimmRequestStateRead(TTOLKObject& object) {
    const int32_t s = object.MemStateState;
    if (s == kStateQueued || s == kStateCommand || s == kStateSent) return;
    object.MemStateState = kStateRead;
}

// Memory with changes or a write pending is left alone, so that a read cannot replace values not
// yet written.
void DimmRequestConfigRead(TTOLKElement& element) {
    if (element.MemConfig.State & (msChange | msToWrite | msWrite | msWriting)) return;
    element.MemConfig.State = msPresent;
}

TDimmStateControl::TDimmStateControl(IDimmStateModel& model) : model_(model) {}

// Clamps to the nearest channel, so poll_ is never indexed out of range; a wrong number therefore
// lands on the first or last entry.
size_t TDimmStateControl::Index(int32_t channel) {
    return static_cast<size_t>(channel < 0 ? 0 : channel >= kChannels ? kChannels - 1 : channel);
}

TTOLKObject* TDimmStateControl::Object(int32_t channel) const { return model_.ChannelObject(channel); }

void TDimmStateControl::Load(bool readAll) {
    DaliAdresace = -1;
    DaliAdresaceState = 0;
    DaliAdresaceIndex = 0;
    // Channels start as settled: Poll requests nothing until GoUp, ReadState or an addressing
    // restarts them.
    poll_.fill(TDimmChannelPoll{0, 0, kStable, 0});
    if (model_.StateOnline() && readAll) ReadAll(true);
}

// Gives the level a click on a label stands for. The actual-level label of a non-colour channel
// takes configuration byte 4, or 1 when the image has fewer than 6 bytes; an unknown tag gives
// 100, which is 50 %.
int32_t TDimmStateControl::LabelLevel(int32_t channel, int tag) const {
    if (tag == kTagLow) return model_.IsColour(channel) ? 1 : 0;
    if (tag == kTagHigh) return kMaxLevel;
    if (tag == kTagNew) return kRegLevel;
    if (tag != kTagActual) return 100;
    if (model_.IsColour(channel)) return 0;
    const TTOLKObject* o = Object(channel);
    return o && o->MemConfig.size() > 5 ? o->MemConfig[4] : 1;
}

bool TDimmStateControl::GoUp(int32_t channel, int32_t level) {
    TTOLKObject* o = Object(channel);
    if (!model_.StateOnline() || !o) return false;
    const uint8_t code = model_.StateDefV3() ? kCmdSetLevelV3 : kCmdSetLevel;
    // The first byte counts the bytes that follow it: 3 here, 4 in the DALI commands.
    o->CMD = {3, code, static_cast<uint8_t>(level), kManualRamp};
    o->MemStateState = kStateCommand;
    StartPolling(channel, level);
    return true;
}

void TDimmStateControl::StartPolling(int32_t channel, int32_t level) {
    TDimmChannelPoll& p = poll_[Index(channel)];
    // Dated back so that the wait in Poll is already over: started at tick 10000, the entry says
    // 8200, and 1800 ms exceeds the 1000 ms limit as soon as the object reports done.
    p.ReadStateTime = Ctx().clock().TickMs() - kFirstPollBackMs;
    p.ReadStateStable = 0;
    // The commanded level counts as the last reading. After GoUp to 120, two readings of 120
    // settle the channel; a different one, as during a ramp, starts the count again.
    p.ReadStateLastLevel = level;
    p.StateInit = 1;
}

bool TDimmStateControl::ReadState(int32_t channel) {
    TTOLKObject* o = Object(channel);
    if (!model_.StateOnline() || !o) return false;
    // A manual read of the channel being addressed ends the tracking of its addressing, and Poll
    // goes back to plain reads.
    if (DaliAdresace == channel) DaliAdresace = -1;
    DimmRequestStateRead(*o);
    TDimmChannelPoll& p = poll_[Index(channel)];
    p.ReadStateTime = Ctx().clock().TickMs();
    // Starts one step ahead of a command: a single reading equal to the last known level settles
    // the channel, while a changed level needs two more that match it.
    p.ReadStateStable = 1;
    p.StateInit = 1;
    return true;
}

void TDimmStateControl::ReadAll(bool controller) {
    if (!model_.StateOnline()) return;
    for (int32_t n = 0; n < kChannels; ++n)
        if (ControlsEnabled(n)) ReadState(n);
    if (TTOLKObject* ac = model_.DaliControllerObject(); controller && ac) DimmRequestStateRead(*ac);
}

// Poll only turns a positive StateInit into 0, so -1 keeps FollowLevel from pulling the bar away
// from the user until the next command or read.
void TDimmStateControl::UserMovedBar(int32_t channel) { poll_[Index(channel)].StateInit = -1; }

bool TDimmStateControl::DaliAdresaButtonClick(int32_t channel) {
    TTOLKObject* o = Object(channel);
    // Refused while another addressing is tracked. The range check also matters for the shift
    // below, as Index would clamp a wrong channel but the command would not.
    if (!model_.StateOnline() || !o || channel < 0 || channel >= kChannels || DaliAdresace >= 0) return false;
    TTOLKElement& e = *model_.StateElement();
    const LanguageDocument* lng = e.lngSoubor;
    const std::string caption = model_.DaliAskCaption();
    // The device-model placeholder of the question names the device being addressed.
    const std::string question =
        StrReplace(LngText(lng, "Dimm/Config/D2DaliAsk"), kDimmDaliAskDevice, e.Nazev(63, false, false, false), true);
    IMessagePort& port = Ctx().messagePort();
    if (port.ShowMessage(MessageRequestFromFlags(question, caption, MB_YESNOCANCEL | MB_ICONQUESTION)) != mrYes)
        return false;
    // The channel is one bit in the low half of the byte: channel 1 gives 0xB0 | 0x02 = 0xB2.
    o->CMD = {4, kDaliCmd, kDaliAddressCmd, static_cast<uint8_t>(kDaliAddressChannels | (1u << channel)),
              kDaliAddressMode};
    o->MemStateState = kStateCommand;
    DaliAdresace = channel;
    // Zero means that no progress has been seen yet; DaliAdresaceProgress relies on it to
    // recognise the end.
    DaliAdresaceState = 0;
    StartPolling(channel, 0);
    if (model_.DaliControllerObject()) {
        const std::string warning = StrReplace(LngText(lng, "Dimm/Config/D2DaliAsk2"), "%n",
                                               "\n>>>> " + LngText(lng, "Dimm/Config/D2SearchBtn") + " <<<<", true);
        // Comes after the command is set, so this message only informs and cannot cancel the
        // addressing.
        port.ShowMessage(MessageRequestFromFlags(warning, caption, MB_OK | MB_ICONWARNING));
    }
    return true;
}

// Follows the addressing through the driver's replies. With byte 2 at 0x85 and byte 4 at 0x20 the
// progress becomes 0x20; a later reply outside 0x80..0x8F then ends it. Such a reply before any
// non-zero progress is ignored, since the addressing may not have begun.
void TDimmStateControl::DaliAdresaceProgress() {
    const TTOLKObject* o = DaliAdresace >= 0 ? Object(DaliAdresace) : nullptr;
    if (!o || o->MemStateState != kStateDone || o->MemState.size() < kStateBytes) return;
    const std::vector<uint8_t>& s = o->MemState;
    if (!(s[0] & kDaliReply)) return;
    if ((s[2] & 0xF0) == kDaliRunning) {
        DaliAdresaceState = s[4];
    } else if (DaliAdresaceState != 0) {
        DaliAdresace = -1;
    }
}

void TDimmStateControl::Poll() {
    if (!model_.StateOnline()) return;
    // Must run before the loop: it needs the object in the done state, which the loop replaces by
    // the next command.
    DaliAdresaceProgress();
    const uint32_t now = Ctx().clock().TickMs();
    for (int32_t n = 0; n < kChannels; ++n) {
        TTOLKObject* o = Object(n);
        TDimmChannelPoll& p = poll_[Index(n)];
        if (!o || o->MemStateState != kStateDone || TickElapsed(now, p.ReadStateTime) <= kPollEveryMs) continue;
        // Renewed for settled channels too, which then leave the loop without a request.
        p.ReadStateTime = now;
        if (p.ReadStateStable >= kStable) continue;
        const int32_t level = o->MemState.size() > 1 ? o->MemState[1] : 0;
        if (level == p.ReadStateLastLevel) {
            ++p.ReadStateStable;
        } else {
            p.ReadStateLastLevel = level;
            p.ReadStateStable = 0;
        }
        // Not settled yet, so another reading is needed. Setting the state away from done also
        // keeps this channel out of the loop until the answer arrives.
        if (p.ReadStateStable < kStable) {
            if (DaliAdresace == n) {
                // The counter's low four bits go into the command, running 0 to 15 and round
                // again.
                ++DaliAdresaceIndex;
                o->CMD = {4, kDaliCmd, static_cast<uint8_t>(DaliAdresaceIndex & 0x0F), 0, 0};
                o->MemStateState = kStateCommand;
                // Keeps the count from reaching kStable, so polling goes on for as long as the
                // addressing is tracked.
                p.ReadStateStable = 0;
            } else {
                o->MemStateState = kStateRead;
            }
        } else if (p.StateInit > 0) {
            // Settled after a command or read: 0 lets FollowLevel hand out the level once. A bar
            // moved by the user (-1) stays as it is.
            p.StateInit = 0;
        }
    }
}

bool TDimmStateControl::ControlsEnabled(int32_t channel) const {
    const TTOLKObject* o = Object(channel);
    // Needs bit 7 of configuration byte 1; an image under 3 bytes counts as not enabled.
    return model_.StateOnline() && o && o->MemConfig.size() >= 3 && (o->MemConfig[1] & 0x80);
}

bool TDimmStateControl::DaliAdresaButtonEnabled(int32_t channel) const {
    return ControlsEnabled(channel) && model_.Enabled(channel) && DaliAdresace < 0;
}

std::string TDimmStateControl::DaliAdresaButtonHint(int32_t channel, const std::string& idle) const {
    if (!DaliAdresaceRunning(channel)) return idle;
    // Progress as two hex digits: 26 shows as "1A".
    return IntToHexStrAnsi(static_cast<uint32_t>(DaliAdresaceState) & 0xFF, 2);
}

std::string TDimmStateControl::GroupCaption(int32_t channel, bool allChannels) const {
    const TTOLKElement* e = model_.StateElement();
    const LanguageDocument* lng = e ? e->lngSoubor : nullptr;
    if (!allChannels) return LngText(lng, "Config/StateControl");
    return ChannelStateCaption(lng, channel, model_.ChannelName(channel));
}

// Gives the settled level a single time and then sets -1, so later views do not move the bar until
// a new command or read. Without a usable state the chance is kept for a later call.
std::optional<int32_t> TDimmStateControl::FollowLevel(int32_t channel, const TDimmStateGroupView& view) {
    TDimmChannelPoll& p = poll_[Index(channel)];
    if (view.Skipped || !view.HasState || p.StateInit != 0) return std::nullopt;
    p.StateInit = -1;
    return view.Level;
}

TDimmStateGroupView TDimmStateControl::GroupView(int32_t channel, int barPosition, bool diagOpen, bool debug) const {
    TDimmStateGroupView v;
    const TTOLKObject* o = Object(channel);
    if (!o) return v;
    v.Skipped = false;
    v.Colour = model_.IsColour(channel);
    v.ActualCaption = Text(*o, v.Colour ? "Dimm/State/ActualColor" : "Dimm/State/ActualLevel");
    v.LowText = v.Colour ? LevelToText(1, kColourKind) : "0 %";
    v.HighText = v.Colour ? LevelToText(kMaxLevel, kColourKind) : "100 %";
    v.Unit = v.Colour ? "K" : "%";

    // The first generation's DALI channels use bit 7 of byte 2 for their curve, not for colour.
    if (!model_.FirstGeneration() && DimmObjIsColor(o)) {
        const int stored = o->MemConfig[2] & 0xC0;
        // The stored colour mode counts only while the model's shadow copy agrees; otherwise -1
        // blanks the value text below.
        v.ColourKind = stored == model_.ShadowColourMode(channel) ? stored : -1;
    }
    const std::vector<uint8_t>& s = o->MemState;
    if (debug) {
        v.DebugCaption = std::to_string(channel) + " DBG-STATE: ";
        for (const uint8_t b : s) v.DebugCaption += ByteToHex2(b) + " ";
    }
    // A state image not taken from the device (a project file's, a device row's) says nothing of
    // the channel now: it shows as not read, never as a status.
    v.HasState = s.size() >= kStateBytes && o->StateTaken();
    if (!v.HasState) {
        v.ValueText = "? %";
        v.StatusText = "?";
    } else {
        // The order matters: LevelText needs Level and ColourKind. It is called even when its text
        // is dropped, because it also sets Selection.
        v.Level = DimmObjActLevel(o);
        const std::string text = LevelText(*o, v);
        v.ValueText = v.ColourKind == -1 ? std::string() : text;
        StatusView(*o, barPosition, diagOpen, v);
    }
    v.ControlsEnabled = ControlsEnabled(channel);
    return v;
}

std::string TDimmStateControl::LevelText(const TTOLKObject& o, TDimmStateGroupView& v) const {
    // Default selection; the branch with a target level below replaces it.
    v.Selection = v.Level;
    // Half percent with one decimal, also for the levels above 100 %.
    if (model_.FirstGeneration()) return FloatToStrFixed(v.Level * 0.5, 15, 1) + " %";
    const std::vector<uint8_t>& s = o.MemState;
    std::string text = LevelToText(v.Level, v.ColourKind);
    if (model_.StateDefV3() && s.size() >= kTargetStateBytes) {
        // Byte 6 is the target level and byte 5 decides how it is shown: after " << " when it
        // equals kRegLevel, else in brackets. The selection follows the target, not the level
        // reached so far.
        const int target = s[6];
        text += s[5] == kRegLevel ? " << " + LevelToText(target, v.ColourKind)
                                  : " (" + LevelToText(target, v.ColourKind) + ")";
        v.Selection = target;
    } else if (BetaFcnOn()) {
        // Flags 3 ask for both the percent text and the output voltage.
        text = DimmLevelVoltText(v.Level, DimmObjKind(&o, 3));
    }
    return text;
}

// Fills the status part by the channel's configuration kind; a kind other than 3, 4 or 5 leaves
// the view's defaults. The caller has checked that the state holds at least 5 bytes.
void TDimmStateControl::StatusView(const TTOLKObject& o, int barPosition, bool diagOpen,
                                   TDimmStateGroupView& v) const {
    const std::vector<uint8_t>& s = o.MemState;
    const uint8_t status = s[0] & 0x0F;
    switch (CfgKind(o)) {
    case 3: {
        std::string text = DimmIdentStatusText(&o);
        // Flag 2 alone gives the voltage without the percent text, and for the bar's position, so
        // it previews the level being chosen.
        if (text.empty() && BetaFcnOn() && !model_.FirstGeneration()) text = DimmLevelVoltText(barPosition, DimmObjKind(&o, 2));
        v.StatusVisible = !text.empty();
        v.StatusText = text;
        v.StatusColour = TDimmStatusColour::Window;
        break;
    }
    case 4:
        // The DALI addressing shows its progress here first.
        v.StatusVisible = true;
        v.StatusText = DimmChStatusText(status, &o);
        // A colour channel with status 0 shows the bar's percentage instead of a status caption.
        // Otherwise statuses 0 and 1 are highlighted and those from 2 up take the error colour.
        if (v.ColourKind >= 1 && status == 0) {
            v.StatusText += "         (" + LevelToPercentText(barPosition) + ")";
            v.StatusColour = TDimmStatusColour::Window;
        } else {
            v.StatusCaptionVisible = true;
            v.StatusColour = status > 1 ? TDimmStatusColour::Error : TDimmStatusColour::Highlight;
        }
        break;
    case 5: {
        v.StatusVisible = v.StatusCaptionVisible = true;
        std::string text;
        // Bit 3 is tested first, so the comparisons below only meet statuses 0 to 7.
        if (s[0] & 0x08) {
            text = Text(o, "Dimm/State/StatusErr");
        } else if (status == 0) {
            text = Text(o, "Dimm/State/StatusOK");
            // A 24-bit count, high byte first, shown in tenths rounded down plus one: 25 gives 25
            // / 10 + 1 = 3 s. Zero shows no timer.
            const uint32_t timer = (static_cast<uint32_t>(s[2]) << 16) | (static_cast<uint32_t>(s[3]) << 8) | s[4];
            if (diagOpen && timer > 0) text += " (Timer: " + std::to_string(timer / 10 + 1) + " s)";
        } else if (status == 1) {
            text = Text(o, "Dimm/State/StatusRun");
        } else if (status == 2) {
            text = Text(o, "Dimm/State/StatusErrD32");
        } else if (status == 3) {
            text = Text(o, "Dimm/State/StatusErr");
            const std::vector<uint8_t>& mem = model_.StateElement()->MemConfig.Mem;
            if (mem.size() >= kErrorWordMemory) {
                // Low byte first: memory byte 10, then byte 11.
                const uint32_t word = mem[kErrorWordByte] | (static_cast<uint32_t>(mem[kErrorWordByte + 1]) << 8);
                text += " (" + IntToHexStrAnsi(word, 4);
                // Bit 15 must be set together with the cause bit: 0x8010 adds this text, 0x0010
                // adds none, and 0x8013 adds both this and the next one.
                if ((word & 0x8010) == 0x8010) text += "," + Text(o, "Dimm/State/StatusErrD334");
                if ((word & 0x8002) == 0x8002 || (word & 0x8001) == 0x8001)
                    text += "," + Text(o, "Dimm/State/StatusErrD32");
                text += ")";
            }
        } else if (status == 7) {
            text = DimmIdentStatusText(&o);
        } else {
            text = Text(o, "Dimm/State/StatusErr");
        }
        v.StatusText = text;
        v.StatusColour = (s[0] & 0x02) ? TDimmStatusColour::Error : TDimmStatusColour::Highlight;
        v.ControllerDiag = true;
        break;
    }
    default:
        break;
    }
}
