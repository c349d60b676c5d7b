/*
 * Builds, fills and reads back the application setup dialog. The constructor copies the caller's
 * settings, creates the widgets and then fills them from that copy, with `init` at 1 so that
 * signals fired by the filling change nothing. Afterwards, changes in the connected combo boxes
 * and the service button lead to one routine that derives which rows and tabs show. OK gathers the
 * controls into the copy and accepts; AppSetupDialog hands the copy to its caller only then, so a
 * cancelled dialog leaves the caller's record as it was.
 */
#include "gui/app/app_setup_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/app/internet_access.h"
#include "core/model/language.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"
#include "core/workspace/language_entries.h"
#include "core/workspace/service_box.h"
#include "gui/app/auto_save_setup_controls.h"
#include "gui/app/pass_form.h"
#include "gui/common/combo_data.h"
#include "gui/common/ok_cancel_buttons.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString L(const char* key) { return Q(LngText(nullptr, key)); }

// The access choices and the mode each stands for.
struct AccessChoice {
    const char* key;
    int mode;
};
// Rows appear in this order, and each mode travels as the item's data, so the row number is not
// the mode: mode 2 sits at row 0, mode 0 at row 2. Reordering rows therefore leaves the stored
// setting intact.
constexpr AccessChoice kAccessChoices[] = {{"ApplicationSetup/WebContentAccessYES", 2},
                                           {"ApplicationSetup/WebContentAccessASK", 1},
                                           {"ApplicationSetup/WebContentAccessNO", 0}};

}  // namespace

TAppSetupForm::TAppSetupForm(QWidget* owner, const TAppSetup& setup) : QDialog(owner), TempAppSetup(setup) {
    setObjectName("AppSetupForm");
    BuildControls();
    FormShow();
}

void TAppSetupForm::BuildControls() {
    setWindowTitle(L("ApplicationSetup/Title"));
    setToolTip(L("Hints/ApplicationSetup/Title"));
    auto* layout = new QVBoxLayout(this);
    // Ties the dialog's size to its size hint, so it shrinks or grows as GrafikaUpdate hides or
    // shows rows; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    layout->addWidget(PageControl);

    BasePage = new QWidget(PageControl);
    BasePage->setObjectName("BasePage");
    auto* base = new QFormLayout(BasePage);
    LanguageCombo = new QComboBox(BasePage);
    LanguageCombo->setObjectName("LanguageCombo");
    LanguageCombo->setToolTip(L("Hints/ApplicationSetup/Language"));
    base->addRow(L("ApplicationSetup/Language"), LanguageCombo);
    WebAccessCombo = new QComboBox(BasePage);
    WebAccessCombo->setObjectName("WebAccessCombo");
    WebAccessCombo->setToolTip(L("ApplicationSetup/WebContentAccessHint"));
    base->addRow(L("ApplicationSetup/WebContentAccess"), WebAccessCombo);
    auto* projectGroup = new QGroupBox(L("ApplicationSetup/ProjectFile"), BasePage);
    projectGroup->setObjectName("ProjectFileGroup");
    auto* autoSave = new QFormLayout(projectGroup);
    // Both labels start without text; they are passed with their combo boxes to AutoSaveSetupToGr
    // when the form is filled.
    AutoSaveModeLabel = new QLabel(projectGroup);
    AutoSaveTimeLabel = new QLabel(projectGroup);
    AutoSaveModeCombo = new QComboBox(projectGroup);
    AutoSaveModeCombo->setObjectName("AutoSaveModeCombo");
    AutoSaveTimeCombo = new QComboBox(projectGroup);
    AutoSaveTimeCombo->setObjectName("AutoSaveTimeCombo");
    autoSave->addRow(AutoSaveModeLabel, AutoSaveModeCombo);
    autoSave->addRow(AutoSaveTimeLabel, AutoSaveTimeCombo);
    base->addRow(projectGroup);
    PageControl->addTab(BasePage, L("ControlTab/Level0"));

    ServicePage = new QWidget(PageControl);
    ServicePage->setObjectName("ServicePage");
    auto* service = new QVBoxLayout(ServicePage);
    FWViewCheck = new QCheckBox(L("ApplicationSetup/FWView"), ServicePage);
    FWViewCheck->setObjectName("FWViewCheck");
    FWViewCheck->setToolTip(L("Hints/ApplicationSetup/FWView"));
    DbgModeCheck = new QCheckBox(L("ApplicationSetup/DbgMode"), ServicePage);
    DbgModeCheck->setObjectName("DbgModeCheck");
    DbgModeCheck->setToolTip(L("Hints/ApplicationSetup/DbgMode"));
    service->addWidget(FWViewCheck);
    service->addWidget(DbgModeCheck);
    service->addStretch(1);

    // The debug page holds only an empty group.
    DebugPage = new QWidget(PageControl);
    DebugPage->setObjectName("DebugPage");
    auto* debug = new QVBoxLayout(DebugPage);
    debug->addWidget(new QGroupBox(DebugPage));
    PageControl->addTab(ServicePage, L("ControlTab/Level1"));
    PageControl->addTab(DebugPage, L(" Debug"));

    auto* buttons = new QHBoxLayout;
    ServisBtn = new QPushButton(L("ControlTab/Level1"), this);
    ServisBtn->setObjectName("ServisBtn");
    // Push buttons in a QDialog are auto-default, so without this Enter could open the service box
    // when this button has the focus.
    ServisBtn->setAutoDefault(false);
    buttons->addWidget(ServisBtn);
    buttons->addStretch(1);
    const TOkCancelButtons okCancel = AddOkCancelButtons(*this, *buttons);
    OKButton = okCancel.OK;
    CancelButton = okCancel.Cancel;
    OKButton->setText(L("Buttons/OK"));
    OKButton->setToolTip(L("Hints/Buttons/OK"));
    CancelButton->setText(L("Buttons/Cancel"));
    CancelButton->setToolTip(L("Hints/Buttons/Cancel"));
    layout->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, &TAppSetupForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(ServisBtn, &QPushButton::clicked, this, &TAppSetupForm::ServisBtnClick);
    // Connected before FormShow adds the items, and the first item added to an empty combo box
    // already emits this signal; the `init` check in AutoSaveChange absorbs it.
    for (QComboBox* combo : {AutoSaveModeCombo, AutoSaveTimeCombo, WebAccessCombo})
        connect(combo, &QComboBox::currentIndexChanged, this, &TAppSetupForm::AutoSaveChange);
}

// Runs once, from the constructor. It appends items without clearing the combo boxes, so a second
// call would double the languages and access choices.
void TAppSetupForm::FormShow() {
    init = 1;
    languages_ = LanguageFileEntries();
    for (const std::string& entry : languages_) LanguageCombo->addItem(Q(entry));
    LanguageCombo->setCurrentIndex(LanguageEntryToSelect(languages_, TempAppSetup.Language));
    const int access = AccessToInternetMode(TempAppSetup);
    for (const AccessChoice& choice : kAccessChoices) {
        WebAccessCombo->addItem(L(choice.key), choice.mode);
        // The row just added is the last one, count() - 1. With access 1, the second pass finds
        // the match at count 2 and selects row 1.
        if (choice.mode == access) WebAccessCombo->setCurrentIndex(WebAccessCombo->count() - 1);
    }
    AutoSaveSetupToGr(AutoSaveModeLabel, AutoSaveTimeLabel, AutoSaveModeCombo, AutoSaveTimeCombo);
    FWViewCheck->setChecked(TempAppSetup.FWView);
    DbgModeCheck->setChecked(TempAppSetup.DbgMode);
    // The service button in its filling form only sets what is visible.
    ServisBtnClick();
    init = 0;
}

void TAppSetupForm::GrafikaUpdate() {
    const int mode = AutoSaveModeCombo->currentIndex();
    // An empty combo box has index -1, and its item data must not be asked for. The time row shows
    // only for a mode whose data is above zero.
    const bool period = mode >= 0 && ComboItemData(AutoSaveModeCombo, mode) > 0;
    AutoSaveTimeLabel->setVisible(period);
    AutoSaveTimeCombo->setVisible(period);
    PageControl->setTabVisible(PageControl->indexOf(ServicePage), TempAppSetup.Service);
    // Bit 0 alone decides: a value of 3 shows the debug tab, a value of 2 hides it.
    PageControl->setTabVisible(PageControl->indexOf(DebugPage), (TempAppSetup.DbgFcnEn & 1u) != 0);
    // Every update returns to the base page, so the current tab is never one that was just hidden.
    PageControl->setCurrentIndex(0);
    adjustSize();
}

void TAppSetupForm::AutoSaveChange() {
    if (init == 0) GrafikaUpdate();
}

void TAppSetupForm::ServisBtnClick() {
    if (init == 0) {
        // Cleared in the working copy each time the box opens, even if it is then cancelled, and
        // before ApplyServiceEntry gets the record.
        TempAppSetup.VazbyDebug = false;
        bool accepted = false;
        std::string entry;
        {
            // The inner scope destroys the password box before any notice appears, so its text has
            // to be copied out first.
            TPassForm box(this);
            accepted = box.exec() == QDialog::Accepted;
            entry = box.PassString;
        }
        // The entry works on the ticks as they stand on screen, including changes not yet
        // confirmed. The results return to the check boxes, from which OKButtonClick stores them.
        bool fwView = FWViewCheck->isChecked();
        bool dbgMode = DbgModeCheck->isChecked();
        const TServiceBoxOutcome outcome = ApplyServiceEntry({TempAppSetup, fwView, dbgMode}, accepted, entry);
        FWViewCheck->setChecked(fwView);
        DbgModeCheck->setChecked(dbgMode);
        // Only ever set here, so a later entry in the same dialog does not withdraw the mode.
        if (outcome.kalderunoMode) KalderunoMode = true;
        ShowNotice(static_cast<int>(outcome.notice));
    }
    GrafikaUpdate();
    // Moves the focus off the service button after its box closes; during filling the focus stays
    // untouched.
    if (init == 0) OKButton->setFocus();
}

// Takes the notice as an int, which keeps the service box's types out of the form's header. The
// caption is the title of the owner's top-level window, or empty without an owner.
void TAppSetupForm::ShowNotice(int notice) {
    using N = TServiceBoxOutcome::Notice;
    const std::string caption = parentWidget() ? parentWidget()->window()->windowTitle().toStdString() : std::string();
    std::string text;
    unsigned flags = MB_OK | MB_ICONWARNING;
    switch (static_cast<N>(notice)) {
        case N::None: return;
        case N::DevelopmentFunctions: text = DevelopmentFunctionsText(); break;
        case N::AppPaths: text = AppPathsText(); break;
        case N::NotAccepted: text = NotAcceptedText(); break;
        case N::LanguageTests:
            text = LanguageTestsText();
            flags = MB_OK | MB_ICONINFORMATION;
            break;
    }
    Ctx().messagePort().ShowMessage(MessageRequestFromFlags(text, caption, flags));
}

void TAppSetupForm::OKButtonClick() {
    const int selected = LanguageCombo->currentIndex();
    const std::string entry = selected >= 0 ? LanguageCombo->itemText(selected).toStdString() : std::string();
    TempAppSetup.Language = LanguageCodeOfEntry(entry, TempAppSetup.Language);
    TempAppSetup.FWView = FWViewCheck->isChecked();
    TempAppSetup.DbgMode = DbgModeCheck->isChecked();
    const int access = WebAccessCombo->currentIndex();
    // With no row selected the copy keeps its access mode.
    if (access >= 0) SetAccessToInternetMode(TempAppSetup, ComboItemData(WebAccessCombo, access));
    // Reads the autosave controls directly instead of going through TempAppSetup, so this choice
    // is handed over here, before the dialog closes.
    AutoSaveSetupFromGr(AutoSaveModeLabel, AutoSaveTimeLabel, AutoSaveModeCombo, AutoSaveTimeCombo);
    accept();
}

// The form lives on the stack, so its results are copied out before it goes. On cancel neither
// reference is written; on OK `kalderunoMode` is overwritten even with false.
int AppSetupDialog(QWidget* owner, TAppSetup& working, bool& kalderunoMode) {
    TAppSetupForm form(owner, working);
    if (form.exec() != QDialog::Accepted) return mrCancel;
    working = form.TempAppSetup;
    kalderunoMode = form.KalderunoMode;
    return mrOk;
}
