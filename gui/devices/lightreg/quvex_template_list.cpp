/*
 * Connects the form's template combo to the template functions: a user's choice either creates a
 * template and refills the list, or applies one and refreshes the dialog's pages.
 */
#include "gui/devices/lightreg/quvex_template_list.h"

#include <QComboBox>

#include "core/devices/lightreg/quvex_templates.h"
#include "gui/devices/lightreg/quvex_setup_form.h"

TQuvexTemplateList::TQuvexTemplateList(TQuvexSetupForm& form) : QObject(&form), form_(form) {
    AskText = RegliInputBox(&form);
    // Qt emits activated only for the user's choices, so refilling the list or resetting the index
    // does not call the handler again.
    connect(form_.TemplateCombo, &QComboBox::activated, this, [this](int index) { TemplateComboChange(index); });
}

void TQuvexTemplateList::FillTemplates() {
    FillRegliTemplateCombo(*form_.TemplateCombo, QuvexTemplateTexts(form_.model));
}

void TQuvexTemplateList::TemplateComboChange(int index) {
    if (const auto choice = RegliTemplateChoice(*form_.TemplateCombo, index, AskText)) {
        if (choice->Create) {
            QuvexCreateTemplate(form_.model, choice->Text);
            FillTemplates();
        } else {
            QuvexApplyTemplate(form_.model, choice->Text, [this] { RefreshPages(); });
        }
    }
    // The reset also runs when no choice came back, so the combo does not keep an item selected.
    form_.TemplateCombo->setCurrentIndex(-1);
}

void TQuvexTemplateList::RefreshPages() {
    // The PIR parameters, the light corrections and the regulators' debug labels show the
    // template's values; the state bar says that the settings now differ from the device.
    for (const auto* hook : {&form_.Hooks.UpdatePirPage, &form_.Hooks.UpdateLightPage, &form_.Hooks.UpdateRegliDebug})
        if (*hook) (*hook)();
    form_.UpdateStatePage();
}

TQuvexTemplateList* AttachQuvexTemplateList(TQuvexSetupForm& form) {
    auto* list = new TQuvexTemplateList(form);
    TQuvexSetupForm::Chain(form.Hooks.FillTemplates, [list] { list->FillTemplates(); });
    return list;
}
