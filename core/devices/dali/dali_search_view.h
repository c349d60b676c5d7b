#pragma once
#include <cstdint>
#include <string>

// How the commissioning engine's progress bar looks.
enum class TDaliBarState { Normal, Paused, Error };

// What the progress bar and its label show; `visible` false hides both.
struct TDaliProgressView {
    bool visible = false;
    int32_t position = 0;
    int32_t min = 0;
    int32_t max = 100;
    TDaliBarState state = TDaliBarState::Normal;
    std::string label;
};

// Modes of the panel of 64 address marks.
enum class TDaliPanelMode { LampState, Search, Record };

// The DALI configuration dialog as the commissioning engine sees it. The dialog implements it
// and hands it to the engine; every part is optional for the engine (it may have no view).
class IDaliSearchView {
public:
    virtual ~IDaliSearchView() = default;
    virtual void ShowProgress(const TDaliProgressView& view) = 0;
    virtual void Log(const std::string& text) = 0;
    virtual void DrawAddressPanel(TDaliPanelMode mode) = 0;
    // A report with up to three buttons (an empty text hides a button); an empty sText hides
    // the report. With aModal the rest of the dialog is disabled while it shows.
    virtual void ShowReport(bool aModal, const std::string& sText, const std::string& sCaption,
                            const std::string& sButton1, const std::string& sButton2, const std::string& sButton3) = 0;
};
