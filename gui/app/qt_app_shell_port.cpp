/*
 * Fits the start-up to the desktop through Qt: it sets the application style and the tooltip
 * delays, measures the screens, makes the splash window, alerts a window and opens links.
 * ApplyStyle has to come before SetHintTiming, since the latter wraps the style then in force and
 * a style set afterwards would replace the wrapper along with its delays. The object keeps no
 * state of its own; the style changes live in QApplication.
 */
#include "gui/app/qt_app_shell_port.h"

#include <QApplication>
#include <QDesktopServices>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QUrl>
#include <QWidget>

#include "gui/app/init_app_form.h"

namespace {

// Keeps the active style and answers the tooltip timing asked for.
class HintTimingStyle final : public QProxyStyle {
public:
    HintTimingStyle(QStyle* base, int wakeUpMs, int fallAsleepMs)
        : QProxyStyle(base), wakeUpMs_(wakeUpMs), fallAsleepMs_(fallAsleepMs) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay) return wakeUpMs_;
        if (hint == SH_ToolTip_FallAsleepDelay) return fallAsleepMs_;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    int wakeUpMs_;
    int fallAsleepMs_;
};

}  // namespace

bool QtAppShellPort::ApplyStyle(const std::string& name) {
    // "Windows" is the plain system look: the style Qt chose for this desktop stays.
    if (name == "Windows") return true;
    QStyle* style = QStyleFactory::create(QString::fromStdString(name));
    if (!style) return false;
    QApplication::setStyle(style);
    return true;
}

void QtAppShellPort::SetHintTiming(int hintPauseMs, int hintShortPauseMs, int /*hintHidePauseMs*/) {
    // Qt decides how long a tooltip stays by its text; the delays before one shows are set here.
    QStyle* current = QApplication::style();
    // A second call changes nothing: the delays of the first stay.
    if (!current || dynamic_cast<HintTimingStyle*>(current)) return;
    // A new instance is wrapped, since QApplication deletes the style it replaces, which would
    // leave the proxy with a dead base.
    QStyle* base = QStyleFactory::create(current->name());
    if (!base) return;
    QApplication::setStyle(new HintTimingStyle(base, hintPauseMs, hintShortPauseMs));
}

TScreenMetrics QtAppShellPort::Screens() const {
    TScreenMetrics m;
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        // Spans all screens of the virtual desktop, so left or top can be negative when a screen
        // lies left of or above the primary one.
        const QRect desktop = primary->virtualGeometry();
        m.desktopLeft = desktop.left();
        m.desktopTop = desktop.top();
        m.desktopWidth = desktop.width();
        m.desktopHeight = desktop.height();
        m.primaryWidth = primary->geometry().width();
        m.primaryHeight = primary->geometry().height();
    }
    return m;
}

std::unique_ptr<ISplashWindow> QtAppShellPort::CreateSplash() { return std::make_unique<TInitAppForm>(); }

void QtAppShellPort::FlashMainWindow() {
    if (QWidget* window = QApplication::activeWindow()) QApplication::alert(window);
    else
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == "MainForm") QApplication::alert(w);
}

bool QtAppShellPort::OpenUrl(const std::string& url) {
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}
