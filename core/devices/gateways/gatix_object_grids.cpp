/*
 * Keeps rows for project devices and transmitter objects in eight grids and converts them to and
 * from the gateway's register image. InitModbusGrids empties the grids and adds receiver rows,
 * then FillModbusObjectGrids appends transmitter rows; run without the first, it would add them a
 * second time. The address column links the two sides: a data address gives a block number in the
 * register map, and that number gives the configuration block. GridsToModbusTemp goes from address
 * to block, ModbusTempToGrids from block to address, matching rows by ID and adding rows for
 * unmatched IDs. A block's first two words pack a 24-bit ID under a top byte whose meaning depends
 * on the grid.
 */
#include "core/devices/gateways/gatix_object_grids.h"

#include <algorithm>
#include <charconv>

#include "core/model/element.h"
#include "core/model/element_list.h"
#include "core/model/hex_texts.h"
#include "core/model/object.h"
#include "core/model/sub_channel.h"

namespace {

// The seconds sit in the high word, where SetObjectRow takes them from for the code column.
constexpr int32_t kNewRowCode = 700 * 65536;  // 700 s, shown as such in a new received-data row
constexpr int32_t kProjectLists = 15;

// objType is the index into the map's MBObj; orphanPrefix starts the object name shown for an ID
// that no row stood for.
struct GridInfo {
    int32_t objType;
    const char* orphanPrefix;
};
// Indexed by GatixGridKind, so the entries must stay in the order of that enum.
constexpr GridInfo kGrids[kGatixGridCount] = {
    {1, "Z9R8_"}, {2, "Z9Roll_"}, {3, "Z9Dimm_"}, {4, "Z9T_Btn_"},
    {5, "Z9T_C_"}, {6, "Z9T_P_"}, {7, "Z9T_AV_"}, {18, "Z9R_Data_"},
};

const GridInfo& InfoOf(GatixGridKind kind) { return kGrids[static_cast<size_t>(kind)]; }

int32_t Id24(int32_t id) { return id & 0xFFFFFF; }
// The shift is done unsigned so that a top byte of 0x80 or more comes out as 128 to 255, not as a
// negative number.
int32_t TopByte(int32_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value) >> 24); }
// Packs a slot value: top 4 and ID 0x123456 give 0x04123456. Whatever the ID held in its own top
// byte is dropped.
int32_t WithTopByte(int32_t top, int32_t id) {
    return static_cast<int32_t>((static_cast<uint32_t>(top) & 0xFF) << 24 | (static_cast<uint32_t>(id) & 0xFFFFFF));
}

std::string Hex(int32_t value, int digits) { return IntToHexStrAnsi(static_cast<uint32_t>(value), digits); }

int32_t CountObjects(const TTOLKElement& device) {
    int32_t count = 0;
    for (const TTOLKObject* o = device.Objects.get(); o; o = o->Next()) ++count;
    return count;
}

int32_t MsgType(const TTOLKObject& object) { return object.DejTyp(true); }

// Register words as a 32-bit value; 0 beyond the image.
int32_t Long(std::span<const uint16_t> image, int64_t reg) {
    // Both words must lie inside the image: with 1000 registers, 998 is the last one that can
    // start a value.
    if (reg < 0 || reg + 1 >= static_cast<int64_t>(image.size())) return 0;
    return static_cast<int32_t>(uint32_t{image[static_cast<size_t>(reg)]} << 16 | image[static_cast<size_t>(reg + 1)]);
}

// Writes the high word first, as Long reads it. Out of range it changes nothing and returns false.
bool SetLong(std::span<uint16_t> image, int64_t reg, int32_t value) {
    if (reg < 0 || reg + 1 >= static_cast<int64_t>(image.size())) return false;
    image[static_cast<size_t>(reg)] = static_cast<uint16_t>(static_cast<uint32_t>(value) >> 16);
    image[static_cast<size_t>(reg + 1)] = static_cast<uint16_t>(value);
    return true;
}

// Receiver blocks carry no code words; the other five kinds may, if their configuration step
// leaves room.
bool HasCodes(GatixGridKind kind) {
    return kind != GatixGridKind::Relay && kind != GatixGridKind::Roll && kind != GatixGridKind::Dimm;
}

}  // namespace

int32_t GatixGridObjType(GatixGridKind kind) { return InfoOf(kind).objType; }

int32_t GatixAnalogKind(int32_t msgType) {
    switch (msgType) {
    case 80: return 4;
    case 81: return 2;
    case 82: return 19;
    case 83: return 6;
    default: return -1;
    }
}

// ---- one grid ----

void GatixObjectGrid::Reset() { Rows.assign(1, GatixGridRow{}); }

// Works out the position from the row's address, so the row must be an element of Rows itself, not
// a copy.
int32_t GatixObjectGrid::NumberOf(const GatixGridRow& row) const {
    return static_cast<int32_t>(&row - Rows.data()) + 1;
}

// An empty Number marks the placeholder row left by Reset. The caller must fill in Number before
// asking for another row, or it gets the same one again. The reference holds only until Rows
// grows.
GatixGridRow& GatixObjectGrid::NewRow() {
    if (Rows.size() == 1 && Rows.front().Number.empty()) return Rows.front();
    return RowAtEnd();
}

GatixGridRow& GatixObjectGrid::RowAtEnd() { return Rows.emplace_back(); }

// The whole text must be a number: an empty text, "12a", a leading space or an overflow gives 0. A
// minus sign is accepted, so callers must test for addresses above 0.
int32_t GatixObjectGrid::AddrOf(const GatixGridRow& row) {
    int32_t addr = 0;
    const char* end = row.Addr.data() + row.Addr.size();
    const auto [ptr, ec] = std::from_chars(row.Addr.data(), end, addr);
    return ec == std::errc() && ptr == end ? addr : 0;
}

// ARow below 1 makes a row, a valid ARow updates the columns of that row, and one past the end
// returns -1. For a new row, a negative Value or Code asks for the default.
int32_t GatixObjectGrid::SetObjectRow(int32_t ARow, TTOLKObject* Kanal, const std::string& Text, int32_t Value,
                                      int32_t Code, int32_t Addr) {
    const bool rdata = kind_ == GatixGridKind::RData;
    GatixGridRow* row = nullptr;
    if (ARow < 1) {
        row = &NewRow();
        row->Kanal = Kanal;
        row->Prvek = nullptr;
        row->Value = Value < 0 ? GetObjectCfgValue(Kanal, rdata ? 18 : 0, 0) : Value;
        row->Code = Code < 0 ? (rdata ? kNewRowCode : 0) : Code;
    } else if (static_cast<size_t>(ARow) <= Rows.size()) {
        row = &Rows[static_cast<size_t>(ARow - 1)];
    } else {
        return -1;
    }
    row->Number = std::to_string(NumberOf(*row));
    if (!Text.empty()) row->Text = Text;
    // A negative Addr leaves the column as it is, 0 clears it.
    if (Addr == 0) row->Addr.clear();
    else if (Addr > 0) row->Addr = std::to_string(Addr);
    // A new row shows the code it was given; an existing row shows the one passed.
    const int32_t shown = Code < 0 ? row->Code : Code;
    // The high word holds the seconds: 45875200 >> 16 shows as "700 s".
    if (rdata) row->CodeText = shown > 0 ? std::to_string(static_cast<uint32_t>(shown) >> 16) + " s" : std::string();
    return NumberOf(*row);
}

// ---- values and texts ----

int32_t GetDeviceCfgValue(TTOLKElement* Prvek, int32_t Kind) {
    if (!Prvek) return 0;
    int32_t top = 0;
    // The top byte tells how many objects the device has, capped per kind: a Kind 1 device
    // 0x123456 with two objects gives 0x02123456.
    switch (Kind) {
    case 1: top = std::min(CountObjects(*Prvek), 8); break;
    case 2: top = std::min(CountObjects(*Prvek), 4); break;
    case 3:
        // Counts only the unbroken run of dimmer types at the start of the object list, four at
        // most; the first other type ends it.
        for (const TTOLKObject* o = Prvek->Objects.get(); o && top < 4; o = o->Next()) {
            if (o->ObjType != 3 && o->ObjType != 4 && o->ObjType != 5 && o->ObjType != 7) break;
            ++top;
        }
        break;
    default: break;
    }
    return WithTopByte(top, Prvek->ID);
}

int32_t GetObjectCfgValue(const TTOLKObject* Kanal, int32_t Kind, int32_t SubIndex) {
    // 0 means no value, and GridsToModbusTemp writes no value words for it.
    if (!Kanal || Id24(Kanal->ID) == 0) return 0;
    if (Kind == 7) {
        // Here the top byte is the analog kind: message type 81 gives 2 on top of the ID. A type
        // without a kind leaves the top byte 0.
        const int32_t analog = GatixAnalogKind(MsgType(*Kanal));
        return analog < 0 ? Id24(Kanal->ID) : WithTopByte(analog, Kanal->ID);
    }
    int32_t sub = std::max(SubIndex, 0);
    // A received-data sub-index runs from 0 to 15, so a larger one is held at 15.
    if (Kind == 18) sub = std::min(sub, 15);
    return WithTopByte(sub, Kanal->ID);
}

// For Kind 18, Value 0x03123456 with Index 4 gives "#123456[3] as Z9R_Data_5": the sub-index comes
// from the top byte, and Index counts from 0 while the name counts from 1.
std::string GetObjectRowName(int32_t Kind, int32_t Value, int32_t /*Code*/, int32_t Index, const std::string& DevName,
                             const std::string& ObjName) {
    const std::string sub = "[" + std::to_string(TopByte(Value)) + "]";
    if (Kind == 18) {
        if (Index < 0) return ObjName + sub + " (" + DevName + ")";
        return "#" + Hex(Id24(Value), 6) + sub + " as " + "Z9R_Data_" + std::to_string(Index + 1);
    }
    if (Index < 0) return ObjName + " (" + DevName + ")";
    return "#" + Hex(Id24(Value), 6) + " as " + "Z9????_" + std::to_string(Index + 1);
}

// ---- the eight grids ----

GatixObjectGrids::GatixObjectGrids()
    : grids_{GatixObjectGrid(GatixGridKind::Relay),   GatixObjectGrid(GatixGridKind::Roll),
             GatixObjectGrid(GatixGridKind::Dimm),    GatixObjectGrid(GatixGridKind::Button),
             GatixObjectGrid(GatixGridKind::Contact), GatixObjectGrid(GatixGridKind::Percent),
             GatixObjectGrid(GatixGridKind::AV),      GatixObjectGrid(GatixGridKind::RData)} {}

void GatixObjectGrids::InitModbusGrids(const std::vector<GatixDestItem>& destList) {
    for (GatixObjectGrid& grid : grids_) grid.Reset();
    for (const GatixDestItem& item : destList) {
        if (!item.Prvek || !item.Prvek->Objects) continue;
        // The first object alone decides which receiver grid the device goes to; a device of
        // another type gets no row.
        const int32_t type = item.Prvek->Objects->ObjType;
        GatixGridKind kind;
        int32_t Kind;
        if (type == 1 || type == 24) {
            kind = GatixGridKind::Relay;
            Kind = 1;
        } else if (type == 2) {
            kind = GatixGridKind::Roll;
            Kind = 2;
        } else if (type == 3 || type == 4 || type == 5 || type == 7) {
            kind = GatixGridKind::Dimm;
            Kind = 3;
        } else {
            continue;
        }
        GatixObjectGrid& grid = Grid(kind);
        GatixGridRow& row = grid.NewRow();
        row = GatixGridRow{};
        // Setting Number also ends the placeholder state, so the next NewRow appends.
        row.Number = std::to_string(&row - grid.Rows.data() + 1);
        row.Text = item.Text;
        row.Prvek = item.Prvek;
        row.Value = GetDeviceCfgValue(item.Prvek, Kind);
    }
}

void GatixObjectGrids::FillModbusObjectGrids(const TTOLKElements& elements, int32_t gatewayID) {
    for (TTOLKElement* device = elements.FirstElement(); device; device = device->Dalsi.get()) {
        // IDs are compared on their low 24 bits, so a differing top byte does not let the gateway
        // in as its own transmitter.
        if (!device->IsInArray(kProjectLists) || Id24(device->ID) == Id24(gatewayID)) continue;
        AddObjectRows(*device);
    }
}

void GatixObjectGrids::AddObjectRows(TTOLKElement& device) {
    const std::string DevName = device.Nazev(-1, false, false, false);
    for (TTOLKObject* object = device.Objects.get(); object; object = object->Next()) {
        const std::string ObjName = device.Nazev(object->Index, false, false, false);
        const int32_t type = object->ObjType;
        // Value and Code stay 0 here; GridsToModbusTemp derives Value from Kanal once the row has
        // an address.
        const auto ordinary = [&](GatixGridKind kind) {
            GatixObjectGrid& grid = Grid(kind);
            GatixGridRow& row = grid.NewRow();
            row = GatixGridRow{};
            row.Number = std::to_string(&row - grid.Rows.data() + 1);
            row.Text = ObjName + " (" + DevName + ")";
            row.Kanal = object;
        };
        if (type == 19 || type == 20 || type == 88) {
            ordinary(GatixGridKind::Percent);
        } else if (type == 24 || type == 25) {
            // For these two types the object type does not settle the grid; the message type does,
            // and one other than 6 or 14 gives no row.
            const int32_t msg = MsgType(*object);
            if (msg == 6) ordinary(GatixGridKind::AV);
            else if (msg == 14) AddReceivedDataRows(device, *object, DevName, ObjName);
        } else if (type >= 65 && type <= 69) {
            ordinary(GatixGridKind::Contact);
        } else if (type >= 80 && type <= 84) {
            ordinary(GatixGridKind::AV);
        } else if (type >= 96 && type <= 99) {
            ordinary(GatixGridKind::Button);
        } else if (type >= 104 && type <= 107) {
            GatixObjectGrid& grid = Grid(GatixGridKind::Button);
            // One row per sub-channel with a code of 0 or more. The rows share the object's ID, so
            // Code is what tells them apart when a read is matched.
            for (const TTOLKSubChannel* sub = object->SubChannel.get(); sub; sub = sub->Next()) {
                if (sub->Code < 0) continue;
                GatixGridRow& row = grid.NewRow();
                row = GatixGridRow{};
                row.Number = std::to_string(&row - grid.Rows.data() + 1);
                row.Text = ObjName + " - " + sub->Text() + " (" + DevName + ")";
                row.Kanal = object;
                row.Value = Id24(object->ID);
                row.Code = sub->Code;
            }
        }
    }
}

void GatixObjectGrids::AddReceivedDataRows(TTOLKElement& device, TTOLKObject& object, const std::string& DevName,
                                           const std::string& ObjName) {
    GatixObjectGrid& grid = Grid(GatixGridKind::RData);
    const int32_t family = (device.ID >> 16) & 0xFF;
    // A bit stands for a sub-index that still needs a row: all 16 for families 0xE0 and 0xE1,
    // otherwise index 0 alone.
    uint32_t mask = family == 0xE0 || family == 0xE1 ? 0xFFFF : 1;
    // Code -1 asks for the default of a new row, and Addr -1 leaves the address empty, so the row
    // starts unassigned.
    const auto add = [&](int32_t subIndex) {
        const int32_t Value = GetObjectCfgValue(&object, 18, subIndex);
        grid.SetObjectRow(0, &object, GetObjectRowName(18, Value, 0, -1, DevName, ObjName), Value, -1, -1);
    };
    for (const TTOLKSubChannel* sub = object.SubChannel.get(); sub; sub = sub->Next()) {
        if (sub->Code < 0) continue;
        if (sub->Code < 16) mask &= ~(1u << sub->Code);
        add(sub->Code);
    }
    // Fills in the indexes no sub-channel named. In family 0xE0 with sub-channels 0 and 3, those
    // two rows come first, then 1, 2 and 4 to 15.
    for (int32_t i = 0; i < 16; ++i) {
        if (mask & (1u << i)) add(i);
    }
}

bool GatixObjectGrids::GridsToModbusTemp(std::span<uint16_t> image, const TZ9GatixCfgRegMap& map,
                                         const GatixGridImageFields& fields) {
    if (image.size() < 1000) return false;
    // Clears the old blocks first, so an object whose address was removed from the grids does not
    // survive in the image. Registers below 99 keep their content except for the four set next.
    std::fill(image.begin() + 99, image.begin() + 1000, uint16_t{0});
    image[90] = static_cast<uint16_t>(fields.AppVariant);
    image[92] = static_cast<uint16_t>(fields.AppVersion);
    // The register counts from 1 and the index from 0: index 2 is stored as 3.
    image[94] = static_cast<uint16_t>(fields.SearchIndex + 1);
    image[96] = static_cast<uint16_t>(fields.UnitID);

    for (GatixObjectGrid& grid : grids_) {
        const GatixGridKind kind = grid.Kind();
        const TZ9GatixMBECfg& obj = map.MBObj[static_cast<size_t>(GatixGridObjType(kind))];
        // A type without data blocks cannot be assigned; the step test also keeps the division
        // below from dividing by zero.
        if (obj.Count < 1 || obj.DataStep < 1) continue;
        for (GatixGridRow& row : grid.Rows) {
            const int32_t Addr = GatixObjectGrid::AddrOf(row);
            if (Addr <= 0) continue;
            // With offset 1000 and step 10, address 1025 gives block 2. Address 995 also gives 0,
            // as division rounds toward zero, which is why the offset is compared separately.
            const int64_t n = (int64_t{Addr} - obj.DataOffset) / obj.DataStep;
            // An address below the first data block names no object.
            if (n < 0 || n >= obj.Count || Addr < obj.DataOffset) continue;
            // The same block number leads to the configuration side: offset 100, step 4 and block
            // 2 give register 108.
            const int64_t C = int64_t{obj.ConfigOffset} + n * obj.ConfigStep;
            switch (kind) {
            case GatixGridKind::Relay:
            case GatixGridKind::Roll:
                // The value is taken afresh from the project device; a row without one keeps the
                // value that a read gave it.
                if (row.Prvek) row.Value = GetDeviceCfgValue(row.Prvek, kind == GatixGridKind::Relay ? 1 : 2);
                break;
            case GatixGridKind::Dimm:
                if (row.Prvek) {
                    const int32_t value = GetDeviceCfgValue(row.Prvek, 3);
                    row.Value = TopByte(value) >= 5 ? WithTopByte(4, value) : value;
                }
                break;
            case GatixGridKind::Button:
            case GatixGridKind::Contact:
            case GatixGridKind::Percent:
                if (row.Kanal) row.Value = Id24(row.Kanal->ID);
                break;
            case GatixGridKind::AV:
                if (row.Kanal) row.Value = GetObjectCfgValue(row.Kanal, 7, 0);
                break;
            case GatixGridKind::RData:
                // An existing value is kept because its top byte holds the row's sub-index, which
                // the object alone cannot tell.
                if (row.Kanal && row.Value == 0) row.Value = GetObjectCfgValue(row.Kanal, 18, 0);
                break;
            }
            if (row.Value > 0 && !SetLong(image, C, row.Value)) return false;
            // Code words follow the two value words, so the block needs a step of at least 4; with
            // less they would run into the next block.
            if (HasCodes(kind) && obj.ConfigStep > 3 && !SetLong(image, C + 2, row.Code)) return false;
        }
    }
    return true;
}

void GatixObjectGrids::ModbusTempToGrids(std::span<uint16_t> image, const TZ9GatixCfgRegMap& map) {
    if (image.size() < 1000) return;
    // Only when the map is marked this way are old addresses dropped first; otherwise rows not met
    // in the image keep theirs.
    if (map.MBObjRdCfgFull) {
        for (GatixObjectGrid& grid : grids_)
            for (GatixGridRow& row : grid.Rows) row.Addr.clear();
    }
    // Walks the configuration registers in steps of two, the size of a value, and asks the map
    // which grid's block each one belongs to.
    for (int32_t B = 100; B <= 998; B += 2) {
        if (image[static_cast<size_t>(B)] == 0) continue;
        const int32_t V = Long(image, B);
        // A top byte without an ID names no device.
        if (Id24(V) == 0) continue;
        for (GatixObjectGrid& grid : grids_) {
            const GatixGridKind kind = grid.Kind();
            const TZ9GatixMBECfg& obj = map.MBObj[static_cast<size_t>(GatixGridObjType(kind))];
            const int32_t n = GetMBObjIndexByCfgAddr(map, GatixGridObjType(kind), B);
            if (n < 0 || n >= obj.Count) continue;
            const auto A = static_cast<int32_t>(int64_t{obj.DataOffset} + int64_t{n} * obj.DataStep);
            const int32_t Code = obj.ConfigStep >= 4 ? Long(image, int64_t{B} + 2) : 0;
            if (kind == GatixGridKind::Relay || kind == GatixGridKind::Roll || kind == GatixGridKind::Dimm) {
                ReceiverBlockToGrid(kind, n, A, V);
            } else if (kind != GatixGridKind::RData) {
                TransmitterBlockToGrid(kind, image, B, n, A, V, Code);
            } else {
                bool matched = false;
                for (size_t r = 0; r < grid.Rows.size(); ++r) {
                    // Compares the whole value, not just the ID, because one object can have 16
                    // rows that differ only in the top byte.
                    if (grid.Rows[r].Value != V) continue;
                    grid.SetObjectRow(static_cast<int32_t>(r + 1), nullptr, {}, V, Code, A);
                    matched = true;
                }
                // Row 0 asks for a new row, which takes over the placeholder if the grid is still
                // empty.
                if (!matched) grid.SetObjectRow(0, nullptr, GetObjectRowName(18, V, Code, n, {}, {}), V, Code, A);
                // Steps over the rest of the block, code words included: 700 s is 0x02BC0000,
                // whose low 24 bits are not zero and would pass for an ID. The loop adds the last
                // 2. RData is the last grid, so no other lookup sees the changed B.
                if (obj.ConfigStep > 3) B += obj.ConfigStep - 2;
            }
        }
    }
}

void GatixObjectGrids::ReceiverBlockToGrid(GatixGridKind kind, int32_t n, int32_t A, int32_t V) {
    GatixObjectGrid& grid = Grid(kind);
    const bool dimmer = kind == GatixGridKind::Dimm;
    GatixGridRow* found = nullptr;
    for (GatixGridRow& row : grid.Rows) {
        // The ID test ignores the top byte, so a device is still found when its object count
        // differs. The value test finds rows without a device, so a repeated read does not add
        // them twice.
        if (!((row.Prvek && Id24(row.Prvek->ID) == Id24(V)) || row.Value == V)) continue;
        row.Addr = std::to_string(A);
        found = &row;
        // A dimmer block goes to the first matching row only; in the other receiver grids all
        // matching rows take the address.
        if (dimmer) break;
    }
    if (!found) {
        found = &grid.RowAtEnd();
        found->Text = "#" + Hex(Id24(V), 6) + " as " + InfoOf(kind).orphanPrefix + std::to_string(n + 1);
        found->Addr = std::to_string(A);
        found->Value = V;
        found->Number = std::to_string(grid.Rows.size());
    }
    // A top byte of 5 or more marks the row number: row 3 with V 0x05123456 shows "3!".
    if (dimmer) found->Number = std::to_string(found - grid.Rows.data() + 1) + (TopByte(V) >= 5 ? "!" : "");
}

void GatixObjectGrids::TransmitterBlockToGrid(GatixGridKind kind, std::span<uint16_t> image, int32_t B, int32_t n,
                                              int32_t A, int32_t V, int32_t Code) {
    GatixObjectGrid& grid = Grid(kind);
    bool matched = false;
    for (GatixGridRow& row : grid.Rows) {
        // The code must match as well as the ID or value, since several button rows can share one
        // object.
        if (!((row.Kanal && Id24(row.Kanal->ID) == Id24(V)) || row.Value == V) || row.Code != Code) continue;
        row.Addr = std::to_string(A);
        matched = true;
        // A top byte below 2 is replaced by the kind of the project object, in V and in the image:
        // 0x00123456 with message type 80 becomes 0x04123456, and register B becomes 0x0412. The
        // low word does not change. The new V also serves the rows after this one.
        if (kind == GatixGridKind::AV && row.Kanal && TopByte(V) < 2) {
            const int32_t analog = GatixAnalogKind(MsgType(*row.Kanal));
            if (analog >= 0) {
                V = WithTopByte(analog, V);
                image[static_cast<size_t>(B)] = static_cast<uint16_t>(static_cast<uint32_t>(V) >> 16);
            }
        }
    }
    if (matched) return;
    // No row stood for this ID and code, so one is added that keeps both; a later write can then
    // put the block back unchanged.
    GatixGridRow& row = grid.RowAtEnd();
    row.Number = std::to_string(grid.Rows.size());
    row.Text = "#" + Hex(Id24(V), 6) + (Code > 0 ? "[" + Hex(Code, 4) + "]" : std::string()) + " as " +
               InfoOf(kind).orphanPrefix + std::to_string(n + 1);
    row.Addr = std::to_string(A);
    row.Value = V;
    row.Code = Code;
}
