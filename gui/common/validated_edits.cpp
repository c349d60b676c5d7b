/*
 * Reads numbers out of line edits and shows the user which edit was at fault, by selection, focus,
 * a red background or a warning. The Edit... functions leave the parsing to the core text
 * functions and mark the edit when these fail. The two refusing functions build one message, send
 * it through the message port of the program context and only then mark the edit.
 */
#include "gui/common/validated_edits.h"

#include <QApplication>
#include <QLineEdit>
#include <QPalette>

#include <string_view>

#include "core/model/language.h"
#include "core/model/level_texts.h"
#include "core/model/message_port.h"
#include "core/model/number_format.h"
#include "core/model/program_context.h"
#include "core/model/text_helpers.h"
#include "core/model/time_codes.h"
#include "gui/common/field_caption.h"

namespace {

std::string EditText(const QLineEdit* edit) {
    return edit->text().toStdString();
}

// The message names the field it is about, so that a dialog of many fields need not be searched.
std::string NamedForField(const QLineEdit* edit, const std::string& text) {
    const QString caption = edit ? FieldCaption(*edit) : QString();
    if (caption.isEmpty()) return text;
    const std::string form = LngText(nullptr, "Base/Config/TypedField");
    const size_t at = form.find("%2");
    // A form without a place for the text would lose it, so the text then goes out unnamed.
    if (at == std::string::npos) return text;
    // Each part is filled on its own: neither the caption nor the text is scanned for placeholders.
    const auto named = [&](std::string_view part) { return StrReplace(part, "%1", caption.toStdString(), true); };
    // With a form "%1: %2", the caption "Time" and the text "not read" this gives "Time: not
    // read".
    return named(std::string_view(form).substr(0, at)) + text + named(std::string_view(form).substr(at + 2));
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
    request.text = NamedForField(edit, text);
    Ctx().messagePort().ShowMessage(request);
    if (edit != nullptr) MarkFailedEdit(edit);
}

void RefuseTypedTexts(const QWidget& dialog, const std::vector<std::pair<QLineEdit*, std::string>>& said) {
    if (said.empty()) return;
    MessageRequest request;
    request.caption = dialog.windowTitle().toStdString();
    request.icon = MessageIcon::Warning;
    // The line break goes before each text but the first, so two texts make two lines with none
    // left empty at the end.
    for (const auto& [edit, text] : said) request.text += (request.text.empty() ? "" : "\n") + NamedForField(edit, text);
    Ctx().messagePort().ShowMessage(request);
    if (said.front().first != nullptr) MarkFailedEdit(said.front().first);
}

void SetEditBackground(QLineEdit* edit, bool valid) {
    QPalette palette = edit->palette();
    // The normal colour comes from the application, as the edit's own palette may still hold the
    // red of an earlier call.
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
    // A number out of range, such as 300 for 0..200, turns the edit red but moves neither focus
    // nor selection; these are for text that is no number.
    if (!text.empty() && !TryStrToFloat(text, ignored)) MarkFailedEdit(edit);
    SetEditBackground(edit, ok);
    return ok;
}
