/*
 * Edits one conversion table in local arrays, pairing raw 16-bit inputs X with outputs Y. Load
 * takes the table named by the channel's transform from the setup shadow, and WriteBack returns it
 * there and raises the memory's change flag; the element itself is not touched. A typed coordinate
 * waits in NewEditXYValue until EditTimerStep or CommitEdit stores it in the selected point and
 * sorts by X. Selected is a point index from 0, or -1 for none, and follows its point when points
 * are swapped.
 */
#include "core/devices/transmitters/tanalog_table_editor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

#include "core/devices/transmitters/tanalog_codes.h"
#include "core/devices/transmitters/tanalog_setup_shadow.h"
#include "core/model/language.h"
#include "core/model/number_format.h"
#include "core/model/text_helpers.h"
#include "core/platform/clock.h"

namespace {

// Marks a slot without a point after Reset. It is also the highest raw input, which XValueText
// shows as over range.
constexpr uint16_t kUnsetX = 0xFFFF;
constexpr int32_t kPointsPerBlock = 8;
constexpr const char* kOhmSign = "\xCE\xA9";

// X of a point appended after the last one, by measured quantity.
int32_t AppendedX(int32_t quantity) {
    switch (quantity) {
    case aqVoltage:
    case aqCurrent: return 40960;
    case aqResistanceHigh: return 40000;
    case aqResistanceLow: return 32000;
    default: return 0;
    }
}

}  // namespace

void TTAnalogTableEditor::Reset() {
    XValues.fill(kUnsetX);
    YValues.fill(0);
    ValuesCount = 0;
    ValuesType = 0;
    ChValuesType = 0;
    ValuesMaxCount = kPointsPerBlock;
    ObjTableUsed.fill(0);
    ObjTableType.fill(0);
    TableIndex = 0;
    Selected = -1;
    editDue_.reset();
    startDue_.reset();
}

void TTAnalogTableEditor::Load(TTAnalogSetupShadow* setup, int32_t chIndex) {
    Reset();
    AnalogSetupForm = setup;
    ChIndex = std::clamp(chIndex, 0, kTAnalogChannelCount - 1);
    // Without a setup the editor stays an empty table, and WriteBack later returns false.
    if (!setup) return;
    for (int32_t ch = 0; ch < kTAnalogChannelCount; ++ch) {
        const TTAnalogValueConfig config(setup->ObjConfig[static_cast<size_t>(ch)]);
        // 0 means table 1 and 1 means table 2; other results mean the channel uses no table.
        // PT1000, transform 1, gives -3, as table 1 is transform 4.
        ObjTableUsed[static_cast<size_t>(ch)] = config.Transform() - atrTable1;
        ObjTableType[static_cast<size_t>(ch)] = config.InputType() & 7;
    }
    const TTAnalogValueConfig channel(setup->ObjConfig[static_cast<size_t>(ChIndex)]);
    if (channel.Transform() == atrTable1 || channel.Transform() == atrTable2) TableIndex = channel.Transform() - atrTable1;
    // Table 1 may grow past its own block only while neither channel uses table 2, because its
    // further points occupy table 2's block.
    if (TableIndex == 0 && ObjTableUsed[0] != 1 && ObjTableUsed[1] != 1) ValuesMaxCount = kMaxPoints;
    for (int32_t i = 0; i < kMaxPoints; ++i) {
        // Indexes without a stored point keep the values from Reset.
        if (const auto point = setup->CfgMem.Point(TableIndex, i)) {
            XValues[static_cast<size_t>(i)] = point->X;
            YValues[static_cast<size_t>(i)] = point->Y;
        }
    }
    ValuesCount = std::min(setup->CfgMem.TableCount(TableIndex), kMaxPoints);
    ValuesType = channel.InputType() & 0xFF;
    ChValuesType = ValuesType;
}

bool TTAnalogTableEditor::BothChannelsUseTable() const {
    return ObjTableUsed[0] == TableIndex && ObjTableUsed[1] == TableIndex;
}

bool TTAnalogTableEditor::ChannelCollision() const {
    // Both channels would read the same X counts as different quantities, for example one as
    // voltage and the other as resistance.
    return BothChannelsUseTable() && ObjTableType[0] != ObjTableType[1];
}

bool TTAnalogTableEditor::HasKnownUnit() const {
    const int32_t quantity = ValuesType & 7;
    return quantity >= aqVoltage && quantity <= aqResistanceLow;
}

double TTAnalogTableEditor::XFullScale() const {
    const TTAnalogRawScale scale = TAnalogRawScale(ValuesType);
    // Without a known quantity the scale stays in raw counts.
    return HasKnownUnit() ? scale.FullScale * scale.UnitsPerCount : scale.FullScale;
}

std::string TTAnalogTableEditor::XValueText(int32_t i) const {
    if (i < 0 || i >= kMaxPoints || !HasKnownUnit()) return {};
    const uint16_t x = XValues[static_cast<size_t>(i)];
    if (x >= kUnsetX) return OverRangeText;
    return FloatToStrGeneral(x * TAnalogRawScale(ValuesType).UnitsPerCount, 5);
}

std::string TTAnalogTableEditor::XUnitText() const {
    switch (ValuesType & 7) {
    case aqVoltage: return " V";
    case aqCurrent: return " mA";
    case aqResistanceHigh:
    case aqResistanceLow: return std::string(" ") + kOhmSign;
    default: return {};
    }
}

std::string TTAnalogTableEditor::XAxisUnitText() const {
    const std::string unit = XUnitText();
    return unit.empty() ? std::string() : " [" + unit.substr(1) + "]";
}

std::string TTAnalogTableEditor::XCellText(int32_t i) const {
    if (i < 0 || i >= ValuesCount) return {};
    std::string prefix;
    // The outer points also stand for everything beyond them, hence the signs. A single point gets
    // only "<= ".
    if (i == 0) {
        prefix = "<= ";
    } else if (i == ValuesCount - 1) {
        prefix = ">= ";
    }
    return prefix + XValueText(i) + XUnitText();
}

std::string TTAnalogTableEditor::YValueText(int32_t i) const {
    if (i < 0 || i >= kMaxPoints) return {};
    return FloatToStrGeneral(YValues[static_cast<size_t>(i)], 7);
}

std::string TTAnalogTableEditor::XRawText(int32_t i) const {
    if (i < 0 || i >= kMaxPoints) return {};
    char text[16];
    std::snprintf(text, sizeof text, "X= 0x%04X", static_cast<unsigned>(XValues[static_cast<size_t>(i)]));
    return text;
}

std::string TTAnalogTableEditor::YRawText(int32_t i) const {
    if (i < 0 || i >= kMaxPoints) return {};
    char text[20];
    std::snprintf(text, sizeof text, "Y= 0x%08X", std::bit_cast<uint32_t>(YValues[static_cast<size_t>(i)]));
    return text;
}

std::vector<std::pair<double, double>> TTAnalogTableEditor::ChartPoints() const {
    std::vector<std::pair<double, double>> points;
    if (ValuesCount <= 0) return points;
    const double unitsPerCount = TAnalogRawScale(ValuesType).UnitsPerCount;
    // The curve is drawn level from 0 to the first point and from the last point to full scale, so
    // n points give n + 2 chart points.
    points.emplace_back(0.0, YValues[0]);
    for (int32_t i = 0; i < ValuesCount; ++i)
        points.emplace_back(XValues[static_cast<size_t>(i)] * unitsPerCount, YValues[static_cast<size_t>(i)]);
    points.emplace_back(XFullScale(), YValues[static_cast<size_t>(ValuesCount - 1)]);
    return points;
}

void TTAnalogTableEditor::SelectRow(int32_t row) {
    // Row 0 is no point and row 1 is point 0. A row past the end selects the last point: row 3 of
    // a two-point table gives index 1.
    Selected = (row <= 0 || ValuesCount <= 0) ? -1 : std::min(row, ValuesCount) - 1;
}

void TTAnalogTableEditor::Next() {
    // From -1, no selection, this moves to point 0; at the last point it stays.
    if (ValuesCount > 0) Selected = std::min(Selected + 1, ValuesCount - 1);
}

int32_t TTAnalogTableEditor::NewPointX() const {
    if (ValuesCount == 0) return 0;
    const int32_t last = ValuesCount - 1;
    // With no selection, or the last point selected, the new point is appended; otherwise it goes
    // halfway between the selected point and the next.
    if (Selected < 0 || Selected >= last) return AppendedX(ValuesType & 7);
    const auto at = static_cast<size_t>(Selected);
    return (XValues[at] + XValues[at + 1]) / 2;
}

bool TTAnalogTableEditor::CanAdd() const {
    // Neighbours at 100 and 101 have the midpoint 100, which is taken, so nothing can be added
    // between them. Add relies on this check to keep X values distinct.
    return ValuesCount < ValuesMaxCount && PointWithX(static_cast<uint16_t>(NewPointX())) < 0;
}

// The point at `except` is passed over, so a point being edited does not collide with its own X.
int32_t TTAnalogTableEditor::PointWithX(uint16_t raw, int32_t except) const {
    for (int32_t i = 0; i < ValuesCount && i < kMaxPoints; ++i)
        if (i != except && XValues[static_cast<size_t>(i)] == raw) return i;
    return -1;
}

uint16_t TTAnalogTableEditor::RawX(double value) const {
    // This must come before the division, since XStep is 0 without a known quantity.
    if (!HasKnownUnit() || !std::isfinite(value)) return 0;
    // Rounded, not cut: a cut input lies up to a whole step below the typed one.
    const double raw = std::clamp(value / XStep(), 0.0, 65535.0);
    return static_cast<uint16_t>(DelphiRound(raw));
}

double TTAnalogTableEditor::XStep() const { return HasKnownUnit() ? TAnalogRawScale(ValuesType).UnitsPerCount : 0.0; }

std::string TTAnalogTableEditor::XHeldHint(int32_t i, double typed) const {
    if (i < 0 || i >= kMaxPoints || !HasKnownUnit()) return {};
    const uint16_t x = XValues[static_cast<size_t>(i)];
    // No hint is needed when the typed input falls exactly on a step, or when the point shows the
    // over-range text.
    if (x >= kUnsetX || x * XStep() == typed) return {};
    std::string text = LngText(nullptr, "TANALOG/Analog/Config/Tables/XStepHint");
    text = StrReplace(text, "%v", XValueText(i) + XUnitText(), true);
    return StrReplace(text, "%s", FloatToStrGeneral(XStep(), 5) + XUnitText(), true);
}

bool TTAnalogTableEditor::Add() {
    if (!CanAdd()) return false;
    if (ValuesCount == 0) {
        XValues[0] = 0;
        YValues[0] = 0;
        ValuesCount = 1;
        Selected = 0;
        return true;
    }
    const int32_t last = ValuesCount - 1;
    if (Selected < 0 || Selected >= last) {
        const float lastY = YValues[static_cast<size_t>(last)];
        XValues[static_cast<size_t>(ValuesCount)] = static_cast<uint16_t>(AppendedX(ValuesType & 7));
        // A second point after a first one below 0.1 gets 100, so the new table has a slope;
        // otherwise the last output is continued.
        YValues[static_cast<size_t>(ValuesCount)] = (lastY < 0.1f && ValuesCount == 1) ? 100.0f : lastY;
    } else {
        const auto at = static_cast<size_t>(Selected);
        // Moving from the end downwards reads each point before it is overwritten.
        for (int32_t i = ValuesCount; i > Selected + 1; --i) {
            XValues[static_cast<size_t>(i)] = XValues[static_cast<size_t>(i - 1)];
            YValues[static_cast<size_t>(i)] = YValues[static_cast<size_t>(i - 1)];
        }
        // The point after the selected one is still at at + 2 after the move.
        XValues[at + 1] = static_cast<uint16_t>((XValues[at] + XValues[at + 2]) / 2);
        YValues[at + 1] = (YValues[at] + YValues[at + 2]) / 2;
    }
    // ValuesCount is still the old count here, which is the index of an appended point, so the
    // increment has to come afterwards.
    Selected = Selected < 0 ? ValuesCount : Selected + 1;
    ++ValuesCount;
    // An appended X can lie below the last one: after 50000 a voltage table gets 40960. Sorting
    // moves it forward and Selected goes with it.
    Sort();
    return true;
}

void TTAnalogTableEditor::Del() {
    if (!CanDel()) return;
    for (int32_t i = Selected; i < ValuesCount - 1; ++i) {
        XValues[static_cast<size_t>(i)] = XValues[static_cast<size_t>(i + 1)];
        YValues[static_cast<size_t>(i)] = YValues[static_cast<size_t>(i + 1)];
    }
    --ValuesCount;
    // Rows are one higher than indexes, so this keeps the same index or falls back to the new last
    // point. Deleting index 2 of three points selects index 1; deleting the only point selects
    // none.
    SelectRow(Selected + 1);
}

void TTAnalogTableEditor::Clear() {
    ValuesCount = 0;
    Selected = -1;
}

void TTAnalogTableEditor::SwapPoints(int32_t a, int32_t b) {
    std::swap(XValues[static_cast<size_t>(a)], XValues[static_cast<size_t>(b)]);
    std::swap(YValues[static_cast<size_t>(a)], YValues[static_cast<size_t>(b)]);
    // The selection stays with the point rather than with the slot.
    if (Selected == a) {
        Selected = b;
    } else if (Selected == b) {
        Selected = a;
    }
}

void TTAnalogTableEditor::Sort() {
    for (int32_t i = 0; i < ValuesCount - 1; ++i) {
        // Larger than any 16-bit X, so the first comparison of each pass succeeds, even for $FFFF.
        int32_t minimum = 0x1FFFF;
        int32_t at = i;
        for (int32_t j = i; j < ValuesCount; ++j) {
            if (XValues[static_cast<size_t>(j)] < minimum) {
                minimum = XValues[static_cast<size_t>(j)];
                at = j;
            }
        }
        if (at != i) SwapPoints(i, at);
    }
}

TTypedOutcome TTAnalogTableEditor::TakeTyped(bool x, std::string_view text, uint32_t now) {
    const double max = x ? XFullScale() : kYLimit;
    const double min = x ? 0 : -max;
    double value = 0;
    // Empty text is not an error: value stays 0 and is taken as a typed 0.
    if (!text.empty() && !TryStrToFloat(text, value)) {
        // The earlier readable text of this coordinate must not be stored once the field holds
        // something unreadable. A waiting edit of the other coordinate is left alone.
        if (EditPending() && editX_ == x) DropEdit();
        return TypedNotRead(text, false);
    }
    const double held = std::clamp(value, min, max);
    StartEdit(x, held, now);
    if (held == value) return {};
    const auto shown = [](double v) { return FloatToStrGeneral(v, 7); };
    return TypedKept(text, shown(min), shown(max), shown(held));
}

void TTAnalogTableEditor::StartEdit(bool x, double value, uint32_t now) {
    editX_ = x;
    NewEditXYValue = static_cast<float>(value);
    editDue_ = now + kEditDelayMs;
}

TTAnalogTableEditor::TCommit TTAnalogTableEditor::CommitEdit() {
    if (!editDue_) return TCommit::None;
    // Cleared before the checks, so a refused edit is not tried again on the next timer step.
    editDue_.reset();
    if (Selected < 0 || Selected >= kMaxPoints) return TCommit::None;
    const auto at = static_cast<size_t>(Selected);
    if (editX_) {
        const uint16_t raw = RawX(NewEditXYValue);
        // The check is made on raw counts, since two different typed inputs can round to the same
        // one. The point then keeps its old X.
        if (PointWithX(raw, Selected) >= 0) return TCommit::InputTaken;
        XValues[at] = raw;
    } else {
        YValues[at] = NewEditXYValue;
    }
    Sort();
    return TCommit::Stored;
}

TTAnalogTableEditor::TCommit TTAnalogTableEditor::EditTimerStep(uint32_t now) {
    if (!editDue_ || !TickReached(now, *editDue_)) return TCommit::None;
    return CommitEdit();
}

bool TTAnalogTableEditor::StartTimerStep(uint32_t now) {
    if (!startDue_ || !TickReached(now, *startDue_)) return false;
    // The start timer fires once, so a collision is reported at most once for each start.
    startDue_.reset();
    return ChannelCollision();
}

bool TTAnalogTableEditor::WriteBack() {
    TableIndex = std::clamp(TableIndex, 0, 1);
    ChIndex = std::clamp(ChIndex, 0, 1);
    if (!AnalogSetupForm) return false;
    TTAnalogCfgMem& mem = AnalogSetupForm->CfgMem;
    // Table 1 may run on through the second block, while table 2 has only its own eight points.
    const int32_t count = std::clamp(ValuesCount, 0, TableIndex == 0 ? kMaxPoints : kPointsPerBlock);
    mem.SetTableHeader(TableIndex, count, ValuesType);
    // A table 1 that no longer continues must not leave its continuation mark: the device
    // would still read the old points of block 1 as part of it, and table 2 would stay barred.
    if (TableIndex == 0 && count <= kPointsPerBlock && (mem.Bytes[1] & 0x80) != 0) mem.Bytes[1] = 0;
    // Points past the count are not overwritten; the count in the header is what ends the table.
    for (int32_t i = 0; i < count; ++i)
        mem.SetPoint(TableIndex, i, {XValues[static_cast<size_t>(i)], YValues[static_cast<size_t>(i)]});
    AnalogSetupForm->ChangeCfgMem = true;
    return true;
}
