#pragma once
#include <cstdint>
#include <string>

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
    void ApplyRecord(uint32_t nMode);
    std::string SubChText() const;
    // Writes data bytes from firstData on to the name memory from address from, never beyond last.
    void DataToNames(size_t firstData, int32_t from, int32_t last);

    // Where the record decodeIndex ended, so that walking a long text stays linear.
    size_t nextRecPos_ = std::string::npos;
};
