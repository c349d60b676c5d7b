#pragma once
#include <QWidget>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QRadioButton;
class QSlider;
class QTableWidget;
class TDimm2LinkModel;
struct TDimm2PanelPlan;

// The parameter panel of the second-generation dimmer link editor: levels, times, ramp, the
// last on-value and overwrite boxes and the direct-value group. It shows a plan of the model and
// hands every choice of the user to the model's change rules; Changed then asks for a redraw.
class TDimmSens2Params final : public QWidget {
public:
    TDimmSens2Params(TDimm2LinkModel& model, QWidget* parent);

    // Captions for a level or a colour link.
    void Texts(bool colour);
    // Shows the plan; the controls' signals are ignored meanwhile.
    void Apply(const TDimm2PanelPlan& plan);

    std::function<void()> Changed;

    QGroupBox* LevelGroup = nullptr;
    QLabel* ValueLabel = nullptr;
    QComboBox* ValueCombo = nullptr;
    QSlider* ValueTrack = nullptr;
    QCheckBox* ReducedBox = nullptr;
    QLabel* ReducedLabel = nullptr;
    QComboBox* ReducedCombo = nullptr;
    QSlider* ReducedTrack = nullptr;
    QLabel* ReducedTimeLabel = nullptr;
    QComboBox* ReducedTimeCombo = nullptr;
    QLabel* ReducedSetupLabel = nullptr;
    QLabel* OffLabel = nullptr;
    QComboBox* OffCombo = nullptr;
    QSlider* OffTrack = nullptr;

    QGroupBox* TimeGroup = nullptr;
    QLabel* DelayLabel = nullptr;
    QComboBox* DelayCombo = nullptr;
    QLabel* TimerLabel = nullptr;
    QComboBox* TimerCombo = nullptr;
    QLabel* RampLabel = nullptr;
    QRadioButton* DefaultRampRadioButton = nullptr;
    QRadioButton* UserRampRadioButton = nullptr;
    QLabel *FadeLabel = nullptr, *RiseLabel = nullptr, *DecayLabel = nullptr;
    QComboBox *FadeCombo = nullptr, *RiseCombo = nullptr, *DecayCombo = nullptr;
    QCheckBox* LastOnBox = nullptr;
    QCheckBox* RewriteBox = nullptr;

    QGroupBox* DirectGroup = nullptr;
    QComboBox* RegisterCombo = nullptr;
    QComboBox* CurveCombo = nullptr;
    QComboBox* ModeCombo = nullptr;
    QLabel* WarningLabel = nullptr;
    std::array<QLabel*, 4> InputCaptions{};
    std::array<QLabel*, 4> InputUses{};
    QTableWidget* InputGrid = nullptr;

    QLabel* DebugLabel = nullptr;
    // The quick values of the level lists: OFF, 10, 50, X, 100, REG.
    QMenu* ValXPopupMenu = nullptr;
    std::array<QAction*, 6> QuickItems{};
    QComboBox* ValXComboForPopup = nullptr;

    // The quick-value menu as it opens on a level list.
    void ValXPopupMenuPopup(QComboBox* combo);

private:
    void Build();
    // A change of the user: the model's rule, then a redraw.
    void Change(const std::function<void()>& rule);
    void Connect(QComboBox* combo, std::function<void(int data)> rule);
    void Connect(QSlider* track, std::function<void(int position)> rule);
    void RampChanged(QObject* sender);

    TDimm2LinkModel& model_;
    bool colour_ = false;
    bool init_ = true;  // the panel is being drawn
};
