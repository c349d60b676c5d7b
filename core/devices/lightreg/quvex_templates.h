#pragma once
#include <functional>
#include <string>
#include <vector>

class TQuvexSetupModel;

// The settings templates of the four-channel regulator's dialog: its PIR, light-sensor and first
// regulator shadows saved under the device's family in the program's template list, and a saved
// template written back into the shadows (OK then writes what each object's configuration holds).

// The family's templates as the template list shows them, in list order.
std::vector<std::string> QuvexTemplateTexts(const TQuvexSetupModel& m);
// Saves the shadows as a new template with the description, in front of the family's others,
// and says so.
void QuvexCreateTemplate(TQuvexSetupModel& m, const std::string& description);
// Writes a template's values into the shadows and sets the change flag of each shadow it wrote;
// `refreshPages` shows the shadows again before the dialog says that the template was used.
void QuvexApplyTemplate(TQuvexSetupModel& m, const std::string& text, const std::function<void()>& refreshPages);
