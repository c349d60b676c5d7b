#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

class GatixModbusSession;
struct TZ9GatixCfgRegMap;

// What the data panels beside the IP gateway's object grids show: a gateway object's live
// data block as a Modbus master reads it. The panels only lay these out.

// The configuration block of the gateway object whose data block holds address A (block n :=
// (A - DataOffset) div DataStep); -1 when A lies outside the type's data blocks.
int32_t GatixConfigBlockOf(const TZ9GatixCfgRegMap& map, int32_t type, int32_t A);
// The data step of an object type (0 when the map has none).
int32_t GatixDataStep(const TZ9GatixCfgRegMap& map, int32_t type);

// Whether the configuration block of the data block at A holds the row's value in its first
// two words: the full device slot value for a receiver row (relays, blinds, dimmers), the
// low 24 bits of the object ID for a transmitter row.
bool GatixRowAssigned(const GatixModbusSession& session, int32_t type, int32_t A, int32_t value, bool receiver);

// A register word as the panels show and take it: "$" and 4 hex digits.
std::string GatixWordText(uint32_t word);
// The number a state edit holds ("$" hexadecimal, else decimal); -1 when it is none.
int32_t GatixWordFromText(const std::string& text);

// The relay state word of the eight boxes (box k = bit k-1).
uint16_t GatixRelayWord(const std::array<bool, 8>& boxes);
// The first blind's state word of its bars, which are shown reversed (level = 200 - position).
uint16_t GatixRollWord(int32_t posBar, int32_t inclBar);
// Number of blind state rows shown: none unassigned, else the channels of the slot value as
// far as the data block has room.
int32_t GatixRollRows(int32_t slotValue, bool assigned, int32_t dataStep);

// An analog object's value (IEEE single, high word first) by the kind of its slot value.
std::string GatixAnalogText(uint32_t raw, int32_t kind);
// The two levels of a percent value word: "100 % / 50 %".
std::string GatixPercentText(uint32_t word);
// "On" when the contact state word's low byte is set.
std::string GatixContactText(uint32_t word);

// The received-data panel for address A after a read (-1 none, 1 succeeded, 0 failed).
struct GatixRDataView {
    std::string AddrLabel;   // A, or "-"
    std::string IdLabel;     // as it was, or the mismatch text
    std::string CommText;    // "$" + 4 hex digits, or "-"
    enum class Colour { Neutral, Read, Failed } CommColour = Colour::Neutral;
    bool Shown = false;      // data shown; Read and the communication controls enabled
    // Rows 1 .. DataStep-1 of the register table: address, hex, decimal.
    std::vector<std::array<std::string, 3>> Rows;
};
GatixRDataView GatixRDataState(const GatixModbusSession& session, int32_t A, int32_t ReadResult,
                               const std::string& idLabel);

// The outcome of a panel's writes (one per register, in order) and the reads that follow.
struct GatixDataAccess {
    std::vector<bool> Written;
    // Every read went through (and there was one).
    bool Read = false;
    // Each read's outcome, in order.
    std::vector<bool> Reads;
};
// Writes each (register, value), one register at a time, then reads Count registers from
// ReadStart (also after a failed write); the outcome lands in `result`. False while another
// operation runs.
bool StartGatixDataAccess(GatixModbusSession& session, std::vector<std::pair<int32_t, uint16_t>> writes,
                          int32_t ReadStart, int32_t Count, std::shared_ptr<GatixDataAccess> result);

// The steps of a panel's access that does more than one read or waits after its writes.
struct GatixDataSteps {
    std::vector<std::pair<int32_t, uint16_t>> Writes;
    // Told after the writes, on the caller's thread (the operation is still under way).
    std::function<void(const GatixDataAccess&)> Written;
    // Without it the reads follow only writes that all went through.
    bool ReadAfterFailedWrite = true;
    // A pause on the program context's clock between writes that went through and the reads.
    uint32_t PauseMs = 0;
    // (start, count) of each read.
    std::vector<std::pair<int32_t, int32_t>> Reads;
};
bool StartGatixDataSteps(GatixModbusSession& session, GatixDataSteps steps, std::shared_ptr<GatixDataAccess> result);
