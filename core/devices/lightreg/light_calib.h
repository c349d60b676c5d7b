#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/platform/date_time.h"

class TTOLKElement;
class TTOLKObject;

// The light calibration of a regulator device with a DALI application controller: steps the
// output of its regulator (the first object of type 20) through levels, reads the internal
// light sensor (the first object of type 83) after each step, takes the light an external
// luxmeter shows as the user types it, and records internal against external light in a table.
// The host dialog drives Process from its polling timer and forwards its controls' events; a
// gui adapter writes the controls (OnUpdate) from the texts below.
class TLIGHTCALIB {
public:
    static constexpr int32_t kTableRows = 101;
    static constexpr int32_t kShownRows = 100;
    // How long a state read of the light object waits after a step, between readings, and
    // until a typed external value is taken over.
    static constexpr uint32_t kSettleMs = 5000;
    static constexpr uint32_t kReadPauseMs = 100;
    static constexpr uint32_t kRereadMs = 3000;
    static constexpr uint32_t kExtTakeOverMs = 3000;
    static constexpr int32_t kHoldMs = 5000;

    // One reading. Index -1 marks the end of the used rows.
    struct TRow {
        int32_t Index = -1;
        uint8_t Output = 0;
        float IntLight = 0;
        float ExtLight = 0;
        float Delta = 0;
        TDateTime Time = 0;
    };

    // Colour of the external edit.
    enum class TExtColor { White, Yellow, Red };

    explicit TLIGHTCALIB(TTOLKElement* nPrvek);

    // Output choices 100 % down to 0 % by 10 % (data 200, 180 .. 0), the requested output
    // 100 %, readings and table cleared, the sensor choice and the factors from the light object.
    void Init();
    // One step of the sequence.
    void Process(int32_t interval);
    // Asks the host to write its controls (utool) and its grid (ugrid).
    void Update(bool utool, bool ugrid);
    void ChangeOutput(int32_t nOut, bool nRelative);
    void ClearTable();
    // The table as semicolon-separated lines; the host puts it on the clipboard.
    std::string TabelToClipboard() const;

    // Events of the host's controls (ignored while UpdateNow is set).
    void StartStopClick();
    // Stores a reading and steps the output by Step (+20 or -20); the new row's position, -1 when
    // nothing was stored.
    int32_t AddStepClick(int32_t Step);
    void OutChange(int32_t Value);
    void ExtLightChange(const std::string& Text);
    void ExtLightExit(const std::string& Text);

    // Adds a reading in order of output; its position, or -1 when the table is full (the table
    // stays as it was).
    int32_t AddRow(uint8_t Output, float IntLight, float ExtLight);
    // Removes row a; the later rows move up. Nothing for a row outside the used ones.
    void DeleteRow(int32_t a);
    int32_t UsedRows() const;

    // ---- what the controls show ----
    bool Running() const { return AState >= 10; }
    bool CanStart() const;
    std::string StartCaption() const;
    std::string IntLightText() const;
    // Text of the external edit while it is not being changed.
    std::string ExtLightText() const;
    TExtColor ExtLightColor() const;
    bool StoreEnabled() const;
    // The state and, while a wait runs, the seconds left.
    std::string StateText() const;
    // Cells of the grid's rows (at most kShownRows; one empty row for an empty table).
    std::vector<std::array<std::string, 5>> GridCells() const;
    static std::array<std::string, 5> GridHeaders();
    static std::vector<int32_t> GridWidths();
    // Output choices (level, text).
    std::vector<std::pair<int32_t, std::string>> OutputChoices() const;

    TTOLKElement* Prvek = nullptr;
    int32_t OutputLevelRQ = 200;
    int32_t LightSensIndex = 0;
    float LightCorr1 = 1.0f;
    float LightCorr2 = 1.0f;
    float LightCorr3 = 1.0f;
    float LightIntRAW = -1;
    float LightIntFin = -1;
    float LightExtFin = -1;
    TDateTime LightIntTime = 0;
    // Tick when a typed external value is taken over.
    uint32_t LightExtTime = 0;
    bool LightExtChange = false;
    // The text typed while LightExtChange is set.
    std::string LightExtText;
    std::array<TRow, kTableRows> Table{};
    int32_t AState = 0;
    // Tick of the deadline of the current wait (ATimeOn).
    uint32_t ATime = 0;
    bool ATimeOn = false;
    bool UpdateNow = false;
    // Called by Update; the gui adapter writes the controls.
    std::function<void(bool utool, bool ugrid)> OnUpdate;

private:
    TTOLKObject* Regulator() const;
    TTOLKObject* LightObj() const;
    bool MultiDone() const;
    void Send(TTOLKObject* obj, const std::string& cmd, int32_t mode);
    std::string LevelCmd(const char* tail) const;
    void TakeOverExt(const std::string& Text);
    void SetWait(uint32_t ms);
    bool WaitOver() const;
    void ReadLight();
    std::string RawText(float intLight) const;
};
