/*
 * Adds a note to the title of a device's setup dialog by watching the application's events. The
 * registry calls Opening before and Closed after a dialog; between them the event filter picks the
 * first dialog shown and marks its title.
 */
#include "gui/devices/unread_setup_note.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

#include <memory>
#include <string>

#include "core/model/settings_dialog_registry.h"
#include "core/workspace/device_state_text.h"

void TUnreadSetupNote::Attach(TSettingsDialogRegistry& registry) {
    // The callback holds the shared pointer, so the note lives as long as the callback does.
    auto note = std::make_shared<TUnreadSetupNote>();
    registry.OpenNotice = [note](TTOLKElement& device, bool opening) {
        if (opening) note->Opening(device);
        else note->Closed();
    };
}

void TUnreadSetupNote::Opening(const TTOLKElement& device) {
    // A dialog the setup opens for the same device is the setup's own business.
    if (depth_++ > 0 || qApp == nullptr) return;
    const std::string note = UnreadSetupNoteText(device);
    if (note.empty()) return;
    armed_ = true;
    suffix_ = QStringLiteral(" - ") + QString::fromStdString(note);
    dialog_.clear();
    qApp->installEventFilter(this);
}

void TUnreadSetupNote::Closed() {
    if (depth_ > 0) --depth_;
    if (depth_ > 0 || !armed_) return;
    armed_ = false;
    dialog_.clear();
    if (qApp) qApp->removeEventFilter(this);
}

bool TUnreadSetupNote::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Show || type == QEvent::WindowTitleChange) {
        auto* dialog = qobject_cast<QDialog*>(watched);
        // The first dialog shown is the setup; the title it sets later keeps the note too.
        if (dialog && dialog->isWindow() && !dialog_ && type == QEvent::Show) dialog_ = dialog;
        if (dialog && dialog == dialog_) Mark();
    }
    return QObject::eventFilter(watched, event);
}

void TUnreadSetupNote::Mark() {
    const QString title = dialog_->windowTitle();
    // setWindowTitle raises another WindowTitleChange, which leads back here; the check for the
    // suffix ends that loop.
    if (!title.endsWith(suffix_)) dialog_->setWindowTitle(title + suffix_);
}
