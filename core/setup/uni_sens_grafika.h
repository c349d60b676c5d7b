#pragma once
#include <cstdint>
#include <string>

#include "core/model/sens_panel.h"

class TTOLKObject;
class TTOLKTxRec;

// The transmitter panel of a link: the controls with which the user edits the transmitter
// half (bytes 0-6) of a link record. The controls are built by the setup framework's gui
// (through ISensPanelPort); the texts and the default record half are core logic here.
class TUniSensGrafika : public ISensPanel {
public:
    // Writes the transmitter half of a new link for aSensObj into aTxRec; the object's message
    // type, -2 when an argument is missing or the type is unknown.
    static int32_t TxRecNew(TTOLKObject* aSensObj, TTOLKTxRec* aTxRec);
    // Text of the input condition of the record for the transmitter object Kanal.
    static std::string DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec, int32_t aSensType,
                                     const std::string& aLngPath);
    // Text of a four-bit button or contact mask by the layout of the display code.
    static std::string BSBtMaskDesc(int32_t aSensType, int32_t aBtMask, const std::string& aLngPath);
};
