/*
 * Connects the dialog's shadows to the program's template list, where the element's ID decides the
 * family. Creating reads the shadows, while applying writes them and marks what changed; the
 * element itself is not written here. Both end with a message box, and all three public functions
 * need m.Prvek to be set.
 */
#include "core/devices/lightreg/quvex_templates.h"

#include "core/devices/device_template_list.h"
#include "core/devices/lightreg/quvex_setup_model.h"
#include "core/devices/lightreg/regli_setup_templates.h"
#include "core/model/element.h"
#include "core/model/message_port.h"
#include "core/model/program_context.h"

namespace {

void Say(const TQuvexSetupModel& m, const char* text) {
    Ctx().messagePort().ShowMessage(MessageRequestFromFlags(text, m.Caption, MB_OK));
}

uint8_t Family(const TQuvexSetupModel& m) { return RegliTemplateFamily(m.Prvek->ID); }

}  // namespace

std::vector<std::string> QuvexTemplateTexts(const TQuvexSetupModel& m) {
    return RegliTemplateTexts(Ctx().deviceTemplates, Family(m));
}

void QuvexCreateTemplate(TQuvexSetupModel& m, const std::string& description) {
    // Only regulator 0 goes into a template; the other regulators are not saved.
    const std::string text = RegliTemplateText(description, m.NastaveniPIR, m.NastaveniLight, m.NastaveniRegLi[0]);
    RegliStoreTemplate(Ctx().deviceTemplates, Family(m), text);
    Say(m, kRegliTemplateCreated);
}

void QuvexApplyTemplate(TQuvexSetupModel& m, const std::string& text, const std::function<void()>& refreshPages) {
    const TRegliTemplateApplied applied =
        RegliApplyTemplate(text, m.NastaveniPIR, m.NastaveniLight, m.NastaveniRegLi[0]);
    // OR-ing keeps a flag that an earlier edit has set, even if this template leaves that shadow
    // alone.
    m.ChangeObjPIR = m.ChangeObjPIR || applied.Pir;
    m.ChangeObjLight = m.ChangeObjLight || applied.Light;
    m.ChangeObjRegLi = m.ChangeObjRegLi || applied.Regulator;
    if (refreshPages) refreshPages();
    Say(m, kRegliTemplateUsed);
}
