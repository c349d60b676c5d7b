#pragma once
#include <QObject>

#include "gui/devices/lightreg/regli_template_combo.h"

class TQuvexSetupForm;

// The settings-template list in the button bar of the four-channel regulator's dialog (shown
// with the debug-mode setting): item 0 saves the PIR, light-sensor and first regulator settings
// as a new template of the device's family, the others apply a saved template to the dialog's
// settings and show them again; OK writes them.
class TQuvexTemplateList final : public QObject {
public:
    explicit TQuvexTemplateList(TQuvexSetupForm& form);

    // The list from the program's template list; no item selected.
    void FillTemplates();
    // Item `index` was chosen: create (0) or apply; afterwards no item stays selected.
    void TemplateComboChange(int index);

    // Asks for the description of a new template (replaced by tests).
    TRegliAskText AskText;

private:
    void RefreshPages();

    TQuvexSetupForm& form_;
};

// Hangs the template list on the dialog's template combo and hooks.
TQuvexTemplateList* AttachQuvexTemplateList(TQuvexSetupForm& form);
