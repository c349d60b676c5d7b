/*
 * Edits the pulse width and delay of the relay's channels on copies of their configuration, and
 * follows the output state while online. Load copies the bytes into Channels, the edit and spin
 * handlers change those copies, and Write puts changed ones back and marks them for sending. State
 * reading works by requests: a handler sets an object's MemStateState, and StateGrafikaTimerTimer
 * looks at the finished reading and asks again until the level settles. Load must come first,
 * because it sets the limits, firmware number and channel copies that the other methods use.
 */
#include "core/devices/actors/rpulse_setup_model.h"

#include <algorithm>

#include "core/devices/actors/element_rpulse.h"
#include "core/devices/object_state_follow.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/memory_image.h"
#include "core/model/number_format.h"
#include "core/model/object.h"
#include "core/model/time_codes.h"
#include "core/platform/clock.h"
#include "core/setup/link_editor_times.h"

namespace {

constexpr size_t kDiagnosticMinBytes = 16;
// Command states the session kernel has yet to send, and memory states it has yet to write.
constexpr int32_t kObjStateCmdSending = 128;
constexpr int32_t kMemWriteRq = 0x20;

// True while a command is queued but not yet sent; a read request must not overwrite such a state.
bool Pending(int32_t state) { return state == kObjStateCmdPending || state == kObjStateCmdSending; }
bool WritePending(int32_t state) { return state == msChange || state == kMemWriteRq; }

// The index is compared again so that only an object with exactly this number is returned;
// otherwise the result is null.
TTOLKObject* Channel(TTOLKElement& Prvek, int ch) {
    TTOLKObject* o = Prvek.ObjectOfIndex(ch);
    return o && o->Index == ch ? o : nullptr;
}

// Only a lost session or one in the active menu is set to off; other session states stay as they
// are.
void ResetLostSession(TTOLKElement& Prvek) {
    if (Prvek.CMDIState == stCMDILost || Prvek.CMDIState == stCMDIActiveMenu) Prvek.CMDIState = stCMDIOff;
}

std::string Fixed1(double value) { return FloatToStrFixed(value, 15, 1); }

// Joins two bytes, high one first, and takes the sign from the top bit: 0xFF, 0x9C gives -100,
// shown as -10.0 V by the voltage lines. The caller must ensure that at + 1 is within the memory.
int32_t Signed16(const std::vector<uint8_t>& m, size_t at) {
    return static_cast<int16_t>(static_cast<uint16_t>((m[at] << 8) | m[at + 1]));
}

}  // namespace

// The width is stored in a single byte, so a longer limit from the device is cut to what that byte
// holds.
int32_t TRPulseSetupModel::MaxPulseWidth(const TTOLKElement* Prvek) {
    return std::min(PulseMaxTime(Prvek), kMaxByte);
}

// Returns no lines for a memory too short to hold the highest byte read, 15. Lines start as "?",
// so one that a firmware branch does not fill still has a text.
std::vector<std::string> TRPulseSetupModel::DiagnosticLines(const std::vector<uint8_t>& m, int32_t FWVer) {
    if (m.size() < kDiagnosticMinBytes) return {};
    std::vector<std::string> lines(kDiagnosticLines, "?");
    const auto s8 = [&m](size_t at) { return std::to_string(static_cast<int8_t>(m[at])); };
    const auto volts = [&m](size_t at) { return Fixed1(Signed16(m, at) * 0.1) + " V"; };
    lines[0] = "Diagnosticka data:";
    lines[1] = "HWMaxTime = " + Fixed1(((m[0] << 16) | (m[1] << 8) | m[2]) * 0.1) + " s";
    lines[2] = "T =" + s8(3) + " °C";
    lines[3] = "Tmax =" + s8(4) + " °C";
    lines[4] = "Tmin =" + s8(5) + " °C";
    lines[5] = "U = " + volts(6);
    lines[6] = "Umax = " + volts(8);
    lines[7] = "Umin = " + volts(10);
    // Bytes 12 to 15 depend on the firmware: four separate values before kNewFirmware, a signed
    // voltage and a 16-bit converter reading from it on. A reading of 1024 is shown as 0x400 and
    // 1024 * 3.3 / 4096, about 0.8 V.
    if (FWVer < kNewFirmware) {
        static constexpr const char* kRes[] = {"ResC = ", "ResD = ", "ResE = ", "ResF = "};
        for (size_t i = 0; i < 4; ++i) lines[8 + i] = kRes[i] + std::string("0x") + IntToHexStrAnsi(m[12 + i], 2);
    } else {
        const uint32_t adc = (m[14] << 8) | m[15];
        lines[8] = "Ufw116 = " + volts(12);
        lines[10] = "ADCfw116 = " + std::to_string(adc);
        lines[11] = " (0x" + IntToHexStrAnsi(adc, 3) + ") >> " + Fixed1(adc * 3.3 / 4096) + " V";
    }
    return lines;
}

// Returns false and leaves tenths untouched when the text is no time. The range is not checked
// here; TakePulseTime does that.
bool TRPulseSetupModel::ReadTenths(std::string_view text, int64_t& tenths) {
    TTypedSeconds typed;
    if (!ReadTypedSeconds(text, typed)) return false;
    // Smallest count c with typed - c * 0.1 s <= 0.04 s; digits dropped below a nanosecond
    // only make the typed time longer.
    constexpr int64_t unit = TTypedSeconds::kNanosPerTenth;
    // With this slack 1.24 s leaves 1.20 s and gives 12, while 1.25 s leaves 1.21 s and rounds up
    // to 13.
    constexpr int64_t slack = 40'000'000;
    // Dropped digits add one nanosecond, so a time just above 1.24 s gives 13 instead of 12.
    const int64_t over = typed.Nanos - slack - (typed.Exact ? 0 : -1);
    // Division truncates towards zero, so each sign needs its own form to round up: 0.03 s leaves
    // -0.01 s and gives 0.
    tenths = over <= 0 ? -((-over) / unit) : (over + unit - 1) / unit;
    return true;
}

// Starts the dialog afresh from the element. The firmware is refreshed before FWVer and the width
// limit are taken, and the polling state is reset before ReadAllStateButtonClick sets it for the
// first online reading.
void TRPulseSetupModel::Load(TTOLKElement& Prvek, bool nOnline, uint32_t now) {
    Online = nOnline;
    Prvek.GetFWParams(true);
    FWVer = Prvek.FWVer;
    PulseWidthMax = MaxPulseWidth(&Prvek);
    Channels = {};
    for (int ch = 0; ch < kChannels; ++ch) {
        TRPulseSetupChannel& c = Channels[static_cast<size_t>(ch)];
        c.Name = Prvek.Nazev(ch, false, false, false);
        const TTOLKObject* o = Channel(Prvek, ch);
        if (!o) continue;
        c.Exists = true;
        // The real length is kept beside the fixed-size copy, so that Write does not touch bytes
        // the device did not have.
        c.CfgLength = static_cast<int32_t>(o->MemConfig.size());
        std::copy_n(o->MemConfig.begin(), std::min<size_t>(o->MemConfig.size(), c.Cfg.size()), c.Cfg.begin());
    }
    Page = TActorDevicePage();
    Page.Load(Prvek);
    for (TRPulseSetupChannel& c : Channels) {
        c.ChangeObjConfig = false;
        c.StateInit = 0;
        c.ReadStateTime = 0;
        // A count of 2 means settled, so the timer requests nothing until a read or a test lowers
        // it.
        c.ReadStateStable = 2;
    }
    ShowPulseState(Prvek);
    if (Online) ReadAllStateButtonClick(Prvek, now);
}

void TRPulseSetupModel::EditChange() {
    // A channel counts as changed when a time read changes its value (ReadPulseTimes), not at the
    // first key: a text put back as it was, or one that cannot be read, changes nothing.
}

std::string TRPulseSetupModel::WidthText(int ch) const {
    return SecondsToTimeText(Channels[static_cast<size_t>(ch)].Width() * 0.1, 1, false);
}

std::string TRPulseSetupModel::DelayText(int ch) const {
    return SecondsToTimeText(Channels[static_cast<size_t>(ch)].Delay() * 0.1, 1, false);
}

std::array<TTypedOutcome, 4> TRPulseSetupModel::ReadPulseTimes(const std::array<std::string, 4>& texts) {
    std::array<TTypedOutcome, 4> read;
    // The texts come in the order width, delay for channel 0, then the same for channel 1. One
    // that cannot be read does not stop the rest.
    for (size_t i = 0; i < texts.size(); ++i) read[i] = TakePulseTime(static_cast<int>(i / 2), i % 2 == 0, texts[i]);
    return read;
}

// An unreadable text leaves the stored byte and the change flag alone. A count outside the range
// is stored at the nearest limit and reported: with a longest pulse of 100, a typed 12 s is 120
// and becomes 100.
TTypedOutcome TRPulseSetupModel::TakePulseTime(int ch, bool width, std::string_view typed) {
    const auto text = [](int32_t tenths) { return SecondsToTimeText(tenths * 0.1, 1, false); };
    TRPulseSetupChannel& c = Channels[static_cast<size_t>(ch)];
    int64_t tenths = 0;
    if (!ReadTenths(typed, tenths)) return TypedNotRead(typed, true);
    const int32_t max = width ? std::min(PulseWidthMax, kMaxByte) : kMaxByte;
    // A device that tells no longest pulse leaves its width at that.
    const int32_t min = width ? std::min(1, max) : 0;
    const TFittedCount fitted = FitTypedCount(tenths, min, max);
    uint8_t& stored = c.Cfg[width ? kWidthByte : kDelayByte];
    // Compared before storing, so typing the same value again does not mark the channel. The flag
    // is not cleared when an older value returns; Write compares the bytes for that.
    if (stored != static_cast<uint8_t>(fitted.Count)) c.ChangeObjConfig = true;
    stored = static_cast<uint8_t>(fitted.Count);
    if (!fitted.Kept) return {};
    return TypedKept(typed, text(min), text(max), text(static_cast<int32_t>(fitted.Count)));
}

void TRPulseSetupModel::WidthSpin(int ch, bool up) {
    TRPulseSetupChannel& c = Channels[static_cast<size_t>(ch)];
    const int32_t w = c.Width();
    // The lower bound is applied last, so the width is at least 1 even with a limit of 0. A loaded
    // width of 200 with a limit of 100 goes to 100 in either direction.
    const int32_t next = up ? std::max(std::min(w + 1, PulseWidthMax), 1) : std::max(1, std::min(w - 1, PulseWidthMax));
    c.Cfg[kWidthByte] = static_cast<uint8_t>(std::min(next, kMaxByte));
    c.ChangeObjConfig = true;
}

void TRPulseSetupModel::DelaySpin(int ch, bool up) {
    TRPulseSetupChannel& c = Channels[static_cast<size_t>(ch)];
    // Clamping before the cast keeps a step down from 0 at 0 instead of wrapping to 255.
    c.Cfg[kDelayByte] = static_cast<uint8_t>(std::clamp(c.Delay() + (up ? 1 : -1), 0, kMaxByte));
    c.ChangeObjConfig = true;
}

// Built from the edited copies, so a test uses the shown values before they are written to the
// element.
std::vector<uint8_t> TRPulseSetupModel::TestFrame(int ch) const {
    const TRPulseSetupChannel& c = Channels[static_cast<size_t>(ch)];
    return {6, kTestCommand, 0, 0, static_cast<uint8_t>(c.Width()), 0, static_cast<uint8_t>(c.Delay())};
}

// Ignored offline, for a channel number out of range or for one without an object. The command is
// stored before the state announces it as pending.
void TRPulseSetupModel::TestBtnClick(TTOLKElement& Prvek, int ch, uint32_t now) {
    if (!Online || ch < 0 || ch >= kChannels) return;
    TTOLKObject* o = Channel(Prvek, ch);
    if (!o) return;
    TRPulseSetupChannel& c = Channels[static_cast<size_t>(ch)];
    o->CMD = TestFrame(ch);
    o->MemStateState = kObjStateCmdPending;
    // The first reading after the pulse is evaluated as soon as it arrives.
    c.ReadStateTime = now - kTestBackdateMs;
    // From 0 the level must match the last one in two successive readings before polling ends;
    // ReadAllStateButtonClick starts at 1 and needs one match.
    c.ReadStateStable = 0;
    c.StateInit = 1;
    ResetLostSession(Prvek);
}

void TRPulseSetupModel::ReadAllStateButtonClick(TTOLKElement& Prvek, uint32_t now) {
    if (!Online) return;
    for (TTOLKObject* o = Prvek.Objects.get(); o; o = o->Next()) {
        // A queued command (a test pulse) would be dropped by a read request: it is read after it.
        if (Pending(o->MemStateState)) continue;
        o->MemStateState = kObjStateReadRq;
        // Objects beyond the edited channels are still asked for their state but have no polling
        // fields to set.
        if (o->Index < 0 || o->Index >= kChannels) continue;
        TRPulseSetupChannel& c = Channels[static_cast<size_t>(o->Index)];
        c.ReadStateTime = now;
        c.ReadStateStable = 1;
        c.StateInit = 1;
    }
    // Fresh diagnostic values, unless a write of the memory is still to go.
    if (!WritePending(Prvek.MemConfig.State)) Prvek.MemConfig.State = kObjStateReadRq;
    ResetLostSession(Prvek);
}

void TRPulseSetupModel::ShowPulseState(TTOLKElement& Prvek) {
    for (int ch = 0; ch < kChannels; ++ch) {
        const TTOLKObject* o = Channel(Prvek, ch);
        TRPulseSetupChannel& c = Channels[static_cast<size_t>(ch)];
        // A state image not taken from the device says nothing of the output now.
        c.StateKnown = o && o->StateTaken();
        // StateKnown is tested first because it also guards against a missing object. A state
        // image under four bytes counts as off.
        c.StateOn = c.StateKnown && o->MemState.size() >= 4 && (o->MemState[0] & 1) != 0;
    }
    // A memory that is too short leaves the earlier diagnostic lines in place.
    if (DiagnosticsShown && Prvek.MemConfig.Mem.size() >= kDiagnosticMinBytes)
        Diagnostics = DiagnosticLines(Prvek.MemConfig.Mem, FWVer);
}

void TRPulseSetupModel::StateGrafikaTimerTimer(TTOLKElement& Prvek, uint32_t now) {
    ShowPulseState(Prvek);
    if (!Online) return;
    for (int ch = 0; ch < kChannels; ++ch) {
        TTOLKObject* o = Channel(Prvek, ch);
        TRPulseSetupChannel& c = Channels[static_cast<size_t>(ch)];
        // Only a finished reading older than kReadStateMs is evaluated, which also spaces out the
        // repeated requests.
        if (!o || o->MemStateState != kObjStateRead || TickElapsed(now, c.ReadStateTime) <= kReadStateMs) continue;
        c.ReadStateTime = now;
        if (c.ReadStateStable > 1) continue;
        const int32_t level = o->MemState.size() > 1 ? o->MemState[1] : 0;
        // Starting from count 0 and last level 0, readings 5, 5, 5 give counts 0, 1, 2, so the
        // third ends the polling. A differing level starts the count again.
        if (level == c.ReadStateLastLevel) {
            ++c.ReadStateStable;
        } else {
            c.ReadStateLastLevel = level;
            c.ReadStateStable = 0;
        }
        if (c.ReadStateStable < 2) o->MemStateState = kObjStateReadRq;
        else c.StateInit = 0;
    }
}

void TRPulseSetupModel::Write(TTOLKElement& Prvek) const {
    if (Page.ChangeLabels)
        for (int ch = 0; ch < kChannels; ++ch)
            if (Channel(Prvek, ch))
                Prvek.NastavNazev(ch, Channels[static_cast<size_t>(ch)].Name);
    for (int ch = 0; ch < kChannels; ++ch) {
        TTOLKObject* o = Channel(Prvek, ch);
        const TRPulseSetupChannel& c = Channels[static_cast<size_t>(ch)];
        if (!o || !c.ChangeObjConfig) continue;
        // The shortest of the three lengths bounds both the comparison and the copy, so a short
        // configuration is neither overrun nor lengthened.
        const size_t n = std::min({o->MemConfig.size(), c.Cfg.size(), static_cast<size_t>(std::max(c.CfgLength, 0))});
        // Values changed and changed back leave the channel as the device holds it.
        if (std::equal(c.Cfg.begin(), c.Cfg.begin() + static_cast<std::ptrdiff_t>(n), o->MemConfig.begin())) continue;
        std::copy_n(c.Cfg.begin(), n, o->MemConfig.begin());
        // Marks the configuration as changed only after its bytes are in place; unchanged channels
        // keep their state.
        o->MemConfigState = msChange;
    }
    Page.Write(Prvek);
}
