#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/devices/lightreg/luvo2_corr_table.h"
#include "core/devices/lightreg/luvo2_setup_model.h"
#include "core/setup/typed_value.h"

// The points of the own-luminaire correction record as the light page shows and edits them:
// point i (0..10) at output i x 10 %, word A (light at the device's sensor) at data bytes 4i,
// 4i+1 and word B (light on the reference surface) at 4i+2, 4i+3, both low byte first. A record
// may be shorter than 44 data bytes: a point whose four bytes lie beyond its data is empty and
// is never written.

// The record of the dialog's list, null when the device has none.
TTOLKCfgRecord* Luvo2CorrRecord(const TTOLKCfgRecord::Head& CfgRec);
// The pair of point i, nothing when its bytes lie beyond the record's data.
std::optional<TLuvo2CorrPoint> CorrPointOf(const TTOLKCfgRecord& rec, int32_t point);
// Writes word A (wordB false) or B of point i; false and nothing written beyond the data.
bool SetCorrPointWord(TTOLKCfgRecord& rec, int32_t point, bool wordB, uint16_t word);

// The first point shown: 1 with the new correction form (point 0 is then taken as 0), else 0.
int32_t CorrFirstPoint(bool lcorrNew);
// "30 %"
std::string CorrLevelText(int32_t point);
// The LCORR multiplier of the light configuration bytes 3-4 and whether it applies to the table
// (new correction form, not 1.0, not below 0.1).
double CorrMultiplier(const TLuvo2SetupModel& m);
bool CorrMultiplierApplies(const TLuvo2SetupModel& m);

// One row of the correction grid (point Point at output Level).
struct TCorrRow {
    int32_t Point = 0;
    std::string Level;
    bool InData = false;  // false: the point's cells stay empty
    uint16_t A = 0, B = 0;
    double AValue = 0, BValue = 0, Delta = 0, DeltaX = 0;
    std::string AText, BText, DeltaText;
};
// The grid's rows (points CorrFirstPoint .. 10); empty without a record.
std::vector<TCorrRow> CorrTableRows(const TLuvo2SetupModel& m);

// Grid columns of the two words.
inline constexpr int32_t kCorrColA = 2;
inline constexpr int32_t kCorrColB = 3;
inline constexpr int32_t kCorrColDelta = 4;

// The input box of a point edit.
inline constexpr char kCorrEditCaption[] = "Editace bodu korekční tabulky.";
std::string CorrEditPrompt(int32_t column, const std::string& level);

// The point-edit rule, for word A (column 2) or B (column 3) of a point. The text typed: a
// changed text whose number the point's device float holds (0.25 to 16380) goes into `value`; a
// number beyond is kept at the nearer end and said; a text that is no number leaves `value` as it
// was and is said; an unchanged text leaves `value` empty.
TTypedOutcome CorrPointTake(const std::string& oldText, const std::string& typed, std::optional<double>& value);
// Stores a taken value as a device float and marks the record list changed; false (nothing
// written) for another column, the old layout or a point without data.
bool CorrPointStore(TLuvo2SetupModel& m, int32_t point, int32_t column, double value);

// Enter on the last edited cell: from column 2 to 3 of the row, from 3 to 2 of the next row, not
// beyond the grid's last row (then the cell stays).
TLuvo2SetupModel::TGridPoint CorrNextCell(TLuvo2SetupModel::TGridPoint cell, int32_t lastRow);
// "0x" and the raw word as four hex digits.
std::string CorrWordHex(uint16_t word);
