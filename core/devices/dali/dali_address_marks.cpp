// The panel of 64 address marks of the DALI configuration dialog: the colour, outline, shape and
// hint of each mark by lamp state or by what a scan or a search found, and what changed since
// the marks were last drawn.
#include "core/devices/dali/dali_address_marks.h"

#include <iterator>
#include <string>
#include <utility>

#include "core/devices/dali/dali_search.h"

namespace {

// Windows colours ($00BBGGRR).
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kMaroon = 0x000080;
constexpr uint32_t kGreen = 0x008000;
constexpr uint32_t kSilver = 0xC0C0C0;
constexpr uint32_t kRed = 0x0000FF;
constexpr uint32_t kLime = 0x00FF00;
constexpr uint32_t kYellow = 0x00FFFF;
constexpr uint32_t kBlue = 0xFF0000;
constexpr uint32_t kFuchsia = 0xFF00FF;
constexpr uint32_t kAqua = 0xFFFF00;
constexpr uint32_t kWhite = 0xFFFFFF;
// The hint of a lamp mark: name and state, then its address move, read errors and groups.
constexpr int32_t kLampHintMode = 0xFFF7;
constexpr uint8_t kVacated = 255;

TDaliMarkLook LampLook(const TDaliLamp& lamp) {
    static constexpr uint32_t kByState[] = {kSilver, kRed, kMaroon, kLime, kYellow, kFuchsia, kAqua, kGreen};
    TDaliMarkLook look;
    if (lamp.ConfigState < std::size(kByState)) look.brush = kByState[lamp.ConfigState];
    if (lamp.ConfigState == 0 && lamp.ShortAddr == kVacated) look.brush = kBlack;
    if (lamp.BWDCollCount > 0) look.pen = kRed;
    if (lamp.LockShort) look.shape = TDaliMarkShape::Ellipse;
    lamp.GetHintString(kLampHintMode, "\r", look.hint);
    return look;
}

// A record's status as the record scan and the search report it.
TDaliMarkLook RecordLook(int32_t status, int32_t index) {
    TDaliMarkLook look;
    look.hint = "A" + std::to_string(index);
    switch (status) {
    case 0: look.brush = kSilver; break;
    case 1: look.brush = kWhite; break;
    case 2: look.brush = kYellow; break;
    case 3: look.brush = kBlue, look.shape = TDaliMarkShape::Ellipse; break;
    case 4: look.brush = kLime, look.shape = TDaliMarkShape::Ellipse; break;
    default: look.brush = status < 0 ? kRed : kBlack; break;
    }
    return look;
}

}  // namespace

TDaliMarkLook DaliMarkLook(const TDALISEARCH& engine, TDaliPanelMode mode, int32_t index) {
    switch (mode) {
    case TDaliPanelMode::LampState:
        if (const TDaliLamp* lamp = engine.Lamp(index)) return LampLook(*lamp);
        break;
    case TDaliPanelMode::Record: return RecordLook(engine.RCSAGetStatus(index), index);
    case TDaliPanelMode::Search: return RecordLook(engine.RCRAGetStatus(index), index);
    }
    TDaliMarkLook look;
    look.hint = "A" + std::to_string(index);
    return look;
}

TDaliAddressMarks::TDaliAddressMarks() = default;

std::array<uint32_t, kDaliAddressMarks> TDaliAddressMarks::Refresh(const TDALISEARCH& engine, TDaliPanelMode mode) {
    std::array<uint32_t, kDaliAddressMarks> changes{};
    for (int32_t i = 0; i < kDaliAddressMarks; ++i) {
        TDaliMarkLook look = DaliMarkLook(engine, mode, i);
        TDaliMarkLook& was = looks_[static_cast<size_t>(i)];
        uint32_t& change = changes[static_cast<size_t>(i)];
        if (!drawn_ || look.brush != was.brush) change |= dmcBrush;
        if (!drawn_ || look.pen != was.pen) change |= dmcPen;
        if (!drawn_ || look.shape != was.shape) change |= dmcShape;
        if (!drawn_ || look.hint != was.hint) change |= dmcHint;
        if (change) was = std::move(look);
    }
    drawn_ = true;
    return changes;
}
