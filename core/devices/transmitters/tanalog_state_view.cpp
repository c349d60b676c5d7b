/*
 * Turns a channel's state bytes into display texts, requests fresh states and times the automatic
 * read. TAnalogStateView decodes the bytes and fills a view whose defaults stand for a missing
 * state.
 */
#include "core/devices/transmitters/tanalog_state_view.h"

#include "core/devices/object_state_follow.h"
#include "core/devices/transmitters/tanalog_state.h"
#include "core/model/cmdi_state.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/number_format.h"
#include "core/model/object.h"
#include "core/model/value_texts.h"

namespace {

constexpr int32_t kStateObjects = 4;
constexpr int kDeveloperBytes = 10;

const char* ComparatorKey(int32_t comparator) {
    switch (comparator) {
    case acOff: return "Analog/State/CompareOff";
    case acOn: return "Analog/State/CompareOn";
    default: return "Analog/State/CompareOther";
    }
}

const char* StatusKey(const TTAnalogState& state) {
    // The order sets the priority: an input that is off hides calibration, and calibration hides
    // validity.
    if (state.InputOff) return "Analog/State/StatusOff";
    if (state.Calibrating) return "Analog/State/StatusCal";
    return state.Valid ? "Analog/State/StatusValid" : "Analog/State/StatusInvalid";
}

}  // namespace

TTAnalogStateView TAnalogStateView(std::span<const uint8_t> MemState, const LanguageDocument* doc) {
    TTAnalogStateView view;
    const std::optional<TTAnalogState> state = TTAnalogState::Decode(MemState);
    if (!state) return view;
    view.Value = FloatToAutoStr(state->Value) + " " + UnitCodeToStr(state->Unit, kUnitTextUnit | kUnitTextPrefix);
    view.Comparator = LngText(doc, ComparatorKey(state->Comparator));
    // The bar takes half percents unscaled: 150 fills it to 150 of 200 and is shown as 75 %.
    view.Bar = state->PercentHalves;
    view.Percent = FloatToStrFixed(state->Percent(), 5, 1) + " %";
    view.Status = LngText(doc, StatusKey(*state));
    view.Valid = !state->InputOff && !state->Calibrating && state->Valid;
    return view;
}

std::string TAnalogStateCaption(int32_t index, std::span<const uint8_t> MemState, bool developer,
                                const LanguageDocument* doc) {
    std::string caption = LngText(doc, "Base/Config/StateCh" + std::to_string(index + 1));
    if (developer)
        caption += "     (obj.state: " + BytesToHexStr(MemState, kDeveloperBytes, " ") + ")";
    return caption;
}

void RequestTAnalogStates(TTOLKElement& element) {
    for (int32_t i = 0; i < kStateObjects; ++i)
        if (TTOLKObject* o = element.ObjectOfIndex(i)) o->MemStateState = kObjStateReadRq;
    if (element.CMDIState == stCMDILost || element.CMDIState == stCMDIActiveMenu) element.CMDIState = stCMDIOff;
}

bool TTAnalogAutoRead::Step(bool checked) {
    // Unticking pauses the countdown; Tag keeps its value and continues from there.
    if (!checked) return false;
    Tag -= kStepMs;
    // Zero still waits, and the read falls due on the step that goes below it.
    if (Tag >= 0) return false;
    Tag = kPeriodMs;
    return true;
}

std::string TTAnalogAutoRead::Caption(bool checked) const {
    // Whole seconds plus one: Tag 9800 shows 10, and Tag 0 still shows 1.
    return checked ? "Auto read (" + std::to_string(Tag / 1000 + 1) + ")" : "Auto read";
}
