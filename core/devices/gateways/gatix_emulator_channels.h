#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class GatixModbusSession;
class TGatixElement;
class TGatixElementList;
class TTOLKElement;
struct TZ9GatixCfgRegMap;

// The channel lists of the IP gateway's percent emulators (register-map type 9, the element's
// object of radio object type 92) and transmitted data (type 19, object 25): one node of the
// dialog's object list per channel (code in MBConfigExtDef, channel type in the low byte of
// MBConfigDef, description, data address), kept in step with the object's sub-channels.
struct GatixChannelKind {
    int32_t MBType;
    int32_t ObjType;
    // Configuration byte 1 of the object when the map has channels of the type.
    uint8_t ChannelsByte;
    // The code's hex column: 4 digits, else as many as it needs.
    bool Hex4;
};
inline constexpr GatixChannelKind kGatixPercentEmulators{9, 92, 0xD8, true};
inline constexpr GatixChannelKind kGatixTransmittedData{19, 25, 0xD0, false};

// One entry of a page's type combo: its text and the channel type it stands for.
using GatixChannelTypeEntry = std::pair<std::string, int32_t>;

class GatixEmulatorChannels {
public:
    GatixEmulatorChannels(TGatixElementList& list, const GatixChannelKind& kind) : list_(list), kind_(kind) {}

    const GatixChannelKind& Kind() const { return kind_; }

    // The sub-channels (code 0 or more) of the element's first object of the kind's object type
    // into nodes: a node with the code takes type and description, else a new node is appended.
    void LoadFromElement(TTOLKElement& element);
    // Rows 1..Count hold the codes 0..Count-1 of the map (new nodes named DSObjName + "_" +
    // (code + 1)); nodes of other codes follow; every node takes its addresses from the map.
    void BuildFromMap(const TZ9GatixCfgRegMap& map);
    // The nodes into the object's sub-channels in row order; configuration byte 1 := the kind's
    // byte when the map has channels of the type, else 0, or unchanged with keepByte1; a change
    // of the byte marks the object's configuration for writing.
    void StoreToElement(TTOLKElement& element, const TZ9GatixCfgRegMap& map, bool keepByte1) const;

    // The kind's nodes in row order.
    std::vector<TGatixElement*> Rows() const;
    // The node of a grid row (1-based); null when none.
    TGatixElement* Row(int32_t r) const;
    // Frees the node of the row (1-based).
    void DeleteRow(int32_t r);
    // A channel whose code the map has no emulator for may be deleted.
    bool Deletable(const TGatixElement& node, const TZ9GatixCfgRegMap& map) const;

    static int32_t Code(const TGatixElement& node);
    // The five cells: code, "#" + hex code, the type entry's text ("?" when none), description,
    // data address ("-" when not positive).
    std::array<std::string, 5> Cells(const TGatixElement& node, const std::vector<GatixChannelTypeEntry>& types) const;
    // The description and, with an entry chosen (type 0 or above), the low byte of the channel type.
    static void Edit(TGatixElement& node, const std::string& desc, int32_t type);

private:
    TGatixElement* FindCode(int32_t code) const;

    TGatixElementList& list_;
    GatixChannelKind kind_;
};

// No map describes the gateway (none was stored or read, or the stored variant's map could
// not be loaded: the map holds no object types): what the element keeps of the map must then
// stay as it is. A byte 1 cleared for want of a map would be written to the gateway and switch
// its emulators off.
bool GatixMapUnknown(const GatixModbusSession& session);
