#pragma once
#include <QDialog>

#include <string>

class QPlainTextEdit;

// The debug message window: a long text in a memo with both scroll bars.
class TTOLKDebugShowMessage final : public QDialog {
    Q_OBJECT
public:
    explicit TTOLKDebugShowMessage(QWidget* owner);
    QPlainTextEdit* Memo = nullptr;
};

// Shows a text in the debug message window, modally, with the main window as owner.
void DebugShowMessage(QWidget* owner, const std::string& aText, const std::string& aCaption);
