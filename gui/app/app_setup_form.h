#pragma once
#include <QDialog>

#include <string>
#include <vector>

#include "core/app/app_setup_record.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;

// The application setup dialog: language, web-content access and the project file's
// autosave on the base page; firmware view and debug mode on the service page, which the
// service box unlocks. It edits a working copy of the settings: nothing reaches the program
// before its caller takes the copy after OK (the autosave choice is taken on OK).
class TAppSetupForm final : public QDialog {
    Q_OBJECT
public:
    TAppSetupForm(QWidget* owner, const TAppSetup& setup);

    // The working copy; the caller takes it after OK.
    TAppSetup TempAppSetup;
    // The service box asked for the Kalderuno partner mode (taken with the copy).
    bool KalderunoMode = false;

    QTabWidget* PageControl = nullptr;
    QWidget* BasePage = nullptr;
    QWidget* ServicePage = nullptr;
    QWidget* DebugPage = nullptr;
    QComboBox* LanguageCombo = nullptr;
    QComboBox* WebAccessCombo = nullptr;
    QLabel* AutoSaveModeLabel = nullptr;
    QLabel* AutoSaveTimeLabel = nullptr;
    QComboBox* AutoSaveModeCombo = nullptr;
    QComboBox* AutoSaveTimeCombo = nullptr;
    QCheckBox* FWViewCheck = nullptr;
    QCheckBox* DbgModeCheck = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* ServisBtn = nullptr;

    // The service button: the service box, then the page visibility.
    void ServisBtnClick();

private:
    void BuildControls();
    void FormShow();
    void GrafikaUpdate();
    void AutoSaveChange();
    void OKButtonClick();
    void ShowNotice(int notice);

    // 1 while the dialog fills itself: change events and the service button do nothing.
    int init = 0;
    std::vector<std::string> languages_;
};

// Shows the dialog on a working copy; mrOk when it closed with OK, and then working holds the
// new settings and kalderunoMode whether the service box asked for that mode.
int AppSetupDialog(QWidget* owner, TAppSetup& working, bool& kalderunoMode);
