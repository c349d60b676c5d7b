#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

class TGatixElement;

// The value set of one received-data (type 18, 10 registers) or transmitted-data (type 19,
// 11 registers) object of the IP gateway, as its editor holds it: the words, their texts in
// hexadecimal and as signed numbers, the presets, and the move between the words and a
// register image. The editor's window lives in gui; this is what its columns mean.
//
// Transmitted data: word 0 is an index (low 4 bits), words 1..9 the values, word 10 the
// transmit flags (bit 0 always set, bit 1 the initial message).
class TTOLKWexaVariant {
public:
    static constexpr int32_t kWords = 11;

    explicit TTOLKWexaVariant(bool bTData);
    TTOLKWexaVariant(const TTOLKWexaVariant&) = delete;
    TTOLKWexaVariant& operator=(const TTOLKWexaVariant&) = delete;

    bool isTData;
    int32_t iValueType = 0;
    TGatixElement* iElm = nullptr;  // not owned; the page's object list keeps it
    std::array<uint16_t, kWords> iData{};

    // Binds a node (null unbinds); 1 when a node was bound, 0 for null or the node bound already.
    int32_t setGatixElement(TGatixElement* nElm);
    // The bound node's first data register; 0 when none.
    int32_t getFirstMBAddr() const;
    // Registers of the bound node's block: 10 for type 18, 11 for type 19, else (or without a
    // data address) 0.
    int32_t getMBCount() const;
    // The block from the image into the words (1); without a block all words become 0 (0).
    int32_t ImportRegData(std::span<const uint16_t> nModbusTemp);
    // The words into `out` at the first address (useFirstMBAddr) or at 0; 0 when there is no
    // block. Words that would land outside `out` are left out.
    int32_t ExportRegData(std::span<uint16_t> out, bool useFirstMBAddr) const;
    // Word 10 := (word 10 AND 3) OR 1; the number of registers to send.
    int32_t CreateTxData();

    // "#" + 4 hex digits (aHex) or the signed 16-bit number; empty outside the words.
    std::string GetValString(int32_t aIndex, bool aHex) const;
    // Parses and stores a word; 1 when stored, 0 when refused (the word stays). "#" or "$"
    // makes the text hexadecimal; a hex column refuses a text without it. Column 0 keeps the
    // low 4 bits, column 10 its bits 0 and 1 with bit 0 set.
    int32_t SetValByString(int32_t aIndex, bool aHex, const std::string& nValStr);
    // The initial-message box: word 10 := 3 ticked, 1 not.
    void SetInitMessage(bool ticked);
    bool InitMessage() const { return (iData[10] & 2) != 0; }

    // The column's name label ("Index ", "error ", "Value_3 ", "Transmit ", ...).
    std::string ColumnName(int32_t aIndex) const;

    struct Preset {
        const char* text;
        int32_t value;
    };
    // The preset combo's items with their values, the first one "no preset".
    static const std::array<Preset, 7>& Presets();
    // An item value: bit 4 puts its low 4 bits into word 0; 256..511 clears words 1..9;
    // 512..767 and 768..1023 load the test patterns. False for the first item (value 0).
    bool ApplyPreset(int32_t itemValue);
};
