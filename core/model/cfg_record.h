#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/model/eio_class.h"

class TTOLKElement;

// Text forms of a record's data.
enum TTOLKCFGRECSTYPE : int32_t {
    TOLKcrsASCII = 0,
    TOLKcrsASCIIwithESCAPE = 1,
    TOLKcrsHEX = 2,
    TOLKcrsAUTO = 3,
};

// One typed, variable-length record of a device's configuration memory, and (through the
// class operations) the singly linked list of such records that an editor works on. In the
// memory a record is its length byte, its header byte, the header data and the data; the
// length byte is one byte and 0xFF ends the chain, so a record is never longer than 254 bytes:
// every operation that would make it longer refuses and leaves the record as it was.
class TTOLKCfgRecord : public TEIOClass {
public:
    using Head = std::unique_ptr<TTOLKCfgRecord>;

    static constexpr int32_t kMaxRecLen = 254;
    static constexpr int32_t kMaxHeaderLen = 15;
    static constexpr int32_t kMarkerType = 7;
    static constexpr int32_t kMaxRecordsOfType = 1000;

    TTOLKCfgRecord();
    ~TTOLKCfgRecord() override;  // frees the records behind it without deep recursion

    // ---- one record ----
    int32_t GetRecType() const { return (iHeader >> 4) & 7; }
    int32_t GetHeaderLen() const { return iHeader & 0x0F; }
    int32_t GetDataLen() const;
    bool IsDisabled() const { return (iHeader & 0x80) != 0 || iRecLen < 2; }
    void SetRecDisable(int32_t nDisable);
    // The setters below answer false (and change nothing) when the record would outgrow kMaxRecLen.
    bool SetRecType(int32_t nRecType, bool nRecDisable, int32_t nHeaderLen, int32_t nDataLen);
    bool SetHeaderLen(int32_t nHeaderLen);
    bool SetDataLen(int32_t nDataLen);
    int32_t GetHeaderData(int32_t hindex, int32_t DefaultResult) const;
    void SetHeaderData(int32_t hindex, uint8_t nHValue);
    int32_t GetData(int32_t nDataIndex, int32_t DefaultResult) const;
    void SetData(int32_t nDataIndex, uint8_t nValue);
    int32_t GetDataInt(int32_t nDataIndex, bool FirstMSB, int32_t DefaultResult) const;
    void SetDataInt(int32_t nDataIndex, bool FirstMSB, int32_t nValue);
    int32_t GetHeaderDataInt(int32_t hindex, bool FirstMSB, int32_t DefaultResult) const;
    void SetHeaderDataInt(int32_t hindex, bool FirstMSB, int32_t nValue);
    bool WriteData(std::span<const uint8_t> nDataArray, int32_t nDataLen);
    // The text is stored in the program's 8-bit code page.
    bool WriteString(const std::string& nString, int32_t offset);
    std::string ReadString(int32_t offset) const;
    std::string ReadStringEx(TTOLKCFGRECSTYPE OutFormat, bool withMakro) const;
    int32_t CloneFrom(const TTOLKCfgRecord* sRec);
    TTOLKCfgRecord* GetNextSameTypeRec() const;
    TTOLKCfgRecord* Next() const { return Dalsi.get(); }
    // The record as it stands in the memory: exactly iRecLen bytes.
    std::vector<uint8_t> StoredBytes() const;

    // ---- the list (nFirstRec is its head) ----
    static TTOLKCfgRecord* AddRec(Head& nFirstRec, int32_t nRecType, int32_t maxIndex);
    static TTOLKCfgRecord* AddRecIndex(Head& nFirstRec, int32_t nRecType, int32_t nRecIndex, int32_t maxIndex);
    static TTOLKCfgRecord* TryAddRec(Head& nFirstRec, uint32_t nRecTypeIndexSize, int32_t aCfgMemSize);
    static TTOLKCfgRecord* GetRecOfIndex(const Head& nFirstRec, int32_t nRecType, int32_t nRecIndex);
    static void DeleteRec(Head& nFirstRec, TTOLKCfgRecord*& nDelRec);
    static void Clear(Head& nFirstRec);
    // The bytes still free for records in a memory of aCfgMemSize bytes holding the list from
    // nBaseAddr, counted as encoding counts them: the records it writes, its two markers and the
    // byte that must stay free behind them. Negative when the list does not fit: encoding refuses
    // exactly then, and every editor asks this before it lets a record grow.
    static int32_t GetUnusedBytes(const Head& nFirstRec, int32_t aCfgMemSize, int32_t nBaseAddr = 0);
    static int32_t Analyse(Head& nFirstRec, const TTOLKElement* nPrvek, int32_t nBaseAddr, int32_t nResultType);
    static int32_t DeCodeCfgMem(Head& nFirstRec, const TTOLKElement* nPrvek, int32_t nBaseAddr);
    // The address behind the end marker; -1, with the memory and its state left as they were,
    // when the list does not fit (GetUnusedBytes negative): no record is ever left out.
    static int32_t EnCodeCfgMem(Head& nFirstRec, TTOLKElement* nPrvek, int32_t nBaseAddr);
    // The bytes a record takes in the memory: its length, or nothing for one that encoding skips.
    static int32_t StoredLength(const TTOLKCfgRecord& rec);
    static Head SearchCfgRec(const TTOLKElement* nPrvek, int32_t nBaseAddr, int32_t nRecType, int32_t nRecIndex);
    static int32_t SearchCfgRecAndReadHeaderByte(const TTOLKElement* nPrvek, int32_t nBaseAddr, int32_t nRecType,
                                                 int32_t nRecIndex, int32_t nByteIndex, int32_t nDefault);
    static int32_t SearchCfgRecAndReadByte(const TTOLKElement* nPrvek, int32_t nBaseAddr, int32_t nRecType,
                                           int32_t nRecIndex, int32_t nByteIndex, int32_t nDefault);

    // ---- fields ----
    uint8_t iRecLen = 0;
    uint8_t iHeader = 0x80;
    std::vector<uint8_t> iHeaderData;
    std::vector<uint8_t> iData;
    int32_t Index = 0;
    bool Change = false;
    int32_t MemAddr = -1;
    std::string Note;
    Head Dalsi;
    TTOLKElement* Parent = nullptr;
};
