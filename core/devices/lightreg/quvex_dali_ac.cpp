/*
 * Gives the debug panel access to the DALI controller's configuration and state. Configuration
 * reads and edits work on the dialog's shadow, while the state text comes straight from the
 * device's object, so an edit not yet written back shows only in the configuration text.
 */
#include "core/devices/lightreg/quvex_dali_ac.h"

#include <algorithm>

#include "core/devices/dali_ac_state_text.h"
#include "core/devices/lightreg/quvex_debug_texts.h"
#include "core/devices/lightreg/quvex_setup_model.h"
#include "core/devices/lightreg/regli_setup_shadows.h"
#include "core/model/element.h"
#include "core/model/object.h"

namespace {

constexpr uint8_t kEditableLength = 3;
constexpr size_t kShownValues = 31;
// Flags of the state text: heading, raw bytes, bus state, driver, device address and addresses.
constexpr uint32_t kStateTextFlags = 95;

template <typename Shadow>
auto Bytes(Shadow& shadow) {
    // The stored length may exceed the room, so it is cut to the array size less the length byte
    // itself.
    const size_t count = std::min<size_t>(shadow[0], shadow.size() - 1);
    return std::span(shadow).subspan(1, count);
}

}  // namespace

std::span<uint8_t> QuvexDaliAcBytes(TQuvexSetupModel& m) { return Bytes(m.NastaveniDaliAc); }

std::span<const uint8_t> QuvexDaliAcBytes(const TQuvexSetupModel& m) { return Bytes(m.NastaveniDaliAc); }

bool QuvexDaliAcEditable(const TQuvexSetupModel& m) { return m.NastaveniDaliAc[0] >= kEditableLength; }

bool QuvexDaliAcWrite(TQuvexSetupModel& m, const TDaliAcCfgEdit& edit) {
    // The length is tested before the bytes are handed on, and a refused edit leaves the change
    // flag as it was.
    if (!QuvexDaliAcEditable(m) || !DaliAcCfgWrite(QuvexDaliAcBytes(m), edit.Field, edit.Value)) return false;
    m.ChangeObjDaliAC = true;
    return true;
}

const TTOLKObject* QuvexDaliAcObject(const TQuvexSetupModel& m) {
    if (!m.Prvek) return nullptr;
    for (const TTOLKObject* o = m.Prvek->Objects.get(); o; o = o->Next())
        if (m.Prvek->DejTyp(o, true) == kRegliTypeDaliAC) return o;
    return nullptr;
}

std::string QuvexDaliAcCfgText(const TQuvexSetupModel& m) {
    // The limit counts the length too: a length of 31 shows bytes 0..29.
    return QuvexShadowText("DaliACCfg:", std::span(m.NastaveniDaliAc).first(kShownValues));
}

std::string QuvexDaliAcStateText(const TQuvexSetupModel& m) {
    const TTOLKObject* ac = QuvexDaliAcObject(m);
    return ac ? DaliAcStateStr(ac, kStateTextFlags) : std::string();
}
