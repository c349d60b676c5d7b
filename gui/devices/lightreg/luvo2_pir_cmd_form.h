#pragma once
#include <QDialog>

#include <cstdint>

#include "core/devices/lightreg/luvo2_cmd_frames.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TTOLKObject;

// Composes one manual command for the PIR object of a second-generation regulator: the PIR
// state (on, timer, off, off time) and, on newer firmware, the LED test. Nothing is sent: a
// command button leaves the frame in ControlCmd and closes with OK. The owner creates the
// dialog once and keeps it.
class TLuvo2PirCmdForm final : public QDialog {
    Q_OBJECT
public:
    explicit TLuvo2PirCmdForm(QWidget* parent = nullptr);

    // Sets the fields, shows the dialog modal and tells whether it closed with OK (the frame is
    // then in ControlCmd).
    bool Execute(TTOLKObject* AKanal, uint32_t ADeviceFeatures, bool ARegli2Used);

    TTOLKObject* Kanal = nullptr;
    TLuvo2ControlCmd ControlCmd{};
    int32_t ShadowLightLevel = 169;
    int32_t ShadowStartLevel = 160;
    int32_t ShadowDimmLevel = 100;
    bool Regli2Used = false;
    uint32_t DeviceFeatures = 0;

    QGroupBox* PirStateGroup = nullptr;
    QLabel* PirStateHint = nullptr;
    QPushButton* SetPirOnBtn = nullptr;
    QPushButton* SetPirTimerBtn = nullptr;
    QPushButton* SetPirOffBtn = nullptr;
    QPushButton* SetPirOffTimeBtn = nullptr;
    QGroupBox* PirLedTestGroup = nullptr;
    QLabel* PirLedTestHint = nullptr;
    QPushButton* PirLedTestTimer10Button = nullptr;
    QPushButton* PirLedTestOnButton = nullptr;
    QPushButton* PirLedTestOffButton = nullptr;
    QPushButton* CloseButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void SetBtnClick(uint32_t word);
};
