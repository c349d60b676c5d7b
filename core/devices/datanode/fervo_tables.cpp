/*
 * Looks up action names, sensor-type codes and the firmware generation.
 */
#include "core/devices/datanode/fervo_tables.h"

#include "core/model/element.h"

std::string_view FervoActionName(uint32_t fnc) {
    const uint32_t first = kFervoFirstAction;
    // Testing the lower bound first keeps the unsigned subtraction from wrapping; 43 gives
    // "ADDTIMER/OFF", 44 nothing.
    if (fnc < first || fnc - first >= FervoActionNames.size()) return {};
    return FervoActionNames[fnc - first];
}

int32_t FervoSensType(int32_t objType) {
    switch (objType) {
    case kFervoObjTemp: return 0x2020F06;
    case kFervoObjRH: return 0x2030F06;
    default: return 0;
    }
}

bool IsFervoLight(const TTOLKElement& element) { return element.FWVer > 31; }
