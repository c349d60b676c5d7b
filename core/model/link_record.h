#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/model/link_record_state.h"
#include "core/model/memory_image.h"

class TTOLKElement;
class TTOLKObject;

// One link record of a receiving device: a view of 16..64 bytes of the device's link
// memory image, with the record's edit state and what the device itself holds there.
//
// The record never keeps a pointer into the image bytes: the image is resized by memory
// replies and init records, so the bytes are looked up through TxMem and Adresa on every
// access. A record whose bytes do not lie wholly inside the current image has no data.
class TTOLKTxRec {
public:
    TTOLKTxRec() { Init(); }
    ~TTOLKTxRec();
    TTOLKTxRec(const TTOLKTxRec&) = delete;
    TTOLKTxRec& operator=(const TTOLKTxRec&) = delete;

    void Init();

    // Gives a detached record bytes of its own (a temporary record that is no part of a
    // device's link memory); the record then reads and writes these bytes.
    void SetOwnData(const std::vector<uint8_t>& bytes);

    // The record's bytes in the current image, null without data. Valid until the image changes.
    uint8_t* Data();
    const uint8_t* Data() const;

    int32_t Length() const { return Delka; }
    int32_t Address() const { return Adresa; }
    TTOLKElement* Parent() const { return Prvek; }
    int32_t NextAddres() const;

    int32_t GetID() const;
    void SetID(int32_t value);
    int32_t GetIDwithFC() const;
    int32_t GetFlags() const;
    void SetFlags(int32_t value);
    bool GetEnabled() const { return FlagBit(0x80); }
    void SetEnabled(bool value) { SetFlagBit(0x80, value); }
    bool GetLocked() const { return FlagBit(0x40); }
    void SetLocked(bool value) { SetFlagBit(0x40, value); }
    bool GetSecurity() const { return FlagBit(0x20); }
    void SetSecurity(bool value) { SetFlagBit(0x20, value); }
    bool GetAck() const { return FlagBit(0x10); }
    void SetAck(bool value) { SetFlagBit(0x10, value); }
    int32_t GetMsgType() const;
    void SetMsgType(int32_t value);
    uint32_t GetMaskAndConvert() const;
    void SetMaskAndConvert(uint32_t value);
    int32_t GetFnc() const;
    void SetFnc(int32_t value);
    int32_t GetObjIndex() const;
    void SetObjIndex(int32_t value);
    int32_t GetChMask() const;

    uint32_t GetRecData(int32_t aByteIndex, uint32_t ResultMask) const;
    uint32_t GetRecDataLongWord(int32_t aFirstByteIndex, bool LittleEndian, uint32_t ResultMask) const;
    int32_t GetRecIndex() const { return Adresa / 16; }
    TTOLKObject* GetObject(int32_t aIndex) const;
    int32_t GetObjectType(int32_t aIndex) const;
    int32_t GetOutputDeviceID() const;
    bool IsDeviceFWParam(uint32_t nParamMask, uint32_t nParamBits) const;
    int32_t CheckOutIndex(int32_t aOutIndex) const;
    int32_t CheckParam(int32_t aSensID, int32_t aOutIndex, int32_t aMode) const;
    int32_t CheckParamObj(const TTOLKObject* aSensObj, const TTOLKObject* aOutObj, int32_t aMode) const;
    std::string GetFunctionName(TTOLKObject* aSensObj, bool withSensState, bool withParam);
    std::string GetOutputsName(int32_t aOutIndex, bool useTreeCacheText) const;

    uint32_t GetFcnImageIndex(int32_t& BackgroundColor) const;
    uint32_t GetFcnImageIndex2(int32_t& bkColorIndex) const;
    static uint32_t GetFcnImageIndex3(uint8_t DataM3, uint8_t DataM8, int32_t aState);
    static int32_t GetBkColor(int32_t bkColorIndex);

    int32_t GetStateAsMemState() const;
    bool RecIsOccupied(bool bDeleteToo) const;
    bool SetChanged(int32_t recState, int32_t newSensID);
    uint32_t CompareRec(const TTOLKTxRec* CompRec, uint32_t ResultMask) const;

    static int32_t CreateInDeviceValue(const std::vector<uint8_t>* aData, int32_t aAddress);
    static void RestoreInDeviceValue(std::vector<uint8_t>* aData, int32_t aAddress, int32_t nInDevice);
    void SetInDevice(int32_t nInDevice);
    void ClearInDevice() { InDevice = -1; }
    bool ExistInDevice() const { return InDevice >= 0 || State == trsREAD; }
    bool IsLockInDevice() const { return InDevice >= 0 && (InDevice & 0x40) != 0; }

    TTOLKTxRec* Next() const { return Dalsi.get(); }

    // Next and previous record of the owner's list, ordered by address; each record owns the next.
    std::unique_ptr<TTOLKTxRec> Dalsi;
    TTOLKTxRec* Predchozi = nullptr;
    TTOLKElement* Prvek = nullptr;
    TTOLKMem* TxMem = nullptr;
    int32_t Adresa = 0;
    int32_t Delka = 0;
    int32_t State = trsFREE;
    int32_t InDevice = -1;

private:
    int32_t Byte(int32_t index) const;  // -1 without data or outside the record
    bool FlagBit(uint8_t bit) const;
    void SetFlagBit(uint8_t bit, bool value);

    std::unique_ptr<TTOLKMem> ownData_;
};

// Frees a record chain iteratively (each record owns the next one).
void FreeTxRecChain(std::unique_ptr<TTOLKTxRec>& head);
