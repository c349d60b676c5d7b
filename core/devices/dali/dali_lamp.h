#pragma once
#include <array>
#include <cstdint>
#include <string>

class TTOLKElement;

// Bits of a lamp's Values word (one word per DALI query or command opcode).
inline constexpr int32_t kDaliValValid = 0x10000;     // valid answer, or loaded from the cache
inline constexpr int32_t kDaliValNoAnswer = 0x20000;  // the gear sent no answer
inline constexpr int32_t kDaliValFailed = 0x40000;    // collision or bus error
inline constexpr int32_t kDaliValReadRq = 0x100000;
inline constexpr int32_t kDaliValWriteRq = 0x200000;

// Slot indexes: 0..63 short addresses, 64..79 groups, 80 broadcast.
inline constexpr int32_t kDaliLampGroup0 = 64;
inline constexpr int32_t kDaliLampBroadcast = 80;
inline constexpr int32_t kDaliLampCount = 81;

// What is known about one DALI addressing slot behind a gateway. Lamps are chained by
// PrevLamp/NextLamp and are neither copied nor moved, so the links stay valid.
class TDaliLamp {
public:
    explicit TDaliLamp(TDaliLamp* nPrevLamp);
    ~TDaliLamp();
    TDaliLamp(const TDaliLamp&) = delete;
    TDaliLamp& operator=(const TDaliLamp&) = delete;

    void clear();
    void LampReset();
    static int32_t Groups2Index(uint32_t grMask, bool FirstIndex);
    void LampDataMove(TDaliLamp* dstLamp, bool moveName, bool withGroups, bool clearSource);
    uint32_t MB2CGC2Groups() const;
    uint16_t MB2CGCNewData() const;
    void MB2Sync(uint16_t nMB2CGConfig, bool deviceHasMB2);

    void ScanStarted();
    void ScanPresent();
    void ScanGroups(int32_t GrMask0700, int32_t GrMask1508);
    void ScanFin();
    int32_t StateAnalyse(bool wrNewState);
    int32_t State() const;

    uint8_t GetActiveShortAddress() const;
    int32_t GetDeviceType() const;
    uint16_t GetGroups(bool aRead) const;
    void GetName(bool withAddr, bool defName, std::string& text) const;
    void SetName(const std::string& nName);
    void GetHintString(int32_t aMode, const std::string& separator, std::string& text) const;

    // The slot's entry in the element's keyed value store; -1 when there is none.
    int32_t LoadDataFromElement(TTOLKElement* element);
    // Sets the entry (0) or deletes it for a free slot (-1).
    int32_t SaveDataToElement(TTOLKElement* element) const;
    int32_t CacheKey() const { return -index - 100; }

    // Hint and grid texts of a ConfigState (empty beyond 0..7).
    static std::string StateHintText(int32_t aConfigState);
    static std::string StateGridText(int32_t aConfigState);

    bool OldShortAddrValid() const { return (OldShortAddr & 0x81) == 1; }

    TDaliLamp* NextLamp = nullptr;
    TDaliLamp* PrevLamp = nullptr;
    int32_t index = 0;
    uint8_t ShortAddr = 0;
    uint8_t OldShortAddr = 0;
    bool LockShort = false;
    uint8_t ConfigState = 0;
    int32_t BWDCollCount = 0;
    bool NewLamp = false;
    uint32_t GroupsRead = 0;
    uint32_t Groups = 0;
    bool ACHasMB2 = false;
    uint16_t MB2CGConfig = 0;
    std::string Name;
    std::array<int32_t, 256> Values{};

private:
    bool IsShortSlot() const { return index >= 0 && index < kDaliLampGroup0; }
    void DefaultGroups();
    std::string CacheText() const;
    void ReadCacheText(const std::string& text);
};
