#pragma once
#include <QDialog>

#include <string>

#include "core/workspace/pass_setup_options.h"

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The device password dialog: the current password, a new one, or a new one twice. OK
// checks the entries; a mismatch or a password the project cannot hold keeps it open.
class TPassSetupForm final : public QDialog {
    Q_OBJECT
public:
    // options: resolved (no presets); oldPass: what poCurrentCheck compares with.
    TPassSetupForm(QWidget* owner, const QString& caption, const TPassSetupView& view, const std::string& oldPass);

    // The text the dialog hands back on OK.
    std::string Result() const;

    QLabel* PromptLabel = nullptr;
    QLabel* CurrPassLabel = nullptr;
    QLabel* NewPassLabel = nullptr;
    QLabel* RepPassLabel = nullptr;
    QLineEdit* CurrPassEdit = nullptr;
    QLineEdit* NewPassEdit = nullptr;
    QLineEdit* RepPassEdit = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ApplyOptions(const QString& prompt);
    void OKButtonClick();
    void RepPassEditChange();
    // Selects the field's text and focuses it; red marks it as refused.
    void MarkField(QLineEdit& edit, bool red);
    void SayWhy(QLineEdit& edit, const std::string& text);

    std::string OldPass;
    TPassOptions PassOptions;
    QFormLayout* fields_ = nullptr;
};

// Builds, shows and frees the dialog with the main window as owner. Returns the modal result
// (mrOk = 1); on OK pass holds the new password (with poNewPass) or the entered current one,
// otherwise it is left empty. On entry pass is the old password.
int PassSetupDialog(QWidget* owner, const std::string& caption, const std::string& prompt, std::string& pass,
                    TPassOptions options);
