#pragma once
#include <cstdint>
#include <string>

class TTOLKElement;
class TTOLKPopupObjCmd;

// Services that the element's texts take from other parts of the program (diagnostic
// words, class-type names, the service-memory decoder, the popup command record). The defaults answer as if the
// device had none of them.
class IElementServicesPort {
public:
    virtual ~IElementServicesPort() = default;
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
