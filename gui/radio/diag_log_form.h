#pragma once
#include <QPointer>
#include <QWidget>

#include <array>
#include <cstdint>

class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QTabBar;
class QTabWidget;
class QTableWidget;
class QTimer;
class QValueAxis;
class TTOLKElement;
class TTolkDiagLog;
class TTolkDiagLogData;

// The device diagnostic window: the logger of the active device (the diagnostic-log manager
// on the program context) with its command tool bar, source and configuration panels, and the
// samples as a table, a chart and a debug text. Not modal; closing hides it. A one-second
// timer takes finished reads and commands in and redraws.
class TDiagLogForm final : public QWidget {
    Q_OBJECT
public:
    explicit TDiagLogForm(QWidget* owner);

    QTabWidget* PageControl = nullptr;
    QTabBar* DeviceTabs = nullptr;
    QTableWidget* ServisGrid = nullptr;
    // Sources (tags 90-97) and their live values (tags 80-87).
    std::array<QComboBox*, 8> DLSourceTypeCombo{};
    std::array<QLabel*, 8> SourceValueLabel{};
    // The source numbers beside the combos, shown with them.
    std::array<QLabel*, 8> SourceIndexLabel{};
    QLineEdit* Edit1 = nullptr;
    QComboBox* ComboBox9 = nullptr;
    QSlider* TrackBar1 = nullptr;
    QLabel* SampleMaxLabel = nullptr;
    QComboBox* DLCfgSampleMaxCombo = nullptr;
    QComboBox* ComboBox11 = nullptr;
    QComboBox* ComboBox13 = nullptr;
    QComboBox* ComboBox14 = nullptr;
    QComboBox* ComboBox12 = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label17 = nullptr;
    QPushButton* ConfigSendButton = nullptr;
    QPushButton* ReadStateButton = nullptr;
    QPushButton* ReadDataButton = nullptr;
    QPushButton* SendCmdButton = nullptr;
    QPushButton* TriggerButton = nullptr;
    QPushButton* StopButton = nullptr;
    QComboBox* PresetCombo = nullptr;
    QPushButton* PresetSendButton = nullptr;
    QComboBox* FilterCombo = nullptr;
    QPushButton* FilterWriteButton = nullptr;
    QTabWidget* DataTabs = nullptr;
    QTableWidget* DLDataGrid = nullptr;
    QChartView* DLChart = nullptr;
    std::array<QLineSeries*, 8> Series{};
    QValueAxis* TimeAxis = nullptr;
    QPlainTextEdit* DebugMemo = nullptr;
    QTimer* RefreshTimer = nullptr;

    // Redraws everything from the active data.
    void Redraw();
    // The timer's step: takes finished transfers in and redraws when needed.
    void TimerStep();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildToolBar();
    QWidget* BuildSourcePanel();
    QWidget* BuildConfigPanel();
    QWidget* BuildServisPage();
    void FillPresets();
    void GrTabsUpdate();
    void GrServisUpdate();
    void GrConfigUpdate();
    void GrGridUpdate();
    void GrGraphUpdate();
    void DebugUpdate();
    // A control changed by the user: its value goes into the command block.
    void DiagLogChange(QObject* control);
    void Send(uint32_t word);
    TTolkDiagLog* Log() const;
    TTolkDiagLogData* Data() const;
    bool filling_ = false;
};

// Opens the diagnostic window for a device (made once, as a child window of owner, and kept
// in `form`), with the device's data made active; 0, or -1 when it could not be opened.
int ShowDiagLogForm(QWidget* owner, QPointer<TDiagLogForm>& form, TTOLKElement& Element);
