#pragma once
#include <cstdint>
#include <string>

// A pseudo-terminal for tests: the master end stays here, the program opens the slave by
// its path as if it were a serial port. Reading and writing the master never block longer
// than the time-out given.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool Valid() const { return master_ >= 0; }
    const std::string& SlavePath() const { return slavePath_; }
    int MasterFd() const { return master_; }
    // Whether the program holds the slave open now (the master reports a hang-up while nobody does).
    bool SlaveOpen() const;

    // Writes all bytes to the program's side.
    bool Write(const std::string& bytes);
    // Reads what the program wrote, waiting at most `timeoutMs` for the first byte and
    // until `count` bytes came or the time ran out (0 = whatever arrived first).
    std::string Read(uint32_t timeoutMs, size_t count = 0);

private:
    int master_ = -1;
    std::string slavePath_;
};
