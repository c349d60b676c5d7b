#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Raised when a serial port cannot be opened or set up.
class TSerialException : public std::runtime_error {
public:
    explicit TSerialException(const std::string& message) : std::runtime_error(message) {}
};

// A serial port on a tty device (a real port, a USB adapter or a pseudo-terminal), opened
// exclusively for reading and writing, raw (no line editing, no character translation), 8
// data bits, no parity, no flow control. Reading never blocks; writing waits at most
// 100 ms plus 2 ms per byte.
class TSerial {
public:
    // Opens `device` at `ABaudRate` with one stop bit; throws TSerialException with
    // "Port " + device + " není k dispozici" when the device cannot be opened.
    TSerial(const std::string& device, uint32_t ABaudRate);
    ~TSerial();
    TSerial(const TSerial&) = delete;
    TSerial& operator=(const TSerial&) = delete;

    const std::string& Device() const { return device_; }
    int Handle() const { return hCom; }

    // Baud rate; setting it re-applies the whole raw line setup. Rates the platform does
    // not know throw TSerialException.
    uint32_t BaudRate() const { return baudRate_; }
    void SetBaudRate(uint32_t baud);
    // Stop-bit code: 0 one stop bit, 2 two stop bits; re-applies the baud rate.
    void SetStopBits(uint8_t code);
    uint8_t StopBits() const { return iStopBits; }

    // Bytes waiting in the receive and transmit queues (0 when unknown).
    uint32_t InQueue() const;
    // True when the device is gone (a USB adapter pulled out, the other end of a pseudo-terminal
    // closed): the line hangs up or reports an error.
    bool Lost() const;
    uint32_t OutQueue() const;

    // Modem lines. Devices without them (a pseudo-terminal) ignore the outputs and read 0;
    // the setters tell whether the line was set.
    bool SetDTR(bool on);
    bool SetRTS(bool on);
    bool CTS() const;
    bool DSR() const;
    bool RLSD() const;
    bool RING() const;

    // One byte; false when none was read or written.
    bool ReadByte(uint8_t& AByte);
    bool WriteByte(uint8_t AByte);

    void ClearInBuffer();
    void ClearOutBuffer();

private:
    void ApplyLineSetup();
    bool SetModemLine(int line, bool on);
    bool ModemLine(int line) const;

    std::string device_;
    int hCom = -1;
    uint8_t iStopBits = 0;
    uint32_t baudRate_ = 0;
};

// The tty devices of the machine that have a real driver, one entry per device:
// "/dev/" + name + " {" + driver + "}", sorted; `sysClassTty` is the folder that lists
// them (/sys/class/tty on Linux). Legacy UART slots that the kernel found no chip behind
// are left out. Returns the number of entries; `list` is left as it was when the folder
// cannot be read.
int32_t GetSerialPortList(std::vector<std::string>& list,
                          const std::string& sysClassTty = "/sys/class/tty");
