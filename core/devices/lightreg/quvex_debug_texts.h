#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TQuvexSetupModel;
class TTOLKObject;

// What the debug panel of the four-channel regulator's dialog shows: raw configuration and state
// bytes, the decoded PIR state bits, the light rows and the PIR off-time list of base byte 39.
// Byte texts are two hex digits separated by blanks; "\r" starts a new line.

// One row of a name/value grid (rows count from 1; row 0 is the grid's header).
struct TQuvexDebugRow {
    int32_t Row = 0;
    std::string Name;
    std::string Value;
};

// The off-time list of base byte 39 bits 0..5, by item index: the firmware's own time, none, then
// 1,0 s .. 15,5 s in half seconds (index n = n/2 seconds).
std::vector<std::string> QuvexPirOffTimeItems();

// "PirCfg:", "LigCfg:": a shadow's length byte and as many bytes as it counts.
std::string QuvexShadowText(std::string_view title, std::span<const uint8_t> shadow);
// "Pir.State:", "Light.State:": a new line and the state bytes when there are more than 4.
std::string QuvexStateBytesText(std::string_view title, const std::vector<uint8_t>& state);
// "Regli.State[]:", a new line and the state bytes of object index 2; "?" for fewer than 10.
std::string QuvexRegliStateText(const std::vector<uint8_t>& state);
// "CMD:" and the bytes of the last command.
std::string QuvexCmdText(const std::vector<uint8_t>& cmd);

// The PIR state grid, rows 1..10; a value whose byte is missing is "?".
std::vector<TQuvexDebugRow> QuvexPirDebugRows(const TQuvexSetupModel& m, const std::vector<uint8_t>& state);

// The light grid's rows 1..4 from the light shadow: the chip and the correction factors.
std::vector<TQuvexDebugRow> QuvexLightCfgDebugRows(const TQuvexSetupModel& m);
// Rows 5..10 from the light sensor's state (more than 4 bytes; none otherwise) and rows 11..12 of
// the first regulator when it is an enabled second-generation one.
std::vector<TQuvexDebugRow> QuvexLightStateDebugRows(const TQuvexSetupModel& m, const TTOLKObject* light);

// The three sensors' illuminances: "a lx / b lx / c lx", " - / " or " -" for a missing sensor.
std::string QuvexSensorsLuxText(const std::vector<uint8_t>& state);
