#pragma once
#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

#include "core/devices/transmitters/tanalog_calibration.h"
#include "core/devices/transmitters/tanalog_service_protocol.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;
class QWidget;
class TTOLKElement;
class TTOLKObject;

// The service technician's calibration of one channel of the analog input transmitter: the
// communication status, the reference points with the panel that measures a new one, the
// device's and the new coefficients and, in the developer view, the raw readings, the
// measurement setup, the demonstration points, the hexadecimal editor of the coefficients and
// the export of the points. A 100 ms timer steps the channel's service protocol.
class TTAnalogCalibForm : public QDialog {
    Q_OBJECT
public:
    // `object` null (or `element` null) ends the dialog with "Internal error." when shown.
    // `overRangeText`, when given, receives the text shown for an over-range value when the
    // dialog shows (the conversion table editor shows it too).
    TTAnalogCalibForm(QWidget* owner, TTOLKElement* element, TTOLKObject* object, int32_t chIndex,
                      std::string chName, std::string* overRangeText = nullptr);
    ~TTAnalogCalibForm() override;

    void setVisible(bool visible) override;
    // Closing, whatever the way: the measurement lock is released first.
    void done(int result) override;

    // Texts, points and grids; everything is read first and the timer starts.
    void FormShow();
    // One 100 ms step: the protocol's tick, then the view.
    void TimerTick();
    void UpdateView();
    // The status line: a negative minimum hides it; a negative position shows an error.
    void ShowCommProgress(int32_t position, int32_t minimum, const std::string& text, int32_t maximum);
    void ShowReferencePanel();
    void UpdateRefPointGrid();
    // The points as tab-separated text on the clipboard, and in the export grid over the dialog.
    void ExportRefPointsCsv();
    // The developer view (Advance).
    void ShowDeveloperView();

    void TypeButtonClick(int32_t kind);
    void InsertClick();
    void CancelRefClick();
    void AddClick();
    void DeleteClick();
    void DemoClick();
    void ReadClick();
    void WriteClick();
    void FactoryClick();
    void HexEditClick();
    void MeasWriteClick();
    void OKButtonClick();

    TTAnalogCalibration Cal;
    TTAnalogServiceProtocol Protocol{Cal};
    std::string OverRangeText;
    bool DevView = false;

    QGroupBox* ChannelGroup = nullptr;
    QLabel* ChannelLabel = nullptr;
    QGroupBox* CommGroup = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QLabel* ProgressLabel = nullptr;
    QPushButton* RepeatButton = nullptr;
    QCheckBox* RepeatReadCheck = nullptr;

    QGroupBox* RefGroup = nullptr;
    QTableWidget* RefGrid = nullptr;
    QWidget* RefToolBar = nullptr;
    QPushButton* RefAddButton = nullptr;
    QPushButton* RefDeleteButton = nullptr;
    QPushButton* RefPreloadButton = nullptr;
    QPushButton* ExportButton = nullptr;
    QPushButton* HexEditButton = nullptr;
    QWidget* RefPanel = nullptr;
    // Voltage, current, current and voltmeter, resistance, resistance and voltmeter.
    std::array<QPushButton*, 5> TypeButtons{};
    QLabel* InstructionLabel = nullptr;
    QLabel* RefLabel = nullptr;
    QLineEdit* RefEdit = nullptr;
    QLabel* RefUnit = nullptr;
    QLabel* Ref2Label = nullptr;
    QLineEdit* Ref2Edit = nullptr;
    QLabel* Ref2Unit = nullptr;
    QLabel* RefXLabel = nullptr;
    QLineEdit* RefXEdit = nullptr;
    QLabel* RefXUnit = nullptr;
    QPushButton* InsertButton = nullptr;
    QPushButton* CancelRefButton = nullptr;

    QGroupBox* CalGroup = nullptr;
    QTableWidget* CalGrid = nullptr;
    QCheckBox* UlowCheck = nullptr;
    QPushButton* CalReadButton = nullptr;
    QPushButton* CalDefaultButton = nullptr;
    QPushButton* CalWriteButton = nullptr;

    QGroupBox* RawGroup = nullptr;
    QTableWidget* RawGrid = nullptr;
    QLabel* SetupLabel = nullptr;
    QGroupBox* MeasGroup = nullptr;
    QComboBox* MeasTypeCombo = nullptr;
    QCheckBox* StartCheck = nullptr;
    QCheckBox* LockCheck = nullptr;
    QCheckBox* SwLoadCheck = nullptr;
    QCheckBox* SwUpCheck = nullptr;
    QCheckBox* SwDownCheck = nullptr;
    QComboBox* TriggerCombo = nullptr;
    QComboBox* LockCombo = nullptr;
    QPushButton* MeasWriteButton = nullptr;

    QTableWidget* ExportGrid = nullptr;
    QWidget* ButtonBar = nullptr;
    QLabel* DevStateLabel = nullptr;
    QPushButton* AdvanceButton = nullptr;
    QPushButton* OKButton = nullptr;
    QTimer* Timer = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildChannelGroup();
    QWidget* BuildCommGroup();
    QWidget* BuildRefGroup();
    QWidget* BuildRefPanel();
    QWidget* BuildCalGroup();
    QWidget* BuildRawGroup();
    QWidget* BuildMeasGroup();
    QWidget* BuildButtonBar();
    void FillTexts();
    void FillMeasLists();
    void ShowStatus();
    void ShowRawGrid();
    void ShowCalGrid();
    void ShowMeasured();
    void ShowMeasControls();
    void TakeMeasControls();
    void TakeReferenceTexts();
    void SizeRefColumns();
    void ToggleRefGroupWidth();
    bool HasServiceMem() const;

    int32_t chIndex_;
    std::string chName_;
    std::string* overRangeOut_;
    bool shown_ = false;
    bool closing_ = false;
    bool refEditFocused_ = false;
    bool refGroupWide_ = false;
    bool fillingMeas_ = false;
    TTAnalogMeasSetup shownMeas_;
};

// Opens the calibration of channel `chIndex` of the element modally; the modal result.
int32_t OpenAnalogCalibration(TTOLKElement* element, QWidget* owner, int32_t chIndex, const std::string& chName,
                              std::string* overRangeText = nullptr);
