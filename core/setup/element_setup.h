#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/model/cfg_record.h"
#include "core/model/debug_log_timer.h"
#include "core/platform/date_time.h"

class TTOLKElement;
class TTOLKObject;

// The engine behind a device setup dialog: shadow copies of what the dialog edits
// (user part of the base memory, configuration memory raw and as records, names,
// object configurations), written back into the element in one step on OK.
class TTOLKElementSetup {
public:
    static constexpr int kBaseShadowSize = 40;
    static constexpr int kFirstWritableBaseByte = 27;
    static constexpr int kNameSlots = 9;     // -1..7
    static constexpr int kObjSlots = 8;      // 0..7
    static constexpr int kObjBlockSize = 32; // byte 0 = count, bytes 1..31 data

    TTOLKElementSetup();
    ~TTOLKElementSetup();
    TTOLKElementSetup(const TTOLKElementSetup&) = delete;
    TTOLKElementSetup& operator=(const TTOLKElementSetup&) = delete;

    void SetElement(TTOLKElement* nElement);
    void SetElementExt(TTOLKElement* nElement, bool nOnline, int32_t nStartObjIndex);
    TTOLKElement* Prvek() const { return Element; }

    // ---- shadows ----
    void CreateShadow(int32_t aMode);
    void CreateBaseMemShadow();
    void CreateCfgMemShadow();
    void CreateNamesShadow();
    void CreateShadowObj(int32_t aObjIndex, TTOLKObject* aObj);
    // False, with nothing applied, when the changed record list does not fit the configuration
    // memory: the host tells the user, who may shorten it.
    bool ApplyShadow(int32_t aMode);
    void ApplyBasemMem();
    // False when the record list does not fit: the memory and its state stay as they were.
    bool ApplyCfgMem();
    void ApplyNames();
    void ApplyObjConfig(int32_t aObjIndex, TTOLKObject* aObj);
    bool CheckDifferentCfgInDevice();
    // Highest name index that the element's name memory holds (-2 for none), at most 7.
    int32_t NameSlotLimit() const;

    // ---- values ----
    uint8_t BMGetByte(uint8_t byteIndex) const;
    void BMSetByte(uint8_t byteIndex, uint8_t byteValue);
    int32_t GetCfgMemValue(int32_t address, int32_t ByteCount, int32_t ResultMask, int32_t DefaultResult) const;
    int32_t GetObjCfgValue(int32_t aObjIndex, int32_t address, int32_t ByteCount, int32_t ResultMask,
                           int32_t DefaultResult) const;

    uint8_t BM27BaseEn() const { return BMGetByte(27); }
    void SetBM27BaseEn(uint8_t v) { BMSetByte(27, v); }
    uint8_t BM28DeviceGroup() const { return BMGetByte(28); }
    void SetBM28DeviceGroup(uint8_t v) { BMSetByte(28, v); }
    int32_t RetrCfgData() const { return Get24(29); }
    void SetRetrCfgData(int32_t v) { Set24(29, v); }
    int32_t ATSOCfgData() const { return Get24(32); }
    void SetATSOCfgData(int32_t v) { Set24(32, v); }
    uint8_t BM35ObjWDTime() const { return BMGetByte(35); }
    void SetBM35ObjWDTime(uint8_t v) { BMSetByte(35, v); }
    uint8_t BM36ORssiTH() const { return BMGetByte(36); }
    void SetBM36ORssiTH(uint8_t v) { BMSetByte(36, v); }
    uint8_t BM37() const { return BMGetByte(37); }
    void SetBM37(uint8_t v) { BMSetByte(37, v); }
    uint8_t BM38Wizart() const { return BMGetByte(38); }
    void SetBM38Wizart(uint8_t v) { BMSetByte(38, v); }
    uint8_t BM39AppCfg() const { return BMGetByte(39); }
    void SetBM39AppCfg(uint8_t v) { BMSetByte(39, v); }

    // ---- names ----
    // Shadow name of index -1..7 (empty outside).
    std::string& ShadowNameAt(int32_t nameIndex) { return ShadowName[static_cast<size_t>(nameIndex + 1)]; }
    bool& ChangeNameAt(int32_t nameIndex) { return ChangeName[static_cast<size_t>(nameIndex + 1)]; }
    // A name edit with tag 999..1007 changed its text; false when the tag is not a name edit.
    bool NameEdited(int32_t editTag, const std::string& text);

    // ---- texts ----
    std::string LngSetupText(int32_t tIndex) const;

    // ---- object states ----
    // Starts the state reading; answers the timer interval to set (-1 leave as it is).
    int32_t ObjStateInit(int32_t nInterval);
    int32_t ReadObjState(int32_t nObjMask, bool nReconnect);
    int32_t ObjStateProcess();
    int32_t ObjStateState(int32_t aObjIndex) const;
    bool ObjStateIsRead(int32_t aObjIndex) const { return ObjStateState(aObjIndex) == 8; }

    // ---- timing log ----
    void LogTime(const std::string& aLogStr, bool nRestartLog) { DbgLogTimer->LogTime(aLogStr, nRestartLog); }
    int32_t LogTimeFin(const std::string& aLogStr) { return DbgLogTimer->LogTimeFin(aLogStr); }

    // ---- fields ----
    TTOLKElement* Element = nullptr;
    bool Online = false;
    int32_t StartObjIndex = -1;
    bool AdvanceMode = false;
    bool DevelopMode = false;
    std::unique_ptr<TDEBUGLOGTIMER> DbgLogTimer;
    bool DifferentCfgInDevice = false;
    std::array<uint8_t, kBaseShadowSize> ShadowBaseMem{};
    bool ChangeBaseMem = false;
    std::vector<uint8_t> ShadowCfgMem;
    bool ChangeCfgMem = false;
    TTOLKCfgRecord::Head CfgRec;
    bool ChangeCfgRec = false;
    std::array<std::string, kNameSlots> ShadowName{};  // index + 1
    std::array<bool, kNameSlots> ChangeName{};          // index + 1
    std::array<std::array<uint8_t, kObjBlockSize>, kObjSlots> ShadowObjConfig{};
    std::array<bool, kObjSlots> ChangeObjConfig{};
    // An object's configuration a dialog wrote from another's (an input's dialog applied to the
    // inputs after it): the object the dialog was opened on and the one whose settings it read.
    struct TObjConfigCopy {
        int32_t opened = -1;
        int32_t read = -1;
    };
    std::array<TObjConfigCopy, kObjSlots> CopiedObjConfig{};
    int32_t ObjStateIsOld = -1;
    uint16_t ObjExistAndEn = 0;
    std::array<int32_t, kObjSlots> ObjStateReadStable{};
    std::array<TDateTime, kObjSlots> ObjStateReadTime{};
    int32_t ObjStateProcessResult = 0;

private:
    // Whether a shadow byte outside first..last differs from the element's base memory.
    bool ShadowDiffersOutside(int32_t first, int32_t last) const;
    int32_t Get24(uint8_t first) const;
    void Set24(uint8_t first, int32_t v);
    TTOLKObject* ObjectFor(int32_t aObjIndex, TTOLKObject* aObj) const;
    // The object's configuration was written from another's: the bytes its change was made on.
    void TakeCopiedBase(TTOLKObject& obj, const TObjConfigCopy& copy, bool& changed) const;
    bool CfgIsRecordKind() const;
};

// Reads |ByteCount| (at most 4) bytes at address of bytes: big-endian for a positive
// count, little-endian for a negative one; (0, 0) gives the length. DefaultResult when
// the bytes are not all inside.
int32_t SetupBytesValue(const uint8_t* bytes, int32_t length, int32_t address, int32_t ByteCount, int32_t ResultMask,
                        int32_t DefaultResult);

// How the state panel of a setup dialog looks for a result word of ObjStateProcess.
enum class TSetupStateLook { Plain, Old, Different };
TSetupStateLook SetupStateLook(int32_t result);
// Language key of the warning label's text (empty for Plain).
std::string SetupStateWarningKey(TSetupStateLook look);
