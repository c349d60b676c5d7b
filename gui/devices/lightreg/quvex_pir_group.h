#pragma once
#include <QWidget>

#include <array>
#include <cstdint>
#include <vector>

#include "core/devices/lightreg/quvex_pir_cfg.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TQuvexSetupForm;
class TQuvexSetupModel;
class TQuvexTrimPicture;
class TRangeSlider;
class TTypedFields;

// The PIR parameters of the four-channel regulator's dialog: trimmer and sensitivity-on-device
// options, time, light threshold, sensitivity with its presets, mode, power-up and transmission.
// Every edit goes into the dialog's PIR shadow (ON-only mode also into the regulator shadows);
// the trimmer indicators over the device picture follow the device's PIR state.
class TQuvexPirGroup final : public QWidget {
public:
    TQuvexPirGroup(TQuvexSetupModel& model, QWidget* parent = nullptr);
    ~TQuvexPirGroup() override;

    // Captions and the time and light lists, once at the opening.
    void FillCaptions();
    // The group and the indicators from the shadow and the PIR state; ignored while filling.
    void UpdatePirPage();
    // Refreshes only when the device's PIR state changed since the last refresh.
    void StateChanged();
    // One handler for every control; nothing happens while filling or for a disabled control.
    void PirBoxClick(TPirCtl ctl, int32_t value, QWidget* control);
    // Shows or hides the insensitivity edit and its label.
    void PirSensValueLabelDblClick();
    // OK's step: an insensitivity typed and not taken yet is taken now; false (with the message,
    // the text kept) when it cannot be read, or when it was kept as the nearest the edit holds and
    // not said yet (said now).
    bool TakeTyped();
    bool Filling() const { return filling_; }

    TQuvexTrimPicture* TrimPicture = nullptr;  // set by the owner: the indicators over the picture

    QCheckBox* TrimBox = nullptr;
    QCheckBox* PirTCModeBox = nullptr;
    QLabel* TimeLabel = nullptr;
    QComboBox* PirTimeCombo = nullptr;
    QLabel* LightLabel = nullptr;
    QComboBox* PirLightCombo = nullptr;
    QLabel* SensLabel = nullptr;
    TRangeSlider* PirSensTrack = nullptr;
    QLabel* PirSensValueLabel = nullptr;
    QLabel* SensEditLabel = nullptr;
    QLineEdit* SensEdit = nullptr;
    std::array<QPushButton*, 4> PresetButtons{};
    QLabel* ModeLabel = nullptr;
    QComboBox* PirModeCombo = nullptr;
    QCheckBox* PirPONBox = nullptr;
    QGroupBox* PirTxPanel = nullptr;
    QCheckBox* PirTxBox = nullptr;
    QCheckBox* PirTxRepeatBox = nullptr;
    QCheckBox* PirTxACKBox = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void Connect();
    void ShowLists(const TPirPageView& v);
    void ShowSensitivity(const TQuvexPirView& v);
    void ShowTransmission(const TPirPageView& v);

    TQuvexSetupModel& model_;
    bool filling_ = false;
    std::vector<uint8_t> shownState_;
    // The insensitivity edit's binding, owned by the dialog the group stands in.
    TTypedFields* fields_ = nullptr;
};

// Puts the PIR group into the dialog's PIR group box and the indicators over its picture, and
// hangs it on the dialog's hooks.
TQuvexPirGroup* AttachQuvexPirGroup(TQuvexSetupForm& form);
