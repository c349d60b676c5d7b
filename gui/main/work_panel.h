#pragma once
#include <QWidget>

struct TMainControls;
class QAction;
class QLabel;
class QProgressBar;
class QToolBar;
class QToolButton;

// The work panel at the end of the toolbar: the device the session kernel talks to and its
// progress, and the button of a transceiver connected over TCP. Hidden until the transceiver
// is open.
class TWorkPanel final : public QWidget {
    Q_OBJECT
public:
    // tcpState: the action of the TCP state button.
    TWorkPanel(QAction* tcpState, QToolBar& toolBar);

    // Shows or hides the panel in its toolbar.
    void SetShown(bool shown);
    bool IsShown() const;

    // Label, progress, TCP state button and colour as the core wants them; a control is
    // written only where it differs.
    void Apply(const TMainControls& controls);

    QToolButton* TcpActiveButton() const { return tcpButton_; }
    QLabel* WorkLabel() const { return label_; }
    QProgressBar* WorkProgress() const { return progress_; }

private:
    void ApplyControls(const TMainControls& controls);

    QAction* toolBarAction_ = nullptr;
    QAction* tcpState_ = nullptr;
    QToolButton* tcpButton_ = nullptr;
    QLabel* label_ = nullptr;
    QProgressBar* progress_ = nullptr;
};
