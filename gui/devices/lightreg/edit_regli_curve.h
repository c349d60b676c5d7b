#pragma once
#include <cstdint>
#include <functional>

#include "core/model/cfg_record.h"

class QWidget;
class TTOLKElement;
class TLuvoCurveEditForm;

// Opens the curve editor for regulator curve Param AND $FF (0..7) of the record
// list, with output limits from Param bits 8-15 (minimum) and 16-23 (maximum,
// 200 when 0). 1 when the user pressed OK and the curve was written back into
// the list; 0 otherwise (a curve number above 7, a curve that does not load,
// the dialog cancelled). runModal stands in for the dialog's exec().
int32_t EditRegliCurve(QWidget* AOwner, TTOLKElement* Prvek, TTOLKCfgRecord::Head& CfgRec, int32_t Param,
                       const std::function<int(TLuvoCurveEditForm&)>& runModal = {});
