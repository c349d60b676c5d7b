#pragma once
#include <cstdint>
#include <functional>

class TDALISEARCH;

// What the DALI configuration dialog does with its engine besides drawing it.

// OK: every short-address lamp stores itself into the device's lamp cache. When that changed
// the cache (a lamp's name, groups or flags, a lamp gone), the project is told it changed, so
// the edits are saved with it; whether anything changed.
bool DaliCfgStoreLamps(const TDALISEARCH& engine);

// A report button (1..3): the engine continues only while it still waits on its report; a press
// that comes after the engine moved on does nothing (it would stop whatever runs now). Whether
// the engine took it.
bool DaliCfgReportClick(TDALISEARCH& engine, int32_t buttonTag);

// The reconnect banner's button: a closed transceiver interface is opened again, and the engine
// checks the device's session with its attempts counted from zero.
void DaliCfgReconnect(TDALISEARCH& engine);

// Before the engine is let go: a working engine is told to unlock and, when it stays busy, the
// driver gets its stop command; the waits for the gateway (5 s, 4 s, then up to 4 x 1 s for an
// older driver without address cache) run the program's message loop through the pump port, so
// the session kernel keeps sending and the dialog's engine tick keeps running until
// `stopEngineTick` is called. Ends at once offline and with an idle engine. Progress goes to the
// engine's view.
void DaliCfgStopOnClose(TDALISEARCH& engine, const std::function<void()>& stopEngineTick);
