#pragma once
#include <string>
#include <vector>

struct TDayPlanComboItem;
struct TZ9GatixCfgRegMap;
class QWidget;
class TGatixElement;
class TTOLKWexaDayPlan;

// How the day plan page of the IP gateway dialog opens the editor of a plan row, and takes
// its edits after OK.

// The seven-day editor on a model of its own, attached to the objects the page's model is
// attached to; `caption` is the dialog's caption. After OK the editor's model writes the
// stamps and send settings into those objects and the answer is true; after Cancel they stay
// as they were.
bool EditSevenDayPlan(QWidget* owner, const TZ9GatixCfgRegMap& map, const TTOLKWexaDayPlan& pagePlan,
                      const std::string& caption);

// The two-day editor on the plan object's configuration words (two days of a quarter of them
// each), its value lists of `levels`, its frame captioned with the plan's description. After
// OK the words hold the edits and the answer is true. Words too few for a single stamp are
// said and no editor opens.
bool EditTwoDayPlan(QWidget* owner, TGatixElement& plan, const std::vector<TDayPlanComboItem>& levels);
