#pragma once
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/devices/datanode/datix_channel_cfg.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class LanguageDocument;
class TDatixObjCfg;
class TDatixSetupForm;

// The serial port of the data channel on the settings page of the data node's setup dialog:
// protocol preset and lock, word format, frame delimiters and timing, check sum. It shows and
// writes block 0 of the dialog's setup state; every change sets ChangeObjDATA.
class TDatixChannelPage final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCrcTimerMs = 3000;
    static constexpr int kCharItems = 256;

    explicit TDatixChannelPage(TDatixSetupForm& form);

    // Shows block 0 (skipped while the page fills itself).
    void ShowDataConfig();
    // Reads the pending check sum edit back (the 3 s timer, or leaving the edit).
    void DataCfgTimerTimer();

    // The receive idle time of the selected entry in microseconds.
    double ActIdleTime = 0;
    // Shows the raw bytes for copying; a test looks at them in place of the input box.
    std::function<void(const QString& text)> ShowRawText;

    QGroupBox* DataGroup = nullptr;
    QComboBox* ProtocolCombo = nullptr;
    QPushButton* UnlockButton = nullptr;
    QGroupBox* WordGroup = nullptr;
    QComboBox* BaudCombo = nullptr;
    QComboBox* BitsCombo = nullptr;
    QLabel* ParityLabel = nullptr;
    QComboBox* ParityCombo = nullptr;
    QComboBox* StopBitCombo = nullptr;
    QLabel* HandShakeLabel = nullptr;
    QComboBox* HandShakeCombo = nullptr;
    QComboBox* BitReverseCombo = nullptr;
    QGroupBox* FrameGroup = nullptr;
    QComboBox* EndianCombo = nullptr;
    QComboBox* StartDelimCombo = nullptr;
    QComboBox* StartCharCombo = nullptr;
    QComboBox* EndDelimCombo = nullptr;
    QComboBox* EndCharCombo = nullptr;
    QComboBox* IdleCombo = nullptr;
    QComboBox* TxIdleCombo = nullptr;
    QGroupBox* CrcGroup = nullptr;
    QComboBox* CrcTypeCombo = nullptr;
    QComboBox* CrcBitsCombo = nullptr;
    QComboBox* CrcFormCombo = nullptr;
    QLineEdit* CrcInitEdit = nullptr;
    QLineEdit* CrcPolyEdit = nullptr;
    QLabel* RawLabel = nullptr;
    QTimer* CrcTimer = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FillTexts();
    QComboBox* NewList(QWidget* parent, TDatixChannelList list);
    void ShowProtocol(const TDatixObjCfg& cfg);
    void ShowWordSetup(const TDatixObjCfg& cfg);
    void ShowFrameSetup(const TDatixObjCfg& cfg);
    void ShowTimes(const TDatixObjCfg& cfg);
    void ShowCrc(const TDatixObjCfg& cfg);
    void DataCfgXChange(QComboBox* list);
    void UnlockClick();
    void DataCfgTypeComboChange();
    // A check-sum value typed (the binding takes it): the initial value or the polynomial.
    TTypedOutcome TakeCrcText(bool polynom, const std::string& text);
    void Changed();
    TDatixObjCfg& Block();
    const LanguageDocument* Lng() const;

    TDatixSetupForm& form_;
    std::map<QComboBox*, TDatixChannelList> lists_;
    bool filling_ = false;
    int32_t idleBaud_ = -1;    // the baud rate the idle list was built for
    int handShakeMode_ = -1;   // 1 while the handshake list holds the driver-enable items
};
