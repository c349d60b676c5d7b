/*
 * Moves bytes between the two ends of a line through two queues under a single mutex. What one end
 * writes waits in the other end's incoming queue until Read or ReadByte removes it, and no call
 * waits for data to arrive. The available flag is only stored here: writing and reading do not
 * check it.
 */
#include "tests/sim/byte_channel.h"

void ByteChannel::End::Write(std::string_view bytes) {
    std::lock_guard lock(channel_.mutex_);
    auto& out = channel_.Outgoing(programSide_).bytes;
    out.insert(out.end(), bytes.begin(), bytes.end());
}

std::string ByteChannel::End::Read(size_t max) {
    std::lock_guard lock(channel_.mutex_);
    auto& in = channel_.Incoming(programSide_).bytes;
    // With 5 bytes waiting, a max of 3 takes 3, while 0 or 9 takes all 5.
    const size_t n = (max == 0 || max > in.size()) ? in.size() : max;
    std::string result(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
    in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(n));
    return result;
}

bool ByteChannel::End::ReadByte(char& byte) {
    std::lock_guard lock(channel_.mutex_);
    auto& in = channel_.Incoming(programSide_).bytes;
    if (in.empty()) return false;
    byte = in.front();
    in.pop_front();
    return true;
}

size_t ByteChannel::End::Available() const {
    std::lock_guard lock(channel_.mutex_);
    return channel_.Incoming(programSide_).bytes.size();
}

void ByteChannel::SetAvailable(bool available) {
    std::lock_guard lock(mutex_);
    available_ = available;
}

bool ByteChannel::Available() const {
    std::lock_guard lock(mutex_);
    return available_;
}

void ByteChannel::Clear() {
    std::lock_guard lock(mutex_);
    toProgram_.bytes.clear();
    toPeer_.bytes.clear();
}
