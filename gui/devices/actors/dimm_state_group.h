#pragma once
#include <QGroupBox>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
class TLevelFillLabel;
class TRangeSlider;

// One channel's state group of a dimmer setup dialog (its tag is the channel index): the current
// value and status, and the new level as a range-marked track bar, an edit and spin buttons with
// send and read buttons. Its controls carry the tags 10..31 the handlers
// tell them apart by; what they do is the owner's, through the hooks below.
class TDimmStateGroupBox final : public QGroupBox {
    Q_OBJECT
public:
    TDimmStateGroupBox(int channel, QWidget* parent = nullptr);

    int Channel() const { return channel_; }

    QLabel* ActualCaption = nullptr;  // 10
    QLabel* LowLabel = nullptr;       // 11
    // The current value's text over a gauge of the current level, between the two ends.
    TLevelFillLabel* ValueLabel = nullptr;  // 12
    QLabel* HighLabel = nullptr;            // 13
    QLabel* NewCaption = nullptr;     // 14
    QLabel* StatusCaption = nullptr;  // 15
    QLabel* StatusLabel = nullptr;    // 16
    QLabel* UnitLabel = nullptr;      // 17
    TRangeSlider* LevelBar = nullptr; // 20
    QLineEdit* LevelEdit = nullptr;   // 21
    QWidget* Spin = nullptr;          // 22
    QToolButton* SpinUp = nullptr;
    QToolButton* SpinDown = nullptr;
    QPushButton* SendButton = nullptr;  // 30
    QPushButton* ReadButton = nullptr;  // 31

    // A label with the tag was double-clicked.
    std::function<void(int tag)> OnLabelDblClick;
    // The group itself was double-clicked.
    std::function<void()> OnGroupDblClick;
    // Enter in the track bar (false) or the edit (true).
    std::function<void(bool inEdit)> OnEnter;
    // The edit lost the focus.
    std::function<void()> OnEditLeft;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int channel_;
};
