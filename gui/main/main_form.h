#pragma once
#include <QMainWindow>

#include <memory>

class QTimer;
class TRF868ComKernel;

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

signals:
    // The window was closed and its settings written.
    void Closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FirstShow();
    void SplashTick();

    bool built_ = false;
    bool shownOnce_ = false;
    bool settingsSaved_ = false;
    // Ends the splash window; the refresh timer of the workspace takes this duty over.
    QTimer* splashTimer_ = nullptr;
    std::unique_ptr<TRF868ComKernel> comKernel_;
    // Runs the communication kernel's 10 ms automaton.
    QTimer* comKernelTimer_ = nullptr;
};
