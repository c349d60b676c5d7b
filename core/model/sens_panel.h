#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TUniSensGrafika;
class TTOLKObject;
class TTOLKTxRec;

// An item of a combo box or a radio button of the panel: its text and the integer it carries.
struct TSensItem {
    std::string Text;
    int32_t Value = 0;
    bool operator==(const TSensItem&) const = default;
};

// What a device family hands the transmitter panel it builds for one of its channels.
struct TSensPanelSetup {
    // Display code (message-type group and its options) and language key path of the texts.
    int32_t SensType = 0;
    std::string LngPath;
    // Device picture (empty: the "no photo" picture) and its width in percent of its height;
    // nothing is loaded when unset.
    std::optional<std::string> PictureFile;
    int32_t Aspect100 = 100;
    // Caption of the value unit label, where the family names a unit.
    std::optional<std::string> UnitText;
    // The four group code radio buttons in order: caption and tag each; fewer leave the rest as built.
    std::vector<TSensItem> CodeRadios;
    // Items of the group code combo: text, and the code (bits 0-15) with its selector (bits 16-23).
    std::vector<TSensItem> CodeItems;
};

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
    // Writes the edited condition into the panel's own record (null arguments) and gives 1; another
    // record or object is given a new transmitter half and gives 0.
    virtual int32_t TxRecUpdate(TTOLKObject* aSensObj, TTOLKTxRec* aTxRec) = 0;
};

// Raised by a transmitter panel after every change of the condition the user edits.
using TSensOnChange = std::function<void(void* Sender, int32_t ASensInputType, int32_t ABtnMask,
                                         TUniSensGrafika* PUniSensGrafika)>;

// Text of the input condition of a link record for a transmitter object, as the setup
// framework words it (registered by the program's composition root).
using TSensInputText = std::function<std::string(TTOLKObject* Kanal, TTOLKTxRec* ATxRec, int32_t aSensType,
                                                 const std::string& aLngPath)>;
