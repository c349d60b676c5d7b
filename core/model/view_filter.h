#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class IniFile;

// Which radio messages the message view shows: by interface configuration number, by
// message type under a mask and by device ID under a mask, with white and black lists.
// Part of it is kept in the settings file.
struct TTOLKFilter {
    // A settings file names at most this many pairs of each list; longer lengths are cut.
    static constexpr int32_t kMaxStoredPairs = 256;

    bool Enabled = false;
    uint8_t CFGI = 0;
    bool CFGI_Enabled = false;
    std::vector<uint8_t> MsgType;
    std::vector<uint8_t> MsgTypeMask;
    bool MsgType_Enabled = false;
    std::vector<int32_t> DevID;
    std::vector<int32_t> DevIDMask;
    bool DevID_Enabled = false;
    bool WhiteBlack_Enabled = false;
    std::string WhiteList;
    std::string BlackList;
    bool WhiteIniMsg = false;
    bool RefreshFilter = false;
    bool DestATSOHide = false;

    void Clear();
    int32_t LoadFromInitFile(const IniFile& IniSoubor, std::string_view aSection);
    int32_t SaveToInitFile(IniFile& IniSoubor, std::string_view aSection) const;
};
