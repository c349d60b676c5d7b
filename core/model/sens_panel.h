#pragma once
#include <cstdint>
#include <functional>
#include <string>

class TUniSensGrafika;

// The transmitter panel of a link dialog as the device model sees it: the model creates and
// frees it through ISensPanelPort and shows it; what it edits is the setup framework's business
// (TUniSensGrafika derives from it).
class ISensPanel {
public:
    virtual ~ISensPanel() = default;

    // Stores the display code and language path and builds the group's condition controls;
    // -1 for a message-type group without editor.
    virtual int32_t SetSensType(int32_t aSensType, const std::string& aLngPath) = 0;
    // Shows a device picture aAspect100 percent as wide as high; 1, or 0 when there is none.
    virtual int32_t LoadPicture(const std::string& aFileName, int32_t aAspect100) = 0;
    // Fills the controls from the kept record bytes and shows the panel; 0.
    virtual int32_t Show(int32_t aMode) = 0;
    // Text of one transmitter state of the panel's current condition; empty when it cannot occur.
    virtual std::string GetSensText(int32_t TextIndex) = 0;
};

// Raised by a transmitter panel after every change of the condition the user edits.
using TSensOnChange = std::function<void(void* Sender, int32_t ASensInputType, int32_t ABtnMask,
                                         TUniSensGrafika* PUniSensGrafika)>;

class TTOLKObject;
class TTOLKTxRec;

// Text of the input condition of a link record for a transmitter object, as the setup
// framework words it (registered by the program's composition root).
using TSensInputText = std::function<std::string(TTOLKObject* Kanal, TTOLKTxRec* ATxRec, int32_t aSensType,
                                                 const std::string& aLngPath)>;
