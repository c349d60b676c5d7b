#pragma once
#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

#include "core/devices/transmitters/tanalog_table_editor.h"
#include "core/setup/typed_value.h"
#include "gui/common/typed_fields.h"

class QChartView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QTableWidget;
class QTimer;
class QValueAxis;
struct TTAnalogSetupShadow;

// The conversion table editor of the analog input transmitter: the points of one table in a
// grid and as a line chart, edited point by point on the setup dialog's shadows. OK writes the
// table into the shadow of the configuration memory; Cancel leaves it untouched.
class TTAnalogTabelForm : public QDialog {
    Q_OBJECT
public:
    // `setup` null edits an empty table that OK does not write. `overRangeText` is shown for an
    // unset input value.
    TTAnalogTabelForm(QWidget* owner, TTAnalogSetupShadow* setup, int32_t chIndex, std::string overRangeText);
    ~TTAnalogTabelForm() override;

    // Sets the texts, loads the table and starts the start timer; called when first shown.
    void FormShow();
    void setVisible(bool visible) override;
    // Fills the grid and the chart; row > 0 selects that row (at most the last).
    void ShowTable(int32_t row);
    void ShowPoint();
    // The timers' steps on the program's clock.
    void StartTimerTimer();
    void EditTimerTimer();
    void OKButtonClick();

    TTAnalogTableEditor Editor;

    QGroupBox* PointGroup = nullptr;
    QLabel* ListLabel = nullptr;
    QTableWidget* Grid = nullptr;
    QLabel* XLabel = nullptr;
    QLineEdit* XEdit = nullptr;
    QLabel* YLabel = nullptr;
    QLineEdit* YEdit = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* DelButton = nullptr;
    QPushButton* ClearButton = nullptr;
    QGroupBox* GraphGroup = nullptr;
    QChartView* Chart = nullptr;
    QLineSeries* Series = nullptr;
    QValueAxis* AxisX = nullptr;
    QValueAxis* AxisY = nullptr;
    QLabel* NoteLabel = nullptr;
    QPushButton* AdvanceButton = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QTimer* StartTimer = nullptr;
    QTimer* EditTimer = nullptr;
    // The series was rebuilt (its point count changed) at the last ShowTable.
    int32_t SeriesRebuilds = 0;

private:
    QWidget* BuildPointGroup();
    QWidget* BuildGraphGroup();
    void FillTexts();
    void SizeColumns();
    void ShowGrid();
    void ShowChart();
    void SetCell(int32_t row, int32_t col, const std::string& text);
    // A number typed into the X or Y edit (the binding's take).
    TTypedOutcome TakeTyped(bool x, const std::string& text);
    // A number that waits is committed now; false when it was refused.
    bool CommitWaiting();
    // After a waiting number was committed: the table shown again, and a refused X said; false
    // when the number was refused.
    bool Committed(TTAnalogTableEditor::TCommit result);
    // Before the edits show another point and at OK: a typed number that cannot be read, or that
    // was kept as the nearest the table holds, is said (true, the point stays); then the notes go.
    bool RefuseTyped();
    void ForgetTyped();
    void GridClick(int row, int col);
    void AddClick();
    void DelClick();
    void ClearClick();
    void NextClick();
    void YEditReturn();
    bool DevView() const;

    TTAnalogSetupShadow* setup_;
    int32_t chIndex_;
    bool shown_ = false;
    bool filling_ = false;
    // The X edit's hint about the last typed input the table could not hold as typed, and the
    // raw input of the point that holds it (a point keeps the hint while it is shown).
    std::string xHint_;
    int32_t xHintRaw_ = -1;
    // The program's tick of the last key typed into an edit: the edit timer takes the number once
    // the pause has passed.
    uint32_t typedAt_ = 0;
    // The last take's number was committed (false: refused, and said).
    bool committed_ = true;
    // The X and Y edits: what is typed is taken when the edit timer runs out, the edit is left, a
    // button or OK needs it; a number not taken as typed is said before another point is shown.
    TTypedFields fields_{*this};
};

// Opens the table editor modally; mrOk when the table was written back, else mrCancel.
int32_t OpenTAnalogTable(QWidget* owner, TTAnalogSetupShadow* setup, int32_t chIndex, const std::string& overRangeText);
