#pragma once
#include <cstdint>
#include <string>

// State of the work panel's progress bar.
enum class TWorkProgressState { Normal, Paused, Error };

// Colour of the work panel behind the TCP state button: it turns to the info-tip colour after
// a minute of a suspended gateway and to yellow after ten.
enum class TWorkPanelColour { ButtonFace, InfoTip, Yellow };

// What the refresh step and the transceiver's status changes want the window's toolbar, work
// panel and developer line to show. The window writes a control only where it differs.
struct TMainControls {
    // Toolbar pictures: ToolSave 2, or 13 while an autosave is due; ToolConnect 9 (connect)
    // or 8 (disconnect) with its caption.
    int32_t ToolSaveImage = 2;
    int32_t ToolConnectImage = 9;
    std::string ToolConnectCaption;

    // The work panel, shown while the transceiver is open. Its Tag holds the label and the
    // progress bar a few ticks after a session.
    bool WorkPanelVisible = false;
    int32_t WorkPanelTag = 0;
    TWorkPanelColour WorkPanelColour = TWorkPanelColour::ButtonFace;
    bool WorkLabelVisible = false;
    std::string WorkLabel;
    bool WorkProgressVisible = false;
    int32_t WorkProgressPosition = 0;
    TWorkProgressState WorkProgressState = TWorkProgressState::Normal;

    // The button of a transceiver reached over TCP through a gateway; its Tag counts the ticks
    // it has been shown.
    bool TcpButtonVisible = false;
    int32_t TcpButtonTag = 0;
    std::string TcpButtonCaption;
    std::string TcpButtonHint;

    // The developer line: shown while the debug functions are on.
    bool DebugLineVisible = false;
    std::string DebugFirstRoute;
    bool DebugFirstRouteRed = false;
    std::string DebugModeText;

    bool operator==(const TMainControls&) const = default;
};
