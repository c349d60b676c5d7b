#pragma once
#include <QMainWindow>

#include <memory>

class QTimer;
class TRF868ComKernel;
class TRF868SnifferKernel;
class TTOLKKernel;

// The main window of the program.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // False when the language could not be loaded: the window then holds nothing.
    bool IsBuilt() const { return built_; }
    // The communication kernel of the transceiver (null when the window holds nothing).
    TRF868ComKernel* ComKernel() const { return comKernel_.get(); }
    // The message layer and the command-session kernel on top of it.
    TRF868SnifferKernel* SnifferKernel() const { return snifferKernel_.get(); }
    TTOLKKernel* TolkKernel() const { return tolkKernel_.get(); }

signals:
    // The window was closed and its settings written.
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FirstShow();
    void SplashTick();
    void CreateRadioKernels();
    void TolkKernelTick();

    bool built_ = false;
    bool shownOnce_ = false;
    bool settingsSaved_ = false;
    // Ends the splash window; the refresh timer of the workspace takes this duty over.
    QTimer* splashTimer_ = nullptr;
    std::unique_ptr<TRF868ComKernel> comKernel_;
    // Runs the communication kernel's 10 ms automaton.
    QTimer* comKernelTimer_ = nullptr;
    std::unique_ptr<TRF868SnifferKernel> snifferKernel_;
    // Runs the message layer's 10 ms receive step.
    QTimer* snifferTimer_ = nullptr;
    std::unique_ptr<TTOLKKernel> tolkKernel_;
    // The session clock (200 ms unless the session kernel asks for another interval).
    QTimer* tolkTimer_ = nullptr;
};
