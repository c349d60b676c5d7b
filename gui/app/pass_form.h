#pragma once
#include <QDialog>

#include <string>

class QLineEdit;
class QPushButton;

// The service box of the application setup dialog: a password field that shows "*" for each
// character and turns typed letters into upper case. OK keeps the entry and closes with OK
// only on the service password; any other entry closes it as cancelled, so the caller reads
// the entry as a keyword. Cancel leaves the entry empty.
class TPassForm final : public QDialog {
    Q_OBJECT
public:
    explicit TPassForm(QWidget* owner);

    // The entry after OK; empty after Cancel.
    std::string PassString;

    QLineEdit* PassEdit = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void OKButtonClick();
};
