#pragma once
#include <string>

#include "core/platform/date_time.h"

// "dd.mm.yyyy hh:nn:ss", the form the service dumps and the engine grids show times in.
std::string DottedDateTimeText(TDateTime t);
