/*
 * Declares a splash widget that startup code drives through ISplashWindow, without dealing with Qt
 * itself.
 */
#pragma once
#include <QWidget>

#include "core/app/app_shell_port.h"

class QLabel;
class QFrame;

// The splash window shown while the main window is built; a click hides it.
class TInitAppForm final : public QWidget, public ISplashWindow {
    Q_OBJECT
public:
    explicit TInitAppForm(QWidget* parent = nullptr);

    QLabel* MainLabel = nullptr;
    QFrame* LogoPanel = nullptr;
    QLabel* LogoImage = nullptr;

    void SetLabelText(const std::string& text) override;
    int32_t Width() const override { return width(); }
    int32_t Height() const override { return height(); }
    void MoveTo(int32_t left, int32_t top) override { move(left, top); }
    // Also processes pending events, without user input, so that the splash appears although
    // startup has not returned to the event loop.
    void ShowAndRepaint() override;
    void Repaint() override { repaint(); }
    void Hide() override { hide(); }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void FormCreate();
    // Has to follow FormCreate, because the width comes from the logo loaded there.
    void FixSize();
};
