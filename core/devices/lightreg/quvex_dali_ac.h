#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "core/devices/dali_ac_config_fields.h"

class TQuvexSetupModel;
class TTOLKObject;

// The DALI application controller on the four-channel regulator's debug panel: its configuration
// is edited in the dialog's shadow `NastaveniDaliAc` (index 0 the length, index i + 1
// configuration byte i), which OK writes back (bytes 1..30) only when an edit set
// `ChangeObjDaliAC`; Cancel drops the shadow with everything else.

// The configuration bytes the shadow holds: as many as the controller's length, at most 31
// (bytes 0..30); none without a controller.
std::span<uint8_t> QuvexDaliAcBytes(TQuvexSetupModel& m);
std::span<const uint8_t> QuvexDaliAcBytes(const TQuvexSetupModel& m);
// Whether the controls may edit: a shadow of at least 3 bytes.
bool QuvexDaliAcEditable(const TQuvexSetupModel& m);
// Writes an edit into the shadow and sets ChangeObjDaliAC; false, with nothing written, when the
// shadow is not editable or lacks the edit's byte.
bool QuvexDaliAcWrite(TQuvexSetupModel& m, const TDaliAcCfgEdit& edit);

// The device's DALI application controller (object type 8); none when it has no such object.
const TTOLKObject* QuvexDaliAcObject(const TQuvexSetupModel& m);
// "DaliACCfg:" and the shadow: the length, then the bytes, at most 31 values.
std::string QuvexDaliAcCfgText(const TQuvexSetupModel& m);
// The text of the controller's state (heading, raw bytes, bus, driver, address, addresses);
// empty without a controller.
std::string QuvexDaliAcStateText(const TQuvexSetupModel& m);
