#pragma once
#include <array>
#include <cstdint>
#include <string>

class TDaliLamp;
class TTOLKElement;
class TTOLKObject;
struct TTOLKMem;

// Header offsets of the link-table tables in memory type 6 (the table selector of the record
// operations); ORed with kCGPlace a record's place is asked for even beyond the table's end.
inline constexpr int32_t kCGTableGC = 8;
inline constexpr int32_t kCGTableConfig = 10;
inline constexpr int32_t kCGTableXX = 12;
inline constexpr int32_t kCGTableYY = 14;
inline constexpr int32_t kCGPlace = 0x80;
inline constexpr int32_t kCGLastRecord = 255;

// The DALI application controller of one device element: its link table (memory type 6), its
// DALI channels, their channel maps and assignments, the power-on word and the lamp errors.
// It never sends: it changes the element's images and marks them for the command session.
// An RGB colour, or the system's button-face colour.
struct TDaliChColor {
    uint8_t r = 0, g = 0, b = 0;
    bool buttonFace = false;
    bool operator==(const TDaliChColor&) const = default;
};

class TDALIAC {
public:
    explicit TDALIAC(TTOLKElement* nPrvek);

    // ---- memory type 6 image ----
    int32_t AnalyseMem6();
    bool HasMem6() const { return Mem6Status >= 0 && Mem6Size >= 1; }
    // The device was read and holds no link table: its base memory came from the device, and the
    // read of memory type 6 that goes with it ended without a table (a device without the memory
    // answers that it has none), nothing of it waiting or failed. False while it may hold one that
    // has not been read.
    bool Mem6KnownAbsent() const;
    void ReadFromDevice();
    void WriteToDevice();
    static bool HasDaliACObj(const TDALIAC* ac) { return ac && ac->DaliACObject; }
    bool IsDaliDevice(int32_t rqLevel) const;
    int32_t GetDaliDrvVersion() const;
    bool IsDrvVersion(int32_t minDrvVer) const;
    uint32_t GetDaliLinkID();

    // ---- link-table records ----
    int32_t GetCGConfigIndex(int32_t cType, int32_t recIndex) const;
    uint32_t GetCGConfigData(int32_t cType, int32_t recIndex, uint32_t DataMask) const;
    int32_t AddCGConfigData(int32_t cType, int32_t recIndex, uint32_t wrData);
    int32_t OptimalizationMem6(bool onlyWhenChange);
    int32_t GetNumOfKnownCG(bool onlyAssignedToLocal) const;
    static int32_t GetAssignedControlGear(int32_t MasterID, int32_t LocalID, int32_t cgIndex);
    // Hands a lamp slot its link-table record (own index when aIndex is negative).
    void LampMB2Sync(TDaliLamp* aLamp, int32_t aIndex) const;

    // ---- assignments ----
    uint32_t GetAssignedCmdAddr(uint32_t MasterID, uint32_t LocalID, bool OnlyFirst);
    uint32_t ChangeAssignedCmdAddr(uint32_t MasterXConfig, uint32_t newCmdAddr, bool clearDirectCG);
    uint32_t ChangeAssignedGroup(uint32_t MasterXConfig, uint32_t newGroupIndex, bool clearDirectCG);
    int32_t DefaultAssignedGroup(int32_t ddindex, bool resAsLampIndex) const;
    int32_t DefaultAssignedDDimm(int32_t aGroupIndex) const;
    bool ChangeAssignedGroupAvailable(int32_t aGroupIndex, bool bWithoutValid) const;
    int32_t CheckAssignedCmdAddr(uint32_t appChMask, bool delUnused);
    int32_t GetLocalIDbyAddr(int32_t aDaliAddr, bool asLocalID, bool onlyDDEnabled) const;
    uint32_t GetDimmConfig(int32_t ddindex, int32_t aMode);

    // ---- DALI channels and channel maps ----
    int32_t GetNumOfDDimm() const;
    int32_t GetNumOfDDimmFix() const;
    int32_t GetNumOfInst() const;
    bool IsDDActive(int32_t ddindex) const;
    int32_t SetDDActive(int32_t ddindex, int32_t nActive);
    int32_t GetNumOfDDActive() const;
    void SetNumOfDDActive(int32_t nNoDDA);
    uint32_t CompareDDActive(uint32_t ddMask) const;
    bool IsValidDDIndex(int32_t ddindex, bool bOnlyEnabled) const;
    int32_t GetDDMapIndex() const;
    void SetDDMap(int32_t nDDMap);
    uint32_t GetDimmAppCh(int32_t ddindex, int32_t aMode) const;
    static uint32_t AppChToMask(uint32_t aDAPCh, uint32_t aMask);
    uint32_t GetDimmAppChMask(int32_t ddindex, bool bOnlyEnabled) const;
    uint32_t GetDimmAppChMaskAll(bool bOnlyEnabled) const;
    int32_t GetDimmOfAppCh(uint32_t nAppCh, bool ignoreSubType) const;
    uint32_t GetDimmMaskOfAppChMask(uint32_t appChMask) const;

    // ---- AC configuration and its shadow ----
    uint32_t GetACCfgValue(int32_t address, int32_t ByteCount, uint32_t DefaultResult, uint32_t ResultMask) const;
    void SetACCfgByte(int32_t address, uint32_t nCfgValue, uint32_t nValueMask);
    uint32_t GetPOnConfig() const;
    void SetPOnConfig(uint32_t Value);
    void ShadowDaliAcCfgClear();
    void ShadowDaliAcCfgCreate();
    void ShadowDaliAcCfgRestore();

    // ---- lamp-error state ----
    bool stIsRead(bool onlyBaseState) const;
    int32_t stCGErr(int32_t aShortIndex) const;
    int32_t cmdCGErrStart(int32_t ddMask, uint32_t advCmd);

    // ---- texts ----
    std::string GetDimmAppChName(uint32_t appCh) const;
    static std::string GetColorOrDAPCString(bool bDimm2Color, int32_t aMode);
    static std::string GroupToStr(int32_t aGroupIndex);
    static std::string CmdAddrToStr(uint32_t aCmdAddr, int32_t aMode);
    static std::string GetCGConfigString(uint32_t aConfigData, int32_t strTemplate);
    std::string GetAssignedDDString(int32_t LocalID, int32_t strTemplate);
    std::string GetDAbyAppCh(int32_t aObjIndex, int32_t aMode);
    // Colour of a DALI channel in panels and lists; the gui turns it into its own colour type.
    static TDaliChColor GrGetDimmChColor(int32_t ddIndex);

    TTOLKElement* Prvek = nullptr;
    int32_t Mem6Size = 0;
    int32_t Mem6Used = 0;
    uint8_t GCAddr = 0, GCCount = 0;
    uint8_t CGCAddr = 0, CGCCount = 0;
    uint8_t xxAddr = 0, xxCount = 0;
    uint8_t yyAddr = 0, yyCount = 0;
    int32_t Mem6Status = -1;
    TTOLKObject* DaliACObject = nullptr;
    bool IsDeviceLR = false;
    bool IsDeviceWithDT8 = false;
    int32_t AppObjCount = 0;
    std::array<uint8_t, 32> ShadowDaliAcCfg{};
    int32_t ShadowDaliAcMemState = -1;
    std::array<std::array<uint16_t, 8>, 4> DaliACDDMap{};

private:
    TTOLKMem* Mem6() const;
    int32_t Mem6End() const;
    uint8_t Mem6Byte(int32_t at) const;
    uint16_t Mem6Word(int32_t at) const;
    void Mem6SetWord(int32_t at, uint16_t value);
    void Mem6Changed();
    int32_t TableEnd(int32_t cType) const;
    void GrowTable(int32_t t, int32_t pos, int32_t last, int32_t recIndex);
    void TrimTable(int32_t t, int32_t used, int32_t count);
    void FillChannelMaps();
    uint8_t AcCfgByte(int32_t address) const;
    bool ElementCfgChannel(int32_t ddindex, uint8_t& flags, uint8_t& addr) const;
};
