/*
 * Turns detection values and slot IDs into what the radio range view shows: colours, line widths,
 * symbol numbers, texts and the list of neighbours. The functions keep no state and work from
 * their arguments, apart from the language texts they look up. DosahPanelHintWithReasons joins the
 * plain hint with a reason from DosahValueReason for each direction, which in turn relies on the
 * scan state and route note its caller passes in.
 */
#include "core/workspace/radio_range_rules.h"

#include "core/model/language.h"
#include "core/model/rssi_texts.h"
#include "core/model/text_helpers.h"

namespace {
// The low byte is red and the high byte blue, so 0x008080 is olive and 0x808000 teal.
constexpr uint32_t kSilver = 0xC0C0C0;
constexpr uint32_t kOlive = 0x008080;
constexpr uint32_t kTeal = 0x808000;
constexpr uint32_t kGreen = 0x008000;
constexpr uint32_t kBlack = 0x000000;

bool Occupied(const std::array<int32_t, 5>& ids, int slot) { return ids[static_cast<size_t>(slot)] > 0; }

// The detection's marks of a hop heard on the route without a measured strength.
bool HeardNotMeasured(int g) { return g == -127 || g == -126; }

// The first occupied slot walking from `from` by `step` to `to` (inclusive); -1 for none.
int FirstOccupied(const std::array<int32_t, 5>& ids, int from, int to, int step) {
    // The direction of the comparison follows the sign of the step; equal ends test that one slot.
    for (int s = from; step > 0 ? s <= to : s >= to; s += step)
        if (Occupied(ids, s)) return s;
    return -1;
}
}  // namespace

uint32_t DosahRssiColour(int g) {
    // The detection marks a hop it knows was heard, without a strength, with -127 or -126: both
    // are pairs not measured, never pairs out of range.
    if (g >= -128 && g <= -121) return kSilver;
    if (g >= -120 && g <= -91) return kOlive;
    if (g >= -90 && g <= -81) return kTeal;
    if (g >= -80 && g <= -1) return kGreen;
    // Zero, positive values and anything below -128 end here.
    return kBlack;
}

int DosahLineWidth(int g) {
    // Without this case the formula would shrink below a visible width: -128 would give -1.
    if (g < -90) return 2;
    if (g > -40) return 5;
    // One more for each full 12 dB above -90: -90 gives 2, -78 gives 3, -66 gives 4.
    return (g + 90) / 12 + 2;
}

int DosahSymbolImage(int32_t id) {
    // The family is the third byte of the ID: 0x2C0907 gives 0x2C and so image 5.
    const int family = (id >> 16) & 0xFF;
    if (id > 0) {
        switch (family) {
        case 0x10: case 0x11: case 0x12: case 0x13: return 0;
        case 0x23: case 0x24: case 0x2A: case 0xB1: return 1;
        case 0x22: case 0x26: case 0x27: case 0x2E: case 0x84: case 0x85: case 0x8C: case 0xAC: return 2;
        case 0x20: case 0x25: case 0x28: case 0x29: case 0x2B: case 0x2D: case 0x38: return 3;
        case 0x30: case 0x31: case 0x32: case 0x33: case 0x34: case 0x35: case 0x36: case 0x37: case 0x8A: return 4;
        case 0x2C: return 5;
        case 0xE0: case 0xE1: return 6;
        case 0xF8: return 7;
        default: break;
        }
        if (family >= 0x94 && family <= 0x9F) return 8;
    }
    // IDs of zero or below and families without an image are told apart by bit 15 alone: 0x2F000B
    // has it clear and gives 14.
    return (id & 0x8000) ? 15 : 14;
}

std::string DosahPanelHint(int g, int h, bool withDbm) {
    const bool noG = g < -119;
    const bool noH = h < -119;
    if (noG && noH) return "- / -";
    // The marks -127 and -126 are shown as a dash here, just like -128.
    if (noG) return " - / " + RssiToText(h, withDbm, withDbm);
    if (noH) return RssiToText(g, withDbm, withDbm) + " / -";
    return RssiToText(g, withDbm, withDbm) + " / " + RssiToText(h, withDbm, withDbm);
}

std::string DosahValueText(int g, bool withDbm) {
    if (g >= -120 && g <= -1) return RssiToText(g, withDbm, withDbm);
    if (HeardNotMeasured(g)) return "?        ";
    return "????    ";
}

std::string DosahValueReason(int g, TDosahScan scan, const std::string& routeNote) {
    if (g >= -120 && g <= -1) return {};
    // Tested before the route note, because a hop that was heard proves that the message got
    // there.
    if (HeardNotMeasured(g)) return LngText(nullptr, "RFRange/ReasonNotMeasured");
    // A pair the scan's message cannot reach is not measured, whatever the scan has done.
    if (!routeNote.empty()) return routeNote;
    switch (scan) {
        case TDosahScan::NotYet: return LngText(nullptr, "RFRange/ReasonNotYet");
        case TDosahScan::Running: return LngText(nullptr, "RFRange/ReasonRunning");
        case TDosahScan::NotReached: return LngText(nullptr, "RFRange/ReasonNotReached");
        case TDosahScan::Done: break;
    }
    return LngText(nullptr, "RFRange/ReasonNoAnswer");
}

bool DosahPairTried(int a, int b, int reached) {
    if (a < 0 || b < 0 || a == b) return false;
    const int first = a < b ? a : b;
    const int last = a < b ? b : a;
    // With reached = 2, the pairs 1-2 and 2-3 were tried, but 1-3 was not, since station 1 is not
    // the last one reached. The order of a and b does not matter.
    return last <= reached || (first == reached && last == reached + 1);
}

std::string DosahRouteNote(int slot, const std::string& repeaters) {
    if (repeaters.empty()) return {};
    // The placeholders are filled one after another, each step working on the text the one before
    // it returned.
    std::string note = LngGetTextRepl(nullptr, "RFRange/ReasonRepeaters", "%S", std::to_string(slot));
    note = StrReplace(note, "%R", repeaters, true);
    // The menu path as the device's right-click menu shows it.
    note = StrReplace(note, "%M", LngText(nullptr, "PopupMenu/RouteMenu"), true);
    return StrReplace(note, "%I", LngText(nullptr, "PopupMenu/RouteToRFRange"), true);
}

std::string DosahPanelHintWithReasons(int p, int i, int g, int h, bool withDbm, TDosahScan scan,
                                      const std::string& routeNote) {
    const std::string hint = DosahPanelHint(g, h, withDbm);
    const std::string here = DosahValueReason(g, scan, routeNote);
    const std::string there = DosahValueReason(h, scan, routeNote);
    const auto direction = [](int receiver, int transmitter, const std::string& reason) {
        const std::string text = LngGetTextRepl(nullptr, "RFRange/ReasonDirection", "%R", std::to_string(receiver));
        // The reason goes in last, so nothing inside it is taken for a station placeholder.
        return StrReplace(StrReplace(text, "%T", std::to_string(transmitter), true), "%W", reason, true);
    };
    if (here.empty() && there.empty()) return hint;
    // When one direction has a value, its reason is empty and the other is shown without naming
    // the stations, as the dash in the hint already marks the side.
    if (here == there || there.empty()) return hint + "\r" + here;
    if (here.empty()) return hint + "\r" + there;
    // Both directions share the scan state and route note, so the reasons differ when one way was
    // heard without a strength: g = -127 and h = -128 after a finished scan give two lines.
    return hint + "\r" + direction(p, i, here) + "\r" + direction(i, p, there);
}

std::array<bool, 5> DosahListedNeighbours(const std::array<int32_t, 5>& ids, const std::array<bool, 5>& showLine, int p) {
    std::array<bool, 5> listed{};
    for (int i = 0; i < 5; ++i)
        if (i != p && Occupied(ids, i) && showLine[static_cast<size_t>(i)]) listed[static_cast<size_t>(i)] = true;
    // The nearest occupied slot on each side is added whatever the ticks say, so unticking cannot
    // hide it. With slots 2 and 3 empty and slot 1 occupied, slot 4 lists slot 1. Slot 0 has no
    // such neighbours and lists just the ticked ones.
    int below = -1;
    int above = -1;
    switch (p) {
    case 1:
        below = 0;
        above = FirstOccupied(ids, 2, 4, 1);
        break;
    case 2:
        below = FirstOccupied(ids, 1, 0, -1);
        above = FirstOccupied(ids, 3, 4, 1);
        break;
    case 3:
        below = FirstOccupied(ids, 2, 0, -1);
        above = FirstOccupied(ids, 4, 4, 1);
        break;
    case 4:
        below = FirstOccupied(ids, 3, 1, -1);
        if (below < 0) below = 0;
        break;
    default:
        break;
    }
    if (below >= 0) listed[static_cast<size_t>(below)] = true;
    if (above >= 0) listed[static_cast<size_t>(above)] = true;
    return listed;
}
