#pragma once
#include <cstdint>
#include <string>
#include <vector>

class TQuvexSetupModel;
class TTOLKObject;

// The commands of the four-channel regulator's dialog: the device's identification, started for
// a chosen time or stopped, and the PIR's diagnostic transmission of the debug panel. Each goes
// into one object's CMD buffer as a pending command; the state timer reads the object again once
// it is done, at the earliest 1.2 s after it was queued.

enum class TQuvexControl { IdentGo, IdentStop, PirDebugTx };

// The identification times offered ("5 s" .. "120 s") and the one chosen at first ("10 s").
std::vector<std::string> QuvexIdentTimeItems();
inline constexpr int32_t kQuvexIdentDefaultItem = 1;
// The seconds of a time item: the text without its last two characters as a number; 10 for no
// item or a text that is no number.
int32_t QuvexIdentSeconds(const std::string& itemText);

// The object a command goes to: the first regulator (type 19 or 20); without one, the first
// object when orFirstObject, else none.
TTOLKObject* QuvexCommandTarget(const TQuvexSetupModel& m, bool orFirstObject);

// Queues the control's command (identification for the seconds of identItem). Nothing happens
// offline or without a target object; true when queued.
bool QuvexControlGo(TQuvexSetupModel& m, TQuvexControl control, const std::string& identItem);
