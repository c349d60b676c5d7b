#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/model/init_record.h"
#include "core/model/sub_channel.h"

class TTOLKElement;
class TTOLKObject;
struct TTOLKMem;

// Mode bit of ReadFromElement that takes memory n along (0x100 shl n, n = 0..7).
inline constexpr uint32_t kInitReadMem0 = 0x100;
// Mode of ReadFromElement that takes every memory along (a row template).
inline constexpr uint32_t kInitReadAllMems = 0xFFFFFF00;
// Mode of WriteToElement under which link records are left alone (a row's initial configuration).
inline constexpr uint32_t kInitWriteNoLinks = 0xFFFF;

// The fields of one decoded init record.
struct TInitRecFields {
    uint16_t type = 0;
    int32_t index = -1;
    int32_t state = -1;
    uint8_t copyType = 0;
    uint8_t copyTreeLevel = 0;
    int32_t extData = 0;
    int32_t memSize = -1;
    uint16_t offset = 0;
    std::vector<uint8_t> dataMask;
    std::vector<uint8_t> data;
};

// The records of an init-data text, decoded once and kept while the text stays the same: a
// device type's initial configuration is applied to every device of the type, and decoding its
// text again for each one cost more than applying it.
class TDecodedInitData {
public:
    // The records of `text` in order, up to the first that does not decode.
    const std::vector<TInitRecFields>& Records(const std::string& text);

private:
    bool filled_ = false;
    std::string source_;
    std::vector<TInitRecFields> records_;
};

// An init-data text bound to one device: reads the device's configuration into records and
// applies the records of a text to the device. Neither the device nor what is found in it is owned.
class TTOLKInitData : public TTOLKInitRec {
public:
    TTOLKInitData(std::string nInitDataStr, TTOLKElement* nPrvek);
    ~TTOLKInitData() override;

    void SetInitDataStr(std::string nInitDataStr, TTOLKElement* nPrvek);
    void AssignElement(TTOLKElement* nPrvek);
    // Decodes the first record (nFirst) or the next one; 0 behind the last record.
    uint16_t DecodeNextRec(bool nFirst);
    TTOLKObject* SearchObject();
    TTOLKMem* SearchMem() { return SearchMemIndex(recIndex); }
    TTOLKMem* SearchMemIndex(int32_t nMemIndex);

    void ReadFromElement(uint32_t nMode);
    void WriteToElement(uint32_t nMode);
    // The same with records decoded before (what WriteToElement decodes from the text).
    void WriteToElement(const std::vector<TInitRecFields>& records, uint32_t nMode);

    void WriteToElementMem(bool ResizeEnabled);
    void WriteToElementObj();
    void WriteToElementPlaceName();
    void WriteToElementSubCh(TTOLKSubChannel::Head& aSubCh);
    void WriteToElementSubCh(TTOLKSubChannelCache& aSubCh);

    TTOLKElement* iPrvek = nullptr;
    TTOLKObject* iObject = nullptr;
    TTOLKMem* iMem = nullptr;
    int32_t decodeIndex = -1;

private:
    // bytes: the record's data and mask, its own or the decoded record's it was set from.
    void ApplyRecord(uint32_t nMode, TInitRecBytes bytes);
    void WriteToElementMem(bool ResizeEnabled, TInitRecBytes bytes);
    void WriteToElementObj(TInitRecBytes bytes);
    std::string SubChText() const;
    // Writes data bytes from firstData on to the name memory from address from, never beyond last.
    void DataToNames(size_t firstData, int32_t from, int32_t last);

    // Where the record decodeIndex ended, so that walking a long text stays linear.
    size_t nextRecPos_ = std::string::npos;
};
