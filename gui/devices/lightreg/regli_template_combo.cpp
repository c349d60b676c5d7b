#include "gui/devices/lightreg/regli_template_combo.h"

#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QSignalBlocker>

#include "core/devices/lightreg/regli_setup_templates.h"

TRegliAskText RegliInputBox(QWidget* parent) {
    return [parent](const QString& title, const QString& prompt, const QString& value) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, value, &ok);
        if (!ok) return std::nullopt;
        return text;
    };
}

void FillRegliTemplateCombo(QComboBox& combo, const std::vector<std::string>& texts) {
    const QSignalBlocker block(&combo);
    combo.clear();
    combo.addItem(QString::fromLatin1(kRegliNewTemplates));
    for (const std::string& text : texts) combo.addItem(QString::fromStdString(text));
    combo.setCurrentIndex(-1);
}

std::optional<TRegliTemplateChoice> RegliTemplateChoice(const QComboBox& combo, int index, const TRegliAskText& ask) {
    if (index < 0 || index >= combo.count()) return std::nullopt;
    if (index > 0) return TRegliTemplateChoice{false, combo.itemText(index).toStdString()};
    if (!ask) return std::nullopt;
    // A cancelled description saves nothing: the user has changed his mind.
    const std::optional<QString> answer = ask(QString::fromLatin1(kRegliTemplateTitle),
                                              QString::fromLatin1(kRegliTemplatePrompt),
                                              QString::fromLatin1(kRegliTemplateDefault));
    if (!answer) return std::nullopt;
    return TRegliTemplateChoice{true, answer->toStdString()};
}
