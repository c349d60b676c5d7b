#pragma once
#include <array>
#include <cstdint>
#include <optional>

class TTOLKObject;

// Object types of the data node.
inline constexpr int32_t kDatixObjRelay = 1;
inline constexpr int32_t kDatixObjData = 24;    // the serial data channel, 15 or 16 configuration bytes
inline constexpr int32_t kDatixObjDataTx = 25;  // a data transmit channel, 8 configuration bytes

// Radio transmit source (byte 6): none, a variable 1..127, or transmit template n as 128 + n.
inline constexpr int32_t kDatixTxSourceNone = 0;
inline constexpr int32_t kDatixTxSourceTemplate = 128;

// Protocol identifiers (byte 14): custom settings, the factory protocol, and the lock bit.
inline constexpr int32_t kDatixProtocolCustom = 0;
inline constexpr int32_t kDatixProtocolFactory = 128;
inline constexpr uint8_t kDatixProtocolLocked = 0x80;

// The configuration bytes of a data object (data channel or data transmit channel), as the
// setup dialog keeps them: the stored length and up to 30 bytes. Bytes 0 to 7 have one
// layout in both objects; bytes 2 to 5 and 8 to 14 are the serial settings of the data
// channel. Every accessor changes only its own bits: bits the program does not use stay
// as read. Bytes past the array read as 0 and are not written.
class TDatixObjCfg {
public:
    static constexpr int32_t kMaxBytes = 30;

    int32_t Length = 0;
    std::array<uint8_t, kMaxBytes> Bytes{};

    // The object's bytes (at most 30) and its stored length.
    static TDatixObjCfg FromObject(const TTOLKObject& obj);
    // Writes as many bytes as the object has (at most 30) and marks its configuration changed.
    void StoreTo(TTOLKObject& obj) const;

    uint8_t Byte(int32_t index) const;
    void SetByte(int32_t index, uint8_t value);

    // Byte 1: radio transmit on needs bits 7 and 4; switching on sets both, off clears bit 4 only.
    bool TxOn() const;
    void SetTxOn(bool on);
    bool TxAck() const { return Bits(1, 3, 1) != 0; }
    void SetTxAck(bool on) { SetBits(1, 3, 1, on); }
    bool TxRepeat() const { return Bits(1, 2, 1) != 0; }
    void SetTxRepeat(bool on) { SetBits(1, 2, 1, on); }
    // Byte 1 bits 0-1 = 2: the handshake field selects a driver-enable mode.
    bool DriverEnableMode() const { return Bits(1, 0, 2) == 2; }

    // Byte 2: baud rate index, stop bits (0 one, 1 half, 2 two, 3 one and a half), parity.
    int32_t BaudIndex() const { return Bits(2, 4, 4); }
    void SetBaudIndex(int32_t index) { SetBits(2, 4, 4, index); }
    int32_t StopBits() const { return Bits(2, 2, 2); }
    void SetStopBits(int32_t code) { SetBits(2, 2, 2, code); }
    bool ParityOn() const { return Bits(2, 1, 1) != 0; }
    void SetParityOn(bool on) { SetBits(2, 1, 1, on); }
    bool ParityOdd() const { return Bits(2, 0, 1) != 0; }
    void SetParityOdd(bool odd) { SetBits(2, 0, 1, odd); }

    // Byte 3: delimiter modes, bit order, nine-bit word, handshake.
    int32_t StartDelim() const { return Bits(3, 6, 2); }
    void SetStartDelim(int32_t mode) { SetBits(3, 6, 2, mode); }
    int32_t EndDelim() const { return Bits(3, 4, 2); }
    void SetEndDelim(int32_t mode) { SetBits(3, 4, 2, mode); }
    bool BitReverse() const { return Bits(3, 3, 1) != 0; }
    void SetBitReverse(bool on) { SetBits(3, 3, 1, on); }
    bool NineBit() const { return Bits(3, 2, 1) != 0; }
    void SetNineBit(bool on) { SetBits(3, 2, 1, on); }
    int32_t HandShake() const { return Bits(3, 0, 2); }
    void SetHandShake(int32_t mode) { SetBits(3, 0, 2, mode); }
    // Data bits: 8 with parity needs the nine-bit word, parity alone leaves 7.
    int32_t DataBits() const { return ParityOn() && !NineBit() ? 7 : 8; }
    // The word format as one value: parity on (2) OR nine-bit word (4); 0 is 8 data bits,
    // 2 seven data bits and parity, 6 eight data bits and parity.
    int32_t WordFormat() const { return (ParityOn() ? 2 : 0) | (NineBit() ? 4 : 0); }
    void SetWordFormat(int32_t format);

    // Byte 4: receive idle time index, transmit break index.
    int32_t IdleIndex() const { return Bits(4, 0, 4); }
    void SetIdleIndex(int32_t index) { SetBits(4, 0, 4, index); }
    int32_t TxBreakIndex() const { return Bits(4, 4, 4); }
    void SetTxBreakIndex(int32_t index) { SetBits(4, 4, 4, index); }

    // Byte 5: check sum type (0 none, 1 sum, 2 sum with XOR, 3 CRC, 4 CRC with XOR,
    // 5 CRC with swapped bytes), little-endian values, check sum as hex text, 16-bit check sum.
    int32_t CrcType() const { return Bits(5, 0, 4); }
    void SetCrcType(int32_t type) { SetBits(5, 0, 4, type); }
    bool LittleEndian() const { return Bits(5, 4, 1) != 0; }
    void SetLittleEndian(bool on) { SetBits(5, 4, 1, on); }
    bool CrcHex() const { return Bits(5, 5, 1) != 0; }
    void SetCrcHex(bool on) { SetBits(5, 5, 1, on); }
    bool Crc16() const { return Bits(5, 6, 1) != 0; }
    void SetCrc16(bool on) { SetBits(5, 6, 1, on); }

    // Byte 6: radio transmit source; the variable (1..127) or template (1..127) it names, else 0.
    int32_t TxSource() const { return Byte(6); }
    void SetTxSource(int32_t source) { SetByte(6, static_cast<uint8_t>(source)); }
    int32_t TxSourceVariable() const;
    int32_t TxSourceTemplate() const;

    // Byte 7: transmit spacing index, cut the data to the radio message, fast repeat,
    // radio message type selection 0 to 3.
    int32_t TxSpacing() const { return Bits(7, 0, 4); }
    void SetTxSpacing(int32_t index) { SetBits(7, 0, 4, index); }
    bool TxCut() const { return Bits(7, 4, 1) != 0; }
    void SetTxCut(bool on) { SetBits(7, 4, 1, on); }
    bool FastRepeat() const { return Bits(7, 5, 1) != 0; }
    void SetFastRepeat(bool on) { SetBits(7, 5, 1, on); }
    int32_t MsgTypeSel() const { return Bits(7, 6, 2); }
    void SetMsgTypeSel(int32_t selection) { SetBits(7, 6, 2, selection); }

    // Bytes 8 and 9: start and end character.
    uint8_t StartChar() const { return Byte(8); }
    void SetStartChar(uint8_t c) { SetByte(8, c); }
    uint8_t EndChar() const { return Byte(9); }
    void SetEndChar(uint8_t c) { SetByte(9, c); }

    // Bytes 10-11 and 12-13: check sum polynomial and initial value, high byte first; with
    // an 8-bit check sum only the low byte counts and only it is written.
    int32_t CrcPolynom() const { return CrcWord(10); }
    void SetCrcPolynom(int32_t value) { SetCrcWord(10, value); }
    int32_t CrcInit() const { return CrcWord(12); }
    void SetCrcInit(int32_t value) { SetCrcWord(12, value); }

    // Byte 14: protocol identifier; bit 7 locks the serial settings.
    int32_t Protocol() const { return Byte(14); }
    void SetProtocol(int32_t protocol) { SetByte(14, static_cast<uint8_t>(protocol)); }
    bool Locked() const { return (Byte(14) & kDatixProtocolLocked) != 0; }
    void Unlock() { SetBits(14, 7, 1, 0); }

private:
    int32_t Bits(int32_t index, int32_t shift, int32_t width) const;
    void SetBits(int32_t index, int32_t shift, int32_t width, int32_t value);
    int32_t CrcWord(int32_t highIndex) const;
    void SetCrcWord(int32_t highIndex, int32_t value);
};

// Serial value tables, indexed by the 4-bit fields of bytes 2 and 4.
inline constexpr std::array<int32_t, 16> kDatixBaudRates = {1200,  2400,   4800,   9600,   14400,  19200,
                                                             28800, 38400,  57600,  115200, 128000, 153600,
                                                             230400, 256000, 0,     0};
// Only the first eleven baud rates are offered for selection.
inline constexpr int32_t kDatixBaudChoices = 11;
// Receive idle time: up to 5000 in bit times, above in microseconds.
inline constexpr std::array<int32_t, 16> kDatixIdleTimes = {1,   8,    10,    20,    30,    40,     60,     80,
                                                             100, 200,  500,   1000,  10000, 50000,  100000, 500000};
// Transmit break: up to 5000 in percent of the receive idle time, above in microseconds.
inline constexpr std::array<int32_t, 16> kDatixTxBreaks = {0,   25,   50,    75,    100,   105,    110,    120,
                                                            150, 200,  500,   1000,  10000, 50000,  100000, 500000};
inline constexpr int32_t kDatixRelativeTimeMax = 5000;

// Microseconds of one bit at a baud rate (1000 for a rate of 0).
double DatixBitTimeUs(int32_t baudRate);
// The receive idle time of a table index at a baud rate, in microseconds.
double DatixIdleTimeUs(int32_t idleIndex, int32_t baudRate);
// The transmit break of a table index after an idle time, in microseconds.
double DatixTxBreakUs(int32_t breakIndex, double idleTimeUs);

// Bytes 0 to 13 of the data channel for the protocol presets 128, 129 and 130.
inline constexpr int32_t kDatixPresetBytes = 14;
std::optional<std::array<uint8_t, kDatixPresetBytes>> DatixProtocolPreset(int32_t preset);
// Writes a preset's bytes 0 to 13 (the length and the bytes after them stay); false for
// an unknown preset, which writes nothing.
bool DatixApplyProtocolPreset(TDatixObjCfg& cfg, int32_t preset);
