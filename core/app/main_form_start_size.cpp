/*
 * Carries the main window's geometry between the settings file, a start-size record and the real
 * window. Loading resets the record, reads it and fits it to the screens; applying fits it again,
 * so screens that changed in between are taken into account. Saving can first take over the
 * geometry of the real window.
 */
#include "core/app/main_form_start_size.h"

#include "core/platform/ini_file.h"

namespace {

// Fits one axis. Sizes and positions come from a file that may be damaged, so the
// sums are taken in 64 bits. A window whose near edge lies before the desktop is
// brought back as well as one that runs past its far edge, so that a window saved on
// a monitor that is gone now is never placed out of sight.
bool ClampAxis(int32_t& size, int32_t& pos, int32_t desktopStart, int32_t desktopSize, int32_t primarySize) {
    const int64_t farEdge = int64_t{pos} + size;
    const int64_t desktopEnd = int64_t{desktopStart} + desktopSize;
    // An axis that lies within the whole desktop is left alone, even when it is longer than the
    // primary screen.
    if (farEdge <= desktopEnd && pos >= desktopStart) return false;
    const int32_t oldSize = size, oldPos = pos;
    if (size > primarySize) size = primarySize;
    // Centres on the primary screen, which starts at 0. On a single 1920-wide screen, size 1000 at
    // 1200 would end at 2200, so it moves to (1920 - 1000) / 2 = 460.
    pos = static_cast<int32_t>((int64_t{primarySize} - size) / 2);
    return size != oldSize || pos != oldPos;
}

}  // namespace

void InitMainFormStartSize(TMainFormStartSize& start) { start = TMainFormStartSize{}; }

bool ClampMainFormStartSize(TMainFormStartSize& start, const TScreenMetrics& screens) {
    bool changed = false;
    // Minimised is turned into normal here as well, so the window does not start minimised. The
    // stored number is reset along with the state to keep the two in step.
    if (start.iniWindowState != wsNormal && start.iniWindowState != wsMaximized) {
        start.iniWindowState = wsNormal;
        start.iniWState = 0;
        changed = true;
    }
    changed |= ClampAxis(start.iniWidth, start.iniLeft, screens.desktopLeft, screens.desktopWidth, screens.primaryWidth);
    changed |= ClampAxis(start.iniHeight, start.iniTop, screens.desktopTop, screens.desktopHeight, screens.primaryHeight);
    return changed;
}

TFormGeometry ApplyMainFormStartSize(TMainFormStartSize& start, const TScreenMetrics& screens, bool withState,
                                     TWindowState currentState) {
    ClampMainFormStartSize(start, screens);
    return TFormGeometry{withState ? start.iniWindowState : currentState, start.iniWidth, start.iniHeight,
                         start.iniLeft, start.iniTop};
}

void SetStartSizeWindowState(TMainFormStartSize& start, TWindowState state) {
    // The stored numbers are not the enum's values: maximised is stored as 1 but is 2 in the enum.
    switch (state) {
        case wsMinimized: start.iniWState = 2; break;
        case wsMaximized: start.iniWState = 1; break;
        case wsNormal: start.iniWState = 0; break;
    }
    start.iniWindowState = state;
}

void StoreMainFormStartSize(TMainFormStartSize& start, const TFormGeometry& form) {
    // The size of a maximised window must not overwrite the normal size it goes back to.
    if (form.state == wsNormal) {
        start.iniWidth = form.width;
        start.iniHeight = form.height;
        start.iniLeft = form.left;
        start.iniTop = form.top;
    }
    SetStartSizeWindowState(start, form.state);
    start.isDefault = false;
}

bool LoadMainFormStartSize(TMainFormStartSize& start, const IniFile* file, const TScreenMetrics& screens,
                           std::string_view section) {
    // The defaults go in first, so a missing key or a null file leaves usable values.
    InitMainFormStartSize(start);
    if (!file) return false;
    start.iniWState = file->ReadInteger(section, "State", 0);
    start.iniWidth = file->ReadInteger(section, "Width", start.iniWidth);
    start.iniHeight = file->ReadInteger(section, "Height", start.iniHeight);
    start.iniTop = file->ReadInteger(section, "Top", start.iniTop);
    start.iniLeft = file->ReadInteger(section, "Left", start.iniLeft);
    // A stored 2 (minimised) opens as normal, while iniWState keeps the 2 until a new state is
    // set.
    start.iniWindowState = start.iniWState == 1 ? wsMaximized : wsNormal;
    ClampMainFormStartSize(start, screens);
    return true;
}

bool SaveMainFormStartSize(TMainFormStartSize& start, const TFormGeometry* form, IniFile* file,
                           std::string_view section) {
    if (!file) return false;
    if (form) StoreMainFormStartSize(start, *form);
    file->WriteInteger(section, "State", start.iniWState);
    file->WriteInteger(section, "Width", start.iniWidth);
    file->WriteInteger(section, "Height", start.iniHeight);
    file->WriteInteger(section, "Left", start.iniLeft);
    file->WriteInteger(section, "Top", start.iniTop);
    return true;
}
