#pragma once
#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/radio/com_kernel_ports.h"
#include "gui/common/typed_fields.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;
class QWidget;

// The communication setup window: a local interface on a serial port or an IP interface,
// an earlier setting from the history and the network identifier. Collapsed to the two
// choices until Advance; the port box follows the machine's serial ports every second.
class TComDrvSerialSetupForm final : public QDialog {
    Q_OBJECT
public:
    TComDrvSerialSetupForm(QWidget* owner, const TComSetupChoice& choice);

    // Where the port list is read (the machine's tty class folder by default).
    std::string SysClassTty = "/sys/class/tty";
    // The IP-device discovery program (empty when it is not installed).
    std::string IPDetectFile;
    // Starts a program detached; the program does not wait for it.
    std::function<bool(const std::string&)> StartProgram;
    // The scan's temporary kernel (a kernel with its own driver thread when empty).
    std::function<std::unique_ptr<TRF868ComKernel>()> MakeScanKernel;

    QRadioButton* LocalDeviceRadioButton = nullptr;
    QWidget* LocalPanel = nullptr;
    QLabel* PortLabel = nullptr;
    QComboBox* PortCombo = nullptr;
    QPushButton* RescanButton = nullptr;
    QLabel* LocalImage = nullptr;
    QRadioButton* IpDeviceRadioButton = nullptr;
    QWidget* RemotePanel = nullptr;
    QLineEdit* TCPAddrEdit = nullptr;
    QLineEdit* TCPPortEdit = nullptr;
    QLineEdit* TCPNoteEdit = nullptr;
    QPushButton* RemoteScanButton = nullptr;
    QWidget* HistoriePanel = nullptr;
    QListWidget* HistorieListBox = nullptr;
    QWidget* CFGIPanel = nullptr;
    QLabel* CFGILabel = nullptr;
    QCheckBox* AutoCFGICheckBox = nullptr;
    QSpinBox* CFGIEdit = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* AdvanceBitBtn = nullptr;
    QLabel* DebugLabel = nullptr;
    QTimer* RescanTimer = nullptr;

    // The choice as the window shows it, a port still being typed taken first (the caller takes
    // it after OK).
    void TakeChoice(TComSetupChoice& choice);
    TTypedFields& Fields() { return fields_; }
    void RescanTimerTimer();
    void HistorieListBoxDblClick();
    void AdvanceBitBtnClick();
    // Scans the listed ports for transceivers and selects the one found.
    void RescanButtonClick();
    void RemoteScanButtonClick();
    // The debug label comes with bit 0 of the debug functions.
    void PortLabelDblClick();

protected:
    // A double click on the window refreshes the port list at once.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FormShow();
    void TypDeviceClick();
    // OK: a network interface needs a port from 1 to 65535 (a typo is named, the window stays;
    // a number beyond the range is kept at the nearest and said once).
    void OKButtonClick();
    // The port field shows a port the program put in (the history's, the standard one).
    void ShowPort(const std::string& port);
    void AutoCFGICheckBoxClick();
    void TCPAddrEditChange();
    // The standard port the window filled in is selected when the field is entered, so that a
    // typed port replaces it instead of being appended to it.
    void TCPPortEditEnter();
    bool portPrefilled_ = false;
    // The network port as taken from the port field (its digits).
    std::string tcpPort_;
    TTypedFields fields_{*this};
};

// The setup window behind the communication kernel's Setup.
class TComSetupWindow final : public IComSetupWindow {
public:
    explicit TComSetupWindow(QWidget* owner) : owner_(owner) {}
    int Execute(TRF868ComKernel& kernel, TComSetupChoice& choice) override;

private:
    QWidget* owner_;
};
