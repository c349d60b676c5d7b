#pragma once
#include <QMainWindow>

class QTimer;

// The main window of the program.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);

    // False when the language could not be loaded: the window then holds nothing.
    bool IsBuilt() const { return built_; }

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
};
