#pragma once

class QBoxLayout;
class QPushButton;
class QWidget;

// OK (the default button) and Cancel at the end of a dialog's button row, named for the tests;
// their texts, glyphs and commands are the dialog's own.
struct TOkCancelButtons {
    QPushButton* OK = nullptr;
    QPushButton* Cancel = nullptr;
};
TOkCancelButtons AddOkCancelButtons(QWidget& dialog, QBoxLayout& row);
