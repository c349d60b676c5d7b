#pragma once
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

// One end of a byte line as a simulated peer sees it; a pseudo-terminal or a socket can
// stand behind it as well as the in-memory channel.
class ByteLink {
public:
    virtual ~ByteLink() = default;
    virtual void Write(std::string_view bytes) = 0;
    // Takes up to `max` waiting bytes (all of them for 0); empty when none waits.
    virtual std::string Read(size_t max = 0) = 0;
};

// A two-way in-memory byte line between the program's transport and a simulated peer.
// Either end may be used from any thread.
class ByteChannel {
public:
    class End final : public ByteLink {
    public:
        void Write(std::string_view bytes) override;
        std::string Read(size_t max = 0) override;
        // Takes one byte; false when none waits.
        bool ReadByte(char& byte);
        size_t Available() const;

    private:
        friend class ByteChannel;
        End(ByteChannel& channel, bool programSide) : channel_(channel), programSide_(programSide) {}
        ByteChannel& channel_;
        bool programSide_;
    };

    ByteChannel() : program_(*this, true), peer_(*this, false) {}
    ByteChannel(const ByteChannel&) = delete;
    ByteChannel& operator=(const ByteChannel&) = delete;

    End& ProgramEnd() { return program_; }
    End& PeerEnd() { return peer_; }

    // Whether the program side can connect (false stands for a missing device).
    void SetAvailable(bool available);
    bool Available() const;
    // Drops everything in flight in both directions.
    void Clear();

private:
    struct Queue {
        std::deque<char> bytes;
    };
    Queue& Incoming(bool programSide) { return programSide ? toProgram_ : toPeer_; }
    Queue& Outgoing(bool programSide) { return programSide ? toPeer_ : toProgram_; }

    mutable std::mutex mutex_;
    Queue toProgram_;
    Queue toPeer_;
    bool available_ = true;
    End program_;
    End peer_;
};
