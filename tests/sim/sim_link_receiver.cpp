/*
 * Acts out the links held in memory 7 of a simulated device when a transmitter is heard. Hear
 * drops repeated copies, sends a release to Release and a press to Obey for each matching link.
 * Obey calls Relay, Shutter or Dimmer, by the kind of outputs, for each channel the link names,
 * and these end in Set or Drive, which change the object and report it. Delayed work and timers
 * wait in pending_ and take effect only when Elapse is called after they fall due.
 */
#include "tests/sim/sim_link_receiver.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/model/time_codes.h"

namespace {

constexpr size_t kBlock = 16;
constexpr uint8_t kFree = 0xFF;
constexpr uint8_t kContinuation = 0x01;
constexpr int32_t kDeletionMark = 0x020000;
constexpr uint8_t kEnabled = 0x80;
// Two copies of one press come within this time; a later alike message is a new one.
constexpr uint32_t kCopyWindowMs = 1000;
// The top buttons (on 1, on 2) drive the "on" side of two-button functions.
constexpr uint8_t kOnSide = 0x0A;
constexpr uint8_t kOffSide = 0x05;
constexpr int kFullLevel = 200;
// A shutter run without a time of its own runs as long as a drive may run (0.05 s counts).
constexpr int kLongestRun = 0xFFFF;

// Reads count bytes, most significant first: 01 02 03 gives $010203. Nothing checks the range;
// callers rely on the full 16-byte blocks that Links hands out. More than four bytes would push
// the first ones out of the result.
uint32_t Big(const std::vector<uint8_t>& b, size_t from, size_t count) {
    uint32_t v = 0;
    for (size_t i = 0; i < count; ++i) v = v << 8 | b[from + i];
    return v;
}

std::string Hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

std::string LevelText(int level) {
    if (level <= 0) return "OFF";
    char text[32];
    std::snprintf(text, sizeof text, "level %.1f %%", level / 2.0);
    return text;
}

// Values count half per cents: 125 gives "62.5 %".
std::string PercentOf(int value) { return std::to_string(value / 2) + (value % 2 ? ".5" : "") + " %"; }

}  // namespace

SimLinkReceiver::SimLinkReceiver(Outputs kind, int32_t deviceId, SimDeviceObjects& objects, SimDeviceMemories& memory,
                                 std::function<uint32_t()> now)
    : kind_(kind), id_(deviceId), objects_(objects), memory_(memory), now_(std::move(now)) {}

// Reads the memory afresh on each call and returns copies of the blocks, so a change to the memory
// shows at the next message and a link in hand stays valid meanwhile. Without a memory 7 the list
// is empty; an incomplete block at the end is ignored.
std::vector<SimLinkReceiver::Link> SimLinkReceiver::Links() const {
    std::vector<Link> links;
    const std::optional<SimMemory>& held = memory_.mems[7];
    if (!held) return links;
    const std::vector<uint8_t>& m = held->bytes;
    int number = 0;
    for (size_t at = 0; at + kBlock <= m.size(); at += kBlock) {
        const uint8_t head = m[at];
        // Skipped blocks get no number but still count for the address: with links in the first
        // and third block and a free one between them, the numbers are 1 and 2, the addresses 0
        // and 32.
        if (head == kFree || head == 0 || head == kContinuation) continue;
        if (static_cast<int32_t>(Big(m, at, 3)) == kDeletionMark) continue;
        links.push_back({++number, static_cast<int32_t>(at), std::vector<uint8_t>(m.begin() + static_cast<std::ptrdiff_t>(at),
                                                                                  m.begin() + static_cast<std::ptrdiff_t>(at + kBlock))});
    }
    return links;
}

bool SimLinkReceiver::Hear(const SimRadioMessage& msg) {
    // Transmitters' status messages: direct, below the command and search types.
    if (msg.Routed() || (msg.type & 0x80) || msg.inner.size() < 7) return false;
    const int32_t sender = msg.AddressedId();
    const uint8_t data = msg.inner[6];
    const auto message = static_cast<uint16_t>(msg.type << 8 | data);
    const uint32_t now = now_();
    const auto last = lastHeard_.find(sender);
    // Only the sender's latest message is compared, so press, release and press again within a
    // second are three messages, not copies. The unsigned subtraction stays right when the clock
    // wraps.
    const bool copy = last != lastHeard_.end() && last->second.message == message && now - last->second.time < kCopyWindowMs;
    // Copies renew the time too, so the window runs from the latest hearing: alike messages at 0,
    // 800 and 1600 ms count as one press.
    lastHeard_[sender] = {message, now};
    if (copy) return false;
    const int group = msg.type & 0x0F;
    const uint8_t buttons = data & 0x0F;
    const std::string source = Hex(static_cast<uint32_t>(sender), 6) + (buttonNames ? " " + buttonNames(sender, buttons) : "");
    // No button bit set means the button was let go. This ends here because the matching below
    // needs at least one common button bit.
    if (buttons == 0 && group <= 3) {
        Release(sender, source);
        return false;
    }
    // Every matching link acts, in memory order, and sees what the one before it left. Two
    // undelayed toggle links (function 20) on one channel therefore switch it on and off again
    // within one press.
    for (const Link& link : Links()) {
        const std::vector<uint8_t>& b = link.bytes;
        if (static_cast<int32_t>(Big(b, 0, 3)) != sender || !(b[3] & kEnabled)) continue;
        const std::string which = "link " + std::to_string(link.number) + " from " + source;
        const int recordGroup = b[3] & 0x0F;
        if (recordGroup != group) continue;
        // Only groups 0 and 2 are acted out. For the others the link is reported and passed over,
        // so that a test can see why nothing happened.
        if (group != 0 && group != 2) {
            const bool groupCode = group == 1 || group == 3;
            Say(Hex(static_cast<uint32_t>(id_), 6) + " " + which + ": message type " + std::to_string(group) +
                (groupCode ? " (with a group code)" : "") + " is not simulated");
            continue;
        }
        // The high nibble of byte 4 chooses which buttons count as the on side: 0 the top ones, 1
        // the bottom ones. The low nibble is the mask of buttons the link listens to. With byte 4
        // = $03, button bit 2 is on and bit 1 is off; with $13 it is the other way round.
        const int convert = b[4] >> 4;
        if (convert > 1) {
            Say(Hex(static_cast<uint32_t>(id_), 6) + " " + which + ": condition " + Hex(b[4], 2) + " is not simulated");
            continue;
        }
        const uint8_t matched = buttons & b[4] & 0x0F;
        if (matched == 0) continue;
        Obey(link, source, (matched & (convert == 0 ? kOnSide : kOffSide)) != 0);
    }
    return false;
}

// Ends what function 25 began: switches off the channels of those links of this sender that were
// noted in held_. A release with nothing noted does nothing.
void SimLinkReceiver::Release(int32_t sender, const std::string& source) {
    const auto held = held_.find(sender);
    if (held == held_.end()) return;
    // The addresses are taken out and the entry erased before anything is switched, so a second
    // release finds nothing to do.
    const std::set<int32_t> addresses = std::move(held->second);
    held_.erase(held);
    for (const Link& link : Links()) {
        if (!addresses.count(link.address)) continue;
        const std::string why = "link " + std::to_string(link.number) + " from " + source + " let go";
        for (size_t n = 0; n < 8 && n < objects_.objects.size(); ++n)
            if (link.bytes[7] & (1u << n)) Set(n, 0, why);
    }
}

// Checks that the link can be acted out before touching any channel, so an unsupported link gives
// one report and no partial effect. Bit n of byte 7 selects channel n; bits beyond the device's
// objects are ignored.
void SimLinkReceiver::Obey(const Link& link, const std::string& source, bool onSide) {
    const std::vector<uint8_t>& b = link.bytes;
    const std::string why = "link " + std::to_string(link.number) + " from " + source;
    const std::string device = Hex(static_cast<uint32_t>(id_), 6);
    const uint8_t fnc = b[8];
    // The functions let through here are the ones the three methods below handle, so their default
    // branches are not reached with an unknown code.
    const bool known = kind_ == Outputs::Relay   ? fnc >= 0x20 && fnc <= 0x2B
                       : kind_ == Outputs::Shutter ? fnc >= 0x30 && fnc <= 0x3D && fnc != 0x36 && fnc != 0x37
                                                   : fnc == 0x40 || fnc == 0x41 || (fnc >= 0x45 && fnc <= 0x4D);
    if (!known) {
        Say(device + " " + why + ": function " + Hex(fnc, 2) + " is not simulated");
        return;
    }
    // Asked of relays only, because Shutter and Dimmer links can hold a position or a level in
    // byte 15.
    if (kind_ == Outputs::Relay && (b[15] & 0xF0) == 0x10) {
        Say(device + " " + why + ": reacting to hold states only is not simulated");
        return;
    }
    for (size_t n = 0; n < 8 && n < objects_.objects.size(); ++n) {
        if (!(b[7] & (1u << n))) continue;
        switch (kind_) {
            case Outputs::Relay: Relay(link, n, onSide, why); break;
            case Outputs::Shutter: Shutter(link, n, onSide, why); break;
            case Outputs::Dimmer: Dimmer(link, n, onSide, why); break;
        }
    }
}

// Relay functions; the timer (bytes 9-11) and the delay (12-13) count tenths. The ADDTIMER
// functions take bytes 9-11 as the largest time and 12-13 as the time a press adds.
void SimLinkReceiver::Relay(const Link& link, size_t channel, bool onSide, const std::string& why) {
    const std::vector<uint8_t>& b = link.bytes;
    const uint8_t fnc = b[8];
    // Bytes 00 00 32 are 50 tenths, so 5000 ms. The largest value, $FFFFFF, gives 1677721500 ms,
    // which still fits the signed time comparisons in TimerLeft and Elapse.
    const uint32_t timerMs = Big(b, 9, 3) * 100;
    const uint32_t delayMs = Big(b, 12, 2) * 100;
    const std::string timerWhy = "timer of link " + std::to_string(link.number);
    // Switches on and starts the timer, replacing a running one. A time of 0 means on without an
    // end, so an old timer must be cancelled or it would still switch the channel off.
    auto onWithTimer = [this, channel, why, timerWhy](uint32_t ms) {
        Set(channel, kFullLevel, why);
        if (ms > 0) Later(channel, ms, true, [this, channel, timerWhy] { Set(channel, 0, timerWhy); });
        else CancelTimer(channel);
    };
    // Captures copies, because with a delay it runs after this call has returned. IsOn is asked
    // when it runs, so a delayed toggle reverses the state at the end of the delay, not the one at
    // the press.
    auto act = [this, fnc, channel, onSide, why, timerMs, onWithTimer] {
        switch (fnc) {
            case 0x20: CancelTimer(channel); Set(channel, IsOn(channel) ? 0 : kFullLevel, why); break;
            case 0x21: CancelTimer(channel); Set(channel, onSide ? kFullLevel : 0, why); break;
            case 0x22: CancelTimer(channel); Set(channel, onSide ? 0 : kFullLevel, why); break;
            case 0x23: CancelTimer(channel); Set(channel, kFullLevel, why); break;
            case 0x24: CancelTimer(channel); Set(channel, 0, why); break;
            case 0x26: onWithTimer(timerMs); break;
            case 0x27:
                if (IsOn(channel)) {
                    CancelTimer(channel);
                    Set(channel, 0, why);
                } else {
                    onWithTimer(timerMs);
                }
                break;
            case 0x28:
                if (onSide) onWithTimer(timerMs);
                else {
                    CancelTimer(channel);
                    Set(channel, 0, why);
                }
                break;
            default: break;
        }
    };
    switch (fnc) {
        // Acts at once, whatever bytes 12-13 hold, and notes the link's address under the sender
        // so that Release can find it.
        case 0x25:
            CancelTimer(channel);
            held_[static_cast<int32_t>(Big(b, 0, 3))].insert(link.address);
            Set(channel, kFullLevel, why);
            return;
        case 0x29:
        case 0x2A:
        case 0x2B:
            if (fnc == 0x2B && IsOn(channel)) {
                CancelTimer(channel);
                Set(channel, 0, why);
            } else {
                // The time left is read before the timer is replaced. With 55 s left, 10 s to add
                // and a largest time of 60 s, the new timer is 60 s; a channel that is off starts
                // with the 10 s.
                onWithTimer(std::min(TimerLeft(channel) + delayMs, timerMs));
            }
            return;
        default: break;
    }
    // A delay is queued as no timer, so CancelTimer leaves it alone and several delayed presses
    // each run in their turn.
    if (delayMs > 0) Later(channel, delayMs, false, act);
    else act();
}

// Shutter functions: by time (byte 9 low nibble 5) a run lasts bytes 12-13, by position (7 or
// 9) it goes to the open pair (bytes 12-13) or the close pair (14-15); times and the delay
// (bytes 10-11) count 0.05 s.
void SimLinkReceiver::Shutter(const Link& link, size_t channel, bool onSide, const std::string& why) {
    const uint8_t fnc = link.bytes[8];
    const uint32_t delayMs = Big(link.bytes, 10, 2) * 50;
    // Holds its own copy of the link, since the list Hear walks through is gone by the time a
    // delayed run starts. Whether the drive is moving is likewise asked only then.
    auto act = [this, link, fnc, channel, onSide, why] {
        const bool moving = Moving(channel);
        const Move side = onSide ? Move::Up : Move::Down;
        Move move = Move::Stop;
        switch (fnc) {
            case 0x30: move = Move::Stop; break;
            case 0x31:
            case 0x34:
            case 0x3A: move = side; break;
            case 0x32:
            case 0x35:
            case 0x3B: move = moving ? Move::Stop : side; break;
            // One button for everything: a moving drive stops, a resting one goes the opposite way
            // to its last run. Repeated presses give up, stop, down, stop, up; without an earlier
            // run it starts with up.
            case 0x33: move = moving ? Move::Stop : (lastRun_[channel] > 0 ? Move::Down : Move::Up); break;
            case 0x38: move = Move::Up; break;
            case 0x39: move = Move::Down; break;
            case 0x3C: move = moving ? Move::Stop : Move::Up; break;
            case 0x3D: move = moving ? Move::Stop : Move::Down; break;
            default: return;
        }
        Drive(channel, move, link, why);
    };
    if (delayMs > 0) Later(channel, delayMs, false, act);
    else act();
}

// First-generation dimmer functions (the level in byte 9; the delay, or the added time, in bytes
// 10-11 and the timer, or the largest time, in byte 12 bits 0-5 and bytes 13-14, tenths) and the
// second-generation layout (byte 12 from C0: the delay in byte 13 and the timer in byte 14 as
// time codes). After its timer a channel goes to the reduced level when the link has one.
void SimLinkReceiver::Dimmer(const Link& link, size_t channel, bool onSide, const std::string& why) {
    const std::vector<uint8_t>& b = link.bytes;
    const uint8_t fnc = b[8];
    // The two layouts put delay, timer and reduced level in different bytes, so this must be
    // settled before any of them is read.
    const bool second = b[12] >= 0xC0;
    // Level 0 in the link means full level, not off.
    const int level = b[9] > 0 ? b[9] : kFullLevel;
    const bool addTimer = fnc >= 0x4B && fnc <= 0x4D;
    uint32_t timerMs = 0, delayMs = 0;
    int reduced = 0;
    if (second) {
        delayMs = static_cast<uint32_t>(TimeCodeToTenths(static_cast<uint8_t>(b[13] & 0x7F), 1, 0)) * 100;
        timerMs = static_cast<uint32_t>(TimeCodeToTenths(b[14], 2, 0)) * 100;
        if (b[12] & 0x08) reduced = b[10];
    } else {
        delayMs = Big(b, 10, 2) * 100;
        // The top two bits of byte 12 are flags and are masked out of the time: 80 00 64 is 100
        // tenths, so 10 s. Bit 7 set also means that the link has no reduced level.
        timerMs = ((b[12] & 0x3Fu) << 16 | Big(b, 13, 2)) * 100;
        if (!(b[12] & 0x80)) reduced = b[15];
    }
    const std::string timerWhy = "timer of link " + std::to_string(link.number);
    // When the time is over the channel goes to the reduced level, or off if that is 0. At a
    // reduced level above 0 it still counts as on, so the next press of function 49 switches it
    // off instead of starting the timer again.
    auto onWithTimer = [this, channel, level, reduced, why, timerWhy](uint32_t ms) {
        Set(channel, level, why);
        if (ms > 0) Later(channel, ms, true, [this, channel, reduced, timerWhy] { Set(channel, reduced, timerWhy); });
        else CancelTimer(channel);
    };
    auto off = [this, channel, why] {
        CancelTimer(channel);
        Set(channel, 0, why);
    };
    // These functions use the delay field as the time to add, so they must leave before the delay
    // is applied below.
    if (addTimer) {
        if (fnc == 0x4D && IsOn(channel)) off();
        else onWithTimer(std::min(TimerLeft(channel) + delayMs, timerMs));
        return;
    }
    auto act = [this, fnc, channel, onSide, level, why, timerMs, onWithTimer, off] {
        switch (fnc) {
            case 0x40:
            case 0x47:
                if (IsOn(channel)) off();
                else {
                    CancelTimer(channel);
                    Set(channel, level, why);
                }
                break;
            case 0x41:
                if (onSide) {
                    CancelTimer(channel);
                    Set(channel, level, why);
                } else {
                    off();
                }
                break;
            case 0x45: CancelTimer(channel); Set(channel, level, why); break;
            case 0x46: off(); break;
            case 0x48: onWithTimer(timerMs); break;
            case 0x49:
                if (IsOn(channel)) off();
                else onWithTimer(timerMs);
                break;
            case 0x4A:
                if (onSide) onWithTimer(timerMs);
                else off();
                break;
            default: break;
        }
    };
    if (delayMs > 0) Later(channel, delayMs, false, act);
    else act();
}

// Writes an output straight into the object's state: a dimmer's level in byte 1, in half per
// cents, and a relay in bit 0 of byte 0 with its other bits kept. Only a real change is reported,
// so switching on a relay that is already on says nothing. Timers are left to the caller.
void SimLinkReceiver::Set(size_t channel, int level, const std::string& why) {
    SimDeviceObjects::Object& o = objects_.objects[channel];
    const bool was = IsOn(channel);
    int before = 0;
    if (kind_ == Outputs::Dimmer) {
        if (o.state.size() < 2) o.state.resize(2, 0);
        before = o.state[1];
        o.state[1] = static_cast<uint8_t>(std::clamp(level, 0, kFullLevel));
        if (before != o.state[1]) Say(Hex(static_cast<uint32_t>(id_), 6) + " " + ChannelText(channel) + ": " + LevelText(o.state[1]) + " (" + why + ")");
        return;
    }
    if (o.state.empty()) o.state.push_back(0);
    o.state[0] = static_cast<uint8_t>(level > 0 ? o.state[0] | 1 : o.state[0] & ~1);
    if (was != (level > 0))
        Say(Hex(static_cast<uint32_t>(id_), 6) + " " + ChannelText(channel) + ": " + (level > 0 ? "ON" : "OFF") + " (" + why + ")");
}

// Turns a move into the command bytes the object's drive takes. An object without a drive is
// passed over without a report.
void SimLinkReceiver::Drive(size_t channel, Move move, const Link& link, const std::string& why) {
    SimDeviceObjects::Object& o = objects_.objects[channel];
    if (!o.drive) return;
    const std::vector<uint8_t>& b = link.bytes;
    const int mode = b[9] & 0x0F;
    std::vector<uint8_t> command;
    const char* said = "stop";
    if (move == Move::Stop) {
        command = {0x00};
    } else {
        const bool up = move == Move::Up;
        said = up ? "up" : "down";
        // Stop does not come here, so the direction of the last run survives it; function 33 needs
        // that to turn round.
        lastRun_[channel] = up ? 1 : -1;
        if (mode == 7 || mode == 9) {
            // Up takes the open pair, down the close pair.
            command = {0x08, up ? b[12] : b[14], up ? b[13] : b[15]};
        } else {
            // Both directions use the same run time. Bytes 01 90 are 400 steps of 0.05 s, so 20 s,
            // and going up gives the command 12 01 90. A time of 0, or a mode other than 5, gives
            // the longest run, about 55 minutes.
            const uint32_t run = mode == 5 && Big(b, 12, 2) > 0 ? Big(b, 12, 2) : kLongestRun;
            command = {static_cast<uint8_t>(up ? 0x12 : 0x02), static_cast<uint8_t>(run >> 8), static_cast<uint8_t>(run)};
        }
    }
    o.drive(o, command);
    Say(Hex(static_cast<uint32_t>(id_), 6) + " " + ChannelText(channel) + ": " + said + " (" + why + ")");
}

// A state too short to hold the byte counts as off.
bool SimLinkReceiver::IsOn(size_t channel) const {
    const std::vector<uint8_t>& s = objects_.objects[channel].state;
    if (kind_ == Outputs::Dimmer) return s.size() > 1 && s[1] > 0;
    return !s.empty() && (s[0] & 1);
}

// The drive is called with an empty command first, as it may bring the state up to date; bit 6
// read before that could be out of date.
bool SimLinkReceiver::Moving(size_t channel) {
    SimDeviceObjects::Object& o = objects_.objects[channel];
    if (o.drive) o.drive(o, {});
    return !o.state.empty() && (o.state[0] & 0x40);
}

// Milliseconds until the channel's timer ends; 0 without a timer, for a channel that is off, or
// for a timer that is overdue but not yet run. The signed difference holds across a clock wrap:
// due at 5 with the clock at $FFFFFFF0 leaves 21 ms.
uint32_t SimLinkReceiver::TimerLeft(size_t channel) const {
    const uint32_t now = now_();
    for (const Pending& p : pending_)
        if (p.timer && p.channel == channel && IsOn(channel)) return static_cast<int32_t>(p.due - now) > 0 ? p.due - now : 0;
    return 0;
}

// Keeps at most one timer per channel in pending_, while delays may pile up. The time counts from
// this call, so a timer started by a delayed action begins when that action runs.
void SimLinkReceiver::Later(size_t channel, uint32_t ms, bool timer, std::function<void()> run) {
    if (timer) CancelTimer(channel);
    pending_.push_back({now_() + ms, channel, timer, std::move(run)});
}

void SimLinkReceiver::CancelTimer(size_t channel) {
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [channel](const Pending& p) { return p.timer && p.channel == channel; }),
                   pending_.end());
}

// Runs everything whose time has come. What these runs queue goes into pending_ and waits for the
// next call, even if it falls due at once.
void SimLinkReceiver::Elapse() {
    const uint32_t now = now_();
    // What runs may add or cancel others: take the due ones out first, in the order they fell due.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (static_cast<int32_t>(now - it->due) >= 0) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Compares by signed difference so that the order holds across a clock wrap. Being stable, the
    // sort keeps actions due at the same millisecond in the order they were queued.
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return static_cast<int32_t>(a.due - b.due) < 0;
    });
    for (Pending& p : due) p.run();
}

// One line per object in channel order, whether or not a link uses it. A shutter's drive is called
// with an empty command before its state is read, as in Moving, so the call is not a pure read.
std::vector<std::string> SimLinkReceiver::States() {
    std::vector<std::string> lines;
    for (size_t n = 0; n < objects_.objects.size(); ++n) {
        SimDeviceObjects::Object& o = objects_.objects[n];
        std::string text = ChannelText(n) + ": ";
        switch (kind_) {
            case Outputs::Relay: text += IsOn(n) ? "ON" : "OFF"; break;
            case Outputs::Dimmer: text += LevelText(o.state.size() > 1 ? o.state[1] : 0); break;
            case Outputs::Shutter: {
                if (o.drive) o.drive(o, {});
                const std::vector<uint8_t>& s = o.state;
                const bool moving = !s.empty() && (s[0] & 0x40);
                text += moving ? ((s[0] & 0x10) ? "moving up" : "moving down") : "stopped";
                // Position and tilt are left out when the state is too short to hold them.
                if (s.size() > 2) text += ", position " + PercentOf(s[1]) + ", tilt " + PercentOf(s[2]);
                break;
            }
        }
        lines.push_back(text);
    }
    return lines;
}

void SimLinkReceiver::Say(const std::string& line) const {
    if (report) report(line);
}

std::string SimLinkReceiver::ChannelText(size_t channel) const { return "channel " + std::to_string(channel + 1); }
