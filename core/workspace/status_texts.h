#pragma once
#include <cstdint>
#include <string>

#include "core/platform/date_time.h"
#include "core/workspace/main_controls.h"

class TTOLKElement;

// Texts of the main window's status bar, work panel and developer line.

// The time a transceiver has been connected, as a time of day ("1:05:09"), followed by
// " (n)" while it reports n radio locks.
std::string ConnectionTimeText(TDateTime connectedFor, int32_t radioLocks);

// "n B (x MB, y KB, z B])" of a byte count.
std::string MemoryFigureText(int64_t bytes);

// The developer line's text of the session kernel's default route (mode 1 to 3 with the
// route's text); red while a default route is set.
std::string DefaultRouteText(int32_t mode, const std::string& route);
inline bool DefaultRouteRed(int32_t mode) { return mode >= 1; }

// The work panel's colour after the TCP state button has been shown for tag ticks.
TWorkPanelColour TcpPanelColour(int32_t tag);

// Caption and hint of the TCP state button for the gateway device with that ID (null when
// the project holds none) and the transceiver's setup string.
struct TTcpButtonTexts {
    std::string caption;
    std::string hint;
};
TTcpButtonTexts TcpButtonTexts(int32_t deviceId, TTOLKElement* device, const std::string& setupString);
