#pragma once
#include <cstdint>
#include <string_view>

class IniFile;

enum TWindowState { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

// Saved geometry of the main window ([Window] of the settings file).
struct TMainFormStartSize {
    int32_t iniWState = 0;  // as stored: 0 normal, 1 maximised, 2 minimised
    TWindowState iniWindowState = wsNormal;
    int32_t iniWidth = 1000;
    int32_t iniHeight = 520;
    int32_t iniLeft = 20;
    int32_t iniTop = 20;
    bool isDefault = true;  // until taken from the real window
};

// The screens that exist now: the rectangle of the whole desktop (all monitors)
// and the size of the primary screen, whose top-left corner is at 0, 0.
struct TScreenMetrics {
    int32_t desktopLeft = 0;
    int32_t desktopTop = 0;
    int32_t desktopWidth = 1920;
    int32_t desktopHeight = 1080;
    int32_t primaryWidth = 1920;
    int32_t primaryHeight = 1080;
};

// The geometry of a window as the gui reads it from or applies it to the real window.
struct TFormGeometry {
    TWindowState state = wsNormal;
    int32_t width = 0;
    int32_t height = 0;
    int32_t left = 0;
    int32_t top = 0;
};

void InitMainFormStartSize(TMainFormStartSize& start);
// Fits the geometry to the screens; true when anything changed.
bool ClampMainFormStartSize(TMainFormStartSize& start, const TScreenMetrics& screens);
// Clamps, then gives the geometry to apply to the window (its state only when withState).
TFormGeometry ApplyMainFormStartSize(TMainFormStartSize& start, const TScreenMetrics& screens, bool withState,
                                     TWindowState currentState);
// Takes the window's geometry: size and position only in the normal state, the state always.
void StoreMainFormStartSize(TMainFormStartSize& start, const TFormGeometry& form);
void SetStartSizeWindowState(TMainFormStartSize& start, TWindowState state);

bool LoadMainFormStartSize(TMainFormStartSize& start, const IniFile* file, const TScreenMetrics& screens,
                           std::string_view section = "Window");
// Writes the geometry; a given form's geometry is taken first.
bool SaveMainFormStartSize(TMainFormStartSize& start, const TFormGeometry* form, IniFile* file,
                           std::string_view section = "Window");
