#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/element_factory.h"
#include "core/model/element.h"
#include "core/model/element_class_type.h"
#include "core/model/init_data.h"

class TTOLKInitElement;
struct TTOLKMessage;

// One creation of a device: the ID and word asked for, the registry row found and the device made.
struct TTOLKInitParam {
    int32_t ID = 0;
    uint32_t TempVarVerBuild = 0;
    int32_t ElementClassType = ectUnknown;
    TTOLKInitElement* InitClass = nullptr;     // a row of the registry, owned by it
    std::unique_ptr<TTOLKElement> Element;     // the caller takes it over

    TTOLKInitParam();
    ~TTOLKInitParam();
    TTOLKInitParam(TTOLKInitParam&&) noexcept;
    TTOLKInitParam& operator=(TTOLKInitParam&&) noexcept;
};

// One row of the device-type registry: which IDs and firmware it covers, which element class a
// device of that type gets, its counts and its initial configuration as init-record text.
// The class-level operations work on the program's one row list (on the program context); the
// list owns its rows through each row's Dalsi.
class TTOLKInitElement {
public:
    TTOLKInitElement(uint8_t nElementClassType, int32_t nIDMask, int32_t nIDbits, uint32_t nTempVarVerBuild,
                     std::string nTypeName);
    ~TTOLKInitElement();
    TTOLKInitElement(const TTOLKInitElement&) = delete;
    TTOLKInitElement& operator=(const TTOLKInitElement&) = delete;

    // ---- construction and the row list ----
    // A row from its row text; not in the list.
    static std::unique_ptr<TTOLKInitElement> CreateByStr(std::string_view nCreateStr);
    // A row from its row text, appended to the list; returns the listed row.
    static TTOLKInitElement* AddByStr(std::string_view nCreateStr);
    // A row from one line of a row file, appended; null when the line holds no row call.
    static TTOLKInitElement* CreateByLine(std::string_view nRdLine);
    static TTOLKInitElement* AddTxToArray(uint8_t nElementClassType, int32_t nIDMask, int32_t nIDbits,
                                          uint32_t nTempVarVerBuild, uint32_t nCh0Cfg, uint32_t nCh1Cfg,
                                          uint32_t nCh2Cfg, uint32_t nCh3Cfg, std::string nTypeName = "*");
    static TTOLKInitElement* AddToArray(std::unique_ptr<TTOLKInitElement> row);
    // Takes a listed row out of the list and hands it over; null when it is not listed.
    static std::unique_ptr<TTOLKInitElement> RemoveFromArray(TTOLKInitElement* row);
    static TTOLKInitElement* FirstInitElement();
    static TTOLKInitElement* LastInitElement();
    static int32_t InitElementCount();
    static void ClearInitElements();

    static void FillInitElements();
    // Appends the rows of one row file; returns the number of rows taken.
    static int32_t FillInitElementsFromFile(const std::string& iFN);
    static std::string GetInitFileName(int32_t index, bool checkExists);
    static void FillInitElementsExt() {}

    // ---- look-up and names ----
    static TTOLKInitElement* SearchInit(TTOLKInitParam& InitParam, bool rewriteParam);
    // The row the look-up rule picks among `rows` (in list order) for a full ID and firmware
    // word; null when none serves.
    static TTOLKInitElement* PickRow(std::span<TTOLKInitElement* const> rows, int32_t fullID, uint32_t word);
    static bool IdIsRFSysCompatible(int32_t testID);
    std::string GetTypeNameStr() const;
    static int32_t GetTypeNameGroup(int32_t nElementClassType);
    int32_t CheckFilterStr(const std::string& sFilter) const;
    static std::string ElementClassTypeToStr(int32_t nECT, bool withPrefix);
    static uint8_t StrToElementClassType(std::string_view aStr);
    std::string GetCodeStr(const std::string& sPrefix, bool useCreateByStr) const;

    // ---- row contents ----
    uint32_t TempVarVerBuild() const { return static_cast<uint32_t>(Template) << 24 | (VarVerBuild & 0xFFFFFF); }
    int32_t GetVariant() const { return static_cast<int32_t>((VarVerBuild >> 16) & 0xFF); }
    void SetTypeName(std::string nTypeName) { TypeName = std::move(nTypeName); }
    void SetInitData(uint8_t nIDNum, uint8_t nObjNum, std::string nInitDataStr, int32_t nCMDIMode);
    void SetVarVerBuildRange(uint32_t nminVarVerBuild, uint32_t nmaxVarVerBuild);
    void SetVirtualStr(const std::string& nTypeName, const std::string& nDescription, const std::string& nImage);
    uint32_t SetVA(int32_t nVirtualAvailable);
    int32_t GetIDStep() const;
    bool CheckVariant(int32_t aVar, int32_t aTemplate, int32_t nIDMask, int32_t nIDbits) const;
    void AddObj(int32_t nSOI, const std::string& sConfig);
    void AddObjCfg4(int32_t nSOI, uint32_t nConfig);
    void GenerateTxInit(uint32_t nCh0Cfg, uint32_t nCh1Cfg, uint32_t nCh2Cfg, uint32_t nCh3Cfg);
    void GetTemplateFromElement(TTOLKElement* Prvek);

    // ---- element factory ----
    static TTOLKInitElement* SetInitParam(TTOLKInitParam& InitParam, int32_t nID, uint32_t nTempVarVerBuild,
                                          bool autoSearch, bool autoCreate);
    static std::unique_ptr<TTOLKElement> CreateElement(TTOLKInitParam& InitParam);
    static std::unique_ptr<TTOLKElement> CreateElementByInit(int32_t nECT, const TTOLKInitElement* nInit);
    int32_t InitElement(TTOLKElement* Prvek, int32_t nArrayIdent) const;
    static std::unique_ptr<TTOLKElement> NewElement(int32_t nID, uint32_t nTempVarVerBuild);
    static std::unique_ptr<TTOLKElement> NewElementFromSDR(int32_t nID, const TTOLKMessage& AMsg);
    // reader: the project file's element reader, which fills the device from its node.
    static std::unique_ptr<TTOLKElement> NewElementFromXml(int32_t nID, const pugi::xml_node& ElementNode,
                                                           int32_t XmlDataFormat, const TElementXmlReader& reader = {});
    static std::unique_ptr<TTOLKElement> NewElementVirtual(int32_t nID, uint32_t nTempVarVerBuild, int32_t nVI);
    static std::unique_ptr<TTOLKElement> NewElementFromStr(int32_t /*nID*/, const std::string& /*nDataStr*/) {
        return nullptr;
    }
    static TTOLKInitElement* CreateByID(int32_t ID, uint32_t TempVarVerBuild, bool bAddToArray);

    // ---- fields, declaration order ----
    // A listed row's IDMask and IDbits stay as they were listed (the list's family index is
    // made from them): take the row out of the list, change them and add it again.
    std::unique_ptr<TTOLKInitElement> Dalsi;
    uint8_t ElementClassType = ectUnknown;
    bool ElementCreatedByID = false;
    int32_t IDMask = 0;
    int32_t IDbits = 0;
    uint32_t VarVerBuild = 0;
    uint8_t Template = 0;
    uint32_t minVarVerBuild = 0;
    uint32_t maxVarVerBuild = 0;
    int32_t AncestorID = 0;
    uint32_t AncestorTempVarVerBuild = 0;
    std::string TypeName;
    std::string Description;
    std::string Image;
    uint32_t VirtualAvailable = 0;
    uint8_t IDNum = 0;
    uint8_t IDStep = 0;
    uint8_t ObjNum = 0;
    int32_t CMDIMode = 3;
    std::string InitDataStr;

private:
    struct TFamilyRows;

    // InitDataStr decoded on first use, for every device made of this row.
    mutable TDecodedInitData initRecords_;
    // Kept by the list's first row: for each family byte of an ID, the rows that can serve an ID
    // of that family, in list order. Made on the first look-up, kept right as rows are appended.
    std::unique_ptr<TFamilyRows> familyRows_;

    // The listed rows that can serve an ID of the family byte, in list order.
    static const std::vector<TTOLKInitElement*>& RowsOfFamily(int32_t family);
    bool CanServeFamily(int32_t family) const;
    void AddToFamilies(TFamilyRows& families);

    TTOLKInitElement() = default;
    void ReadRowText(std::string_view text);
};

// Append the built-in device types to the row list in build order: the transmitter rows, then the
// rows given as row texts.
void AddBuiltInTxRows();
void AddBuiltInTextRows();
