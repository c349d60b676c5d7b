#pragma once
#include <QDialog>

#include <array>
#include <cstdint>

#include "core/devices/lightreg/luvo2_cmd_frames.h"

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;
class TTOLKObject;

// Composes one manual command for a regulator channel of a second-generation regulator: a mode
// button, the PIR-link and offset switches, or a full command (mode, set point, automatic
// times). Nothing is sent: a command control leaves the frame in ControlCmd and closes with OK.
// The owner creates the dialog once and keeps it, so the full-command choices survive.
class TLuvo2CmdForm final : public QDialog {
    Q_OBJECT
public:
    explicit TLuvo2CmdForm(QWidget* parent = nullptr);

    // Sets the fields, shows the dialog modal and tells whether it closed with OK (the frame is
    // then in ControlCmd, also an empty one).
    bool Execute(TTOLKObject* AKanal, uint32_t ADeviceFeatures, bool ARegli2Used, int32_t AVerzeSlave);

    TTOLKObject* Kanal = nullptr;
    TLuvo2ControlCmd ControlCmd{};
    int32_t ShadowLightLevel = 169;
    int32_t ShadowStartLevel = 160;
    int32_t ShadowDimmLevel = 100;
    bool Regli2Used = false;
    int32_t VerzeSlave = 0;
    uint32_t DeviceFeatures = 0;

    // One automatic-time row: label, list and "<--" button.
    struct TTimeRow {
        QLabel* Label = nullptr;
        QComboBox* Combo = nullptr;
        QToolButton* Cycle = nullptr;
        int Tag = 0;  // the item data remembered from the last full command
    };

    QGroupBox* ModeGroup = nullptr;
    QPushButton* SetModeAutoBtn = nullptr;
    QPushButton* SetModeOffBtn = nullptr;
    QToolButton* SetModeDimmBtn = nullptr;
    QPushButton* SetModeNormalBtn = nullptr;
    QPushButton* SetModeLowBtn = nullptr;
    QMenu* DimmPopup = nullptr;
    QGroupBox* PirGroup = nullptr;
    QPushButton* SetPirRegEnabledBtn = nullptr;
    QPushButton* SetPirRegDisabledBtn = nullptr;
    QGroupBox* OffsetGroup = nullptr;
    QPushButton* SetOffsetEnabledBtn = nullptr;
    QPushButton* SetOffsetDisabledBtn = nullptr;
    QGroupBox* CmdGroup = nullptr;
    QLabel* CmdModeLabel = nullptr;
    QComboBox* CmdModeGroup = nullptr;
    QGroupBox* SetPointGroup = nullptr;
    QButtonGroup* SetPointRadios = nullptr;
    QRadioButton* CmdSetPointDeviceBox = nullptr;
    QRadioButton* CmdSetPointNewBox = nullptr;
    QComboBox* CmdSetPointCombo = nullptr;
    QSlider* CmdSetPointTrack = nullptr;
    TTimeRow DimmRow, NormalRow, LowRow;
    QPushButton* CmdGoButton = nullptr;
    QPushButton* CloseButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void RefreshSetPoint();
    void SetBtnClick(uint32_t word);
    void ApplyClick();
    void DimmMenuClick(int32_t level);
    void CmdDimmTimeBtnClick(TTimeRow& row);
    void SetPointChosen(int index);
    int32_t SelectedMode() const;
    TLuvo2CmdValues Values() const;
    void BuildTimeRow(TTimeRow& row, const char* name, const char* labelKey);

    int32_t modeTag_ = 0;      // the full-command item remembered
    int32_t radioTag_ = 0;     // 1 when the new-value radio was chosen last
    int32_t listKind_ = 0;     // the set-point kind the value list holds
    bool refreshing_ = false;  // change handlers do nothing while the set-point area is refreshed
};
