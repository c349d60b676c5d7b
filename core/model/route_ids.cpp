/*
 * Keeps the repeater path of a message in four fixed slots, where a value of 0 or less counts as
 * empty. CompileFrom builds a path: it copies both inputs, packs or joins them by mode, drops the
 * part up to the radio interface and returns the jumps left. Counting runs through GetRouteID,
 * which GetJMPS and HasRoute reach with a negative index. Text and byte conversions work slot by
 * slot in path order.
 */
#include "core/model/route_ids.h"

#include <charconv>
#include <vector>

#include "core/model/program_context.h"

namespace {

constexpr int kSlots = 4;

bool IsRouteSeparator(char c) {
    return c == ' ' || c == '+' || c == ',' || c == '/' || c == ';' || c == '=';
}

// A whole group of hexadecimal digits (either case); false for anything else.
bool ParseHexGroup(std::string_view group, uint32_t& value) {
    if (group.empty()) return false;
    const auto* end = group.data() + group.size();
    const auto r = std::from_chars(group.data(), end, value, 16);
    // Requiring the parse to stop at the group's end rejects a group such as "12AB 3", which
    // from_chars alone would accept as 12AB.
    return r.ec == std::errc() && r.ptr == end;
}

// Upper-case hexadecimal, at least `digits` digits.
std::string UpperHex(uint32_t value, int digits) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    while (value != 0 || static_cast<int>(text.size()) < digits) {
        text.insert(text.begin(), kDigits[value & 0x0F]);
        value >>= 4;
    }
    return text;
}

int32_t ResolveInterface(int32_t aRFInterface) {
    // Without a context the result is -1, which equals no counted ID, so nothing is skipped as the
    // interface.
    if (aRFInterface == kRouteConnectedInterface) return HasCtx() ? Ctx().RFInterfaceDevID : -1;
    return aRFInterface;
}

// Packs the IDs above 0 of `source` to the front of `dest`.
void PackInto(const TTOLKROUTEIDS& source, TTOLKROUTEIDS& dest) {
    dest.Clear();
    for (const int32_t id : source.RouteID) {
        if (id > 0) dest.AddRouteID(id);
    }
}

int CountIds(const TTOLKROUTEIDS& route) {
    int n = 0;
    for (const int32_t id : route.RouteID) {
        if (id > 0) ++n;
    }
    return n;
}

// Joins the default route and the source route and cuts the loops out of the result.
void JoinRoutes(const TTOLKROUTEIDS& sourceRID, const TTOLKROUTEIDS& defaultRID, TTOLKROUTEIDS& result) {
    const int32_t transceiver = HasCtx() ? Ctx().RFInterfaceDevID : -1;
    std::vector<int32_t> joined;
    for (const int32_t id : defaultRID.RouteID) {
        if (id <= 0) continue;
        // The default route restarts behind the connected transceiver.
        if (id == transceiver) {
            joined.clear();
            continue;
        }
        joined.push_back(id);
    }
    for (const int32_t id : sourceRID.RouteID) {
        if (id > 0) joined.push_back(id);
    }
    // Walking back from the end, a repeated ID closes a loop: drop everything after its
    // first occurrence up to here.
    for (size_t i = joined.size(); i-- > 0;) {
        if (joined[i] <= 0) continue;
        // With the default A B C and the source B D the list is A B C B D. The second B matches
        // the first, C and that second B become 0, and A B D remains. Zeroing instead of erasing
        // keeps the indexes valid for the rest of the walk.
        for (size_t j = 0; j < i; ++j) {
            if (joined[j] == joined[i]) {
                for (size_t k = j + 1; k <= i; ++k) joined[k] = 0;
                break;
            }
        }
    }
    result.Clear();
    for (const int32_t id : joined) {
        // Loops are gone by now, so a joined list longer than four may still fit; if it does not,
        // the IDs nearest the destination are left out.
        if (id > 0 && result.AddRouteID(id) < 0) break;
    }
}

}  // namespace

void TTOLKROUTEIDS::Clear() { RouteID.fill(0); }

int TTOLKROUTEIDS::CopyTo(TTOLKROUTEIDS& destRID, bool aSkipZero) const {
    if (!aSkipZero) {
        destRID.RouteID = RouteID;
        return destRID.GetJMPS(0);
    }
    const std::array<int32_t, 4> source = RouteID;  // the destination may be this route
    destRID.Clear();
    int n = 0;
    for (const int32_t id : source) {
        if (id != 0) destRID.RouteID[static_cast<size_t>(n++)] = id;
    }
    return n;
}

void TTOLKROUTEIDS::DeleteRouteID(int index, int count) {
    if (index < 0 || index >= kSlots || count <= 0) return;
    if (count > kSlots - index) count = kSlots - index;
    for (int i = index; i < kSlots; ++i) {
        const int from = i + count;
        // Moving upwards reads each slot before it is overwritten: A B C D with index 1 and count
        // 2 becomes A D 0 0.
        RouteID[static_cast<size_t>(i)] = from < kSlots ? RouteID[static_cast<size_t>(from)] : 0;
    }
}

int TTOLKROUTEIDS::SearchRouteID(int32_t aRID) const {
    if (aRID <= 0) return -1;
    // Searching from the back matters to CompileFrom, which removes everything up to the last
    // occurrence.
    for (int i = kSlots - 1; i >= 0; --i) {
        if (RouteID[static_cast<size_t>(i)] == aRID) return i;
    }
    return -1;
}

void TTOLKROUTEIDS::SetRouteID(int32_t nrID, int index, bool clearAfter) {
    if (index < 0 || index >= kSlots) return;
    RouteID[static_cast<size_t>(index)] = nrID;
    if (clearAfter) {
        for (int i = index + 1; i < kSlots; ++i) RouteID[static_cast<size_t>(i)] = 0;
    }
}

int TTOLKROUTEIDS::AddRouteID(int32_t nrID) {
    for (int i = 0; i < kSlots; ++i) {
        // The first gap is filled, not the slot behind the last ID, so a new ID can land in front
        // of existing ones.
        if (RouteID[static_cast<size_t>(i)] <= 0) {
            RouteID[static_cast<size_t>(i)] = nrID;
            return i;
        }
    }
    return -1;
}

void TTOLKROUTEIDS::SetRouteIDs(int32_t rID0, int32_t rID1, int32_t rID2, int32_t rID3) {
    RouteID = {rID0, rID1, rID2, rID3};
}

int32_t TTOLKROUTEIDS::GetRouteID(int index, int32_t aRFInterface) const {
    const int32_t iface = ResolveInterface(aRFInterface);
    int counted = 0;
    for (const int32_t id : RouteID) {
        if (id <= 0) continue;
        // Applies only until the first ID is counted; the interface's ID further on counts as a
        // hop. For I A B with interface I, index 0 gives A, index 1 gives B, index 2 gives 0 and
        // index -1 gives 2.
        if (counted == 0 && id == iface) continue;
        if (counted == index) return id;
        ++counted;
    }
    return index < 0 ? counted : 0;
}

int TTOLKROUTEIDS::GetJMPS(int32_t aRFInterface) const { return GetRouteID(-1, aRFInterface); }

bool TTOLKROUTEIDS::HasRoute(int32_t aRFInterface) const { return GetJMPS(aRFInterface) > 0; }

TTOLKROUTEIDS TTOLKROUTEIDS::RouteTo(int32_t aDeviceID) const {
    TTOLKROUTEIDS route = *this;
    if (aDeviceID <= 0) return route;
    for (int i = 0; i < kSlots; ++i) {
        if (RouteID[static_cast<size_t>(i)] != aDeviceID) continue;
        route.SetRouteID(0, i, true);
        break;
    }
    return route;
}

std::string TTOLKROUTEIDS::GetRouteString(int aMode) const {
    const int mode = aMode & 0x0F;
    std::string text;
    for (const int32_t id : RouteID) {
        if (id <= 0) continue;
        const std::string hex = UpperHex(static_cast<uint32_t>(id), 6);
        switch (mode) {
            case 0:
                if (!text.empty()) text += ' ';
                text += hex;
                break;
            case 1:
                if (text.empty()) text = "->";
                text += hex + "->";
                break;
            case 2:
                text += hex + " >";
                break;
            default:
                text += hex;
                break;
        }
    }
    return text;
}

int TTOLKROUTEIDS::SetRouteByString(std::string_view ARoute) {
    int n = 0;
    size_t pos = 0;
    while (pos < ARoute.size() && n < kSlots) {
        if (IsRouteSeparator(ARoute[pos])) {
            ++pos;
            continue;
        }
        uint32_t value = 0;
        // A group is six characters long. Only the last one in the text may be shorter, since a
        // separator inside the six makes the parse fail; reading then stops and the IDs before it
        // stay.
        if (!ParseHexGroup(ARoute.substr(pos, 6), value)) break;
        // A group of zeros takes a slot and is counted in the result, though the slot reads as
        // empty later.
        RouteID[static_cast<size_t>(n++)] = static_cast<int32_t>(value & 0xFFFFFF);
        pos += 6;
    }
    for (int i = n; i < kSlots; ++i) RouteID[static_cast<size_t>(i)] = 0;
    return n;
}

bool TTOLKROUTEIDS::WriteToBytes(int index, std::span<uint8_t> output, size_t wrIndex,
                                 bool aReplaceFC01) const {
    // Comparing wrIndex first keeps the unsigned subtraction from wrapping.
    if (wrIndex > output.size() || output.size() - wrIndex < 3) return false;
    // An index out of range writes three zeros and still succeeds.
    int32_t id = (index >= 0 && index < kSlots) ? RouteID[static_cast<size_t>(index)] : 0;
    if (id <= 0 || (aReplaceFC01 && id == 0x010000)) id = 0;
    output[wrIndex] = static_cast<uint8_t>(id >> 16);
    output[wrIndex + 1] = static_cast<uint8_t>(id >> 8);
    output[wrIndex + 2] = static_cast<uint8_t>(id);
    return true;
}

int TTOLKROUTEIDS::CompileFrom(const TTOLKROUTEIDS& sourceRID, const TTOLKROUTEIDS& defaultRID,
                               int defaultMode, int32_t aRFInterface) {
    // Work on copies: this route may be one of the two given.
    const TTOLKROUTEIDS source = sourceRID;
    const TTOLKROUTEIDS defaults = defaultRID;
    Clear();
    const int s = CountIds(source);
    // Mode 0 takes the given route only, 1 falls back to the default when none is given, 2
    // combines both and 3 takes the default only; other modes leave the route empty.
    switch (defaultMode) {
        case 0:
            if (s > 0) PackInto(source, *this);
            break;
        case 1:
            PackInto(s > 0 ? source : defaults, *this);
            break;
        case 2:
            // A given route that already holds the interface's ID is taken as complete and used
            // alone; otherwise it is appended to the default.
            if (s == 0) PackInto(defaults, *this);
            else if (source.SearchRouteID(aRFInterface) >= 0) PackInto(source, *this);
            else JoinRoutes(source, defaults, *this);
            break;
        case 3:
            PackInto(defaults, *this);
            break;
        default:
            break;
    }
    if (aRFInterface > 0x10000) {
        const int last = SearchRouteID(aRFInterface);
        // Everything up to and including the interface goes: A I B becomes B, so the route starts
        // behind the interface.
        if (last >= 0) DeleteRouteID(0, last + 1);
    }
    return GetJMPS(aRFInterface);
}

std::string FormatTolkID(int32_t ID) {
    if (ID <= 0) return std::string();
    if (ID < 0x1000000) return UpperHex(static_cast<uint32_t>(ID), 6);
    const uint32_t top = static_cast<uint32_t>(ID) >> 24;
    // For example, 42123456 hex gives 123456/2.
    if (top >= 0x40 && top <= 0x4F) {
        return UpperHex(static_cast<uint32_t>(ID) & 0xFFFFFF, 6) + "/" + std::to_string(top & 0x0F);
    }
    return "?";
}
