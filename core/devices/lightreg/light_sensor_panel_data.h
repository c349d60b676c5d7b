#pragma once
#include <cstdint>

class TSensPanelSlot;
class TTOLKObject;
class TTOLKTxRec;

// ZapisSnimacData of the presence and light sensors of either generation: an open panel writes
// its condition into the record; without one the record takes the new-record defaults, and a
// record of the PIR object (`pirObjType`) has its byte 4 cleared.
int32_t WriteLightSensorPanelData(TSensPanelSlot& slot, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec, int32_t pirObjType);
