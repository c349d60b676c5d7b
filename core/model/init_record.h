#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TTOLKTxRec;

// Record types: two ASCII letters, the first in the high byte ("DM" = 0x444D).
constexpr uint16_t InitRecType(char first, char second) {
    return static_cast<uint16_t>(static_cast<uint8_t>(first) << 8 | static_cast<uint8_t>(second));
}
inline constexpr uint16_t irtNone = 0;
inline constexpr uint16_t irtCM = InitRecType('C', 'M');  // command mode
inline constexpr uint16_t irtIN = InitRecType('I', 'N');  // number of IDs
inline constexpr uint16_t irtON = InitRecType('O', 'N');  // number of objects
inline constexpr uint16_t irtVV = InitRecType('V', 'V');  // firmware variant, version, build
inline constexpr uint16_t irtDM = InitRecType('D', 'M');  // whole memory image
inline constexpr uint16_t irtFM = InitRecType('F', 'M');  // fragment of a memory image
inline constexpr uint16_t irtOC = InitRecType('O', 'C');  // object configuration
inline constexpr uint16_t irtFO = InitRecType('F', 'O');  // fragment of an object configuration
inline constexpr uint16_t irtOS = InitRecType('O', 'S');  // object state image
inline constexpr uint16_t irtSC = InitRecType('S', 'C');  // sub-channel entry of an object
inline constexpr uint16_t irtCP = InitRecType('C', 'P');  // entry of the device's keyed value store
inline constexpr uint16_t irtNA = InitRecType('N', 'A');  // name of a label
inline constexpr uint16_t irtPL = InitRecType('P', 'L');  // place of a label
inline constexpr uint16_t irtPN = InitRecType('P', 'N');  // whole label entry
inline constexpr uint16_t irtTR = InitRecType('T', 'R');  // link record

// Largest memory, configuration or data size a record may ask for. Record texts are edited
// by hand (row files, device templates in the settings file), so a size read from one must not
// drive an allocation of any size; device addresses are 16 bits wide, so no real memory is larger.
inline constexpr int32_t kInitRecMaxBytes = 0x10000;

// The data bytes and their mask of a record, wherever they are held.
struct TInitRecBytes {
    std::span<const uint8_t> data;
    std::span<const uint8_t> mask;
};

// One init record: a two-letter type with packed fields and masked data bytes, with its text
// encoder and decoder. It also holds the whole init-data text it reads from and appends to.
class TTOLKInitRec {
public:
    explicit TTOLKInitRec(std::string nRecStr = {});
    virtual ~TTOLKInitRec() = default;
    TTOLKInitRec(const TTOLKInitRec&) = delete;
    TTOLKInitRec& operator=(const TTOLKInitRec&) = delete;

    // ---- text form ----
    std::string EncodeRec(int32_t nAdd);
    // Decodes one record text; returns its type, 0 (record cleared) for a text that is no record.
    uint16_t DecodeRec(std::string_view sRec);
    // nAdd -1 empties InitDataStr first, 0 adds nothing, any other value adds.
    void AddRec(std::string_view sRec, int32_t nAdd);
    // Record nIndex (from 0) of InitDataStr with both separators; empty when there is none.
    std::string SearchRec(int32_t nIndex, bool aDecode);

    static char SepChar() { return ';'; }
    static std::string RecTypeToStr(uint16_t aRecType);
    static uint16_t StrToRecType(std::string_view aInitDataStr, size_t offset);
    static std::string IntToHEX8Str(int32_t aValue, int minCharCount);
    // UTF-8 of at most 1000 characters from the 1-based position offset (0 counts as 1), as hex pairs.
    static std::string StringToUTF8HEX(const std::string& aText, int32_t offset);
    // The text of the hex pairs from the 1-based pair number offset on (0 counts as 1); a pair
    // that is 00 or not hex becomes "?".
    static std::string UTF8HEXToString(std::string_view aUTF8HEX, int32_t offset);

    // ---- data bytes (data byte i lies at device address recOffset + i) ----
    int32_t GetRecDataLen() const { return static_cast<int32_t>(recData.size()); }
    int32_t SetRecDataByte(int32_t nDataIndex, int32_t nDataValue, int32_t nDataMask);
    void SetRecDataFromMem(std::span<const uint8_t> pData, bool nClearBefore);
    uint32_t GetRecData(int32_t nAddr, int32_t nBESize, uint32_t nResultMask) const;
    int32_t GetRecDataLastWrOffset() const;
    int32_t GetRecDataMaskMode() const;
    // Bit 0 of aMode writes the prefix, bit 1 asks for the pair form, bit 2 compresses runs.
    std::string GetRecDataStr(int32_t aMode) const;
    // False when the text would hold more than kInitRecMaxBytes bytes (the data is then cut there).
    bool SetRecDataByStr(std::string_view nDataStr, bool nClearBefore);
    // False, and nothing written, when the record asks for more than kInitRecMaxBytes bytes.
    bool RecDataToDynamicMem(std::vector<uint8_t>& pMem, bool ResizeEnabled) const;
    void RecDataToStaticMem(std::span<uint8_t> pMem) const;
    // False when resizing a memory to this record would take it beyond kInitRecMaxBytes.
    bool RecSizeFits() const;
    // The same three with this record's fields and the data bytes given instead of its own.
    bool RecDataToDynamicMem(std::vector<uint8_t>& pMem, bool ResizeEnabled, TInitRecBytes bytes) const;
    void RecDataToStaticMem(std::span<uint8_t> pMem, TInitRecBytes bytes) const;
    bool RecSizeFits(TInitRecBytes bytes) const;
    TInitRecBytes RecBytes() const { return {recData, recDataMask}; }

    // ---- link records ----
    void SetRecDataTxRecID(int32_t nID);
    // A "TR" record of a link record (nothing without one); encoded and added when nAdd is not 0.
    void SetRecFromTxRec(const TTOLKTxRec* nTxRec, bool useIndex, bool useSize, bool useDevID, int32_t nAdd);

    // ---- builders ----
    void ClearRec();
    void SetRec(uint16_t nType, int32_t nIndex, int32_t nState, int32_t nExtData, int32_t nMemSize, int32_t nOffset,
                std::string_view nDataStr, int32_t nAdd);
    void SetRecFromMem(uint16_t nType, int32_t nIndex, int32_t nState, int32_t nExtData, int32_t nMemSize,
                       int32_t nOffset, std::span<const uint8_t> pData, int32_t nAdd);

    uint16_t recType = 0;
    int32_t recIndex = -1;
    int32_t recState = -1;
    uint8_t recCopyType = 0;
    uint8_t recCopyTreeLevel = 0;
    int32_t recExtData = 0;
    int32_t recMemSize = -1;
    uint16_t recOffset = 0;
    std::vector<uint8_t> recDataMask;
    std::vector<uint8_t> recData;
    std::string InitDataStr;

protected:
    // Position of the separator that opens record nIndex of InitDataStr; npos when there is none.
    size_t RecPos(int32_t nIndex) const;

private:
    int32_t DynamicTargetSize(int32_t currentSize, std::span<const uint8_t> mask) const;
};
