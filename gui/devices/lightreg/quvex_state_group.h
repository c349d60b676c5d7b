#pragma once
#include <QWidget>

#include <array>

#include "core/devices/lightreg/quvex_state_cmds.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TQuvexSetupForm;
class TQuvexSetupModel;
class TRangeSlider;

// The device state of the four-channel regulator's dialog: the PIR's presence and light marks,
// its element errors and switch-off countdown, the light sensor's illuminance with its track,
// error and chosen sensor; and the identification group of the left column. The dialog's state
// timer refreshes it; the commands go out only online.
class TQuvexStateGroup final : public QWidget {
public:
    TQuvexStateGroup(TQuvexSetupForm& form, QWidget* identParent);

    // Captions and the identification times, once at the opening.
    void FillCaptions();
    // The marks, labels and bars from the objects' states; not re-entered.
    void UpdateStatePage();
    // Identification start or stop, or the PIR's diagnostic transmission; only online.
    void ControlGoButtonClick(TQuvexControl control);

    QGroupBox* PirBox = nullptr;
    QLabel* PirMark = nullptr;
    QLabel* PirLightMark = nullptr;
    std::array<QLabel*, 3> PirErrLabels{};
    QProgressBar* PirTimerBar = nullptr;

    QGroupBox* LightBox = nullptr;
    QLabel* LightValueLabel = nullptr;
    QLabel* LightSensorLabel = nullptr;
    TRangeSlider* LightTrack = nullptr;
    QLabel* LightErrLabel = nullptr;
    QLabel* LightDbgLabel = nullptr;  // the sensors' illuminances, with the debug panel

    QWidget* IdentPanel = nullptr;  // in the dialog's identification group
    QComboBox* IdentTimeCombo = nullptr;
    QPushButton* IdentGoBitBtn = nullptr;
    QPushButton* IdentStopBitBtn = nullptr;

private:
    void BuildPir();
    void BuildLight();
    void BuildIdent(QWidget* parent);
    // Shows the PIR state; true when it reports no sensor.
    bool UpdatePir();
    void UpdateLight(bool pirFault);

    TQuvexSetupForm& form_;
    TQuvexSetupModel& model_;
    bool updating_ = false;
};

// Puts the state group into the dialog's state group box and the identification controls into
// its identification group, and hangs them on the dialog's hooks.
TQuvexStateGroup* AttachQuvexStateGroup(TQuvexSetupForm& form);
