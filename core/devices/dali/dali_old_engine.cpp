// The older DALI dialog's step engine: the step, the driver's reply, the word sent, the watchdog,
// the progress bar and the debug line.
#include "core/devices/dali/dali_old_engine.h"

#include <cstdlib>

#include "core/devices/dali/dali_lamp.h"
#include "core/devices/dali/dali_old_channels.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/object.h"
#include "core/model/program_context.h"

namespace {
constexpr double kErrorStateMs = 30000;
constexpr double kCmdErrorMs = 120000;
constexpr int32_t kHoldIdleMs = 1000;
constexpr int32_t kHoldBusyMs = 5000;
// Below this second firmware version the session kernel sends an application extended
// configuration frame (commands 224..235) twice, the second time under the next sequence.
constexpr int32_t kFW2VerRepeatLimit = 0x202;
constexpr uint32_t kIdleWord = 0x410000;
constexpr int32_t kQueryDeviceType = 153;
constexpr int32_t kSavePersistent = 34;
constexpr int32_t kQueryGroups0_7 = 192;
constexpr int32_t kQueryGroups8_15 = 193;
constexpr int32_t kStatusAnswer = 32;
constexpr int32_t kStatusNoAnswer = 16;
constexpr int32_t kStatusError = 0xC0;
constexpr int32_t kValueFlags = 0xFF0000;
constexpr int32_t kReadRequested = 1;
constexpr int32_t kStateRead = 8;

std::string HexPairs(const std::vector<uint8_t>& bytes, size_t count) {
    std::string text;
    for (size_t i = 0; i < count && i < bytes.size(); ++i) text += ByteToHex2(bytes[i]) + " ";
    return text;
}

bool OtherObjectBusy(const TTOLKObject& o) {
    // A queued or sent command is never overwritten by a read request.
    return o.MemStateState == 32 || o.MemStateState == 64 || o.MemStateState == 128;
}
}  // namespace

// Both times start at now, so the watchdog counts silence from the opening of the engine and not
// from zero.
TDaliOldEngine::TDaliOldEngine(TTOLKElement* nPrvek, bool nOnline) : Prvek(nPrvek), Online(nOnline) {
    LastRxTime = errorCountFrom_ = Ctx().clock().Now();
    ResetAll();
    LoadFromCache();
}

TTOLKObject* TDaliOldEngine::FirstObject() const { return Prvek ? Prvek->Objects.get() : nullptr; }

// A step may send only when the first object's state has been read, its command is empty and no
// repeated question is due. Otherwise the new word would replace one still on its way.
bool TDaliOldEngine::Ready() const {
    const TTOLKObject* o = FirstObject();
    return o && o->MemStateState == 8 && o->CMD.empty() && !askAgain_;
}

void TDaliOldEngine::Log(const std::string& text) const {
    if (OnLog) OnLog(text);
}

void TDaliOldEngine::LampsChanged() const {
    if (OnLampsChanged) OnLampsChanged();
}

// Runs until the first object's state has been read once; stateKnown_ then turns it off for good.
void TDaliOldEngine::AwaitFirstObjectState() {
    TTOLKObject* o = FirstObject();
    if (stateKnown_ || !Online || !o) return;
    if (o->MemStateState == kStateRead) {
        stateKnown_ = true;
        return;
    }
    // An object whose state was never read nor asked for would keep the engine waiting for ever.
    if (o->MemStateState == 0) o->MemStateState = kReadRequested;
    ShowProgress(0, 0, LngText(nullptr, "DALIConfig/ReadingDriverState"), 100);
}

// One tick takes the reply, lets the current state choose at most one word and sends it. The reply
// comes first so that the step sees its result in the same tick. States that wait for a frame's
// answer test the status, the others test Ready.
void TDaliOldEngine::AutomatTimerTimer() {
    TakeReply();
    AwaitFirstObjectState();
    wordKind_ = 0;
    const bool ready = Ready();
    const bool answered = DaliCmd.status > 0;
    switch (AState) {
    case kIdle:
        if (ready) StepIdle();
        break;
    case kScan:
        if (ready) StepScan();
        break;
    case kScanGroups0:
        if (answered) StepScanGroups0();
        break;
    case kScanGroups1:
        if (answered) StepScanGroups1();
        break;
    case kSearchStart:
        if (ready) StepSearchStart();
        break;
    case kSearch:
        if (ready) StepSearch();
        break;
    case kSearchGroups0:
        if (answered) {
            AState = kSearchGroups1;
            Frame(SearchSHORT, kQueryGroups8_15);
        }
        break;
    case kSearchGroups1:
        if (answered) StepSearchGroups1();
        break;
    case kSingleCmd:
        if (ready) StepSingleCmd();
        break;
    default:
        if (!ready) break;
        if (AState >= kSaveStart && AState <= kSaveStart + 255) StepSavePerVar();
        else if (AState >= kGroupWrite && AState < kLampValues) StepGroupWrite();
        else if (AState >= kLampValues && AState <= 0x5FFFF) StepLampValues();
        break;
    }
    const TTOLKObject* o = FirstObject();
    // A repeated question gives way to a word the step has just chosen. It carries the bare
    // sequence without bit 5, so it asks about the last frame and does not send a new one.
    if (askAgain_ && wordKind_ == 0 && o && o->MemStateState == 8 && o->CMD.empty()) {
        askAgain_ = false;
        wordKind_ = 1;
        word_ = {DaliCmd.seq, 0, 0};
    }
    Send();
    if (Online) Watchdog();
    if (OnStepDone) OnStepDone(DebugText());
}

void TDaliOldEngine::TakeReply() {
    TTOLKObject* o = FirstObject();
    if (!o || o->MemSlaveState.empty()) return;
    // The reply is copied and cleared at once, so each one is evaluated a single time.
    const std::vector<uint8_t> r = o->MemSlaveState;
    o->MemSlaveState.clear();
    if (r.size() < 3) {
        Log("Short reply: " + HexPairs(r, r.size()));
        return;
    }
    LastRxTime = Ctx().clock().Now();
    LastRxSlaveState = HexPairs(r, 3);
    if (LogCommands) Log("Reply: " + LastRxSlaveState);
    const int32_t r0 = r[0], r1 = r[1], r2 = r[2];
    if (r0 >= 0x40 && r0 <= 0x7F) {
        // Replies 0x40 to 0x7F report the search: 0x45 is kept as 0xC5. Index and short address
        // are taken over only while scanning or searching, so that a late report does not disturb
        // another state.
        SearchAState = r0 | 0xC0;
        if (AState == kScan || AState == kSearch) {
            SearchINDEX = r1;
            SearchSHORT = r2;
        }
    } else if (r0 <= 0x3F && (r0 & 0x1F) == DaliCmd.seq) {
        if (r0 <= 0x1F) TakeFrameReply(r1, r2);
        else askAgain_ = true;
    } else if (r0 >= 0xA0 && r0 <= 0xBF) {
        SearchAState = 0;
    } else {
        Log("Reply ignored: " + LastRxSlaveState);
    }
}

// Files the result under the lamp or group the frame was addressed to. An answer or a missing
// answer replaces the value and its flags, while an error keeps the old data byte and changes only
// the flags. Any other status leaves the value alone.
void TDaliOldEngine::TakeFrameReply(int32_t status, int32_t data) {
    DaliCmd.status = status;
    DaliCmd.data = data;
    const int32_t record = RecordOfAddressByte(DaliCmd.addr);
    if (record < 0 || DaliCmd.cmd < 0 || DaliCmd.cmd > 255) return;  // special commands store nothing
    TDaliOldLamp& lamp = Lamps[static_cast<size_t>(record)];
    const auto cmd = static_cast<size_t>(DaliCmd.cmd);
    int32_t& value = lamp.Values[cmd];
    if (status == kStatusAnswer) value = data | kDaliValValid;
    else if (status == kStatusNoAnswer) value = data | kDaliValNoAnswer;
    else if (status & kStatusError) value = (value & ~kValueFlags) | kDaliValFailed;
    // What follows concerns single lamps only; a group or broadcast entry stops here.
    if (record >= kDaliLampGroup0) return;
    if (status == kStatusAnswer && DaliCmd.cmd == kQueryDeviceType && data != 6)
        for (size_t c = 224; c <= 254; ++c)
            if (lamp.Values[c] == kDaliValReadRq) lamp.Values[c] = 0;
    if (DaliCmd.cmd == kSavePersistent) SetClearPerVarChanged(record, 0);
    if (status == kStatusAnswer && (DaliCmd.cmd == kQueryGroups0_7 || DaliCmd.cmd == kQueryGroups8_15)) {
        const uint32_t shift = DaliCmd.cmd == kQueryGroups0_7 ? 8 : 16;
        // Group g is kept in bit 8 + g: the answer 0x05 to query 192 sets 0x500, groups 0 and 2.
        // The other query fills bits 16-23, and each leaves the other's half as it is.
        lamp.GroupsRead = (lamp.GroupsRead & ~(0xFFu << shift)) | static_cast<uint32_t>(data & 0xFF) << shift;
        lamp.Groups = lamp.GroupsRead;
        LampsChanged();
    }
}

void TDaliOldEngine::Word(int32_t b0, int32_t b1, int32_t b2) {
    wordKind_ = 1;
    word_ = {b0 & 0xFF, b1 & 0xFF, b2 & 0xFF};
}

// The first byte stays 0 here because Send assigns the sequence. Word, in contrast, is sent
// exactly as given and does not start a new awaited frame.
void TDaliOldEngine::Frame(int32_t addr, int32_t cmd) {
    wordKind_ = 2;
    word_ = {0, addr & 0xFF, cmd & 0xFF};
}

bool TDaliOldEngine::RepeatedBelow0x202(int32_t addr, int32_t cmd) const {
    if (!Prvek || !(addr & 1) || !(addr == 0xFF || addr <= 0x9F) || cmd < 224 || cmd > 235) return false;
    Prvek->GetFWParams(false);
    return Prvek->FW2Ver < kFW2VerRepeatLimit;
}

// Nothing is sent when offline or without an object; the next tick discards the chosen word.
void TDaliOldEngine::Send() {
    TTOLKObject* o = FirstObject();
    if (wordKind_ == 0 || !Online || !o) return;
    if (wordKind_ == 2) {
        const int32_t addr = word_[1], cmd = word_[2];
        const bool repeated = RepeatedBelow0x202(addr, cmd);
        int32_t seq = (DaliCmd.seq + 1) & 0x0F;
        // The kernel repeats the frame under the next sequence; 15 would make that 16, which the
        // reply's sequence no longer matches.
        if (repeated && seq == 15) seq = 0;
        word_[0] = 0x20 | seq;
        // The awaited sequence is that of the last transmission. After 13 a repeated frame goes
        // out as 0x2E and the reply is expected under 15; after 14 it goes out as 0x20 and 1 is
        // expected. Status 0 keeps the answer states waiting until that reply comes.
        DaliCmd = {repeated ? seq + 1 : seq, addr, cmd, 0, 0};
    }
    const uint32_t w = static_cast<uint32_t>(word_[0]) << 16 | static_cast<uint32_t>(word_[1]) << 8 | static_cast<uint32_t>(word_[2]);
    o->CMD = {4, 0xFE, static_cast<uint8_t>(word_[0]), static_cast<uint8_t>(word_[1]), static_cast<uint8_t>(word_[2])};
    o->MemStateState = 32;
    if (LogCommands) Log("CMD: " + IntToHexStrAnsi(w, 6));
    // With the idle word the other objects are asked to read their states again, and the hold time
    // drops from 5 seconds to 1.
    if (w == kIdleWord) {
        for (TTOLKObject* other = o->Next(); other; other = other->Next())
            if (!OtherObjectBusy(*other)) other->MemStateState = 1;
    }
    if (Prvek) Prvek->SetCMDIHoldTime(w == kIdleWord ? kHoldIdleMs : kHoldBusyMs);
    wordKind_ = 0;
}

// After 30 seconds without a reply the bar turns to error, and after 120 seconds a message is
// shown. Counting then restarts from the message, so continued silence repeats it every 120
// seconds, not on every tick.
void TDaliOldEngine::Watchdog() {
    const TDateTime now = Ctx().clock().Now();
    if ((now - LastRxTime) * kMsPerDay <= kErrorStateMs) return;
    if (Prvek && (Prvek->CMDIState == stCMDILost || Prvek->CMDIState == stCMDIActiveMenu)) Prvek->CMDIState = stCMDIOff;
    // Redraws the bar with its own values; the silence test in ShowProgress then sets the error
    // state, so this happens once per silence.
    if (bar_.state != TDaliBarState::Error) ShowProgress(bar_.position, bar_.min, bar_.label, bar_.max);
    const TDateTime from = errorCountFrom_ > LastRxTime ? errorCountFrom_ : LastRxTime;
    if ((now - from) * kMsPerDay <= kCmdErrorMs) return;
    errorCountFrom_ = now;
    MessageRequest request;
    request.text = LngText(nullptr, "DALIConfig/CmdError");
    request.caption = Caption;
    request.icon = MessageIcon::Error;
    Ctx().messagePort().ShowMessage(request);
}

std::string TDaliOldEngine::DebugText() const {
    const auto two = [](int32_t v) { return IntToHexStrAnsi(static_cast<uint32_t>(v), 2); };
    return "AState/SearchAState/SearchIndex/ShortA/LastRx:  " + IntToHexStrAnsi(static_cast<uint32_t>(AState), 4) +
           " / " + two(SearchAState) + " / " + two(SearchINDEX) + " / " + two(SearchSHORT) + " / " + LastRxSlaveState;
}

// Three times -1 only reports the bar again, and a negative minimum hides it. A negative position
// shows its absolute value as an error. Without a text the label is the percentage: 50 of 200
// gives "25 %", and a maximum of 0 gives "0 %" instead of a division by zero.
void TDaliOldEngine::ShowProgress(int32_t position, int32_t minimum, const std::string& text, int32_t maximum) {
    if (position == -1 && minimum == -1 && maximum == -1) {
        if (OnProgress) OnProgress(bar_);
        return;
    }
    if (minimum < 0) {
        bar_.visible = false;
        if (OnProgress) OnProgress(bar_);
        return;
    }
    bar_.min = minimum;
    bar_.max = maximum;
    bar_.position = std::abs(position);
    const bool silent = Online && (Ctx().clock().Now() - LastRxTime) * kMsPerDay > kErrorStateMs;
    const int32_t shown = silent ? -bar_.position : position;
    bar_.label = !text.empty() ? text : std::to_string(maximum > 0 ? bar_.position * 100 / maximum : 0) + " %";
    // Silence is tested separately because a position of 0 has no negative form. Only a position
    // equal to the maximum counts as normal; anything below is paused.
    bar_.state = silent || shown < 0 ? TDaliBarState::Error : shown == maximum ? TDaliBarState::Normal : TDaliBarState::Paused;
    bar_.visible = true;
    if (OnProgress) OnProgress(bar_);
}

// Writes the word straight to the first object, without waiting for Ready or a timer tick. The
// result is 4 from configuration version 0x0107 on and 0 for older ones, although the word is sent
// in both cases.
int32_t TDaliOldEngine::SendCloseStateReport() {
    TTOLKObject* o = FirstObject();
    if (!Online || !o || !Prvek) return 0;
    o->CMD = {4, 0xFE, 0x40, 0x00, 0x00};
    o->MemStateState = 32;
    if (LogCommands) Log("CMD: 400000");
    return DaliOldConfigVersion(*Prvek) >= 0x0107 ? 4 : 0;
}
