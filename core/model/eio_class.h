#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "core/model/language_document.h"
#include "core/model/place.h"

class TTOLKElement;
class TTOLKObject;

// Kinds of model instance (EIO values); group nodes of the trees carry bits of eioGroupMask.
inline constexpr int32_t eioPlain = 0;
inline constexpr int32_t eioObject = 1;
inline constexpr int32_t eioElement = 2;
inline constexpr int32_t eioGroupMask = 0xF00;

// Common base of every model instance that a device tree can show: its kind and the
// cache from which the tree views fill their nodes.
class TEIOClass {
public:
    TEIOClass();
    virtual ~TEIOClass() = default;
    TEIOClass(const TEIOClass&) = delete;
    TEIOClass& operator=(const TEIOClass&) = delete;

    // Virtual operations in slot order.
    virtual std::string TreeCacheGenText(int32_t& nImageIndex);
    virtual bool TreeCacheUpdate(int32_t nMode);
    virtual std::string TreeCacheGetString(int32_t nMask, const std::string& sSep) const;

    bool TreeCacheSetFilterData(uint32_t nPlaceID, uint32_t nCacheType, uint32_t nCacheGroups);
    bool TreeCacheSetImage(int32_t nState, int32_t nImage, int32_t nOverlay);
    bool TreeCacheSetText(const std::string& nText, const std::string& nTextWithPrefix = {});
    // The text of the tree node; a device's texts left for later (TTOLKElement::
    // TreeCacheUpdateTextsLater) are made here first. Read TreeCacheText through this.
    const std::string& TreeCacheGetText() const;
    void TreeCacheInvalidate(int32_t nInv);
    uint8_t TreeCacheCheckMask(uint8_t nMask, int32_t nMode) const;
    // Text of the place levels of nMask (device group, section, floor, room) from the main
    // project's place list; nImageIndex 16, or 17 when a level is empty.
    std::string TreeCacheGenPlaceText(int32_t& nImageIndex, uint8_t nMask, int32_t nMode) const;
    // Opens the placement dialog for a device or an object; the dialog's result, 0 for other kinds.
    int32_t EditPlace(int32_t nMode);

    // Text of language key Cesta (document Soubor, null the program's) with "\n" as a carriage
    // return and the macros filled: this instance is the destination, secondEIO the source.
    std::string LngMakroText(const LanguageDocument* Soubor, const std::string& Cesta, TEIOClass* secondEIO);
    int LngMessageBox(const std::string& nLngText, const std::string& nLngCaption, unsigned Flags,
                      TEIOClass* secondEIO);
    bool LngMessageBoxYesNo(const std::string& nLngText, const std::string& nLngCaption, TEIOClass* secondEIO);

    static uint32_t TreeCacheGenPlaceID(uint32_t nDeviceGroup, const TTOLKPlace* nPlace);
    static int32_t TreeCacheMaskToEIO(uint8_t nMask);

    uint32_t TreeCacheDeviceGroup() const { return TreeCachePlaceID >> 24; }
    uint32_t TreeCacheSection() const { return (TreeCachePlaceID >> 16) & 0xFF; }
    uint32_t TreeCacheFloor() const { return (TreeCachePlaceID >> 8) & 0xFF; }
    uint32_t TreeCacheRoom() const { return TreeCachePlaceID & 0xFF; }
    uint32_t TreeCacheDefaultGroups() const { return TreeCacheGroups & 0xFF; }
    uint32_t TreeCacheUserGroups() const { return (TreeCacheGroups >> 8) & 0xFFFF; }
    uint32_t TreeCacheDeviceType() const { return TreeCacheType & ~0xFFFu; }
    uint32_t TreeCacheObjectType() const { return TreeCacheType & 0xFFFu; }

    // Kind of instance (plain, object, element, or a group node with bits $F00). Named
    // EIOValue because EIO is a POSIX error-number macro.
    int32_t EIOValue = eioPlain;
    uint32_t TreeCachePlaceID = 0;
    uint32_t TreeCacheGroups = 0;
    uint32_t TreeCacheType = 0;
    int32_t TreeCacheStateIndex = -1;
    int32_t TreeCacheImageIndex = -1;
    int32_t TreeCacheOverlayIndex = -1;
    std::string TreeCacheText;
    uint8_t TreeCacheMask = 0;
    std::array<int32_t, 4> TreeSync{};
    std::array<int32_t, 4> TreeHash{};
};

// A group node of a device tree (by place, device group or type); the tree views create them.
class TTOLKObjectInfo : public TEIOClass {
public:
    bool TreeCacheUpdate(int32_t nMode) override;
    // The tree node into which the cache was last copied (owned by the tree view).
    void* TreeNode = nullptr;
};

// Kind tests and conversions; every one accepts a null instance unless said otherwise.
int32_t GetEIOType(const TEIOClass* eio);
int32_t GetEIOTypeP(const void* aPointer);
int32_t GetEIOValue(const TEIOClass* eio);
int32_t GetEIOSubType(const TEIOClass* eio);
bool IsEIOSubType(const TEIOClass* eio, int32_t nSubType);
bool IsTypeElement(const TEIOClass& eio);
bool IsTypeObject(const TEIOClass* eio);
bool IsTypeObjectInfo(const TEIOClass* eio);
TTOLKElement* asTTOLKElement(TEIOClass* eio, bool ObjToParent);
TTOLKObject* asTTOLKObject(TEIOClass* eio, bool ElementWithOne, bool ElementFirst);
int32_t EIOtoTOLK(TEIOClass* eio, TTOLKElement*& cElement, TTOLKObject*& cObject);
int32_t GetTOLKExtendedID(const TEIOClass* eio);
int32_t GetTOLKTreeID(const TEIOClass* eio);
