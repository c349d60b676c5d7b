#pragma once
#include <string>
#include <utility>
#include <vector>

class QLineEdit;
class QWidget;

// Numbers typed into edits, read in the user's locale. When the text is no
// number, each selects the whole text of the edit, focuses it and returns false,
// leaving the value as it was (EditFloatInRange sets its fallback value).

// Selects the whole text of the edit and focuses it: the user sees what could not be read.
void MarkFailedEdit(QLineEdit* edit);
// Says in a warning message, captioned as `dialog`, why the text of `edit` was not taken as
// typed, naming the field by its label (FieldCaption), and marks the edit: the one way a setup
// dialog keeps itself open on a typed value.
void RefuseTypedText(const QWidget& dialog, QLineEdit* edit, const std::string& text);
// The same for several fields in one message, a line each, marking the first: values kept at
// OK are said together rather than one OK each.
void RefuseTypedTexts(const QWidget& dialog, const std::vector<std::pair<QLineEdit*, std::string>>& said);
// Red behind a value that cannot be taken, the window colour otherwise.
void SetEditBackground(QLineEdit* edit, bool valid);

// "h:m:s", "m:s" or "s" as seconds.
bool EditTextToSeconds(QLineEdit* edit, double& seconds);
// A percentage as a dimmer level 0..200.
bool EditPercentToLevel(QLineEdit* edit, int& level);
// A number in min..max (an empty edit counts as 0); outside the range the nearer
// end is taken and false returned. The edit turns red on false and back to the
// window colour on true.
bool EditFloatInRange(QLineEdit* edit, double& value, double min, double max);
