#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/devices/datanode/datix_test_cmds.h"
#include "core/setup/typed_value.h"

class TTOLKElement;
class TTOLKObject;

// The working part of the data node's test page: it finds the objects the commands go to,
// puts the commands into their buffers for the session kernel, and runs the steps of the
// page's 200 ms state timer (the ready counter, the read-all run and the re-read after a
// write). Nothing is queued while offline, and no command is written over an unfinished one.
class TDatixTestControl {
public:
    // The all-values panel's Tag: 0 idle, 100 a run asked for, 101 and up the run under way.
    static constexpr int32_t kReadAllStart = 100;

    explicit TDatixTestControl(TTOLKElement& element) : element_(element) {}

    // The first data channel in the object list; relay n (1, 2 ...) in list order.
    TTOLKObject* DataObject() const;
    TTOLKObject* Relay(int32_t n) const;
    int32_t RelayCount() const;
    // The device is reachable: its service connection is not logging in, out or connecting.
    bool Ready() const;

    // Commands; each is false when nothing was queued (offline, no such object, a command of
    // that object unfinished, nothing to send).
    bool SwitchRelay(int32_t n, bool on);
    // A state read of every relay.
    bool ReadRelays();
    // A state read of the data channel (its statistics).
    bool ReadDataState();
    bool ReadVariable(int32_t varIndex);
    // Clears the reply image and asks for a read of the variable once the write is done.
    bool WriteVariable(int32_t varIndex, int32_t varType, std::span<const uint8_t> value);
    // A template (1 to 999) with its delay, count and repeat, or a frame (1000 and up) of the
    // message list; a frame clears the reply image. Frames of 2000 and up only from firmware 0x0112.
    bool Send(int32_t msgValue, uint8_t delay, uint8_t count, uint8_t repeat, std::span<const uint8_t> frame,
              bool isFw0112);
    // What the page's typed fields hold for Send and Write, taken as DatixTakeFrameText and
    // DatixTakeNewValueText take them: the frame of a message item value of 1000 and up (odd
    // values typed in hex, even ones as a text), the new value of a variable of the type.
    TTypedOutcome TakeFrame(int32_t msgValue, const std::string& text);
    TTypedOutcome TakeNewValue(int32_t varType, const std::string& text);
    bool ResetCounters();
    bool StopSending();
    bool Flush();

    void StartReadAll();
    void StopReadAll() { ReadAllTag = 0; }
    bool ReadAllRunning() const { return ReadAllTag > kReadAllStart; }

    // What one tick did, for the page to show.
    struct Tick {
        bool Ready = false;
        // The command buttons may be pressed (ready, and no read-all read issued this tick).
        bool Enabled = false;
        bool StopVisible = false;
        // The all-values rows are blanked: a run starts.
        bool BlankRows = false;
        // The row (1-based, = the variable number) the run selected and read this tick; 0 none.
        int32_t ReadRow = 0;
        // The re-read after a write was issued for the selected variable.
        bool ReadAfterWrite = false;
    };
    // One tick: the re-read after a write (when the buttons were enabled), then, online, the
    // ready counter and the read-all run. `selectedVar` is the variable of the index list;
    // `rowTypes` the types of the all-values rows (variable 1 first; 0 for one without type).
    Tick Step(int32_t selectedVar, const std::vector<int32_t>& rowTypes);

    bool Online = false;
    std::vector<uint8_t> Frame;
    std::vector<uint8_t> NewValue;
    int32_t ReadAllTag = 0;
    int32_t BtReadEnCounter = 0;
    bool ReadValueState = false;

private:
    bool PutData(TDatixCmd cmd);
    // Asks every object of a type for its state.
    bool ReadAllOfType(int32_t objType);

    TTOLKElement& element_;
    bool enabled_ = false;
};
