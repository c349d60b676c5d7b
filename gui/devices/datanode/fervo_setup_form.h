#pragma once
#include <QDialog>

#include <array>
#include <cstdint>
#include <vector>

#include "core/devices/datanode/fervo_reg_params.h"
#include "core/devices/datanode/fervo_setup_model.h"
#include "core/devices/datanode/fervo_state.h"

class LanguageDocument;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTableWidget;
class QTimer;
class QWidget;
class TRetrChoiceModel;
class TSettingsDialogRegistry;
class TTOLKElement;

// The setup of the floor-heating regulator: the device label, manual programming and visibility,
// the repeater, the regulator parameters of the relay's configuration on track bars, and, when
// connected, the live relay and sensor states with a read button and the relay switched by hand.
// OK writes what was changed into the element; Cancel writes nothing (a switch command already
// queued stays queued).
class TFervoSetupForm final : public QDialog {
    Q_OBJECT
public:
    TFervoSetupForm(QWidget* parent, TTOLKElement& element, bool online);
    ~TFervoSetupForm() override;

    void setVisible(bool visible) override;

    // ---- handlers (the controls and the timer call them; tests call them directly) ----
    void FormShow();
    void ShowParams();
    void RegParamBarChange(TFervoBar bar);
    void ControlReadStateButtonClick(TFervoSetupModel::TControl control);
    void StateBoxClick();
    void ObjReadTimerTimer();
    void OKButtonClick();

    // The slider of a bar, and the value label beside it (null for the fallback period).
    QSlider* Bar(TFervoBar bar) const { return bars_[static_cast<size_t>(bar)]; }
    QLabel* BarLabel(TFervoBar bar) const { return barLabels_[static_cast<size_t>(bar)]; }
    // The row of the state list that names `row`; -1 when the list has none.
    int StateRowOf(TFervoStateRow row) const;

    TFervoSetupModel model;
    int32_t StateInit = 0;
    bool NowUpdate = false;

    QLabel* DeviceImage = nullptr;
    QGroupBox* ElementBox = nullptr;
    QLabel* ElementLabel = nullptr;
    QLineEdit* LabelEdit0 = nullptr;
    QGroupBox* ManualBox = nullptr;
    QCheckBox* ManProgBox = nullptr;
    QCheckBox* ManControlBox = nullptr;
    QGroupBox* SearchBox = nullptr;
    QLabel* SearchModeLabel = nullptr;
    QComboBox* SearchCombo = nullptr;
    QGroupBox* RetrGroup = nullptr;
    QCheckBox* RetrActiveBox = nullptr;
    QComboBox* RetrGroupCombo = nullptr;

    QWidget* ParamPanel = nullptr;
    QCheckBox* PwrOnRele1 = nullptr;
    QGroupBox* RegFloorLimitGroup = nullptr;
    QGroupBox* RegOfflineTempGroup = nullptr;
    QGroupBox* RegHysteresisGroup = nullptr;
    QGroupBox* RegOfflineTimeGroup = nullptr;
    QGroupBox* RegFloorErrGroup = nullptr;
    QLabel* RegFloorErrLabel = nullptr;
    QGroupBox* RegLoadGroup = nullptr;

    QGroupBox* StateGroup = nullptr;
    QTableWidget* StateList = nullptr;
    QPushButton* ControlReadStateButton = nullptr;
    QPushButton* ControlOnButton = nullptr;
    QPushButton* ControlOffButton = nullptr;
    QLabel* DebugLabel = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QTimer* ObjReadTimer = nullptr;

private:
    void BuildControls();
    QWidget* BuildElementColumn();
    QWidget* BuildParamPanel();
    QGroupBox* BuildBarGroup(TFervoBar bar, QWidget* parent);
    QWidget* BuildStateGroup();
    void FillTexts();
    void FillStateRows();
    void LoadPicture();
    void ShowElementBox();
    void CfgBoxClick();
    void RetrActiveBoxClick(TRetrChoice::Sender sender);
    void SetCell(int row, const QString& text);
    const LanguageDocument* Lng() const;

    std::array<QSlider*, kFervoBarCount> bars_{};
    std::array<QLabel*, kFervoBarCount> barLabels_{};
    std::vector<TFervoStateRow> rows_;
    TRetrChoiceModel* retrModel_ = nullptr;
    bool filling_ = false;
    bool shown_ = false;
};

// Opens the dialog modally over the active window; mrOk after OK, else mrCancel.
int32_t OpenFervoSetup(TTOLKElement& element, bool online);
void RegisterFervoSetupForm(TSettingsDialogRegistry& registry);
