#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "core/devices/transmitters/tanalog_calibration.h"
#include "core/devices/transmitters/tanalog_meas_setup.h"

class IPumpPort;
struct TTAnalogRefType;

// Service-memory blocks to read after a command, as a bit set (bit b = block b).
inline constexpr int32_t kTAnalogBlocksRawControl = 65537;  // 0 and 16
inline constexpr int32_t kTAnalogBlocksMeasured = 2031617;  // 0 and 16-20
inline constexpr int32_t kTAnalogBlocksAll = 18809601;      // 0, 8, 9, 16-20 and 24
inline constexpr int32_t kTAnalogBlocksControl = 65536;     // 16
inline constexpr int32_t kTAnalogBlocksNone = 0;

// States of the service protocol besides those of the reference types (each type's start
// state and the three after it).
enum TTAnalogProtocolState : int32_t {
    apsIdle = 0,
    apsReadDone = 17,
    apsReadAll = 32,
    apsWriteLow = 21760,   // C0-C3 into block 8
    apsWriteHigh = 21761,  // C4-C7 into block 9
};

// What the reference panel of the calibration tool shows.
struct TTAnalogRefPanel {
    int32_t Type = -1;  // -1 closed; 0 the types to choose from; else the point kind
    int32_t Stage = 0;  // the instruction shown
    bool ValuesShown = false;
    // The reference edits hold no number within their ranges (shown red).
    bool RefInvalid = false;
    bool Ref2Invalid = false;
};

// The service protocol of one analog input channel: a state machine, stepped every 100 ms,
// that reads and writes the channel's service memory through raw object commands. It meets
// the session kernel only in the object's CMD, MemSlaveIndex, MemStateState and
// MemSlaveData: it puts a command in and says which blocks to read after its reply; the
// kernel sends it, stores the returned blocks and sets the state to 8 when all is done.
// It configures a measurement for a reference, waits for the device to lock it, takes
// reference points into the calibration and writes the new coefficients.
class TTAnalogServiceProtocol {
public:
    static constexpr int32_t kTickMs = 100;
    // Closing waits at most this long for the device to take the release.
    static constexpr uint32_t kReleaseWaitMs = 4000;

    explicit TTAnalogServiceProtocol(TTAnalogCalibration& calibration) : Cal(calibration) {}

    // Shown: the service memory made 256 bytes, the stored points loaded, everything read first.
    void Begin();
    // One timer tick: the new set worked out again and, when the object has nothing
    // pending, one step of the protocol.
    void Tick();

    // The byte pairs of a hexadecimal text (unreadable pairs 0) as the object's command;
    // an empty text reads, then with a negative set blocks 0 and 16. A set of 0 or more says
    // which blocks to read after the reply. With reset, Tag starts again.
    void SendSlaveCmd(std::string_view hex, int32_t blockSet, bool reset);
    // LastRAWData from the words at offsets 0, 2, 4 and 6; false (nothing taken) when the
    // service memory is shorter.
    bool ReadRawBlock();

    // Type buttons: the reference of that kind is configured.
    void ChooseReference(int32_t kind);
    // Add: the panel offers the types.
    void ShowTypeChoice();
    // Cancel: back to idle, the panel closed.
    void CancelReference();
    // Insert: the point is taken when the references are valid. 0 when moving on, 1 or 2 when
    // the first or second reference edit is invalid, -1 when no reference is being measured.
    int32_t InsertReference();
    // Read from device: everything read again.
    void ReadFromDevice();
    // Write to device: C0-C3, then C4-C7, then everything read back. Refused (false, with the
    // reason in Message) while either coefficient block of the service memory is all zero:
    // never read (or only in part), or a blank device; the write would put zeros over the
    // device's calibration.
    bool WriteToDevice();
    bool CoefficientsKnown() const;
    // The measurement group's Write: its command is sent at the next idle tick.
    void WriteMeasSetup();
    // A lost session or an open device menu is cleared so the kernel logs in again.
    void ResetLostSession();
    // The object has nothing pending.
    bool Idle() const;
    // The release command: the measurement control back to 0 (START and LOCK off), the rest of
    // the setup as the memory holds it.
    void Release();
    // Closing: waits for what is pending, sends the release, waits for it (together at most
    // kReleaseWaitMs, pumping the program) and clears the command. True when the device took it.
    bool Close(IPumpPort& pump);

    TTAnalogCalibration& Cal;
    int32_t AState = apsIdle;
    // Milliseconds since the last command that reset it.
    int32_t Tag = 0;
    // A measurement setup command waiting to be sent (hexadecimal text).
    std::string MEASCmdString;
    bool MEASWaitToDataReady = false;
    bool MEASWaitToReadData = false;
    TTAnalogRaw LastRAWData{};
    TTAnalogMeasSetup Meas;
    // "Repeat read": the readings are read every 2 s while idle.
    bool RepeatRead = false;
    // The reference edits as typed.
    std::string RefText;
    std::string RefText2;
    TTAnalogRefPanel Panel;
    // Why the last write was refused.
    std::string Message;

private:
    void Step();
    void StepReference(const TTAnalogRefType& type);
    void Configure(const TTAnalogRefType& type);
    void AwaitLock(const TTAnalogRefType& type);
    void StorePoint(const TTAnalogRefType& type);
    void ReadReferences(const TTAnalogRefType& type);
    void WriteCoefficients(size_t first, uint8_t blockAddress);
    bool WaitIdle(IPumpPort& pump, uint32_t& waited);
};
