#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Stands for the device ID of the connected transceiver where a route operation takes
// the interface's ID.
inline constexpr int32_t kRouteConnectedInterface = -999;

// The route of a radio message: the IDs of up to four repeaters in the order the message
// passes them, from the sender's side to the destination's side. A slot of 0 or less holds
// no ID. A route may begin with the ID of the radio interface itself; operations that take
// aRFInterface do not count such a first ID.
struct TTOLKROUTEIDS {
    std::array<int32_t, 4> RouteID{};

    void Clear();
    // With aSkipZero the non-zero slots are packed to the front of a cleared destination and
    // their count returned; without it all slots are copied and the destination's jumps returned.
    int CopyTo(TTOLKROUTEIDS& destRID, bool aSkipZero) const;
    // Removes `count` slots from `index` on; later slots move forward, freed end slots become 0.
    void DeleteRouteID(int index, int count);
    // Highest slot index holding aRID; -1 when none or aRID is 0 or less.
    int SearchRouteID(int32_t aRID) const;
    void SetRouteID(int32_t nrID, int index, bool clearAfter);
    // Stores the ID in the first empty slot and returns it, -1 when the route is full.
    int AddRouteID(int32_t nrID);
    void SetRouteIDs(int32_t rID0, int32_t rID1, int32_t rID2, int32_t rID3);
    // The ID counted at position `index`, 0 when there is none; for a negative index the
    // number of counted IDs. A leading ID equal to aRFInterface is not counted.
    int32_t GetRouteID(int index, int32_t aRFInterface) const;
    int GetJMPS(int32_t aRFInterface) const;
    bool HasRoute(int32_t aRFInterface) const;
    // The hops that lead to the device aDeviceID: this route cut before the device's first
    // place in it, unchanged when it is not there. A routed search that the device itself
    // repeated comes back with a route that holds it; frames sent over that route would run
    // past the device to the last repeater and back through it.
    TTOLKROUTEIDS RouteTo(int32_t aDeviceID) const;
    // Mode (low four bits) 0: separated by blanks; 1: "->" around every ID; 2: each ID
    // followed by " >"; other: joined.
    std::string GetRouteString(int aMode) const;
    // Reads up to four hexadecimal IDs; returns how many were read.
    int SetRouteByString(std::string_view ARoute);
    // Writes slot `index` as three bytes, most significant first, at output[wrIndex]. With
    // aReplaceFC01 the ID 010000 hex is written as zeros. False (nothing written) when the
    // three bytes do not fit the output.
    bool WriteToBytes(int index, std::span<uint8_t> output, size_t wrIndex, bool aReplaceFC01) const;
    // Builds this route for a message from a given route and a default route; returns the jumps.
    int CompileFrom(const TTOLKROUTEIDS& sourceRID, const TTOLKROUTEIDS& defaultRID, int defaultMode,
                    int32_t aRFInterface);

    bool operator==(const TTOLKROUTEIDS&) const = default;
};

// Text of an ID value: six upper-case hexadecimal digits (empty for 0 or less); an object
// address (top byte 40..4F hex) as the device ID, "/" and the object number; anything else "?".
std::string FormatTolkID(int32_t ID);
