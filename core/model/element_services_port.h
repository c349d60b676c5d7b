#pragma once
#include <cstdint>
#include <string>

class TTOLKElement;
class TTOLKPopupObjCmd;

// Services that the element's texts and link operations take from other parts of the
// device model (retranslation settings, diagnostic words, class-type names, the
// service-memory decoder, the popup command record). The defaults answer as if the
// device had none of them.
class IElementServicesPort {
public:
    virtual ~IElementServicesPort() = default;
    // The device's retranslator configuration value; 0 when it has none.
    virtual int32_t GetRetrID(TTOLKElement& /*element*/, bool /*fullID*/, int32_t /*aIndex*/) { return 0; }
    // Text of a retranslator configuration value.
    virtual std::string RetrConfigToText(int32_t /*value*/, bool /*withID*/) { return {}; }
    // Text of the device's retranslator configuration (shown on its retranslator object).
    virtual std::string RetrConfigGetString(TTOLKElement& /*element*/) { return {}; }
    // Text of a diagnostic word of the given kind.
    virtual std::string DiagWordToStr(int32_t /*kind*/, int32_t /*value*/) { return {}; }
    // Name of an element class type.
    virtual std::string ElementClassTypeToStr(int32_t /*classType*/, bool /*shortName*/) { return {}; }
    // Status text of the device's service memory, and its start-counter text.
    virtual std::string ServisMemStatusString(TTOLKElement& /*element*/, int32_t /*aMode*/) { return {}; }
    virtual std::string ServisMemStartCounterString(TTOLKElement& /*element*/, int32_t /*aMode*/) { return {}; }
    // Adds an object command to a popup command record; the command's index, -1 when not added.
    virtual int32_t PopupAddCmd(TTOLKPopupObjCmd& /*poc*/, const std::string& /*title*/, const std::string& /*cmd*/) {
        return -1;
    }
};
