#pragma once
#include <cstdint>
#include <string>

class LanguageDocument;
class TDatixSetupState;

// The radio transmit setting of one data object of the serial data node, packed into one
// word from its configuration bytes 1, 6 and 7, with the texts the transmit setup page and
// the transmit editor show. It works on a block of the setup state; nothing reaches the
// block before SaveToConfig.
//
// txSetup bits: 0-7 source (byte 6: 0 none, 1..127 variable, 128 + n template n), 8-11
// spacing index, 12 cut the data, 13 fast repeat, 14-15 message type selection (byte 7),
// 26 repeat, 27 acknowledged, 28 and 31 transmit on (byte 1 bits 2, 3, 4 and 7).
class TDATIXTXCFG {
public:
    static constexpr uint32_t kAllBits = 0xFFFFFFFFu;
    static constexpr uint32_t kSourceMask = 0xFF;
    static constexpr uint32_t kSpacingMask = 0xF00;
    static constexpr uint32_t kSelectionMask = 0xC000;
    static constexpr int32_t kSelectionShift = 14;
    static constexpr int32_t kBitCut = 12;
    static constexpr int32_t kBitFastRepeat = 13;
    static constexpr int32_t kBitRepeat = 26;
    static constexpr int32_t kBitAck = 27;
    static constexpr int32_t kBitTxOn = 28;
    static constexpr int32_t kBitTxOn2 = 31;
    static constexpr uint32_t kTxOnBits = 0x90000000u;
    // The source type of a template source.
    static constexpr int32_t kTemplateVarType = 20;
    static constexpr int32_t kSpacingSteps = 16;

    // Tags of the transmit editor's controls that edClick acts on.
    enum Tag : int32_t {
        tagVarButton = 30,
        tagMsgButton = 31,
        tagVarList = 32,
        tagMsgList = 33,
        tagSel0 = 41,
        tagSel1 = 42,
        tagSel2 = 43,
        tagSel3 = 44,
        tagAck = 61,
        tagRepeat = 62,
        tagRepeat10x = 63,
        tagSpacing = 66,
        tagCut = 68,
    };

    // Loads block nTxIndex (none when it is negative). `lng` null: the program's language.
    TDATIXTXCFG(TDatixSetupState& form, int32_t nTxIndex, const LanguageDocument* lng = nullptr);

    void LoadFromConfig(int32_t nTxIndex);
    // Writes the setting back into its block; each byte only when it differs, and any
    // difference sets ChangeObjDATA. Byte 1 keeps its bits 0, 1, 5 and 6.
    void SaveToConfig();

    bool TxEnabled() const { return (txSetup & kTxOnBits) == kTxOnBits; }
    bool IsEnabled(int32_t bitIndex) const;
    int32_t ValID() const { return static_cast<int32_t>(txSetup & kSourceMask); }
    void SetValID(int32_t nValID);
    int32_t Selection() const { return static_cast<int32_t>((txSetup & kSelectionMask) >> kSelectionShift); }
    int32_t SpacingIndex() const { return static_cast<int32_t>((txSetup & kSpacingMask) >> 8); }
    bool TemplateSource() const { return (txSetup & 0x80) != 0; }

    // Takes the bits under the mask; the texts are rebuilt when that changed anything.
    void SetTxSetup(uint32_t nTxSetup, uint32_t nMask);
    void SetInvBitSetup(int32_t bitIndex);

    // Message types: 5 AV0, 6 AV1, 9 DATA, 14 VAR; -1 when nothing is sent.
    int32_t MsgType() const;
    int32_t MsgTypeByMsg() const;
    int32_t MsgTypeByVar() const;
    // cfgMsgType below 0: the current selection; with bExt the selection bits stay in the result.
    int32_t GetMsgTypeByVarType(int32_t cfgMsgType, bool bExt) const;
    // aMsgType below 0: MsgType with the current selection bits.
    std::string GetMsgTypeString(int32_t aMsgType, bool bAdvance) const;
    // The spacing text of an index (below 0: this setting's own), tenfold with mul10.
    std::string GetTxTimeString(int32_t aIndex, bool mul10) const;
    std::string GetConfigString() const;
    void UpdateTexts();

    // The editor's action for a control Tag; `value` is the chosen list item's value (32,
    // 33) or the slider's position (66).
    void edClick(int32_t aTag, int32_t value = 0);
    // Whether the editor offers the button of a selection 0..3.
    bool SelectionButtonVisible(int32_t selection, bool developMode) const;
    // The cut button (firmware 0x0112, a data or variant message) and the tenfold repeat
    // spacing button (firmware 0x0112 with repeat on).
    bool CutButtonVisible() const { return IsFw0112 && MsgType() > 6; }
    bool Repeat10xButtonVisible() const { return IsFw0112 && IsEnabled(kBitRepeat); }

    TDatixSetupState& dsf;
    const LanguageDocument* Lng = nullptr;
    bool IsFw0112 = false;
    int32_t txIndex = -1;
    uint32_t txSetup = 0;
    int32_t varType = 0;
    std::string varName;
    std::string varLabel;
    std::string txMsgType;
    std::string txHint;
    std::string txParam;
};

// The spacing texts of an index 0..15, plain or tenfold; "?" outside.
std::string DatixTxTimeString(int32_t index, bool mul10);
