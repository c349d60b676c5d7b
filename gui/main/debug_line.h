#pragma once
#include <QWidget>

struct TMainControls;
class QAction;
class QComboBox;
class QLabel;
class QToolButton;

// The developer line at the bottom of the main window (shown only while the debug
// functions are on): counters or memory figures, the clicked node's tree-cache text and the
// session kernel's default route.
class TDebugLine final : public QWidget {
    Q_OBJECT
public:
    // recentFile: the action of the button that opens the most recent project.
    TDebugLine(QAction* recentFile, QWidget* parent = nullptr);

    // The four figure choices of the mode combo, each with its mask; the first selected.
    void FillModeCombo();
    // The mask of the selected figure choice.
    qint64 SelectedMask() const;
    // Shown or hidden, the route and figure texts as the core wants them; written only where
    // they differ.
    void Apply(const TMainControls& controls);

    QLabel* ModeLabel() const { return modeLabel_; }
    QLabel* InfoTopLabel() const { return infoTopLabel_; }
    QLabel* FirstRouteLabel() const { return firstRouteLabel_; }
    QComboBox* ModeCombo() const { return modeCombo_; }

private:
    QLabel* modeLabel_ = nullptr;
    QLabel* infoTopLabel_ = nullptr;
    QLabel* firstRouteLabel_ = nullptr;
    QComboBox* modeCombo_ = nullptr;
};
