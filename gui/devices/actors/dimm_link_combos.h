#pragma once
#include <QString>

class QComboBox;
class QSlider;
struct TDimm2LevelPlan;
struct TDimm2TimePlan;

// The level and time lists of the dimmer link editor. A list is rebuilt only when what it
// depends on changes; a value it lacks is added (levels, with the add flag) or inserted at its
// place (times).

// A level list with its track bar as the plan says; the track bar is hidden while nothing is
// selected and, with the OFF coding, for every OFF mode but a level.
void FillDimmLinkLevelCombo(QComboBox* combo, QSlider* trackBar, const TDimm2LevelPlan& plan, bool colour);
// A time list as the plan says (enabled, selected; no selection for a value below 0).
void FillDimmLinkTimeCombo(QComboBox* combo, const TDimm2TimePlan& plan);
