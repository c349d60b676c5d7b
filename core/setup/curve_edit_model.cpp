/*
 * Holds one transfer curve while it is edited and moves it between a configuration record and
 * three parallel arrays. Loading chooses how X is encoded; that choice, held in ValuesType
 * together with the host's EditMode, then steers ranges, texts and conversions. Typed text first
 * becomes a waiting point, which TypedPoint hands out for SetTyped or AddTyped. Changes to a point
 * end in a sort that carries the selection along. Growth is checked against the record room noted
 * at loading, during editing and not in WriteCrv.
 */
#include "core/setup/curve_edit_model.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <string_view>
#include <utility>

#include "core/model/device_floats.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/number_format.h"
#include "core/model/text_helpers.h"

namespace {

using Head = TTOLKCfgRecord::Head;

// X takes two bytes, low byte first; the other two are either a normal and a low output or one
// 16-bit output.
constexpr int32_t kBytesPerPoint = 4;
constexpr int32_t kNewRecordBytes = 2;  // length byte and header byte of a record to be added
constexpr int32_t kFlagHeaderLen = 2;   // the header byte and the flag byte
constexpr int32_t kCfgBaseAddr = 0;
constexpr uint16_t kLuxMax = 0x3000;
constexpr uint16_t kWordFloatMax = 0xFFFF;
constexpr uint16_t kHalfPercentMax = 200;
constexpr double kLightMin = 0.25;
constexpr double kLightMax = 16380;  // WordFloatToFloat($FFFF)
constexpr int32_t kWordFloatExponentStep = 0x800;
constexpr uint8_t kDoubledRangeNibble = 9;

uint16_t LowHigh(int32_t low, int32_t high) { return static_cast<uint16_t>((low & 0xFF) | ((high & 0xFF) << 8)); }

}  // namespace

// Gives a host that fills the points itself usable input labels. LngSoubor is still null here, so
// a document set later shows up in them after another SetInputLabels call.
TCurveEditModel::TCurveEditModel() { SetInputLabels({}, {}, {}); }

// ---- loading and writing ----

int32_t TCurveEditModel::SetAndLoadCrv(const TTOLKElement* nPrvek, const Head* nCfgRec, int32_t nCrvIndex,
                                       TCurveEditMode nMode) {
    // Index 0x23 means record type 2, curve 3: RecIndex() gives 3 / 2 + 1 = 2, and the odd number
    // selects the low output. CrvRecType and CrvIndex must be set before RecIndex() is used below.
    Prvek = nPrvek;
    CrvRecType = (nCrvIndex >> 4) & 0x0F;
    if (CrvRecType == 0) CrvRecType = 1;
    CrvIndex = nCrvIndex & 0x0F;
    EditMode = nMode;

    // Declared outside the branch because rec may point into it and is read until LoadPoints is
    // done.
    Head fromMemory;
    const TTOLKCfgRecord* rec = nullptr;
    if (nCfgRec) {
        rec = TTOLKCfgRecord::GetRecOfIndex(*nCfgRec, CrvRecType, RecIndex());
    } else {
        fromMemory = TTOLKCfgRecord::SearchCfgRec(Prvek, kCfgBaseAddr, CrvRecType, RecIndex());
        rec = fromMemory.get();
    }
    NoteRecordRoom(nCfgRec, rec);
    ValuesCountMax = kMaxPoints;

    // Slots past the loaded points must not keep values of an earlier curve. Y2Values also stays
    // zero when the record holds 16-bit outputs, which lets SameCurve compare it regardless.
    XValues.fill(0);
    Y1Values.fill(0);
    Y2Values.fill(0);
    CrvH0 = 0;
    bool xAbove255 = false;
    if (rec) {
        LoadPoints(*rec);
        for (int32_t i = 0; i < ValuesCount; ++i) xAbove255 = xAbove255 || XValues[static_cast<size_t>(i)] > 255;
    } else {
        if (EditMode & cemOnlyExist) return -1;
        ValuesCount = 0;
    }
    // The order matters: the X range and the graph label both follow from the ValuesType chosen
    // here.
    ChooseValuesType(xAbove255);
    UpdateXRange();
    SelIndex = ValuesCount > 0 ? 0 : -1;
    EditLow = (CrvIndex & 1) != 0;
    SetLabels({}, {});
    SetInputLabels({}, {}, {});
    return ValuesCount;
}

// Works out how many bytes the curve's record may take in total, so that Fits can compare a whole
// record with one number.
void TCurveEditModel::NoteRecordRoom(const Head* nCfgRec, const TTOLKCfgRecord* rec) {
    const int32_t memSize = Prvek ? Prvek->MemConfig.ByteCount() : 0;
    const Head noList;
    const Head& list = nCfgRec ? *nCfgRec : noList;
    RecordRoom = TTOLKCfgRecord::GetUnusedBytes(list, memSize);
    if (rec) {
        // Header length and flag byte as loaded are kept because Fits must know whether a changed
        // flag byte would lengthen the header.
        recHeaderLen_ = rec->GetHeaderLen();
        recFlags_ = static_cast<uint8_t>(rec->GetHeaderData(0, 0));
        // A record read straight from the memory is in no list: it is counted as a new one.
        if (nCfgRec) RecordRoom += TTOLKCfgRecord::StoredLength(*rec);
    } else {
        recHeaderLen_ = 1;
        recFlags_ = 0;
        int32_t ofType = 0;
        for (const TTOLKCfgRecord* r = list.get(); r; r = r->Next())
            if (r->GetRecType() == CrvRecType) ++ofType;
        // A missing record needs disabled ones before it up to its index. For record 4 with one
        // record of the type present, 4 - 1 - 1 = 2 are added, which costs 4 bytes.
        RecordRoom -= kNewRecordBytes * std::max(0, RecIndex() - 1 - ofType);
    }
    // A negative room would read as "no limit" in Fits, so a full memory must end at 0.
    RecordRoom = std::max(RecordRoom, 0);
}

// Counts the length byte, the header and 4 bytes a point. Five points with a one-byte header need
// 1 + 1 + 20 = 22 bytes, or 23 when a flag byte has to be added.
bool TCurveEditModel::Fits(int32_t count, uint8_t flags) const {
    if (RecordRoom < 0) return true;
    const int32_t headerLen = flags != recFlags_ ? std::max(recHeaderLen_, kFlagHeaderLen) : recHeaderLen_;
    return 1 + headerLen + count * kBytesPerPoint <= RecordRoom;
}

void TCurveEditModel::LoadPoints(const TTOLKCfgRecord& rec) {
    CrvH0 = static_cast<uint8_t>(rec.GetHeaderData(0, 0));
    // A rest shorter than a point is ignored: 10 data bytes give 2 points. Points past the 16th
    // are dropped, as the arrays end there.
    ValuesCount = std::min(rec.GetDataLen() / kBytesPerPoint, kMaxPoints);
    const bool twoOutputs = (EditMode & cemOutPercentNormalLow) != 0;
    for (int32_t i = 0; i < ValuesCount; ++i) {
        const int32_t at = i * kBytesPerPoint;
        const auto p = static_cast<size_t>(i);
        XValues[p] = LowHigh(rec.GetData(at, 0), rec.GetData(at + 1, 0));
        if (twoOutputs) {
            Y1Values[p] = static_cast<uint16_t>(rec.GetData(at + 2, 0));
            Y2Values[p] = static_cast<uint16_t>(rec.GetData(at + 3, 0));
        } else {
            Y1Values[p] = LowHigh(rec.GetData(at + 2, 0), rec.GetData(at + 3, 0));
        }
    }
}

// Picks percentage or light for the loaded X values. With percentage, light and selection allowed,
// a highest X of 200 opens as percentage and 256 as light; if light is not allowed, 256 stays
// percentage too.
void TCurveEditModel::ChooseValuesType(bool xAbove255) {
    const bool percentAllowed = (EditMode & cemInPercent) != 0;
    const bool lightAllowed = (EditMode & cemInLight16) != 0;
    bool percent = percentAllowed;
    if (EditMode & cemInSelect) {
        // Stored X above 255 cannot be half-percent steps, so such a curve opens as light.
        if (percentAllowed && !xAbove255) percent = true;
        else percent = !lightAllowed && percentAllowed;
    }
    // The normal/low output flag is set whatever the host's mode says, so WordOutputs() is false
    // after loading until a host sets ValuesType itself.
    ValuesType = cemOutPercentNormalLow | (percent ? cemInPercent : cemInLight16);
}

bool TCurveEditModel::WriteCrv(Head* nCfgRec) const {
    // Without a list the record could only be changed in a copy that nobody keeps.
    if (!nCfgRec) return false;
    TTOLKCfgRecord* rec = TTOLKCfgRecord::GetRecOfIndex(*nCfgRec, CrvRecType, RecIndex());
    if (!rec) {
        // Checked first: adding would otherwise leave the disabled records before it behind.
        if (RecIndex() > kMaxCurveRecords) return false;
        // May put several records into the list, since the ones missing before this index are
        // added as well.
        rec = TTOLKCfgRecord::AddRecIndex(*nCfgRec, CrvRecType, RecIndex(), kMaxCurveRecords);
        if (!rec) return false;
    }
    // The header grows only when the flag byte really differs, so a record without one keeps its
    // short header as long as CrvH0 is 0. Fits counts by the same rule.
    if (rec->GetHeaderData(0, 0) != CrvH0) {
        if (!rec->SetHeaderLen(std::max(rec->GetHeaderLen(), 2))) return false;
        rec->SetHeaderData(0, CrvH0);
    }
    // The length is set before the bytes, so that SetData writes into a record already sized for
    // the points.
    if (!rec->SetDataLen(ValuesCount * kBytesPerPoint)) return false;
    const bool twoOutputs = (EditMode & cemOutPercentNormalLow) != 0;
    for (int32_t i = 0; i < ValuesCount; ++i) {
        const int32_t at = i * kBytesPerPoint;
        const auto p = static_cast<size_t>(i);
        const uint16_t y1 = Y1Values[p];
        rec->SetData(at, static_cast<uint8_t>(XValues[p] & 0xFF));
        rec->SetData(at + 1, static_cast<uint8_t>(XValues[p] >> 8));
        rec->SetData(at + 2, static_cast<uint8_t>(y1 & 0xFF));
        // With two outputs the fourth byte is the low curve's level; otherwise it is the high byte
        // of the 16-bit output, mirroring LoadPoints.
        rec->SetData(at + 3, static_cast<uint8_t>(twoOutputs ? Y2Values[p] & 0xFF : y1 >> 8));
    }
    // A record that was disabled, or has just been added, takes effect again once it holds a
    // curve.
    rec->SetRecDisable(0);
    rec->Change = true;
    return true;
}

void TellNoRoomForCurve(const TCurveEditModel& curve) {
    LngMsgBox(curve.EditLow ? curve.Crv2Name : curve.Crv1Name, "Regli/Config/CurveEditor/NoRoom",
              "Regli/Config/CurveEditor/Title", MB_OK | MB_ICONWARNING);
}

bool WriteCrvOrTell(const TCurveEditModel& curve, Head* nCfgRec) {
    if (curve.WriteCrv(nCfgRec)) return true;
    LngMsgBox(curve.EditLow ? curve.Crv2Name : curve.Crv1Name, "Regli/Config/CurveEditor/NotWritten",
              "Regli/Config/CurveEditor/Title", MB_OK | MB_ICONWARNING);
    return false;
}

// Compares the stored encoding. CrvH0 takes part because the same raw X means another light under
// another multiplier.
bool SameCurve(const TCurveEditModel& a, const TCurveEditModel& b) {
    if (a.ValuesCount != b.ValuesCount || a.CrvH0 != b.CrvH0) return false;
    // The counts are public and a host may set them, so the clamp keeps the comparison inside the
    // arrays.
    const auto n = static_cast<std::ptrdiff_t>(std::clamp(a.ValuesCount, 0, TCurveEditModel::kMaxPoints));
    return std::equal(a.XValues.begin(), a.XValues.begin() + n, b.XValues.begin()) &&
           std::equal(a.Y1Values.begin(), a.Y1Values.begin() + n, b.Y1Values.begin()) &&
           std::equal(a.Y2Values.begin(), a.Y2Values.begin() + n, b.Y2Values.begin());
}

// ---- texts ----

void TCurveEditModel::SetLabels(const std::string& nCrv1Name, const std::string& nCrv2Name) {
    // The default texts carry a "1" that is replaced by the record number: curve 5 belongs to
    // record 5 / 2 + 1 = 3.
    const std::string number = std::to_string(RecIndex());
    const auto numbered = [&](std::string_view key) {
        return StrReplace(LngText(LngSoubor, key), "1", number, true);
    };
    Crv1Name = nCrv1Name.empty() ? numbered("Regli/Config/Curve1N") : nCrv1Name;
    Crv2Name = nCrv2Name.empty() ? numbered("Regli/Config/Curve1L") : nCrv2Name;
}

void TCurveEditModel::SetInputLabels(const std::string& nInEditString, const std::string& nInTabString,
                                     const std::string& nInGraphString) {
    // An empty text brings back the default, also over a label set before. As loading and
    // SetInputPercent pass empty texts, a host sets its own labels after them.
    const auto orDefault = [&](const std::string& text, std::string_view key) {
        return text.empty() ? LngText(LngSoubor, key) : text;
    };
    InEditLabel = orDefault(nInEditString, "TANALOG/Analog/Config/Tables/InputValue");
    InTabLabel = orDefault(nInTabString, "TANALOG/Analog/Config/Tables/ColInput");
    InGraphLabel = orDefault(nInGraphString, (ValuesType & cemInPercent) ? "Regli/Config/CurveEditor/GraphXP"
                                                                          : "Regli/Config/CurveEditor/GraphX");
}

void TCurveEditModel::SetOutputLimits(uint8_t nMinLevel, uint8_t nMaxLevel) {
    YMinLevel = nMinLevel;
    YMaxLevel = nMaxLevel;
}

// ---- encodings ----

TCurveInput TCurveEditModel::InputKind() const {
    // Percentage is tested first, so it wins when the host's mode also has the lux bit.
    if (ValuesType & cemInPercent) return TCurveInput::Percent;
    // A lux curve is told by the host's mode too: loading never puts lux into the value type.
    if ((ValuesType | EditMode) & cemInLux16) return TCurveInput::Lux;
    return TCurveInput::Light;
}

// Any other input kind gets 1, so CrvH0 cannot scale a percentage or a lux value.
int32_t TCurveEditModel::LightMultiplier() const {
    if (!(EditMode & cemInLight16DIV) || InputKind() != TCurveInput::Light) return 1;
    return LightMultiplierOfFlags(CrvH0);
}

bool TCurveEditModel::OutputInPercent() const { return (ValuesType & (cemOutPercentNormalLow | cemOutPercent)) != 0; }

// Has to follow every change of the input kind. The limits are raw codes, before any multiplier: 0
// to 200 for percentage, that is 0 to 100 % in half steps.
void TCurveEditModel::UpdateXRange() {
    switch (InputKind()) {
        case TCurveInput::Percent:
            XValueMin = 0;
            XValueMax = kHalfPercentMax;
            break;
        case TCurveInput::Lux:
            XValueMin = 0;
            XValueMax = kLuxMax;
            break;
        case TCurveInput::Light:
            XValueMin = FloatToWordFloat(kLightMin);
            XValueMax = kWordFloatMax;
            break;
    }
}

double TCurveEditModel::ChartXEnd() const {
    switch (InputKind()) {
        case TCurveInput::Percent: return 100;
        case TCurveInput::Lux: return kLuxMax;
        case TCurveInput::Light: break;
    }
    // Where doubling is allowed the axis already runs to 2 * 16380 = 32760, even while the curve
    // still has multiplier 1.
    return XEditMax();
}

// The smallest light scales with the multiplier: 0.25 normally, 0.5 on a doubled curve.
double TCurveEditModel::XEditMin() const {
    return InputKind() == TCurveInput::Light ? kLightMin * LightMultiplier() : 0;
}

double TCurveEditModel::XEditMax() const {
    switch (InputKind()) {
        case TCurveInput::Percent: return 100;
        case TCurveInput::Lux: return kLuxMax;
        case TCurveInput::Light: break;
    }
    // A doubled range may be typed on a curve that is not doubled yet (typing switches it);
    // a curve stored with a larger multiplier keeps its whole range.
    const double doubled = (EditMode & cemInLight16DIV) ? 2 * kLightMax : kLightMax;
    return std::max(doubled, kLightMax * LightMultiplier());
}

// Turns a stored X into what the user reads: 150 gives 75 on a percentage curve, while a light is
// decoded from the device float and then multiplied.
double TCurveEditModel::XDisplayValue(uint16_t x) const {
    switch (InputKind()) {
        case TCurveInput::Percent: return HalfPercentToPercent(x);
        case TCurveInput::Lux: return x;
        case TCurveInput::Light: break;
    }
    return WordFloatToFloat(x) * LightMultiplier();
}

double TCurveEditModel::YDisplayValue(uint16_t y) const { return OutputInPercent() ? HalfPercentToPercent(y) : y; }

std::string TCurveEditModel::XText(int32_t index) const {
    if (index < 0 || index >= ValuesCount) return {};
    std::string text = FloatToAutoStr(XDisplayValue(XValues[static_cast<size_t>(index)]));
    text += InputKind() == TCurveInput::Percent ? " %" : " lux";
    // The first point is tested before the last, so a curve of one point shows "<= ".
    if (index == 0) return "<= " + text;
    if (index == ValuesCount - 1) return ">= " + text;
    return text;
}

std::string TCurveEditModel::YText(uint16_t y) const {
    if (!OutputIsLevel(y)) return CurveLevelText(y);
    return CurveNumberText(YDisplayValue(y)) + " %";
}

// Looks at ValuesType, whereas LoadPoints and WriteCrv choose the byte layout by EditMode; a host
// with 16-bit outputs has to set both to match.
bool TCurveEditModel::WordOutputs() const {
    return (ValuesType & cemOutPercent) && !(ValuesType & cemOutPercentNormalLow);
}

// TakeTypedY compares the edit's text with this one to see whether the user changed it, so both
// must keep the same format, without a unit.
std::string TCurveEditModel::YEditText(int32_t index) const {
    if (index < 0 || index >= ValuesCount) return {};
    const uint16_t y = OutputOf(index);
    if (!OutputIsLevel(y)) return CurveLevelText(y);
    return CurveNumberText(YDisplayValue(y));
}

std::string TCurveEditModel::XEditText(int32_t index) const {
    if (index < 0 || index >= ValuesCount) return {};
    return FloatToAutoStr(XDisplayValue(XValues[static_cast<size_t>(index)]));
}

std::string TCurveEditModel::XHexText(int32_t index) const {
    if (index < 0 || index >= ValuesCount) return {};
    return IntToHexStrAnsi(XValues[static_cast<size_t>(index)], 4);
}

uint16_t TCurveEditModel::OutputOf(int32_t index) const {
    if (index < 0 || index >= ValuesCount) return 0;
    const auto p = static_cast<size_t>(index);
    return EditLow ? Y2Values[p] : Y1Values[p];
}

// ---- editing ----

bool TCurveEditModel::ApplyX(double number) {
    // Nothing selected counts as nothing to do, not as a refusal; false is kept for missing room.
    if (!ValidSelection()) return true;
    uint16_t x = 0;
    switch (InputKind()) {
        case TCurveInput::Percent:
            x = PercentToHalfPercent(number);
            break;
        case TCurveInput::Lux:
            // Clamped before the cast, which would otherwise wrap: 70000 becomes 65535 and not
            // 4464.
            x = static_cast<uint16_t>(std::clamp<int64_t>(DelphiRound(number), 0, kWordFloatMax));
            break;
        case TCurveInput::Light:
            if (number / LightMultiplier() > kLightMax && (EditMode & cemInLight16DIV) && LightMultiplier() == 1) {
                // Room for the flag byte is checked before any point is touched, because halving
                // changes the whole curve and a refusal must leave it alone.
                if (!Fits(ValuesCount, WithMultiplierNibble(CrvH0, kDoubledRangeNibble))) return false;
                HalveLightRange();
            }
            // The multiplier is read again since HalveLightRange may just have changed it: a typed
            // 20000 is then stored as 10000 with multiplier 2.
            x = FloatToWordFloat(number / LightMultiplier());
            break;
    }
    ApplyRawX(x);
    return true;
}

// Doubles the light range: every stored level halves (one exponent step down), so the
// points keep their light once shown with multiplier 2.
void TCurveEditModel::HalveLightRange() {
    for (int32_t i = 0; i < ValuesCount; ++i) {
        uint16_t& x = XValues[static_cast<size_t>(i)];
        // 0x8800 becomes 0x8000. A code below one exponent step has nothing left to take off and
        // goes to 0 instead of wrapping to a huge level.
        x = x >= kWordFloatExponentStep ? static_cast<uint16_t>(x - kWordFloatExponentStep) : 0;
    }
    CrvH0 = WithMultiplierNibble(CrvH0, kDoubledRangeNibble);
}

// Takes the code as given, without a range check; TakeTypedX has already held a typed one within
// the limits. SelIndex may differ afterwards, as the sort can move the point.
void TCurveEditModel::ApplyRawX(uint16_t x) {
    if (!ValidSelection()) return;
    XValues[static_cast<size_t>(SelIndex)] = x;
    SortValues();
}

void TCurveEditModel::ApplyY(double number) {
    if (!ValidSelection()) return;
    // Outputs are kept in half-percent steps, so 75 % is stored as 150. EditLow decides which of
    // the two curves receives it.
    const uint16_t y = PercentToHalfPercent(number);
    (EditLow ? Y2Values : Y1Values)[static_cast<size_t>(SelIndex)] = y;
    SortValues();
}

void TCurveEditModel::ApplyRawY(uint16_t y) {
    if (!ValidSelection()) return;
    (EditLow ? Y2Values : Y1Values)[static_cast<size_t>(SelIndex)] = y;
    SortValues();
}

bool TCurveEditModel::SetTyped(const TCurveTypedPoint& typed) {
    if (!ValidSelection()) return true;
    // X first: a sort it causes takes the selection along, so the output lands on the same point.
    if (typed.RawX) ApplyRawX(*typed.RawX);
    else if (typed.X && !ApplyX(*typed.X)) return false;
    if (typed.RawY) ApplyRawY(*typed.RawY);
    else if (typed.Y) ApplyY(*typed.Y);
    return true;
}

// Adding can succeed and the typed X still be refused. With room for 22 bytes a fifth point fits,
// but doubling the light needs a flag byte and 23 bytes. The copy taken first then restores
// points, count and selection together.
bool TCurveEditModel::AddTyped(const TCurveTypedPoint& typed) {
    const TCurveEditModel before = *this;
    if (!AddValue()) return false;
    if (SetTyped(typed)) return true;
    *this = before;
    return false;
}

namespace {

// A number typed for a field that holds min..max: unreadable, or held as typed or as the nearest end.
TTypedOutcome TakeCurveNumber(const std::string& text, double min, double max, std::string (*shown)(double),
                              double& value) {
    double typed = 0;
    if (!TryStrToFloat(text, typed)) return TypedNotRead(text, false);
    // With limits 0 and 100 a typed 120 is held as 100, and the outcome reports the text, both
    // ends and the value kept. On unreadable text value is left untouched.
    value = std::clamp(typed, min, max);
    if (value != typed) return TypedKept(text, shown(min), shown(max), shown(value));
    return {};
}

std::string HexWordText(int32_t value) { return IntToHexStrAnsi(static_cast<uint32_t>(value), 4); }

// The text without the blanks around it, as the edit shows it to the user.
std::string Trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    // Control characters count as blanks too. The unsigned casts keep bytes from 0x80 on, as in
    // UTF-8 letters, from comparing as negative and being cut off.
    return std::string(text);
}

}  // namespace

TTypedOutcome TCurveEditModel::TakeTypedX(const std::string& text, bool hex) {
    // Dropped before anything is read, so a failed reading cannot leave an older X waiting.
    ForgetTypedX();
    const std::string typed = Trimmed(text);
    // Text the user did not change must not wait: the shown number may be rounded, and taking it
    // back would alter the stored X.
    if (typed.empty() || typed == (hex ? XHexText(SelIndex) : XEditText(SelIndex))) return {};
    if (hex) {
        // A default outside the 16-bit range tells unreadable text apart from a typed 0.
        constexpr int32_t kNoHex = INT32_MIN;
        const int32_t raw = HexStrToIntDef(typed, kNoHex, -1);
        if (raw == kNoHex) return TypedNotRead(typed, false);
        // Eight digits from 80000000 on read as negative: beyond the range as well.
        const int32_t held = raw < 0 ? XValueMax : std::clamp<int32_t>(raw, XValueMin, XValueMax);
        // On a percentage curve FF reads as 255 and is held as 200, hexadecimal C8.
        typed_.RawX = static_cast<uint16_t>(held);
        if (held == raw) return {};
        return TypedKept(typed, HexWordText(XValueMin), HexWordText(XValueMax), HexWordText(held));
    }
    double value = 0;
    const TTypedOutcome outcome = TakeCurveNumber(typed, XEditMin(), XEditMax(), CurveNumberText, value);
    if (!outcome.Read()) return outcome;
    typed_.X = value;
    if (InputKind() != TCurveInput::Light) return outcome;
    // A light is stored as a 16-bit device float (with the range doubled by Add or Change when it
    // goes beyond the float): a number the field would show as another once stored says so.
    const bool doubles = value / LightMultiplier() > kLightMax && (EditMode & cemInLight16DIV) && LightMultiplier() == 1;
    // The doubling condition matches the one in ApplyX, so the value foretold here is the one
    // stored later. For 20000 it encodes and decodes 10000, then multiplies by 2.
    const int32_t multiplier = doubles ? 2 : LightMultiplier();
    const double held = WordFloatToFloat(FloatToWordFloat(value / multiplier)) * multiplier;
    return TypedOnStep(outcome, typed, FloatToAutoStr(held), TypedStepNumber);
}

TTypedOutcome TCurveEditModel::TakeTypedY(const std::string& text) {
    typed_.Y.reset();
    const std::string typed = Trimmed(text);
    // An output code left in the edit is caught here, before it would be reported as an unreadable
    // number.
    if (typed.empty() || typed == YEditText(SelIndex)) return {};
    double value = 0;
    const TTypedOutcome outcome = TakeCurveNumber(typed, 0, 100, CurveNumberText, value);
    if (outcome.Read()) typed_.Y = value;
    return outcome;
}

TCurveTypedPoint TCurveEditModel::TypedPoint(bool add) const {
    TCurveTypedPoint point = typed_;
    if (point.Empty() || !add || !ValidSelection()) return point;
    // The missing half is passed on raw, which avoids a trip through display units. If X is typed
    // as 50 % beside a selected output of 120, the new point gets X 100 and output 120. For a
    // change it stays empty, and SetTyped leaves that half alone.
    if (!TypedXWaits()) point.RawX = XValues[static_cast<size_t>(SelIndex)];
    if (!TypedYWaits()) point.RawY = OutputOf(SelIndex);
    return point;
}

// The three arrays describe a point together, so they have to be swapped together.
void TCurveEditModel::SwapPoints(int32_t a, int32_t b) {
    const auto pa = static_cast<size_t>(a);
    const auto pb = static_cast<size_t>(b);
    std::swap(XValues[pa], XValues[pb]);
    std::swap(Y1Values[pa], Y1Values[pb]);
    std::swap(Y2Values[pa], Y2Values[pb]);
}

void TCurveEditModel::SortValues() {
    for (int32_t pos = 0; pos < ValuesCount - 1; ++pos) {
        int32_t smallest = pos;
        for (int32_t i = pos + 1; i < ValuesCount; ++i)
            if (XValues[static_cast<size_t>(i)] < XValues[static_cast<size_t>(smallest)]) smallest = i;
        if (smallest == pos) continue;
        SwapPoints(pos, smallest);
        // The selection follows its point: X 10, 30, 20 with index 1 selected becomes 10, 20, 30
        // with index 2 selected.
        if (SelIndex == pos) SelIndex = smallest;
        else if (SelIndex == smallest) SelIndex = pos;
    }
}

bool TCurveEditModel::AddValue() {
    // This limit also guarantees a free slot at index ValuesCount, which the shift below writes
    // to.
    if (ValuesCount >= std::min(ValuesCountMax, kMaxPoints) || !RoomForPoint()) return false;
    // ValuesType and EditMode are public, so the limits used for the new point are refreshed here.
    UpdateXRange();
    if (ValuesCount <= 0) {
        ValuesCount = 1;
        // A curve starts at the lowest X with both outputs at full level.
        XValues[0] = XValueMin;
        Y1Values[0] = Y2Values[0] = YValueMax;
        SelIndex = 0;
        SortValues();
        return true;
    }
    const int32_t last = ValuesCount - 1;
    // Without a valid selection the point goes to the end.
    const int32_t after = ValidSelection() ? SelIndex : last;
    const auto at = static_cast<size_t>(after + 1);
    if (after == last) {
        // Behind the last point there is no neighbour to average with, so X takes the top of the
        // range and the outputs are repeated. On a percentage curve, adding twice from empty gives
        // (0, 200) and then (200, 0).
        XValues[at] = XValueMax;
        Y1Values[at] = Y1Values[at - 1];
        Y2Values[at] = Y2Values[at - 1];
        if (ValuesCount == 1) {
            // A second point falls to the minimum so that the new curve has a slope.
            if (Y1Values[at] >= 100) Y1Values[at] = YValueMin;
            if (Y2Values[at] >= 100) Y2Values[at] = YValueMin;
        }
    } else {
        // Runs from the top down, moving the free slot from the end to just behind the selected
        // point while the later points step up by one.
        for (int32_t i = last; i > after; --i) SwapPoints(i + 1, i);
        // Averages the raw codes: X 40 and 100 give 70. For light this is the middle of the codes,
        // not of the light levels.
        const auto mean = [](uint16_t a, uint16_t b) { return static_cast<uint16_t>((a + b) / 2); };
        XValues[at] = mean(XValues[at - 1], XValues[at + 1]);
        Y1Values[at] = mean(Y1Values[at - 1], Y1Values[at + 1]);
        Y2Values[at] = mean(Y2Values[at - 1], Y2Values[at + 1]);
    }
    // Raised before the sort, which would otherwise leave the new last point out.
    ++ValuesCount;
    SelIndex = after + 1;
    SortValues();
    return true;
}

void TCurveEditModel::DeleteValue() {
    if (!ValidSelection()) return;
    // Moves the point to the end by swaps, where the shorter count cuts it off; the others keep
    // their order.
    for (int32_t i = SelIndex; i < ValuesCount - 1; ++i) SwapPoints(i, i + 1);
    ValuesCount = std::max(0, ValuesCount - 1);
    // The same index now selects the following point, or the previous one if the last was deleted.
    // Deleting the single point gives -1, no selection.
    SelIndex = std::min(SelIndex, ValuesCount - 1);
}

void TCurveEditModel::ClearValues() {
    // The arrays keep their old contents, as AddValue overwrites a slot before it counts it. CrvH0
    // stays too, so a doubled light range survives clearing.
    ValuesCount = 0;
    SelIndex = -1;
}

void TCurveEditModel::SetInputPercent(bool percent) {
    // Read before ValuesType changes, since it decides whether the points still need converting.
    // Without this test a repeated call would convert them twice.
    const TCurveInput was = InputKind();
    if (percent) {
        if (was == TCurveInput::Light)
            for (int32_t i = 0; i < ValuesCount; ++i)
                XValues[static_cast<size_t>(i)] = LightXToPercentX(XValues[static_cast<size_t>(i)]);
        ValuesType = static_cast<TCurveEditMode>((ValuesType & ~cemInLight16) | cemInPercent);
        // The multiplier belongs to the light encoding and has no meaning for half-percent steps.
        CrvH0 = WithMultiplierNibble(CrvH0, 0);
    } else {
        CrvH0 = WithMultiplierNibble(CrvH0, 0);
        if (was == TCurveInput::Percent)
            for (int32_t i = 0; i < ValuesCount; ++i)
                XValues[static_cast<size_t>(i)] = PercentXToLightX(XValues[static_cast<size_t>(i)]);
        ValuesType = static_cast<TCurveEditMode>((ValuesType & ~cemInPercent) | cemInLight16);
    }
    // Both calls read the new ValuesType and so come last; the graph label differs between
    // percentage and light.
    UpdateXRange();
    SetInputLabels({}, {}, {});
}
