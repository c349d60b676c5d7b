#pragma once
#include <QWidget>

#include <array>
#include <functional>

#include "core/devices/lightreg/luvo2_regli_cfg.h"
#include "core/model/cfg_record.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class TLuvo2SetupForm;
class TLuvoCurveEditForm;
class TTOLKElement;

// The regulator page of the second-generation regulator setup dialog: the levels with their
// control types, set-points and automatic times, the automatic mode, the parameters, the output
// limits, the power-on behaviour and the transmission of one regulator, shown from its shadow.
// Every edit goes through the regulator codec into that shadow, is reported by MarkChanged and
// redraws the page; nothing reaches the device here.
class TLuvo2RegliPage final : public QWidget {
    Q_OBJECT
public:
    explicit TLuvo2RegliPage(QWidget* parent = nullptr);

    // What the page edits: the shadow and remembered set-points of the shown regulator (index
    // VybranaRegli), and the device's record list for the curves. Set before UpdateRegliPage.
    struct Source {
        TRegliShadow* Shadow = nullptr;
        TRegliPomocne* Pomocne = nullptr;
        int32_t VybranaRegli = 0;
        TTOLKElement* Prvek = nullptr;
        TTOLKCfgRecord::Head* CfgRec = nullptr;
    };
    void SetCaps(const TLuvo2RegliCaps& caps);  // fills the fixed lists
    void SetSource(const Source& source);
    const TLuvo2RegliCaps& Caps() const { return caps_; }
    bool HasCaps() const { return hasCaps_; }

    // Fills every control from the shown regulator's shadow; ignored while already filling.
    void UpdateRegliPage();
    bool RegliCfgUpdateNow() const { return updating_; }

    // Set by the owner: a regulator was edited (its flag in ChangeObjRegLiX), the record list
    // was changed by the curve editor (ChangeCfgRec), the page wants a refresh (the owner's
    // UpdateRegliPage; without it the page redraws itself).
    std::function<void()> MarkChanged;
    std::function<void()> MarkCfgRecChanged;
    std::function<void()> RefreshRequest;
    // Stands in for the curve editor's exec() (tests).
    std::function<int(TLuvoCurveEditForm&)> CurveModal;

    // The edit of one control, as its signal hands it over (RegliBoxClick).
    void RegliBoxClick(TRegliCtl ctl, int32_t value, QWidget* control);
    // A regulator profile chosen in the template combo: applied to the shown regulator.
    void RegliTemplateChange(int index);
    // Both curve buttons (RegliEditCurveNormalBtnClick).
    void RegliEditCurveBtnClick(bool normal);

    QComboBox* TemplateCombo = nullptr;  // regulator profiles; filled with the profiles

    QGroupBox* LevelsGroup = nullptr;
    QComboBox* DimmTypeCombo = nullptr;
    QComboBox* NormalTypeCombo = nullptr;
    QComboBox* LowTypeCombo = nullptr;
    QComboBox* DimmLevelCombo = nullptr;
    QComboBox* NormalLevelCombo = nullptr;
    QComboBox* LowLevelCombo = nullptr;
    QSlider* DimmLevelBar = nullptr;
    QSlider* NormalLevelBar = nullptr;
    QSlider* LowLevelBar = nullptr;
    QPushButton* NormalCurveBtn = nullptr;
    QPushButton* LowCurveBtn = nullptr;
    QLabel* TimeLabel = nullptr;
    QComboBox* DimmTimeCombo = nullptr;
    QComboBox* NormalTimeCombo = nullptr;
    QComboBox* LowTimeCombo = nullptr;
    QLabel* TypeLabel = nullptr;
    QLabel* ModeHead = nullptr;
    QLabel* LevelHead = nullptr;
    std::array<QLabel*, 3> RowLabel{};  // dimmer, normal, low

    QGroupBox* AutoGroup = nullptr;
    QComboBox* AutoModeCombo = nullptr;
    QLabel* PreloadLabel = nullptr;
    QComboBox* PreloadCombo = nullptr;

    QGroupBox* DimmGroup = nullptr;
    QLabel* OffTimeLabel = nullptr;
    QComboBox* OffTimeCombo = nullptr;
    QLabel* OffLightLabel = nullptr;
    QComboBox* OffLightCombo = nullptr;

    QGroupBox* ParamGroup = nullptr;
    QLabel* HystLabel = nullptr;
    QLabel* StepLabel = nullptr;
    QComboBox* HysteresisCombo = nullptr;
    QComboBox* StepCombo = nullptr;
    QLabel* LightSourceLabel = nullptr;
    QComboBox* LightSourceCombo = nullptr;
    QLabel* RiseLabel = nullptr;
    QComboBox* RiseCombo = nullptr;
    QLabel* DecayLabel = nullptr;
    QComboBox* DecayCombo = nullptr;

    QGroupBox* OutputsGroup = nullptr;
    QLabel* MinLabel = nullptr;
    QLabel* OffsetLabel = nullptr;
    QComboBox* MinLevelCombo = nullptr;
    QSlider* MinLevelBar = nullptr;
    QLabel* DMinLabel = nullptr;
    QComboBox* DMinCombo = nullptr;
    QLabel* MaxLabel = nullptr;
    QComboBox* MaxLevelCombo = nullptr;
    QSlider* MaxLevelBar = nullptr;
    QComboBox* OffsetCombo = nullptr;
    QSlider* OffsetBar = nullptr;  // never shown
    QLabel* InitLevelLabel = nullptr;
    QComboBox* InitLevelCombo = nullptr;
    QSlider* InitLevelBar = nullptr;
    QCheckBox* InitAdaptBox = nullptr;

    QGroupBox* PwrOnGroup = nullptr;
    QRadioButton* PwrOffRadio = nullptr;
    QRadioButton* PwrLowRadio = nullptr;
    QRadioButton* PwrNormalRadio = nullptr;
    QRadioButton* PwrDimmRadio = nullptr;
    QRadioButton* PwrAutoRadio = nullptr;
    QRadioButton* PwrRestoreRadio = nullptr;
    QCheckBox* PwrDimmTimeBox = nullptr;
    QCheckBox* PwrNormalTimeBox = nullptr;
    QCheckBox* PwrLowTimeBox = nullptr;

    QGroupBox* TxGroup = nullptr;
    QCheckBox* TxBox = nullptr;
    QRadioButton* TxOnlyDaliRadio = nullptr;
    QRadioButton* TxDaliRfRadio = nullptr;
    QCheckBox* RepeatBox = nullptr;
    QCheckBox* AckBox = nullptr;
    QLabel* PeriodLabel = nullptr;
    QComboBox* PeriodCombo = nullptr;

    QLabel* ServiceLabel = nullptr;  // the shadow's bytes, while the owner's service view is open
    bool ServiceShown = false;       // set by the owner before UpdateRegliPage

private:
    void BuildControls();
    void SetTexts();
    void Wire(QComboBox* combo, TRegliCtl ctl);
    void Wire(QSlider* bar, TRegliCtl ctl);
    void Wire(QAbstractButton* box, TRegliCtl ctl, int32_t tag);
    void FillLevels(const TRegliShadow& s);
    void FillSetPoint(int32_t level, QComboBox* combo, QSlider* bar, QPushButton* curveBtn, int32_t type,
                      int32_t value);
    void FillOptions(const TRegliShadow& s, const TRegliPageRules& rules);

    TLuvo2RegliCaps caps_;
    bool hasCaps_ = false;
    Source source_;
    bool updating_ = false;
    // Per level (dimmer, normal, low): the type its set-point list was built for, -1 none, and
    // the data of a regulation set-point added because the list lacks it, -1 none.
    std::array<int32_t, 3> listType_{-1, -1, -1};
    std::array<int32_t, 3> extraItem_{-1, -1, -1};
};

// Puts a regulator page on the dialog's regulator sheet and hangs it on the dialog's refresh
// hook: the page shows the model's selected regulator, its edits go into that regulator's shadow
// and set its flag in ChangeObjRegLiX, a changed curve sets ChangeCfgRec.
TLuvo2RegliPage* AttachLuvo2RegliPage(TLuvo2SetupForm& form);
