#include "gui/common/validated_edits.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>

#include "core/model/level_texts.h"
#include "core/model/message_port.h"
#include "core/model/number_format.h"
#include "core/model/program_context.h"
#include "core/model/time_codes.h"

namespace {

std::string EditText(const QLineEdit* edit) {
    return edit->text().toStdString();
}

}  // namespace

// Shows the user which edit holds what could not be read.
void MarkFailedEdit(QLineEdit* edit) {
    edit->selectAll();
    edit->setFocus(Qt::OtherFocusReason);
}

void RefuseTypedText(const QWidget& dialog, QLineEdit* edit, const std::string& text) {
    MessageRequest request;
    request.caption = dialog.windowTitle().toStdString();
    request.icon = MessageIcon::Warning;
    request.text = text;
    Ctx().messagePort().ShowMessage(request);
    if (edit != nullptr) MarkFailedEdit(edit);
}

void SetEditBackground(QLineEdit* edit, bool valid) {
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, valid ? QApplication::palette(edit).color(QPalette::Base) : QColor(Qt::red));
    edit->setPalette(palette);
}

bool EditTextToSeconds(QLineEdit* edit, double& seconds) {
    if (edit == nullptr) return false;
    if (TextToSeconds(EditText(edit), seconds)) return true;
    MarkFailedEdit(edit);
    return false;
}

bool EditPercentToLevel(QLineEdit* edit, int& level) {
    if (edit == nullptr) return false;
    if (PercentTextToLevel(EditText(edit), level)) return true;
    MarkFailedEdit(edit);
    return false;
}

bool EditFloatInRange(QLineEdit* edit, double& value, double min, double max) {
    if (edit == nullptr) return false;
    const std::string text = EditText(edit);
    const bool ok = FloatInRange(text, value, min, max);
    double ignored = 0;
    if (!text.empty() && !TryStrToFloat(text, ignored)) MarkFailedEdit(edit);
    SetEditBackground(edit, ok);
    return ok;
}
