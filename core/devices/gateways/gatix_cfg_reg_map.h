#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Register layout of one IP gateway application variant and version range: the fixed
// registers 0..99 (identity, lock, clock, battery, object counts) and the configuration,
// data and coil blocks of up to 19 object types.

// Newest map format and configuration format (yyyymmddhh) this program understands.
inline constexpr int32_t kGatixMapVersionMax = 3;
inline constexpr int32_t kGatixMBCfgVersionMax = 2023040300;

// Fixed register addresses 0..99 and object types 1..19.
inline constexpr int32_t kGatixCfgRegCount = 100;
inline constexpr int32_t kGatixObjTypeMax = 19;

// Register kind codes with a built-in definition (kind 1025 is the shorthand for the
// object-count kinds 1050 onward).
enum TZ9GatixRegKind : int32_t {
    rkVariant = 1000,
    rkVersion = 1001,
    rkVisible = 1002,
    rkUnitID = 1003,
    rkLock = 1004,
    rkRFID = 1005,
    rkLockDP = 1006,
    rkYear = 1007,
    rkMonth = 1008,
    rkDay = 1009,
    rkHour = 1010,
    rkMinute = 1011,
    rkSecond = 1012,
    rkLockRTC = 1013,
    rkLockSP = 1015,
    rkHwType = 1020,
    rkRadioRestart = 1021,
    rkVbatt = 1022,
    rkVbattLowLimit = 1023,
    rkRadioConfig = 1024,
    rkObjCounts = 1025,
    rkObjCountFirst = 1050,
    rkObjCountLast = 1060,
};

// One fixed register entry.
struct TZ9GatixMBCrec {
    int32_t Typ = 0;  // kind code, 0 = no entry at this address
    std::string CfgRegName;
    int32_t CfgAddr = 0;
    int32_t CfgSize = 0;  // 1, or 2 for a 32-bit value (high word first)
    bool ReadOnly = true;
};

// One object type.
struct TZ9GatixMBECfg {
    int32_t Index = 0;
    int32_t Typ = 0;
    std::string DSObjName = "?";
    int32_t Count = 0;
    int32_t ConfigOffset = 0;
    int32_t ConfigStep = 0;  // also the block length
    int32_t DataOffset = 0;
    int32_t DataStep = 0;
    int32_t CoilOffset = 0;
    int32_t CoilStep = 0;
};

// The layout of one application variant and version range. A new map is in the reset
// state (ClearCfgRegMap with -1).
struct TZ9GatixCfgRegMap {
    TZ9GatixCfgRegMap();

    int32_t AppVariant = -1;
    int32_t AppVersionMin = -1;
    int32_t AppVersionMax = -1;
    int32_t MapVersionMin = 0;
    int32_t MBCfgVersionMin = 0;
    int32_t CreatedDate = 0;
    std::string ImageFile;
    std::string TabFile;
    std::string VariantName;
    std::string VariantDesc;
    // Indexed by register address.
    std::array<TZ9GatixMBCrec, kGatixCfgRegCount> MBCfg;
    // Indexed by object type 1..19; entry 0 is unused.
    std::array<TZ9GatixMBECfg, kGatixObjTypeMax + 1> MBObj;
    bool MBObjWrCfg = true;
    bool MBObjRdCfgFull = false;
    bool MBObjRdCfgOld = false;
    bool MBObjWrState = false;
    bool MBObjRdState = false;

    bool MapVersionIsValid() const;
    bool MBCfgVersionIsValid() const;
    // -1 the map needs a newer program, 0 its configuration format is newer, 1 valid.
    int32_t CfgRegMapValidCode() const;
    // -1 when the variant or version is not the map's, else CfgRegMapValidCode.
    int32_t VarVerValidCode(int32_t nVariant, int32_t nVersion) const;
    // Bit i for every object type i present in the map, ANDed with resMask when non-zero.
    uint32_t GetDSZ9OTUsedMask(uint32_t resMask) const;
};

// Addr 0..99 sets that entry; Addr below 0 applies the built-in definition of kind Typ
// (kind 1025 defines Size object-count kinds, all eleven when Size is below 1); Addr 100
// and above is ignored.
void SetMBCfgReg(TZ9GatixCfgRegMap& Map, int32_t Addr, int32_t Size, int32_t Typ, std::string_view Name,
                 bool ReadOnly);
// Address of the first entry of kind Typ with an address 1..99 and a size of at least 1;
// 0 when the gateway has no such register.
int32_t GetMBCfgRegAddr(const TZ9GatixCfgRegMap& Map, int32_t Typ);
// nObj 0 or below resets the header and the fixed registers (defaults 1000..1004); object
// type nObj is reset, or every type when nObj is below 0 or above 20.
void ClearCfgRegMap(TZ9GatixCfgRegMap& Map, int32_t nObj);

// First register of the configuration / data block of object Index of type Typ; 0 when
// there is none.
int32_t GetMBObjCfgAddr(const TZ9GatixCfgRegMap& Map, int32_t Typ, int32_t Index);
int32_t GetMBObjDataAddr(const TZ9GatixCfgRegMap& Map, int32_t Typ, int32_t Index);
// Index of the configuration block of type Typ that holds Addr (quotient truncated toward
// zero); -1 when the type has no blocks or the quotient is negative or reaches Count.
int32_t GetMBObjIndexByAddr(const TZ9GatixCfgRegMap& Map, int32_t Typ, int32_t Addr);
// As GetMBObjIndexByAddr, but only for the first register of a block; -1 otherwise.
int32_t GetMBObjIndexByCfgAddr(const TZ9GatixCfgRegMap& Map, int32_t Typ, int32_t Addr);
