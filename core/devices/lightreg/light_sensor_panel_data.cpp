/*
 * Fills a transmitter record either from the open sensor panel or, without one, from the defaults;
 * byte 4 is cleared after the defaults so that they cannot overwrite it.
 */
#include "core/devices/lightreg/light_sensor_panel_data.h"

#include "core/devices/sens_panel_slot.h"
#include "core/model/link_record.h"
#include "core/model/object.h"
#include "core/setup/uni_sens_grafika.h"

int32_t WriteLightSensorPanelData(TSensPanelSlot& slot, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec, int32_t pirObjType) {
    if (ISensPanel* panel = slot.Panel()) {
        panel->TxRecUpdate(ASensObj, ATxRec);
    } else {
        TUniSensGrafika::TxRecNew(ASensObj, ATxRec);
        if (ASensObj && ATxRec && ASensObj->ObjType == pirObjType)
            if (uint8_t* d = ATxRec->Data()) d[4] = 0;
    }
    return 1;
}
