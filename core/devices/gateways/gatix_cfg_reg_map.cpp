/*
 * Builds and queries the register map of a gateway application. A map starts in the reset state,
 * and SetMBCfgReg then fills its fixed registers, either at a given address or from the built-in
 * table. Lookups of registers and object blocks return 0 for "none", which is why address 0 never
 * counts as a find. Block addresses are offset plus index times step, and the index functions
 * reverse that calculation.
 */
#include "core/devices/gateways/gatix_cfg_reg_map.h"

#include <algorithm>
#include <limits>

namespace {

// One row of the built-in table, used when a register kind is declared without an address.
struct FixedReg {
    int32_t Typ;
    const char* Name;
    int32_t Addr;
    int32_t Size;
    bool ReadOnly;
};

// Built-in definitions of the fixed register kinds.
constexpr FixedReg kFixedRegs[] = {
    {rkVariant, "Variant", 90, 1, true},
    {rkVersion, "Version", 92, 1, true},
    {rkVisible, "Visible", 94, 1, true},
    {rkUnitID, "UnitID", 96, 1, true},
    {rkLock, "Lock", 98, 1, true},
    {rkRFID, "RFID", 88, 2, true},
    {rkLockDP, "LockDP", 97, 1, false},
    {rkYear, "Year", 80, 1, false},
    {rkMonth, "Month", 81, 1, false},
    {rkDay, "Day", 82, 1, false},
    {rkHour, "Hour", 83, 1, false},
    {rkMinute, "Minute", 84, 1, false},
    {rkSecond, "Second", 85, 1, false},
    {rkLockRTC, "LockRTC", 86, 1, false},
    {rkLockSP, "LockSP", 79, 1, false},
    {rkHwType, "HwType", 91, 1, true},
    {rkRadioRestart, "Korvalen_restart", 93, 1, false},
    {rkVbatt, "Vbatt", 70, 2, true},
    {rkVbattLowLimit, "Vbatt_low_limit", 72, 2, true},
    {rkRadioConfig, "Korvalen_config", 74, 1, true},
    {1050, "number_Z9R8_Relay", 50, 1, true},
    {1051, "number_Z9R_Roll", 51, 1, true},
    {1052, "number_Z9R_Dimm", 52, 1, true},
    {1053, "number_Z9R_Btn", 53, 1, true},
    {1054, "number_Z9R_C", 54, 1, true},
    {1055, "number_Z9R_P", 55, 1, true},
    {1056, "number_Z9R_AV", 56, 1, true},
    {1057, "number_Z9R_KBD", 57, 1, true},
    {1058, "number_Z9R_Percent", 58, 1, true},
    {1059, "number_Z9R_DataInt", 59, 1, true},
    {1060, "number_Z9T_DataInt", 60, 1, true},
};

// 1060 - 1050 + 1 = 11 kinds.
constexpr int32_t kObjCountKinds = rkObjCountLast - rkObjCountFirst + 1;

// The type's entry when it is 1..19 and has blocks of the kind that offset and step describe.
const TZ9GatixMBECfg* TypeWithBlocks(const TZ9GatixCfgRegMap& Map, int32_t Typ, int32_t TZ9GatixMBECfg::*offset,
                                     int32_t TZ9GatixMBECfg::*step) {
    // The range test guards the array access below it. The member pointers let the configuration
    // and data blocks share this code.
    if (Typ < 1 || Typ > kGatixObjTypeMax) return nullptr;
    const TZ9GatixMBECfg& obj = Map.MBObj[static_cast<size_t>(Typ)];
    // An offset of 0 counts as no blocks, since 0 is also the address reported for "none".
    if (obj.Count <= 0 || obj.*offset <= 0 || obj.*step <= 0) return nullptr;
    return &obj;
}

// Offset + Index x Step; 0 for an index outside the type or an address no integer holds.
int32_t BlockAddr(const TZ9GatixMBECfg* obj, int32_t TZ9GatixMBECfg::*offset, int32_t TZ9GatixMBECfg::*step,
                  int32_t Index) {
    if (!obj || Index < 0 || Index >= obj->Count) return 0;
    // Offset 100, step 20 and index 3 give 160. The sum is made in 64 bits because large numbers
    // in a map could overflow 32.
    const int64_t addr = int64_t{obj->*offset} + int64_t{Index} * (obj->*step);
    return addr <= std::numeric_limits<int32_t>::max() ? static_cast<int32_t>(addr) : 0;
}

}  // namespace

TZ9GatixCfgRegMap::TZ9GatixCfgRegMap() { ClearCfgRegMap(*this, -1); }

bool TZ9GatixCfgRegMap::MapVersionIsValid() const { return MapVersionMin <= kGatixMapVersionMax; }

bool TZ9GatixCfgRegMap::MBCfgVersionIsValid() const { return MBCfgVersionMin <= kGatixMBCfgVersionMax; }

int32_t TZ9GatixCfgRegMap::CfgRegMapValidCode() const {
    // The map format is tested first, so -1 wins when both formats are too new.
    if (!MapVersionIsValid()) return -1;
    if (!MBCfgVersionIsValid()) return 0;
    return 1;
}

// Both ends of the version range belong to it. In a reset map all three numbers are -1.
int32_t TZ9GatixCfgRegMap::VarVerValidCode(int32_t nVariant, int32_t nVersion) const {
    if (nVariant != AppVariant || nVersion < AppVersionMin || nVersion > AppVersionMax) return -1;
    return CfgRegMapValidCode();
}

uint32_t TZ9GatixCfgRegMap::GetDSZ9OTUsedMask(uint32_t resMask) const {
    uint32_t mask = 0;
    for (int32_t i = 1; i <= kGatixObjTypeMax; ++i) {
        const TZ9GatixMBECfg& obj = MBObj[static_cast<size_t>(i)];
        // Types 1 and 3 give 0x0A; bit 0 stays clear because types start at 1. The count is needed
        // in the test because a reset type already carries its number in Typ.
        if (obj.Typ != 0 && obj.Count > 0) mask |= uint32_t{1} << i;
    }
    return resMask != 0 ? mask & resMask : mask;
}

// A negative address leads to a second call with the address from the built-in table, so entries
// are written in one place. On that path Name and ReadOnly are ignored, and Size matters just for
// the count shorthand.
void SetMBCfgReg(TZ9GatixCfgRegMap& Map, int32_t Addr, int32_t Size, int32_t Typ, std::string_view Name,
                 bool ReadOnly) {
    if (Addr >= kGatixCfgRegCount) return;
    if (Addr >= 0) {
        // Replaces the whole entry, including a different kind that stood at this address.
        Map.MBCfg[static_cast<size_t>(Addr)] = TZ9GatixMBCrec{Typ, std::string(Name), Addr, Size, ReadOnly};
        return;
    }
    if (Typ == rkObjCounts) {
        // Only eleven count kinds are defined; a larger size declares them all.
        const int32_t kinds = Size < 1 ? kObjCountKinds : std::min(Size, kObjCountKinds);
        for (int32_t i = 0; i < kinds; ++i) SetMBCfgReg(Map, -1, 1, rkObjCountFirst + i, {}, true);
        return;
    }
    // A kind without a row here leaves the map unchanged.
    for (const FixedReg& reg : kFixedRegs) {
        if (reg.Typ == Typ) {
            SetMBCfgReg(Map, reg.Addr, reg.Size, reg.Typ, reg.Name, reg.ReadOnly);
            return;
        }
    }
}

int32_t GetMBCfgRegAddr(const TZ9GatixCfgRegMap& Map, int32_t Typ) {
    for (const TZ9GatixMBCrec& reg : Map.MBCfg) {
        // Entries are visited by rising address, so the lowest one wins when a kind appears twice.
        // The size test skips entries that are declared but empty.
        if (reg.Typ == Typ && reg.CfgAddr >= 1 && reg.CfgAddr < kGatixCfgRegCount && reg.CfgSize >= 1)
            return reg.CfgAddr;
    }
    return 0;
}

// Passing -1 resets everything, 0 the header and fixed registers alone, and 7 object type 7 alone.
void ClearCfgRegMap(TZ9GatixCfgRegMap& Map, int32_t nObj) {
    if (nObj <= 0) {
        Map.AppVariant = -1;
        Map.AppVersionMin = -1;
        Map.AppVersionMax = -1;
        Map.MapVersionMin = 0;
        Map.MBCfgVersionMin = 0;
        Map.CreatedDate = 0;
        Map.ImageFile.clear();
        Map.TabFile.clear();
        Map.VariantName.clear();
        Map.VariantDesc.clear();
        for (int32_t a = 0; a < kGatixCfgRegCount; ++a)
            Map.MBCfg[static_cast<size_t>(a)] = TZ9GatixMBCrec{0, {}, a, 0, true};
        // Runs after the table has been blanked, or its entries would be lost. The loop needs the
        // kinds from rkVariant to rkLock to have consecutive numbers.
        for (int32_t kind = rkVariant; kind <= rkLock; ++kind) SetMBCfgReg(Map, -1, 1, kind, {}, true);
        Map.MBObjWrCfg = true;
        Map.MBObjRdCfgFull = false;
        Map.MBObjRdCfgOld = false;
        Map.MBObjWrState = false;
        Map.MBObjRdState = false;
    }
    const bool all = nObj < 0 || nObj > kGatixObjTypeMax + 1;
    for (int32_t i = 1; i <= kGatixObjTypeMax; ++i) {
        if (all || i == nObj) {
            TZ9GatixMBECfg& obj = Map.MBObj[static_cast<size_t>(i)];
            // The defaults set Count to 0, so the type has no blocks until a count, an offset and
            // a step are filled in.
            obj = TZ9GatixMBECfg{};
            obj.Index = i;
            obj.Typ = i;
        }
    }
}

int32_t GetMBObjCfgAddr(const TZ9GatixCfgRegMap& Map, int32_t Typ, int32_t Index) {
    constexpr auto offset = &TZ9GatixMBECfg::ConfigOffset;
    constexpr auto step = &TZ9GatixMBECfg::ConfigStep;
    return BlockAddr(TypeWithBlocks(Map, Typ, offset, step), offset, step, Index);
}

int32_t GetMBObjDataAddr(const TZ9GatixCfgRegMap& Map, int32_t Typ, int32_t Index) {
    constexpr auto offset = &TZ9GatixMBECfg::DataOffset;
    constexpr auto step = &TZ9GatixMBECfg::DataStep;
    return BlockAddr(TypeWithBlocks(Map, Typ, offset, step), offset, step, Index);
}

int32_t GetMBObjIndexByAddr(const TZ9GatixCfgRegMap& Map, int32_t Typ, int32_t Addr) {
    const TZ9GatixMBECfg* obj = TypeWithBlocks(Map, Typ, &TZ9GatixMBECfg::ConfigOffset, &TZ9GatixMBECfg::ConfigStep);
    if (!obj) return -1;
    // C++ division truncates toward zero: an address less than one step below the first
    // block still gives index 0. Addresses further below give -1, like any other miss.
    const int64_t index = (int64_t{Addr} - obj->ConfigOffset) / obj->ConfigStep;
    if (index < 0 || index >= obj->Count) return -1;
    return static_cast<int32_t>(index);
}

int32_t GetMBObjIndexByCfgAddr(const TZ9GatixCfgRegMap& Map, int32_t Typ, int32_t Addr) {
    const int32_t index = GetMBObjIndexByAddr(Map, Typ, Addr);
    // Calculating the address back rejects whatever is not a block start: with offset 100 and step
    // 20, 120 passes, while 125 and also 85, which truncates to index 0, give -1.
    if (index < 0 || GetMBObjCfgAddr(Map, Typ, index) != Addr) return -1;
    return index;
}
