/*
 * Plays a DALI bus at frame level: one forward frame goes in, every gear reacts to it in turn, and
 * their replies are merged into a single outcome. Send first settles what depends on the frame
 * before, namely whether this is the second copy of a configuration frame and which device type
 * applies. It then hands special addresses (A0 to FB) to Special and the rest to Frame, which
 * picks out the addressed gear and splits levels, queries and commands. Because the pairing state
 * belongs to the bus and not to a gear, the order of Send calls matters, even between frames for
 * different gear.
 */
#include "tests/sim/sim_dali_bus.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint8_t kYes = 0xFF;

std::string FrameText(uint16_t f) {
    char s[5];
    std::snprintf(s, sizeof s, "%04X", f);
    return s;
}

// The address byte has four accepted forms: 0x07 is short address 3 (0x07 >> 1), 0x85 is group 2,
// FE and FF reach every gear, FC and FD those without a short address.
bool Addressed(const SimDaliGear& g, uint8_t a) {
    if ((a & 0x80) == 0) return g.live.shortAddr == (a >> 1);
    if ((a & 0xE0) == 0x80) return (g.live.groups >> ((a >> 1) & 0x0F)) & 1;
    if (a >= 0xFE) return true;
    if (a == 0xFC || a == 0xFD) return g.live.shortAddr == 0xFF;  // broadcast unaddressed
    return false;
}

// Level 0 means off and passes the limits untouched. The lower bound is capped at maxLevel because
// std::clamp needs low <= high: with physMin 100 and maxLevel 80, low becomes 80.
uint8_t Clamp(const SimDaliGear& g, uint8_t level) {
    if (level == 0) return 0;
    const uint8_t low = std::min(std::max(g.live.minLevel, g.physMin), g.live.maxLevel);
    return std::clamp(level, low, g.live.maxLevel);
}

}  // namespace

SimDaliGear SimDaliGear::At(uint8_t sa, uint32_t randomAddr) {
    SimDaliGear g;
    g.live.shortAddr = sa;
    g.live.randomAddr = randomAddr;
    g.saved = g.live;
    return g;
}

// Values changed since the last save are lost here. A powerOnLevel of 255 keeps the level from
// before the cycle.
void SimDaliGear::PowerCycle() {
    live = saved;
    level = live.powerOnLevel == 255 ? level : live.powerOnLevel;
    initialised = withdrawn = false;
}

// For opcodes 224 to 235 the result depends on enabledDT_, so Send has to ask before it clears
// that field.
bool SimDaliBus::IsConfigFrame(uint8_t addr, uint8_t op) const {
    if (addr >= 0xA0 && addr <= 0xFB) return addr == 0xA5 || addr == 0xA7;  // INITIALISE, RANDOMISE
    if (!(addr & 1)) return false;
    if (op >= 32 && op <= 129) return true;
    return op >= 224 && op <= 235 && enabledDT_ >= 0;
}

SimDaliBus::Result SimDaliBus::Send(uint8_t addr, uint8_t op) {
    const auto frame = static_cast<uint16_t>(addr << 8 | op);
    frames.push_back(frame);
    if (addr == 0xC1) {  // ENABLE DEVICE TYPE: for the next frame only
        enabledDT_ = op;
        prev_ = frame;
        return {};
    }
    // The second copy of an application extended frame no longer has its device type enabled.
    const bool config = IsConfigFrame(addr, op) || (op >= 224 && op <= 235 && (addr & 1) && prevDT_ >= 0);
    // Only the directly preceding frame counts, so any frame in between, ENABLE DEVICE TYPE
    // included, breaks the pair.
    const bool repeated = config && prev_ == frame;
    // The first copy used up enabledDT_, so the second takes the type from prevDT_: after C1 06,
    // both copies of 01 E3 run with dt 6.
    const int dt = repeated ? prevDT_ : enabledDT_;
    enabledDT_ = -1;
    prevDT_ = dt;
    // A configuration frame that acted starts over: a third copy is a new first.
    prev_ = repeated ? -1 : frame;
    int answers = 0;
    uint8_t answer = 0;
    for (SimDaliGear& g : gear) {
        const auto r = (addr >= 0xA0 && addr <= 0xFB) ? Special(g, addr, op, repeated) : Frame(g, addr, op, dt, repeated);
        if (r) {
            ++answers;
            answer = *r;
        }
    }
    if (answers == 0) return {kNoAnswer, 0};
    if (answers > 1) return {kCollision, 0};
    return {kAnswer, answer};
}

std::optional<uint8_t> SimDaliBus::Frame(SimDaliGear& g, uint8_t addr, uint8_t op, int dt, bool repeated) {
    if (!Addressed(g, addr)) return std::nullopt;
    if (!(addr & 1)) {  // direct arc power
        // 0xFF leaves the level alone; other values are limited, so 254 with a maxLevel of 200
        // sets 200.
        if (op != 0xFF) g.level = Clamp(g, op);
        return std::nullopt;
    }
    if ((op >= 144 && op <= 199) || op >= 237) return Query(g, op, dt);
    if (Command(g, op, dt, repeated)) g.acted.push_back(FrameText(static_cast<uint16_t>(addr << 8 | op)));
    return std::nullopt;
}

std::optional<uint8_t> SimDaliBus::Query(SimDaliGear& g, uint8_t op, int dt) {
    const SimDaliPersistent& p = g.live;
    // "No" is silence on the bus, so a broadcast yes/no query gives kAnswer for one yes and
    // kCollision for several.
    auto yes = [](bool b) { return b ? std::optional<uint8_t>(kYes) : std::nullopt; };
    if (op >= 224) {
        if (dt != g.deviceType || g.deviceType != 6) return std::nullopt;
        switch (op) {
        case 237: return uint8_t{0x01};             // QUERY GEAR TYPE
        case 238: return p.dimmingCurve;            // QUERY DIMMING CURVE
        case 239: return uint8_t{0x01};             // QUERY POSSIBLE OPERATING MODES
        case 240: return uint8_t{0x00};             // QUERY FEATURES
        case 241: return uint8_t{g.lampFailure ? uint8_t{0x02} : uint8_t{0x00}};  // QUERY FAILURE STATUS
        case 242: return uint8_t{0x00};             // QUERY CONTROL GEAR OPERATING MODE
        case 252: return uint8_t{0x01};             // QUERY EXTENDED VERSION NUMBER
        default: return std::nullopt;
        }
    }
    switch (op) {
    // A lit gear with a lamp failure and no short address reports 0x02 | 0x04 | 0x40 = 0x46.
    case 144: {
        uint8_t s = 0;
        if (g.lampFailure) s |= 0x02;
        if (g.level > 0) s |= 0x04;
        if (p.shortAddr == 0xFF) s |= 0x40;
        return s;
    }
    case 145: return kYes;
    case 146: return yes(g.lampFailure);
    case 147: return yes(g.level > 0);
    case 150: return yes(p.shortAddr == 0xFF);
    case 151: return g.version;
    case 152: return g.dtr0;
    case 153: return g.deviceType;
    case 154: return g.physMin;
    case 156: return g.dtr1;
    case 157: return g.dtr2;
    case 160: return g.level;
    case 161: return p.maxLevel;
    case 162: return p.minLevel;
    case 163: return p.powerOnLevel;
    case 164: return p.sysFailLevel;
    // Fade time is the high nibble, fade rate the low one: 4 and 7 give 0x47.
    case 165: return static_cast<uint8_t>(p.fadeTime << 4 | (p.fadeRate & 0x0F));
    case 192: return static_cast<uint8_t>(p.groups & 0xFF);
    case 193: return static_cast<uint8_t>(p.groups >> 8);
    case 194: return static_cast<uint8_t>(p.randomAddr >> 16);
    case 195: return static_cast<uint8_t>(p.randomAddr >> 8);
    case 196: return static_cast<uint8_t>(p.randomAddr);
    default: return std::nullopt;
    }
}

// A command to an addressed gear; true when it changed something.
bool SimDaliBus::Command(SimDaliGear& g, uint8_t op, int dt, bool repeated) {
    SimDaliPersistent& p = g.live;
    switch (op) {
    case 0: g.level = 0; return true;
    case 5: g.level = p.maxLevel; return true;
    case 6: g.level = std::max(p.minLevel, g.physMin); return true;
    default: break;
    }
    // Address 0x01 is merely an odd one, so that the opcode alone decides. The extended range is
    // let through separately since Send has already cleared enabledDT_.
    if (!IsConfigFrame(0x01, op) && !(op >= 224 && op <= 235)) return false;
    if (!repeated) return false;
    if (op >= 224) {
        if (dt != 6 || g.deviceType != 6) return false;
        if (op == 227 && g.dtr0 <= 1) {  // SELECT DIMMING CURVE
            p.dimmingCurve = g.dtr0;
            return true;
        }
        return false;
    }
    if (op >= 96 && op <= 127) {
        // The low four bits are the group: opcode 99 sets bit 3 (0x0008) and 115 clears it.
        const auto bit = static_cast<uint16_t>(1u << (op & 0x0F));
        p.groups = op < 112 ? static_cast<uint16_t>(p.groups | bit) : static_cast<uint16_t>(p.groups & ~bit);
        return true;
    }
    switch (op) {
    case 32: {  // RESET
        const uint8_t sa = p.shortAddr;
        const uint32_t ra = p.randomAddr;
        // The addresses survive a reset, and `saved` keeps its old values until opcode 34 copies
        // the new ones.
        p = SimDaliPersistent{};
        p.shortAddr = sa;
        p.randomAddr = ra;
        g.level = 254;
        return true;
    }
    case 33: g.dtr0 = g.level; return true;
    case 34: g.saved = p; return true;  // SAVE PERSISTENT VARIABLES
    // The two limits bound each other so that minLevel never passes maxLevel: with minLevel 100, a
    // DTR0 of 50 gives a maxLevel of 100.
    case 42: p.maxLevel = std::max(g.dtr0, p.minLevel); return true;
    case 43: p.minLevel = std::min(std::max(g.dtr0, g.physMin), p.maxLevel); return true;
    case 44: p.sysFailLevel = g.dtr0; return true;
    case 45: p.powerOnLevel = g.dtr0; return true;
    case 46: p.fadeTime = static_cast<uint8_t>(std::min<int>(g.dtr0, 15)); return true;
    case 47: p.fadeRate = static_cast<uint8_t>(std::clamp<int>(g.dtr0, 1, 15)); return true;
    case 128:  // SET SHORT ADDRESS
        // DTR0 carries the address shifted left with bit 0 set, so 0x0B means 5; FF removes the
        // address, and other patterns change nothing and return false.
        if (g.dtr0 == 0xFF) p.shortAddr = 0xFF;
        else if ((g.dtr0 & 0x81) == 1) p.shortAddr = static_cast<uint8_t>(g.dtr0 >> 1);
        else return false;
        return true;
    default: return false;
    }
}

std::optional<uint8_t> SimDaliBus::Special(SimDaliGear& g, uint8_t addr, uint8_t data, bool repeated) {
    SimDaliPersistent& p = g.live;
    const bool selected = g.initialised && !g.withdrawn;
    switch (addr) {
    case 0xA1: g.initialised = false; break;  // TERMINATE
    case 0xA3: g.dtr0 = data; break;
    case 0xC3: g.dtr1 = data; break;
    case 0xC5: g.dtr2 = data; break;
    case 0xA5:  // INITIALISE
        // The data byte picks who joins: 00 everyone, FF gear without a short address, otherwise
        // the one at that address. Joining also undoes an earlier withdrawal.
        if (repeated && (data == 0x00 || (data == 0xFF && p.shortAddr == 0xFF) ||
                         ((data & 0x81) == 1 && p.shortAddr == (data >> 1)))) {
            g.initialised = true;
            g.withdrawn = false;
        }
        break;
    case 0xA7:  // RANDOMISE: a fixed sequence, so runs repeat
        if (repeated && g.initialised) {
            // The seed is shared by the bus, so each initialised gear takes its own step of the
            // sequence; bits 8 to 31 become the 24-bit address.
            seed_ = seed_ * 1103515245u + 12345u;
            p.randomAddr = (seed_ >> 8) & 0xFFFFFF;
        }
        break;
    // Gear at or below the search address answer, so a collision also means a match, and halving
    // the range finds the lowest address.
    case 0xA9: return selected && p.randomAddr <= g.searchAddr ? std::optional<uint8_t>(kYes) : std::nullopt;  // COMPARE
    case 0xAB:  // WITHDRAW
        // Needs an exact match; the gear then stays silent to COMPARE, which lets the search go on
        // to the next address.
        if (selected && p.randomAddr == g.searchAddr) g.withdrawn = true;
        break;
    // Each of the three frames replaces one byte and keeps the other two: 12, 34 and 56 together
    // make 0x123456.
    case 0xB1: g.searchAddr = (g.searchAddr & 0x00FFFF) | static_cast<uint32_t>(data) << 16; break;
    case 0xB3: g.searchAddr = (g.searchAddr & 0xFF00FF) | static_cast<uint32_t>(data) << 8; break;
    case 0xB5: g.searchAddr = (g.searchAddr & 0xFFFF00) | data; break;
    case 0xB7:  // PROGRAM SHORT ADDRESS
        // Tests `initialised` rather than `selected`, so a gear that has already withdrawn can
        // still be given its address.
        if (g.initialised && p.randomAddr == g.searchAddr) {
            if (data == 0xFF) p.shortAddr = 0xFF;
            else if ((data & 0x81) == 1) p.shortAddr = static_cast<uint8_t>(data >> 1);
        }
        break;
    case 0xB9:  // VERIFY SHORT ADDRESS
        return g.initialised && (data & 0x81) == 1 && p.shortAddr == (data >> 1) ? std::optional<uint8_t>(kYes)
                                                                                 : std::nullopt;
    case 0xBB:  // QUERY SHORT ADDRESS
        if (selected && p.randomAddr == g.searchAddr)
            return p.shortAddr == 0xFF ? uint8_t{0xFF} : static_cast<uint8_t>(p.shortAddr << 1 | 1);
        break;
    default: break;
    }
    return std::nullopt;
}

std::vector<std::string> SimDaliBus::FrameTexts() const {
    std::vector<std::string> t;
    for (uint16_t f : frames) t.push_back(FrameText(f));
    return t;
}
