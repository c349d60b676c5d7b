#pragma once
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "core/devices/lightreg/luvo2_light_cfg.h"

class ICfgRecEditorPort;
class QCheckBox;
class QChartView;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QMenu;
class QPushButton;
class QSlider;
class QTableWidget;
class TLightCalibControls;
class TLuvo2CorrGenForm;
class TLuvo2SetupForm;

// The light page of the second-generation regulator's setup dialog: the light sensor's
// transmission, correction mode and factors (LCORR, LCORR2, LCORR3 with its reference tool), and
// the own-luminaire correction table as grid and chart with point editing, the generator and the
// light calibration tool. It edits the dialog model's light shadow and record list.
class TLuvo2LightPage final : public QWidget {
    Q_OBJECT
public:
    TLuvo2LightPage(TLuvo2SetupForm& form, QWidget* parent);
    ~TLuvo2LightPage() override;

    // Captions, lists and what the device offers; once, at the first refresh.
    void InitLightPage();
    // Fills the page from the light shadow.
    void UpdateLightPage();
    // Fills the correction grid and chart from the record list.
    void UpdateCorrTable();
    // A control of the page changed.
    void LightBoxClick(TLightControl control, int32_t value);
    // The cell (grid column, grid row: 1 is the first point shown) is edited by the input box.
    void EditCell(int32_t column, int32_t row);
    // The generator button.
    void LightSensTabCorrBtnClick();
    // The "Calib" button: the calibration tool on or off.
    void LightSernsCalibShowBtnClick();

    // Runs the generator dialog; true for OK. A test answers in place of exec().
    std::function<bool(TLuvo2CorrGenForm&)> RunGenerator;
    // The record editor asked for room when a new record does not fit.
    std::unique_ptr<ICfgRecEditorPort> Editor;

    QGroupBox* ConfigGroup = nullptr;
    QLabel* ModeLabel = nullptr;
    QComboBox* ModeCombo = nullptr;
    QGroupBox* SensGroup = nullptr;
    // The factor rows: old LCORR, new LCORR, LCORR2, LCORR3.
    enum TFactor { fOld, fNew, f2, f3, kFactors };
    struct TFactorRow {
        QLabel* Caption = nullptr;
        QLineEdit* Edit = nullptr;
        QSlider* Track = nullptr;
        QPushButton* Def = nullptr;
    };
    std::array<TFactorRow, kFactors> Factors{};
    QGroupBox* TxGroup = nullptr;
    QCheckBox* TxBox = nullptr;
    QCheckBox* RepeatBox = nullptr;
    QCheckBox* AckBox = nullptr;
    QLabel* PeriodLabel = nullptr;
    QComboBox* PeriodCombo = nullptr;
    QLabel* ServiceLabel = nullptr;

    QGroupBox* ToolGroup = nullptr;
    QLabel* ToolDesc = nullptr;
    QSlider* RefTrack = nullptr;
    QPushButton* RefButton = nullptr;     // "<<"
    QPushButton* ReadButton = nullptr;
    QPushButton* ResultButton = nullptr;  // ">>"
    QLabel* RefPanel = nullptr;
    QLabel* SensPanel = nullptr;
    QLabel* LightPanel = nullptr;
    QLabel* ProposalPanel = nullptr;
    QLabel* RatioPanel = nullptr;

    QGroupBox* TableGroup = nullptr;
    QTableWidget* Grid = nullptr;
    QChartView* Chart = nullptr;
    std::array<QLineSeries*, 4> Series{};
    QLabel* ErrorPanel = nullptr;
    QLabel* HexPanel = nullptr;
    QPushButton* GenButton = nullptr;
    QPushButton* CalibButton = nullptr;
    QGroupBox* CalibGroup = nullptr;
    QPushButton* CalibStart = nullptr;
    QComboBox* CalibOut = nullptr;
    QTableWidget* CalibGrid = nullptr;
    QPushButton* CalibMinus = nullptr;
    QPushButton* CalibPlus = nullptr;
    QLineEdit* CalibExt = nullptr;
    QLineEdit* CalibInt = nullptr;
    QMenu* CalibMenu = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void BuildTable();
    void FillItems(QComboBox* combo, const TLightItemList& list, int32_t data);
    void ShowFactor(TFactor f, double value, int32_t position, bool shown, bool enabled);
    TLightBoxes Boxes() const;
    TLightPageEnv Env() const;
    void LightSensCalcRefTrackChange();
    void LightSensCalcRefBtnClick();
    void ShowReference();
    void LightSensTabGridSelectCell(int row, int column);
    bool GridKey(int key);
    int32_t FirstPoint() const;
    int32_t LastRow() const;

    TLuvo2SetupForm& form_;
    TLuvo2SetupModel& model_;
    TLightCalibControls* calib_ = nullptr;
    bool inited_ = false;
    int filling_ = 0;  // the re-entrancy Tag of the page
    bool gridSetUp_ = false;
};
