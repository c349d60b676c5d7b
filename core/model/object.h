#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/model/eio_class.h"
#include "core/model/place.h"
#include "core/model/sub_channel.h"
#include "core/model/unread_change.h"
#include "core/platform/date_time.h"

class TTOLKElement;

// Mode of TTOLKElement::CmdForObject.
enum TCFOTYPE : int32_t {
    cfoSINGLEtx = 0,
    cfoMULTIclear = 1,
    cfoMULTIfirst = 2,
    cfoMULTIadd = 3,
    cfoMULTIset = 4,
    cfoMULTIaddTX = 5,
    cfoMULTItx = 6,
};

// Index of the retranslator object among a device's virtual objects.
inline constexpr int32_t kRetranslatorObjectIndex = 128;
// Objects with an index below this are LFB objects (index -1000 - (ID and $7FFF)).
inline constexpr int32_t kLFBIndexLimit = -999;

// One object (channel, input or output) of a device. The device owns its objects
// in three lists linked through Dalsi.
class TTOLKObject : public TEIOClass {
public:
    TTOLKObject();
    ~TTOLKObject() override;

    std::string TreeCacheGenText(int32_t& nImageIndex) override;
    // The tree image of the object by its configuration (the image TreeCacheGenText gives).
    int32_t TreeCacheConfigImage() const;

    void ReInit(bool nID, bool nCmd, bool nState, bool nConfig, bool nScenePR, bool nSubCh);
    uint32_t GetMemData(int32_t MemID, int32_t nAddr, int32_t nBESize, uint32_t nResultMask) const;
    uint32_t GetCfgValue(int32_t address, int32_t ByteCount, uint32_t ResultMask, uint32_t DefaultResult) const;
    uint32_t GetStateValue(int32_t address, int32_t ByteCount, uint32_t ResultMask, uint32_t DefaultResult) const;
    void SetCfgByte(int32_t address, uint8_t nCfgValue, uint8_t nValueMask);
    bool IsObjConfigSet(uint8_t CfgMask, uint8_t Values) const;
    int32_t GetPriorityLevel() const;
    int32_t GetFC(int32_t maskID) const;
    int32_t IDwithFC() const;
    int32_t GetObjID() const;
    std::string IDhexStr(int32_t aMode) const;
    std::string Nazev(bool Popis, bool PreEn, bool PreAuto);
    int32_t DejTyp(bool ObjMsgType) const;
    std::string DejPopisStavuKanalu(const std::vector<uint8_t>& LastMsgData, int32_t DataLength);
    int32_t CmdForObject(const std::string& sCmd, int32_t aType);
    bool ParentIsInArray(int32_t bmArray) const;
    void ClearSubChannel();
    void SetSubChannel(int32_t aCode, int32_t aObjType, const std::string& aPopis);
    void DeleteSubChannel(int32_t aCode);
    int32_t MemSlaveDataGetValue(int32_t nAddress, int32_t nSize) const;
    void MemSlaveDataResize(int32_t nLength, uint8_t nFillByte);
    int32_t ReplaceConfig(const TTOLKObject* srcObj, int32_t aMode);
    void ReplaceConfigByStr(const std::string& sHexCfg, int32_t nMemConfigState);
    void Lockup();
    void Unlock();

    TTOLKObject* Next() const { return Dalsi.get(); }
    // Whether the channel's state was taken from the device since the program started: a state
    // image of a project file or a device row is no state the device has now.
    bool StateTaken() const { return MemStateTime != 0; }

    std::unique_ptr<TTOLKObject> Dalsi;
    TTOLKObject* Predchozi = nullptr;
    TTOLKElement* Parent = nullptr;
    int32_t Lock = 0;
    bool ZmenaZobrazeni = false;
    int32_t Index = 0;
    int32_t ObjType = 0;
    int32_t ID = 0;
    TTOLKPlace PlaceData;
    int32_t MemStateState = 0;
    std::vector<uint8_t> MemCMD;
    std::vector<uint8_t> CMD;
    std::vector<uint8_t> MemState;
    TDateTime MemStateTime = 0;  // when the state image was taken from the device; 0 never
    std::vector<uint8_t> MemSlaveState;
    int32_t MemSlaveIndex = 0;
    int32_t MemSlaveRepeat = 0;
    std::vector<uint8_t> MemSlaveData;
    std::vector<uint8_t> MemConfig;
    int32_t MemConfigState = 0;
    // A change of the configuration made before it was ever read from a found device (not kept
    // in the project file).
    TUnreadChange ConfigUnread;
    // The configuration was read from the device, or written to it, since the program started.
    bool ConfigTaken = false;
    int32_t SceneNum = 0;
    int32_t SceneRecSize = 0;
    std::vector<uint32_t> Scene;
    uint32_t Priority = 0xFFFF;
    TTOLKSubChannel::Head SubChannel;
    int32_t LastObjectState = 0;
};

// The channel's state image when it was taken from the device since the program started, else
// an empty one.
const std::vector<uint8_t>& TakenStateImage(const TTOLKObject& object);

// Frees an object chain iteratively (each object owns the next one).
void FreeObjectChain(std::unique_ptr<TTOLKObject>& head);
