#pragma once
#include <QWidget>

#include <cstdint>
#include <vector>

#include "core/devices/datanode/datix_test_control.h"
#include "core/devices/datanode/datix_test_lists.h"
#include "gui/common/typed_fields.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TDatixSetupForm;

// The test page of the data node's setup dialog: a technician switches and reads the relays,
// reads and writes the node's variables one by one or all in turn, makes the node send a
// template or a frame typed by hand, and reads and resets its transmit statistics. The
// commands go through TDatixTestControl; the page shows what the objects' images hold on the
// dialog's 200 ms state timer. Its command buttons are enabled only while the device is ready.
// The frame and the new value are typed fields: Send and Write take what was typed in theirs.
class TDatixTestPage final : public QWidget {
    Q_OBJECT
public:
    explicit TDatixTestPage(TDatixSetupForm& form);

    // Shows what the objects hold (the first time also fills captions and lists).
    void UpdateTestPage();
    // One tick of the state timer.
    void StateGrafikaTimerTimer();
    // The page opened as the start page: the relays are read.
    void ReadRelays();
    TTypedFields& Fields() { return fields_; }

    TDatixTestControl Control;

    QLabel* WarningPanel = nullptr;
    QGroupBox* RelayGroup = nullptr;
    QPushButton* RelayReadBtn = nullptr;
    QLabel* Relay1Shape = nullptr;
    QPushButton* Relay1OnBtn = nullptr;
    QPushButton* Relay1OffBtn = nullptr;
    QLabel* Relay2Shape = nullptr;
    QPushButton* Relay2OnBtn = nullptr;
    QPushButton* Relay2OffBtn = nullptr;

    QGroupBox* ValueGroup = nullptr;
    QLabel* ValueIndexLabel = nullptr;
    QComboBox* ValueIndexCombo = nullptr;
    QLabel* TypeLabel = nullptr;
    QPushButton* ReadBtn = nullptr;
    QLabel* ReadValueLabel = nullptr;
    QLineEdit* ReadValueEdit = nullptr;
    QLabel* NewValueLabel = nullptr;
    QLineEdit* NewValueEdit = nullptr;
    QPushButton* WriteBtn = nullptr;
    QLabel* HexLabel = nullptr;

    QGroupBox* ValueAllGroup = nullptr;
    QTableWidget* ValueAllList = nullptr;
    QPushButton* ReadAllBtn = nullptr;
    QPushButton* ReadAllStopBtn = nullptr;
    QPushButton* ReadSelectedBtn = nullptr;

    QGroupBox* MsgGroup = nullptr;
    QLabel* MsgIndexLabel = nullptr;
    QComboBox* MsgIndexCombo = nullptr;
    QLabel* DelayLabel = nullptr;
    QComboBox* DelayCombo = nullptr;
    QLabel* CountLabel = nullptr;
    QComboBox* CountCombo = nullptr;
    QLabel* RepeatLabel = nullptr;
    QComboBox* RepeatCombo = nullptr;
    QLineEdit* FrameEdit = nullptr;
    QLabel* FrameHexLabel = nullptr;
    QLabel* ReplyLabel = nullptr;
    QPushButton* SendBtn = nullptr;

    QGroupBox* StatGroup = nullptr;
    std::vector<QLabel*> StatCaptions;
    std::vector<QLabel*> StatValues;
    QPushButton* StatReadBtn = nullptr;
    QPushButton* ResetCounterBtn = nullptr;
    QPushButton* StopAllSendingBtn = nullptr;
    QPushButton* FlushBtn = nullptr;

    QGroupBox* DebugGroup = nullptr;
    QLabel* DataStateLabel = nullptr;
    QLabel* DataSlaveLabel = nullptr;
    QLabel* DataCmdLabel = nullptr;
    QLabel* Relay1StateLabel = nullptr;
    QLabel* RelayCmdLabel = nullptr;

private:
    void BuildControls();
    void FillOnce();
    void ShowDataState();
    void ShowReply();
    void ShowMessageControls();
    void ShowRelays();
    void ShowDebug();
    void SetDebugRow(int row, const QString& name, const QString& value);
    void EnableCommands(bool enabled);

    void CmdValueIndexComboChange();
    // The hex label shows the new value as taken.
    void CmdNewValueEditChange();
    void CmdMsgIDComboChange();
    void CmdValueAllListClick(int row);
    void ReadClick();
    void WriteClick();
    void SendClick();
    void ReadSelectedClick();
    // The read edit, the hex label and the variable's row cleared: a read is on its way.
    void AwaitValue(int32_t varIndex);
    int32_t SelectedVar() const;
    int32_t SelectedVarType() const;
    void SetRowValue(int32_t varIndex, const QString& text);

    TDatixSetupForm& form_;
    // A pause of one state tick takes what was typed; the page's own fields are used by its own
    // commands only, so the dialog's OK and page changes do not wait for them.
    TTypedFields fields_;
    int32_t frameMsg_ = 0;  // the message item the frame was last taken for
    std::vector<TDatixTestVar> vars_;
    std::vector<QPushButton*> commandButtons_;
    bool filled_ = false;
    bool updating_ = false;
    bool statsShown_ = false;
};
