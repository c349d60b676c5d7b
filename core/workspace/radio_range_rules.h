#pragma once
#include <array>
#include <cstdint>
#include <string>

// How the radio range view shows a detection value (signed dBm byte; -128 unknown, -127 and
// -126 heard on the route without a measured strength).

// Colour of a value as a Windows BGR value.
uint32_t DosahRssiColour(int g);
// Width of the line of a value in the picture.
int DosahLineWidth(int g);
// The symbol image of a device ID by its family code.
int DosahSymbolImage(int32_t id);
// A neighbour panel's hint from the value each way (g: this slot to the other, h: back).
std::string DosahPanelHint(int g, int h, bool withDbm);
// A neighbour value label's text.
std::string DosahValueText(int g, bool withDbm);

// Where a pair's value is shown, what the scan has done for it: not run since the slots took
// their devices, running, ended having tried the pair, or ended before its message got to it.
enum class TDosahScan { NotYet, Running, Done, NotReached };
// Why a pair shows no signal value (empty when it shows one): heard without a measured
// strength; or, without a value at all, `routeNote` when the scan's message cannot reach the
// pair (DosahRouteNote), else not measured yet, being measured, no answer in the scan or not
// reached by it.
std::string DosahValueReason(int g, TDosahScan scan, const std::string& routeNote = {});
// Whether a scan tried the pair of the stations at places a and b of its chain (0 the
// transceiver, then the devices in slot order; below 0 not in it), its message having got as
// far as place `reached`: both were reached, or one is the last reached, which sent the message
// on to the other.
bool DosahPairTried(int a, int b, int reached);

// A neighbour panel's whole hint: DosahPanelHint, and below it why a direction without a value
// has none (p hearing i is g, i hearing p is h); one line when both directions miss their value
// for the same reason, a line per direction naming it when the reasons differ.
std::string DosahPanelHintWithReasons(int p, int i, int g, int h, bool withDbm, TDosahScan scan,
                                      const std::string& routeNote = {});
// Why the scan cannot measure the device of a slot: its repeaters (IDs) are not in the slots
// before it; it says which menu item puts them there. Empty for an empty `repeaters`.
std::string DosahRouteNote(int slot, const std::string& repeaters);

// The five slots' IDs (above 0: occupied) and, for slot p, which other slots its table lists:
// those the user ticked (showLine) that hold a device, and its neighbours in the chain.
std::array<bool, 5> DosahListedNeighbours(const std::array<int32_t, 5>& ids, const std::array<bool, 5>& showLine, int p);
