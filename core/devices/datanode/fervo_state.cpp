/*
 * Turns raw object state bytes into the rows and texts of the state list. FervoRegState and
 * FervoSensorState are the gates: they yield nothing unless the state has been read and is long
 * enough, and the row texts then show "?". A caller takes the rows from FervoStateRows, finds a
 * sensor's row with FervoSensorRow and passes that row on to FervoSensorRowText, which picks unit
 * and remarks by it. Nothing is kept between calls.
 */
#include "core/devices/datanode/fervo_state.h"

#include <span>

#include "core/devices/datanode/fervo_tables.h"
#include "core/model/byte_fields.h"
#include "core/model/element.h"
#include "core/model/hex_texts.h"
#include "core/model/language.h"
#include "core/model/memory_image.h"
#include "core/model/number_format.h"
#include "core/model/object.h"

namespace {

constexpr size_t kRegStateByte = 4;
constexpr size_t kSensorStateBytes = 5;
constexpr int32_t kLightFloorIndex = 1;
constexpr int32_t kFirstFloorIndex = 3;
constexpr int32_t kAmbientIndex = 1;

char Bit(uint8_t state, uint8_t mask) { return (state & mask) ? '1' : '0'; }

}  // namespace

std::optional<uint8_t> FervoRegState(const TTOLKObject& relay) {
    if (relay.MemStateState != msRead || relay.MemState.size() <= kRegStateByte) return std::nullopt;
    return relay.MemState[kRegStateByte];
}

std::string FervoRegStateText(uint8_t state) {
    // Flags are listed from bit 6 down to bit 0; bit 7 shows only in the hex value.
    std::string text = "FervoState = 0x" + ByteToHex2(state) + " (";
    text += std::string("FloorError=") + Bit(state, kFervoFloorError);
    text += std::string(", DutyCycle=") + Bit(state, kFervoDutyCycle);
    text += std::string(", OffRegOut=") + Bit(state, kFervoOffRegOut);
    text += std::string(", RelayOut=") + Bit(state, kFervoRelayOut);
    text += std::string(", Offline=") + Bit(state, kFervoOffline);
    text += std::string(", FloorOver=") + Bit(state, kFervoFloorOver);
    text += std::string(", RegOut=") + Bit(state, kFervoRegOut);
    return text + ")";
}

std::optional<TFervoSensorState> FervoSensorState(const TTOLKObject& sensor) {
    if (sensor.MemStateState != msRead || sensor.MemState.size() < kSensorStateBytes) return std::nullopt;
    const std::span<const uint8_t> bytes(sensor.MemState);
    TFervoSensorState state;
    // The float is stored most significant byte first: 41 AC 00 00 in bytes 1-4 reads as 21.5.
    state.value = ReadSingleBE(bytes, 1);
    state.invalid = (bytes[0] & kFervoSensorInvalid) != 0;
    state.overLimit = (bytes[0] & kFervoSensorOverLimit) != 0;
    return state;
}

std::vector<TFervoStateRow> FervoStateRows(bool light) {
    std::vector<TFervoStateRow> rows = {TFervoStateRow::RequiredRelay, TFervoStateRow::ActualRelay,
                                        TFervoStateRow::FloorTemp};
    if (!light) rows.insert(rows.end(), {TFervoStateRow::AmbientTemp, TFervoStateRow::AmbientRH});
    return rows;
}

const char* FervoStateRowKey(TFervoStateRow row) {
    switch (row) {
    case TFervoStateRow::RequiredRelay: return "FERVO/State/RequiredRelayState";
    case TFervoStateRow::ActualRelay: return "FERVO/State/ActRelayState";
    case TFervoStateRow::FloorTemp: return "FERVO/Info/FloorTemp";
    case TFervoStateRow::AmbientTemp: return "FERVO/Info/AmbientTemp";
    case TFervoStateRow::AmbientRH: return "FERVO/Info/AmbientRH";
    }
    // Reached only by a value outside the enum; the empty key keeps the result a valid string.
    return "";
}

std::optional<TFervoStateRow> FervoSensorRow(TTOLKElement& element, const TTOLKObject& object, bool light) {
    const int32_t type = element.DejTyp(&object, true);
    if (type == kFervoObjTemp) {
        // The same index means different things by generation: temperature object 1 is the floor
        // when light and the ambient otherwise, so `light` must match the element's firmware.
        if (object.Index == (light ? kLightFloorIndex : kFirstFloorIndex)) return TFervoStateRow::FloorTemp;
        if (!light && object.Index == kAmbientIndex) return TFervoStateRow::AmbientTemp;
    }
    if (type == kFervoObjRH && !light) return TFervoStateRow::AmbientRH;
    return std::nullopt;
}

std::string FervoRelayRowText(const LanguageDocument* lng, TFervoStateRow row, std::optional<uint8_t> state) {
    if (!state) return "?";
    if (row == TFervoStateRow::RequiredRelay)
        return LngText(lng, (*state & kFervoRegOut) ? "State/RelayOn" : "State/RelayOff");
    // The floor limit is tested before the relay bit and wins over it: state 0x0B shows the
    // required relay as on and the actual one as forced off, although bit 3 is set.
    if (*state & kFervoFloorOver) return LngText(lng, "State/RelayForcedOff");
    return LngText(lng, (*state & kFervoRelayOut) ? "State/RelayOn" : "State/RelayOff");
}

std::string FervoSensorRowText(const LanguageDocument* lng, TFervoStateRow row, const TTOLKObject& sensor) {
    const std::optional<TFervoSensorState> state = FervoSensorState(sensor);
    if (!state) return "?";
    std::string text = FloatToAutoStr(state->value) + (row == TFervoStateRow::AmbientRH ? " %" : " \u00B0C");
    // An invalid reading keeps its number and gets the remark behind it. A floor sensor with byte
    // 0 = 0x22 gets both remarks; an ambient row ignores the over-limit bit.
    if (state->invalid) text += " " + LngText(lng, "FERVO/State/InvalidSensor");
    if (row == TFervoStateRow::FloorTemp && state->overLimit) text += " " + LngText(lng, "FERVO/State/FloorOverFlow");
    return text;
}
