#pragma once
#include <QPointer>
#include <QWidget>

#include <string>

#include "core/radio/com_kernel_ports.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableWidget;

// The driver status window: a diagnostic tool window, kept on top, that the communication
// kernel fills with its thread, drivers, slots, latency and register mirror, with a frame-log
// box and three toggles that flip the kernel's sniffer, log and identify-only switches.
class TComDrvStatusForm final : public QWidget {
    Q_OBJECT
public:
    explicit TComDrvStatusForm(QWidget* owner);

    QTableWidget* ValueListEditor = nullptr;
    QLabel* DrvStateLabel = nullptr;
    QLabel* ThreadStateLabel = nullptr;
    QLabel* SRegDrvStateLabel = nullptr;
    QSplitter* Splitter1 = nullptr;
    QPlainTextEdit* LogMemo = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* AdvanceBitBtn = nullptr;
    QPushButton* DebugWithLogButton = nullptr;
    QPushButton* LogMemoButton = nullptr;
    QCheckBox* ReverseSnifferCheckBox = nullptr;
    QCheckBox* ReverseLogCheckBox = nullptr;
    QCheckBox* ReverseIdentyfyCheckBox = nullptr;

    // The kernel's refresh: shows or hides the window as the kernel wants, applies the
    // toggles and rewrites what changed.
    void RefreshStatusForm(TRF868ComKernel& kernel);
    void InsertLogLine(const std::string& line);
    bool LogBoxVisible() const;

    void OKButtonClick();
    void LogMemoButtonClick();
    void DebugWithLogButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
    // Closed by its title bar: as OK, the kernel's next refresh hides it and ends the logging.
    void closeEvent(QCloseEvent* event) override;
    // A double click into the log box clears it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    static void SetText(QLabel* label, const std::string& text);
    void SetRow(int row, const std::string& name, const std::string& value);
    bool placed_ = false;
};

// The kernel's status window port over the form; the form may go with its owner first.
class TComDrvStatusWindow final : public IComDrvStatusWindow {
public:
    explicit TComDrvStatusWindow(QWidget* owner);
    ~TComDrvStatusWindow() override;
    void Refresh(TRF868ComKernel& kernel) override;
    bool LogBoxVisible() const override;
    void InsertLogLine(const std::string& line) override;
    void SetOkHint(const std::string& hint) override;
    void Close() override;
    TComDrvStatusForm* Form() const { return form_; }

private:
    QPointer<TComDrvStatusForm> form_;
};
