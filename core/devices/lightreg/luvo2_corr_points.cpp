/*
 * Gives the light page its view of the correction record and takes its edits back. CorrTableRows
 * decodes the record into grid rows, which are copies, so they must be built again after a change.
 * An edit runs in two steps: CorrPointTake turns the typed text into a value the device can hold,
 * then CorrPointStore encodes it into the record and raises the change flags. Both directions
 * share the byte layout and bounds check of CorrPointOf and SetCorrPointWord.
 */
#include "core/devices/lightreg/luvo2_corr_points.h"

#include <cmath>

#include "core/devices/lightreg/luvo2_light_cfg.h"
#include "core/model/device_floats.h"
#include "core/model/hex_texts.h"
#include "core/model/number_format.h"

namespace {

// What a point's device float holds: below its smallest value kept whole it reads as word 0, from
// 16384 on as its largest value.
constexpr double kHeldMin = 0.25;
constexpr uint16_t kHeldMaxWord = 0xFFFF;

// The packed constant 0x2E0102 carries the type in its lowest byte (2) and the index in the next
// (1).
int32_t RecType() { return static_cast<int32_t>(kLuvo2CorrRecType & 0xFF); }
int32_t RecIndex() { return static_cast<int32_t>((kLuvo2CorrRecType >> 8) & 0xFF); }

}  // namespace

TTOLKCfgRecord* Luvo2CorrRecord(const TTOLKCfgRecord::Head& CfgRec) {
    return TTOLKCfgRecord::GetRecOfIndex(CfgRec, RecType(), RecIndex());
}

std::optional<TLuvo2CorrPoint> CorrPointOf(const TTOLKCfgRecord& rec, int32_t point) {
    // Point 10 needs 44 data bytes; a record with 40 ends at point 9.
    if (point < 0 || point >= kLuvo2CorrPoints || rec.GetDataLen() < 4 * point + 4) return std::nullopt;
    const auto word = [&rec](int32_t at) {
        // Low byte first: for point 1, word B comes from bytes 6 and 7, and 0x66, 0xA3 give
        // 0xA366.
        return static_cast<uint16_t>((rec.GetData(at, 0) & 0xFF) | ((rec.GetData(at + 1, 0) & 0xFF) << 8));
    };
    return TLuvo2CorrPoint{word(4 * point), word(4 * point + 2)};
}

bool SetCorrPointWord(TTOLKCfgRecord& rec, int32_t point, bool wordB, uint16_t word) {
    if (point < 0 || point >= kLuvo2CorrPoints || rec.GetDataLen() < 4 * point + 4) return false;
    const int32_t at = 4 * point + (wordB ? 2 : 0);
    rec.SetData(at, static_cast<uint8_t>(word));
    rec.SetData(at + 1, static_cast<uint8_t>(word >> 8));
    // This marks the record alone; the flag of the whole list is set by CorrPointStore.
    rec.Change = true;
    return true;
}

int32_t CorrFirstPoint(bool lcorrNew) { return lcorrNew ? 1 : 0; }

std::string CorrLevelText(int32_t point) { return std::to_string(point * 10) + " %"; }

double CorrMultiplier(const TLuvo2SetupModel& m) {
    return FactorWordToSingle(LightFactorWord(m.NastaveniLight, kLightByteLcorr));
}

bool CorrMultiplierApplies(const TLuvo2SetupModel& m) {
    const double f = CorrMultiplier(m);
    // At a factor of 1.0 the multiplied difference would equal the plain one, so the table shows a
    // single number.
    return m.HasFeature(lf2LCORRNEW) && f >= 0.1 && f != 1.0;
}

std::vector<TCorrRow> CorrTableRows(const TLuvo2SetupModel& m) {
    std::vector<TCorrRow> rows;
    const TTOLKCfgRecord* rec = Luvo2CorrRecord(m.CfgRec);
    if (!rec) return rows;
    const bool mult = CorrMultiplierApplies(m);
    const double f = CorrMultiplier(m);
    for (int32_t p = CorrFirstPoint(m.HasFeature(lf2LCORRNEW)); p < kLuvo2CorrPoints; ++p) {
        TCorrRow row;
        row.Point = p;
        row.Level = CorrLevelText(p);
        // A point beyond the data still gets its row, so row number and point number keep a fixed
        // distance.
        if (const std::optional<TLuvo2CorrPoint> pt = CorrPointOf(*rec, p)) {
            row.InData = true;
            row.A = pt->A;
            row.B = pt->B;
            row.AValue = WordFloatToFloat(pt->A);
            row.BValue = WordFloatToFloat(pt->B);
            row.Delta = row.BValue - row.AValue;
            // DeltaX follows the multiplier only when it applies: a difference of 100 with factor
            // 1.5 gives 150, otherwise it equals Delta.
            row.DeltaX = mult ? row.Delta * f : row.Delta;
            row.AText = FloatToAutoStrFine(row.AValue);
            row.BText = FloatToAutoStrFine(row.BValue);
            row.DeltaText = FloatToAutoStrFine(row.Delta);
            if (mult) row.DeltaText += " / " + FloatToAutoStrFine(row.DeltaX);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string CorrEditPrompt(int32_t column, const std::string& level) {
    if (column == kCorrColA) return "Zadejte novou hodnotu osvětlení přístroje při svitu " + level + ":";
    return "Zadejte novou hodnotu osvětlení ref.plochy při svitu " + level + ":";
}

TTypedOutcome CorrPointTake(const std::string& oldText, const std::string& typed, std::optional<double>& value) {
    // The texts are compared, not the numbers, so leaving the field untouched cannot rewrite a
    // stored word through rounding.
    if (typed == oldText) {
        value.reset();
        return {};
    }
    double v = 0;
    if (!TryStrToFloat(typed, v)) return TypedNotRead(typed, false);
    // Both ends pass through the device format, so the limits compared and reported are numbers a
    // word can really hold.
    const double low = WordFloatToFloat(FloatToWordFloat(kHeldMin));
    const double high = WordFloatToFloat(kHeldMaxWord);
    value = v;
    if (v >= low && v <= high) {
        // The point is stored as a 16-bit device float: a number the table would show as another
        // keeps the one stored, and says so.
        const double held = WordFloatToFloat(FloatToWordFloat(v));
        TTypedOutcome outcome = TypedOnStep({}, typed, FloatToAutoStrFine(held), TypedStepNumber);
        // The value must follow the number reported to the user, or the stored word and the
        // message could differ.
        if (outcome.Take == TTypedTake::Kept) value = held;
        return outcome;
    }
    // Numbers below the range, negative ones included, go to the low end; 20000 goes to the high
    // end.
    value = v < low ? low : high;
    return TypedKept(typed, FloatToAutoStrFine(low), FloatToAutoStrFine(high), FloatToAutoStrFine(*value));
}

bool CorrPointStore(TLuvo2SetupModel& m, int32_t point, int32_t column, double value) {
    if (column != kCorrColA && column != kCorrColB) return false;
    if (!m.IsNewLayout(false)) return false;
    TTOLKCfgRecord* rec = Luvo2CorrRecord(m.CfgRec);
    // SetCorrPointWord writes, so it stands last, after the column, layout and record checks; the
    // list flag is raised only once it has succeeded.
    if (!rec || !SetCorrPointWord(*rec, point, column == kCorrColB, FloatToWordFloat(value))) return false;
    m.ChangeCfgRec = true;
    return true;
}

TLuvo2SetupModel::TGridPoint CorrNextCell(TLuvo2SetupModel::TGridPoint cell, int32_t lastRow) {
    // With lastRow 10, column 2 of row 4 leads to column 3 of row 4, then to column 2 of row 5;
    // column 3 of row 10 stays, as does a cell in another column.
    if (cell.X == kCorrColA) return {kCorrColB, cell.Y};
    if (cell.X == kCorrColB && cell.Y < lastRow) return {kCorrColA, cell.Y + 1};
    return cell;
}

std::string CorrWordHex(uint16_t word) { return "0x" + IntToHexStrAnsi(word, 4); }
