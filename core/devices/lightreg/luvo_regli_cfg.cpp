#include "core/devices/lightreg/luvo_regli_cfg.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "core/devices/lightreg/luvo2_pir_cfg.h"
#include "core/devices/lightreg/luvo_pir_cfg.h"
#include "core/devices/lightreg/luvo_setup_model.h"
#include "core/model/device_floats.h"
#include "core/model/number_format.h"
#include "core/model/object.h"
#include "core/model/program_context.h"
#include "core/model/setting_map.h"
#include "core/model/time_codes.h"

namespace {

constexpr int32_t kTxByte = 1;
constexpr int32_t kModeByte = 2;
constexpr int32_t kRampByte = 12;
constexpr int32_t kOffsetByte = 13;

constexpr uint8_t kRestoreBit = 0x20;   // byte 1
constexpr uint8_t kFlagA = 0x80;        // byte 11
constexpr uint8_t kFlagB = 0x80;        // byte 9
constexpr uint8_t kOffsetNegative = 0x80;
// Byte 2's power-on code (its other bits are hysteresis, step and transmit period).
constexpr uint8_t kPwrBits = 0x03;

constexpr int32_t kLevelMin = 16;
constexpr int32_t kLevelMax = 248;
constexpr int32_t kHalfPercentMax = 200;
constexpr int32_t kTimeCodeMax = 127;
constexpr int32_t kOffsetCentre = 100;
constexpr int32_t kOffsetShownMax = 99;

constexpr int32_t kPwrFromSlave = 67;
constexpr int32_t kPeriodFromSlave = 68;
constexpr int32_t kAutoOffAboveSlave = 66;
constexpr int32_t kManualRampAboveSlave = 65;
constexpr int32_t kHysteresisLuxUpTo = 80;

uint8_t& At(TLuvoSetupModel& m, int32_t n) { return m.NastaveniRegLi[static_cast<size_t>(n + 1)]; }

std::string HalfPercentText(int32_t halfPercent) { return FloatToStrFixed(halfPercent / 2.0, 4, 1); }

// An automatic item from flags A (byte 11) and B (byte 9); A clear with B set names none.
int32_t AutoItem(bool a, bool b, int32_t verzeSlave) {
    if (a && !b) return 0;
    if (!a && !b) return 1;
    if (a && b && verzeSlave > kAutoOffAboveSlave) return 2;
    return -1;
}

// A typed light level; a text that still shows the stored code keeps it.
TTypedOutcome TypedLevel(TLuvoSetupModel& m, TLuvoRegliByte field, const std::string& text) {
    uint8_t& b = At(m, field);
    double lux = 0;
    if (text == ByteFloatToStr(b)) return {};
    if (!TryStrToFloat(text, lux)) return LuvoValueNotRead();
    b = static_cast<uint8_t>(LuvoRegliLevelCodeOf(lux));
    if (lux < ByteFloatToFloat(0) || lux > ByteFloatToFloat(kLevelMax))
        return TypedKept(text, ByteFloatToStr(0), ByteFloatToStr(kLevelMax), ByteFloatToStr(b));
    return {};
}

// A time as its edit shows it: the preload without decimals ("0" for code 0), the others with one.
std::string TimeText(TLuvoRegliByte field, int32_t code) {
    return field == lrbPreload ? LuvoPreloadText(static_cast<uint8_t>(code)) : LuvoTimeText(code, 1);
}

TTypedOutcome TypedTime(TLuvoSetupModel& m, TLuvoRegliByte field, const std::string& text) {
    double seconds = 0;
    if (!TextToSeconds(text, seconds)) return LuvoValueNotRead();
    uint8_t& b = At(m, field);
    const int32_t index = PirTimeIndexOf(seconds);
    b = static_cast<uint8_t>((b & 0x80) | index);
    if (seconds < 0 || seconds > TimeTableTenths(kTimeCodeMax) / 10.0)
        return TypedKept(text, TimeText(field, 0), TimeText(field, kTimeCodeMax), TimeText(field, index));
    return {};
}

TTypedOutcome TypedInitLevel(TLuvoSetupModel& m, const std::string& text) {
    double percent = 0;
    if (!TryStrToFloat(text, percent)) return LuvoValueNotRead();
    At(m, lrbInitLevel) = static_cast<uint8_t>(LuvoInitLevelOf(percent));
    if (percent < 0 || percent > 100)
        return TypedKept(text, HalfPercentText(0), HalfPercentText(kHalfPercentMax), HalfPercentText(At(m, lrbInitLevel)));
    return {};
}

}  // namespace

namespace {

// A model whose regulator shadow holds the configuration's bytes as the dialog's opening loads
// them, for the page's own code to read and change them; Back puts what it changed into the bytes.
TLuvoSetupModel RegliModelOf(const std::vector<uint8_t>& bytes, int32_t verzeSlave) {
    TLuvoSetupModel m;
    m.VerzeSlave = verzeSlave;
    m.NastaveniRegLi[0] = static_cast<uint8_t>(std::min<size_t>(bytes.size(), 255));
    std::copy_n(bytes.begin(), std::min<size_t>(bytes.size(), TLuvoSetupModel::kShadow - 1),
                m.NastaveniRegLi.begin() + 1);
    return m;
}

void Back(const TLuvoSetupModel& m, std::vector<uint8_t>& bytes) {
    const size_t end = std::min<size_t>(bytes.size(), TLuvoSetupModel::kShadow - 1);
    for (size_t b = 1; b < end; ++b) bytes[b] = m.NastaveniRegLi[b + 1];
}

// One control of the page's box group as the page clicks it: the group as it stands, one of them
// changed. The click writes the others as the page shows them (a power-on state the firmware does
// not offer as "off", a minimum above 100 % at 100 %, an offset beyond 49.5 % at 49.5 %).
TSettingControl RegliBox(int32_t verzeSlave, int32_t (*shows)(const TLuvoRegliBoxes&),
                         void (*set)(TLuvoRegliBoxes&, int32_t)) {
    return TSettingControl(
        [verzeSlave, shows](const std::vector<uint8_t>& bytes) -> std::optional<int64_t> {
            return shows(LuvoRegliBoxesOf(LuvoRegliView(RegliModelOf(bytes, verzeSlave))));
        },
        [verzeSlave, set](std::vector<uint8_t>& bytes, int64_t value) {
            TLuvoSetupModel m = RegliModelOf(bytes, verzeSlave);
            TLuvoRegliBoxes boxes = LuvoRegliBoxesOf(LuvoRegliView(m));
            set(boxes, static_cast<int32_t>(value));
            LuvoRegliBoxClick(m, boxes);
            Back(m, bytes);
        },
        true);
}

}  // namespace

TSettingMap LuvoRegliSettings(int32_t verzeSlave) {
    using B = TLuvoRegliBoxes;
    TSettingMap map;
    map.Control(RegliBox(verzeSlave, [](const B& b) { return b.PwrItem; }, [](B& b, int32_t v) { b.PwrItem = v; }))
        .Control(RegliBox(verzeSlave, [](const B& b) { return b.Hysteresis; }, [](B& b, int32_t v) { b.Hysteresis = v; }))
        .Control(RegliBox(verzeSlave, [](const B& b) { return b.Step; }, [](B& b, int32_t v) { b.Step = v; }))
        .Control(RegliBox(verzeSlave, [](const B& b) { return b.Period; }, [](B& b, int32_t v) { b.Period = v; }))
        .Control(RegliBox(verzeSlave, [](const B& b) { return b.MinPos; }, [](B& b, int32_t v) { b.MinPos = v; }))
        .Control(RegliBox(verzeSlave, [](const B& b) { return b.OffsetPos; }, [](B& b, int32_t v) { b.OffsetPos = v; }))
        .Control(RegliBox(verzeSlave, [](const B& b) { return b.Ramp1; }, [](B& b, int32_t v) { b.Ramp1 = v; }))
        .Control(RegliBox(verzeSlave, [](const B& b) { return b.Ramp2; }, [](B& b, int32_t v) { b.Ramp2 = v; }))
        .Control(RegliBox(verzeSlave, [](const B& b) { return b.Auto; }, [](B& b, int32_t v) { b.Auto = v; }))
        .Control(RegliBox(verzeSlave, [](const B& b) { return b.Tx.Tx ? 1 : 0; }, [](B& b, int32_t v) { b.Tx.Tx = v != 0; }))
        .Control(RegliBox(verzeSlave, [](const B& b) { return b.Tx.Repeat ? 1 : 0; },
                          [](B& b, int32_t v) { b.Tx.Repeat = v != 0; }))
        .Control(RegliBox(verzeSlave, [](const B& b) { return b.Tx.Ack ? 1 : 0; },
                          [](B& b, int32_t v) { b.Tx.Ack = v != 0; }));
    const auto at = [](int32_t byte) { return static_cast<size_t>(byte); };
    // The box group's fields beyond what the boxes show (a power-on state or automatic flags the
    // firmware's lists lack, a minimum above 100 %, an offset beyond 49.5 %), as a template writes
    // them: after the boxes, so that a box clicked does not take them back.
    map.Add(TSetting{{TSettingPart{at(kTxByte), kRestoreBit}, TSettingPart{at(kModeByte), kPwrBits}}});
    map.Bytes(at(lrbMinLevel), 1).Bytes(at(kOffsetByte), 1);
    map.Add(TSetting{{TSettingPart{at(lrbPreload), kFlagA}, TSettingPart{at(lrbLowTime), kFlagB}}});
    // The levels and the start level the page takes typed or from a bar; the times in bits 0-6.
    for (const TLuvoRegliByte level : {lrbLowLevel, lrbNormalLevel, lrbInitLevel, lrbOffLevel}) map.Bytes(at(level), 1);
    for (const TLuvoRegliByte time : {lrbOffTime, lrbLowTime, lrbNormalTime, lrbPreload})
        map.Bits(at(time), static_cast<uint8_t>(kTimeCodeMax));
    // The page keeps the normal level at or above the low one.
    map.InOrder(at(lrbLowLevel), at(lrbNormalLevel));
    // What a template writes beside them: the enable and spare bits of byte 1, bit 7 of the
    // switch-off and normal times.
    map.Bits(at(kTxByte), static_cast<uint8_t>(~(kRestoreBit | 0x1C))).Bits(at(lrbOffTime), 0x80).Bits(at(lrbNormalTime), 0x80);
    return map;
}

uint8_t LuvoRegliByte(const TLuvoSetupModel& m, int32_t n) {
    if (n < 0 || n + 1 >= TLuvoSetupModel::kShadow) return 0;
    return m.NastaveniRegLi[static_cast<size_t>(n + 1)];
}

int32_t LuvoInitLevelOf(double percent) {
    if (percent < 0) return 0;
    if (percent > 100) return kHalfPercentMax;
    return static_cast<int32_t>(DelphiRound(percent * 2));
}

int32_t LuvoRegliLevelCodeOf(double lux) {
    for (int32_t code = 0; code < kLevelMax; ++code)
        if (!(ByteFloatToFloat(code) < lux)) return code;
    return kLevelMax;
}

TLuvoRegliView LuvoRegliView(const TLuvoSetupModel& m) {
    TLuvoRegliView v;
    const auto b = [&m](int32_t n) { return LuvoRegliByte(m, n); };
    const int32_t verze = m.VerzeSlave;
    v.Tx = LuvoTxView(b(kTxByte));
    v.PeriodVisible = (b(kTxByte) & 0x14) == 0x14 && verze >= kPeriodFromSlave;
    v.Hysteresis = (b(kModeByte) >> 6) & 3;
    v.Step = (b(kModeByte) >> 4) & 3;
    v.Period = (b(kModeByte) >> 2) & 3;
    v.PwrEnabled = verze >= kPwrFromSlave;
    v.PwrItem = !v.PwrEnabled ? 0 : (b(kTxByte) & kRestoreBit) != 0 ? kLuvoPwrRestore : b(kModeByte) & 3;

    v.MinLevel = std::min<int32_t>(b(lrbMinLevel), kHalfPercentMax);
    v.MinText = HalfPercentText(b(lrbMinLevel)) + " %";
    v.InitLevel = HalfPercentText(b(lrbInitLevel));
    const int32_t offset = std::min(b(kOffsetByte) & 0x7F, kOffsetShownMax);
    const bool negative = (b(kOffsetByte) & kOffsetNegative) != 0;
    v.OffsetPos = negative ? kOffsetCentre - offset : kOffsetCentre + offset;
    v.OffsetText = (negative ? "-" : "+") + HalfPercentText(offset) + " %";
    v.Ramp1 = b(kRampByte) & 0x0F;
    v.Ramp2 = b(kRampByte) >> 4;

    const bool flagA = (b(lrbPreload) & kFlagA) != 0;
    v.Auto = AutoItem(flagA, (b(lrbLowTime) & kFlagB) != 0, verze);
    v.PreloadEnabled = flagA;
    v.Preload = LuvoPreloadText(b(lrbPreload));

    v.Normal = b(lrbNormalLevel);
    v.Low = b(lrbLowLevel);
    v.OffLevel = b(lrbOffLevel);
    v.NormalText = ByteFloatToStr(v.Normal);
    v.LowText = ByteFloatToStr(v.Low);
    v.OffLevelText = ByteFloatToStr(v.OffLevel);
    v.OffTime = LuvoTimeText(b(lrbOffTime), 1);
    v.LowTime = LuvoTimeText(b(lrbLowTime), 1);
    v.NormalTime = LuvoTimeText(b(lrbNormalTime), 1);
    v.OffVisible = b(lrbMinLevel) != 0;
    v.RampManualCaption = verze > kManualRampAboveSlave;
    v.HysteresisPercent = verze < 1 || verze > kHysteresisLuxUpTo;
    return v;
}

// The halves carry the program's decimal separator, as every number the program shows.
std::vector<std::string> LuvoHysteresisItems(bool percent) {
    if (percent) return {std::string("2") + Ctx().decimalSeparator + "5", "5", "10", "20"};
    return {"8", "16", "32", "64"};
}

std::vector<std::string> LuvoStepItems() { return {std::string("0") + Ctx().decimalSeparator + "5", "1", "2", "4"}; }
std::vector<std::string> LuvoPeriodItems() { return {"1", "2", "5", "10"}; }

std::vector<std::string> LuvoRampItems() {
    return {"< 5", "5", "10", "15", "20", "25", "31", "36", "41", "46", "51", "56", "60", "66", "71", "76"};
}

std::vector<std::string> LuvoPwrItemKeys() {
    return {"Regli/State/ModeOff", "Regli/State/ModeAuto", "Regli/State/ModeLow", "Regli/State/ModeNormal",
            "Regli/Config/PwrStateRestore"};
}

std::vector<std::string> LuvoAutoItemKeys(int32_t verzeSlave) {
    std::vector<std::string> keys{"Regli/Config/AutoFull", "Regli/Config/AutoLeave"};
    if (verzeSlave > kAutoOffAboveSlave) keys.emplace_back("Regli/Config/AutoOff");
    return keys;
}

void LuvoRegliBoxClick(TLuvoSetupModel& m, const TLuvoRegliBoxes& boxes) {
    // A combo without a selection keeps its field.
    const uint8_t old = At(m, kModeByte);
    const auto field = [old](int32_t index, int32_t shift) { return ((index < 0 ? old >> shift : index) & 3) << shift; };
    const int32_t pwr = boxes.PwrItem < 0 ? 0 : boxes.PwrItem & 3;
    At(m, kModeByte) = static_cast<uint8_t>(field(boxes.Period, 2) + pwr + field(boxes.Step, 4) + field(boxes.Hysteresis, 6));
    At(m, lrbMinLevel) = static_cast<uint8_t>(std::clamp(boxes.MinPos, 0, kHalfPercentMax));
    const int32_t pos = std::clamp(boxes.OffsetPos, 0, 2 * kOffsetCentre);
    At(m, kOffsetByte) = static_cast<uint8_t>(pos >= kOffsetCentre ? pos - kOffsetCentre : (kOffsetCentre - pos) | kOffsetNegative);
    At(m, kRampByte) = static_cast<uint8_t>((boxes.Ramp1 & 0x0F) + (boxes.Ramp2 & 0x0F) * 16);
    uint8_t& a = At(m, lrbPreload);
    uint8_t& b = At(m, lrbLowTime);
    if (boxes.Auto >= 0 && boxes.Auto <= 2) {
        a = static_cast<uint8_t>(boxes.Auto == 1 ? a & ~kFlagA : a | kFlagA);
        b = static_cast<uint8_t>(boxes.Auto == 2 ? b | kFlagB : b & ~kFlagB);
    }
    uint8_t tx = LuvoTxByte(At(m, kTxByte), boxes.Tx);
    tx = static_cast<uint8_t>(boxes.PwrItem == kLuvoPwrRestore ? tx | kRestoreBit : tx & ~kRestoreBit);
    At(m, kTxByte) = tx;
    m.ChangeObjRegLi = true;
}

TLuvoRegliBoxes LuvoRegliBoxesOf(const TLuvoRegliView& v) {
    TLuvoRegliBoxes b;
    b.Period = v.Period;
    b.PwrItem = v.PwrItem;
    b.Step = v.Step;
    b.Hysteresis = v.Hysteresis;
    b.MinPos = v.MinLevel;
    b.OffsetPos = v.OffsetPos;
    b.Ramp1 = v.Ramp1;
    b.Ramp2 = v.Ramp2;
    b.Auto = v.Auto;
    b.Tx = v.Tx.Boxes;
    return b;
}

void LuvoRegliTimeSpin(TLuvoSetupModel& m, TLuvoRegliByte field, bool up) {
    uint8_t& b = At(m, field);
    b = static_cast<uint8_t>((b & 0x80) | std::clamp((b & 0x7F) + (up ? 1 : -1), 0, kTimeCodeMax));
    m.ChangeObjRegLi = true;
}

void LuvoRegliLevelBar(TLuvoSetupModel& m, TLuvoRegliByte field, int32_t position) {
    At(m, field) = static_cast<uint8_t>(std::clamp(position, kLevelMin, kLevelMax));
    m.ChangeObjRegLi = true;
}

void LuvoRegliLevelSpin(TLuvoSetupModel& m, TLuvoRegliByte field, bool up) {
    uint8_t& b = At(m, field);
    uint8_t& normal = At(m, lrbNormalLevel);
    const uint8_t low = At(m, lrbLowLevel);
    if (!up) {
        if (field == lrbNormalLevel) {
            normal = std::max<uint8_t>(normal > kLevelMin ? normal - 1 : normal, low);
        } else if (b > kLevelMin) {
            --b;
        }
    } else if (b < kLevelMax) {
        ++b;
        // The wanted normal level is never below the low one; a configuration never read holds
        // the program's normal level, which must not be raised as if the user had set it.
        const TTOLKObject* regulator = m.Object(2);
        const bool read = !regulator || regulator->ConfigUnread.base.empty();
        if (field == lrbLowLevel && normal < b && read) normal = b;
    }
    m.ChangeObjRegLi = true;
}

void LuvoRegliInitLevelSpin(TLuvoSetupModel& m, bool up) {
    uint8_t& b = At(m, lrbInitLevel);
    b = static_cast<uint8_t>(std::clamp(b + (up ? 1 : -1), 0, kHalfPercentMax));
    m.ChangeObjRegLi = true;
}

std::string LuvoPreloadText(uint8_t code) { return (code & 0x7F) == 0 ? "0" : LuvoTimeText(code, 0); }

TTypedOutcome LuvoRegliTake(TLuvoSetupModel& m, TLuvoRegliByte field, const std::string& text) {
    const auto before = m.NastaveniRegLi;
    TTypedOutcome outcome;
    switch (field) {
    case lrbInitLevel: outcome = TypedInitLevel(m, text); break;
    case lrbNormalLevel:
    case lrbLowLevel:
    case lrbOffLevel: outcome = TypedLevel(m, field, text); break;
    case lrbPreload:
    case lrbOffTime:
    case lrbNormalTime:
    case lrbLowTime: outcome = TypedTime(m, field, text); break;
    default: break;
    }
    // A text read again as the value it shows changes nothing.
    if (m.NastaveniRegLi != before) m.ChangeObjRegLi = true;
    return outcome;
}

TLuvoRegliByte LuvoRegliTypedWrite(TLuvoSetupModel& m, const TLuvoRegliTyped& typed, TLuvoRegliKept* kept) {
    TLuvoRegliByte failed = lrbNone;
    const std::array<std::pair<TLuvoRegliByte, const std::string*>, 8> fields = {
        {{lrbInitLevel, &typed.InitLevel}, {lrbNormalLevel, &typed.Normal}, {lrbLowLevel, &typed.Low},
         {lrbOffLevel, &typed.OffLevel}, {lrbPreload, &typed.Preload}, {lrbOffTime, &typed.OffTime},
         {lrbNormalTime, &typed.NormalTime}, {lrbLowTime, &typed.LowTime}}};
    for (const auto& [field, text] : fields) {
        TTypedOutcome outcome = LuvoRegliTake(m, field, *text);
        if (!outcome.Read() && failed == lrbNone) failed = field;
        if (kept && outcome.Take == TTypedTake::Kept) kept->emplace_back(field, std::move(outcome));
    }
    return failed;
}
