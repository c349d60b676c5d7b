#pragma once
#include <QDialog>

#include <array>
#include <cstdint>

#include "core/devices/transmitters/octin_setup.h"

class QLabel;
class QPushButton;
class QSlider;
class QToolButton;
class QWidget;

// Prepares one analyser value button: flat, its parameter's picture when it has none yet,
// the parameter's name as hint (shown or not) and its time as caption ("40 ms").
void SetInpAnCfgBtn(QToolButton* aBtn, int32_t nParamType, uint32_t aInpAnCfg, bool nShowHint);

// Edits the four input analyser times of the eight-input contact transmitter (filter and
// long time of the normal and of the active level) by presets and track bars; Apply stores a
// changed word into the setup engine's configuration shadow, Close leaves it.
class TInpAnalyseCfgForm : public QDialog {
    Q_OBJECT
public:
    TInpAnalyseCfgForm(QWidget* owner, TTOLKElementSetupOctin& engine);

    void FormShow();
    void setVisible(bool visible) override;

    // One parameter's panel: its label, value button, track bar and presets.
    struct TParamPanel {
        QWidget* Panel = nullptr;
        QLabel* Label = nullptr;
        QToolButton* ValueBtn = nullptr;
        QSlider* Track = nullptr;
        std::array<QPushButton*, 4> Presets{};
    };

    TTOLKElementSetupOctin& ESetup;
    TInpAnalyseCfg InpAnCfgValue;
    bool grUpdateNow = false;
    // Parameters 0..3.
    std::array<TParamPanel, 4> Params;
    std::array<QLabel*, 2> HeaderLabels{};
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* FactoryPresetBtn = nullptr;

private:
    void Refresh();
    void SetParam(int32_t param, int32_t value);

    bool shown_ = false;
};

// Opens the dialog on the engine's analyser word; its modal result.
int ExecuteInpAnalyseCfg(int32_t index, TTOLKElementSetupOctin& engine, QWidget* owner);
