#pragma once
#include <array>
#include <cstdint>
#include <string>

// How the radio range view shows a detection value (signed dBm byte; -128 unknown, -127 no
// reception, -126 not measured).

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

// Where a pair's value is shown, what the scan has done for it.
enum class TDosahScan { NotYet, Running, Done };
// Why a pair shows no signal value (empty when it shows one): not measured yet, being
// measured, no answer in the scan, no reception, or heard without a measured strength.
std::string DosahValueReason(int g, TDosahScan scan);

// A neighbour panel's whole hint: DosahPanelHint, and below it why a direction without a value
// has none (p hearing i is g, i hearing p is h); one line when both directions miss their value
// for the same reason, a line per direction naming it when the reasons differ.
// `routeNote` (DosahRouteNote of the pair's slots) follows as the last line when a value misses.
std::string DosahPanelHintWithReasons(int p, int i, int g, int h, bool withDbm, TDosahScan scan,
                                      const std::string& routeNote = {});
// Why the scan cannot reach the device of a slot: its repeaters (IDs) are not in the slots
// before it. Empty for an empty `repeaters`.
std::string DosahRouteNote(int slot, const std::string& repeaters);

// The five slots' IDs (above 0: occupied) and, for slot p, which other slots its table lists:
// those the user ticked (showLine) that hold a device, and its neighbours in the chain.
std::array<bool, 5> DosahListedNeighbours(const std::array<int32_t, 5>& ids, const std::array<bool, 5>& showLine, int p);
