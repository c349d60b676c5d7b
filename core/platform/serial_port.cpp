/*
 * Drives a Linux serial port through a non-blocking descriptor and lists the ports the system
 * offers. The constructor opens and claims the device, then sets the speed; speed and stop bit
 * changes both pass through ApplyLineSetup, which rebuilds the line settings from the stored
 * values. Reads return at once, writes wait briefly for room, and the queue and modem line queries
 * ask the driver directly. GetSerialPortList works apart from the class, from the entries in
 * sysfs.
 */
#include "core/platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// B0 marks an unsupported rate. To termios it means "hang up", so it must not reach the line
// setup, and SetBaudRate refuses it.
speed_t SpeedCode(uint32_t baud) {
    switch (baud) {
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B0;
    }
}

std::string NotAvailable(const std::string& device) { return "Port " + device + " není k dispozici"; }

}  // namespace

TSerial::TSerial(const std::string& device, uint32_t ABaudRate) : device_(device) {
    // O_NONBLOCK keeps open from waiting for a carrier signal and makes later reads and writes
    // return at once. O_NOCTTY keeps the port from becoming the program's controlling terminal.
    hCom = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (hCom < 0) throw TSerialException(NotAvailable(device));
    // Not shared: a second opener of the same port is refused, as on the original platform.
    // TIOCEXCL does not stop a privileged opener; the lock stops every opener that locks too
    // (a second copy of the program, a port scan), root included. Closing releases it.
    if (!::isatty(hCom) || ::ioctl(hCom, TIOCEXCL) != 0 || ::flock(hCom, LOCK_EX | LOCK_NB) != 0) {
        ::close(hCom);
        hCom = -1;
        throw TSerialException(NotAvailable(device));
    }
    // A constructor that throws gets no destructor call, so the descriptor has to be closed here
    // before the exception goes on.
    try {
        SetBaudRate(ABaudRate);
    } catch (...) {
        ::close(hCom);
        hCom = -1;
        throw;
    }
}

TSerial::~TSerial() {
    // Exclusive mode is given up while the descriptor is still valid, then closing drops the lock.
    if (hCom >= 0) {
        ::ioctl(hCom, TIOCNXCL);
        ::close(hCom);
    }
}

void TSerial::SetBaudRate(uint32_t baud) {
    // Checked before storing, so a refused rate leaves baudRate_ and the line as they were.
    if (SpeedCode(baud) == B0) throw TSerialException("Baud rate " + std::to_string(baud) + " not supported");
    baudRate_ = baud;
    ApplyLineSetup();
}

void TSerial::SetStopBits(uint8_t code) {
    // Only code 2 selects two stop bits in ApplyLineSetup. Other codes give one.
    iStopBits = code;
    ApplyLineSetup();
}

// Raw line: 8 data bits, no parity, the stored stop bits, no flow control, no translation
// of CR or NL, no echo, no special characters; reads return at once.
void TSerial::ApplyLineSetup() {
    termios tio{};
    // Starts from the current settings, so fields not touched below keep the driver's values.
    if (::tcgetattr(hCom, &tio) != 0) throw TSerialException(NotAvailable(device_));
    ::cfmakeraw(&tio);
    tio.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | IGNPAR | PARMRK | IGNBRK | BRKINT);
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS);
    // CLOCAL ignores the carrier line, so a device that does not drive it still works. CREAD
    // switches the receiver on.
    tio.c_cflag |= CS8 | CREAD | CLOCAL;
    if (iStopBits == 2) tio.c_cflag |= CSTOPB;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    const speed_t speed = SpeedCode(baudRate_);
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(hCom, TCSANOW, &tio) != 0) throw TSerialException(NotAvailable(device_));
}

// A failed query gives 0, the same as an empty queue. Lost can tell the two apart when the device
// has gone.
uint32_t TSerial::InQueue() const {
    int n = 0;
    if (::ioctl(hCom, FIONREAD, &n) != 0 || n < 0) return 0;
    return static_cast<uint32_t>(n);
}

bool TSerial::Lost() const {
    pollfd pfd{hCom, POLLIN, 0};
    // The zero time-out only samples the state. An interrupted call says nothing about the port
    // and is not counted as a loss.
    if (::poll(&pfd, 1, 0) < 0) return errno != EINTR;
    return (pfd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

uint32_t TSerial::OutQueue() const {
    int n = 0;
    if (::ioctl(hCom, TIOCOUTQ, &n) != 0 || n < 0) return 0;
    return static_cast<uint32_t>(n);
}

bool TSerial::SetModemLine(int line, bool on) {
    // TIOCMBIS and TIOCMBIC change only the bits given, so switching DTR leaves RTS alone.
    return ::ioctl(hCom, on ? TIOCMBIS : TIOCMBIC, &line) == 0;
}

bool TSerial::ModemLine(int line) const {
    int status = 0;
    // A failed query reads as "line off".
    if (::ioctl(hCom, TIOCMGET, &status) != 0) return false;
    return (status & line) != 0;
}

bool TSerial::SetDTR(bool on) { return SetModemLine(TIOCM_DTR, on); }
bool TSerial::SetRTS(bool on) { return SetModemLine(TIOCM_RTS, on); }
bool TSerial::CTS() const { return ModemLine(TIOCM_CTS); }
bool TSerial::DSR() const { return ModemLine(TIOCM_DSR); }
bool TSerial::RLSD() const { return ModemLine(TIOCM_CAR); }
bool TSerial::RING() const { return ModemLine(TIOCM_RNG); }

// False covers both "no byte waiting" and an error, and AByte then holds nothing new.
bool TSerial::ReadByte(uint8_t& AByte) {
    for (;;) {
        const ssize_t n = ::read(hCom, &AByte, 1);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
}

bool TSerial::WriteByte(uint8_t AByte) {
    using namespace std::chrono;
    // One deadline covers the whole call, so repeated waits or signals do not extend it.
    const auto deadline = steady_clock::now() + milliseconds(102);
    for (;;) {
        const ssize_t n = ::write(hCom, &AByte, 1);
        if (n == 1) return true;
        if (n < 0 && errno == EINTR) continue;
        // A full output buffer is the one error worth waiting on. Others end the call at once.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        // Rounded down to whole milliseconds, so less than 1 ms left counts as time up.
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0) return false;
        pollfd pfd{hCom, POLLOUT, 0};
        // A wait that times out returns 0 and loops back, which gives the write one last try
        // before the deadline check ends the call.
        if (::poll(&pfd, 1, static_cast<int>(left)) < 0 && errno != EINTR) return false;
    }
}

void TSerial::ClearInBuffer() { ::tcflush(hCom, TCIFLUSH); }
void TSerial::ClearOutBuffer() { ::tcflush(hCom, TCOFLUSH); }

namespace {

std::string ReadFirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// A legacy UART slot (serial8250 and alike) reports type 0 when no chip answered.
bool IsEmptyUartSlot(const fs::path& entry) {
    std::error_code ec;
    const fs::path typeFile = entry / "type";
    // An entry without a type file is not judged empty and stays in the list.
    if (!fs::exists(typeFile, ec)) return false;
    return ReadFirstLine(typeFile) == "0";
}

}  // namespace

// Gives entries such as "/dev/ttyS0 {serial8250}", the device path followed by its driver name. A
// caller must cut the text at the blank before opening the port.
int32_t GetSerialPortList(std::vector<std::string>& list, const std::string& sysClassTty) {
    std::error_code ec;
    fs::directory_iterator it(sysClassTty, ec);
    // When the folder cannot be opened, list keeps its former content although the result is 0.
    if (ec) return 0;
    std::vector<std::string> ports;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::path entry = it->path();
        const fs::path driverLink = entry / "device" / "driver";
        std::error_code linkEc;
        const fs::path driver = fs::read_symlink(driverLink, linkEc);
        // Virtual terminals have no driver link under device, so this leaves only entries backed
        // by a driver.
        if (linkEc || driver.empty()) continue;
        if (IsEmptyUartSlot(entry)) continue;
        ports.push_back("/dev/" + entry.filename().string() + " {" + driver.filename().string() + "}");
    }
    // The order is by text, not by number: ttyS10 comes before ttyS2.
    std::sort(ports.begin(), ports.end());
    list = std::move(ports);
    return static_cast<int32_t>(list.size());
}
