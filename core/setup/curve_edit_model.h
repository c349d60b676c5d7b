#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/model/cfg_record.h"
#include "core/setup/curve_values.h"
#include "core/setup/typed_value.h"

class LanguageDocument;
class TTOLKElement;

// What a host allows the curve editor, and the encodings a curve is held in: a 16-bit set,
// bit i for member i.
using TCurveEditMode = uint16_t;
enum : TCurveEditMode {
    cemOnlyExist = 1u << 0,            // loading fails when the record does not exist
    cemReadOnly = 1u << 1,             // (no behaviour)
    cemWriteChanges = 1u << 2,         // (no behaviour)
    cemInLight16 = 1u << 3,            // X may be a light level in the 16-bit device float
    cemInPercent = 1u << 4,            // X may be a percentage in half-percent steps
    cemInLux16 = 1u << 5,              // X is lux as a plain 16-bit number
    cemInSelect = 1u << 6,             // the user may switch X between percentage and light
    cemOutPercentNormalLow = 1u << 7,  // a point carries two one-byte outputs (normal, low)
    cemOutPercent = 1u << 8,           // outputs are shown as percentages
    cemShowBoth = 1u << 9,             // the low curve is shown and edited too
    cemInLight16DIV = 1u << 10,        // the light range may be doubled
};

// What the user typed for a point. A value given raw is in the curve's own encoding (a
// hexadecimal X, or a value the edit showed and the user left as it was); the others are in
// display units. A value that is none of them was not typed.
struct TCurveTypedPoint {
    std::optional<double> X;
    std::optional<uint16_t> RawX;
    std::optional<double> Y;
    std::optional<uint16_t> RawY;

    bool Empty() const { return !X && !RawX && !Y && !RawY; }
};

// One transfer curve of up to 16 points: X and a normal and a low output sharing it. The
// points come from and go back to a configuration record (type `CrvRecType`, index
// `CrvIndex` div 2 + 1; the normal and the low curve of a pair share the record), or a host
// fills and reads the arrays itself. The curve editor dialog is a view over this model.
class TCurveEditModel {
public:
    static constexpr int32_t kMaxPoints = 16;
    // No device keeps more curve records of one type.
    static constexpr int32_t kMaxCurveRecords = 7;

    TCurveEditModel();

    // Loads curve nCrvIndex (bits 0-3: curve, bits 4-7: record type, 0 meaning 1) from the
    // record list, or without a list straight from the device's configuration memory, and notes
    // the room its record has in the memory (RecordRoom); ValuesCountMax becomes kMaxPoints.
    // The number of points; -1 when the record is missing and nMode has cemOnlyExist.
    int32_t SetAndLoadCrv(const TTOLKElement* nPrvek, const TTOLKCfgRecord::Head* nCfgRec, int32_t nCrvIndex,
                          TCurveEditMode nMode);
    // Writes the points into the curve's record of the list, adding the record (and disabled
    // ones before it) when missing. False, with the list left as it was, when there is no list
    // or the record would be beyond the last curve record a device keeps.
    bool WriteCrv(TTOLKCfgRecord::Head* nCfgRec) const;
    // Empty texts take the default names, numbered by the curve's record.
    void SetLabels(const std::string& nCrv1Name, const std::string& nCrv2Name);
    // Labels of the X edit, the grid's X column and the chart's X axis; empty texts take the defaults.
    void SetInputLabels(const std::string& nInEditString, const std::string& nInTabString,
                        const std::string& nInGraphString);
    void SetOutputLimits(uint8_t nMinLevel, uint8_t nMaxLevel);

    // ---- encodings ----
    TCurveInput InputKind() const;
    // 1, or with a doubled light range allowed, the multiplier coded in `CrvH0`.
    int32_t LightMultiplier() const;
    bool OutputInPercent() const;
    // Sets XValueMin and XValueMax for the current input kind.
    void UpdateXRange();
    // The right end of the chart and the range a typed X may take, in display units.
    double ChartXEnd() const;
    double XEditMin() const;
    double XEditMax() const;
    double XDisplayValue(uint16_t x) const;
    double YDisplayValue(uint16_t y) const;
    // Grid texts: X with its unit and "<= " before the first and ">= " before the last point;
    // an output in percent.
    std::string XText(int32_t index) const;
    std::string YText(uint16_t y) const;
    // The X of the edit: the number alone, or four hexadecimal digits.
    std::string XEditText(int32_t index) const;
    std::string XHexText(int32_t index) const;
    uint16_t OutputOf(int32_t index) const;
    // Outputs of 16 bits (the IP gateway's curves) may hold a code above 200 instead of a level
    // ("ACT", "#EF"): such an output is shown as the code and drawn nowhere.
    bool WordOutputs() const;
    bool OutputIsLevel(uint16_t y) const { return !WordOutputs() || y <= YValueMax; }
    // The output of a point for the output edit: the number, or the code.
    std::string YEditText(int32_t index) const;

    // ---- editing the selected point (`SelIndex`); each keeps the points sorted ----
    // False, with nothing changed, when the number would double the light range and the flag
    // byte that marks it has no room in the memory.
    bool ApplyX(double number);
    void ApplyRawX(uint16_t x);
    void ApplyY(double number);
    void ApplyRawY(uint16_t y);
    // The typed values into the selected point; false, with nothing changed, when its X would
    // double the light range and the flag byte that marks it has no room.
    bool SetTyped(const TCurveTypedPoint& typed);
    // A point added as AddValue adds it, with the typed values in place of its own; false, with
    // nothing changed, when the curve takes no more points or has no room for them.
    bool AddTyped(const TCurveTypedPoint& typed);
    // ---- a point typed for Add or Change: no part of the curve before one takes it ----
    // Takes the text of the X edit (hex: the raw X in hexadecimal digits) as the X that Add or
    // Change gives. An empty text, or the one the selected point shows, waits for nothing; a
    // number beyond the range X takes is held as the nearest end and said; an unreadable text
    // leaves no X waiting.
    TTypedOutcome TakeTypedX(const std::string& text, bool hex);
    // The same of the output edit, a percentage 0..100.
    TTypedOutcome TakeTypedY(const std::string& text);
    bool TypedXWaits() const { return typed_.X || typed_.RawX; }
    bool TypedYWaits() const { return typed_.Y.has_value(); }
    // What waits for Add (add) or Change; for a new point beside the selected one a value not
    // typed is the selected point's own. Empty when nothing waits.
    TCurveTypedPoint TypedPoint(bool add) const;
    void ForgetTypedX() { typed_.X.reset(), typed_.RawX.reset(); }
    void ForgetTyped() { typed_ = {}; }

    // Selection sort by the raw X; the selected point follows its values.
    void SortValues();
    // False when the curve has ValuesCountMax points or its record no room for another.
    bool AddValue();
    // Whether the curve's record, written with count points and the flag byte flags, stays
    // within RecordRoom.
    bool Fits(int32_t count, uint8_t flags) const;
    bool RoomForPoint() const { return Fits(ValuesCount + 1, CrvH0); }
    void DeleteValue();
    void ClearValues();
    // Switches X between percentage (true) and light, converting every point.
    void SetInputPercent(bool percent);

    int32_t RecIndex() const { return CrvIndex / 2 + 1; }

    const LanguageDocument* LngSoubor = nullptr;  // nullptr: the program's language document
    const TTOLKElement* Prvek = nullptr;
    int32_t CrvIndex = 0;
    int32_t CrvRecType = 1;
    TCurveEditMode EditMode = 0x289;
    int32_t ValuesCountMin = 2;
    int32_t ValuesCountMax = kMaxPoints;
    int32_t ValuesCount = 0;
    // The bytes the curve's record may take in the configuration memory: its own and the free
    // room as encoding counts it, less the disabled records that adding it brings before it.
    // -1: no limit, for a host that fills the points itself.
    int32_t RecordRoom = -1;
    TCurveEditMode ValuesType = cemInLight16 | cemOutPercentNormalLow;
    uint8_t CrvH0 = 0;
    std::array<uint16_t, kMaxPoints> XValues{};
    std::array<uint16_t, kMaxPoints> Y1Values{};
    std::array<uint16_t, kMaxPoints> Y2Values{};
    uint16_t XValueMin = 0x8000;
    uint16_t XValueMax = 0xFC00;
    uint16_t YValueMin = 0;
    uint16_t YValueMax = 200;
    uint16_t YMinLevel = 0;
    uint16_t YMaxLevel = 200;
    std::string Crv1Name;
    std::string Crv2Name;
    std::string InEditLabel;
    std::string InTabLabel;
    std::string InGraphLabel;
    // The point being edited (-1: none) and whether its low output is edited.
    int32_t SelIndex = -1;
    bool EditLow = false;

private:
    void LoadPoints(const TTOLKCfgRecord& rec);
    void ChooseValuesType(bool xAbove255);
    void SwapPoints(int32_t a, int32_t b);
    void HalveLightRange();
    bool ValidSelection() const { return SelIndex >= 0 && SelIndex < ValuesCount; }
    void NoteRecordRoom(const TTOLKCfgRecord::Head* nCfgRec, const TTOLKCfgRecord* rec);

    // The record as loaded (a missing one is added with header length 1 and no flag byte):
    // writing a flag byte it lacks lengthens its header.
    int32_t recHeaderLen_ = 1;
    uint8_t recFlags_ = 0;
    // Typed and taken, waiting for Add or Change (display units, or raw for a hexadecimal X).
    TCurveTypedPoint typed_;
};

// WriteCrv for a host that has just closed the editor with OK: true when the curve was
// written (the host marks its configuration changed); otherwise the user is told that the
// edits were not kept.
bool WriteCrvOrTell(const TCurveEditModel& curve, TTOLKCfgRecord::Head* nCfgRec);
// Whether two curves hold the same points: an OK over a curve left as it was writes nothing.
bool SameCurve(const TCurveEditModel& a, const TCurveEditModel& b);
// Tells the user that the change of the curve was refused: the memory has no room for it.
void TellNoRoomForCurve(const TCurveEditModel& curve);
