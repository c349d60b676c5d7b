#pragma once
#include <QGroupBox>

#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QObject;
class QPushButton;
class TLuvo2SetupModel;
class TTOLKElement;

// The DALI group of the second-generation regulator's settings page: the power-on behaviour of
// the DALI controller (edited in place through its model; Cancel undoes it) and the button that
// opens the DALI lamp configuration of the device. The power-on controls carry the tags the
// shared power-on routines look for; the group itself is their container.
class TLuvo2DaliGroup final : public QGroupBox {
    Q_OBJECT
public:
    TLuvo2DaliGroup(TLuvo2SetupModel& model, QWidget* parent);

    // The opening: texts and what is shown (nothing without DALIAC).
    void Load();
    // The power-on controls from the controller's power-on word.
    void UpdateDaliAcPage();
    // A power-on control changed: a real change of the word is an edit of the controller.
    void DALICfgSChange(QObject* sender);
    // The DALI lamp configuration, on the controller as this dialog found it.
    void DALICfgBtnClick();

    // Opens the DALI lamp configuration of the device (replaced by tests); its modal result.
    std::function<int32_t(TTOLKElement& device, QWidget* owner, bool online)> OpenDaliCfg;
    // After the controller changed: the pages that show it refresh.
    std::function<void()> Changed;

    QWidget* DALICfgGroup = nullptr;  // the container of the power-on controls
    QLabel* DALICfgLabel = nullptr;
    QComboBox* DALICfgModeCombo = nullptr;
    QComboBox* DALICfgTimerCombo = nullptr;
    QCheckBox* DALICfgOptionBox = nullptr;
    QPushButton* DALICfgBtn = nullptr;

private:
    TLuvo2SetupModel& model_;
};
