#pragma once
#include <QWidget>

#include <cstdint>

#include "core/devices/lightreg/quvex_light_cfg.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TQuvexSetupForm;
class TQuvexSetupModel;
class TRangeSlider;

// The light-sensor corrections of the four-channel regulator's dialog: a row for the environment
// factor LCORR3 and one for the side-light factor LCORR2, each with its value, a track and a
// "Def." button; the rows the device has no capability for are not there. Every edit goes into
// the dialog's light shadow.
class TQuvexLightGroup final : public QWidget {
public:
    TQuvexLightGroup(TQuvexSetupModel& model, QWidget* parent = nullptr);

    // Captions, hints and which rows exist, once at the opening.
    void InitLightPage();
    // The rows from the shadow; ignored while filling.
    void UpdateLightPage();
    // One handler for the tracks and the buttons.
    void LightBoxClick(TQuvexLightCtl ctl, int32_t value, QWidget* control);
    bool Filling() const { return filling_; }
    bool GroupShown() const { return rows_.GroupShown(); }

    QLabel* LightSensMul3Label = nullptr;
    QLineEdit* LightSensMul3Edit = nullptr;
    TRangeSlider* LightSensMul3Track = nullptr;
    QPushButton* LightSensMul3Btn = nullptr;
    QLabel* LightSensMul2Label = nullptr;
    QLineEdit* LightSensMul2Edit = nullptr;
    TRangeSlider* LightSensMul2Track = nullptr;
    QPushButton* LightSensMul2Btn = nullptr;

private:
    void BuildControls();

    TQuvexSetupModel& model_;
    TQuvexLightRows rows_;
    bool filling_ = false;
};

// Puts the corrections into the dialog's light group box and hangs them on the dialog's hooks.
TQuvexLightGroup* AttachQuvexLightGroup(TQuvexSetupForm& form);
