#pragma once
#include <QWidget>

#include <functional>

#include "core/devices/actors/dimm_dali_page.h"

class QGroupBox;
class QLabel;
class QPushButton;
class TDimmSetup2Model;
class TDimmStateControl;

// The DALI tab of the second-generation dimmer setup dialog: the controller's power-on
// behaviour (edited in place, undone by Cancel), the lamp-error panel of the 64 short addresses
// with the scan, whose button counts down the scan's time, and the read of every state.
class TDimmDaliPageBox final : public QWidget {
    Q_OBJECT
public:
    TDimmDaliPageBox(TDimmSetup2Model& model, TDimmStateControl& control, QWidget* parent = nullptr);

    // After the model was loaded: texts and the power-on controls.
    void Load();
    // The tab was selected: the lamp panel laid out anew.
    void ShowTab();
    // Every state redraw: the lamp marks, the scan button and the read button.
    void Redraw();
    // The 200 ms tick of the state panel: the scan's countdown.
    void Tick();

    void DALICfgSChange(QObject* sender);
    void DaliAcStateRescanBtnClick();

    TDimmDaliPage Page;
    // Whether Ctrl is held (replaced by tests).
    std::function<bool()> CtrlDown;
    // Reads every state, as the state panel's read-all button does.
    std::function<void()> OnReadAll;

    QGroupBox* DALICfgGroupBox = nullptr;
    QWidget* DALICfgGroup = nullptr;
    QGroupBox* LampErrGroup = nullptr;
    QWidget* DaliAcStatePanel = nullptr;
    QLabel* LampErrNote = nullptr;
    QPushButton* DaliAcStateRescanBtn = nullptr;
    QPushButton* ReadAllStateButton = nullptr;

private:
    TDimmSetup2Model& model_;
};
