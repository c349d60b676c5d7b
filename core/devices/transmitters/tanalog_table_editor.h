#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/devices/transmitters/tanalog_numbers.h"
#include "core/setup/typed_value.h"

struct TTAnalogSetupShadow;

// The model of the conversion table editor: one of the two tables of the analog input
// transmitter, loaded from the setup dialog's shadows, edited point by point and written back
// into the shadow of the configuration memory. X is a raw input reading (0xFFFF unset), Y the
// output the device gives for it. The dialog shows this model; its timers run the steps below
// on the program's clock.
class TTAnalogTableEditor {
public:
    static constexpr int32_t kMaxPoints = 16;
    static constexpr uint32_t kStartDelayMs = 1000;
    static constexpr uint32_t kEditDelayMs = 2500;
    static constexpr double kYLimit = kTAnalogOutputLimit;

    // Empties the table, then loads the channel's table from the shadows; without shadows the
    // table stays empty and OK writes nothing.
    void Load(TTAnalogSetupShadow* setup, int32_t chIndex);

    // Both channels convert through this table.
    bool BothChannelsUseTable() const;
    // Both channels use this table but measure different quantities.
    bool ChannelCollision() const;
    bool HasKnownUnit() const;

    // Texts of point i (0-based): X scaled into its unit without the unit (empty for an unknown
    // kind, the over-range text for an unset X), X as the grid shows it ("<= "/">= " on the
    // first/last point, with the unit), Y, and the developer forms of the raw bytes.
    std::string XValueText(int32_t i) const;
    std::string XCellText(int32_t i) const;
    std::string YValueText(int32_t i) const;
    std::string XRawText(int32_t i) const;
    std::string YRawText(int32_t i) const;
    // " V", " mA", " Ω" or empty, and the X axis' unit suffix (" [V]" ...) or empty.
    std::string XUnitText() const;
    std::string XAxisUnitText() const;
    // The largest X that can be typed, in its unit.
    double XFullScale() const;

    // The chart's line: flat from 0 to the first point and from the last point to full scale.
    std::vector<std::pair<double, double>> ChartPoints() const;

    bool CanNext() const { return Selected >= 0 && Selected < ValuesCount - 1; }
    // Room for a point, and an input for it that no point has yet: one input takes one point
    // (two would make the conversion jump there).
    bool CanAdd() const;
    bool CanDel() const { return Selected >= 0 && Selected < ValuesCount; }

    // Selects point `row` - 1, clamped to the last point; row 0 or no points select nothing.
    void SelectRow(int32_t row);
    void Next();
    // False (nothing added) when CanAdd is not.
    bool Add();
    void Del();
    void Clear();
    // Selection sort by raw X, the first of equal minima first; the selection follows its point.
    void Sort();

    // A number typed into the X or the Y edit (already clamped to its range): it waits for the
    // edit timer, which restarts with each change.
    void EditX(double value, uint32_t now) { StartEdit(true, value, now); }
    void EditY(double value, uint32_t now) { StartEdit(false, value, now); }
    bool EditPending() const { return editDue_.has_value(); }
    // Takes a number typed into the X (input) or Y (output) edit at `now`: an empty text counts as
    // 0, one beyond the edit's range is kept as the nearest it holds (said as the table shows it),
    // and the number waits to be committed. A text that is no number stores nothing, and what
    // waited from that edit no longer waits.
    TTypedOutcome TakeTyped(bool x, std::string_view text, uint32_t now);
    // The waiting number is given up (its edit's text can no longer be read).
    void DropEdit() { editDue_.reset(); }
    // Whether the number typed last was for X.
    bool EditIsX() const { return editX_; }
    // What became of a waiting number.
    enum class TCommit {
        None,        // nothing waited (or no point is selected)
        Stored,      // the selected point took it, and the points were sorted
        InputTaken,  // an X that another point has already: refused, the point keeps its X
    };
    // Stores the waiting number into the selected point and sorts (the edit timer's end, or
    // leaving the edit while it waits).
    TCommit CommitEdit();
    // The edit timer's step: commits when its time has come (None before).
    TCommit EditTimerStep(uint32_t now);
    // The point (0-based) other than `except` whose raw X is `raw`; -1 when none.
    int32_t PointWithX(uint16_t raw, int32_t except = -1) const;
    // The raw X a number typed into the X edit stands for: the nearest the table can hold.
    uint16_t RawX(double value) const;
    // The distance between two inputs the table can hold, in X's unit (0 for an unknown kind).
    double XStep() const;
    // The X edit's hint after point i took the typed number `typed`: what the point holds and the
    // table's step, when the typed number lies between two steps; empty when it was held as typed.
    std::string XHeldHint(int32_t i, double typed) const;

    // The dialog was shown at `now`; the start step then answers once, a second later, whether
    // the collision question must be asked.
    void Shown(uint32_t now) { startDue_ = now + kStartDelayMs; }
    bool StartTimerStep(uint32_t now);
    bool StartWaiting() const { return startDue_.has_value(); }

    // Writes the table into the shadow of the configuration memory and raises its change flag;
    // false (nothing written) without shadows.
    bool WriteBack();

    TTAnalogSetupShadow* AnalogSetupForm = nullptr;
    int32_t ChIndex = 0;
    int32_t TableIndex = 0;
    std::array<int32_t, 4> ObjTableUsed{};
    std::array<int32_t, 4> ObjTableType{};
    int32_t ValuesMaxCount = 8;
    int32_t ValuesCount = 0;
    int32_t ValuesType = 0;
    int32_t ChValuesType = 0;
    std::array<uint16_t, kMaxPoints> XValues{};
    std::array<float, kMaxPoints> YValues{};
    float NewEditXYValue = 0;
    // The selected point, -1 for none.
    int32_t Selected = -1;
    // Shown for an unset X; the calibration tool's text, empty until it has been shown.
    std::string OverRangeText;

private:
    // The raw X Add would give its new point.
    int32_t NewPointX() const;
    void Reset();
    void StartEdit(bool x, double value, uint32_t now);
    void SwapPoints(int32_t a, int32_t b);

    bool editX_ = false;
    std::optional<uint32_t> editDue_;
    std::optional<uint32_t> startDue_;
};
