/*
 * Turns a press of an identification or diagnostic control into command bytes on the model's
 * queue. QuvexControlGo finds the receiving object, builds the bytes for the chosen control and
 * ends in the model's QueueCommand, whose result it returns. The item texts and QuvexIdentSeconds
 * must agree on the unit suffix, because the chosen time travels between them as display text.
 */
#include "core/devices/lightreg/quvex_state_cmds.h"

#include "core/devices/lightreg/luvo2_state_poll.h"
#include "core/devices/lightreg/quvex_setup_model.h"
#include "core/devices/lightreg/regli_setup_shadows.h"
#include "core/model/element.h"
#include "core/model/object.h"
#include "core/model/text_helpers.h"

namespace {

constexpr int32_t kIdentSeconds[] = {5, 10, 15, 30, 60, 120};
constexpr size_t kUnitLength = 2;  // " s"

}  // namespace

std::vector<std::string> QuvexIdentTimeItems() {
    std::vector<std::string> items;
    for (int32_t seconds : kIdentSeconds) items.push_back(std::to_string(seconds) + " s");
    return items;
}

int32_t QuvexIdentSeconds(const std::string& itemText) {
    // A text no longer than the suffix has no digits, and the subtraction below would wrap around
    // for an empty one. "30 s" has four characters, so "30" is parsed.
    if (itemText.size() <= kUnitLength) return kLuvo2IdentDefaultSec;
    return StrToIntDefHash(std::string_view(itemText).substr(0, itemText.size() - kUnitLength), kLuvo2IdentDefaultSec);
}

TTOLKObject* QuvexCommandTarget(const TQuvexSetupModel& m, bool orFirstObject) {
    if (!m.Prvek) return nullptr;
    for (TTOLKObject* o = m.Prvek->Objects.get(); o; o = o->Next()) {
        const int32_t type = m.Prvek->DejTyp(o, true);
        if (type == kRegliTypeRegli1 || type == kRegliTypeRegli2) return o;
    }
    return orFirstObject ? m.Prvek->Objects.get() : nullptr;
}

bool QuvexControlGo(TQuvexSetupModel& m, TQuvexControl control, const std::string& identItem) {
    if (!m.Online) return false;
    // The diagnostic transmission is the regulator's own; identification falls back to the first object.
    TTOLKObject* target = QuvexCommandTarget(m, control != TQuvexControl::PirDebugTx);
    if (!target) return false;
    std::vector<uint8_t> bytes;
    switch (control) {
    case TQuvexControl::IdentGo: bytes = Luvo2IdentCmd(QuvexIdentSeconds(identItem)); break;
    // Stopping is the same command as starting, with zero seconds.
    case TQuvexControl::IdentStop: bytes = Luvo2IdentCmd(0); break;
    case TQuvexControl::PirDebugTx: bytes = Luvo2PirDebugTxCmd(); break;
    }
    return m.QueueCommand(*target, bytes, kLuvo2IdentShiftMs);
}
