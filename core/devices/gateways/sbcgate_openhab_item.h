#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The openHAB item of a gateway data point: the configuration's "OHI" line, and the
// line of the openHAB items file ("OHILINE", a tab, then the item as openHAB reads it).
class TOPENHABITEM {
public:
    bool Enabled = false;
    uint16_t PIDRD = 0;  // PID read for the item's state, 0 none
    uint16_t PIDWR = 0;  // PID written by commands, 0 none
    std::string ItemType;
    std::string Name;  // "*" asks for a name made of the PIDs
    std::string Text;
    std::string Icon;
    std::string Groups;
    std::string Actions;  // "*" asks for a command binding made of the PIDs

    // Empties the six texts.
    void Init();
    void Config(bool nEnabled, uint16_t nPIDRD, uint16_t nPIDWR, std::string_view nItemType, std::string_view nName,
                std::string_view nText, std::string_view nIcon, std::string_view nGroups, std::string_view nActions);

    // "OHI": the configuration line, returns its field count. "OHILINE": the items-file
    // line, returns -1. Any other kind: an empty line and -1.
    int32_t EncodeTSVLine(std::string& tsvline, std::string_view tsvtype) const;
    // An "OHI" line (field 1 must be 0 or 1): returns PIDRD. An "OHILINE" line: the
    // number of parts read less 1. -1 for another kind or a bad "OHI" line.
    int32_t DecodeTSVLine(std::string_view tsvLine);

private:
    std::string ItemsFileName() const;
    std::string ItemsFileText() const;
    int32_t DecodeItemsFileLine(std::string_view tsvLine);
};
