#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/devices/gateways/gatix_export_file.h"

class TTOLKElement;
class TTOLKElements;

// The IP gateway's configuration for its alternative hardware mode as an XML document, one
// element per line: the gateway's own objects and keys (Local), one block per link record
// that takes the gateway's destination message (Dest) and the transmit-only devices with
// their keys (Listen). Labels and names are UTF-8 with "&", "<" and ">" escaped; the file is
// windows-1250 with CRLF, characters the code page lacks written as character references.
class GatixXmlExport {
public:
    // The document for the gateway and the project's elements (none: empty Dest and Listen).
    // The gateway's keys and listen list are taken as they stand in the element.
    static std::vector<std::string> Build(const TTOLKElements* elements, TTOLKElement& gateway);

    // The lines of one device block; a value of -1 leaves its attribute out.
    void XmlExportDeviceHead(int32_t ID, int32_t ChannelCount, std::string_view Name);
    // Attributes as they apply: ID above 0, Index, ObjType, MsgType and Code 0 or more, Cfg above 0.
    void XmlExportChannel(int32_t ID, int32_t Index, int32_t ObjType, int32_t MsgType, int32_t Code, int32_t Cfg,
                          std::string_view Name);
    void XmlExportDeviceEnd();

    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

// "&", "<" and ">" as entity references, the rest as it stands.
std::string GatixXmlEscape(std::string_view text);

// "Z9GATIX_" + the gateway ID as 6 hex digits + ".xml".
std::string GatixXmlFileName(int32_t GatewayID);

// The lines as the file holds them: windows-1250, each line ending in CR LF, no byte-order
// mark; a character the code page lacks becomes a decimal character reference.
std::string GatixXmlFileBytes(const std::vector<std::string>& Lines);

// Asks for the file (the gateway's own name and the XML filter every time) and writes it
// whole or not at all; cancelled: nothing written and no error.
GatixExportSaveResult GatixXmlSaveFile(const std::vector<std::string>& Lines, int32_t GatewayID,
                                    const std::string& InitialFolder);
