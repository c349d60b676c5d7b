#pragma once
#include <string>
#include <unordered_set>

struct TTOLKFilter;
struct TTOLKMessage;

// Whether an earlier message of the log (by the list's order) is a repeated copy of this one:
// the same device, type, byte 2 and counters, and the same message bytes.
bool LogIsRepeatedCopyWalk(const TTOLKMessage& msg);

// The same answer as the walk back, from a set of the messages already seen. Messages must be
// asked in the log's order; a message whose predecessor is not the last one seen makes the index
// read the log again up to it (after a clear, a load or a rebuild from the start). The owner
// clears it whenever the log is emptied or replaced.
class TLogRepeatIndex {
public:
    bool IsRepeatedCopy(const TTOLKMessage& msg);
    void Clear();

private:
    static std::string Key(const TTOLKMessage& msg);
    void Resync(const TTOLKMessage& msg);

    std::unordered_set<std::string> seen_;
    const TTOLKMessage* last_ = nullptr;
};

// The message log view's four tests on the program-wide view filter, in order: the transceiver
// configuration index of management messages, repeated copies (through the index, or by walking
// back when it is null), the message type under its masks, the device ID under its masks.
bool LogFilterPass(const TTOLKFilter& filter, const TTOLKMessage& msg, TLogRepeatIndex* index);
