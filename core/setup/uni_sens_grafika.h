#pragma once
#include <cstdint>
#include <functional>
#include <string>

class TTOLKObject;
class TTOLKTxRec;

// The transmitter panel of a link: the controls with which the user edits the transmitter
// half (bytes 0-6) of a link record. The controls are built by the setup framework's gui
// (through ISensPanelPort); the texts and the default record half are core logic here.
class TUniSensGrafika {
public:
    virtual ~TUniSensGrafika() = default;

    // Stores the display code and language path and builds the group's condition controls;
    // -1 for a message-type group without editor.
    virtual int32_t SetSensType(int32_t aSensType, const std::string& aLngPath) = 0;
    // Fills the controls from the kept record bytes and shows the panel; 0.
    virtual int32_t Show(int32_t aMode) = 0;
    // Text of one transmitter state of the panel's current condition; empty when it cannot occur.
    virtual std::string GetSensText(int32_t TextIndex) = 0;

    // Writes the transmitter half of a new link for aSensObj into aTxRec; the object's message
    // type, -2 when an argument is missing or the type is unknown.
    static int32_t TxRecNew(TTOLKObject* aSensObj, TTOLKTxRec* aTxRec);
    // Text of the input condition of the record for the transmitter object Kanal.
    static std::string DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec, int32_t aSensType,
                                     const std::string& aLngPath);
    // Text of a four-bit button or contact mask by the layout of the display code.
    static std::string BSBtMaskDesc(int32_t aSensType, int32_t aBtMask, const std::string& aLngPath);
};

// Raised by a transmitter panel after every change of the condition the user edits.
using TSensOnChange = std::function<void(void* Sender, int32_t ASensInputType, int32_t ABtnMask,
                                         TUniSensGrafika* PUniSensGrafika)>;
