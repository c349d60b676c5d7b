#pragma once
#include <QDialog>

#include <array>
#include <memory>

#include "core/workspace/priority_channels.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class TRangeSlider;
class TTOLKElement;

// The channel priority dialog: shows the access-priority level of each output channel of one
// device and sets or reads them in the device through the session kernel's object commands,
// refreshing every 200 ms while open.
class TPriorityForm : public QDialog {
    Q_OBJECT
public:
    TPriorityForm(TTOLKElement& Prvek, bool Online, int ObjIndex, QWidget* parent = nullptr);
    ~TPriorityForm() override;

    struct Channel {
        QGroupBox* group = nullptr;
        QLabel* readLabel = nullptr;   // tag 2
        QLabel* levelLabel = nullptr;  // tag 3
        TRangeSlider* bar = nullptr;   // tag 4
        QLabel* newLabel = nullptr;    // tag 5
        QSpinBox* edit = nullptr;      // tag 6
        QPushButton* setButton = nullptr;  // tag 7
    };
    const Channel& ChannelControls(int c) const { return channels_[static_cast<size_t>(c - 1)]; }
    QPushButton* ReadStateButton = nullptr;
    QPushButton* OKButton = nullptr;
    QLabel* DeviceNameLabel = nullptr;
    QTimer* RefreshTimer = nullptr;
    TPriorityChannels& Model() { return model_; }

    // Shows channel c as the model sees it now.
    void ShowChannel(int c);
    void RefreshAll();

private:
    void NewValueChange(int c, int tag);

    TPriorityChannels model_;
    std::array<Channel, TPriorityChannels::kChannels> channels_{};
};

// Opens the channel priority dialog modally for the device (ObjIndex -1: all channels) and
// gives its result.
int ShowPriorityDialog(TTOLKElement* Prvek, bool Online, int ObjIndex, QWidget* owner = nullptr);
