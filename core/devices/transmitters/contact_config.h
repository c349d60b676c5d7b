#pragma once
#include <cstdint>
#include <span>
#include <string>

class TTOLKObject;

// What a repeat-period track bar shows for a configuration.
struct TTxPeriodTrack {
    int32_t Min = 11;
    int32_t Max = 117;
    int32_t Position = 117;
    std::string Hint;
    // With checkTXandREP: T and REP both set; else a send type above 0.
    bool Result = false;
};

// One input of the eight-input contact transmitter in decoded form: its configuration bytes
// 0..3 and 4..5, its last object state and the editing level of the dialogs, with every rule
// for changing them. Copied by value; the dialogs keep edited variants of it.
//
// Configuration bytes: 0 the object type ($41), 1 the flags (bit 0 DST, 1 SRC, 2 REP, 3 A,
// 4 T, 5 S, 6 r, 7 E), 2 the mode (bits 0-1), send type (2-3), event type (4-6) and NEG (7),
// 3 the repeat period (bits 0-6); 4..5 an extension word, 0 in the basic modes.
struct TTOLKContactConfig {
    static constexpr uint32_t kTxPeriodMask = 0x7F;
    static constexpr uint32_t kTxTypeMask = 0x300;
    static constexpr uint32_t kSTypeMask = 0xC00;
    static constexpr uint32_t kIcsTypeMask = 0x7000;
    static constexpr uint32_t kNeg = 0x8000;
    static constexpr uint32_t kShareDst = 0x10000;
    static constexpr uint32_t kShareSrc = 0x20000;
    static constexpr uint32_t kRepeatTx = 0x40000;
    static constexpr uint32_t kAck = 0x80000;
    static constexpr uint32_t kTxEn = 0x100000;
    static constexpr uint32_t kExists = 0x800000;
    // Event types from this one on keep the extension word; below it the word is 0.
    static constexpr int32_t kIcsWithExtension = 2;

    // Configuration bytes 0..3, most significant first, bit 31 cleared.
    uint32_t Cfg0123 = 0;
    // Configuration bytes 4..5, most significant first.
    int32_t Cfg45 = 0;
    // Object state bytes 0..3, most significant first; 0 = no state.
    uint32_t St0123 = 0;
    // Bit 0 advanced, bit 1 developer.
    int32_t CfgLevel = 0;

    // ---- loading and saving ----
    // With autoShareDst a pure share source is loaded from the next object instead (its pair's
    // configuration lives there).
    void LoadFromObject(const TTOLKObject* aObj, bool autoShareDst);
    // True when the object has a state.
    bool LoadStateFromObject(const TTOLKObject* aObj, bool aCfgLoad);
    // A setup engine's object block (byte 0 the length, bytes 1.. the configuration); true for
    // a pure share source.
    bool LoadFromShadowObjConfig(std::span<const uint8_t> ShadowConfig);
    // Writes flags, byte 2, period and the extension word into the block (never its length or
    // object type). Without convertToShareSrc: true when a pair destination is written or
    // dissolved; with it, a destination is first turned into its share source and false results.
    bool SaveToShadowObjConfig(std::span<uint8_t> ShadowConfig, bool convertToShareSrc);
    // A copy of srcConfig with one choice applied; its tag, or 0 when the choice is not available.
    int32_t CopyAndCreateTag(const TTOLKContactConfig& srcConfig, int32_t aTypeAndIndex);
    void InitByTag(int32_t aTag);
    void SetByTag(int32_t aTag);
    int32_t AsTag(bool exportCfg45Tag) const;
    bool IsEq(const TTOLKContactConfig& srcConfig, uint32_t aCheckMask) const;

    // ---- bits ----
    bool isSET(uint32_t bitMask) const { return (bitMask & Cfg0123) > 0; }
    // Neither touches the object type (bits 24-31).
    void setBit(uint32_t bitMask) { Cfg0123 |= bitMask & 0xFFFFFF; }
    void clearBit(uint32_t bitMask) { Cfg0123 &= ~(bitMask & 0xFFFFFF); }
    bool isTXEN() const { return isSET(kTxEn); }
    bool isACK() const { return isSET(kAck); }
    bool isREPEATTX() const { return isSET(kRepeatTx); }
    bool isSHAREDST() const { return isSET(kShareDst); }
    bool isSHARESRC() const { return isSET(kShareSrc); }
    bool isNEG() const { return isSET(kNeg); }

    // ---- fields ----
    int32_t TXTYPE() const { return static_cast<int32_t>((Cfg0123 & kTxTypeMask) >> 8); }
    int32_t STYPE() const { return static_cast<int32_t>((Cfg0123 & kSTypeMask) >> 10); }
    int32_t ICSTYPE() const { return static_cast<int32_t>((Cfg0123 & kIcsTypeMask) >> 12); }
    int32_t TXPERIOD() const { return static_cast<int32_t>(Cfg0123 & kTxPeriodMask); }
    void setTXPERIOD(int32_t n);
    void SetSTYPE(int32_t n);
    // A negative value changes nothing.
    void SetICSType(int32_t n);
    // Mode 0..3 with its start values; the same mode or another value changes nothing.
    void SetTxType(int32_t nTxType);
    // n is an InputTypeIndex (bit 0 NC, bit 1 button, bit 2 two inputs); true when the pairing
    // or the kind of input changed.
    bool SetInputType(int32_t nInputTypeIndex, bool ignoreNEG);

    // ---- derived ----
    bool ICSTypeIsBtn() const { return ICSTYPE() >= 6; }
    int32_t InputTypeIndex() const;
    int32_t InputTypeMode() const;
    // The event text index; -1 for an event type the mode has no text for.
    int32_t ICSTypeIndex(int32_t rqImgIndex = 0) const;
    bool isAdv() const { return CfgLevel > 0; }
    bool isDev() const { return CfgLevel > 1; }
    void SetCfgLevel(bool nAdvanceMode, bool nDevelop) { CfgLevel = (nAdvanceMode ? 1 : 0) + (nDevelop ? 2 : 0); }
    // True when only the advanced level can show the configuration; autoSetAdv then raises it.
    bool RequestAdvMode(bool autoSetAdv);

    // ---- state ----
    bool stIsActiveInput() const { return (St0123 & 0x10000) != 0; }
    // The contact's electrical level.
    bool stIsInputTrue() const { return (((St0123 >> 16) ^ (St0123 >> 15)) & 1) != 0; }
    int32_t stInputImgIndex() const;
    int32_t stObjState() const { return static_cast<int32_t>((St0123 >> 24) & 0x3F); }
    bool stObjActive() const;
    std::string stObjStateString() const;
    std::string stInputString() const;

    // ---- presentation ----
    // Blue-green-red colour of an input marker.
    uint32_t GetNAColor(bool aActive, int32_t nActiveMode) const;
    TTxPeriodTrack TxPeriodToTrackBar(bool checkTXandREP) const;
    std::string GetTxPeriodString(int32_t aMode = 0) const;
    std::string GetDbgString(int32_t aType = 0) const;
    // Every caption, hint and description of the family's dialogs, from the program's language
    // document: aType selects a group (its low four bits an input index), nSubType the variant.
    std::string GetString(int32_t aType, int32_t nSubType) const;
};
