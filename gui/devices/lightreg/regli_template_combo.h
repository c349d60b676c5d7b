#pragma once
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QWidget;

// The settings-template list of the regulators' setup dialogs: item 0 "New templates" saves the
// dialog's settings as a new template, every further item is a saved template that is applied.

// Asks for a line of text: the answer, nothing when the user cancels.
using TRegliAskText = std::function<std::optional<QString>(const QString& title, const QString& prompt,
                                                           const QString& value)>;
// The input box of the program, owned by `parent`.
TRegliAskText RegliInputBox(QWidget* parent);

// Fills the list with "New templates" and the templates' texts; no item is selected. The list
// keeps the width of its minimum contents, whatever the texts (up to 1000 characters each), so
// the dialog does not grow with them; its popup shows them whole, as wide as the screen allows.
void FillRegliTemplateCombo(QComboBox& combo, const std::vector<std::string>& texts);

// What choosing an item of the list asks for: a new template with its description, or the text
// of the saved template to apply.
struct TRegliTemplateChoice {
    bool Create = false;
    std::string Text;
};
// The choice of item `index`; nothing when the user cancels the description of a new template
// or no item is chosen.
std::optional<TRegliTemplateChoice> RegliTemplateChoice(const QComboBox& combo, int index, const TRegliAskText& ask);
