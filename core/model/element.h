#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/model/cmdi_state.h"
#include "core/model/device_id.h"
#include "core/model/eio_class.h"
#include "core/model/element_class_type.h"
#include "core/model/language_document.h"
#include "core/model/link_record.h"
#include "core/model/memory_image.h"
#include "core/model/object.h"
#include "core/model/password_state.h"
#include "core/model/place.h"
#include "core/model/route_ids.h"
#include "core/model/rssi_history.h"
#include "core/model/sub_channel.h"
#include "core/model/tx_mem_strategy.h"
#include "core/platform/date_time.h"
#include "core/model/sens_panel.h"

class TSettingMap;
class TTOLKPopupObjCmd;
class TTOLKReplaceIDSetup;
class TPanelHost;
struct TTOLKMessage;

// Codes of the element's value store (CfgPlus) used by the element itself.
inline constexpr int32_t kCfgPlusRealDevice = -2;
inline constexpr int32_t kCfgPlusCMDIErrData = -8;
inline constexpr int32_t kCfgPlusCollection = -9;        // the device's collection
inline constexpr int32_t kCfgPlusObjCollection0 = -10;   // object 0; object i at -10 - i (i = 0..7)

// One device of a project: identity, lists, service-connection state, memory images,
// objects and firmware capabilities. Device families derive from it and override its
// virtual operations, which are declared here in slot order (slots 0-2 come from TEIOClass).
class TTOLKElement : public TEIOClass {
public:
    explicit TTOLKElement(const LanguageDocument* AlngSoubor = nullptr, int32_t nEct = ectUnknown);
    ~TTOLKElement() override;

    // ---- virtual operations, slot order ----
    std::string TreeCacheGenText(int32_t& nImageIndex) override;                           // 0
    bool TreeCacheUpdate(int32_t nMode) override;                                           // 1
    virtual uint32_t GetFWParams(bool UpdateData);                                          // 3
    virtual int32_t PriorityAble(int32_t ObjIndex);                                         // 4
    virtual std::string GetDebugCFGMEMString();                                             // 5
    virtual std::string GetDeviceString(int32_t strIndex, int32_t iStrMode);                // 6
    virtual uint32_t GetTreeDeviceType();                                                   // 7
    virtual uint32_t GetMemReadOnlySize(int32_t MemID);                                     // 8
    virtual void BaseMemNumbersUpdate();                                                    // 9
    virtual std::string ObjDefName(int32_t LabelID, const std::string& rdName);             // 10
    virtual std::string Nazev(int32_t LabelID, bool Popis, bool PreEn, bool PreAuto);       // 11
    virtual int32_t NastavNazev(int32_t LabelID, const std::string& InNazev);               // 12
    virtual TTOLKPlace* GetUmisteni(int32_t LabelID, bool DecodeData);                      // 13
    virtual int32_t NastavUmisteni(int32_t LabelID, const TTOLKPlace& InPlace);             // 14
    virtual TTOLKObject* ObjectOfIndex(int32_t aObjIndex);                                  // 15
    virtual TTOLKObject* ObjectOfTxID(int32_t aTxID, bool alsoLFB);                         // 16
    virtual int32_t CheckObjectCount(bool aDelObj, bool aAddObj, bool aReinit);             // 17
    virtual int32_t GetPopupCmdForObj(TTOLKPopupObjCmd& poc, TTOLKObject* selObject);       // 18
    virtual TTOLKTxRec* NewSens(TTOLKObject* Vystup, TTOLKObject* Vstup);                   // 19
    virtual int32_t SensEdit(TTOLKTxRec* TxRec, TTOLKObject* SensObj);                      // 20
    virtual int32_t ReplaceIDinLink(TTOLKReplaceIDSetup& aReplaceSetup);                    // 21
    virtual int32_t CheckAdvanceFnc(int32_t events, int32_t EvIndex);                       // 22
    virtual TTOLKObject* GetLFBObject(int32_t LFBID, bool searchNext);                      // 23
    virtual int32_t Nastaveni(bool Online, int32_t ObjIndex);                               // 24
    virtual int32_t DejSnimac(TTOLKTxRec* Snimac, TTOLKObject* SnimacOBJ, TTOLKObject* Kanal,
                              std::string& PopisFunkce);                                    // 25
    virtual std::string DejVstupPopis(TTOLKObject* Kanal, TTOLKTxRec* ATxRec);              // 26
    virtual int32_t DejTyp(const TTOLKObject* Kanal, bool ObjMsgType);                      // 27
    virtual std::string DejPopisStavuKanalu(const TTOLKObject* Kanal, const std::vector<uint8_t>& LastMsgData,
                                            int32_t DataLength);                            // 28
    virtual bool KompatibilniTyp(TTOLKObject* Kanal, TTOLKObject* InKanal);                 // 29
    virtual int32_t GenerujSnimacPanel(TPanelHost* PPanel, TTOLKObject* ASensObj, TTOLKTxRec* ATxRec,
                                       int32_t UserLevel);                                  // 30
    virtual int32_t UvolniSnimacPanel();                                                    // 31
    virtual int32_t ZapisSnimacData(TTOLKObject* ASensObj, TTOLKTxRec* ATxRec);             // 32
    virtual int32_t CmdForObject(int32_t aObjIndex, const std::string& sCmd, int32_t aType); // 33

    // ---- where the class keeps its settings ----
    // A change made before a memory's (or a channel's configuration's) first read is laid over the
    // device's own bytes setting by setting; only the class knows where its settings lie. An empty
    // map: the class cannot say, and such a change waits for the user's word instead.
    virtual TSettingMap MemSettings(int32_t MemID) const;
    virtual TSettingMap ConfigSettings(const TTOLKObject& Kanal) const;

    // ---- life and membership ----
    void Lockup() { ++Lock; }
    void Unlock() {
        if (Lock > 0) --Lock;
    }
    bool IsInArray(int32_t bmArray) const { return Platny && ArrayIdent > 0 && (ArrayIdent & bmArray) != 0; }
    TTOLKElement* NextElement(int32_t bmArray) const;
    bool DeleteFromProject(bool noShowLock, bool noConfirm);
    bool IsRealDevice() const { return Platny && ArrayIdent == 2; }
    bool IsVirtualDevice() const { return Platny && ArrayIdent == 1; }
    bool IsRCSupports() const { return Platny && CMDIMode == 0; }
    bool IsRCAvailable() const { return Platny && CMDIMode == 0 && ArrayIdent == 2; }
    bool IsTxOnly() const { return Platny && CMDIMode == 3; }

    // ---- IDs ----
    static bool IsVirtualID(int32_t aID) { return ::IsVirtualID(aID); }
    static int32_t ConvertIDtoVirtual(int32_t fullID) { return ::ConvertIDtoVirtual(fullID); }
    static int32_t ConvertVirtualIDtoFull(int32_t virtID) { return ::ConvertVirtualIDtoFull(virtID); }
    static int32_t BaseID(int32_t nID, int32_t nIdNum) { return ::BaseID(nID, nIdNum); }
    int32_t GetFC(int32_t maskID) const { return ::ConvertVirtualIDtoFull(ID) & maskID; }
    int32_t IDwithFC() const { return GetFC(0xFFFFFF); }
    bool CheckBaseID(bool reWriteID);
    bool IsFCCompatible(int32_t compareID, bool bSameID) const;
    bool IsFCCompatibleE(const TEIOClass* compareClass, bool bSameID) const;
    std::string IDhexStr(int32_t aMode) const;
    int32_t GetProtocolVersion() const;
    int32_t GetRouteID(int index, int32_t aRFInterface) const { return RID.GetRouteID(index, aRFInterface); }
    std::string GetRouteString(int aMode) const { return RID.GetRouteString(aMode); }

    // ---- firmware ----
    bool IsFWParam(uint32_t nParamMask, uint32_t nParamBits) const;
    uint32_t GetFWVarVerBuild(bool UpdateData, uint32_t resultMask);
    static std::string FWString(int32_t aFWVar, int32_t aFWVer, int32_t aFW2Ver);
    std::string GetFWParamsString(bool UpdateData, bool showVerFW, bool showFlags);
    bool IsUSMCompatibleMsgType(int32_t testMsgType) const;

    // ---- virtual and real devices ----
    int32_t RealID();
    void RealIDSet(int32_t nRealID);
    std::string RealIDStr();
    std::string RealDeviceName();
    void RealDeviceNameSet(const std::string& nRealName);
    TTOLKElement* SearchAssignedRealElement();
    TTOLKElement* SearchAssignedVirtualElement();

    // ---- value-store extras ----
    void CMDIErrDataSet(TCMDIState aValue, const std::string& nErrData);
    std::string CMDIErrDataGet(int32_t filterCMDIState);
    int32_t CMDIErrDataGetID(int32_t filterCMDIState);
    void COLLECTIONSet(int32_t index, int32_t aValue, const std::string& aText);
    void COLLECTIONClear(int32_t index);
    int32_t COLLECTIONGetID(int32_t index, bool nInherit);

    // ---- service connection ----
    TDateTime SetCMDIHoldTime(int32_t aHoldTimeMs);
    uint8_t GetDeviceGroup() const;
    void SetDeviceGroup(uint8_t value);
    bool UseMasterKey(const std::string& nPassString, bool bSetValidMS, bool bErrMsg);
    int32_t NastaveniEx(bool& Online, bool RqStateObj);

    // ---- link memory ----
    TTOLKTxRec* FirstTxRec() const { return PrvniTx.get(); }
    int32_t AnalyseTxRecMem(int32_t AAddr, int32_t AEndAddr) const;
    TTOLKTxRec* AddTxRec(int32_t AAddr, int32_t nRecLen, int32_t nState, TTOLKTxRec* nPrevTxRec);
    void FillTxRecMem(int32_t AAddr, int32_t ALength, int32_t nInDevice, int32_t nFillID);
    TTOLKTxRec* DeleteTxRec(TTOLKTxRec* TxRec, bool DataDelete);
    TTOLKTxRec* FixDeleteTxRec(TTOLKTxRec* TxRec, int32_t nRecLen);
    TTOLKTxRec* NewTxRec(int32_t ALength, int32_t nSensID);
    TTOLKTxRec* GetTxRecBeforeAddr(int32_t AAddr) const;
    TTOLKTxRec* GetTxRecByAddr(int32_t AAddr, bool bNext, const TTOLKTxRec* aPrevTxRec) const;
    TTOLKTxRec* UpdateTxRec(int32_t AAddr, int32_t AEndAddr, bool bNext, int32_t rRCM, TTOLKTxRec* ATxRec);
    int32_t UpdateTxRecMem(int32_t AEndAddr, int32_t rRCM);
    int32_t SetTxRecMemState(int32_t NewState, int32_t APrefered);
    int32_t DeleteSens(TTOLKTxRec* delTxRec, bool bDeleteLocked, bool bConfirmLocked, bool bDelPair);
    TTOLKTxRec* NewCloneSens(const TTOLKTxRec* srcTxRec, int32_t nSensID, int32_t nState);
    TTOLKTxRec* NewRetr(TTOLKObject* Vstup);
    TTOLKTxRec* NewPri(TTOLKObject* Vstup);
    int32_t OutputLinkAble(TTOLKObject* AObj, int32_t aMode);
    // Takes over the configuration and the links of another device (a planned one this device replaces).
    int32_t ReplaceConfig(TTOLKElement* srcElement, bool bSrcReset);

    // ---- device texts ----
    std::string GetCMDIStateString(int32_t mode);
    std::string GetDebugStatusString(int32_t maxDataLen, int32_t maxTxRecCount, int32_t maxSubChCount);
    std::string GetFormCaption(const LanguageDocument* nXmlDoc, const std::string& nTextKey, bool bElementType,
                               bool bElementName, bool bDevID, const std::string& sSep);
    std::string BMGetDiagDataString(int32_t aMode);
    int32_t ServisMemAble() const;
    std::string ServisMemGetString(int32_t aMode);

    // ---- memory access ----
    TTOLKMem* GetMemP(int32_t MemID);
    const TTOLKMem* GetMemP(int32_t MemID) const;
    int32_t GetMemSize(int32_t MemID, int32_t noneSize) const;
    uint32_t GetMemData(int32_t MemID, int32_t nAddr, int32_t nBESize, uint32_t nResultMask);
    bool TxMemAble() const;

    // ---- objects ----
    TTOLKObject* ObjectOfType(int32_t aObjType);
    TTOLKObject* AddLFBObject(int32_t nLFBID, int32_t nObjType, uint32_t nMaC);
    int32_t DejTypIndex(int32_t ObjIndex, bool ObjMsgType);
    int32_t HasCmdForObject() const;
    std::string GetCmdForObjectString(bool OnlyHEX, bool ShowCmd, bool ShowReply) const;

    // ---- names, labels and placements (name memory) ----
    int32_t ObjNameAnalyse(int32_t LabelID, int32_t& varLabelStartIndex) const;
    TTOLKObject* ObjNameGetPlacePointer(int32_t LabelID, TTOLKPlace*& varPPlace);
    int32_t ObjNameReset(int32_t PNRStartIndex, int32_t nCodePage);
    int32_t ObjPlaceResize(int32_t PNRStartIndex, int32_t nPlaceHeader);
    void UpdateUmisteni();
    std::string NazevLngFC(bool Popis, int32_t aBaseID, bool checkSubFC, bool checkVariant,
                           const std::string& aPostFix);
    static std::string NazevLngFCIdVar(bool Popis, int32_t aBaseID, int32_t aSubFCMask, int32_t aVarVerBuild,
                                       const std::string& aPostFix);

    // ---- retranslation and ATSO (base memory bytes 29-31 and 32-34) ----
    int32_t GetRetrID(bool factory, int32_t tempRETRID);
    int32_t RetrConfigGet(bool replaceFactory);
    std::string RetrConfigGetString();
    void RetrConfigSet(int32_t nRetrConfig);
    void RetrConfigDisable(bool nToFactory);
    TTOLKObject* GetRetrObject(bool onlyActive, bool aUpdate);
    int32_t ATSOConfig(int32_t aSetMode, int32_t nATSOval);
    bool ATSOEnabled();

    // ---- RSSI history ----
    void RssiSet(int32_t index, int8_t nRssi, TDateTime nTime, int32_t nTID);
    void RssiAdd(const TTOLKMessage* AMsg);
    void RssiClear(uint32_t aMask);
    // TreeCacheUpdate(-1) with the texts of the device and its objects left to be made when first
    // read (TreeCacheGetText), for a device just made: opening a large project does not spend
    // its time on names nobody has looked at yet.
    void TreeCacheUpdateTextsLater();
    // Makes the texts TreeCacheUpdateTextsLater left for later; nothing when none are waiting.
    void TreeCacheMakeLateTexts();
    std::string RssiExport(int32_t& expValue, uint32_t aMode) const;
    void RssiImport(const std::string& sRssi, int32_t impValue, bool bClear);
    int8_t LastRSSi() const;
    static int32_t RssiToImgIndex(int32_t aRssi, int32_t aZeroIndex);

    // ---- fields, declaration order ----
    std::unique_ptr<TTOLKElement> Dalsi;  // the element list owns each element through its predecessor
    TTOLKElement* Predchozi = nullptr;
    bool Platny = false;
    int32_t Lock = 0;
    int32_t ArrayIdent = 0;
    bool ZmenaZobrazeni = false;
    int32_t LastElementState = 0;
    const LanguageDocument* lngSoubor = nullptr;  // null: the program's document
    int32_t ID = 0;
    TTOLKPlace Umisteni;
    int32_t CMDIMode = cmdiUndetermined;
    TTOLKROUTEIDS RID;
    int32_t InterfaceIndex = 0;
    std::string Heslo;
    std::string HesloNew;
    bool HesloRqSet = false;
    THesloState HesloState = hsNone;
    std::string MasterKey;
    TDateTime CMDITime = 0;
    TCMDIState CMDIState = stCMDIOff;
    TDateTime CMDIHoldTime = 0;
    // Setups open on the device. Its settings never read are not read meanwhile: a setup writes the
    // program's bytes it was opened on, and would write them over what such a read brought. The
    // reads resume when it closes.
    int32_t SetupsOpen = 0;
    int32_t TraficOut = 0;
    int32_t TraficIn = 0;
    TTOLKRssiArray RssiArray;
    TDateTime LastSDRTime = 0;
    std::vector<uint8_t> LastSDRData;
    TTOLKMem MemBase;
    TTOLKMem MemConfig;
    TTOLKMem MemOBJ;
    TTOLKMem MemOBJName;
    TTOLKMem MemScene;
    TTOLKMem MemLowBat;
    TTOLKMem MemType6;
    TTOLKMem MemTx;
    TTOLKMem MemServis;
    TTOLKSubChannelCache CfgPlus;
    TTxMemStrategy TxMemStrategy = tmsNone;
    std::unique_ptr<TTOLKTxRec> PrvniTx;  // first link record; each record owns the next
    uint8_t IDNum = 0;
    std::unique_ptr<TTOLKObject> Objects;
    uint8_t ObjNum = 0;
    std::unique_ptr<TTOLKObject> LFBObjects;
    std::unique_ptr<TTOLKObject> VirtObjects;
    std::vector<uint8_t> ObjMultiCmdCache;
    std::vector<uint8_t> ObjMultiReplyCache;
    int32_t ObjMultiSessionAddr = 0;
    int32_t ObjMultiState = 0;
    int32_t FWVar = 0;
    int32_t FWVer = 0;
    int32_t FW2Ver = 0;
    uint32_t FWAbleFnc = 0;
    uint32_t FWAbleSetup = 0;
    uint32_t FWAblePNEdit = 0;
    TSensOnChange SensOnChange;
    std::unique_ptr<ISensPanel> SensGraphics;
    int32_t ElementClassType = ectUnknown;

private:
    // The tree look (filter data, images, states) of the device and its objects, and their texts.
    void TreeCacheUpdateLook();
    void TreeCacheMakeTexts();
    int32_t TreeCacheDeviceImage() const;
    bool treeTextsLater_ = false;
    // Name memory helpers.
    int32_t NameSlotOf(int32_t LabelID) const;
    bool NameSlotUsable(int32_t slot) const;
    void NameMemChanged();
    void NameSlotMoveText(int32_t slot, bool toPlacement);
    std::string DeviceTypeName(const std::string& aPostFix, bool fallback);
    std::string ObjNameText(int32_t LabelID, bool Popis);
    void ReplaceBaseConfig(TTOLKElement& src);
    void ReplaceLinks(const TTOLKElement& src);
    TTOLKTxRec* LinkTxRecAfter(std::unique_ptr<TTOLKTxRec> rec, TTOLKTxRec* prev);
    void SplitDeletedBlocks(TTOLKTxRec& rec, int32_t keep);
    TTOLKTxRec* RemoveTxRecResult(TTOLKTxRec* rec, bool DataDelete, bool bNext, int32_t AAddr);
    std::string ObjMultiCacheText(const std::vector<uint8_t>& cache, bool OnlyHEX) const;
    TTOLKObject* EnsureDefaultLFBObject();
};

// ID text of an element; "------" for none.
std::string IDhexStrEx(const TTOLKElement* element, int32_t aMode);
// Whether a device ID belongs to this radio system (asks the device-type registry).
bool IdIsRFSysCompatible(int32_t testID);
