#pragma once
#include <QDialog>

#include "core/workspace/about_link.h"

class QFrame;
class QLabel;
class QPushButton;

// The About dialog: the program's version, the maker's web and support mail addresses and,
// when the brand has one, a button to the software update page. Links open through the
// internet-access guard.
class TAboutForm final : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* owner);

    void WebLabelClick();
    void MailLabelClick();
    void SwUpdateURLButtonClick();

    QFrame* AboutHorniPanel = nullptr;
    QLabel* LogoImage = nullptr;
    QLabel* CommLabel = nullptr;
    QFrame* AboutStredniPanel = nullptr;
    QLabel* WebLabel = nullptr;
    QLabel* NumberLabel = nullptr;
    QPushButton* SwUpdateURLButton = nullptr;
    QFrame* AboutDolniPanel = nullptr;
    QLabel* MailLabel = nullptr;
    QPushButton* CloseButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FormShow();
    void LoadLogo();

    TAboutLink web_;
    TAboutLink mail_;
};

// Opens the About dialog modally over the owner and frees it when it closes.
void ShowAboutForm(QWidget* owner);
