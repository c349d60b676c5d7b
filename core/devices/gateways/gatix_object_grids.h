#pragma once
#include <array>
#include <span>
#include <cstdint>
#include <string>
#include <vector>

#include "core/devices/gateways/gatix_cfg_reg_map.h"
#include "core/devices/gateways/gatix_dest_list.h"

class TTOLKElement;
class TTOLKElements;
class TTOLKObject;

// The IP gateway's eight object grids: one row per project device or transmitter object
// that can stand for a gateway object, with the data address of the object it is assigned
// to. Rows reach the register image (and so the gateway and the element) only through
// GridsToModbusTemp; a read brings them back through ModbusTempToGrids.

enum class GatixGridKind { Relay, Roll, Dimm, Button, Contact, Percent, AV, RData };
inline constexpr size_t kGatixGridCount = 8;

// Object type of the register map that a grid serves.
int32_t GatixGridObjType(GatixGridKind kind);

// One data row. Number, Text, Addr and CodeText are the four columns; the rest rides along.
struct GatixGridRow {
    std::string Number;
    std::string Text;
    std::string Addr;
    std::string CodeText;  // received data only
    TTOLKElement* Prvek = nullptr;  // the receiver device (relay, blind, dimmer grids)
    TTOLKObject* Kanal = nullptr;   // the transmitter object (the other grids)
    int32_t Value = 0;              // the device slot value (words 0-1 of the block)
    int32_t Code = 0;               // words 2-3: key code or received-data code words
};

class GatixObjectGrid {
public:
    explicit GatixObjectGrid(GatixGridKind kind) : kind_(kind) { Reset(); }

    GatixGridKind Kind() const { return kind_; }
    // Data rows; row r of the grid (the header is row 0) is Rows[r - 1].
    std::vector<GatixGridRow> Rows;

    // Cut to one empty data row.
    void Reset();
    // Puts one row and returns its grid row number (see the setup dialog's grid rules).
    int32_t SetObjectRow(int32_t ARow, TTOLKObject* Kanal, const std::string& Text, int32_t Value, int32_t Code,
                         int32_t Addr);
    // A new row by the append rule: the one empty row, else a row at the end.
    GatixGridRow& NewRow();
    // A row at the end, whatever the grid holds.
    GatixGridRow& RowAtEnd();
    // The number in the address column; 0 when there is none.
    static int32_t AddrOf(const GatixGridRow& row);

private:
    int32_t NumberOf(const GatixGridRow& row) const;
    GatixGridKind kind_;
};

// The device slot value of a receiver device for Kind 1, 2 or 3; the ID alone for another kind.
int32_t GetDeviceCfgValue(TTOLKElement* Prvek, int32_t Kind);
// The device slot value of a transmitter object.
int32_t GetObjectCfgValue(const TTOLKObject* Kanal, int32_t Kind, int32_t SubIndex);
// The text of an object row; Index below 0 names the project object, else an orphan.
std::string GetObjectRowName(int32_t Kind, int32_t Value, int32_t Code, int32_t Index, const std::string& DevName,
                             const std::string& ObjName);
// Analog kind of a message type: 80, 81, 82, 83 give 4, 2, 19, 6; -1 for another type.
int32_t GatixAnalogKind(int32_t msgType);

// What the image conversion needs besides the grids.
struct GatixGridImageFields {
    int32_t AppVariant = 0;
    int32_t AppVersion = 0;
    int32_t SearchIndex = 0;
    int32_t UnitID = 0;
};

class GatixObjectGrids {
public:
    GatixObjectGrids();

    GatixObjectGrid& Grid(GatixGridKind kind) { return grids_[static_cast<size_t>(kind)]; }
    const GatixObjectGrid& Grid(GatixGridKind kind) const { return grids_[static_cast<size_t>(kind)]; }

    // Cuts every grid to one empty row and adds the receiver rows of the destination list.
    void InitModbusGrids(const std::vector<GatixDestItem>& destList);
    // Adds the transmitter rows of the project's devices other than the gateway.
    void FillModbusObjectGrids(const TTOLKElements& elements, int32_t gatewayID);
    // Grids into the register image; false when a block would lie outside the image (what
    // was written before stays).
    bool GridsToModbusTemp(std::span<uint16_t> image, const TZ9GatixCfgRegMap& map, const GatixGridImageFields& fields);
    // Register image into the grids: addresses of assigned rows, and rows for IDs no row stood for.
    void ModbusTempToGrids(std::span<uint16_t> image, const TZ9GatixCfgRegMap& map);

private:
    void AddObjectRows(TTOLKElement& device);
    void AddReceivedDataRows(TTOLKElement& device, TTOLKObject& object, const std::string& DevName,
                             const std::string& ObjName);
    void ReceiverBlockToGrid(GatixGridKind kind, int32_t n, int32_t A, int32_t V);
    void TransmitterBlockToGrid(GatixGridKind kind, std::span<uint16_t> image, int32_t B, int32_t n, int32_t A,
                                int32_t V, int32_t Code);

    std::array<GatixObjectGrid, kGatixGridCount> grids_;
};
